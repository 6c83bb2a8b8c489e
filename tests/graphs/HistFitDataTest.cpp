// The fit statistics of a histogram against hand computations: whole counts, the perfect
// model, the mixture log-likelihood on linear and log bins (far tail included), the
// information criteria; and the minimiser on functions whose minimum is known.
#include "graphs/HistFitData.h"
#include "graphs/DirectionSet.h"
#include "graphs/HistBinning.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The mixture's probability between a and b as the difference of its distribution
// function: fine away from the tail, which these cases stay out of.
double CdfDifference(const std::vector<double>& p, double a, double b)
{
    double sum = 0;
    for (size_t j = 0; j + 1 < p.size(); j += 2)
        sum += p[j + 1] * (std::exp(-a / p[j]) - std::exp(-b / p[j]));
    return sum;
}

TEST(HistFitData, WholeCountsRoundHalfAwayFromZero)
{
    EXPECT_EQ(WholeCount(2.5), 3);
    EXPECT_EQ(WholeCount(2.49), 2);
    EXPECT_EQ(WholeCount(-2.5), -3);
    EXPECT_EQ(WholeCount(0.4), 0);
}

TEST(HistFitData, PerfectModelLogLikelihood)
{
    struct Case {
        std::vector<float> bins;
        int events;
        double expected; // sum c ln c - N (ln(N/E) + ln N), worked out separately
    };
    const Case cases[] = {
        {{3, 0, 1}, 4, -2.249340578475233},
        {{2.5f, 0.4f, 1.49f}, 4, -2.249340578475233}, // the same whole counts 3, 0, 1
        {{3, 1}, 8, 0.523248143764548},
        {{0, 0}, 0, 0.0}, // nothing to predict
    };
    for (const Case& c : cases)
        EXPECT_NEAR(cHistFitData(2, c.events, c.bins, 0, 1).m_dPerfectLogLikelihood, c.expected, 1e-12);
}

TEST(HistFitData, LogLikelihoodAgainstTheDistributionFunction)
{
    struct Case {
        const char* what;
        int type;
        std::vector<float> bins;
        double lower, upper;
        std::vector<double> params;
        std::vector<double> edges; // the bins' edges in ms
    };
    const Case cases[] = {
        {"one component", cHistFitData::kLinearBins, {3, 1}, 0, 4, {2, 1}, {0, 2, 4}},
        {"two components, an empty bin adds nothing",
         cHistFitData::kLinearBins,
         {40, 25, 12, 9, 0, 3},
         0,
         6,
         {1.0, 0.25, 5.0, 0.75},
         {0, 1, 2, 3, 4, 5, 6}},
        {"log bins: edges -1, 0, 1 are 0.1, 1 and 10 ms",
         cHistFitData::kLogBins,
         {5, 2},
         -1,
         1,
         {0.8, 1},
         {0.1, 1, 10}},
        {"no duration is negative: [-1, 1] holds [0, 1]",
         cHistFitData::kLinearBins,
         {2, 3},
         -1,
         3,
         {1.5, 1},
         {0, 1, 3}},
    };
    for (const Case& c : cases) {
        double n = 0;
        for (float bin : c.bins)
            n += bin;
        double expected = -n * std::log(CdfDifference(c.params, c.edges.front(), c.edges.back()));
        for (size_t i = 0; i < c.bins.size(); ++i)
            if (c.bins[i] >= 1)
                expected += c.bins[i] * std::log(CdfDifference(c.params, c.edges[i], c.edges[i + 1]));
        const cHistFitData data(c.type, int(n), c.bins, c.lower, c.upper);
        EXPECT_NEAR(data.LogLikelihood(c.params), expected, 1e-10) << c.what;
    }
}

TEST(HistFitData, NeitherTheWeightsScaleNorAnOddLastValueCounts)
{
    const cHistFitData data(cHistFitData::kLinearBins, 89, std::vector<float>{40, 25, 12, 9, 0, 3}, 0.0, 6.0);
    const double ll = data.LogLikelihood(std::vector<double>{1.0, 0.25, 5.0, 0.75});
    EXPECT_NEAR(data.LogLikelihood(std::vector<double>{1.0, 2.5, 5.0, 7.5}), ll, 1e-10);
    EXPECT_NEAR(data.LogLikelihood(std::vector<double>{1.0, 0.25, 5.0, 0.75, 9.0}), ll, 1e-10);
}

