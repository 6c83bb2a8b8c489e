// Context-menu commands on a neuron (its window, its tonic input, a stimulus on it), on a
// connexion's line (straighten it, drop a bend node) and on a stimulus marker, and the
// Stimulus menu's "Delete" of a clicked marker. Each takes what the menu was opened on;
// with no target (the menu was closed, or the command came from elsewhere) a context
// command does nothing.
#include "models/network/editor/NetworkCommandRules.h"
#include "models/network/editor/NetworkSetup.h"
#include "models/network/editor/NetworkSetupIds.h"

#include "controls/Geometry.h"

namespace {

bool CtxValidIndex(int i, int count)
{
    return i >= 0 && i < count;
}

} // namespace

void CNetworkSetup::AddContextCommands()
{
    const auto rule = CommandRule();
    // A double-click on a neuromodulator marker: its neuron and modulator.
    AddCommand(ID_NET_EDIT_NEUROMOD_MARKER, [this] {
        const ContextTarget target = TakeContext();
        if (target.set)
            EditNeuromodId(target.neuromod);
    });
    AddCommand(ID_NET_CTX_NEURON_PROPERTIES, [this] {
        const ContextTarget target = TakeContext();
        if (CtxValidIndex(target.neuron, Data()->NeuronCount())) {
            OpenNeuronProps(target.neuron);
        } else if (target.cx >= 0) {
            // Opened on a connexion: its editor.
            m_context = target;
            OnCmdMsg(ID_NET_CTX_EDIT_CX, nullptr);
            m_context = ContextTarget();
        }
    });
    AddCommand(ID_NET_CTX_TONIC_INPUT, [this] {
        const ContextTarget target = TakeContext();
        if (CtxValidIndex(target.neuron, Data()->NeuronCount()))
            OpenTonicInput(target.neuron);
    });
    // The marker lies towards the right click from the neuron's centre.
    AddCommand(ID_NET_CTX_ADD_STIM, [this] {
        const ContextTarget target = TakeContext();
        if (CtxValidIndex(target.neuron, Data()->NeuronCount()))
            AddStimulusTowards(target.neuron, target.at);
    });
    AddCommand(ID_NET_CTX_STRAIGHTEN_CX, [this] {
        const ContextTarget target = TakeContext();
        CNetworkData* data = Data();
        if (!CtxValidIndex(target.cx, data->m_cxList.GetSize()))
            return;
        data->m_cxList.At(target.cx)->m_nodes.clear();
        AfterCircuitEdit();
    });
    AddCommand(ID_NET_CTX_DELETE_CX_NODE, [this] {
        const ContextTarget target = TakeContext();
        CNetworkData* data = Data();
        if (!CtxValidIndex(target.cx, data->m_cxList.GetSize()))
            return;
        std::vector<CPoint>& nodes = data->m_cxList.At(target.cx)->m_nodes;
        if (!CtxValidIndex(target.node, int(nodes.size())))
            return;
        nodes.erase(nodes.begin() + target.node);
        AfterCircuitEdit();
    });
    AddCommand(ID_NET_CTX_DELETE_STIM, [this] {
        const ContextTarget target = TakeContext();
        CNetworkData* data = Data();
        if (!CtxValidIndex(target.stim, data->m_stimMarkers.GetSize()))
            return;
        data->m_nSelectedStim = data->GetStimIndex(data->StimMarker(target.stim)->m_pStim);
        DeleteStimMarker(target.stim);
    });
    AddCommand(
        ID_NET_DELETE_STIM,
        [this] {
            PlaceAtNextClick([this](CPoint at, bool) {
                if (CNetworkData* data = Data())
                    DeleteStimMarker(data->m_stimMarkers.TopMostAt(at));
            });
        },
        rule);
}

// The marker goes, and its stimulus with it when no other marker shows it; the control
// pane lists the stimuli left.
void CNetworkSetup::DeleteStimMarker(int marker)
{
    CNetworkData* data = Data();
    if (!data || !CtxValidIndex(marker, data->m_stimMarkers.GetSize()))
        return;
    data->RemoveStimMarker(marker);
    if (GetDocument())
        GetDocument()->UpdateAllViews(HINT_NETWORK_CIRCUIT);
    CircuitChanged();
}
