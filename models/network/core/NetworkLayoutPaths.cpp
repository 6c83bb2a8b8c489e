// Where the connexions of the layout run (their lanes, nodes and anchors), the stimulus
// marker's number, and the layout's display settings as the neurons read them. How the
// elements look is the editor's (models/network/editor/NetworkPainters.h).
#include "models/network/core/NetworkData.h"
#include "models/network/core/NetworkLanes.h"

#include <cstdlib>
#include <stdexcept>

namespace {

// What a connexion's end is drawn on: a neuron, or the group it is drawn in.
struct CxEnd {
    const CNetworkNeuron* neuron = nullptr;
    const CNetworkGroup* group = nullptr;

    CPoint Centre() const { return group ? group->GetCentre() : neuron->GetCentre(); }
    CPoint Connect(CPoint target) const
    {
        return group ? group->GetConnectPoint(target) : neuron->GetConnectPoint(target);
    }
    CPoint Lane(CPoint target, int lane) const
    {
        return group ? group->GetConnectPointForLane(target, lane) : neuron->GetConnectPointForLane(target, lane);
    }
    // Identity used as the key for crowding: neurons drawn in the same group share the group's
    // address, so they become crowded together. The cast gives both branches of the conditional
    // one pointer type.
    const void* Element() const { return group ? static_cast<const void*>(group) : neuron; }
};

// The first lane whose symbol covers none placed before, taken; on the outline, and not
// taken, round a crowded element.
CPoint TakeLane(const CxEnd& target, CPoint aim, ConnexionLanes& lanes)
{
    const CPoint outline = target.Lane(aim, 0);
    // Once an element is crowded, later connexions skip the search and end on the outline even if
    // that point happens to be free at their angle.
    if (lanes.IsCrowded(target.Element()))
        return outline;
    CPoint end = outline;
    int lane = 0;
    while (lanes.IsTaken(end)) {
        // The count is raised before the lane is asked for, so lanes 1 to kMaxLanes - 1 are tried
        // and kMaxLanes itself is never passed to Lane().
        if (++lane == ConnexionLanes::kMaxLanes) {
            lanes.MarkCrowded(target.Element());
            return outline;
        }
        end = target.Lane(aim, lane);
    }
    // The lane number is recorded with the point; 0 means the symbol sits on the outline.
    lanes.Take(end, lane);
    return end;
}

const CNetworkNeuron& CheckedNeuron(const NetworkCircuit& circuit, int n)
{
    if (n < 0 || n >= circuit.NeuronCount())
        throw std::invalid_argument("connexion neuron index outside the neuron list");
    return *circuit.Neuron(n);
}

CxEnd EndOf(const NetworkCircuit& circuit, int n, bool groupView)
{
    const CNetworkNeuron& neuron = CheckedNeuron(circuit, n);
    // The group view draws to the neurons themselves, so no group is looked up for it and the ends
    // land on the neurons.
    return CxEnd{&neuron, groupView ? nullptr : circuit.GroupOf(neuron)};
}

CPoint Plus(CPoint a, CPoint b)
{
    return CPoint(a.x + b.x, a.y + b.y);
}

} // namespace

// ---- Connexions ----

CPoint CNetworkConnexion::SourceCentre(const NetworkCircuit& circuit, bool groupView) const
{
    return EndOf(circuit, m_nSource, groupView).Centre();
}

bool CNetworkConnexion::LayoutPath(const NetworkCircuit& circuit, ConnexionLanes& lanes, bool groupView)
{
    // Cleared before the checks that can throw or return false, so a connexion that is not laid
    // out leaves no old path behind.
    m_path.clear();
    const CxEnd source = EndOf(circuit, m_nSource, groupView);
    const CxEnd target = EndOf(circuit, m_nTarget, groupView);
    if (!groupView && source.neuron->tag >= 0 && source.neuron->tag == target.neuron->tag)
        return false;
    const CPoint centre = source.Centre();
    const CPoint aim = IsSelf() ? Plus(centre, m_loopOffset) : m_nodes.empty() ? centre : Plus(centre, m_nodes.back());
    // Done only after the early return, so a connexion that is not drawn uses up no lane.
    const CPoint end = TakeLane(target, aim, lanes);
    if (groupView) {
        m_groupAnchor = end;
    } else {
        x = end.x;
        y = end.y;
    }
    // Without nodes the start faces the target's centre, not the lane point chosen for the end;
    // the start itself takes no lane.
    const CPoint start = IsSelf()           ? source.Connect(Plus(centre, m_loopOffset))
                         : !m_nodes.empty() ? source.Connect(Plus(centre, m_nodes.front()))
                                            : source.Connect(target.Centre());
    m_path.reserve(m_nodes.size() + 2);
    m_path.push_back(start);
    for (const CPoint& node : m_nodes)
        m_path.push_back(Plus(centre, node));
    m_path.push_back(end);
    return true;
}

CRect CNetworkConnexion::PathBounds() const
{
    CRect r = GetRect();
    // Each point counts as a one pixel rectangle, so the far edges include it. With an empty path
    // the result is the element's own rectangle.
    for (const CPoint& p : m_path)
        r = Union(r, CRect(p.x, p.y, p.x + 1, p.y + 1));
    return r;
}

bool CNetworkConnexion::CheckNodeOutsideSource(const NetworkCircuit& circuit)
{
    const CNetworkNeuron& source = CheckedNeuron(circuit, m_nSource);
    const size_t before = m_nodes.size();
    if (!source.m_bCylinder) {
        const int r = source.GetRadius();
        std::erase_if(m_nodes, [r](CPoint p) { return std::abs(p.x) <= r && std::abs(p.y) <= r; });
    } else {
        const CPoint c = source.GetCentre();
        CRect drawn = source.GetDrawRect();
        // Moved to the centre's origin, because nodes are offsets and not layout positions.
        drawn.OffsetRect(-c.x, -c.y);
        std::erase_if(m_nodes, [&drawn](CPoint p) { return drawn.PtInRect(p); });
    }
    return m_nodes.size() != before;
}

// ---- Groups and markers ----

std::int32_t ShowGroupDescription = 0;

int CNetworkStimUI::StimIndex() const
{
    return m_pCircuit ? m_pCircuit->GetStimIndex(m_pStim) : -1;
}

bool CNetworkStimUI::StimIsCurrent() const
{
    const int index = StimIndex();
    // StimIndex gives -1 without a circuit, and the first test then stops before m_pCircuit is
    // read.
    return index >= 0 && index == m_pCircuit->m_nSelectedStim;
}

// ---- The display settings ----

void NetworkEditing::FillLayoutDisplay()
{
    // Neurons added or read since the last run read their layout from this network too.
    m_runState.AttachNeurons();
    m_runState.m_env.zoom = m_layout.m_nDrawingScale;
    NetworkLayoutDisplay& show = m_runState.m_env.display;
    show.ownColours = m_layout.m_bNeuronDrawing;
    show.showNumbers = m_layout.m_bShowID;
    show.showDescriptions = m_layout.m_bShowDescription;
    show.showGroupDescriptions = ShowGroupDescription;
    // With single colour off the map gets 0, the same value as a black base colour.
    show.colourMap.colour = m_layout.m_bSingleColour ? m_layout.m_crShadeBase : 0;
    show.colourMap.low = m_layout.m_dColourBottom;
    show.colourMap.high = m_layout.m_dColourTop;
}
