// The patch analyses of a run of 10^5 dwells: the sojourn histogram binned in log10 bins,
// a three-component fit from the dialog's own start (and the whole Fit button through the
// dialog), and the record viewer's pages, as the trace's segments alone and as a repaint of
// the dialog.
#include "graphs/HistBinning.h"
#include "graphs/HistFitData.h"
#include "models/patch/PatchData.h"
#include "models/patch/PatchExports.h"
#include "models/patch/PatchViewData.h"
#include "models/patch/SojournAnalysis.h"
#include "platform/Controls.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <benchmark/benchmark.h>

#include <cmath>
#include <numeric>
#include <random>
#include <vector>

namespace {

constexpr int kDwells = 100000;

// Durations of three exponentials of 0.2, 2 and 20 ms in proportions 0.5, 0.3, 0.2.
std::vector<double> ThreeComponentDwells(unsigned seed)
{
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    const double taus[] = {0.2, 2.0, 20.0};
    std::vector<double> v(kDwells);
    for (double& x : v) {
        const double pick = uniform(engine);
        const double tau = pick < 0.5 ? taus[0] : pick < 0.8 ? taus[1] : taus[2];
        x = -tau * std::log1p(-uniform(engine));
    }
    return v;
}

struct Binned {
    std::vector<float> bins = std::vector<float>(50);
    double lower = 0.0;
    double upper = 1.0;
    BinCounts counts;
};

Binned BinLog(const std::vector<double>& dwells)
{
    Binned b;
    const std::vector<double> values = SojournBinValues(dwells, true);
    AutoScaleLimits(values, b.lower, b.upper);
    b.counts = BinValues(values, b.lower, b.upper, b.bins);
    return b;
}

void BM_SojournBinning(benchmark::State& state)
{
    const std::vector<double> dwells = ThreeComponentDwells(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(BinLog(dwells).counts.inRange);
}
BENCHMARK(BM_SojournBinning)->Unit(benchmark::kMillisecond);

void BM_SojournFitThree(benchmark::State& state)
{
    const std::vector<double> dwells = ThreeComponentDwells(2);
    const double mean = std::accumulate(dwells.begin(), dwells.end(), 0.0) / kDwells;
    int evaluations = 0;
    for (auto _ : state) {
        const Binned b = BinLog(dwells);
        const cHistFitData data(cHistFitData::kLogBins, b.counts.inRange, b.bins, b.lower, b.upper);
        const MixtureFit fit =
            FitExponentialMixture(data, std::vector<double>{mean, 1.0 / 3, mean, 1.0 / 3, mean, 1.0 / 3});
        evaluations = fit.evaluations;
        benchmark::DoNotOptimize(fit.logLikelihood);
    }
    state.counters["evaluations"] = evaluations;
}
BENCHMARK(BM_SojournFitThree)->Unit(benchmark::kMillisecond);

// The Fit button of the dialog: the fit, the curve and the statistics.
void BM_SojournDialogFit(benchmark::State& state)
{
    CPatchData data;
    data.m_openDwells = ThreeComponentDwells(3);
    CSojournAnalysis dlg(data, 0);
    dlg.InitDialog();
    for (auto _ : state) {
        state.PauseTiming();
        GetDlgItemAs<QLineEdit>(&dlg, CSojournAnalysis::IDC_NUM_EXPON)->setText(QStringLiteral("3"));
        dlg.OnComponents(3);
        state.ResumeTiming();
        dlg.OnFit();
    }
}
BENCHMARK(BM_SojournDialogFit)->Unit(benchmark::kMillisecond);

PatchRecord LongRecord()
{
    const std::vector<double> dwells = ThreeComponentDwells(4);
    std::vector<double> open(dwells.begin(), dwells.begin() + kDwells / 2);
    std::vector<double> closed(dwells.begin() + kDwells / 2, dwells.end());
    return BuildPatchRecord(open, closed, false);
}

// The segments of successive pages from the start to the end of the record.
void BM_RecordPageLines(benchmark::State& state)
{
    CPatchViewData dlg(LongRecord());
    dlg.InitDialog();
    dlg.resize(900, 500);
    double start = 0.0;
    long pages = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RecordPageLines(dlg.Record(), dlg.Ends(), start, 10.0, dlg.Layout()).size());
        start += 5 * dlg.LineLength();
        if (start >= dlg.m_dTotal)
            start = 0.0;
        ++pages;
    }
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_RecordPageLines)->Unit(benchmark::kMicrosecond);

// A page down and the dialog painted whole, as the user sees it.
void BM_RecordPageRepaint(benchmark::State& state)
{
    CPatchViewData dlg(LongRecord());
    dlg.InitDialog();
    QImage image(dlg.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        dlg.OnScroll(QAbstractSlider::SliderPageStepAdd);
        if (dlg.m_dViewStart >= dlg.m_dTotal)
            dlg.OnBeginning();
        dlg.render(&image);
    }
}
BENCHMARK(BM_RecordPageRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
