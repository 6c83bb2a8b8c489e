// The steps' inline exponential: within glibc's stated error of the true value everywhere,
// and std::exp's value to the bit where the program takes it for std::exp.
#include "membrane/InlineExp.h"
#include "membrane/InlineExp4.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

// Values across the whole range: the steps' arguments (-g dt / C, the rates' (v - v0) / s:
// mostly between -50 and 0), every binade of |x| from 2^-60 to 2^10, the edges of the
// inline range (2^-54, 512) and of the double's (overflow past 709.78, underflow below
// -708.4, zero beyond -745.13), and the values that are not finite.
std::vector<double> Arguments(int count)
{
    std::mt19937_64 engine(5);
    std::uniform_real_distribution<double> step(-50, 0), unit(0.5, 1);
    std::vector<double> x;
    for (int i = 0; i < count; ++i) {
        x.push_back(step(engine));
        const double magnitude = std::ldexp(unit(engine), -60 + i % 71);
        x.push_back(i % 2 ? magnitude : -magnitude);
    }
    for (const double edge : {0x1p-54, 512.0, 709.78, 708.4, 745.13, 745.2, 1000.0})
        for (const double near : {std::nextafter(edge, 0.0), edge, std::nextafter(edge, 2 * edge)})
            for (const double sign : {1.0, -1.0})
                x.push_back(sign * near);
    for (const double special :
         {0.0, -0.0, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::denorm_min()})
        x.push_back(special);
    return x;
}

TEST(InlineExpTest, IsWithinHalfAUnitInTheLastPlaceOfTheTrueValue)
{
    // glibc states 0.509 ulp for its method; long double's exp is 11 bits finer than the
    // error measured.
    double worst = 0;
    for (const double x : Arguments(100000)) {
        const double y = InlineExp(x);
        const long double exact = std::exp(static_cast<long double>(x));
        if (std::isnan(x)) {
            EXPECT_TRUE(std::isnan(y));
            continue;
        }
        if (std::isinf(exact) || exact < std::numeric_limits<double>::min()) {
            EXPECT_EQ(y, static_cast<double>(exact)) << std::hexfloat << x;
            continue;
        }
        const double ulp = std::nextafter(static_cast<double>(exact), INFINITY) - static_cast<double>(exact);
        worst = std::max(worst, static_cast<double>(std::fabs(static_cast<long double>(y) - exact) / ulp));
    }
    EXPECT_LT(worst, 0.52);
}

TEST(InlineExpTest, GivesTheLibrarysValuesToTheBitWhereTheStepsTakeIt)
{
    if (!InlineExpMatchesLibm())
        GTEST_SKIP() << "the C library's exp is not computed with FMA here; the steps call it";
    int differing = 0;
    for (const double x : Arguments(500000)) {
        const double y = InlineExp(x), libm = std::exp(x);
        if (std::bit_cast<std::uint64_t>(y) == std::bit_cast<std::uint64_t>(libm) ||
            (std::isnan(y) && std::isnan(libm)))
            continue;
        if (++differing <= 10)
            ADD_FAILURE() << std::hexfloat << "exp(" << x << "): " << y << ", the library's " << libm;
    }
    EXPECT_EQ(differing, 0);
}

// Four values at a time, the table read by gathers or by loads: each lane the library's
// value to the bit, over the same arguments in every lane position and 10^6 more drawn
// from the potentials' range (-g dt / C of a network step: from -10^-4 to -20).
[[gnu::target("avx2,fma")]] int FourAtATimeDiffering(const std::vector<double>& x)
{
    int differing = 0;
    for (size_t j = 0; j + 4 <= x.size(); ++j) { // every argument in every lane
        const __m256d v = _mm256_loadu_pd(&x[j]);
        alignas(32) double gathered[4], loaded[4];
        _mm256_store_pd(gathered, InlineExp4<true>(v));
        _mm256_store_pd(loaded, InlineExp4<false>(v));
        for (size_t lane = 0; lane < 4; ++lane) {
            const double libm = std::exp(x[j + lane]);
            for (const double y : {gathered[lane], loaded[lane]})
                if (std::bit_cast<std::uint64_t>(y) != std::bit_cast<std::uint64_t>(libm) &&
                    !(std::isnan(y) && std::isnan(libm)) && ++differing <= 10)
                    ADD_FAILURE() << std::hexfloat << "exp(" << x[j + lane] << "): " << y << ", the library's " << libm;
        }
    }
    return differing;
}

TEST(InlineExpTest, FourAtATimeGivesTheLibrarysValuesToTheBitWhereTheStepsTakeIt)
{
    if (!InlineExpMatchesLibm())
        GTEST_SKIP() << "the C library's exp is not computed with FMA here; the steps call it";
    std::vector<double> x = Arguments(100000);
    std::mt19937_64 engine(9);
    std::uniform_real_distribution<double> exponent(-4, std::log10(20.0));
    for (int i = 0; i < 1000000; ++i)
        x.push_back(-std::pow(10.0, exponent(engine)));
    EXPECT_EQ(FourAtATimeDiffering(x), 0);
}

} // namespace
