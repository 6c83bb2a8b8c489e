// Writing and reading parameter-file archives: time per megabyte for the value forms a
// file is made of (sweeps of float samples, doubles, strings) and for a whole document.
#include "app/AxonettaDoc.h"
#include "modelbase/AxonettaData.h"
#include "platform/Archive.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {
constexpr int kSamplesPerMB = 1 << 18; // float samples in one megabyte

void BM_WriteFloatSweeps(benchmark::State& state)
{
    // The archive is made anew in each iteration, so the growth of its buffer is part of the time.
    for (auto _ : state) {
        CArchive ar;
        for (int i = 0; i < kSamplesPerMB; ++i)
            ar << float(i);
        benchmark::DoNotOptimize(ar.Buffer().data());
    }
    state.SetBytesProcessed(state.iterations() * kSamplesPerMB * 4);
}

void BM_ReadFloatSweeps(benchmark::State& state)
{
    CArchive out;
    for (int i = 0; i < kSamplesPerMB; ++i)
        out << float(i);
    // The archive is filled once, outside the timing; each iteration then reads these bytes from
    // the start through a new archive.
    const QByteArray bytes = out.Buffer();
    for (auto _ : state) {
        CArchive ar(bytes);
        float v = 0;
        for (int i = 0; i < kSamplesPerMB; ++i)
            ar >> v;
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_WriteReadStrings(benchmark::State& state)
{
    const QString text = QStringLiteral("start CBaseNeuron marker and a parameter name");
    // Each string is taken as 4 bytes plus 2 per character: 45 characters make 94 bytes, so
    // 1,048,576 / 94 gives 11,155 strings.
    const int count = (1 << 20) / int(4 + 2 * text.size());
    for (auto _ : state) {
        CArchive out;
        for (int i = 0; i < count; ++i)
            out << text;
        CArchive in(out.Buffer());
        QString s;
        for (int i = 0; i < count; ++i)
            in >> s;
        benchmark::DoNotOptimize(s);
    }
    // The megabyte is counted once although it is written and then read, so the rate covers both
    // directions together.
    state.SetBytesProcessed(state.iterations() * (1 << 20));
}

void BM_DocumentRoundTrip(benchmark::State& state)
{
    CAxonettaDoc doc;
    doc.CreateModelData(0);
    // A quarter megabyte of notes: paragraphs with some formatting.
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    // Stops at the first length of 262,144 bytes or more, so the text always ends on a whole
    // paragraph.
    while (rtf.size() < (1 << 18))
        rtf += "Membrane potential {\\b rises} to {\\i threshold} and the axon fires.\\par ";
    rtf += "}";
    doc.SetNotesRtf(rtf);
    // Making and destroying the second document is timed along with storing and loading.
    for (auto _ : state) {
        const QByteArray bytes = doc.StoreToBytes();
        CAxonettaDoc other;
        other.LoadFromBytes(bytes, QString());
        benchmark::DoNotOptimize(other.m_pData.get());
    }
    // Only the notes' bytes are counted, not the size of the stored document.
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
} // namespace

BENCHMARK(BM_WriteFloatSweeps);
BENCHMARK(BM_ReadFloatSweeps);
BENCHMARK(BM_WriteReadStrings);
BENCHMARK(BM_DocumentRoundTrip);

int main(int argc, char** argv)
{
    // Must come before QApplication is constructed, since that is when Qt chooses its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
