/*
 * Sorts values into equal bins or into the counts below and above the range, and finds rounded
 * limits that enclose the finite values.
 */
#include "graphs/HistBinning.h"

#include "graphs/GraphFrame.h"

#include <algorithm>
#include <cmath>

BinCounts BinValues(std::span<const double> values, double lower, double upper, std::span<float> bins)
{
    std::fill(bins.begin(), bins.end(), 0.0f);
    BinCounts counts;
    const int n = int(bins.size());
    const double width = upper - lower;
    for (double v : values) {
        if (std::isnan(v))
            continue;
        // Testing upper first also covers an empty or reversed range: no value then reaches the
        // division by width.
        if (v >= upper) {
            ++counts.above;
        } else if (v < lower) {
            ++counts.below;
        } else if (n > 0) {
            // From 0 to 10 with 40 bins, 2.6 gives 10.4 and lands in bin 10.
            double at = (v - lower) * n / width;
            if (!std::isfinite(at)) // a range too wide for the product
                at = (v * 0.5 - lower * 0.5) / (upper * 0.5 - lower * 0.5) * n;
            // Rounding can put a value just below the upper limit at n.
            bins[size_t(std::clamp(int(std::min(at, double(n))), 0, n - 1))] += 1.0f;
            ++counts.inRange;
        }
    }
    return counts;
}

bool AutoScaleLimits(std::span<const double> values, double& lower, double& upper)
{
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (double v : values)
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    if (lo > hi)
        return false;
    // The margin keeps the largest value under the exclusive upper limit: 250 becomes 250.5, then
    // 251.
    hi = SignificantUpperLimit(hi + std::fabs(hi / 500), 3);
    lo = SignificantLowerLimit(lo, 3);
    if (std::fabs(hi - lo) < 1e-7)
        hi += 1.0;
    lower = lo;
    upper = hi;
    return true;
}
