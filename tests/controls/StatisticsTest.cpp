// Expected bin counts against the distributions computed independently.
#include "controls/Statistics.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

double PoissonPmf(double mean, int k)
{
    return std::exp(k * std::log(mean) - mean - std::lgamma(k + 1.0));
}

void ExpectRelative(double actual, double expected)
{
    EXPECT_NEAR(actual, expected, 1e-9 * std::fabs(expected)) << actual << " vs " << expected;
}

TEST(ExpectedExponential, TwoComponents)
{
    const std::vector<double> w{100, 40}, tau{2.0, 0.5};
    for (auto [x1, x2] : {std::pair{0.0, 1.0}, {1.5, 4.0}, {3.0, 30.0}}) {
        double expected = 0;
        for (int i = 0; i < 2; ++i)
            expected += w[i] * (std::exp(-x1 / tau[i]) - std::exp(-x2 / tau[i]));
        ExpectRelative(ExpectedExponential(w, tau, x1, x2), expected);
    }
    EXPECT_EQ(ExpectedExponential(w, tau, -1.0, 2.0), 0.0); // the library refuses x < 0
    EXPECT_EQ(ExpectedExponential({1}, {0.0}, 1.0, 2.0), 0.0);
}

TEST(ExpectedGaussianMixture, TwoComponents)
{
    const std::vector<double> w{50, 20}, mean{0, 3}, sd{1, 0.5};
    // Bin [-0.5, 1.2] and [2, 3.5] from tables of the normal distribution's tails.
    for (auto [lo, hi] : {std::pair{-0.5, 1.2}, {2.0, 3.5}}) {
        double expected = 0;
        for (int i = 0; i < 2; ++i) {
            const auto tail = [&](double x) { return 0.5 * std::erfc((x - mean[i]) / (sd[i] * std::sqrt(2.0))); };
            expected += w[i] * (tail(lo) - tail(hi));
        }
        ExpectRelative(ExpectedGaussianMixture(w, mean, sd, hi, lo), expected);
    }
}

TEST(ExpectedPoisson, SumsTheIntegersInTheBin)
{
    const std::vector<double> w{30, 0, 10}, mean{2.5, 99, 7};
    double expected = 0;
    for (int k = 2; k <= 5; ++k)
        expected += 30 * PoissonPmf(2.5, k) + 10 * PoissonPmf(7, k);
    ExpectRelative(ExpectedPoisson(w, mean, 1.6, 4.5), expected); // 2 ... 5, halves away from zero
}

TEST(ExpectedPoisson, LongBinsAndNegativeArguments)
{
    double expected = 0;
    for (int k = 0; k <= 300; ++k)
        expected += PoissonPmf(40, k);
    ExpectRelative(ExpectedPoisson({1}, {40}, 0, 300), expected);
    double tail = 0;
    for (int k = 60; k <= 400; ++k)
        tail += PoissonPmf(40, k);
    ExpectRelative(ExpectedPoisson({1}, {40}, 60, 400), tail);
    // Counts below 0 have no probability rather than making the library throw.
    ExpectRelative(ExpectedPoisson({2}, {3}, -4, 1), 2 * (PoissonPmf(3, 0) + PoissonPmf(3, 1)));
    EXPECT_EQ(ExpectedPoisson({2}, {3}, -4, -1), 0.0);
}

// The generator worked out again in plain 64-bit arithmetic: stage thresholds and
// multipliers, the sum wrapped to 32 bits, its upper half taken as a signed 16-bit value.
std::vector<double> PinkNoiseWorkedOut(unsigned seed, int count)
{
    std::mt19937 engine(seed);
    std::uniform_int_distribution<int> draw(1, 65535);
    const long long below[] = {22347, 27917, 29523, 29942, 30007};
    const long long multiplier[] = {14055, 12759, 10733, 12273, 15716};
    long long contribution[5] = {};
    long long sum = 0;
    std::vector<double> values;
    for (int n = 0; n < count; ++n) {
        const long long r = draw(engine) % 32768;
        long long u = draw(engine);
        if (u >= 32768)
            u -= 65536;
        for (int i = 0; i < 5; ++i)
            if (r < below[i]) {
                sum += u * multiplier[i] - contribution[i];
                contribution[i] = u * multiplier[i];
                break;
            }
        long long wrapped = ((sum % 4294967296LL) + 4294967296LL) % 4294967296LL;
        long long high = wrapped / 65536; // 0 ... 65535
        if (high >= 32768)
            high -= 65536;
        values.push_back(double(high) / 8500.0);
    }
    return values;
}

TEST(PinkNoise, FollowsTheWorkedOutSequenceOfASeededEngine)
{
    const int count = 5000; // long enough for the sum to wrap past 32 bits
    const std::vector<double> expected = PinkNoiseWorkedOut(20261212u, count);
    std::mt19937 engine(20261212u);
    CPinkNoise noise;
    int changes = 0;
    for (int i = 0; i < count; ++i) {
        const double v = noise.Next(engine);
        ASSERT_EQ(v, expected[size_t(i)]) << "value " << i;
        changes += i > 0 && expected[size_t(i)] != expected[size_t(i - 1)];
    }
    EXPECT_GT(changes, count / 2); // the sequence moves, it is not stuck at one value
}

TEST(ScatterPoints, ElementsAndBounds)
{
    const float x[] = {1, 2}, y[] = {3, 4}, z[] = {5, 6};
    SetScatterPoints(x, y, z, 2);
    EXPECT_EQ(ScatterPointX(1), 2.0);
    EXPECT_EQ(ScatterPointY(0), 3.0);
    EXPECT_EQ(ScatterPointZ(1), 6.0);
    EXPECT_EQ(ScatterPointZ(2), 0.0);
    SetScatterPoints(nullptr, nullptr, nullptr, 0);
}

} // namespace
