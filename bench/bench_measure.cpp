// The measurement window with 10,000 rows, as a long session collects them: one more
// MEASURE click with the grid's paint, copying everything, and plotting a column (the table for the scatter
// window, its plot and one paint of the graph).
#include "BenchSignal.h"

#include "graphs/DenseMatrix.h"
#include "graphs/MeasureGrid.h"
#include "graphs/XYGraph.h"
#include "graphs/XYScatter.h"
#include "grid/SheetCtrl.h"
#include "platform/CFormat.h"
#include "platform/ScriptedServices.h"
#include "views/BaseResults.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Headings and rows both loop over this count, so the two fixed columns plus six traces give 8
// headings and 8 cells in each row.
constexpr int kTraces = 6;

// A results view with as many completed sweeps as asked, one row each.
class SweepsView : public CBaseResults {
public:
    QStringList GetMeasureHeadings() override
    {
        QStringList headings{QStringLiteral("Sweep"), QStringLiteral("Time (ms)")};
        for (int t = 0; t < kTraces; ++t)
            headings << FormatC("Trace %d (mV)", t + 1);
        return headings;
    }
    std::vector<QStringList> GetMeasurements() override
    {
        std::vector<QStringList> rows;
        rows.reserve(size_t(sweeps));
        // The whole table is rebuilt at each call, from the first sweep; s = 2 gives sweep "3" at
        // 12.52 ms.
        for (int s = 0; s < sweeps; ++s) {
            QStringList row{FormatC("%d", s + 1), FormatC("%lf", 12.5 + s * 0.01)};
            for (int t = 0; t < kTraces; ++t)
                row << FormatC("%.5g", double(Sample(t, s, 1250)));
            rows.push_back(row);
        }
        return rows;
    }
    // The number of rows the next call of GetMeasurements returns.
    int sweeps = 1;
};

// The members are destroyed in reverse order, so the view goes before the services it was set up
// with.
struct Session {
    Session(int rows)
    {
        // This must be set before OnMeasure, which brings up the window; release() gives up the
        // smart pointer's hold on it.
        services.measureWindow = [](CBaseResults* owner) { return CreateMeasureGrid(owner).release(); };
        view.m_rcFrame = CRect(40, 10, 640, 410);
        view.OnMeasure();
        window = static_cast<CMeasureGrid*>(view.MeasureWindow());
        // One click with the count raised fills the grid in a single batch; back at 1, each later
        // click adds one row.
        view.sweeps = rows;
        window->ClickButton(CMeasureGrid::IDC_MEASURE);
        view.sweeps = 1;
    }
    ScriptedServices services;
    SweepsView view;
    CMeasureGrid* window; // owned by the view
};

void BM_MeasureOneMoreRow(benchmark::State& state)
{
    Session session(int(state.range(0)));
    session.window->Grid()->resize(600, 300);
    for (auto _ : state) {
        session.window->ClickButton(CMeasureGrid::IDC_MEASURE);
        // and the grid's paint that shows it
        benchmark::DoNotOptimize(session.window->Grid()->grab().toImage().constBits());
        // The added row is taken off again outside the timing, so every round starts from the same
        // number of rows.
        state.PauseTiming();
        session.window->Grid()->DeleteRow(session.window->Grid()->GetRowCount() - 1);
        state.ResumeTiming();
    }
}

void BM_MeasureCopyAll(benchmark::State& state)
{
    Session session(int(state.range(0)));
    for (auto _ : state)
        session.window->OnCopy();
    // Read once after the loop, so building this text is not timed.
    state.counters["chars"] = double(session.window->GetGridText().size());
}

void BM_MeasurePlotColumn(benchmark::State& state)
{
    Session session(int(state.range(0)));
    for (auto _ : state) {
        // Table, names and window are made afresh each round, so their construction and
        // destruction are part of the figure.
        CDenseMatrix matrix;
        QStringList names;
        session.window->BuildPlotTable(matrix, names);
        CXYScatter scatter(session.window);
        // The names and data go in before InitDialog, and the graph is painted only after it.
        scatter.m_names = names;
        scatter.m_data = matrix;
        scatter.InitDialog();
        scatter.Graph()->resize(600, 400);
        benchmark::DoNotOptimize(scatter.Graph()->grab().toImage().constBits());
    }
}

} // namespace

BENCHMARK(BM_MeasureOneMoreRow)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureCopyAll)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasurePlotColumn)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when QApplication is constructed, so this has to come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // This follows QApplication, whose constructor on Unix applies the user's locale and could
    // bring in a decimal comma.
    UseCLocaleForNumbers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
