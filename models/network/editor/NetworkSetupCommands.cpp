// The setup view's menu commands: each handler with its update rule
// (NetworkCommandRules.h), for the commands this view carries out itself.
#include "models/network/core/NetworkSelection.h"
#include "models/network/editor/NetworkCommandRules.h"
#include "models/network/editor/NetworkControl.h"
#include "models/network/editor/NetworkFileCommands.h"
#include "models/network/editor/NetworkSetup.h"
#include "models/network/editor/NetworkSetupIds.h"

#include "controls/Clipboard.h"
#include "controls/ColourMap.h"
#include "modelbase/AppState.h"
#include "modelbase/RunController.h"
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

void CNetworkSetup::AddCommands()
{
    const auto rule = CommandRule();
    AddCommand(
        ID_NET_ADD_NEURON, [this] { AddNeuronAtClick(); }, rule);
    AddCommand(
        ID_NET_DELETE_SELECTION, [this] { DeleteSelection(); }, rule);
    AddCommand(
        ID_NET_DUPLICATE_SELECTION, [this] { DuplicateSelectionAtClick(); }, rule);
    AddCommand(
        ID_NET_UNSELECT_ALL, [this] { UnselectAll(); }, rule);
    AddCommand(
        ID_NET_RENUMBER, [this] { Renumber(); }, rule);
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
    AddCommand(
        ID_NET_COPY_CX, [this] { netfiles::CopyConnexions(this, *Data()); }, rule);
    AddCommand(
        ID_NET_PASTE_CX,
        [this] {
            if (netfiles::PasteConnexions(*Data(), this).changed)
                CircuitChanged();
        },
        rule);
    AddCommand(
        ID_NET_DELETE_ALL_STIM,
        [this] {
            Data()->DeleteStimUIs();
            if (CNetworkControlDlg* panel = ControlDlg())
                panel->FillStimulusList(true);
            CircuitChanged();
        },
        rule);
    AddCommand(
        ID_NET_COLOUR_FROM_VOLTAGE,
        [this] {
            Data()->m_bNeuronDrawing = !Data()->m_bNeuronDrawing;
            SetDocumentModified();
            update();
        },
        rule);
    AddCommand(
        ID_NET_SYNAPSE_COLOUR_FROM_STRENGTH,
        [this] {
            Data()->m_bColourByType = !Data()->m_bColourByType;
            SetDocumentModified();
            update();
        },
        rule);
    AddCommand(ID_NET_EDIT_COLOUR_MAP, [this] { EditColourMap(); });
    AddCommand(ID_NET_ADD_STIM, [this] { AddStimulusByDrawing(); });
    AddCxCommands();
    AddMatrixCommands();
    AddConfigCommands();
    AddFileCommands();
    AddContextCommands();
    AddNeuronCommands();
    AddGroupCommands();
    AddCompartmentCommands();
}

void CNetworkSetup::EditColourMap()
{
    CNetworkData* data = Data();
    if (!data)
        return;
    CColourMap dlg(this);
    dlg.m_dVoltTop = data->m_dColourTop;
    dlg.m_dVoltBottom = data->m_dColourBottom;
    dlg.m_dCondTop = data->m_dHebbDisplayHigh;
    dlg.m_dCondBottom = data->m_dHebbDisplayLow;
    dlg.m_crBase = data->m_crShadeBase;
    dlg.m_nColourMode = data->m_bSingleColour ? 1 : 0;
    dlg.m_nShowConductance = 1;
    if (dlg.DoModal() != IDOK)
        return;
    data->m_dColourTop = dlg.m_dVoltTop;
    data->m_dColourBottom = dlg.m_dVoltBottom;
    data->m_dHebbDisplayHigh = dlg.m_dCondTop;
    data->m_dHebbDisplayLow = dlg.m_dCondBottom;
    data->m_crShadeBase = dlg.m_crBase;
    data->m_bSingleColour = dlg.m_nColourMode == 1 ? 1 : 0;
    SetDocumentModified();
    update();
}

void CNetworkSetup::AddNeuronAtClick()
{
    PlaceAtNextClick([this](CPoint at, bool) { AddNeuronAtPoint(at); });
}

void CNetworkSetup::DuplicateSelectionAtClick()
{
    PlaceAtNextClick([this](CPoint at, bool) {
        CNetworkData* data = Data();
        if (!data || !data->DuplicateSelection(at))
            return;
        if (GetDocument())
            GetDocument()->UpdateAllViews(HINT_NETWORK_CIRCUIT);
        AfterCircuitEdit();
    });
}

void CNetworkSetup::UnselectAll()
{
    CNetworkData* data = Data();
    if (!data)
        return;
    data->DeselectAllNeurons();
    for (const auto& group : data->m_groups)
        group->selected = 0;
    update();
}

void CNetworkSetup::Renumber()
{
    if (CNetworkData* data = Data())
        RenumberClick(std::make_shared<CNetworkRenumber>(*data));
}

// A miss, Escape or the right button ends the numbering; so does the last place given.
void CNetworkSetup::RenumberClick(std::shared_ptr<CNetworkRenumber> numbering)
{
    PlaceAtNextClick([this, numbering](CPoint at, bool ctrl) {
        CNetworkData* data = Data();
        if (!data)
            return;
        int n = -1;
        for (int i = data->NeuronCount() - 1; i >= 0 && n < 0; --i)
            if (data->Neuron(i)->tag < 0 && data->Neuron(i)->HitTest(at.x, at.y))
                n = i;
        const bool goesOn = numbering->Click(n, ctrl);
        if (n >= 0) {
            SetDocumentModified();
            if (GetDocument())
                GetDocument()->UpdateAllViews(HINT_NETWORK_CIRCUIT);
            update();
        }
        if (goesOn)
            RenumberClick(numbering);
    });
}
