// A network of 10,000 neurons (the matrix builder's 100 x 100 sheet) and a connection
// matrix 1-10000 to 1-10000 at 1 % (about a million connexions), each figure beside a
// yardstick measured in the same run:
//  - Define: the matrix applied as the dialog applies it (told its progress), then the
//    setup view's first paint (the main thread's processor time of each in counters);
//    beside the engine's hundred million draws alone.
//  - SaveFile: the network's block stored and written as File Save writes (beside the
//    file, synced, renamed); beside RawWriteFile, the same bytes written the same way.
//  - LoadFile: the file read and loaded into a new network as File Open does, then the
//    setup view's first paint (each part's processor time in counters); beside
//    RawReadFile, the file read with QFile alone.
// Each round is timed once, the network freed outside the timing; min, median and max
// over the repetitions.
#include "BenchNetworkSetup.h"
#include "CpuTime.h"

#include "controls/FileHelpers.h"
#include "models/network/core/NetworkData.h"
#include "platform/Archive.h"
#include "platform/Random.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kSide = 100;
constexpr int kProbability = 1;

// The heap kept as the program has it once it has read a large file.
[[maybe_unused]] const bool g_heapKept = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    return true;
}();

std::unique_ptr<CNetworkData> Sheet()
{
    return NeuronSheet(kSide);
}

CCxMatrix AllToAll()
{
    return EveryToEvery(kSide * kSide, kProbability);
}

// The setup view at the size it has in a 1366 x 768 window.
constexpr QSize kViewSize(480, 510);

// The network is dropped outside the timing: its freeing is no part of a define.
void Define(benchmark::State& state)
{
    double apply = 0, paint = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<ShownSetup>(Sheet(), kViewSize);
        RandomEngine().seed(1);
        state.ResumeTiming();
        const double started = ThreadCpuSeconds();
        std::int64_t told = 0;
        AllToAll().Apply(shown->Data(), [&told](std::int64_t, std::int64_t) { return ++told > 0; });
        const double applied = ThreadCpuSeconds();
        shown->view.update();
        shown->view.repaint();
        const double painted = ThreadCpuSeconds();
        state.PauseTiming();
        apply += applied - started;
        paint += painted - applied;
        state.counters["connexions"] = double(shown->Data().m_circuit.m_cxList.GetSize());
        shown.reset();
        state.ResumeTiming();
    }
    state.counters["apply_cpu_ms"] = 1e3 * apply / double(state.iterations());
    state.counters["paint_cpu_ms"] = 1e3 * paint / double(state.iterations());
}

// The floor of a define: one engine output per pair, counted when below the share.
void DrawsYardstick(benchmark::State& state)
{
    const auto below = std::uint64_t(kProbability / 100.0 * 4294967296.0);
    for (auto _ : state) {
        RandomEngine().seed(1);
        std::int64_t made = 0;
        for (std::int64_t pair = 0; pair < std::int64_t(kSide) * kSide * kSide * kSide; ++pair)
            made += std::uint64_t(RandomEngine()()) < below;
        benchmark::DoNotOptimize(made);
    }
}

struct BigFile {
    BigFile()
    {
        auto net = Sheet();
        RandomEngine().seed(1);
        AllToAll().Apply(*net);
        CArchive ar;
        net->Serialize(ar);
        bytes = ar.Buffer();
        path = dir.filePath(QStringLiteral("big.kvtm"));
        written = SaveBytesSafely(path, bytes);
    }
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;
    bool written = false;
};

BigFile& File()
{
    static BigFile file;
    return file;
}

void SaveFile(benchmark::State& state)
{
    CNetworkData net;
    {
        CArchive ar(File().bytes);
        net.Serialize(ar);
    }
    const QString path = File().dir.filePath(QStringLiteral("saved.kvtm"));
    for (auto _ : state) {
        CArchive ar;
        net.Serialize(ar);
        if (!SaveBytesSafely(path, ar.Buffer()))
            state.SkipWithError("the file could not be written");
    }
    state.counters["bytes"] = double(QFile(path).size());
}

void RawWriteFile(benchmark::State& state)
{
    const QString path = File().dir.filePath(QStringLiteral("raw.kvtm"));
    for (auto _ : state)
        if (!SaveBytesSafely(path, File().bytes))
            state.SkipWithError("the file could not be written");
    state.counters["bytes"] = double(File().bytes.size());
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void LoadFile(benchmark::State& state)
{
    if (!File().written)
        state.SkipWithError("the file could not be written");
    double read = 0, load = 0, paint = 0;
    for (auto _ : state) {
        const double started = ThreadCpuSeconds();
        auto net = std::make_unique<CNetworkData>();
        const QByteArray bytes = ReadAll(File().path);
        const double wasRead = ThreadCpuSeconds();
        {
            CArchive ar(bytes);
            net->Serialize(ar);
        }
        const double loaded = ThreadCpuSeconds();
        auto shown = std::make_unique<ShownSetup>(std::move(net), kViewSize);
        shown->view.repaint();
        const double painted = ThreadCpuSeconds();
        state.PauseTiming();
        read += wasRead - started;
        load += loaded - wasRead;
        paint += painted - loaded;
        state.counters["connexions"] = double(shown->Data().m_circuit.m_cxList.GetSize());
        shown.reset();
        state.ResumeTiming();
    }
    state.counters["read_cpu_ms"] = 1e3 * read / double(state.iterations());
    state.counters["load_cpu_ms"] = 1e3 * load / double(state.iterations());
    state.counters["paint_cpu_ms"] = 1e3 * paint / double(state.iterations());
}

void RawReadFile(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAll(File().path).size());
    state.counters["bytes"] = double(File().bytes.size());
}

void Rounds(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(5)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::ranges::min_element(v); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::ranges::max_element(v); })
        ->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK(Define)->Apply(Rounds);
BENCHMARK(DrawsYardstick)->Apply(Rounds);
BENCHMARK(SaveFile)->Apply(Rounds);
BENCHMARK(RawWriteFile)->Apply(Rounds);
BENCHMARK(LoadFile)->Apply(Rounds);
BENCHMARK(RawReadFile)->Apply(Rounds);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
