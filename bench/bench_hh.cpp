// The Hodgkin-Huxley model's default sweep (current clamp, 10 ms at 0.01 ms, the six
// default traces stored) run whole through the model data, against a bare loop of the
// same equations and step that keeps its state in locals and stores the same six values
// into arrays made once: no classes, no allocation. Both report ns_per_step; the data's
// run also counts heap allocations while it steps (it must make none).
//
// The results view on the offscreen platform: the same sweep through its whole-sweep
// path (Start with progressive display off), and a progressive run driven by the real
// idle loop with the default traces drawn live, timed to the end of the sweep, without
// and with the gates cartoon open; the same steps called in a loop with and without
// the phase plot open and drawn live; and those steps with and without the live drawing.
//
// Side by side in one run (BM_HHWholeBesideProgressive): a whole sweep and a progressive
// one on the same view, each to the end of the sweep and to the sweep on the screen, in
// microseconds of the main thread, with the ratios progressive / whole. To its end, the
// progressive sweep has painted the controls a run changes (the Start button's caption,
// End, Clear, "Traces", the disabled axes) and its traces as they came; the whole sweep
// has painted nothing yet, and then draws the whole frame again.
//
// main_thread_per_step is the main thread's processor time per step (CLOCK_THREAD_CPUTIME_ID):
// the process's time (the CPU column) takes in the toolkit's worker threads as well, and
// the timer's own pauses; the model, its whole sweep and the progressive steps are
// compared by it.
#include "BenchViewRun.h"
#include "CpuTime.h"

#include "controls/Colours.h"
#include "graphs/PhasePlaneGraph.h"
#include "graphs/PhasePlot.h"
#include "modelbase/AppState.h"
#include "models/hh/HHData.h"
#include "models/hh/HHResults.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kSamples = 1001;
constexpr double kDt = 0.01;

