#include "models/network/core/CxMatrix.h"

#include "membrane/MembraneSupport.h"
#include "models/network/core/NetworkData.h"
#include "platform/Archive.h"
#include "platform/Random.h"

#include <algorithm>

bool IntVectorsEqual(const std::vector<std::int32_t>& a, const std::vector<std::int32_t>& b)
{
    return a == b;
}

CCxMatrix::CCxMatrix() : m_pre{0}, m_post{0} {}

namespace {
void MatrixIoList(CArchive& ar, std::vector<std::int32_t>& list)
{
    if (ar.IsStoring()) {
        ar << std::int32_t(list.size());
        for (std::int32_t v : list)
            ar << v;
        return;
    }
    std::vector<std::int32_t> read(size_t(ReadElementCount(ar, 4, "count of a matrix list")));
    for (std::int32_t& v : read)
        ar >> v;
    list = std::move(read);
}

void MatrixRenumber(std::vector<std::int32_t>& list, int n)
{
    std::erase(list, n);
    for (std::int32_t& v : list)
        if (v > n)
            --v;
}
} // namespace

void CCxMatrix::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << kVersion << m_bAllowSelf << m_dDelay << m_nType << m_nKind << m_nProbability;
    else {
        CArchive::CheckVersion(ar.ReadInt(), kVersion, "CCxMatrix::Serialize");
        ar >> m_bAllowSelf >> m_dDelay >> m_nType >> m_nKind >> m_nProbability;
    }
    MatrixIoList(ar, m_pre);
    MatrixIoList(ar, m_post);
}

bool CCxMatrix::Matches(const CCxMatrix& o) const
{
    return IsNearlyEqual(m_dDelay, o.m_dDelay, kEqualityTolerance) && m_nProbability == o.m_nProbability &&
           m_bAllowSelf == o.m_bAllowSelf && m_nType == o.m_nType && m_nKind == o.m_nKind &&
           IntVectorsEqual(m_pre, o.m_pre) && IntVectorsEqual(m_post, o.m_post);
}

void CCxMatrix::CheckIndices(int neuronCount) const
{
    if (m_nKind < 0 || m_nKind >= CNetworkConnexion::kKinds)
        throw CArchiveException::OutOfRange("kind of a connection matrix", m_nKind, 0, CNetworkConnexion::kKinds - 1);
    if (m_nType < 0 || m_nType >= CNetworkConnexion::kTypes)
        throw CArchiveException::OutOfRange("synapse type of a connection matrix", m_nType, 0,
                                            CNetworkConnexion::kTypes - 1);
    for (const auto* list : {&m_pre, &m_post})
        for (std::int32_t v : *list)
            if (v < 0 || v >= neuronCount)
                throw CArchiveException::OutOfRange("neuron of a connection matrix", v + 1, 1, neuronCount);
}

void CCxMatrix::RemoveNeuronAndRenumber(int n)
{
    MatrixRenumber(m_pre, n);
    MatrixRenumber(m_post, n);
}

void CCxMatrix::Apply(CNetworkData& network) const
{
    CNetworkCxList& list = network.m_cxList;
    for (std::int32_t p : m_pre)
        for (int i = list.GetSize() - 1; i >= 0; --i) {
            const CNetworkConnexion* cx = list.At(i);
            if (cx->m_nSource == p && cx->m_nKind == m_nKind && cx->m_nType == m_nType &&
                std::ranges::find(m_post, cx->m_nTarget) != m_post.end())
                list.RemoveAt(i);
        }
    if (m_nProbability <= 0)
        return;
    const double q = m_nProbability / 100.0;
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    for (std::int32_t p : m_pre)
        for (std::int32_t t : m_post) {
            if (p == t && !m_bAllowSelf)
                continue;
            if (m_nProbability < 100 && uniform(RandomEngine()) >= q)
                continue;
            auto cx = std::make_unique<CNetworkConnexion>(p, t, m_nKind, m_nType, m_dDelay);
            network.ApplyRandomStrength(*cx);
            list.Add(std::move(cx));
        }
}
