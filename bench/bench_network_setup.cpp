// The network setup view with 1,000 neurons and 10,000 connexions: one whole repaint and
// one drag of a neuron (press, a move of the outline, the drop that moves and repaints),
// each against the 16 ms of one screen refresh; and a run of the default circuit with the
// view watching its steps beside the same run without it (goal: at most 1.2 times).
#include "BenchDocument.h"

#include "modelbase/AppState.h"
#include "modelbase/RunController.h"
#include "models/network/core/NetworkData.h"
#include "models/network/editor/NetworkSetup.h"
#include "platform/Messages.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>

namespace {

constexpr int kNeurons = 1000;
constexpr int kCxPerNeuron = 10;
constexpr int kColumns = 40;
constexpr int kSpacing = 50;

// 40 columns of 25 neurons on a 50-pixel grid, each driving the next ten.
std::unique_ptr<CNetworkData> Circuit()
{
    auto data = std::make_unique<CNetworkData>();
    data->m_nLayoutWidth = kColumns * kSpacing + 100;
    data->m_nLayoutHeight = (kNeurons / kColumns) * kSpacing + 100;
    data->m_bSnapToGrid = 0;
    for (int i = 0; i < kNeurons; ++i)
        data->AddNeuron(0, 0)->MoveCentreTo(60 + kSpacing * (i % kColumns), 60 + kSpacing * (i / kColumns));
    for (int i = 0; i < kNeurons; ++i)
        for (int k = 1; k <= kCxPerNeuron; ++k)
            data->AddConnexion(i, (i + k) % kNeurons);
    return data;
}

struct ShownSetup {
    explicit ShownSetup(std::unique_ptr<CNetworkData> data) : doc(std::move(data))
    {
        view.SetDocument(&doc);
        view.resize(1600, 1000);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        QCoreApplication::processEvents();
    }
    CNetworkData& Data() { return *static_cast<CNetworkData*>(doc.m_pData.get()); }
    BenchDocument doc;
    CNetworkSetup view;
};

void Send(QWidget* view, QEvent::Type type, QPoint p)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, QPointF(p), QPointF(view->mapToGlobal(p)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
}

void BM_NetworkSetupRepaint(benchmark::State& state)
{
    ShownSetup shown(Circuit());
    for (auto _ : state) {
        shown.view.update();
        shown.view.repaint();
    }
    state.SetLabel(std::to_string(shown.Data().NeuronCount()) + " neurons, " +
                   std::to_string(shown.Data().m_cxList.GetSize()) + " connexions");
}
BENCHMARK(BM_NetworkSetupRepaint)->Unit(benchmark::kMillisecond);

void BM_NetworkSetupDragNeuron(benchmark::State& state)
{
    ShownSetup shown(Circuit());
    int dx = 20;
    for (auto _ : state) {
        const CPoint c = shown.Data().Neuron(41)->GetCentre();
        const QPoint start(c.x, c.y);
        Send(&shown.view, QEvent::MouseButtonPress, start);
        Send(&shown.view, QEvent::MouseMove, start + QPoint(dx, 0));
        Send(&shown.view, QEvent::MouseButtonRelease, start + QPoint(dx, 0));
        QCoreApplication::processEvents();
        dx = -dx;
    }
}
BENCHMARK(BM_NetworkSetupDragNeuron)->Unit(benchmark::kMillisecond);

// 20,000 steps of the default circuit at its own dt, prepared once per iteration; the
// event loop runs every 1,000 steps, as the program's idle loop lets it.
void RunSteps(CNetworkData& data)
{
    data.PrepareRun(false);
    for (int s = 0; s < 20000; ++s) {
        data.Step();
        if (s % 1000 == 0)
            QCoreApplication::processEvents();
    }
    data.ClearSpikeQueues();
}

// The same network data in a document without views.
void BM_NetworkRunWithoutView(benchmark::State& state)
{
    auto data = std::make_unique<CNetworkData>();
    data->CreateDefaultNetwork();
    BenchDocument doc(std::move(data));
    for (auto _ : state)
        RunSteps(*static_cast<CNetworkData*>(doc.m_pData.get()));
}
BENCHMARK(BM_NetworkRunWithoutView)->Unit(benchmark::kMillisecond);

// The same run with the setup view watching the steps and its refresh timer firing as the
// event loop lets it.
void BM_NetworkRunWithView(benchmark::State& state)
{
    auto data = std::make_unique<CNetworkData>();
    data->CreateDefaultNetwork();
    ShownSetup shown(std::move(data));
    RunState = RUN_RUNNING;
    shown.doc.UpdateAllViews(HINT_RUN_STATE);
    for (auto _ : state)
        RunSteps(shown.Data());
    RunState = RUN_NONE;
    shown.doc.UpdateAllViews(HINT_RUN_STATE);
}
BENCHMARK(BM_NetworkRunWithView)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
