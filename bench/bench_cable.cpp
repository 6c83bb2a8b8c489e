// The passive cable model's sweeps: a whole voltage-time sweep of 100,001 samples with
// five electrodes (goal: under 0.5 s), the same number of samples against distance, and
// one step of a progressive run; and the same whole sweep as the user starts it from the
// results view with progressive display off (Start to the repainted scope), and one idle
// step of the view drawn live. Each unit-response value is computed once
// per step and place, and the constants of every place once per run.
//
// Counters: "allocations" (malloc, calloc, realloc while the sweep steps) must stay 0,
// since a step allocates nothing; "run_MB" is what the run holds (traces and buffers),
// "peak_rss_MB" the process's peak resident memory.
#include "models/cable/CableData.h"
#include "models/cable/CableResults.h"
#include "platform/Messages.h"

#include "BenchDocument.h"
#include "CountAllocations.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstddef>

namespace {

double PeakRssMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kB on Linux
}

// 100 ms at 0.001 ms: 100,001 samples against time, 100,000 against distance; the
// default pulses and five electrodes.
void Configure(CCableData& data, int mode)
{
    data.m_dStep = 0.001;
    data.m_dSweepDuration = 100.0;
    data.m_distMaxTime = 100.0;
    data.m_nDisplayMode = mode;
}

void WholeSweep(benchmark::State& state)
{
    const int mode = int(state.range(0));
    double runBytes = 0;
    int samples = 0;
    for (auto _ : state) {
        CCableData data;
        Configure(data, mode);
        runBytes = double(data.EstimateRunBytes());
        if (!data.PrepareRun()) {
            state.SkipWithError("the run was refused");
            return;
        }
        samples = data.m_nSamplesPerSweep;
        g_counting = true;
        data.RunSweep();
        g_counting = false;
        data.StoreSweep();
        benchmark::DoNotOptimize(data.m_profile.data());
        // A new sweep beside the last would grow the estimate; each iteration starts afresh.
        for (auto& trace : data.m_traces)
            trace->ClearSweeps();
    }
    state.counters["samples"] = samples;
    state.counters["allocations"] = double(g_allocations);
    state.counters["run_MB"] = runBytes / 1e6;
    state.counters["peak_rss_MB"] = PeakRssMB();
    state.SetItemsProcessed(state.iterations() * samples);
    state.SetLabel(mode == 0 ? "voltage v time, 5 electrodes + 50 points" : "voltage v distance, 50 points");
}

void ProgressiveStep(benchmark::State& state)
{
    CCableData data;
    Configure(data, 0);
    data.PrepareRun();
    long steps = 0;
    g_counting = true;
    for (auto _ : state) {
        if (!data.Step()) {
            state.PauseTiming();
            data.StoreSweep();
            for (auto& trace : data.m_traces)
                trace->ClearSweeps();
            g_counting = false;
            data.PrepareRun();
            g_counting = true;
            state.ResumeTiming();
        }
        ++steps;
    }
    g_counting = false;
    state.counters["allocations"] = double(g_allocations);
    state.SetItemsProcessed(steps);
}

// Start in the results view with progressive display off: the run prepared, the whole
// sweep recorded, the sweep stored and the scope repainted once.
void ViewWholeSweep(benchmark::State& state)
{
    const int mode = int(state.range(0));
    BenchDocument doc;
    doc.m_pData = std::make_unique<CCableData>();
    auto& data = static_cast<CCableData&>(*doc.m_pData);
    Configure(data, mode);
    data.m_bProgressive = 0;
    CCableResults view;
    view.SetDocument(&doc);
    view.resize(1000, 500);
    view.show();
    SendMessage(&view, WM_INITIALUPDATE);
    view.WriteCableControls();
    QApplication::processEvents();
    for (auto _ : state) {
        view.OnStart();
        view.repaint();
        state.PauseTiming();
        view.OnClear();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["samples"] = data.m_nSamplesPerSweep;
    state.counters["peak_rss_MB"] = PeakRssMB();
    state.SetItemsProcessed(state.iterations() * data.m_nSamplesPerSweep);
}

// One idle step of a progressive run in the results view, drawn live: it allocates nothing.
void ViewProgressiveStep(benchmark::State& state)
{
    const int mode = int(state.range(0));
    BenchDocument doc;
    doc.m_pData = std::make_unique<CCableData>();
    auto& data = static_cast<CCableData&>(*doc.m_pData);
    Configure(data, mode);
    CCableResults view;
    view.SetDocument(&doc);
    view.resize(1000, 500);
    view.show();
    SendMessage(&view, WM_INITIALUPDATE);
    view.WriteCableControls();
    QApplication::processEvents();
    view.OnStart();
    long steps = 0;
    g_allocations = 0;
    for (auto _ : state) {
        g_counting = true;
        const bool more = doc.Run().IdleStep();
        g_counting = false;
        ++steps;
        if (!more) {
            state.PauseTiming();
            view.OnClear();
            view.OnStart();
            state.ResumeTiming();
        }
    }
    state.counters["allocations"] = double(g_allocations);
    state.SetItemsProcessed(steps);
    view.OnEnd();
}

} // namespace

BENCHMARK(WholeSweep)->Arg(0)->Arg(CCableData::kDistanceMode)->Unit(benchmark::kMillisecond);
BENCHMARK(ProgressiveStep)->Unit(benchmark::kNanosecond);
BENCHMARK(ViewProgressiveStep)->Arg(0)->Arg(CCableData::kDistanceMode)->Unit(benchmark::kNanosecond);
BENCHMARK(ViewWholeSweep)->Arg(0)->Arg(CCableData::kDistanceMode)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
