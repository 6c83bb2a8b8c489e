// The patch simulation: transitions simulated and recorded in fast mode, beside a bare
// loop of the same draws; dwell times binned into a live histogram; and an animated run
// through the real idle loop with its displays, with the processor time it takes and the
// repaints of each display.
#include "BenchDocument.h"
#include "CountAllocations.h"
#include "CpuTime.h"

#include "modelbase/AppState.h"
#include "models/patch/ChannelCartoons.h"
#include "models/patch/PatchData.h"
#include "models/patch/PatchResults.h"
#include "models/patch/PatchRun.h"
#include "models/patch/RuntimeHist.h"
#include "models/patch/StateDisplay.h"
#include "platform/IdleDriver.h"
#include "platform/Messages.h"
#include "platform/Random.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr long kTransitions = 1000000;

// Fast runs of the scheme until a million transitions are made; the allocations made
// while stepping are counted.
void RunFast(benchmark::State& state, int type)
{
    CPatchData d;
    d.m_nModelType = type;
    d.m_bFastMode = 1;
    d.m_nOpenLimit = PatchParams::kMaxLimit;
    CPatchRun run;
    RandomEngine().seed(1);
    long allocations = 0;
    for (auto _ : state) {
        long transitions = 0;
        while (transitions < kTransitions) {
            run.Start(d);
            g_counting = true;
            while (run.Step(nullptr) && run.m_nTransitions + transitions < kTransitions) {
            }
            g_counting = false;
            transitions += run.m_nTransitions;
        }
        allocations += g_allocations;
        g_allocations = 0;
    }
    state.SetItemsProcessed(state.iterations() * kTransitions);
    state.counters["ns_per_transition"] = benchmark::Counter(
        double(kTransitions), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocations"] = double(allocations) / double(state.iterations());
}

void BM_PatchFastSimple(benchmark::State& state)
{
    RunFast(state, PatchParams::SIMPLE);
}
BENCHMARK(BM_PatchFastSimple)->Unit(benchmark::kMillisecond);

void BM_PatchFastGeneral(benchmark::State& state)
{
    RunFast(state, PatchParams::GENERAL);
}
BENCHMARK(BM_PatchFastGeneral)->Unit(benchmark::kMillisecond);

// The same draws of the simple scheme in a plain loop: a dwell per state entered, an
// exit draw per transition, the sojourns appended to reserved lists.
void BM_PatchBareLoop(benchmark::State& state)
{
    std::mt19937 engine(1);
    std::vector<double> open;
    std::vector<double> closed;
    open.reserve(PatchParams::kMaxLimit + 1);
    closed.reserve(PatchParams::kMaxLimit + 1);
    const double rate[2] = {0.25, 1.0};
    for (auto _ : state) {
        long transitions = 0;
        while (transitions < kTransitions) {
            open.clear();
            closed.clear();
            int s = 0;
            double dwell = -std::log(std::generate_canonical<double, 53>(engine)) / rate[0];
            while (open.size() < size_t(PatchParams::kMaxLimit) && transitions < kTransitions) {
                const double u = std::generate_canonical<double, 53>(engine);
                benchmark::DoNotOptimize(u);
                (s ? open : closed).push_back(dwell);
                s = 1 - s;
                dwell = -std::log(std::generate_canonical<double, 53>(engine)) / rate[s];
                ++transitions;
            }
        }
        benchmark::DoNotOptimize(open.data());
    }
    state.SetItemsProcessed(state.iterations() * kTransitions);
    state.counters["ns_per_transition"] = benchmark::Counter(
        double(kTransitions), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PatchBareLoop)->Unit(benchmark::kMillisecond);

// A million dwells into a live histogram, its bars drawn (argument 1) or only counted.
void BM_RuntimeHistAddValue(benchmark::State& state)
{
    std::int32_t ceiling = 150;
    float range = 4.0f;
    std::vector<double> dwells;
    CRuntimeHist hist;
    hist.resize(300, 200);
    hist.Bind(&ceiling, &range, &dwells);
    hist.show();
    QCoreApplication::processEvents();
    std::mt19937 engine(2);
    std::exponential_distribution<double> exponential(1.0);
    std::vector<double> values(static_cast<size_t>(kTransitions));
    for (double& v : values)
        v = exponential(engine);
    for (auto _ : state) {
        hist.Reset(state.range(0) != 0);
        for (double v : values)
            hist.AddValue(v);
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * kTransitions);
    state.counters["paints"] = double(hist.m_nPaints);
}
BENCHMARK(BM_RuntimeHistAddValue)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// An animated run of the default simple scheme to 500 openings through the idle loop at
// slow-down level 0, with the view shown: wall and processor time, and the repaints.
void BM_PatchAnimatedRun(benchmark::State& state)
{
    BenchDocument doc(std::make_unique<CPatchData>());
    auto& d = static_cast<CPatchData&>(*doc.m_pData);
    d.m_nOpenLimit = 500;
    CPatchResults view;
    view.SetDocument(&doc);
    view.resize(900, 600);
    view.show();
    SendMessage(&view, WM_INITIALUPDATE);
    QCoreApplication::processEvents();
    double cpu = 0.0;
    double wall = 0.0;
    long steps = 0;
    for (auto _ : state) {
        const long paints[4] = {view.Cartoon(0)->m_nPaints, view.StateDisplay()->m_nPaints, view.OpenHist()->m_nPaints,
                                view.ClosedHist()->m_nPaints};
        const double cpu0 = CpuSeconds();
        QElapsedTimer timer;
        timer.start();
        CIdleDriver driver([&](long) {
            ++steps;
            if (doc.Run().IdleStep())
                return true;
            QCoreApplication::exit(0);
            return false;
        });
        view.OnStart();
        driver.Wake();
        QCoreApplication::exec();
        wall = timer.nsecsElapsed() * 1e-9;
        cpu = CpuSeconds() - cpu0;
        state.counters["cartoon_paints_per_s"] = (view.Cartoon(0)->m_nPaints - paints[0]) / wall;
        state.counters["state_paints_per_s"] = (view.StateDisplay()->m_nPaints - paints[1]) / wall;
        state.counters["hist_paints_per_s"] =
            (view.OpenHist()->m_nPaints - paints[2] + view.ClosedHist()->m_nPaints - paints[3]) / wall;
        state.PauseTiming();
        view.ClearResults();
        state.ResumeTiming();
    }
    state.counters["cpu_fraction"] = cpu / wall;
    state.counters["samples_per_s"] = double(steps) / double(state.iterations()) / wall;
}
BENCHMARK(BM_PatchAnimatedRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
