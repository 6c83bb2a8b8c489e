/*
 * Computes the expected counts of Gaussian, exponential and Poisson mixtures over one bin, steps a
 * pink-noise generator and gives indexed access to a scatter data set. The mixture functions stop
 * at the shortest of their vectors, so surplus weights or parameters are ignored. The scatter
 * accessors share one file-level record, which SetScatterPoints must fill before they return
 * anything but 0.
 */
#include "controls/Statistics.h"

#include "platform/Random.h"

#include <algorithm>
#include <boost/math/distributions/exponential.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

double GaussianArgument(double x, double mean, double sd)
{
    if (sd > 0)
        return (x - mean) / (sd * std::sqrt(2.0));
    // A zero width is a step at the mean.
    const double inf = std::numeric_limits<double>::infinity();
    // An edge exactly at the mean gives 0, so the two bins that meet there each take half the
    // weight: 0.5 w (1 - 0) above it and 0.5 w (0 - -1) below.
    return x > mean ? inf : x < mean ? -inf : 0.0;
}

double Erf(double z)
{
    if (std::isinf(z))
        return z > 0 ? 1.0 : -1.0;
    return boost::math::erf(z);
}

// P(first <= k <= last) without summing long runs; the upper tail through complements.
double PoissonRange(double mean, long long first, long long last)
{
    const boost::math::poisson_distribution<> dist(mean);
    // Up to 64 terms are added directly, which avoids the rounding loss of subtracting two nearly
    // equal cumulative values.
    if (last - first < 64) {
        double sum = 0;
        for (long long k = first; k <= last; ++k)
            sum += boost::math::pdf(dist, double(k));
        return sum;
    }
    const double below = first > 0 ? double(first - 1) : -1.0;
    // Above the mean both cumulative values lie near 1 and their difference loses digits, so the
    // small upper tails are subtracted instead. With mean 50 and the range 100 ... 200, below is
    // 99 and the result is P(k > 99) - P(k > 200).
    if (below >= mean) {
        const double tailFirst = boost::math::cdf(boost::math::complement(dist, below));
        return tailFirst - boost::math::cdf(boost::math::complement(dist, double(last)));
    }
    return boost::math::cdf(dist, double(last)) - (below < 0 ? 0.0 : boost::math::cdf(dist, below));
}

long long RoundCount(double x)
{
    // The clamp keeps huge or infinite edges within what long long can hold.
    return std::llround(std::clamp(x, -1e15, 1e15));
}

} // namespace

double ExpectedGaussianMixture(const std::vector<double>& weights, const std::vector<double>& means,
                               const std::vector<double>& sds, double x1, double x2)
{
    const size_t n = std::min({weights.size(), means.size(), sds.size()});
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += 0.5 * weights[i] *
               (Erf(GaussianArgument(x1, means[i], sds[i])) - Erf(GaussianArgument(x2, means[i], sds[i])));
    return sum;
}

double ExpectedExponential(const std::vector<double>& weights, const std::vector<double>& taus, double x1, double x2)
{
    const size_t n = std::min(weights.size(), taus.size());
    try {
        double sum = 0;
        for (size_t i = 0; i < n; ++i) {
            // A negative tau gives a rate that the distribution rejects by throwing; the catch
            // then makes the whole sum 0, not just this component's share.
            const boost::math::exponential_distribution<> dist(1.0 / taus[i]);
            sum += weights[i] * (boost::math::cdf(dist, x2) - boost::math::cdf(dist, x1));
        }
        return sum;
    } catch (const std::exception&) {
        return 0;
    }
}

double ExpectedPoisson(const std::vector<double>& weights, const std::vector<double>& means, double x1, double x2)
{
    const size_t n = std::min(weights.size(), means.size());
    // Edges from -3.2 to 4.4 become the counts 0 ... 4; a bin wholly below 0 ends with last <
    // first and returns 0.
    const long long first = std::max(0LL, RoundCount(x1));
    const long long last = RoundCount(x2);
    if (last < first)
        return 0;
    try {
        double sum = 0;
        for (size_t i = 0; i < n; ++i) {
            // A component of zero weight is not evaluated, so an unusable mean in it cannot throw
            // away the other components.
            if (weights[i] != 0)
                sum += weights[i] * PoissonRange(means[i], first, last);
        }
        return sum;
    } catch (const std::exception&) {
        return 0;
    }
}

double CPinkNoise::Next(std::mt19937& engine)
{
    struct Stage {
        int below;
        std::int32_t multiplier;
    };
    static const Stage stages[] = {{22347, 14055}, {27917, 12759}, {29523, 10733}, {29942, 12273}, {30007, 15716}};

    std::uniform_int_distribution<int> draw(1, 65535);
    // The first draw chooses the stage and the second its new value; swapping them would change
    // the sequence for a given seed.
    const int r = draw(engine) & 0x7FFF;
    const auto u = std::int16_t(std::uint16_t(draw(engine)));
    for (int i = 0; i < 5; ++i) {
        // The limits are cumulative: r = 25000 fails the first and renews the second stage. From
        // 30007 up no stage is renewed and the previous value repeats.
        if (r < stages[i].below) {
            const std::int32_t next =
                std::int32_t(std::uint32_t(std::int32_t(u)) * std::uint32_t(stages[i].multiplier));
            // Swaps the stage's old contribution for the new one, so m_sum stays the total of all
            // five without adding them again.
            m_sum += std::uint32_t(next) - std::uint32_t(m_contributions[i]);
            m_contributions[i] = next;
            break;
        }
    }
    // The multipliers add up to 65536, so the upper 16 bits of the sum span the full signed range
    // and the result lies within about -3.86 ... 3.86.
    return double(std::int16_t(std::uint16_t(std::int32_t(m_sum) >> 16))) / 8500.0;
}

double PinkNoise()
{
    static CPinkNoise noise;
    return noise.Next(RandomEngine());
}

namespace {
struct ScatterPoints {
    const float* x = nullptr;
    const float* y = nullptr;
    const float* z = nullptr;
    int count = 0;
} g_scatter;

double Element(const float* values, int i)
{
    // A null array also reads as 0, so a data set may leave out a coordinate.
    return values && i >= 0 && i < g_scatter.count ? double(values[i]) : 0.0;
}
} // namespace

void SetScatterPoints(const float* x, const float* y, const float* z, int count)
{
    // One count bounds all three arrays, so each non-null one needs at least that many elements.
    g_scatter = {x, y, z, std::max(0, count)};
}

double ScatterPointX(int i)
{
    return Element(g_scatter.x, i);
}

double ScatterPointY(int i)
{
    return Element(g_scatter.y, i);
}

double ScatterPointZ(int i)
{
    return Element(g_scatter.z, i);
}
