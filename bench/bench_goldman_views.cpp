// The Goldman model as the program runs it: idle steps through the idle driver for one
// second of wall time at slow-down 0 and 6, with the results view asking for a frame after
// every step, reporting steps and painted frames per second and the CPU use; and the cost
// of painting one 1000 x 300 chart, alone and through the view's paint.
#include "BenchDocument.h"
#include "CountAllocations.h"
#include "CpuTime.h"

#include "modelbase/AppState.h"
#include "models/goldman/GoldmanData.h"
#include "models/goldman/GoldmanResults.h"
#include "platform/Gdi.h"
#include "platform/IdleDriver.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A results view whose chart is 1000 x 300 pixels, on a model with every trace shown.
// Counts the view's paint events.
class PaintCounter : public QObject {
public:
    long paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct ShownView {
    BenchDocument doc{std::make_unique<CGoldmanData>(), 2};
    CGoldmanResults view;
    ShownView()
    {
        auto& d = static_cast<CGoldmanData&>(*doc.m_pData);
        d.RecalcAutoRange();
        d.m_axisTop = d.m_autoMax;
        d.m_axisBottom = d.m_autoMin;
        for (int i = 0; i < CGoldmanData::kHistoryLength; ++i)
            d.IdleStep();
        view.SetDocument(&doc);
        view.resize(1000, 380);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        // Widen the view until its chart is 1000 pixels across.
        view.resize(view.width() + 1000 - view.m_rcChart.Width(), view.height() + 300 - view.m_rcChart.Height());
        QCoreApplication::processEvents();
    }
    CGoldmanData& Data() { return static_cast<CGoldmanData&>(*doc.m_pData); }
};

void BM_GoldmanRunning(benchmark::State& state)
{
    ShownView shown;
    CGoldmanData& d = shown.Data();
    d.m_nSlowDown = std::int32_t(state.range(0));
    long steps = 0;
    double wall = 0;
    double cpu = 0;
    long frames = 0;
    PaintCounter painted;
    shown.view.installEventFilter(&painted);
    for (auto _ : state) {
        const long framesBefore = shown.view.m_nChartFrames;
        const long stepsBefore = steps;
        QElapsedTimer clock;
        const double cpuBefore = CpuSeconds();
        clock.start();
        RunState = RUN_RUNNING;
        CIdleDriver driver([&](long) {
            d.SlowDown();
            d.IdleStep();
            shown.view.RedrawChart();
            ++steps;
            if (clock.elapsed() < 1000)
                return true;
            QCoreApplication::quit();
            return false;
        });
        driver.Wake();
        QCoreApplication::exec();
        wall += clock.nsecsElapsed() * 1e-9;
        cpu += CpuSeconds() - cpuBefore;
        frames += shown.view.m_nChartFrames - framesBefore;
        benchmark::DoNotOptimize(steps - stepsBefore);
    }
    state.counters["steps/s"] = double(steps) / wall;
    state.counters["frames/s"] = double(frames) / wall;
    state.counters["CPU %"] = 100.0 * cpu / wall;
    state.counters["paints/s"] = double(painted.paints) / wall;
    shown.view.removeEventFilter(&painted);
}
BENCHMARK(BM_GoldmanRunning)->Arg(0)->Arg(6)->Iterations(2)->Unit(benchmark::kMillisecond);

// The chart alone: a white 1000 x 300 image and the four traces drawn from the histories.
void BM_GoldmanChartFrame(benchmark::State& state)
{
    ShownView shown;
    QImage image(1000, 300, QImage::Format_RGB32);
    g_allocations = 0;
    for (auto _ : state) {
        image.fill(Qt::white);
        CDC dc(image);
        g_counting = true;
        shown.view.DrawChart(dc, CPoint(0, 0));
        g_counting = false;
    }
    state.counters["allocs/frame"] = double(g_allocations) / double(state.iterations());
}
BENCHMARK(BM_GoldmanChartFrame)->Unit(benchmark::kMicrosecond);

// The view's own paint of its chart rectangle: the backing image redrawn there (frame,
// axes, traces, cursors) and copied to the screen.
void BM_GoldmanChartPaint(benchmark::State& state)
{
    ShownView shown;
    const QRect chart = shown.view.m_rcChart.ToQRect();
    for (auto _ : state) {
        shown.Data().IdleStep();
        shown.view.repaint(chart);
    }
    state.SetLabel(QStringLiteral("%1 x %2").arg(chart.width()).arg(chart.height()).toStdString());
}
BENCHMARK(BM_GoldmanChartPaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
