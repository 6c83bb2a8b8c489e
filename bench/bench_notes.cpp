// Reading and writing notes: paragraphs in one bulleted list and plain ones, into a bare
// text document and into the document of a text edit (as the notes view has it).
#include "app/RtfReader.h"
#include "app/RtfWriter.h"

#include <QApplication>
#include <QTextDocument>
#include <QTextEdit>
#include <benchmark/benchmark.h>

namespace {
// Both kinds carry the same sentence, so the bulleted and plain timings differ by the list markup
// alone.
QByteArray Notes(int paragraphs, bool bullets)
{
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\r\n";
    for (int i = 0; i < paragraphs; ++i) {
        // Resets the paragraph's formatting, so each bulleted paragraph has to state its bullet
        // again.
        rtf += "\\pard";
        if (bullets)
            rtf += "{\\pntext\\f0\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0{\\pntxtb\\'B7}}";
        rtf += " Membrane potential {\\b rises} to threshold.\\par\r\n";
    }
    return rtf + "}";
}

void Read(benchmark::State& state, bool bullets, bool inEdit)
{
    // Built ahead of the loop, so making the text is not timed.
    const QByteArray rtf = Notes(int(state.range(0)), bullets);
    QTextEdit edit;
    QTextDocument bare;
    QTextDocument* doc = inEdit ? edit.document() : &bare;
    for (auto _ : state) {
        // The reader is new each round but the document is the same one, still holding the last
        // round's text when Read starts.
        CRtfReader(doc).Read(rtf);
        benchmark::DoNotOptimize(doc->blockCount());
    }
    // Counts paragraphs: 3 rounds at 2000 give 6000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadBullets(benchmark::State& state)
{
    Read(state, true, false);
}

void BM_ReadPlain(benchmark::State& state)
{
    Read(state, false, false);
}

void BM_ReadBulletsIntoEdit(benchmark::State& state)
{
    Read(state, true, true);
}

void BM_WriteBullets(benchmark::State& state)
{
    QTextDocument doc;
    // Filled once, untimed; the loop measures writing alone.
    CRtfReader(&doc).Read(Notes(int(state.range(0)), true));
    for (auto _ : state)
        benchmark::DoNotOptimize(CRtfWriter().Write(doc).size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
} // namespace

// Each size is four times the last: linear reading takes about 4 times as long per step, quadratic
// about 16.
BENCHMARK(BM_ReadBullets)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPlain)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBulletsIntoEdit)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBullets)->Arg(32000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must precede QApplication, which picks its platform plugin when constructed; offscreen needs
    // no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
