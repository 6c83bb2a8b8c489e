// Model steps per second through the idle driver: a trivial step, with and without a
// live-drawn trace, and with one step per event-loop turn for comparison.
#include "platform/IdleDriver.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {
constexpr long kSteps = 200000;

// A widget that keeps a backing image; each step draws one segment and asks for a
// repaint of that rectangle only.
class LiveTrace : public QWidget {
public:
    LiveTrace() : m_image(800, 400, QImage::Format_RGB32)
    {
        m_image.fill(Qt::black);
        resize(800, 400);
    }
    void Step(long i)
    {
        const int x = int(i % 800);
        const int y = 200 + int(100 * ((i / 7) % 3 - 1));
        QPainter p(&m_image);
        p.setPen(Qt::green);
        p.drawLine(m_lastX, m_lastY, x, y);
        update(QRect(std::min(m_lastX, x), std::min(m_lastY, y), std::abs(x - m_lastX) + 2, std::abs(y - m_lastY) + 2));
        m_lastX = x;
        m_lastY = y;
    }

protected:
    void paintEvent(QPaintEvent* e) override { QPainter(this).drawImage(e->rect(), m_image, e->rect()); }

private:
    QImage m_image;
    int m_lastX = 0;
    int m_lastY = 200;
};

void RunSteps(benchmark::State& state, int budgetUs, LiveTrace* trace)
{
    for (auto _ : state) {
        long steps = 0;
        CIdleDriver driver([&](long) {
            if (trace)
                trace->Step(steps);
            if (++steps < kSteps)
                return true;
            QCoreApplication::quit();
            return false;
        });
        driver.SetTurnBudget(budgetUs);
        driver.Wake();
        QCoreApplication::exec();
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}

void BM_TrivialStep(benchmark::State& state)
{
    RunSteps(state, int(state.range(0)), nullptr);
}

void BM_LiveTraceStep(benchmark::State& state)
{
    LiveTrace trace;
    trace.show();
    RunSteps(state, int(state.range(0)), &trace);
}
} // namespace

// The argument is the turn budget in microseconds; 0 runs one step per event-loop turn.
BENCHMARK(BM_TrivialStep)->Arg(0)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveTraceStep)->Arg(0)->Arg(3000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
