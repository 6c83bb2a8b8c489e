// Fits of seeded synthetic dwell-time mixtures, binned as the dwell-time dialog bins them
// (log10 durations, limits from the data): the fit from the dialog's own start (every
// time constant at the mean, equal proportions) recovers the time constants and reaches
// the same log-likelihood as dlib's bounded BOBYQA, started at the true values, on the
// same bins. The only file that includes dlib: its headers are heavy.
#include "graphs/HistBinning.h"
#include "graphs/HistFitData.h"

#include "graphs/MixtureOracle.h"
#include "graphs/MixtureSample.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <vector>

namespace {

cHistFitData LogBinned(const std::vector<double>& values, int binCount)
{
    std::vector<double> logs(values.size());
    std::transform(values.begin(), values.end(), logs.begin(), [](double v) { return std::log10(v); });
    double lo = 0, hi = 1;
    AutoScaleLimits(logs, lo, hi);
    std::vector<float> bins(static_cast<size_t>(binCount));
    const BinCounts counts = BinValues(logs, lo, hi, bins);
    return cHistFitData(cHistFitData::kLogBins, counts.inRange, bins, lo, hi);
}

struct MixtureCase {
    const char* what;
    std::vector<double> taus, weights;
    int events, bins;
    unsigned seed;
    double tauTolerance; // relative
};

class MixtureFitTest : public ::testing::TestWithParam<MixtureCase> {};

TEST_P(MixtureFitTest, RecoversTheTimeConstantsAndTheOraclesLikelihood)
{
    const MixtureCase& c = GetParam();
    const std::vector<double> values = MixtureSample(c.taus, c.weights, c.events, c.seed);
    const cHistFitData data = LogBinned(values, c.bins);
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
    std::vector<double> start;
    for (size_t j = 0; j < c.taus.size(); ++j)
        start.insert(start.end(), {mean, 1.0 / double(c.taus.size())});

    EXPECT_TRUE(std::isfinite(data.LogLikelihood(start))) << "the dialog's start is far in the tail";
    const MixtureFit fit = FitExponentialMixture(data, start);
    EXPECT_TRUE(fit.converged);

    std::vector<std::pair<double, double>> found;
    for (size_t j = 0; j < c.taus.size(); ++j)
        found.push_back({fit.params[2 * j], fit.params[2 * j + 1]});
    std::sort(found.begin(), found.end());
    for (size_t j = 0; j < c.taus.size(); ++j) {
        EXPECT_NEAR(found[j].first / c.taus[j], 1.0, c.tauTolerance) << "tau " << found[j].first;
        EXPECT_NEAR(found[j].second, c.weights[j], 0.05) << "weight " << found[j].second;
    }
    const double oracle = OracleLogLikelihood(data, c.taus, c.weights);
    EXPECT_NEAR(fit.logLikelihood, oracle, 0.01);
    EXPECT_LE(fit.logLikelihood, data.m_dPerfectLogLikelihood);
}

// Tolerances: four standard errors of a time constant estimated from the events of its
// component, 1 / sqrt(events x weight), doubled for three overlapping components.
INSTANTIATE_TEST_SUITE_P(
    Mixtures, MixtureFitTest,
    ::testing::Values(MixtureCase{"1 and 10 ms, 10^4 events", {1, 10}, {0.6, 0.4}, 10000, 50, 11, 0.07},
                      MixtureCase{"1 and 10 ms, 10^5 events", {1, 10}, {0.6, 0.4}, 100000, 200, 12, 0.025},
                      MixtureCase{"0.2, 2, 20 ms, 10^4 events", {0.2, 2, 20}, {0.5, 0.3, 0.2}, 10000, 50, 13, 0.18},
                      MixtureCase{"0.2, 2, 20 ms, 10^5 events", {0.2, 2, 20}, {0.5, 0.3, 0.2}, 100000, 200, 14, 0.06}));

} // namespace