TEST(HistFitData, AnEventFarInTheTailKeepsTheLikelihoodFinite)
{
    // tau 1 and an event in [40, 41]: 1 - e^-41 and 1 - e^-40 are the same double, yet
    // the bin's probability is e^-40 (1 - e^-1).
    std::vector<float> bins(41, 0.0f);
    bins[0] = 10;
    bins[40] = 1;
    const cHistFitData data(cHistFitData::kLinearBins, 11, bins, 0.0, 41.0);
    const double share = std::log(1 - std::exp(-1.0));
    const double expected = -11 * std::log1p(-std::exp(-41.0)) + 10 * share + (-40 + share);
    EXPECT_NEAR(data.LogLikelihood(std::vector<double>{1, 1}), expected, 1e-9);
    // Even a thousand time constants out.
    bins[40] = 0;
    std::vector<float> far(1001, 0.0f);
    far[0] = 5;
    far[1000] = 1;
    const cHistFitData tail(cHistFitData::kLinearBins, 6, far, 0.0, 1001.0);
    EXPECT_NEAR(tail.LogLikelihood(std::vector<double>{1, 1}), 5 * share + (-1000 + share), 1e-9);
}

TEST(HistFitData, InvalidParametersAreTheWorstValue)
{
    const cHistFitData data(cHistFitData::kLinearBins, 4, std::vector<float>{3, 1}, 0.0, 4.0);
    for (const std::vector<double>& p : std::vector<std::vector<double>>{
             {0, 1}, {-1, 1}, {2, -0.1}, {2, 0}, {2, 0, 3, 0}, {}, {2}, {NAN, 1}, {2, NAN}})
        EXPECT_EQ(data.LogLikelihood(p), -DBL_MAX) << p.size();
}

TEST(HistFitData, InformationCriteriaCountTheEvents)
{
    const cHistFitData data(cHistFitData::kLinearBins, 50, std::vector<float>{30, 12, 5, 3}, 0.0, 8.0);
    const std::vector<double> p{1.0, 0.6, 4.0, 0.4}; // 4 values, 3 free
    double ll = 0, aicc = 0, bic = 0;
    data.GoodnessOfFit(p, ll, aicc, bic);
    EXPECT_EQ(ll, data.LogLikelihood(p));
    EXPECT_NEAR(aicc, 6 - 2 * ll + 24.0 / 46.0, 1e-12); // 2k - 2 lnL + 2pk / (n - k - 1)
    EXPECT_NEAR(bic, 3 * std::log(50.0) - 2 * ll, 1e-12);

    // As many events as free parameters plus one: the correction has no value, the
    // criterion is 0; no events: the Bayesian criterion is 0.
    const cHistFitData four(cHistFitData::kLinearBins, 4, std::vector<float>{3, 1}, 0.0, 8.0);
    four.GoodnessOfFit(p, ll, aicc, bic);
    EXPECT_EQ(aicc, 0.0);
    const cHistFitData none(cHistFitData::kLinearBins, 0, std::vector<float>{0, 0}, 0.0, 8.0);
    none.GoodnessOfFit(p, ll, aicc, bic);
    EXPECT_EQ(bic, 0.0);
}

// ---- The minimiser ----

TEST(DirectionSet, FindsKnownMinima)
{
    struct Case {
        const char* what;
        MinimiseObjective f;
        std::vector<double> start, expected;
        double tolerance;
    };
    const Case cases[] = {
        {"a bowl off the axes",
         [](const std::vector<double>& x) { return (x[0] - 3) * (x[0] - 3) + 4 * (x[1] + 1) * (x[1] + 1) + 2; },
         {0, 0},
         {3, -1},
         1e-4},
        {"a tilted valley",
         [](const std::vector<double>& x) {
             const double u = x[0] + x[1] - 2, v = x[0] - x[1];
             return 100 * u * u + v * v + 1;
         },
         {-3, 5},
         {1, 1},
         1e-4},
        {"Rosenbrock's valley",
         [](const std::vector<double>& x) {
             return 100 * (x[1] - x[0] * x[0]) * (x[1] - x[0] * x[0]) + (1 - x[0]) * (1 - x[0]) + 1;
         },
         {-1.2, 1},
         {1, 1},
         1e-3},
    };
    for (const Case& c : cases) {
        const MinimiseResult r = MinimiseDirectionSet(c.f, c.start);
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(r.converged);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(r.x[i], c.expected[i], c.tolerance);
        EXPECT_EQ(r.value, c.f(r.x));
        EXPECT_GT(r.evaluations, r.iterations);
    }
}

TEST(DirectionSet, ADirectionThatGainsNothingDoesNotEndTheSearch)
{
    // Along x nothing is gained from the start; the minimum lies along y.
    const MinimiseObjective f = [](const std::vector<double>& x) { return x[0] * x[0] + (x[1] - 3) * (x[1] - 3); };
    const MinimiseResult r = MinimiseDirectionSet(f, {0, 0});
    EXPECT_NEAR(r.x[1], 3, 1e-4);
    EXPECT_LT(r.value, 1e-8);
}

TEST(DirectionSet, NoMinimumEndsWithinTheCaps)
{
    const MinimiseObjective f = [](const std::vector<double>& x) { return -x[0]; };
    const MinimiseResult r = MinimiseDirectionSet(f, {0});
    EXPECT_FALSE(r.converged);
    EXPECT_TRUE(std::isfinite(r.x[0]));
    EXPECT_LE(r.evaluations, 4 + 2 * 1000); // the start, the bracket's first three, two a pass
}

} // namespace
