// The grid's costs that a user feels, on grids of 10,000 and 100,000 rows x 10 columns:
// building, a full repaint, select-all, Ctrl+End, copying everything, sorting, autosizing
// the columns and pasting as many lines.
#include "grid/SheetCtrl.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kCols = 10;

// Makes a shown grid with one more row than asked for, the extra one being row 0, and fills every
// cell, row 0 and column 0 included. The fixed seed repeats the same texts for a given size.
std::unique_ptr<CSheetCtrl> MakeGrid(int rows)
{
    auto grid = std::make_unique<CSheetCtrl>(rows + 1, kCols, 1, 1);
    grid->resize(1000, 700);
    grid->show();
    QRandomGenerator random(7);
    // Runs to rows inclusive because of that extra row. Each text has three decimals, from 0.000
    // to 999.999: a draw of 123456 becomes "123.456".
    for (int row = 0; row <= rows; ++row)
        for (int col = 0; col < kCols; ++col)
            grid->SetItemText(row, col, QString::number(random.bounded(1000000) / 1000.0, 'f', 3));
    return grid;
}

// Times the whole of MakeGrid: construction at full size, showing, and making and setting the
// texts.
void BM_BuildBySetRowCount(benchmark::State& state)
{
    for (auto _ : state) {
        auto grid = MakeGrid(int(state.range(0)));
        benchmark::DoNotOptimize(grid->GetCell(1, 1));
        state.PauseTiming();
        // Destroys the grid while the clock is stopped; left to the end of the scope, it would be
        // counted as building.
        grid.reset();
        state.ResumeTiming();
    }
}

// Row by row, as a window adds measurements.
void BM_BuildByInsertRow(benchmark::State& state)
{
    for (auto _ : state) {
        CSheetCtrl grid(1, kCols, 1, 1);
        grid.resize(1000, 700);
        for (int i = 0; i < state.range(0); ++i) {
            // The cells are filled through the index InsertRow returns, column 0 already holding
            // the text given to it.
            const int row = grid.InsertRow(QString::number(i));
            for (int col = 1; col < kCols; ++col)
                grid.SetItemText(row, col, QString::number(i * col));
        }
        benchmark::DoNotOptimize(grid.GetRowCount());
        state.PauseTiming();
        // Empties the grid off the clock, so that its destructor, which runs timed, has little
        // left to free.
        grid.DeleteAllItems();
        state.ResumeTiming();
    }
}

void BM_FullRepaint(benchmark::State& state)
{
    auto grid = MakeGrid(int(state.range(0)));
    // Scrolls to the middle row, so the paint is measured deep inside the grid and not at its top.
    grid->EnsureVisible(int(state.range(0)) / 2, 5);
    QImage image(grid->viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        // Draws straight into an image of the viewport's size, leaving out the event loop and the
        // widget's own paint events.
        grid->OnDraw(&painter);
    }
}

void BM_SelectAll(benchmark::State& state)
{
    auto grid = MakeGrid(int(state.range(0)));
    for (auto _ : state) {
        grid->OnEditSelectAll();
        state.PauseTiming();
        // Clears the selection untimed, so that each pass selects from nothing.
        grid->ResetSelectedRange();
        state.ResumeTiming();
    }
}

void BM_CtrlEnd(benchmark::State& state)
{
    auto grid = MakeGrid(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // Goes back to the top left with the focus on the first data cell. Otherwise every pass
        // after the first would start where Ctrl+End leads and have no distance to cover.
        grid->OnVScroll(SB_TOP);
        grid->OnHScroll(SB_LEFT);
        grid->SetFocusCell(1, 1);
        state.ResumeTiming();
        grid->OnKeyDown(Qt::Key_End, Qt::ControlModifier);
    }
}

void BM_CopyAll(benchmark::State& state)
{
    auto grid = MakeGrid(int(state.range(0)));
    // Selected once, before the loop, so only the copying is timed.
    grid->OnEditSelectAll();
    for (auto _ : state)
        grid->OnEditCopy();
}

void BM_Sort(benchmark::State& state)
{
    auto grid = MakeGrid(int(state.range(0)));
    QRandomGenerator random(11);
    for (auto _ : state) {
        state.PauseTiming();
        // Gives column 3 new values before each sort, as the pass before left them in order. The
        // generator runs on between passes, so each sort meets a different order; row 0 is left
        // alone.
        for (int row = 1; row < grid->GetRowCount(); ++row)
            grid->SetItemText(row, 3, QString::number(random.bounded(1000000) / 1000.0, 'f', 3));
        state.ResumeTiming();
        grid->SortItems(3, TRUE);
    }
}

void BM_AutoSizeColumns(benchmark::State& state)
{
    auto grid = MakeGrid(int(state.range(0)));
    for (auto _ : state)
        grid->AutoSizeColumns();
}

void BM_Paste(benchmark::State& state)
{
    auto grid = MakeGrid(int(state.range(0)));
    // Two texts in turn, so that every paste changes every cell.
    QMimeData data[2];
    for (int version = 0; version < 2; ++version) {
        QString text;
        for (int line = 0; line < state.range(0); ++line) {
            for (int col = 1; col < kCols; ++col)
                text +=
                    QString::number(line * col + version + 0.5) + (col + 1 < kCols ? QStringLiteral("\t") : QString());
            text += QStringLiteral("\r\n");
        }
        data[version].setText(text);
    }
    int version = 0;
    for (auto _ : state) {
        grid->PasteTextToGrid(1, 1, &data[version], TRUE);
        // Flips between 0 and 1, so no paste repeats the text of the one before.
        version = 1 - version;
    }
}

} // namespace

BENCHMARK(BM_BuildBySetRowCount)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildByInsertRow)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaint)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAll)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CtrlEnd)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyAll)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoSizeColumns)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paste)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Lets the grids be shown without a display; it has to come before the QApplication.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
