// The setup view's compartment commands (linking neurons as the compartments of one
// cell, unlinking them, the RC report, the surface scaling helper), its neuromodulator
// outputs, and the switches of the stimulus box, the time unit and the random neuron
// parameters.
#include "models/network/dialogs/NetworkNeuronProps.h"
#include "models/network/dialogs/NetworkNeuronRandomPropsDlg.h"
#include "models/network/dialogs/NeuromodID.h"
#include "models/network/editor/NetworkSetup.h"
#include "models/network/editor/NetworkSetupIds.h"

#include "controls/Geometry.h"
#include "controls/Output.h"
#include "controls/SizeNorm.h"
#include "modelbase/DocumentBase.h"

#include <algorithm>

namespace {

constexpr double kSurfaceScalingDiameter = 50.0;
// The RC report's tab stop, in dialog units.
constexpr int kRcReportTabStop = 64;

} // namespace

void CNetworkSetup::AddCompartmentCommands()
{
    // One rule is shared by the menu bar commands. The context commands are added without it,
    // since NetworkContextMenu decides which of them appear at all.
    const auto rule = CommandRule();
    AddCommand(
        ID_NET_LINK_TWO_NEURONS,
        [this] {
            if (!Data())
                return;
            // The callback runs when the user has finished the pick, not when the command is
            // chosen. The circuit is therefore fetched again and both indices are checked against
            // its present neuron count.
            ArmPick(DiagramMode::Connect, L_NEURONS, [this](const DiagramPick& pick) {
                CNetworkData* data = Data();
                const int n = data ? data->NeuronCount() : 0;
                const int a = pick.from.index, b = pick.to.index;
                // A drag that misses a neuron at either end, or ends on the neuron it began on,
                // links nothing.
                if (!pick.from || !pick.to || a >= n || b >= n || a == b)
                    return;
                // The lower index goes first, so the direction of the drag makes no difference:
                // from 5 to 2 and from 2 to 5 both pass {2, 5}.
                data->LinkAsCompartments({std::min(a, b), std::max(a, b)});
                AfterLinksChanged();
            });
        },
        rule);
    AddCommand(
        ID_NET_LINK_SELECTED_NEURONS,
        [this] {
            CNetworkData* data = Data();
            // A link needs two compartments, so a selection of none or one leaves the circuit and
            // its modified state alone.
            if (!data || data->CountSelectedNeurons() < 2)
                return;
            data->LinkAsCompartments(data->GetSelectedNeurons());
            AfterLinksChanged();
        },
        rule);
    AddCommand(
        ID_NET_UNLINK_COMPARTMENT,
        [this] {
            if (CNetworkData* data = Data())
                PickItem(data->m_neurons, [this](int n) {
                    Data()->UnlinkCompartment(n);
                    AfterLinksChanged();
                });
        },
        rule);
    AddCommand(ID_NET_CTX_UNLINK_COMPARTMENT, [this] {
        CNetworkData* data = Data();
        // The target is taken before the circuit is tested, so it is used up even when the command
        // then does nothing.
        const ContextTarget context = TakeContext();
        if (!data)
            return;
        // This serves both a neuron under the click and one picked later, so it checks the circuit
        // and the index at the moment it runs.
        const auto unlink = [this](int n) {
            if (Data() && n >= 0 && n < Data()->NeuronCount()) {
                Data()->UnlinkCompartment(n);
                AfterLinksChanged();
            }
        };
        // A negative index means that the context holds no neuron, and the user is asked to pick
        // one instead.
        if (context.neuron >= 0)
            unlink(context.neuron);
        else
            PickItem(data->m_neurons, unlink);
    });
    const auto unlinkSelected = [this] {
        // The result is dropped because the selection decides what is unlinked. The call still
        // matters, as it keeps the menu's target from lingering for a later command.
        TakeContext();
        if (CNetworkData* data = Data()) {
            for (int n : data->GetSelectedNeurons())
                data->UnlinkCompartment(n);
            // The refresh comes once, after the whole selection has been unlinked.
            AfterLinksChanged();
        }
    };
    AddCommand(ID_NET_UNLINK_SELECTED_COMPARTMENTS, unlinkSelected, rule);
    AddCommand(ID_NET_CTX_UNLINK_SELECTED_COMPARTMENTS, unlinkSelected);
    const auto unlinkAll = [this] {
        TakeContext();
        if (CNetworkData* data = Data()) {
            data->UnlinkAllCompartments();
            AfterLinksChanged();
        }
    };
    AddCommand(ID_NET_UNLINK_ALL_COMPARTMENTS, unlinkAll, rule);
    AddCommand(ID_NET_CTX_UNLINK_ALL_COMPARTMENTS, unlinkAll);
    AddCommand(
        ID_NET_REPORT_RC,
        [this] {
            CNetworkData* data = Data();
            if (!data)
                return;
            COutput output(this);
            output.m_strText = data->CompartmentRcReport();
            output.m_nTabStop = kRcReportTabStop;
            output.DoModal();
        },
        rule);
    AddCommand(
        ID_NET_SURFACE_SCALING,
        [this] {
            // The command is a toggle: a non-null pointer means the window is open, and choosing
            // the command again cancels it instead of opening a second one. The window receives
            // the address of this pointer when it is made.
            if (m_pSizeNorm) {
                m_pSizeNorm->OnCancel();
                return;
            }
            m_pSizeNorm = new CSizeNorm(&m_pSizeNorm, this);
            m_pSizeNorm->Open();
            m_pSizeNorm->SetCellValues(kSurfaceScalingDiameter);
        },
        rule);
    AddOutputAndSwitchCommands();
}

