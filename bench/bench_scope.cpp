// The scope view as users feel it: a progressive run of 100,000 steps with 6 traces
// through the real idle driver (offscreen), with the live drawing and without it, against
// the model's own step alone; and a whole repaint of the view with 10 traces x 20 sweeps
// x 100,000 samples in a 1000-pixel frame (bench_trace's BM_WholeRepaint is the traces
// alone).
#include "BenchDocument.h"
#include "BenchSignal.h"
#include "modelbase/AppState.h"
#include "platform/IdleDriver.h"
#include "scope/ScopeData.h"
#include "scope/ScopeView.h"

#include <QApplication>
#include <QByteArray>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

constexpr int kSteps = 100000;
constexpr int kRunTraces = 6;

// A squid-axon membrane under a current step, forward Euler at 0.01 ms: the kind of step
// the scope models take.
struct Membrane {
    double v = -65.0, m = 0.053, h = 0.596, n = 0.318;
    double iNa = 0, iK = 0;

    static double Rate(double a, double b, double c, double v) { return a * (v - b) / (1.0 - std::exp(-(v - b) / c)); }

    void Step(double t, double dt)
    {
        const double am = Rate(0.1, -40.0, 10.0, v + 1e-9), bm = 4.0 * std::exp(-(v + 65.0) / 18.0);
        const double ah = 0.07 * std::exp(-(v + 65.0) / 20.0), bh = 1.0 / (1.0 + std::exp(-(v + 35.0) / 10.0));
        const double an = Rate(0.01, -55.0, 10.0, v + 1e-9), bn = 0.125 * std::exp(-(v + 65.0) / 80.0);
        m += dt * (am * (1 - m) - bm * m);
        h += dt * (ah * (1 - h) - bh * h);
        n += dt * (an * (1 - n) - bn * n);
        iNa = 120.0 * m * m * m * h * (v - 50.0);
        iK = 36.0 * n * n * n * n * (v + 77.0);
        const double stim = std::fmod(t, 20.0) < 1.0 ? 20.0 : 0.0;
        v += dt * (stim - iNa - iK - 0.3 * (v + 54.4));
    }
    double Value(int trace) const
    {
        const double values[kRunTraces] = {v, m * 100, h * 100, n * 100, iNa / 10, iK / 10};
        return values[trace];
    }
};

class RunView : public CScopeView {
public:
    bool PrepareSweep() override
    {
        CScopeData& d = *m_pScopeData;
        if (!d.ResetRecording())
            return false;
        membrane = Membrane();
        for (int i = 0; i < kRunTraces; ++i)
            d.Trace(i)->StartSweep(membrane.Value(i));
        return true;
    }
    bool StepRun() override
    {
        CScopeData& d = *m_pScopeData;
        const int k = ++d.m_nSampleIndex;
        if (k >= d.m_nSamplesPerSweep)
            return false;
        membrane.Step(k * d.m_dStep, d.m_dStep);
        m_display.LiveDrawX = CDatTrace::SampleColumn(k, m_display.PixelsPerSample);
        for (int i = 0; i < kRunTraces; ++i)
            d.Trace(i)->AddPointAndDraw(membrane.Value(i), m_display);
        return true;
    }
    Membrane membrane;
};

// A view on data of its own, with a frame exactly frameWidth pixels wide.
template <class View> struct ScopeFixture {
    ScopeFixture(int traces, int axes, int frameWidth)
    {
        auto data = std::make_unique<CScopeData>();
        d = data.get();
        doc.m_pData = std::move(data);
        d->m_dStep = 0.01;
        d->m_dSweepDuration = d->m_dWindowEnd = kSteps * 0.01;
        d->m_bPositionBar = 0;
        d->AllocateTraces(traces);
        view.SetDocument(&doc);
        std::vector<CAxisDescriptor> desc(static_cast<size_t>(axes));
        for (CAxisDescriptor& a : desc) {
            a.bottom = -100;
            a.top = 100;
            a.visible = 1;
        }
        d->CreateAxes(axes, &view, desc.data(), CRect(0, 0, 80, 100), nullptr);
        for (int i = 0; i < traces; ++i) {
            d->Trace(i)->m_pAxis = &d->m_axes[i % axes];
            d->Trace(i)->m_crColour = RGB(40 * (i % 6), 0, 160);
        }
        view.resize(1200, 600);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        view.resize(1200 + frameWidth - view.m_rcFrame.Width(), 600);
        QCoreApplication::processEvents();
    }
    BenchDocument doc;
    CScopeData* d;
    View view;
};

void BM_ProgressiveRun(benchmark::State& state)
{
    const bool draw = state.range(0) != 0;
    ScopeFixture<RunView> f(kRunTraces, 2, 1000);
    for (auto _ : state) {
        state.PauseTiming();
        f.view.ClearResults();
        state.ResumeTiming();
        CIdleDriver driver([&](long) {
            if (f.doc.Run().IdleStep())
                return true;
            QCoreApplication::quit();
            return false;
        });
        f.view.OnStart();
        if (!draw)
            f.view.EndLiveDrawing(); // samples recorded, drawn nowhere
        driver.Wake();
        QCoreApplication::exec();
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}

// Yardstick: the model's own step, with nothing recorded or drawn.
void BM_ModelStep(benchmark::State& state)
{
    for (auto _ : state) {
        Membrane membrane;
        double sum = 0;
        for (int k = 1; k < kSteps; ++k) {
            membrane.Step(k * 0.01, 0.01);
            for (int i = 0; i < kRunTraces; ++i)
                sum += membrane.Value(i);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}

void BM_ScopeRepaint(benchmark::State& state)
{
    ScopeFixture<CScopeView> f(10, 2, 1000);
    for (int i = 0; i < 10; ++i) {
        CDatTrace& t = *f.d->Trace(i);
        for (int s = 0; s < 20; ++s) {
            t.AddSweep(kSteps);
            for (int k = 0; k < kSteps; ++k)
                t.m_sweeps.back().push_back(Sample(i, s, k) + 20.0f);
        }
    }
    RunState = RUN_STOPPED;
    for (auto _ : state)
        f.view.repaint(); // a repaint that the live drawing did not ask for: all drawn again
    state.SetItemsProcessed(state.iterations() * 10 * 20 * kSteps);
    state.counters["frame_px"] = f.view.m_rcFrame.Width();
}

} // namespace

BENCHMARK(BM_ProgressiveRun)->ArgName("draw")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ModelStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScopeRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
