// The Wilson-Cowan setup view with 200 units and 1,000 connexions: one whole repaint, one
// drag of a unit (the press, one move of the outline, the drop that moves, snaps and
// repaints what changed) and one move of a drag's outline, each against the 16 ms of one
// screen refresh.
#include "BenchDocument.h"

#include "models/wilcow/WilCowData.h"
#include "models/wilcow/WilCowSetup.h"
#include "platform/Messages.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

constexpr int kUnits = 200;
constexpr int kCxPerUnit = 5;

// 20 columns of 10 units, each unit's E driving the E or I of the next five.
std::unique_ptr<CWilCowData> Circuit()
{
    auto data = std::make_unique<CWilCowData>();
    data->m_nLayoutWidth = 20 * 130 + 100;
    data->m_nLayoutHeight = 10 * 90 + 100;
    data->Unit(0).x = data->Unit(0).y = 40;
    for (int i = 1; i < kUnits; ++i) {
        auto unit = std::make_unique<CWilCowUnit>();
        unit->x = 40 + 130 * (i % 20);
        unit->y = 40 + 90 * (i / 20);
        data->AddUnit(std::move(unit));
    }
    for (int i = 0; i < kUnits; ++i)
        for (int k = 1; k <= kCxPerUnit; ++k)
            data->AddConnection(std::make_unique<CWilCowCx>(i, (i + k) % kUnits, WC_E, k % 2, k));
    return data;
}

struct ShownSetup {
    ShownSetup() : doc(Circuit())
    {
        view.SetDocument(&doc);
        view.resize(1600, 1000);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        QCoreApplication::processEvents();
    }
    CWilCowData& Data() { return *static_cast<CWilCowData*>(doc.m_pData.get()); }
    BenchDocument doc;
    CWilCowSetup view;
};

void Send(QWidget* view, QEvent::Type type, QPoint p)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, QPointF(p), QPointF(view->mapToGlobal(p)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
}

void BM_WilCowSetupRepaint(benchmark::State& state)
{
    ShownSetup shown;
    for (auto _ : state) {
        shown.view.update();
        shown.view.repaint();
    }
    state.SetLabel(std::to_string(shown.Data().UnitCount()) + " units, " +
                   std::to_string(shown.Data().m_cxs.GetSize()) + " connexions");
}
BENCHMARK(BM_WilCowSetupRepaint)->Unit(benchmark::kMillisecond);

void BM_WilCowSetupDragUnit(benchmark::State& state)
{
    ShownSetup shown;
    shown.Data().m_bSnapGrid = 0;
    int dx = 40;
    for (auto _ : state) {
        const CPoint from = shown.Data().Unit(21).GetRect().TopLeft() + CSize(5, 5);
        const QPoint start(from.x, from.y);
        Send(&shown.view, QEvent::MouseButtonPress, start);
        Send(&shown.view, QEvent::MouseMove, start + QPoint(dx, 0));
        Send(&shown.view, QEvent::MouseButtonRelease, start + QPoint(dx, 0));
        // The view paints what the drop invalidated, as the event loop would.
        QCoreApplication::processEvents();
        dx = -dx;
    }
}
BENCHMARK(BM_WilCowSetupDragUnit)->Unit(benchmark::kMillisecond);

// One move of a drag under way: the outline follows the mouse and the view repaints
// where it was and where it is.
void BM_WilCowSetupDragMove(benchmark::State& state)
{
    ShownSetup shown;
    const CPoint from = shown.Data().Unit(21).GetRect().TopLeft() + CSize(5, 5);
    const QPoint start(from.x, from.y);
    Send(&shown.view, QEvent::MouseButtonPress, start);
    QCoreApplication::processEvents();
    int dx = 40;
    for (auto _ : state) {
        Send(&shown.view, QEvent::MouseMove, start + QPoint(dx, 7));
        QCoreApplication::processEvents();
        dx = -dx;
    }
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&shown.view, &escape);
}
BENCHMARK(BM_WilCowSetupDragMove)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
