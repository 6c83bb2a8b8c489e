// Live runs of the network with its windows open, on the offscreen platform, driven by the
// real idle loop.
//
// BM_NetworkLiveRun / BM_NetworkWholeRun: 20 neurons with the two Hodgkin-Huxley channels
// (Na and K), each driving the next ten through the default spiking synapse, shown at the
// default display ("Neuron vs Time", one manual sweep of 250 ms, the first two neurons'
// potentials and a stimulus drawn as the run goes). They report how many times faster than
// real time the run goes (x_real_time: simulated ms per wall-clock ms), and the
// allocations made while stepping. The same sweep run whole (progressive display off) is
// beside it.
//
// BM_NetworkShownBesideHidden: one progressive sweep with the setup view (1,366 x 440) and
// the results view (1,366 x 328) shown and lighting what the run does, beside the same
// sweep with no view at all (the run alone, as the headless runner makes it), each through
// the idle loop: the default circuit (its own sweep of 250 ms, and one of 100 s), 1,000
// neurons with 10,000 connexions (a sweep of 2.5 s) and 10,000 with 1,000,000 (40 ms).
// Counters: shown_over_hidden, the main thread's processor time of the shown sweep, its repaints at the end included,
// over the hidden one's (goal: at most 1.2); the same for the wall clock; setup_paints and results_paints, the views'
// paint events per sweep, and steps.
//
// BM_NetworkEndLatency / BM_NetworkPauseLatency: a click on End or Pause posted while the
// shown run goes on; to_stopped_ms is the time from the post to the run stopped (the
// button's handler done), to_painted_ms to the windows' repaints after it done (goal: the
// run stops within 100 ms).
//
// BM_NetworkStartLatency: a click on Start posted with the run stopped; to_shown_ms is the
// time from the post to End painted enabled (the run shown running), to_stepped_ms to the
// run's first step done (goal: the running state shown within 100 ms).
//
// BM_NetworkResultsBesideHidden: the results view alone (1,366 x 328) showing many neurons
// of the circuit tried by hand in the window (Neuron > Matrix 100 x 100, every neuron to
// every other at 1 %, about 10^6 connexions): the potentials of 100 as traces, a raster of
// all 10,000, or the potentials of all against the neuron as bars or a line; beside the same
// run hidden. Counters as BM_NetworkShownBesideHidden's (goal: shown_over_hidden at most
// 1.2).
//
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for the min,
// median and max of 5 rounds.
#include "BenchNetworkSetup.h"
#include "BenchViewRun.h"

#include "membrane/ChanGate.h"
#include "membrane/Stim.h"
#include "membrane/VoltDepChan.h"
#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/editor/NetworkSetup.h"
#include "models/network/results/NetworkResults.h"
#include "platform/Controls.h"
#include "platform/Random.h"
#include "tests/ClickIntoRun.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int kNeurons = 20;
constexpr int kFanOut = 10;
constexpr double kDt = 0.05;

std::unique_ptr<CNetworkData> HHNetwork()
{
    auto data = std::make_unique<CNetworkData>();
    data->CreateDefaultNetwork();
    while (data->m_circuit.NeuronCount() < kNeurons)
        data->m_editing.AddNeuron(60 + 40 * (data->m_circuit.NeuronCount() % 10),
                                  300 + 40 * (data->m_circuit.NeuronCount() / 10));
    for (int i = 0; i < kNeurons; ++i) {
        CNetworkNeuron& n = *data->m_circuit.Neuron(i);
        n.m_bIntegrateAndFire = 0;
        n.m_channels.clear();
        n.AddFastNaChannel();
        CVoltDepChan* k = n.AddFastNaChannel();
        k->DeleteGates();
        k->m_dEquilibrium = -77;
        k->m_dMeanMaxCond = k->m_dMaxCond = 36;
        k->AddGate()->SetStandardHHn();
        n.m_dTonicCurrent = 0.2;
    }
    data->m_circuit.m_cxList.RemoveAll();
    for (int i = 0; i < kNeurons; ++i)
        for (int j = 1; j <= kFanOut; ++j)
            data->m_editing.AddConnexion(i, (i + j) % kNeurons);
    data->m_dStep = kDt;
    data->m_nSlowDown = 0;
    return data;
}

