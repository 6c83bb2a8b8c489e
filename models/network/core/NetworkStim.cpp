/*
 * Reads and writes a stimulus element attached to a neuron, and works out where its marker lies.
 * The neuron is stored as its index in the network that the archive belongs to, so that network's
 * neurons must be in place before an element is read. The derived element writes the neuron part
 * first, then its own version and its generator, and reading follows the same order.
 */
#include "models/network/core/NetworkStim.h"

#include "membrane/Stim.h"
#include "modelbase/ArchiveState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/core/NetworkMarkers.h"
#include "platform/Archive.h"

IMPLEMENT_SERIAL(CNetworkAddInToNeuron, CAddIn, 1)
IMPLEMENT_SERIAL(CNetworkStim, CNetworkAddInToNeuron, 1)

void CNetworkAddInToNeuron::Serialize(CArchive& ar)
{
    const CNetworkData* network = &RequireNetworkOfArchive(ar, "A stimulus is read");
    if (ar.IsStoring()) {
        ar << kVersion << std::int32_t(network->m_circuit.GetNeuronIndex(m_pNeuron)) << m_offset;
        CAddIn::Serialize(ar);
        return;
    }
    // Records in the old layout carry no version number, so reading one there would consume the
    // neuron index instead.
    if (!IsOldLayout())
        CArchive::CheckVersion(ar.ReadInt(), kVersion, "CNetworkAddInToNeuron::Serialize");
    const std::int32_t index = ar.ReadInt();
    // The index is checked before it is turned into a pointer; the error reports it counted from
    // 1, so a stored 5 appears as 6.
    if (index < 0 || index >= network->m_circuit.NeuronCount())
        throw CArchiveException::OutOfRange("neuron of a stimulus", index + 1, 1, network->m_circuit.NeuronCount());
    m_pNeuron = network->m_circuit.Neuron(index);
    ar >> m_offset;
    m_offset = ClampOffset(m_offset);
    CAddIn::Serialize(ar);
}

void CNetworkAddInToNeuron::GetMarkerPoint(CPoint out[2]) const
{
    // Without a neuron there is no direction to follow, so both points fall on the element's own
    // position and the line has no length.
    if (!m_pNeuron) {
        out[0] = out[1] = CPoint(x, y);
        return;
    }
    const CPoint c = m_pNeuron->GetCentre();
    out[0] = c;
    out[1] = MarkerPointToward(c, CPoint(c.x + m_offset.x, c.y + m_offset.y),
                               m_pNeuron->GetRadius() + CNetworkStimUI::kStimSize);
}

CRect CNetworkAddInToNeuron::GetRect() const
{
    if (!m_pNeuron)
        return CAddIn::GetRect();
    CPoint p[2];
    GetMarkerPoint(p);
    return CRect(p[1].x - 10, p[1].y - 8, p[1].x + 10, p[1].y + 8);
}

CNetworkStim::CNetworkStim() : m_pStim(std::make_unique<CStim>()) {}

// Defined here, where CStim is a complete type, because the header only declares it and the
// unique_ptr must be able to delete it.
CNetworkStim::~CNetworkStim() = default;

void CNetworkStim::Serialize(CArchive& ar)
{
    CNetworkAddInToNeuron::Serialize(ar);
    // TakeStim leaves the pointer empty, so a new generator is made before the call below goes
    // through it, whether storing or reading.
    if (!m_pStim)
        m_pStim = std::make_unique<CStim>();
    if (ar.IsStoring())
        ar << kVersion;
    else
        CArchive::CheckVersion(ar.ReadInt(), kVersion, "CNetworkStim::Serialize");
    m_pStim->Serialize(ar);
}

std::unique_ptr<CStim> CNetworkStim::TakeStim()
{
    return std::move(m_pStim);
}
