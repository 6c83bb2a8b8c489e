#include "models/network/core/NetworkConnexion.h"

#include "membrane/MembraneSupport.h"
#include "modelbase/AddInRecord.h"
#include "modelbase/ArchiveState.h"
#include "models/network/core/ItemPool.h"
#include "models/network/core/NetworkData.h"
#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"
#include "platform/ArchiveLists.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

IMPLEMENT_SERIAL_MADE_BY(CNetworkConnexion, CAddIn, 1, new CNetworkConnexion(ReadOver{}))
IMPLEMENT_SERIAL(CNetworkCxList, CAddInList, 1)

// Ten thousand in a large network, made and freed by the thousand at every load: each
// fills four cache lines.
static_assert(sizeof(CNetworkConnexion) == 4 * 64);

namespace {
// The text a connexion's record opens with, as stored; any other text is read over.
constexpr auto kMarkerBytes = StoredText("Network Connexion");

// An offset from bytes checked to be there, limited to what a layout holds.
CPoint OffsetAt(const char* p)
{
    return ClampOffset(CPoint(CArchive::FieldAt<std::int32_t>(p), CArchive::FieldAt<std::int32_t>(p + 4)));
}

// An offset read with one check.
CPoint ReadOffset(CArchive& ar)
{
    return OffsetAt(ar.Take(8));
}

// The fields after the version: ends, kind, type, delay, the learned and start
// conductance when the network retains its Hebbian memory, the random factor (when the
// layout has it) and a spare word.
constexpr qsizetype SettingsBytes(bool retain, bool withRandom)
{
    return 24 + (retain ? 16 : 0) + (withRandom ? 8 : 0) + 4;
}

constinit LastingPool<CNetworkConnexion, 256> g_connexions;
} // namespace

void* CNetworkConnexion::operator new(std::size_t size, std::align_val_t)
{
    return g_connexions.pool.Take(size);
}

void CNetworkConnexion::operator delete(void* p, std::size_t size, std::align_val_t) noexcept
{
    g_connexions.pool.Give(p, size);
}

CNetworkConnexion::CNetworkConnexion()
{
    x = -1;
    y = -1;
}

CNetworkConnexion::CNetworkConnexion(ReadOver)
{
    x = -1;
    y = -1;
}

CNetworkConnexion::CNetworkConnexion(int source, int target, int kind, int type, double delay)
    : m_nSource(source), m_nTarget(target), m_nKind(kind), m_nType(type), m_dDelay(delay)
{
    x = -1;
    y = -1;
}

CNetworkConnexion::CNetworkConnexion(const CNetworkConnexion* model)
    : CAddIn(model), m_nSource(model->m_nSource), m_nTarget(model->m_nTarget), m_nKind(model->m_nKind),
      m_nType(model->m_nType), m_dDelay(model->m_dDelay), m_dLearnedCond(model->m_dLearnedCond),
      m_dGain(model->m_dGain), m_nodes(model->m_nodes), m_learningQueue(model->m_learningQueue),
      m_dStartCond(model->m_dStartCond), m_dTransmitter(model->m_dTransmitter)
{
}

CRect CNetworkConnexion::GetRect() const
{
    return CRect(x - 9, y - 9, x + 9, y + 9);
}

void CNetworkConnexion::RefuseLoaded(int neuronCount) const
{
    CheckWithin("delay of a connexion (ms)", m_dDelay, 0, DBL_MAX);
    CheckWithin("strength factor of a connexion", m_dRandomFactor, 0, DBL_MAX);
    CheckWithin("gain of a connexion", m_dGain, 0, DBL_MAX);
    if (m_nSource < 0 || m_nSource >= neuronCount)
        throw CArchiveException::OutOfRange("source neuron of a connexion", m_nSource + 1, 1, neuronCount);
    if (m_nTarget < 0 || m_nTarget >= neuronCount)
        throw CArchiveException::OutOfRange("target neuron of a connexion", m_nTarget + 1, 1, neuronCount);
    if (m_nKind < 0 || m_nKind >= kKinds)
        throw CArchiveException::OutOfRange("kind of a connexion", m_nKind, 0, kKinds - 1);
    if (m_nType < 0 || m_nType >= kTypes)
        throw CArchiveException::OutOfRange("synapse type of a connexion", m_nType, 0, kTypes - 1);
}