// Every change of links in this file ends here. The neuron properties window, if open, rechecks
// its link state first, then the document is marked as modified and the view is repainted.
void CNetworkSetup::AfterLinksChanged()
{
    if (m_neuronProps)
        m_neuronProps->CheckCompartmentLink();
    SetDocumentModified();
    update();
}

// ---- Neuromodulator outputs ----

void CNetworkSetup::AddOutputAndSwitchCommands()
{
    const auto rule = CommandRule();
    AddCommand(
        ID_NET_ADD_NEUROMOD_OUTPUT,
        [this] {
            if (!Data())
                return;
            ArmPick(DiagramMode::Line, L_NEURONS, [this](const DiagramPick& pick) {
                CNetworkData* data = Data();
                if (!data || !pick.from || pick.from.index >= data->NeuronCount())
                    return;
                // The marker is placed relative to its neuron, so only the difference from the
                // centre is passed on. With the centre at (100, 50) and p at (103, 50), the offset
                // is (3, 0).
                const CPoint c = data->Neuron(pick.from.index)->GetCentre();
                const CPoint p = PointAtDistance(c, pick.release, 3.0);
                AddNeuromodOutput(pick.from.index, p.x - c.x, p.y - c.y);
            });
        },
        rule);
    AddCommand(ID_NET_CTX_ADD_NEUROMOD_OUTPUT, [this] {
        CNetworkData* data = Data();
        const ContextTarget context = TakeContext();
        if (!data)
            return;
        // A menu choice has no drag to give a direction, so the marker gets the fixed offset (0,
        // 3).
        if (context.neuron >= 0)
            AddNeuromodOutput(context.neuron, 0, 3);
        else
            PickItem(data->m_neurons, [this](int n) { AddNeuromodOutput(n, 0, 3); });
    });
    AddCommand(
        ID_NET_DELETE_NEUROMOD_OUTPUT,
        [this] {
            if (CNetworkData* data = Data())
                PickItem(data->m_neuromodMarkers, [this](int m) { DeleteNeuromodOutput(m); });
        },
        rule);
    AddCommand(ID_NET_CTX_DELETE_NEUROMOD_OUTPUT, [this] {
        CNetworkData* data = Data();
        const ContextTarget context = TakeContext();
        if (data && context.neuromod >= 0)
            DeleteNeuromodOutput(context.neuromod);
        else if (data)
            PickItem(data->m_neuromodMarkers, [this](int m) { DeleteNeuromodOutput(m); });
    });
    AddCommand(
        ID_NET_DELETE_ALL_NEUROMOD_OUTPUTS,
        [this] {
            if (CNetworkData* data = Data()) {
                // Only the markers go; the neurons they pointed to stay in the circuit.
                data->m_neuromodMarkers.RemoveAll();
                CircuitChanged();
            }
        },
        rule);
    AddSwitchCommands(rule);
}

// A negative or outdated marker index is ignored, so callers may pass on what a pick or a context
// gave them.
void CNetworkSetup::DeleteNeuromodOutput(int marker)
{
    CNetworkData* data = Data();
    if (!data || marker < 0 || marker >= data->m_neuromodMarkers.GetSize())
        return;
    data->m_neuromodMarkers.RemoveAt(marker);
    CircuitChanged();
}

