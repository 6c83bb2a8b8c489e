// The exponential of the neurons' steps, computed inline. A step of a network neuron
// takes one exponential (an HH-type neuron's gates nine more), and a call to the C
// library's exp for each left the processor waiting on the calls one after another.
// InlineExp computes exp as glibc does on a processor with FMA and AVX2 (a table of
// 2^(k/128), a polynomial, its multiply-adds fused), so its values are std::exp's there
// to the bit; InlineExpMatchesLibm tells whether they are here. Every multiply-add fused
// here is written as std::fma: the values are the same with or without FMA instructions,
// but only a function that has them (target "avx2,fma") computes it in a few of them.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace InlineExpDetail {
constexpr int kTableSize = 128;
extern const std::uint64_t kTable[2 * kTableSize];
// |x| from 2^-54 to 512 (biased exponents from kLowest on, kRange of them); the rest
// (tiny, huge, infinite, not a number) from the library.
constexpr std::uint32_t kLowest = 0x3c9, kRange = 0x3f;
// x = k ln2/128 + r, |r| <= ln2/256; exp(x) = 2^(k/128) exp(r).
constexpr double kInvLn2N = 0x1.71547652b82fep+7, kShift = 0x1.8p52;
constexpr double kNegLn2HiN = -0x1.62e42fefa0000p-8, kNegLn2LoN = -0x1.cf79abc9e3b3ap-47;
constexpr double kC2 = 0x1.ffffffffffdbdp-2, kC3 = 0x1.555555555543cp-3;
constexpr double kC4 = 0x1.55555cf172b91p-5, kC5 = 0x1.1111167a4d017p-7;
} // namespace InlineExpDetail

[[gnu::always_inline]] inline double InlineExp(double x)
{
    using namespace InlineExpDetail;
    if (((std::uint32_t(std::bit_cast<std::uint64_t>(x) >> 52) & 0x7ff) - kLowest) >= kRange)
        return std::exp(x);
    const double shifted = std::fma(x, kInvLn2N, kShift);
    const std::uint64_t k = std::bit_cast<std::uint64_t>(shifted);
    const double kd = shifted - kShift;
    double r = std::fma(kd, kNegLn2HiN, x);
    r = std::fma(kd, kNegLn2LoN, r);
    const size_t i = 2 * size_t(k % InlineExpDetail::kTableSize);
    const double tail = std::bit_cast<double>(kTable[i]);
    const double scale = std::bit_cast<double>(kTable[i + 1] + (k << 45));
    const double r2 = r * r;
    double sum = std::fma(std::fma(r, kC3, kC2), r2, tail + r);
    sum = std::fma(r2 * r2, std::fma(r, kC5, kC4), sum);
    return std::fma(scale, sum, scale);
}

// Whether InlineExp gives std::exp's values on this processor (asked once): it has FMA and
// AVX2, and sample values agree to the bit.
bool InlineExpMatchesLibm();

// The exponentials of a step, as a template argument: the library's, or InlineExp (only
// where InlineExpMatchesLibm, in a function with FMA instructions).
struct LibmExp {
    static double Exp(double x) { return std::exp(x); }
};
struct FusedExp {
    [[gnu::always_inline]] static double Exp(double x) { return InlineExp(x); }
};
