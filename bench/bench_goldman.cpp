// The Goldman model's idle step without drawing: the slow-down throttle at level 0, then
// one value appended to each of the five histories, with and without noise; beside it a
// recalculation of the potentials, which every edit makes.
#include "models/goldman/GoldmanData.h"

#include <benchmark/benchmark.h>

namespace {

void BM_GoldmanIdleStep(benchmark::State& state)
{
    CGoldmanData d;
    d.m_noiseOn = std::int32_t(state.range(0));
    for (auto _ : state) {
        d.SlowDown();
        d.IdleStep();
    }
    benchmark::DoNotOptimize(d.m_VmHistory.back());
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(d.m_noiseOn ? "noise on" : "noise off");
}
BENCHMARK(BM_GoldmanIdleStep)->Arg(0)->Arg(1);

void BM_GoldmanCalculate(benchmark::State& state)
{
    CGoldmanData d;
    for (auto _ : state) {
        d.m_KOut += 1e-9;
        d.Calculate();
        benchmark::DoNotOptimize(d.m_Vm);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GoldmanCalculate);

} // namespace

BENCHMARK_MAIN();
