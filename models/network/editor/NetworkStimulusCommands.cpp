// The network setup view's stimulus commands (a marker added by drawing, at the right
// click, deleted by a click), and the context menu's commands on a neuron (its window, its
// tonic input), on a connexion's line (straighten it, drop a bend node) and on a stimulus
// marker. Each context command takes what the menu was opened on; with no target (the
// menu was closed, or the command came from elsewhere) it does nothing.
#include "models/network/editor/NetworkStimulusCommands.h"

#include "controls/Geometry.h"
#include "membrane/Stim.h"
#include "modelbase/DocumentBase.h"
#include "models/network/core/NetworkData.h"
#include "models/network/editor/NetworkCompartmentCommands.h"
#include "models/network/editor/NetworkControl.h"
#include "models/network/editor/NetworkCxCommands.h"
#include "models/network/editor/NetworkSetupIds.h"
#include "models/network/editor/NetworkSetupWindows.h"
#include "platform/AppServices.h"

#include <vector>

namespace {

const QString kStimDragHint = QStringLiteral("Drag from the neuron towards where its stimulus marker goes.");

bool CtxValidIndex(int i, int count)
{
    return i >= 0 && i < count;
}

bool Meets(const CRect& a, const CRect& b)
{
    CRect both;
    return both.IntersectRect(a, b);
}

// Whether a marker there would cover a connexion's symbol, a neuron or another marker.
bool MarkerCovers(const NetworkCircuit& circuit, const CRect& r)
{
    for (int i = 0; i < circuit.m_cxList.GetSize(); ++i) {
        const CNetworkConnexion& cx = *circuit.m_cxList.At(i);
        if (!cx.m_path.empty() && Meets(cx.GetRect(), r))
            return true;
    }
    for (int i = 0; i < circuit.NeuronCount(); ++i)
        if (Meets(circuit.Neuron(i)->GetDrawRect(), r))
            return true;
    for (int i = 0; i < circuit.m_stimMarkers.GetSize(); ++i)
        if (Meets(circuit.StimMarker(i)->GetRect(), r))
            return true;
    return false;
}

// A click that never left the neuron gives no direction: the marker takes the first side
// where it covers nothing, or goes above the neuron.
CPoint FreeMarkerSide(const NetworkCircuit& circuit, int neuron)
{
    static constexpr int kSides[][2] = {{0, -3}, {0, 3}, {-3, 0}, {3, 0}, {-2, -2}, {2, -2}, {-2, 2}, {2, 2}};
    CNetworkNeuron* n = circuit.Neuron(neuron);
    for (const auto& side : kSides)
        if (!MarkerCovers(circuit, CNetworkStimUI(n, nullptr, side[0], side[1]).GetRect()))
            return CPoint(side[0], side[1]);
    return CPoint(kSides[0][0], kSides[0][1]);
}

// The marker goes, and its stimulus with it when no other marker shows it; the control
// pane lists the stimuli left.
void DeleteStimMarker(INetworkSetupView& view, int marker)
{
    CNetworkData* data = view.Circuit();
    if (!data || !CtxValidIndex(marker, data->m_circuit.m_stimMarkers.GetSize()))
        return;
    data->m_editing.RemoveStimMarker(marker);
    if (view.Document())
        view.Document()->UpdateAllViews(HINT_NETWORK_CIRCUIT);
    view.Edited({EditorEdit::kCircuit});
}

// A marker 3 pixels from the neuron's centre towards a layout point; all views told.
void AddStimulusTowards(INetworkSetupView& view, int neuron, CPoint towards)
{
    const CPoint centre = view.Circuit()->m_circuit.Neuron(neuron)->GetCentre();
    const CPoint at = PointAtDistance(centre, towards, 3.0);
    AddStimulusToNeuron(view, neuron, at.x - centre.x, at.y - centre.y);
    if (view.Document())
        view.Document()->UpdateAllViews(HINT_NETWORK_CIRCUIT);
}

void EditBends(INetworkSetupView& view, int cx, const std::function<void(std::vector<CPoint>&)>& edit)
{
    CNetworkData* data = view.Circuit();
    if (!CtxValidIndex(cx, data->m_circuit.m_cxList.GetSize()))
        return;
    edit(data->m_circuit.m_cxList.At(cx)->m_nodes);
    view.AfterCircuitEdit();
}

void AddContextCommands(INetworkSetupView& view)
{
    // A double-click on a neuromodulator marker: its neuron and modulator.
    view.OfferCommand(
        ID_NET_EDIT_NEUROMOD_MARKER,
        [&view] {
            const NetworkContextTarget target = view.TakeContext();
            if (target.set)
                EditNeuromodId(view, target.neuromod);
        },
        false);
    view.OfferCommand(
        ID_NET_CTX_NEURON_PROPERTIES,
        [&view] {
            const NetworkContextTarget target = view.TakeContext();
            if (CtxValidIndex(target.neuron, view.Circuit()->m_circuit.NeuronCount()))
                view.Windows().OpenNeuronProps(target.neuron);
            else if (target.cx >= 0) // opened on a connexion: its editor
                EditConnexion(view, target.cx);
        },
        false);
    view.OfferCommand(
        ID_NET_CTX_TONIC_INPUT,
        [&view] {
            const NetworkContextTarget target = view.TakeContext();
            if (CtxValidIndex(target.neuron, view.Circuit()->m_circuit.NeuronCount()))
                view.Windows().OpenTonicInput(target.neuron);
        },
        false);
    // The marker lies towards the right click from the neuron's centre.
    view.OfferCommand(
        ID_NET_CTX_ADD_STIM,
        [&view] {
            const NetworkContextTarget target = view.TakeContext();
            if (CtxValidIndex(target.neuron, view.Circuit()->m_circuit.NeuronCount()))
                AddStimulusTowards(view, target.neuron, target.at);
        },
        false);
    view.OfferCommand(
        ID_NET_CTX_STRAIGHTEN_CX,
        [&view] { EditBends(view, view.TakeContext().cx, [](std::vector<CPoint>& nodes) { nodes.clear(); }); }, false);
    view.OfferCommand(
        ID_NET_CTX_DELETE_CX_NODE,
        [&view] {
            const NetworkContextTarget target = view.TakeContext();
            EditBends(view, target.cx, [node = target.node](std::vector<CPoint>& nodes) {
                if (CtxValidIndex(node, int(nodes.size())))
                    nodes.erase(nodes.begin() + node);
            });
        },
        false);
    view.OfferCommand(
        ID_NET_CTX_DELETE_STIM,
        [&view] {
            const NetworkContextTarget target = view.TakeContext();
            CNetworkData* data = view.Circuit();
            if (!CtxValidIndex(target.stim, data->m_circuit.m_stimMarkers.GetSize()))
                return;
            data->m_circuit.m_nSelectedStim =
                data->m_circuit.GetStimIndex(data->m_circuit.StimMarker(target.stim)->m_pStim);
            DeleteStimMarker(view, target.stim);
        },
        false);
}

} // namespace

