// The network setup view's compartment commands (linking neurons as the compartments of
// one cell, unlinking them, the RC report, the surface scaling helper), its neuromodulator
// outputs, and the switches of the stimulus box, the time unit and the random neuron
// parameters.
#include "models/network/editor/NetworkCompartmentCommands.h"

#include "controls/Geometry.h"
#include "controls/Output.h"
#include "modelbase/DocumentBase.h"
#include "models/network/core/NetworkData.h"
#include "models/network/dialogs/NetworkEditorHost.h"
#include "models/network/dialogs/NetworkNeuronProps.h"
#include "models/network/dialogs/NetworkNeuronRandomPropsDlg.h"
#include "models/network/dialogs/NeuromodID.h"
#include "models/network/editor/NetworkSetupIds.h"
#include "models/network/editor/NetworkSetupWindows.h"

#include <algorithm>
#include <functional>

namespace {

// The RC report's tab stop, in dialog units.
constexpr int kRcReportTabStop = 64;

// Call this after the links have changed, so that the properties window and the repaint work from
// the new links. For several neurons one call after the last change is enough.
void AfterLinksChanged(INetworkSetupView& view)
{
    // The properties window is modeless and may not be open, in which case there is nothing to
    // tell.
    if (CNetworkNeuronProps* props = view.Windows().NeuronProps())
        props->CheckCompartmentLink();
    view.MarkModified();
    view.Repaint();
}

// The index can come from a pick completed some time after the command was given, so the circuit
// and the range are tested here, not by the callers.
void Unlink(INetworkSetupView& view, int n)
{
    CNetworkData* data = view.Circuit();
    if (data && n >= 0 && n < data->m_circuit.NeuronCount()) {
        data->m_circuit.UnlinkCompartment(n);
        AfterLinksChanged(view);
    }
}

void LinkTwoNeurons(INetworkSetupView& view)
{
    // The lambda runs when the pick is completed, not now. It therefore asks the view for the
    // circuit again, and it holds the view by reference, so the view must outlive the armed pick.
    view.ArmPick(DiagramMode::Connect, INetworkSetupView::kNeuronLayer, [&view](const DiagramPick& pick) {
        CNetworkData* data = view.Circuit();
        // Without a circuit the count is 0, so even index 0 fails the test a >= n below and the
        // function returns before data is used.
        const int n = data ? data->m_circuit.NeuronCount() : 0;
        const int a = pick.from.index, b = pick.to.index;
        // Both ends must lie on existing neurons, and a neuron cannot be linked to itself.
        if (!pick.from || !pick.to || a >= n || b >= n || a == b)
            return;
        // The pair is passed in ascending order whichever way the user drew: from neuron 5 to
        // neuron 2 gives {2, 5}.
        data->m_circuit.LinkAsCompartments({std::min(a, b), std::max(a, b)});
        AfterLinksChanged(view);
    });
}

// The caller must have made sure that there is a circuit. The count is tested here too, so the
// command does nothing for fewer than two selected neurons even if it is reached without its menu
// rule.
void LinkSelectedNeurons(INetworkSetupView& view)
{
    CNetworkData* data = view.Circuit();
    if (data->m_circuit.CountSelectedNeurons() < 2)
        return;
    data->m_circuit.LinkAsCompartments(data->m_circuit.GetSelectedNeurons());
    AfterLinksChanged(view);
}

// Needs a circuit, which the caller tests. The text and the tab stop must be set before DoModal,
// which returns only when the window is closed.
void ReportRc(INetworkSetupView& view)
{
    COutput output(view.DialogParent());
    output.m_strText = view.Circuit()->m_runControl.CompartmentRcReport();
    output.m_nTabStop = kRcReportTabStop;
    output.DoModal();
}

// Does nothing without a circuit or for an index outside the marker list, so callers can pass on a
// picked index as it is.
void DeleteNeuromodOutput(INetworkSetupView& view, int marker)
{
    CNetworkData* data = view.Circuit();
    if (!data || marker < 0 || marker >= data->m_circuit.m_neuromodMarkers.GetSize())
        return;
    data->m_circuit.m_neuromodMarkers.RemoveAt(marker);
    view.Edited({NetworkEdit::kCircuit});
}

void AddNeuromodOutputByDrawing(INetworkSetupView& view)
{
    view.ArmPick(DiagramMode::Line, INetworkSetupView::kNeuronLayer, [&view](const DiagramPick& pick) {
        CNetworkData* data = view.Circuit();
        if (!data || !pick.from || pick.from.index >= data->m_circuit.NeuronCount())
            return;
        const CPoint c = data->m_circuit.Neuron(pick.from.index)->GetCentre();
        // The offset is stored relative to the neuron's centre: with c at (10, 10) and p at (13,
        // 10), dx and dy are 3 and 0.
        const CPoint p = PointAtDistance(c, pick.release, 3.0);
        AddNeuromodOutput(view, pick.from.index, p.x - c.x, p.y - c.y);
    });
}

// A context-menu command acts on the neuron under the right click, or asks for one to be
// picked when the click was beside the neurons.
void OnContextNeuronOrPick(INetworkSetupView& view, const std::function<void(int)>& act)
{
    CNetworkData* data = view.Circuit();
    const NetworkContextTarget context = view.TakeContext();
    if (!data)
        return;
    // The index from the click is not compared with the neuron count here, so act has to check its
    // argument, as Unlink and AddNeuromodOutput both do.
    if (context.neuron >= 0)
        act(context.neuron);
    else
        view.PickItem(data->m_circuit.m_neurons, act);
}

void AddOutputCommands(INetworkSetupView& view)
{
    view.OfferCommand(ID_NET_ADD_NEUROMOD_OUTPUT, [&view] {
        if (view.Circuit())
            AddNeuromodOutputByDrawing(view);
    });
    // There is no drawn line to give a direction here, so the output gets the fixed offset (0, 3)
    // from the neuron's centre.
    view.OfferCommand(
        ID_NET_CTX_ADD_NEUROMOD_OUTPUT,
        [&view] { OnContextNeuronOrPick(view, [&view](int n) { AddNeuromodOutput(view, n, 0, 3); }); }, false);
    // Uses the circuit without a test, so both commands below check for one before calling it.
    const auto pickToDelete = [&view] {
        view.PickItem(view.Circuit()->m_circuit.m_neuromodMarkers, [&view](int m) { DeleteNeuromodOutput(view, m); });
    };
    // pickToDelete is captured by value, because the command is called after this function has
    // returned and its local variables are gone.
    view.OfferCommand(ID_NET_DELETE_NEUROMOD_OUTPUT, [&view, pickToDelete] {
        if (view.Circuit())
            pickToDelete();
    });
    view.OfferCommand(
        ID_NET_CTX_DELETE_NEUROMOD_OUTPUT,
        [&view, pickToDelete] {
            CNetworkData* data = view.Circuit();
            const NetworkContextTarget context = view.TakeContext();
            // A marker under the right click is deleted at once; otherwise the user is asked to
            // pick one.
            if (data && context.neuromod >= 0)
                DeleteNeuromodOutput(view, context.neuromod);
            else if (data)
                pickToDelete();
        },
        false);
    view.OfferCommand(ID_NET_DELETE_ALL_NEUROMOD_OUTPUTS, [&view] {
        if (CNetworkData* data = view.Circuit()) {
            data->m_circuit.m_neuromodMarkers.RemoveAll();
            view.Edited({NetworkEdit::kCircuit});
        }
    });
}

void AddSwitchCommands(INetworkSetupView& view)
{
    view.OfferCommand(ID_NET_SHOW_STIM_BOX, [&view] {
        if (CNetworkData* data = view.Circuit()) {
            data->m_layout.m_bShowStimBox = !data->m_layout.m_bShowStimBox;
            view.MarkModified();
            view.Repaint();
        }
    });
    // Registers both time unit commands, with a factor of 1 for milliseconds and 1000 for seconds.
    // The factor is captured by value, since the loop variable does not outlive its pass.
    for (const int factor : {1, 1000})
        view.OfferCommand(factor == 1 ? ID_NET_TIME_UNITS_MS : ID_NET_TIME_UNITS_S, [&view, factor] {
            CNetworkData* data = view.Circuit();
            // Choosing the unit already in use returns here, so the document is not marked as
            // modified for nothing.
            if (!data || data->m_nTimeUnitFactor == factor)
                return;
            // The factor must be set before the views are told, so that they update with the new
            // unit.
            data->m_nTimeUnitFactor = factor;
            view.MarkModified();
            if (view.Document())
                view.Document()->UpdateAllViews(HINT_NETWORK_TIME_UNITS);
        });
    view.OfferCommand(ID_NET_CONFIGURE_RANDOMIZATION, [&view] {
        if (!view.Circuit())
            return;
        CNetworkNeuronRandomPropsDlg dlg(view.Windows(), view.DialogParent());
        if (dlg.DoModal() == IDOK)
            view.MarkModified();
    });
    view.OfferCommand(ID_NET_USE_RANDOM_PARAMS, [&view] {
        if (CNetworkData* data = view.Circuit()) {
            data->m_params.m_bUseRandomParams = !data->m_params.m_bUseRandomParams;
            // Runs after the switch has been flipped and before the edit is reported; the return
            // value is not used.
            data->m_editing.AnyNeuronMatchesRandomTarget();
            view.Edited({NetworkEdit::kNeurons});
        }
    });
    view.OfferCommand(ID_NET_PARAMS_EACH_RUN, [&view] {
        if (CNetworkData* data = view.Circuit()) {
            data->m_params.m_bParamsEachRun = !data->m_params.m_bParamsEachRun;
            view.MarkModified();
        }
    });
}

} // namespace

