// The setup view's menu commands: the update rule of each (NetworkCommandRules.h), the
// view's own windows and options, and the commands of every area offered to the view.
#include "models/network/editor/NetworkSetupCommands.h"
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
std::function<void(CCmdUI*)> NetworkCommandRule(INetworkSetupView& view)
{
    // The closure keeps a reference to the view, so the view must outlive each command that holds
    // this updater. Everything else is read again on each call, so a window opened or closed since
    // the last update is seen.
    return [&view](CCmdUI* ui) {
        const CNetworkData* data = view.Circuit();
        CNetworkSetupWindows& windows = view.Windows();
        // Without a circuit the rule has nothing to judge, so the command is greyed and its check
        // mark is left untouched.
        if (!data) {
            ui->Enable(false);
            return;
        }
        NetworkCommandState state;
        state.runState = RunState;
        // The four type dialogs are looked up by the same kinds that AddNetworkSetupCommands opens
        // them with. A null pointer counts as closed, here and for the other windows below.
        state.spikingEditorOpen = windows.TypeDialog(SynapseTypeTables::KindSpiking) != nullptr;
        state.nonSpikingEditorOpen = windows.TypeDialog(SynapseTypeTables::KindNonSpiking) != nullptr;
        state.electricalEditorOpen = windows.TypeDialog(SynapseTypeTables::KindElectrical) != nullptr;
        state.neuromodEditorOpen = windows.TypeDialog(SynapseTypeTables::KindNeuromod) != nullptr;
        state.neuronPropsOpen = windows.NeuronProps() != nullptr;
        state.drugTimingOpen = windows.TimedDrugWindow() != nullptr;
        state.groupPaneOpen = windows.GroupPane() != nullptr;
        state.clipboardHasText = IsTextOnClipboard();
        netfiles::ClipboardFormatsNow(state.clipboardHasNeuron, state.clipboardHasCircuit, state.clipboardHasGroup);
        state.showGroupDescription = ShowGroupDescription != 0;
        state.surfaceScalingOpen = windows.SurfaceScalingHelper() != nullptr;
        // The command's own id selects the rule, so one closure body serves every ruled command.
        const CommandUi now = NetworkCommandUpdate(ui->m_nID, *data, state);
        ui->Enable(now.enabled);
        ui->SetCheck(now.checked ? 1 : 0);
    };
}

// A command offered with ruled false gets an empty updater, so NetworkCommandRule never enables,
// greys or checks it.
void CNetworkSetup::OfferCommand(UINT id, std::function<void()> run, bool ruled)
{
    AddCommand(id, std::move(run), ruled ? NetworkCommandRule(*this) : Updater());
}

// The view's own windows; every other command lives with its area.
void AddNetworkSetupCommands(INetworkSetupView& view)
{
    view.OfferCommand(ID_NET_DELETE_SELECTION, [&view] { DeleteNetworkSelection(view); });
    const std::pair<UINT, int> types[] = {{ID_NET_SPIKING_TYPES, SynapseTypeTables::KindSpiking},
                                          {ID_NET_NONSPIKING_TYPES, SynapseTypeTables::KindNonSpiking},
                                          {ID_NET_ELECTRICAL_TYPES, SynapseTypeTables::KindElectrical},
                                          {ID_NET_NEUROMOD_TYPES, SynapseTypeTables::KindNeuromod}};
    // The kind is copied into each closure because the array and the loop variable are gone by the
    // time the command runs.
    for (const auto& type : types)
        view.OfferCommand(type.first, [&view, kind = type.second] { view.Windows().OpenSynapseTypeDialog(kind); });
    view.OfferCommand(ID_NET_EDIT_NEURON_PROPS, [&view] { view.Windows().ToggleNeuronProps(); });
    // The menu bar command has no clicked neuron to go by, so it passes index 0, whereas the
    // context menu's command passes the neuron under the click.
    view.OfferCommand(ID_NET_TONIC_INPUT, [&view] { view.Windows().OpenTonicInput(0); });
    view.OfferCommand(ID_NET_DEFINE_DRUGS, [&view] { view.Windows().DefineDrugs(); });
    view.OfferCommand(ID_NET_DRUG_TIMING, [&view] { view.Windows().ToggleDrugTiming(); });
    // Each area registers its commands on the same view, so the view reference must stay valid for
    // their closures too.
    AddEditCommands(view);
    AddCxCommands(view);
    AddMatrixCommands(view);
    AddClipboardCommands(view);
    AddStimulusCommands(view);
    AddNeuronCommands(view);
    AddGroupCommands(view);
    AddCompartmentCommands(view);
}
