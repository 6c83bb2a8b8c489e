// Applying a connection matrix of 100 x 100 neurons at probability 50 on a circuit of
// about 10,000 connexions (the matrix's own and as many others between the same neurons of
// other types), as "Change each run" does at every Start. Beside it, in the same run, the
// yardstick: the removal written the plain way, one scan of the connexion list per source
// neuron with a search of the target list per connexion and each match erased on its own,
// followed by the same making of connexions. Goal: the matrix applied in 20 ms or less.
#include "models/network/core/NetworkData.h"

#include "platform/Random.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>

namespace {

constexpr int kSide = 100;

struct MatrixCircuit {
    CNetworkData net;
    CCxMatrix matrix;
    MatrixCircuit()
    {
        for (int i = 0; i < 2 * kSide; ++i)
            net.m_editing.AddNeuron(20 + 10 * (i % 100), 20 + 40 * (i / 100));
        matrix.m_pre.resize(kSide);
        std::iota(matrix.m_pre.begin(), matrix.m_pre.end(), 0);
        matrix.m_post.resize(kSide);
        std::iota(matrix.m_post.begin(), matrix.m_post.end(), kSide);
        matrix.m_nProbability = 50;
        RandomEngine().seed(58);
        // The others: between the same neurons, of type b, about 5,000.
        CCxMatrix others = matrix;
        others.m_nType = 1;
        others.Apply(net);
        matrix.Apply(net);
    }
};

// The removal scanned once per source neuron, each match erased from the list at once.
void ApplyPlainly(const CCxMatrix& m, CNetworkData& net)
{
    CNetworkCxList& list = net.m_circuit.m_cxList;
    for (std::int32_t p : m.m_pre)
        for (int i = list.GetSize() - 1; i >= 0; --i) {
            const CNetworkConnexion* cx = list.At(i);
            if (cx->m_nSource == p && cx->m_nKind == m.m_nKind && cx->m_nType == m.m_nType &&
                std::ranges::find(m.m_post, cx->m_nTarget) != m.m_post.end())
                list.RemoveAt(i);
        }
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    for (std::int32_t p : m.m_pre)
        for (std::int32_t t : m.m_post) {
            if ((p == t && !m.m_bAllowSelf) || uniform(RandomEngine()) >= m.m_nProbability / 100.0)
                continue;
            auto cx = std::make_unique<CNetworkConnexion>(p, t, m.m_nKind, m.m_nType, m.m_dDelay);
            net.m_editing.ApplyRandomStrength(*cx);
            list.Add(std::move(cx));
        }
}

void Report(benchmark::State& state, const MatrixCircuit& c)
{
    state.counters["connexions"] = double(c.net.m_circuit.m_cxList.GetSize());
}

void MatrixApply(benchmark::State& state)
{
    MatrixCircuit c;
    for (auto _ : state)
        c.matrix.Apply(c.net);
    Report(state, c);
}
BENCHMARK(MatrixApply)->Unit(benchmark::kMillisecond);

void MatrixApplyPlainYardstick(benchmark::State& state)
{
    MatrixCircuit c;
    for (auto _ : state)
        ApplyPlainly(c.matrix, c.net);
    Report(state, c);
}
BENCHMARK(MatrixApplyPlainYardstick)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
