// Saving and loading a network of 1,000 neurons and 10,000 connexions, each beside a
// yardstick measured in the same run. As File Save and File Open do it, with the file:
// the block stored and written, and read and loaded, beside a raw write and read of a
// file of the same bytes. And the block alone, in memory, beside a raw copy of the same
// number of bytes into and out of a buffer: the closer look at the format's own cost.
// The counter "bytes" is the size of the network's block.
#include "controls/FileHelpers.h"
#include "models/network/core/NetworkData.h"
#include "platform/Archive.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kNeurons = 1000;
constexpr int kConnexions = 10000;

// The heap as the program has it once it has read a file of this size: the C library
// then keeps what a freed network used instead of giving it back to the system (it
// raises its limits when it frees the file's bytes). Set from the start, so that a
// benchmark run on its own measures what it measures after the others, not page faults.
[[maybe_unused]] const bool g_heapKept = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    return true;
}();

std::unique_ptr<CNetworkData> BigNetwork()
{
    auto net = std::make_unique<CNetworkData>();
    net->CreateDefaultNetwork();
    for (int i = 2; i < kNeurons; ++i)
        net->m_editing.AddNeuron(50 + 40 * (i % 40), 50 + 40 * (i / 40));
    for (int i = 1; i < kConnexions; ++i)
        net->m_editing.AddConnexion(i % kNeurons, (i * 7 + 3) % kNeurons);
    return net;
}

QByteArray Saved(CNetworkData& net)
{
    CArchive ar;
    net.Serialize(ar);
    return ar.Buffer();
}

void Save(benchmark::State& state)
{
    auto net = BigNetwork();
    qsizetype bytes = 0;
    for (auto _ : state) {
        CArchive ar;
        net->Serialize(ar);
        bytes = ar.Buffer().size();
        benchmark::DoNotOptimize(ar.Buffer().data());
    }
    state.counters["bytes"] = double(bytes);
}

void Load(benchmark::State& state)
{
    const QByteArray bytes = Saved(*BigNetwork());
    {
        // What is read must save to the same bytes, or the figure measures a shortcut.
        CNetworkData net;
        CArchive ar(bytes);
        net.Serialize(ar);
        if (Saved(net) != bytes)
            state.SkipWithError("the loaded network does not save to the bytes it was read from");
    }
    for (auto _ : state) {
        CNetworkData net;
        CArchive ar(bytes);
        net.Serialize(ar);
        benchmark::DoNotOptimize(net.m_circuit.NeuronCount());
    }
    state.counters["bytes"] = double(bytes.size());
}

// Freeing a loaded network, which the load above includes (a file opened over another
// frees the one it replaces).
void FreeLoaded(benchmark::State& state)
{
    const QByteArray bytes = Saved(*BigNetwork());
    for (auto _ : state) {
        state.PauseTiming();
        auto net = std::make_unique<CNetworkData>();
        CArchive ar(bytes);
        net->Serialize(ar);
        state.ResumeTiming();
        net.reset();
    }
}

// The floor of a load as the network is built: making the objects the block describes (the
// neurons as the archive makes them, the connexions) and freeing them, without reading.
void MakeAndFree(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<std::unique_ptr<CAddIn>> items;
        items.reserve(kNeurons + kConnexions);
        for (int i = 0; i < kNeurons; ++i)
            items.emplace_back(static_cast<CAddIn*>(CNetworkNeuron::ThisClass()->CreateObject()));
        for (int i = 0; i < kConnexions; ++i)
            items.push_back(std::make_unique<CNetworkConnexion>());
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["neuron bytes"] = double(sizeof(CNetworkNeuron));
}

// The yardsticks: the same number of bytes written into a new buffer, and read out of one.
void RawWrite(benchmark::State& state)
{
    const QByteArray bytes = Saved(*BigNetwork());
    for (auto _ : state) {
        QByteArray out;
        out.append(bytes.constData(), bytes.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = double(bytes.size());
}

void RawRead(benchmark::State& state)
{
    const QByteArray bytes = Saved(*BigNetwork());
    std::vector<char> in(size_t(bytes.size()));
    for (auto _ : state) {
        std::memcpy(in.data(), bytes.constData(), size_t(bytes.size()));
        benchmark::DoNotOptimize(in.data());
    }
    state.counters["bytes"] = double(bytes.size());
}

// A third yardstick for the load: a bare loop that adds up the block's 32-bit words, the
// least a reader that looks at every field does. It is bound by the processor, as the
// load is; the raw read is bound by memory.
void WordLoop(benchmark::State& state)
{
    const QByteArray bytes = Saved(*BigNetwork());
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (qsizetype i = 0; i + 4 <= bytes.size(); i += 4)
            sum += CArchive::FieldAt<std::uint32_t>(bytes.constData() + i);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["bytes"] = double(bytes.size());
}

// ---- With the file, as File Save and File Open do it ----

// Saved as File Save saves: beside the target, synced, renamed into place. False, and
// the benchmark skipped, when it fails.
bool WriteFile(benchmark::State& state, const QString& path, const QByteArray& bytes)
{
    if (SaveBytesSafely(path, bytes))
        return true;
    state.SkipWithError("the file could not be written");
    return false;
}

// Writes the bytes that make() gives into the file each time round.
template <class Make> void WriteEachTime(benchmark::State& state, Make make)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("network.kvtm"));
    for (auto _ : state)
        if (!WriteFile(state, path, make()))
            break;
    state.counters["bytes"] = double(QFile(path).size());
}

// Reads the network's file each time round, as File Open does, and hands its bytes to use.
template <class Use> void ReadEachTime(benchmark::State& state, Use use)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("network.kvtm"));
    if (!WriteFile(state, path, Saved(*BigNetwork())))
        return;
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the file could not be read");
            break;
        }
        use(file.readAll());
    }
    state.counters["bytes"] = double(QFile(path).size());
}

void SaveFile(benchmark::State& state)
{
    auto net = BigNetwork();
    WriteEachTime(state, [&] {
        CArchive ar;
        net->Serialize(ar);
        return ar.Buffer();
    });
}

void RawWriteFile(benchmark::State& state)
{
    const QByteArray bytes = Saved(*BigNetwork());
    WriteEachTime(state, [&] { return bytes; });
}

void LoadFile(benchmark::State& state)
{
    ReadEachTime(state, [](const QByteArray& bytes) {
        CNetworkData net;
        CArchive ar(bytes);
        net.Serialize(ar);
        benchmark::DoNotOptimize(net.m_circuit.NeuronCount());
    });
}

void RawReadFile(benchmark::State& state)
{
    ReadEachTime(state, [](const QByteArray& bytes) { benchmark::DoNotOptimize(bytes.data()); });
}

} // namespace

// A save waits for the disk (the file is synced before it is renamed): wall-clock time.
BENCHMARK(SaveFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawWriteFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LoadFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawReadFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Save)->Unit(benchmark::kMillisecond);
BENCHMARK(RawWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(Load)->Unit(benchmark::kMillisecond);
BENCHMARK(FreeLoaded)->Unit(benchmark::kMillisecond);
BENCHMARK(MakeAndFree)->Unit(benchmark::kMillisecond);
BENCHMARK(RawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(WordLoop)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