struct NetworkViewFixture : BenchViewFixture<CNetworkData, CNetworkResults> {
    NetworkViewFixture() : BenchViewFixture(HHNetwork()) {}
};

void ReportRealTime(benchmark::State& state, const CNetworkData& data)
{
    // Simulated ms per wall-clock ms: the rate of sweeps times the sweep's length.
    state.counters["x_real_time"] =
        benchmark::Counter(double(state.iterations()) * data.m_dSweepDuration / 1000.0, benchmark::Counter::kIsRate);
    state.counters["ns_per_step"] = benchmark::Counter(double(state.iterations()) * (data.m_nSamplesPerSweep - 1),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_NetworkLiveRun(benchmark::State& state)
{
    NetworkViewFixture f;
    RunProgressiveSweeps(state, f.doc, f.view);
    ReportRealTime(state, f.Data());
}
BENCHMARK(BM_NetworkLiveRun)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NetworkWholeRun(benchmark::State& state)
{
    NetworkViewFixture f;
    f.Data().m_bProgressive = 0;
    RunWholeSweeps(state, f.view);
    ReportRealTime(state, f.Data());
}
BENCHMARK(BM_NetworkWholeRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- The windows open beside the run alone ----

// neurons 0: the default circuit. Else the benchmarks' grid circuit, the first two neurons' traces shown as the default
// circuit shows them. The sweep lasts sweepMs.
std::unique_ptr<CNetworkData> Circuit(int neurons, int cxPerNeuron, double sweepMs)
{
    auto data = std::make_unique<CNetworkData>();
    data->m_nSlowDown = 0;
    data->m_dSweepDuration = data->m_dWindowEnd = sweepMs;
    if (neurons == 0) {
        data->CreateDefaultNetwork();
        return data;
    }
    BuildGridCircuit(*data, neurons, cxPerNeuron);
    data->m_traceChoice.m_traceKinds[0].neurons = {0};
    data->m_traceChoice.m_traceKinds[1].neurons = {1};
    data->m_traceChoice.m_traceKinds[2].neurons = {0};
    data->m_traceChoice.m_traceKinds[2].lead = 1;
    data->m_traceChoice.m_displayList = {0, 1};
    data->m_traceChoice.m_indexRange = {1, neurons};
    return data;
}

// Counts a widget's paint events.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    long paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// The setup and results views of one network, shown as the program shows them on a
// 1,366 x 768 screen.
struct ShownNetwork {
    explicit ShownNetwork(std::unique_ptr<CNetworkData> data) : doc(std::move(data))
    {
        setup.SetDocument(&doc);
        results.SetDocument(&doc);
        setup.setGeometry(0, 0, 1366, 440);
        results.setGeometry(0, 440, 1366, 328);
        setup.show();
        results.show();
        SendMessage(&setup, WM_INITIALUPDATE);
        SendMessage(&results, WM_INITIALUPDATE);
        SettleEvents();
    }
    ~ShownNetwork() { RunState = RUN_NONE; }
    CNetworkData& Data() { return doc.DataOf<CNetworkData>(); }
    QPushButton* Button(int id) { return GetDlgItemAs<QPushButton>(&results, id); }

    BenchDocument doc;
    CNetworkSetup setup;
    CNetworkResults results;
    PaintCounter setupPaints{&setup};
    PaintCounter resultsPaints{&results};
};

// The same network with no view: the run alone, stepped by the same controller.
struct HiddenNetwork {
    explicit HiddenNetwork(std::unique_ptr<CNetworkData> data) : doc(std::move(data)), run(Data(), nullptr)
    {
        doc.Run().SetRunnable(&run);
    }
    ~HiddenNetwork()
    {
        doc.Run().SetRunnable(nullptr);
        RunState = RUN_NONE;
    }
    CNetworkData& Data() { return doc.DataOf<CNetworkData>(); }

    BenchDocument doc;
    CNetworkResultsRun run;
};

struct Spent {
    double cpu = 0;
    double wall = 0;
};

// One progressive sweep from Start to its end through the idle loop, the repaints that
// follow included.
template <class Start> Spent TimeSweep(CDocumentBase& doc, Start start)
{
    QElapsedTimer wall;
    wall.start();
    const double cpu = ThreadCpuSeconds();
    CIdleDriver driver([&](long) {
        if (doc.Run().IdleStep())
            return true;
        QCoreApplication::exit(0);
        return false;
    });
    start();
    driver.Wake();
    QCoreApplication::exec();
    SettleEvents();
    return {ThreadCpuSeconds() - cpu, double(wall.nsecsElapsed()) * 1e-9};
}

// One network per size and sweep, made once (the largest takes seconds to build), and
// gone before the application.
template <class T> using Made = std::map<std::tuple<int64_t, int64_t, int64_t>, std::unique_ptr<T>>;
Made<ShownNetwork> g_shown;
Made<HiddenNetwork> g_hidden;

template <class T> T& PerSize(const benchmark::State& state, Made<T>& made)
{
    std::unique_ptr<T>& one = made[{state.range(0), state.range(1), state.range(2)}];
    if (!one)
        one = std::make_unique<T>(Circuit(int(state.range(0)), int(state.range(1)), double(state.range(2))));
    return *one;
}

ShownNetwork& Shown(const benchmark::State& state)
{
    return PerSize(state, g_shown);
}

HiddenNetwork& Hidden(const benchmark::State& state)
{
    return PerSize(state, g_hidden);
}

void Label(benchmark::State& state, CNetworkData& data)
{
    state.SetLabel(std::to_string(data.m_circuit.NeuronCount()) + " neurons, " +
                   std::to_string(data.m_circuit.m_cxList.GetSize()) + " connexions");
}

void BM_NetworkShownBesideHidden(benchmark::State& state)
{
    HiddenNetwork& hidden = Hidden(state);
    ShownNetwork& shown = Shown(state);
    Spent shownSpent, hiddenSpent;
    long setupPaints = 0, resultsPaints = 0;
    for (auto _ : state) {
        RunState = RUN_NONE;
        hidden.run.ClearData();
        hiddenSpent = TimeSweep(hidden.doc, [&] { hidden.doc.Run().Start(); });
        shown.results.ClearResults();
        SettleEvents();
        shown.setupPaints.paints = shown.resultsPaints.paints = 0;
        shownSpent = TimeSweep(shown.doc, [&] { shown.results.OnStart(); });
        setupPaints = shown.setupPaints.paints;
        resultsPaints = shown.resultsPaints.paints;
        state.SetIterationTime(shownSpent.cpu);
    }
    state.counters["shown_over_hidden"] = shownSpent.cpu / hiddenSpent.cpu;
    state.counters["wall_shown_over_hidden"] = shownSpent.wall / hiddenSpent.wall;
    state.counters["hidden_ms"] = hiddenSpent.cpu * 1e3;
    state.counters["setup_paints"] = double(setupPaints);
    state.counters["results_paints"] = double(resultsPaints);
    state.counters["steps"] = shown.results.Run()->StepCounter();
    Label(state, shown.Data());
}

// ---- The results view of many neurons beside the run alone ----

// What the results view shows of the 10,000-neuron circuit.
enum ManyShown { kTracesOf100, kRasterOfAll, kVoltageBarsOfAll, kVoltageLineOfAll };
constexpr int kSheetSide = 100;
constexpr int kSheetNeurons = kSheetSide * kSheetSide;

// The circuit of the window tried by hand: Neuron > Matrix 100 x 100, every neuron
// connected to every other at 1 % (about 10^6 connexions), the first 100 stimulated. Its
// results show many neurons: the potentials of the first 100 as traces, a raster of all,
// or the potentials of all against the neuron as bars or as a line. The run lasts runMs.
std::unique_ptr<CNetworkData> ManyNeuronsShown(int shown, double runMs)
{
    std::unique_ptr<CNetworkData> data = NeuronSheet(kSheetSide);
    RandomEngine().seed(1);
    EveryToEvery(kSheetNeurons, 1).Apply(*data);
    StimulateFirst(*data, 100);
    data->m_nSlowDown = 0;
    data->m_dSweepDuration = data->m_dWindowEnd = data->m_dMaxScrollTime = runMs;
    data->m_traceChoice.m_traceKinds[0].neurons.resize(100);
    std::iota(data->m_traceChoice.m_traceKinds[0].neurons.begin(), data->m_traceChoice.m_traceKinds[0].neurons.end(),
              0);
    data->m_traceChoice.m_displayList.resize(kSheetNeurons);
    std::iota(data->m_traceChoice.m_displayList.begin(), data->m_traceChoice.m_displayList.end(), 0);
    data->m_traceChoice.m_indexRange = {1, kSheetNeurons};
    data->m_nDisplayMode = shown == kTracesOf100   ? CNetworkResults::kNeuronVsTime
                           : shown == kRasterOfAll ? CNetworkResults::kSpikeVsTime
                                                   : CNetworkResults::kVoltageVsNeuron;
    data->m_traceChoice.m_nResultsWordsB[1] = shown == kVoltageLineOfAll ? 1 : 2; // 2: bars
    return data;
}

// The results view alone, as wide as the screen.
struct ShownResults {
    explicit ShownResults(std::unique_ptr<CNetworkData> data) : doc(std::move(data))
    {
        results.SetDocument(&doc);
        results.setGeometry(0, 440, 1366, 328);
        results.show();
        SendMessage(&results, WM_INITIALUPDATE);
        SettleEvents();
    }
    ~ShownResults() { RunState = RUN_NONE; }

    BenchDocument doc;
    CNetworkResults results;
    PaintCounter paints{&results};
};

// One circuit shown and one hidden at a time: each holds a million connexions.
struct ManyNeuronsPair {
    int shown = -1;
    std::unique_ptr<HiddenNetwork> hidden;
    std::unique_ptr<ShownResults> view;
};
ManyNeuronsPair g_many;

ManyNeuronsPair& ManyNeurons(int shown, double runMs)
{
    if (g_many.shown != shown) {
        g_many = {};
        g_many.hidden = std::make_unique<HiddenNetwork>(ManyNeuronsShown(shown, runMs));
        g_many.view = std::make_unique<ShownResults>(ManyNeuronsShown(shown, runMs));
        g_many.shown = shown;
    }
    return g_many;
}

// One run with the results view of many neurons shown beside the same run hidden.
// Counters as BM_NetworkShownBesideHidden's.
void BM_NetworkResultsBesideHidden(benchmark::State& state)
{
    ManyNeuronsPair& pair = ManyNeurons(int(state.range(0)), double(state.range(1)));
    Spent shownSpent, hiddenSpent;
    long paints = 0;
    for (auto _ : state) {
        RunState = RUN_NONE;
        pair.hidden->run.ClearData();
        hiddenSpent = TimeSweep(pair.hidden->doc, [&] { pair.hidden->doc.Run().Start(); });
        pair.view->results.ClearResults();
        SettleEvents();
        pair.view->paints.paints = 0;
        shownSpent = TimeSweep(pair.view->doc, [&] { pair.view->results.OnStart(); });
        paints = pair.view->paints.paints;
        state.SetIterationTime(shownSpent.cpu);
    }
    state.counters["shown_over_hidden"] = shownSpent.cpu / hiddenSpent.cpu;
    state.counters["wall_shown_over_hidden"] = shownSpent.wall / hiddenSpent.wall;
    state.counters["hidden_ms"] = hiddenSpent.cpu * 1e3;
    state.counters["results_paints"] = double(paints);
    state.counters["steps"] = pair.view->results.Run()->StepCounter();
    static const char* const kShown[] = {"100 traces", "raster of all", "voltage bars of all", "voltage line of all"};
    state.SetLabel(std::string(kShown[state.range(0)]) + " of " + std::to_string(kSheetNeurons) + " neurons");
}

// A click on the button id posted afterMs into a shown run: the time from the post to the
// button's handler done, and to the repaints after it done.
void TimeClick(benchmark::State& state, int id, int afterMs)
{
    ShownNetwork& shown = Shown(state);
    ClickTiming timing;
    for (auto _ : state) {
        RunState = RUN_NONE;
        shown.results.ClearResults();
        SettleEvents();
        timing = ClickIntoRun(shown.doc, shown.Button(id), afterMs, [&] { shown.results.OnStart(); });
        shown.doc.Run().End();
        SettleEvents();
        if (!timing.clicked)
            state.SkipWithError("the sweep ended before the click");
        state.SetIterationTime(timing.stoppedMs * 1e-3);
    }
    state.counters["to_stopped_ms"] = timing.stoppedMs;
    state.counters["to_painted_ms"] = timing.settledMs;
    Label(state, shown.Data());
}

// Late enough that the lights are on; the sweeps of the clicks are long enough to be
// still running.
constexpr int kClickAfterMs = 300;

void BM_NetworkEndLatency(benchmark::State& state)
{
    TimeClick(state, CScopeView::IDC_END, kClickAfterMs);
}

void BM_NetworkPauseLatency(benchmark::State& state)
{
    TimeClick(state, CScopeView::IDC_START, kClickAfterMs);
}

// Notes the first paint of a widget after it was enabled.
class EnabledPaint : public QObject {
public:
    EnabledPaint(QWidget* w, std::function<void()> painted) : m_painted(std::move(painted))
    {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && static_cast<QWidget*>(watched)->isEnabled() && m_painted)
            std::exchange(m_painted, nullptr)();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_painted;
};

void BM_NetworkStartLatency(benchmark::State& state)
{
    ShownNetwork& shown = Shown(state);
    double shownMs = -1, steppedMs = -1;
    for (auto _ : state) {
        RunState = RUN_NONE;
        shown.results.ClearResults();
        SettleEvents();
        shownMs = steppedMs = -1;
        QElapsedTimer sincePost;
        QEventLoop loop;
        const auto elapsedMs = [&] { return double(sincePost.nsecsElapsed()) * 1e-6; };
        const auto doneOnce = [&] {
            if (shownMs >= 0 && steppedMs >= 0)
                loop.exit();
        };
        const EnabledPaint painted(shown.Button(CScopeView::IDC_END), [&] {
            shownMs = elapsedMs();
            doneOnce();
        });
        CIdleDriver driver([&](long) {
            const bool more = shown.doc.Run().IdleStep();
            if (steppedMs < 0 && shown.results.Run()->StepCounter() > 0) {
                steppedMs = elapsedMs();
                doneOnce();
            }
            if (!more)
                loop.exit();
            return more;
        });
        const WakeIdleDriver wakes(driver);
        sincePost.start();
        PostClick(shown.Button(CScopeView::IDC_START));
        loop.exec();
        shown.doc.Run().End();
        SettleEvents();
        if (shownMs < 0 || steppedMs < 0)
            state.SkipWithError("the run was not shown running, or did not step");
        state.SetIterationTime(shownMs * 1e-3);
    }
    state.counters["to_shown_ms"] = shownMs;
    state.counters["to_stepped_ms"] = steppedMs;
    Label(state, shown.Data());
}

double Least(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

double Most(const std::vector<double>& v)
{
    return *std::max_element(v.begin(), v.end());
}

void Rounds(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
    b->ComputeStatistics("min", Least)->ComputeStatistics("max", Most);
}

// Neurons (0: the default circuit), connexions per neuron, the sweep in ms.
void Sizes(benchmark::internal::Benchmark* b)
{
    b->Args({0, 0, 250})->Args({0, 0, 100000})->Args({1000, 10, 2500})->Args({10000, 100, 40})->Apply(Rounds);
}

// Sweeps that go on past the click.
void LongSweeps(benchmark::internal::Benchmark* b)
{
    b->Args({0, 0, 2000000})->Args({1000, 10, 20000})->Args({10000, 100, 2000})->Apply(Rounds);
}

BENCHMARK(BM_NetworkShownBesideHidden)->Apply(Sizes);
BENCHMARK(BM_NetworkEndLatency)->Apply(LongSweeps);
BENCHMARK(BM_NetworkPauseLatency)->Apply(LongSweeps);
BENCHMARK(BM_NetworkStartLatency)->Apply(LongSweeps);
// What is shown, the run in ms.
BENCHMARK(BM_NetworkResultsBesideHidden)
    ->Args({kTracesOf100, 100})
    ->Args({kRasterOfAll, 100})
    ->Args({kVoltageBarsOfAll, 100})
    ->Args({kVoltageLineOfAll, 100})
    ->Apply(Rounds);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_shown.clear();
    g_hidden.clear();
    g_many = {};
    return 0;
}
