/*
 * Places stimulus and neuromodulator markers just outside the neuron, or the group box, they
 * belong to, and moves them to and from an archive. A marker holds a direction rather than a
 * position: SetPos reduces a point to a short offset from the centre, GetAnchorPoints turns that
 * offset into a point beyond the outline, and the GetRect overrides put a box around it. On
 * loading, neuron and stimulus numbers are checked against the circuit found through the archive
 * before they become pointers, so that circuit must already hold its neurons and stimuli.
 */
#include "models/network/core/NetworkMarkers.h"

#include "controls/Geometry.h"
#include "modelbase/ArchiveState.h"
#include "models/network/core/NetworkData.h"
#include "platform/Archive.h"

#include <cmath>

IMPLEMENT_SERIAL(CNeuromodStimUIbase, CAddIn, 1)
IMPLEMENT_SERIAL(CNetworkStimUI, CNeuromodStimUIbase, 1)
IMPLEMENT_SERIAL(CNetworkNeuromodUI, CNeuromodStimUIbase, 1)

namespace {
int MarkerRound(double v)
{
    // lround takes halves away from zero, so offsets on either side of a centre mirror each other:
    // 2.5 gives 3 and -2.5 gives -3.
    return int(std::lround(v));
}

// The circuit the marker's neuron is archived in.
const NetworkCircuit& MarkerCircuit(const CArchive& ar)
{
    return RequireNetworkOfArchive(ar, "A marker is read").m_circuit;
}
} // namespace

CPoint MarkerPointToward(CPoint c, CPoint a, double d)
{
    // Equal points give no direction, and len below would be zero.
    if (a == c)
        return CPoint(c.x + MarkerRound(d), c.y);
    if (a.x == c.x)
        return CPoint(c.x, a.y < c.y ? c.y - MarkerRound(d) : c.y + MarkerRound(d));
    const double dx = a.x - c.x;
    const double dy = a.y - c.y;
    const double len = std::hypot(dx, dy);
    // With c (100, 100), a (103, 104) and d 20, len is 5 and the result is (112, 116).
    return CPoint(c.x + MarkerRound(d * dx / len), c.y + MarkerRound(d * dy / len));
}

void CNeuromodStimUIbase::GetAnchorPoints(CPoint out[2], int size) const
{
    if (!m_pNeuron) {
        out[0] = out[1] = CPoint(x, y);
        return;
    }
    const CNetworkGroup* group = m_pCircuit ? m_pCircuit->GroupOf(*m_pNeuron) : nullptr;
    const CPoint c = group ? group->GetCentre() : m_pNeuron->GetCentre();
    const CPoint a(c.x + m_offset.x, c.y + m_offset.y);
    out[0] = c;
    if (group) {
        const CPoint edge = group->GetConnectPoint(a);
        // The centre's distance to the group's connect point is added to size: 30 and 20 put the
        // marker 50 from the centre.
        out[1] = MarkerPointToward(c, a, size + MarkerRound(std::hypot(edge.x - c.x, edge.y - c.y)));
    } else if (m_pNeuron->m_bCylinder) {
        CRect r = m_pNeuron->GetDrawRect();
        r.InflateRect(size, size);
        out[1] = RectEdgePointToward(r, a);
    } else {
        out[1] = MarkerPointToward(c, a, size + m_pNeuron->GetRadius());
    }
}

void CNeuromodStimUIbase::SetPos(int px, int py)
{
    if (!m_pNeuron)
        return;
    const CNetworkGroup* group = m_pCircuit ? m_pCircuit->GroupOf(*m_pNeuron) : nullptr;
    const CPoint c = group ? group->GetCentre() : m_pNeuron->GetCentre();
    // The centre is chosen as in GetAnchorPoints, so the stored offset points the same way when
    // the marker is drawn.
    const CPoint p = PointAtDistance(c, CPoint(px, py), 3.0);
    m_offset = CPoint(p.x - c.x, p.y - c.y);
}