void AddStimulusCommands(INetworkSetupView& view)
{
    view.OfferCommand(ID_NET_DELETE_STIM, [&view] {
        view.PlaceAtNextClick([&view](CPoint at, bool) {
            if (CNetworkData* data = view.Circuit())
                DeleteStimMarker(view, data->m_circuit.m_stimMarkers.TopMostAt(at));
        });
    });
    // A line drawn from the neuron: the marker goes where the button was released.
    view.OfferCommand(
        ID_NET_ADD_STIM,
        [&view] {
            IAppServices::Get().SetStatusText(0, kStimDragHint);
            const auto ended = [] { IAppServices::Get().SetStatusText(0, QString()); };
            view.ArmPick(
                DiagramMode::Line, INetworkSetupView::kNeuronLayer,
                [&view, ended](const DiagramPick& pick) {
                    ended();
                    const CNetworkData* data = view.Circuit();
                    if (!data || !pick.from || pick.from.index >= data->m_circuit.NeuronCount())
                        return;
                    const int neuron = pick.from.index;
                    if (!data->m_circuit.Neuron(neuron)->GetDrawRect().PtInRect(pick.release)) {
                        AddStimulusTowards(view, neuron, pick.release);
                        return;
                    }
                    const CPoint side = FreeMarkerSide(data->m_circuit, neuron);
                    AddStimulusToNeuron(view, neuron, side.x, side.y);
                    if (view.Document())
                        view.Document()->UpdateAllViews(HINT_NETWORK_CIRCUIT);
                },
                ended);
        },
        false);
    view.OfferCommand(ID_NET_DELETE_ALL_STIM, [&view] {
        view.Circuit()->m_editing.DeleteStimUIs();
        if (CNetworkControlDlg* panel = view.ControlDlg())
            panel->FillStimulusList(true);
        view.Edited({EditorEdit::kCircuit});
    });
    AddContextCommands(view);
}

void AddStimulusToNeuron(INetworkSetupView& view, int neuron, int dx, int dy)
{
    CNetworkData* data = view.Circuit();
    if (!data || neuron < 0 || neuron >= data->m_circuit.NeuronCount())
        return;
    CNetworkControlDlg* panel = view.ControlDlg();
    const int selected = data->m_circuit.m_nSelectedStim;
    if (selected >= 0 && selected < int(data->m_circuit.m_stimuli.size())) {
        CStim* stim = data->m_circuit.m_stimuli[size_t(selected)].get();
        data->m_editing.AddStimUI(neuron, stim, dx, dy);
        if (panel)
            panel->ShowStimulusTargets(stim);
    } else {
        data->m_editing.AddStimulus(neuron, stimpanel::MakeStim(panel ? panel->GetStimulusSettings() : StimSettings{}),
                                    dx, dy);
        if (panel)
            panel->RefreshStimuli();
    }
    if (panel)
        panel->EnableDeleteButtons();
    view.AfterCircuitEdit();
}
