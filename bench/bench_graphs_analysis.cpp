// The analysis tools at the sizes a long run gives them: threshold events in 10^7
// samples (about 10^5 events) and 10^5 events merged into one; 10^6 dwell times binned
// on linear and log10 bins; one paint of a 500-bin histogram with a fitted curve; fits of
// exponential mixtures to 10^4 and 10^5 dwell times (the evaluations they take are the
// counters).
#include "graphs/HistBinning.h"
#include "graphs/HistCursorsCurves.h"
#include "graphs/HistFitData.h"
#include "graphs/SpikeTiming.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cmath>
#include <random>
#include <vector>

namespace {

// A trace of n samples at 0.01 ms with a 0.2 ms spike every 1 ms on average.
std::vector<float> SpikeTrain(int n)
{
    // The fixed seed gives the same trace in every run, so timings can be compared between builds.
    std::mt19937 engine(3);
    std::uniform_int_distribution<int> gap(60, 140);
    std::vector<float> v(static_cast<size_t>(n), -65.0f);
    // The gap counts from one spike's start to the next: 60 to 140 samples, 100 on average. Since
    // a spike lasts 20, at least 40 resting samples separate two of them and none run together.
    // The bound at + 20 < n drops a spike that would not fit whole, so the trace ends at rest.
    for (int at = gap(engine); at + 20 < n; at += gap(engine))
        for (int k = 0; k < 20; ++k)
            v[size_t(at + k)] = 30.0f;
    return v;
}

// Draws n exponentially distributed dwell times, each from one component chosen by weight. The
// weights must pair with the taus index by index.
std::vector<double> Mixture(const std::vector<double>& taus, const std::vector<double>& weights, int n)
{
    std::mt19937 engine(5);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::vector<double> v(static_cast<size_t>(n));
    for (double& x : v) {
        double pick = uniform(engine);
        size_t j = 0;
        // Walks down the weights until the remainder falls inside one. With weights 0.5, 0.3, 0.2
        // a pick of 0.7 leaves 0.2 after the first, which is under 0.3, so j is 1. The last
        // component takes whatever is left, so rounding in the weights cannot run j past the end.
        while (j + 1 < taus.size() && pick >= weights[j])
            pick -= weights[j++];
        // Inverts the exponential distribution: a draw of 0.5 with tau 10 gives 6.93. The draw
        // stays below 1, which keeps the logarithm finite.
        x = -taus[j] * std::log1p(-uniform(engine));
    }
    return v;
}

void BM_DetectEvents(benchmark::State& state)
{
    const std::vector<float> trace = SpikeTrain(int(state.range(0)));
    size_t events = 0;
    for (auto _ : state) {
        // The threshold of 0 lies between the resting -65 and the spike's 30, so each spike
        // crosses it once up and once down.
        TimingEvents e = DetectThresholdEvents(trace, int(trace.size()), 0.0f);
        events = e.size();
        benchmark::DoNotOptimize(e.data());
    }
    state.counters["events"] = double(events);
}

void BM_MergeEventsIntoOne(benchmark::State& state)
{
    TimingEvents events;
    // Each pair ends 80 before the next begins, far less than the 1000 passed to the merge, so the
    // whole list chains together.
    for (int i = 0; i < state.range(0); ++i)
        events.push_back({100 * i, 100 * i + 20});
    for (auto _ : state) {
        state.PauseTiming();
        // The merge works on its argument in place. Without a fresh copy, made off the clock,
        // later passes would get a list already merged.
        TimingEvents copy = events;
        state.ResumeTiming();
        MergeCloseEvents(copy, 1000);
        benchmark::DoNotOptimize(copy.data());
    }
}

void BM_BinValues(benchmark::State& state)
{
    std::vector<double> values = Mixture({1, 10}, {0.6, 0.4}, int(state.range(0)));
    const bool logBins = state.range(1) != 0;
    // The logarithms are taken before the loop, so both labels time the same work: finding the
    // limits and binning.
    if (logBins)
        for (double& v : values)
            v = std::log10(v);
    std::vector<float> bins(200);
    for (auto _ : state) {
        double lo = 0, hi = 1;
        AutoScaleLimits(values, lo, hi);
        benchmark::DoNotOptimize(BinValues(values, lo, hi, bins));
    }
    state.SetLabel(logBins ? "log10 bins" : "linear bins");
}

void BM_PaintHistogram(benchmark::State& state)
{
    CHistCursorsCurves hist;
    hist.resize(800, 500);
    const int n = int(state.range(0));
    hist.m_bins.assign(size_t(n), 0.0f);
    std::vector<float> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // A decay with a jagged 0 to 10 on top, so that neighbouring bars differ in height: bin 1
        // gets 987.6 + 4.
        hist.m_bins[size_t(i)] = float(1000 * std::exp(-i / 80.0) + (i * 37) % 11);
        // The curve's points sit at the middle of each bin, as the axis runs from 0 to n with one
        // unit per bin.
        x[size_t(i)] = float(i + 0.5);
        y[size_t(i)] = float(1000 * std::exp(-i / 80.0));
    }
    hist.SetXMin(0);
    hist.SetXMax(n);
    hist.AutoScaleY();
    hist.AddCurve(x.data(), n, y.data(), n);
    QImage image(hist.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        hist.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_FitMixture(benchmark::State& state)
{
    const std::vector<std::vector<double>> taus{{1, 10}, {0.2, 2, 20}};
    const std::vector<std::vector<double>> weights{{0.6, 0.4}, {0.5, 0.3, 0.2}};
    // The first argument is the number of components and must be 2 or 3; it picks row 0 or 1 of
    // both tables.
    const size_t k = size_t(state.range(0)) - 2;
    std::vector<double> logs = Mixture(taus[k], weights[k], int(state.range(1)));
    double mean = 0;
    // The mean is summed from the plain times before each is replaced by its logarithm, because
    // the fit's start needs it in the times' own unit.
    for (double& v : logs) {
        mean += v;
        v = std::log10(v);
    }
    mean /= double(logs.size());
    double lo = 0, hi = 1;
    AutoScaleLimits(logs, lo, hi);
    std::vector<float> bins(static_cast<size_t>(state.range(2)));
    const BinCounts counts = BinValues(logs, lo, hi, bins);
    const cHistFitData data(cHistFitData::kLogBins, counts.inRange, bins, lo, hi);
    // Each component starts from the same pair, the overall mean and an equal share: for two
    // components about 4.6 and 0.5 each, since 0.6 * 1 + 0.4 * 10 = 4.6.
    std::vector<double> start;
    for (size_t j = 0; j < taus[k].size(); ++j)
        start.insert(start.end(), {mean, 1.0 / double(taus[k].size())});
    // Kept outside the loop so that the counters below can read the last fit.
    MixtureFit fit;
    for (auto _ : state)
        benchmark::DoNotOptimize((fit = FitExponentialMixture(data, start)).logLikelihood);
    state.counters["evaluations"] = fit.evaluations;
    state.counters["iterations"] = fit.iterations;
}

} // namespace

BENCHMARK(BM_DetectEvents)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeEventsIntoOne)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinValues)->Args({1000000, 0})->Args({1000000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintHistogram)->Arg(500)->Unit(benchmark::kMillisecond);
// Components, events, bins.
BENCHMARK(BM_FitMixture)
    ->Args({2, 10000, 50})
    ->Args({3, 10000, 50})
    ->Args({2, 100000, 200})
    ->Args({3, 100000, 200})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must be set before the QApplication is made, which is when Qt loads its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
