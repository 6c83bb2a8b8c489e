// The network setup view at 1,000 neurons with 10,000 connexions and at 10,000 neurons
// with 1,000,000 (the second argument), shown at 1,366 x 768:
//  - Repaint: the whole view drawn again with nothing changed (a window uncovered),
//    RepaintAfterEdit after a neuron moved, RepaintScrolled after a scroll, against the
//    16 ms of one screen refresh at the smaller size and 100 ms at the larger; their
//    yardstick RepaintEmpty is the same view repainted with an empty circuit.
//  - DragStep: one mouse move of a neuron's drag, painted, against 16 ms at both sizes;
//    Drop: the press, a move and the release of a drag, the drop painted (goals as Repaint).
//  - RunWithView / RunWithoutView: the same steps, with the view shown and lighting the
//    spikes and the connexions they reach, and without it (goal: at most 1.2 times). The
//    event loop turns after every step, as the program's idle loop lets it.
// Each is reported as min, median and max of 5 rounds: run with
//   bench_network_setup --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "BenchNetworkSetup.h"

#include "membrane/Stim.h"
#include "modelbase/AppState.h"
#include "modelbase/RunController.h"
#include "models/network/core/NetworkData.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <algorithm>
#include <vector>

namespace {

std::unique_ptr<CNetworkData> Circuit(int neurons, int cxPerNeuron)
{
    auto data = std::make_unique<CNetworkData>();
    BuildGridCircuit(*data, neurons, cxPerNeuron);
    return data;
}

// The view at the size it has on a 1366 x 768 screen of its own.
constexpr QSize kViewSize(1366, 768);

// One shown setup view per size, made once: the larger takes seconds to build. They are
// widgets, so they go before the application does (main).
std::unique_ptr<ShownSetup> g_smallSetup, g_largeSetup;

ShownSetup& Shown(const benchmark::State& state)
{
    std::unique_ptr<ShownSetup>& shown = state.range(0) <= 1000 ? g_smallSetup : g_largeSetup;
    if (!shown)
        shown = std::make_unique<ShownSetup>(Circuit(int(state.range(0)), int(state.range(1))), kViewSize);
    return *shown;
}

void Send(QWidget* view, QEvent::Type type, QPoint p)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, QPointF(p), QPointF(view->mapToGlobal(p)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
}

// What the view drew per round: tiles of the connexions' layer painted again, and the
// connexions drawn (once per tile they meet).
struct Drawn {
    explicit Drawn(ShownSetup& shown) : shown(shown), was(shown.view.PaintCounts()) {}
    void Report(benchmark::State& state) const
    {
        const CNetworkSetupPainter::Counts& now = shown.view.PaintCounts();
        const double rounds = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["tiles"] = double(now.tiles - was.tiles) / rounds;
        state.counters["lines"] = double(now.lines - was.lines) / rounds;
        state.counters["draws"] = double(now.draws - was.draws) / rounds;
    }
    ShownSetup& shown;
    CNetworkSetupPainter::Counts was;
};

void Label(benchmark::State& state, ShownSetup& shown)
{
    state.SetLabel(std::to_string(shown.Data().m_circuit.NeuronCount()) + " neurons, " +
                   std::to_string(shown.Data().m_circuit.m_cxList.GetSize()) + " connexions");
}

void BM_NetworkSetupRepaint(benchmark::State& state)
{
    ShownSetup& shown = Shown(state);
    for (auto _ : state) {
        shown.view.update();
        shown.view.repaint();
    }
    Label(state, shown);
}

// The whole view drawn again after an edit: one neuron moved a pixel each round, so that
// the connexions are laid out and painted again.
void BM_NetworkSetupRepaintAfterEdit(benchmark::State& state)
{
    ShownSetup& shown = Shown(state);
    CNetworkNeuron& neuron = *shown.Data().m_circuit.Neuron(0);
    static int round = 0; // goes on across the repetitions, so that each round is an edit
    const Drawn drawn(shown);
    for (auto _ : state) {
        const CPoint at = neuron.GetCentre();
        neuron.MoveCentreTo(at.x + (++round % 2 ? 1 : -1), at.y);
        shown.view.update();
        shown.view.repaint();
    }
    drawn.Report(state);
    Label(state, shown);
}

// The whole view drawn again after a scroll of 10 pixels down or back up.
void BM_NetworkSetupRepaintScrolled(benchmark::State& state)
{
    ShownSetup& shown = Shown(state);
    static int round = 0; // goes on across the repetitions, so that each round scrolls
    for (auto _ : state) {
        shown.view.ScrollToPosition(CPoint(0, 10 * (++round % 2)));
        shown.view.repaint();
    }
    Label(state, shown);
}

// The yardstick: the same view showing an empty circuit, drawn again whole: the paint's
// own cost, its background and the copy to the screen.
void BM_NetworkSetupRepaintEmpty(benchmark::State& state)
{
    ShownSetup shown(std::make_unique<CNetworkData>(), kViewSize);
    for (auto _ : state) {
        shown.view.update();
        shown.view.repaint();
    }
}

// The neuron in the second row, second column: inside the view at both sizes.
QPoint NeuronCentre(ShownSetup& shown)
{
    const int columns = shown.Data().m_circuit.NeuronCount() <= 1000 ? 40 : 100;
    const CPoint c = shown.Data().m_circuit.Neuron(columns + 1)->GetCentre();
    return QPoint(c.x, c.y);
}

void BM_NetworkSetupDragStep(benchmark::State& state)
{
    ShownSetup& shown = Shown(state);
    const QPoint start = NeuronCentre(shown);
    Send(&shown.view, QEvent::MouseButtonPress, start);
    int dx = 1;
    for (auto _ : state) {
        Send(&shown.view, QEvent::MouseMove, start + QPoint(10 + dx, 10));
        QCoreApplication::processEvents(); // the paint the move asked for
        dx = (dx + 1) % 20;
    }
    Send(&shown.view, QEvent::MouseButtonRelease, start);
    QCoreApplication::processEvents();
    Label(state, shown);
}

// A neuron's whole drag, its drop painted: the press, one move and the release that moves
// it 10 pixels (there and back on alternate rounds), then the paint the drop asked for.
void BM_NetworkSetupDrop(benchmark::State& state)
{
    ShownSetup& shown = Shown(state);
    const QPoint start = NeuronCentre(shown);
    int round = 0;
    const Drawn drawn(shown);
    for (auto _ : state) {
        const QPoint from = start + QPoint(round % 2 ? 10 : 0, 0);
        const QPoint to = start + QPoint(round % 2 ? 0 : 10, 0);
        Send(&shown.view, QEvent::MouseButtonPress, from);
        Send(&shown.view, QEvent::MouseMove, to);
        QCoreApplication::processEvents();
        Send(&shown.view, QEvent::MouseButtonRelease, to);
        QCoreApplication::processEvents();
        ++round;
    }
    drawn.Report(state);
    Label(state, shown);
}

// Steps of the circuit, the event loop turning after each; prepared once per round.
void RunSteps(CNetworkData& data, int steps)
{
    data.m_runControl.PrepareRun(false);
    for (int s = 0; s < steps; ++s) {
        data.m_runControl.Step();
        QCoreApplication::processEvents();
    }
    data.m_runControl.ClearSpikeQueues();
}

int StepsAt(const benchmark::State& state)
{
    return state.range(0) <= 1000 ? 2000 : 200;
}

void BM_NetworkRunWithoutView(benchmark::State& state)
{
    BenchDocument doc(Circuit(int(state.range(0)), int(state.range(1))));
    for (auto _ : state)
        RunSteps(*static_cast<CNetworkData*>(doc.m_pData.get()), StepsAt(state));
}

void BM_NetworkRunWithView(benchmark::State& state)
{
    ShownSetup& shown = Shown(state);
    RunState = RUN_RUNNING;
    shown.doc.UpdateAllViews(HINT_RUN_STATE);
    QCoreApplication::processEvents(); // the first paint keeps the picture without lights
    for (auto _ : state)
        RunSteps(shown.Data(), StepsAt(state));
    RunState = RUN_NONE;
    shown.doc.UpdateAllViews(HINT_RUN_STATE);
    Label(state, shown);
}

double Least(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

double Most(const std::vector<double>& v)
{
    return *std::max_element(v.begin(), v.end());
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Args({1000, 10})->Args({10000, 100})->Unit(benchmark::kMillisecond);
    b->ComputeStatistics("min", Least)->ComputeStatistics("max", Most);
}

BENCHMARK(BM_NetworkSetupRepaint)->Apply(Sizes);
BENCHMARK(BM_NetworkSetupRepaintAfterEdit)->Apply(Sizes);
BENCHMARK(BM_NetworkSetupRepaintScrolled)->Apply(Sizes);
BENCHMARK(BM_NetworkSetupRepaintEmpty)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Least)
    ->ComputeStatistics("max", Most);
BENCHMARK(BM_NetworkSetupDragStep)->Apply(Sizes);
BENCHMARK(BM_NetworkSetupDrop)->Apply(Sizes);
BENCHMARK(BM_NetworkRunWithoutView)->Apply(Sizes);
BENCHMARK(BM_NetworkRunWithView)->Apply(Sizes);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_smallSetup.reset();
    g_largeSetup.reset();
    return 0;
}