// Asks for the neuron and modulator, then adds a marker at the given offset from that neuron.
// Cancelling the dialog adds nothing.
void CNetworkSetup::AddNeuromodOutput(int neuron, int dx, int dy)
{
    CNetworkData* data = Data();
    if (!data || neuron < 0 || neuron >= data->NeuronCount())
        return;
    CNeuromodID dlg(this);
    dlg.m_nNeuron = neuron;
    const int markers = data->m_neuromodMarkers.GetSize();
    // The suggested modulator follows the number of markers, held within the table: no markers or
    // one suggest 0, three suggest 2, and larger counts stop at kCount - 1.
    dlg.m_nModulator = markers > 0 ? std::min(markers - 1, SynapseTypeTables::kCount - 1) : 0;
    if (dlg.DoModal() != IDOK)
        return;
    // The dialog may name another neuron. A number outside the circuit falls back to the neuron
    // the command began with.
    const int source = dlg.m_nNeuron >= 0 && dlg.m_nNeuron < data->NeuronCount() ? dlg.m_nNeuron : neuron;
    auto marker = std::make_unique<CNetworkNeuromodUI>();
    marker->m_pNeuron = data->Neuron(source);
    marker->m_offset = CPoint(dx, dy);
    marker->m_nModulator = dlg.m_nModulator;
    marker->m_pCircuit = data;
    // The list takes over ownership of the marker, so the local pointer must not be used after
    // this.
    data->m_neuromodMarkers.Add(std::move(marker));
    CircuitChanged();
}

void CNetworkSetup::EditNeuromodId(int marker)
{
    CNetworkData* data = Data();
    if (!data || marker < 0 || marker >= data->m_neuromodMarkers.GetSize())
        return;
    CNetworkNeuromodUI& edited = *data->NeuromodMarker(marker);
    CNeuromodID dlg(this);
    // A negative index, as for a neuron that is not found, is shown as 0 so that the dialog starts
    // from a valid number.
    dlg.m_nNeuron = std::max(0, data->GetNeuronIndex(edited.m_pNeuron));
    dlg.m_nModulator = edited.m_nModulator;
    if (dlg.DoModal() != IDOK)
        return;
    // The marker may have gone while the dialog was open.
    if (data->m_neuromodMarkers.IndexOf(&edited) < 0)
        return;
    edited.m_nModulator = dlg.m_nModulator;
    // An out-of-range neuron number keeps the marker on its old neuron, while the new modulator
    // still applies.
    if (dlg.m_nNeuron >= 0 && dlg.m_nNeuron < data->NeuronCount())
        edited.m_pNeuron = data->Neuron(dlg.m_nNeuron);
    CircuitChanged();
}

// ---- Switches ----

void CNetworkSetup::AddSwitchCommands(const std::function<void(CCmdUI*)>& rule)
{
    AddCommand(
        ID_NET_SHOW_STIM_BOX,
        [this] {
            if (CNetworkData* data = Data()) {
                // The flag belongs to the circuit and not to the view, so flipping it marks the
                // document as modified.
                data->m_bShowStimBox = !data->m_bShowStimBox;
                SetDocumentModified();
                update();
            }
        },
        rule);
    // The two units form a pair of commands over one stored factor, 1 for milliseconds and 1000
    // for seconds. Each closure holds its own copy of the factor.
    for (const int factor : {1, 1000})
        AddCommand(
            factor == 1 ? ID_NET_TIME_UNITS_MS : ID_NET_TIME_UNITS_S,
            [this, factor] {
                CNetworkData* data = Data();
                // Choosing the unit already in use must not mark the document as modified or
                // refresh the views.
                if (!data || data->m_nTimeUnitFactor == factor)
                    return;
                data->m_nTimeUnitFactor = factor;
                SetDocumentModified();
                // The unit concerns every view of the document, so all of them are told, with a
                // hint that names the change.
                if (GetDocument())
                    GetDocument()->UpdateAllViews(HINT_NETWORK_TIME_UNITS);
            },
            rule);
    AddCommand(
        ID_NET_CONFIGURE_RANDOMIZATION,
        [this] {
            if (!Data())
                return;
            CNetworkNeuronRandomPropsDlg dlg(*this, this);
            if (dlg.DoModal() == IDOK)
                SetDocumentModified();
        },
        rule);
    AddCommand(
        ID_NET_USE_RANDOM_PARAMS,
        [this] {
            if (CNetworkData* data = Data()) {
                data->m_bUseRandomParams = !data->m_bUseRandomParams;
                data->AnyNeuronMatchesRandomTarget();
                NeuronsEdited();
            }
        },
        rule);
    AddCommand(
        ID_NET_PARAMS_EACH_RUN,
        [this] {
            if (CNetworkData* data = Data()) {
                // Nothing drawn here changes with this flag, so the document is marked as modified
                // without a repaint.
                data->m_bParamsEachRun = !data->m_bParamsEachRun;
                SetDocumentModified();
            }
        },
        rule);
}
