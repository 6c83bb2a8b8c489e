// The setup view's menu commands: the update rule of each (NetworkCommandRules.h), the
// view's own windows, and the commands of every area offered to the view.
#include "models/network/editor/NetworkClipboardCommands.h"
#include "models/network/editor/NetworkCommandRules.h"
#include "models/network/editor/NetworkCompartmentCommands.h"
#include "models/network/editor/NetworkControl.h"
#include "models/network/editor/NetworkCxCommands.h"
#include "models/network/editor/NetworkEditCommands.h"
#include "models/network/editor/NetworkFileCommands.h"
#include "models/network/editor/NetworkGroupCommands.h"
#include "models/network/editor/NetworkMatrixCommands.h"
#include "models/network/editor/NetworkNeuronCommands.h"
#include "models/network/editor/NetworkSetup.h"
#include "models/network/editor/NetworkSetupIds.h"
#include "models/network/editor/NetworkStimulusCommands.h"

#include "controls/Clipboard.h"
#include "modelbase/AppState.h"
#include "platform/Commands.h"

// Every command of the rules table is updated by its rule.
std::function<void(CCmdUI*)> CNetworkSetup::CommandRule()
{
    return [this](CCmdUI* ui) {
        const CNetworkData* data = Data();
        if (!data) {
            ui->Enable(false);
            return;
        }
        NetworkCommandState state;
        state.runState = RunState;
        state.spikingEditorOpen = IsTypeDialogOpen(SynapseTypeTables::KindSpiking);
        state.nonSpikingEditorOpen = IsTypeDialogOpen(SynapseTypeTables::KindNonSpiking);
        state.electricalEditorOpen = IsTypeDialogOpen(SynapseTypeTables::KindElectrical);
        state.neuromodEditorOpen = IsTypeDialogOpen(SynapseTypeTables::KindNeuromod);
        state.neuronPropsOpen = NeuronProps() != nullptr;
        state.drugTimingOpen = TimedDrugWindow() != nullptr;
        state.groupPaneOpen = GroupPane() != nullptr;
        state.clipboardHasText = IsTextOnClipboard();
        netfiles::ClipboardFormatsNow(state.clipboardHasNeuron, state.clipboardHasCircuit, state.clipboardHasGroup);
        state.showGroupDescription = ShowGroupDescription != 0;
        state.surfaceScalingOpen = m_pSizeNorm != nullptr;
        const CommandUi now = NetworkCommandUpdate(ui->m_nID, *data, state);
        ui->Enable(now.enabled);
        ui->SetCheck(now.checked ? 1 : 0);
    };
}

void CNetworkSetup::OfferCommand(UINT id, std::function<void()> run, bool ruled)
{
    AddCommand(id, std::move(run), ruled ? CommandRule() : Updater());
}

// The view's own windows; every other command lives with its area.
void CNetworkSetup::AddCommands()
{
    const auto rule = CommandRule();
    AddCommand(
        ID_NET_DELETE_SELECTION, [this] { DeleteSelection(); }, rule);
    const std::pair<UINT, int> types[] = {{ID_NET_SPIKING_TYPES, SynapseTypeTables::KindSpiking},
                                          {ID_NET_NONSPIKING_TYPES, SynapseTypeTables::KindNonSpiking},
                                          {ID_NET_ELECTRICAL_TYPES, SynapseTypeTables::KindElectrical},
                                          {ID_NET_NEUROMOD_TYPES, SynapseTypeTables::KindNeuromod}};
    for (const auto& type : types)
        AddCommand(
            type.first, [this, kind = type.second] { OpenSynapseTypeDialog(kind); }, rule);
    AddCommand(
        ID_NET_EDIT_NEURON_PROPS, [this] { ToggleNeuronProps(); }, rule);
    AddCommand(
        ID_NET_TONIC_INPUT, [this] { OpenTonicInput(0); }, rule);
    AddCommand(
        ID_NET_DEFINE_DRUGS, [this] { DefineDrugs(); }, rule);
    AddCommand(
        ID_NET_DRUG_TIMING, [this] { ToggleDrugTiming(); }, rule);
    AddEditCommands(*this);
    AddCxCommands(*this);
    AddMatrixCommands(*this);
    AddConfigCommands();
    AddClipboardCommands(*this);
    AddStimulusCommands(*this);
    AddNeuronCommands(*this);
    AddGroupCommands(*this);
    AddCompartmentCommands(*this);
}