void CNetworkConnexion::SerializeNodes(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << std::int32_t(m_nodes.size());
        for (const CPoint& p : m_nodes)
            ar << p;
        ar << m_loopOffset;
        return;
    }
    const std::int32_t n = ReadElementCount(ar, 8, "count of angle nodes");
    if (n > kMaxNodes)
        throw CArchiveException::BadCount("count of angle nodes", n);
    // Offsets beyond what a layout holds would overflow the drawing's arithmetic.
    std::vector<CPoint> nodes(static_cast<size_t>(n));
    for (CPoint& p : nodes)
        p = ReadOffset(ar);
    m_loopOffset = ReadOffset(ar);
    m_nodes = std::move(nodes);
}

[[gnu::always_inline]] inline void CNetworkConnexion::TakeSettings(const char* p, bool retain, bool withRandom)
{
    TakenFields f(p);
    m_nSource = f.Int();
    m_nTarget = f.Int();
    m_nKind = f.Int();
    m_nType = f.Int();
    m_dDelay = f.Double();
    if (retain) {
        m_dLearnedCond = f.Double();
        m_dStartCond = f.Double();
    }
    if (withRandom)
        m_dRandomFactor = f.Double();
}

// The record nearly every connexion of a file has, at the present version and without
// angle nodes, taken with one check of the bytes left: its opening text, the add-in's
// usual record, the version, the settings, no node, the loop offset, the gain and the
// closing word. False, and nothing read, for any other record.
[[gnu::always_inline]] inline bool CNetworkConnexion::ReadUsualRecord(CArchive& ar, bool retain)
{
    const qsizetype settings = SettingsBytes(retain, true);
    const qsizetype head = qsizetype(kMarkerBytes.size()) + addinrecord::kUsualBytes;
    const qsizetype size = head + 4 + settings + 4 + 8 + 8 + 4;
    const char* p = ar.Peek(size);
    if (!p || !HoldsBytes(p, kMarkerBytes))
        return false;
    const char* tail = p + head + 4 + settings;
    if (CArchive::FieldAt<std::int32_t>(p + head) != kVersion || CArchive::FieldAt<std::int32_t>(tail) != 0 ||
        !addinrecord::ReadUsual(*this, p + kMarkerBytes.size()))
        return false;
    TakeSettings(p + head + 4, retain, true);
    m_nodes.clear();
    m_loopOffset = OffsetAt(tail + 4);
    m_dGain = CArchive::FieldAt<double>(tail + 12);
    ar.Skip(size);
    return true;
}

void CNetworkConnexion::Serialize(CArchive& ar)
{
    CNetworkData* network = NetworkOfArchive(ar);
    const bool retain = network && network->m_circuit.m_bHebbInArchive;
    if (ar.IsStoring()) {
        ar.Write(kMarkerBytes);
        CAddIn::Serialize(ar);
        ar << kVersion << m_nSource << m_nTarget << m_nKind << m_nType << m_dDelay;
        if (retain)
            ar << m_dLearnedCond << m_dStartCond;
        ar << m_dRandomFactor << std::int32_t(0);
        SerializeNodes(ar);
        ar << m_dGain << std::int32_t(1234);
        return;
    }
    const bool legacy = IsOldLayout();
    if (!legacy && ReadUsualRecord(ar, retain)) {
        if (retain)
            network->m_circuit.m_bMemoryStale = 0;
        return;
    }
    ReadOverMarker(ar, kMarkerBytes);
    CAddIn::Serialize(ar);
    if (legacy) {
        // The older layout holds no random factor: a new connexion's draw stands.
        m_dRandomFactor = 1.0;
        if (network)
            network->m_editing.ApplyRandomStrength(*this);
    }
    const std::int32_t version = legacy ? 0 : ar.ReadInt();
    CArchive::CheckVersion(version, kVersion, "CNetworkConnexion::Serialize");
    TakeSettings(ar.Take(SettingsBytes(retain, !legacy)), retain, !legacy);
    if (retain)
        network->m_circuit.m_bMemoryStale = 0;
    if (legacy)
        return;
    if (version >= 1)
        SerializeNodes(ar);
    if (version >= 2) {
        ar >> m_dGain;
        ar.ReadInt();
    }
}

void CNetworkConnexion::SerializeForCopy(CArchive& ar)
{
    CAddIn::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nSource << m_nTarget << m_nKind << m_nType << m_dDelay << m_dRandomFactor;
        SerializeNodes(ar);
        ar << m_dGain;
        return;
    }
    ar >> m_nSource >> m_nTarget >> m_nKind >> m_nType >> m_dDelay >> m_dRandomFactor;
    SerializeNodes(ar);
    ar >> m_dGain;
}