void CNeuromodStimUIbase::SerializeNeuronAndOffset(CArchive& ar, const NetworkCircuit& circuit, int neuronIndex)
{
    if (ar.IsStoring()) {
        ar << std::int32_t(neuronIndex) << m_offset;
        return;
    }
    // On loading, neuronIndex is a shift: 0 for a file, or the first pasted neuron, so that a
    // stored 2 with a first neuron of 10 means neuron 12.
    const std::int32_t index = ar.ReadInt() + neuronIndex;
    if (index < 0 || index >= circuit.NeuronCount())
        throw CArchiveException::OutOfRange("neuron of a marker", index + 1, 1, circuit.NeuronCount());
    m_pNeuron = circuit.Neuron(index);
    ar >> m_offset;
    m_offset = ClampOffset(m_offset);
}

void CNeuromodStimUIbase::Serialize(CArchive& ar)
{
    const NetworkCircuit& circuit = MarkerCircuit(ar);
    if (ar.IsStoring()) {
        ar << kVersion;
        SerializeNeuronAndOffset(ar, circuit, circuit.GetNeuronIndex(m_pNeuron));
        CAddIn::Serialize(ar);
        return;
    }
    // The old layout has no version at this level; reading one would swallow the neuron's index.
    if (!IsOldLayout())
        CArchive::CheckVersion(ar.ReadInt(), kVersion, "CNeuromodStimUIbase::Serialize");
    SerializeNeuronAndOffset(ar, circuit, 0);
    CAddIn::Serialize(ar);
}

void CNetworkStimUI::Serialize(CArchive& ar)
{
    const NetworkCircuit& circuit = MarkerCircuit(ar);
    if (ar.IsStoring()) {
        ar << kVersion << std::int32_t(circuit.GetStimIndex(m_pStim));
        CNeuromodStimUIbase::Serialize(ar);
        return;
    }
    const std::int32_t version = ar.ReadInt();
    CArchive::CheckVersion(version, kVersion, "CNetworkStimUI::Serialize");
    std::int32_t stim = 0;
    // Version 0 has the stimulus after the neuron and offset, and no version of the base class in
    // between, so the base Serialize cannot read it.
    if (version >= 1) {
        stim = ar.ReadInt();
        CNeuromodStimUIbase::Serialize(ar);
    } else {
        SerializeNeuronAndOffset(ar, circuit, 0);
        stim = ar.ReadInt();
        CAddIn::Serialize(ar);
    }
    const int count = int(circuit.m_stimuli.size());
    if (stim < 0 || stim >= count)
        throw CArchiveException::OutOfRange("stimulus of a marker", stim + 1, 1, count);
    m_pStim = circuit.m_stimuli[size_t(stim)].get();
}

CRect CNetworkStimUI::GetRect() const
{
    CPoint p[2];
    GetMarkerPoint(p);
    return CRect(p[1].x - 10, p[1].y - 8, p[1].x + 10, p[1].y + 8);
}

void CNetworkNeuromodUI::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kVersion << m_nModulator;
        CNeuromodStimUIbase::Serialize(ar);
        return;
    }
    CArchive::CheckVersion(ar.ReadInt(), kVersion, "CNetworkNeuromodUI::Serialize");
    ar >> m_nModulator;
    CNeuromodStimUIbase::Serialize(ar);
}

// No version is written here, unlike in Serialize, so storing and loading must keep the same
// order: modulator, neuron, offset, then the CAddIn part.
void CNetworkNeuromodUI::SerializeFields(CArchive& ar, const NetworkCircuit& circuit, int neuronPosition,
                                         int firstNeuron)
{
    if (ar.IsStoring())
        ar << m_nModulator;
    else
        ar >> m_nModulator;
    SerializeNeuronAndOffset(ar, circuit, ar.IsStoring() ? neuronPosition : firstNeuron);
    CAddIn::Serialize(ar);
}

CRect CNetworkNeuromodUI::GetRect() const
{
    CPoint p[2];
    GetAnchorPoints(p, kNeuromodSize);
    return CRect(p[1].x - 9, p[1].y - 9, p[1].x + 9, p[1].y + 9);
}
