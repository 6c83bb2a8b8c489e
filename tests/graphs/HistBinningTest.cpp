// The owner's binning: where each value goes, the last bin at the upper limit, and the X
// limits taken from the values.
#include "graphs/HistBinning.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(HistBinning, EachValueGoesToItsBinOrOutside)
{
    const std::vector<double> values{0, 1.99, 2, 9.999, 10, -0.1, 11, NAN, 4.5};
    std::vector<float> bins(5, 7.0f); // zeroed first
    const BinCounts counts = BinValues(values, 0.0, 10.0, bins);
    EXPECT_EQ(bins, (std::vector<float>{2, 1, 1, 0, 1}));
    EXPECT_EQ(counts.above, 2); // 10 and 11: the upper limit is outside
    EXPECT_EQ(counts.below, 1);
    EXPECT_EQ(counts.inRange, 5);
}

TEST(HistBinning, AValueJustBelowTheUpperLimitIsInTheLastBin)
{
    // With these limits (v - lo) * 392 / (hi - lo) rounds to 392 for the largest double
    // below hi.
    const double lo = -3.66, hi = 4.82;
    const double v = std::nextafter(hi, 0.0);
    ASSERT_EQ(int((v - lo) * 392 / (hi - lo)), 392);
    std::vector<float> bins(392);
    const BinCounts counts = BinValues(std::vector<double>{v}, lo, hi, bins);
    EXPECT_EQ(bins.back(), 1.0f);
    EXPECT_EQ(counts.inRange, 1);
}

TEST(HistBinning, TheWidestRangeStillBins)
{
    std::vector<float> bins(4);
    const double big = 1.7e308;
    BinValues(std::vector<double>{-big, 0.0, big * 0.9}, -big, big, bins);
    EXPECT_EQ(bins, (std::vector<float>{1, 0, 1, 1}));
}

TEST(HistBinning, LimitsFromTheValues)
{
    struct Case {
        std::vector<double> values;
        double lower, upper;
    };
    const Case cases[] = {
        // 4.56 + 4.56 / 500 = 4.56912 up to 4.57; 0.0123 down in steps of 0.001.
        {{4.56, 0.0123, 2}, 0.012, 4.57},
        // log10 durations: 1.7 + 0.0034 up to 1.71, -1.3 stays.
        {{-1.3, 0.2, 1.7}, -1.3, 1.71},
        {{125, 980}, 125, 982},
        {{0, 0}, 0, 1}, // limits within 1e-7 are set 1 apart
    };
    for (const Case& c : cases) {
        double lo = -99, hi = -99;
        ASSERT_TRUE(AutoScaleLimits(c.values, lo, hi));
        EXPECT_DOUBLE_EQ(lo, c.lower);
        EXPECT_DOUBLE_EQ(hi, c.upper);
    }
    double lo = 3, hi = 4;
    EXPECT_FALSE(AutoScaleLimits(std::vector<double>{}, lo, hi));
    EXPECT_EQ(lo, 3);
    EXPECT_EQ(hi, 4);
}

} // namespace
