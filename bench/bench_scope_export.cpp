// Exporting a long recording: 10 traces x 1,000,000 samples (one sweep) as text to a file
// and to the clipboard, and in the Vantrell format to a file and to the clipboard; the
// network's results view saving the same traces as text. Time and
// peak memory above what the process held before; the yardstick is writing the raw samples
// (40 MB) to a file. The file paths stream: their peak stays far below the text's size.
#include "BenchDocument.h"
#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkResults.h"
#include "models/network/results/NetworkResultsCommands.h"
#include "platform/Messages.h"
#include "platform/ScriptedUi.h"
#include "scope/ScopeData.h"
#include "scope/ScopeView.h"

#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kTraces = 10;
constexpr int kSamples = 1000000;

// A kilobyte figure of /proc/self/status ("VmRSS", "VmHWM").
long StatusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    return 0;
}

// Resets the high-water mark of the resident set to what is resident now.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The recording in a view of the given kind, stopped after one sweep.
template <class Data, class View> struct ExportFixtureOf {
    ExportFixtureOf()
    {
        auto data = std::make_unique<Data>();
        d = data.get();
        doc.m_pData = std::move(data);
        view.SetDocument(&doc);
        view.resize(1000, 500);
        SendMessage(&view, WM_INITIALUPDATE);
        // After the view's own set-up, which makes the traces its settings name.
        d->m_dStep = 0.01;
        d->m_dWindowStart = 0.0;
        d->m_dWindowEnd = kSamples * 0.01;
        d->AllocateTraces(kTraces);
        d->m_nTraceCount = kTraces;
        for (int i = 0; i < kTraces; ++i) {
            CDatTrace& t = *d->Trace(i);
            t.m_strName = QStringLiteral("trace %1").arg(i);
            t.m_bActive = 1;
            t.m_pAxis = &d->m_axes[0];
            t.AddSweep(kSamples);
            for (int k = 0; k < kSamples; ++k)
                t.m_sweeps.back().push_back(float(-65.0 + 40.0 * std::sin(k * 0.001 + i)));
        }
        view.m_nCompletedSweeps = 1;
        RunState = RUN_STOPPED;
    }
    BenchDocument doc;
    Data* d = nullptr;
    View view;
    QTemporaryDir dir;
    ScriptedUi ui;
};
using ExportFixture = ExportFixtureOf<CScopeData, CScopeView>;
using NetworkExportFixture = ExportFixtureOf<CNetworkData, CNetworkResults>;

std::unique_ptr<ExportFixture> g_fixture; // made on first use, gone before the application
std::unique_ptr<NetworkExportFixture> g_network;

ExportFixture& Fixture()
{
    if (!g_fixture)
        g_fixture = std::make_unique<ExportFixture>();
    return *g_fixture;
}

template <class F> void Measure(benchmark::State& state, F&& run)
{
    ExportFixture& f = Fixture();
    QGuiApplication::clipboard()->clear();
    long peakKb = 0;
    for (auto _ : state) {
        const long before = StatusKb("VmRSS:");
        ResetPeak();
        run(f);
        peakKb = std::max(peakKb, StatusKb("VmHWM:") - before);
        state.PauseTiming();
        QGuiApplication::clipboard()->clear();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = double(peakKb) / 1024.0;
    state.counters["samples"] = double(kTraces) * kSamples;
}

void BM_RawSamplesToFile(benchmark::State& state)
{
    Measure(state, [](ExportFixture& f) {
        QFile file(f.dir.filePath(QStringLiteral("raw.bin")));
        file.open(QIODevice::WriteOnly);
        for (int i = 0; i < kTraces; ++i) {
            const CDatTrace::Sweep& s = f.d->Trace(i)->GetSweep(0);
            file.write(reinterpret_cast<const char*>(s.data()), qint64(s.size() * sizeof(float)));
        }
    });
}

void BM_TextToFile(benchmark::State& state)
{
    Measure(state, [](ExportFixture& f) {
        if (!f.view.SaveTracesAsText(f.dir.filePath(QStringLiteral("traces.txt"))))
            std::abort();
    });
    state.counters["file_MB"] = double(QFile(Fixture().dir.filePath(QStringLiteral("traces.txt"))).size()) / 1048576.0;
}

void BM_TextToClipboard(benchmark::State& state)
{
    Measure(state, [](ExportFixture& f) {
        if (!f.view.CopyTracesAsText())
            std::abort();
    });
}

void BM_VantrellToFile(benchmark::State& state)
{
    Measure(state, [](ExportFixture& f) {
        f.ui.AnswerFile(f.dir.filePath(QStringLiteral("traces.vntl-dat")));
        if (!f.view.SaveAsVantrellFile())
            std::abort();
    });
}

void BM_VantrellToClipboard(benchmark::State& state)
{
    Measure(state, [](ExportFixture& f) {
        if (!f.view.ExportVantrell())
            std::abort();
    });
}

void BM_NetworkTextToFile(benchmark::State& state)
{
    // Only one recording at a time: the network's replaces the scope's.
    g_fixture.reset();
    if (!g_network)
        g_network = std::make_unique<NetworkExportFixture>();
    NetworkExportFixture& f = *g_network;
    const QString path = f.dir.filePath(QStringLiteral("network.txt"));
    for (auto _ : state)
        f.view.Commands().SaveResultsText(path);
    state.counters["file_MB"] = double(QFile(path).size()) / 1048576.0;
}

} // namespace

BENCHMARK(BM_RawSamplesToFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TextToFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TextToClipboard)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_VantrellToFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_VantrellToClipboard)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_NetworkTextToFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_fixture.reset();
    g_network.reset();
    return 0;
}