// Registers the commands once for a view. The handlers hold the view by reference, so it must
// outlive them, and those that work on the circuit look it up when they run, because there may be
// none by then.
void AddCompartmentCommands(INetworkSetupView& view)
{
    view.OfferCommand(ID_NET_LINK_TWO_NEURONS, [&view] {
        if (view.Circuit())
            LinkTwoNeurons(view);
    });
    view.OfferCommand(ID_NET_LINK_SELECTED_NEURONS, [&view] {
        if (view.Circuit())
            LinkSelectedNeurons(view);
    });
    view.OfferCommand(ID_NET_UNLINK_COMPARTMENT, [&view] {
        if (CNetworkData* data = view.Circuit())
            view.PickItem(data->m_circuit.m_neurons, [&view](int n) { Unlink(view, n); });
    });
    view.OfferCommand(
        ID_NET_CTX_UNLINK_COMPARTMENT, [&view] { OnContextNeuronOrPick(view, [&view](int n) { Unlink(view, n); }); },
        false);
    // Shared by the menu command and its context-menu form, both of which act on the selection.
    const auto unlinkSelected = [&view] {
        // Called for its effect alone; the neuron under the click is not needed.
        view.TakeContext();
        if (CNetworkData* data = view.Circuit()) {
            for (int n : data->m_circuit.GetSelectedNeurons())
                data->m_circuit.UnlinkCompartment(n);
            // Stands after the loop, so the window check and the repaint happen once however many
            // neurons were unlinked.
            AfterLinksChanged(view);
        }
    };
    view.OfferCommand(ID_NET_UNLINK_SELECTED_COMPARTMENTS, unlinkSelected);
    view.OfferCommand(ID_NET_CTX_UNLINK_SELECTED_COMPARTMENTS, unlinkSelected, false);
    const auto unlinkAll = [&view] {
        view.TakeContext();
        if (CNetworkData* data = view.Circuit()) {
            data->m_circuit.UnlinkAllCompartments();
            AfterLinksChanged(view);
        }
    };
    view.OfferCommand(ID_NET_UNLINK_ALL_COMPARTMENTS, unlinkAll);
    view.OfferCommand(ID_NET_CTX_UNLINK_ALL_COMPARTMENTS, unlinkAll, false);
    view.OfferCommand(ID_NET_REPORT_RC, [&view] {
        if (view.Circuit())
            ReportRc(view);
    });
    view.OfferCommand(ID_NET_SURFACE_SCALING, [&view] { view.Windows().ToggleSurfaceScaling(); });
    AddOutputCommands(view);
    AddSwitchCommands(view);
}

