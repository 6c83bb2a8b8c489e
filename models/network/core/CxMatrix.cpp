#include "models/network/core/CxMatrix.h"

#include "membrane/MembraneSupport.h"
#include "models/network/core/NetworkData.h"
#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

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
    if (ar.IsStoring()) {
        ar << kVersion;
        ar.WriteSwitch(m_bAllowSelf);
        ar << m_dDelay << m_nType << m_nKind << m_nProbability;
    } else {
        CArchive::CheckVersion(ar.ReadInt(), kVersion, "CCxMatrix::Serialize");
        ReadSwitch(ar, m_bAllowSelf, "allow connection to self switch");
        ar >> m_dDelay >> m_nType >> m_nKind >> m_nProbability;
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

bool CCxMatrix::SamePattern(const CCxMatrix& o) const
{
    return m_bAllowSelf == o.m_bAllowSelf && m_nType == o.m_nType && m_nKind == o.m_nKind &&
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

void CxMatrixUndo::TakeBack(CNetworkData& network)
{
    network.m_circuit.m_cxList.PutBack(appended, std::move(removed));
    removed = {};
    appended = 0;
}

bool CCxMatrix::Apply(CNetworkData& network, const Progress& progress, CxMatrixUndo* undo) const
{
    // One pass over the connexions, with the two lists as flags per neuron: a network of
    // ten thousand connexions is applied again at every Start.
    const size_t neurons = size_t(network.m_circuit.NeuronCount());
    std::vector<char> isPre(neurons, 0);
    std::vector<char> isPost(neurons, 0);
    const auto mark = [neurons](std::vector<char>& flags, std::int32_t n) {
        if (n >= 0 && size_t(n) < neurons)
            flags[size_t(n)] = 1;
    };
    for (std::int32_t p : m_pre)
        mark(isPre, p);
    for (std::int32_t t : m_post)
        mark(isPost, t);
    const auto in = [neurons](const std::vector<char>& flags, std::int32_t n) {
        return n >= 0 && size_t(n) < neurons && flags[size_t(n)];
    };
    std::vector<std::unique_ptr<CNetworkConnexion>> made;
    if (m_nProbability > 0) {
        // One 32-bit output of the engine per pair: made below the probability's share of
        // 2^32 (exact to 2^-32), at half the cost of a uniform double.
        const auto below = std::uint64_t(std::llround(m_nProbability / 100.0 * 4294967296.0));
        const auto sources = std::int64_t(m_pre.size());
        for (std::int64_t i = 0; i < sources; ++i) {
            const std::int32_t p = m_pre[size_t(i)];
            if (progress && !progress(i, sources))
                return false;
            if (!in(isPre, p))
                continue;
            for (std::int32_t t : m_post) {
                if ((p == t && !m_bAllowSelf) || !in(isPost, t))
                    continue;
                if (m_nProbability < 100 && std::uint64_t(RandomEngine()()) >= below)
                    continue;
                auto cx = std::make_unique<CNetworkConnexion>(p, t, m_nKind, m_nType, m_dDelay);
                network.m_editing.ApplyRandomStrength(*cx);
                made.push_back(std::move(cx));
            }
        }
    }
    const auto described = [&](const CAddIn& item) {
        const auto& cx = static_cast<const CNetworkConnexion&>(item);
        return cx.m_nKind == m_nKind && cx.m_nType == m_nType && in(isPre, cx.m_nSource) && in(isPost, cx.m_nTarget);
    };
    CNetworkCxList& list = network.m_circuit.m_cxList;
    if (undo) {
        undo->removed = list.TakeIf(described);
        undo->appended = int(made.size());
    } else {
        list.RemoveIf(described);
    }
    for (auto& cx : made)
        list.Add(std::move(cx));
    return true;
}
