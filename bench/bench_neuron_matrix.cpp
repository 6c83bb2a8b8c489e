// The neuron matrix builder on a 100 x 100 sheet with reciprocal spiking connexions
// between neighbours (10,000 neurons, 39,600 connexions), and deleting all of it, beside
// the yardstick of making the same 10,000 neurons in a plain loop, each a copy of the
// last as the builder makes them, into a vector. Both are meant to stay within 100 ms.
#include "models/network/core/NetworkData.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kSide = 100;

NetworkMatrixShape Sheet()
{
    NetworkMatrixShape shape;
    shape.rows = kSide;
    shape.columns = kSide;
    shape.circuit = NetworkMatrixShape::Reciprocal;
    return shape;
}

const CRect kLayout(10, 10, 5010, 5010);

void BuildMatrix(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto net = std::make_unique<CNetworkData>();
        net->CreateDefaultNetwork();
        state.ResumeTiming();
        net->m_editing.BuildMatrix(Sheet(), kLayout);
        benchmark::DoNotOptimize(net->m_circuit.m_cxList.GetSize());
        state.PauseTiming();
        net.reset();
        state.ResumeTiming();
    }
    state.counters["neurons"] = kSide * kSide;
}
BENCHMARK(BuildMatrix)->Unit(benchmark::kMillisecond);

void DeleteAllOfMatrix(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto net = std::make_unique<CNetworkData>();
        net->m_editing.BuildMatrix(Sheet(), kLayout);
        state.ResumeTiming();
        net->m_editing.DeleteAll();
        benchmark::DoNotOptimize(net->m_circuit.NeuronCount());
        state.PauseTiming();
        net.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(DeleteAllOfMatrix)->Unit(benchmark::kMillisecond);

// The yardstick: the neurons alone, made and freed.
void PlainLoopOfNeurons(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<std::unique_ptr<CNetworkNeuron>> neurons;
        neurons.push_back(std::make_unique<CNetworkNeuron>());
        for (int i = 1; i < kSide * kSide; ++i) {
            neurons.push_back(std::make_unique<CNetworkNeuron>(*neurons.back()));
            neurons.back()->MoveCentreTo(10 + 50 * (i % kSide), 10 + 50 * (i / kSide));
        }
        benchmark::DoNotOptimize(neurons.data());
    }
}
BENCHMARK(PlainLoopOfNeurons)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