// dx and dy are the marker's offset from the neuron. Nothing is added if the index is out of range
// or the dialog is cancelled.
void AddNeuromodOutput(INetworkSetupView& view, int neuron, int dx, int dy)
{
    CNetworkData* data = view.Circuit();
    if (!data || neuron < 0 || neuron >= data->m_circuit.NeuronCount())
        return;
    CNeuromodID dlg(view.DialogParent());
    dlg.m_nNeuron = neuron;
    const int markers = data->m_circuit.m_neuromodMarkers.GetSize();
    // Proposes a modulator from the number of markers, kept within the type table: 0 or 1 markers
    // give 0, and 4 markers give 3 unless the table's last index is smaller.
    dlg.m_nModulator = markers > 0 ? std::min(markers - 1, SynapseTypeTables::kCount - 1) : 0;
    if (dlg.DoModal() != IDOK)
        return;
    // The user may have chosen another neuron in the dialog. A choice outside the circuit falls
    // back to the neuron passed in.
    const int source = dlg.m_nNeuron >= 0 && dlg.m_nNeuron < data->m_circuit.NeuronCount() ? dlg.m_nNeuron : neuron;
    auto marker = std::make_unique<CNetworkNeuromodUI>();
    marker->m_pNeuron = data->m_circuit.Neuron(source);
    marker->m_offset = CPoint(dx, dy);
    marker->m_nModulator = dlg.m_nModulator;
    marker->m_pCircuit = &data->m_circuit;
    // The marker is filled in completely before this, since the move hands its ownership to the
    // list and leaves the local pointer empty.
    data->m_circuit.m_neuromodMarkers.Add(std::move(marker));
    view.Edited({NetworkEdit::kCircuit});
}