void ReportSteps(benchmark::State& state)
{
    // Seconds per step, shown with its prefix ("85.2n" is 85.2 ns).
    state.counters["ns_per_step"] = benchmark::Counter(double(state.iterations()) * (kSamples - 1),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The main thread's processor time per step, from its seconds over all iterations.
void ReportMainThread(benchmark::State& state, double seconds)
{
    state.counters["main_thread_per_step"] = seconds / (double(state.iterations()) * (kSamples - 1));
}

void BM_HHDataSweep(benchmark::State& state)
{
    CHHData data;
    long allocations = 0;
    double mainThread = 0;
    for (auto _ : state) {
        const double started = ThreadCpuSeconds();
        data.PrepareRun(0);
        g_counting = true;
        data.RunSweep();
        g_counting = false;
        mainThread += ThreadCpuSeconds() - started;
        benchmark::DoNotOptimize(data.m_dValue[HH_VOLT]);
        state.PauseTiming();
        data.FreePatchArrays();
        for (int i = 0; i < CHHData::kTraces; ++i)
            data.Trace(i)->ClearSweeps();
        allocations += g_allocations;
        g_allocations = 0;
        state.ResumeTiming();
    }
    ReportSteps(state);
    ReportMainThread(state, mainThread);
    state.counters["allocations"] = double(allocations);
}
BENCHMARK(BM_HHDataSweep);

// The same sweep written out plainly. The parameters come in at run time, as the
// data's do, so that the compiler folds nothing the data cannot fold.
struct Parameters {
    double temperature, extK, extNa, intK, intNa, capacitance, gLeak, gKMax, gNaMax, amplitude;
};

struct Rates {
    double am, bm, ah, bh, an, bn;
};

inline Rates RatesAt(double u, double phi)
{
    const double um = u == -25.0 ? -25.01 : u;
    const double un = u == -10.0 ? -10.01 : u;
    return {phi * 0.1 * (um + 25) / (std::exp((um + 25) / 10) - 1),
            phi * 4 * std::exp(u / 18),
            phi * 0.07 * std::exp(u / 20),
            phi / (std::exp((u + 30) / 10) + 1),
            phi * 0.01 * (un + 10) / (std::exp((un + 10) / 10) - 1),
            phi * 0.125 * std::exp(u / 80)};
}

inline double Relax(double x, double a, double b)
{
    const double e = std::exp(-(a + b) * kDt);
    return e * x + (1 - e) * a / (a + b);
}

void BareSweep(const Parameters& p, float* out[6])
{
    const double rtf = (p.temperature + 273.16) * 0.08618366500829187;
    const double eNa = rtf * std::log(p.intNa / p.extNa) - 70;
    const double eK = rtf * std::log(p.intK / p.extK) - 70;
    const double eL = rtf * std::log((p.extK + 0.037634339 * p.extNa) / (p.intK + 0.037634339 * p.intNa));
    const double phi = std::lround(p.temperature) == 6 ? 1.0 : std::pow(3.0, (p.temperature - 6.3) / 10);
    double u = 0;
    Rates r = RatesAt(u, phi);
    double m = r.am / (r.am + r.bm), h = r.ah / (r.ah + r.bh), n = r.an / (r.an + r.bn);
    double t = kDt;
    for (int k = 1; k < kSamples; ++k) {
        r = RatesAt(u, phi);
        n = Relax(n, r.an, r.bn);
        m = Relax(m, r.am, r.bm);
        h = Relax(h, r.ah, r.bh);
        const double gK = p.gKMax * n * n * n * n;
        const double gNa = p.gNaMax * m * m * m * h;
        const double iK = -gK * (u - eK);
        const double iNa = -gNa * (u - eNa);
        const double iL = -p.gLeak * (u + 70 + eL);
        const double stim = (50 <= k && k < 75) || (750 <= k && k < 775) ? p.amplitude : 0.0;
        u -= kDt * (stim - (iNa + iK + iL)) / p.capacitance;
        out[0][k] = float(-(u + 70));
        out[1][k] = float(stim);
        out[2][k] = float(iNa);
        out[3][k] = float(iK);
        out[4][k] = float(gNa);
        out[5][k] = float(gK);
        t += kDt;
    }
    benchmark::DoNotOptimize(t);
}

void BM_BareLoopSweep(benchmark::State& state)
{
    std::vector<float> storage(6 * kSamples);
    float* out[6];
    for (int i = 0; i < 6; ++i)
        out[i] = storage.data() + i * kSamples;
    Parameters p{6, 10, 418, 302, 64, 1, 0.3, 36, 120, 50};
    benchmark::DoNotOptimize(&p);
    for (auto _ : state) {
        BareSweep(p, out);
        benchmark::DoNotOptimize(storage.data());
        benchmark::ClobberMemory();
    }
    ReportSteps(state);
}
BENCHMARK(BM_BareLoopSweep);

// The results view of the model at its defaults, shown as the Results pane shows it.
using HHViewFixture = BenchViewFixture<CHHData, CHHResults>;

void BM_HHViewWholeSweep(benchmark::State& state)
{
    HHViewFixture f;
    f.Data().m_bProgressive = 0;
    const double mainThread = RunWholeSweeps(state, f.view);
    ReportSteps(state);
    ReportMainThread(state, mainThread);
}
BENCHMARK(BM_HHViewWholeSweep);

// Progressive sweeps through the real idle loop, timed to the end of each sweep; the
// allocations made while stepping are counted.
void RunProgressive(benchmark::State& state, HHViewFixture& f)
{
    RunProgressiveSweeps(state, f.doc, f.view);
    ReportSteps(state);
}

void BM_HHProgressiveRun(benchmark::State& state)
{
    HHViewFixture f;
    RunProgressive(state, f);
}
BENCHMARK(BM_HHProgressiveRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the gates cartoon open: one channel of each kind simulated per step
// and its changed gates drawn.
void BM_HHProgressiveRunWithCartoon(benchmark::State& state)
{
    HHViewFixture f;
    f.view.OnGateCartoon();
    QCoreApplication::processEvents();
    RunProgressive(state, f);
}
BENCHMARK(BM_HHProgressiveRunWithCartoon)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the phase plot open and fed live.
void BM_HHProgressiveRunWithPhasePlot(benchmark::State& state)
{
    HHViewFixture f;
    f.view.OnPhasePlot();
    QCoreApplication::processEvents();
    RunProgressive(state, f);
}
BENCHMARK(BM_HHProgressiveRunWithPhasePlot)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two runs side by side, one of each per iteration on the same view: a whole sweep
// (progressive display off) and a progressive one through the real idle loop, each from
// Start to the end of the sweep and then on to the sweep on the screen (the repaints
// that follow done). Counters in microseconds of the main thread's processor time per
// sweep, and the ratios progressive / whole.
void BM_HHWholeBesideProgressive(benchmark::State& state)
{
    HHViewFixture f;
    double whole[2] = {0, 0}, progressive[2] = {0, 0};
    const auto cleared = [&](int progressiveDisplay) {
        f.view.ClearResults();
        SettleEvents();
        f.Data().m_bProgressive = progressiveDisplay;
    };
    for (auto _ : state) {
        cleared(0);
        double started = ThreadCpuSeconds();
        f.view.OnStart();
        double ended = ThreadCpuSeconds();
        SettleEvents();
        whole[0] += ended - started;
        whole[1] += ThreadCpuSeconds() - started;

        cleared(1);
        started = ThreadCpuSeconds();
        // The sweep's end is the step that ends it: the repaints still waiting then are
        // on the way to the screen.
        RunProgressiveSweep(f.doc, f.view, [&ended](auto idleStep) {
            const bool more = idleStep();
            if (!more)
                ended = ThreadCpuSeconds();
            return more;
        });
        SettleEvents();
        progressive[0] += ended - started;
        progressive[1] += ThreadCpuSeconds() - started;
    }
    const double n = double(state.iterations());
    state.counters["whole_to_end_us"] = 1e6 * whole[0] / n;
    state.counters["progressive_to_end_us"] = 1e6 * progressive[0] / n;
    state.counters["ratio_to_end"] = progressive[0] / whole[0];
    state.counters["whole_on_screen_us"] = 1e6 * whole[1] / n;
    state.counters["progressive_on_screen_us"] = 1e6 * progressive[1] / n;
    state.counters["ratio_on_screen"] = progressive[1] / whole[1];
}
BENCHMARK(BM_HHWholeBesideProgressive)->Unit(benchmark::kMillisecond);

// Clears the view and its picture outside the timing, then starts a progressive sweep;
// returns the main thread's processor seconds at its start.
double StartClearedSweep(benchmark::State& state, HHViewFixture& f)
{
    state.PauseTiming();
    f.view.ClearResults();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    const double started = ThreadCpuSeconds();
    f.view.OnStart();
    return started;
}

// The progressive steps called one after another, then the repaints they asked for;
// with the argument 1 the phase plot is open and fed live as well.
void BM_HHProgressiveSteps(benchmark::State& state)
{
    HHViewFixture f;
    if (state.range(0))
        f.view.OnPhasePlot();
    for (auto _ : state) {
        StartClearedSweep(state, f);
        while (f.doc.Run().IdleStep()) {
        }
        QCoreApplication::processEvents();
    }
    ReportSteps(state);
    if (auto* plot = dynamic_cast<CPhasePlot*>(f.view.m_pPhasePlot.get()))
        state.counters["phase_points"] = plot->PointCount();
}
BENCHMARK(BM_HHProgressiveSteps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The live drawing's own share: the progressive steps as above, with the argument 1
// drawing each step's new segments into the picture and with 0 only storing them; the
// repaints that follow are left out of both.
void BM_HHProgressiveDrawing(benchmark::State& state)
{
    HHViewFixture f;
    double mainThread = 0;
    for (auto _ : state) {
        const double started = StartClearedSweep(state, f);
        if (!state.range(0))
            f.view.m_display.LiveDrawDC = nullptr;
        while (f.doc.Run().IdleStep()) {
        }
        mainThread += ThreadCpuSeconds() - started;
    }
    ReportSteps(state);
    ReportMainThread(state, mainThread);
}
BENCHMARK(BM_HHProgressiveDrawing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The phase plot's share of a sweep: 1000 points fed (derivative, dirty rectangle) with
// the argument 0, and the end-of-sweep rebuild (time colours, autoscale) on top with 1.
void BM_PhasePlotFeed(benchmark::State& state)
{
    HHViewFixture f;
    f.view.OnPhasePlot();
    QCoreApplication::processEvents();
    auto* plot = dynamic_cast<CPhasePlot*>(f.view.m_pPhasePlot.get());
    for (auto _ : state) {
        plot->StartSweep(-70.0, -70.0, 0.01);
        for (int i = 1; i < 1000; ++i)
            plot->AddPoint(-70.0 + 0.1 * i, -70.0 + 0.05 * i * (i % 7));
        if (state.range(0))
            plot->RebuildVariables();
    }
    state.counters["ns_per_point"] = benchmark::Counter(double(state.iterations()) * 1000,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhasePlotFeed)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One paint of the phase plane with the argument's number of points in time colours.
void BM_PhasePlanePaint(benchmark::State& state)
{
    const int n = int(state.range(0));
    std::vector<float> x(size_t(n) + 1), y(size_t(n) + 1);
    std::vector<COLORREF> colours(size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        x[size_t(i)] = float(5 + 4 * std::cos(0.01 * i));
        y[size_t(i)] = float(5 + 4 * std::sin(0.013 * i));
        colours[size_t(i)] = ShadeColour(false, 0, 0.15 + 0.6 * i / (n + 1));
    }
    CPhasePlaneGraph graph;
    graph.resize(420, 320);
    graph.SetData(&x, &y, &colours, n);
    QImage image(graph.size(), QImage::Format_RGB32);
    for (auto _ : state)
        graph.render(&image);
}
BENCHMARK(BM_PhasePlanePaint)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