void EditNeuromodId(INetworkSetupView& view, int marker)
{
    CNetworkData* data = view.Circuit();
    if (!data || marker < 0 || marker >= data->m_circuit.m_neuromodMarkers.GetSize())
        return;
    // The marker is remembered by its address rather than its index, because the index could stand
    // for a different marker once the dialog closes.
    CNetworkNeuromodUI& edited = *data->m_circuit.NeuromodMarker(marker);
    CNeuromodID dlg(view.DialogParent());
    // A negative index is raised to 0, so the dialog starts with the first neuron.
    dlg.m_nNeuron = std::max(0, data->m_circuit.GetNeuronIndex(edited.m_pNeuron));
    dlg.m_nModulator = edited.m_nModulator;
    if (dlg.DoModal() != IDOK)
        return;
    // The marker may have gone while the dialog was open.
    if (data->m_circuit.m_neuromodMarkers.IndexOf(&edited) < 0)
        return;
    edited.m_nModulator = dlg.m_nModulator;
    // A neuron number outside the circuit is ignored: the marker keeps its old neuron but still
    // takes the new modulator.
    if (dlg.m_nNeuron >= 0 && dlg.m_nNeuron < data->m_circuit.NeuronCount())
        edited.m_pNeuron = data->m_circuit.Neuron(dlg.m_nNeuron);
    view.Edited({NetworkEdit::kCircuit});
}
