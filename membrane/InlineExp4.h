// InlineExp of four values at once with AVX2 and FMA, for the .cpp files that step many
// neurons' exponentials together (not for headers: it brings in the intrinsics).
#pragma once

#include "membrane/InlineExp.h"

#include <immintrin.h>

#include <cmath>
#include <cstdint>

// InlineExp of four values: the same operations on each; a value outside its range
// from the library, as InlineExp takes it. The table is read by gathers (kGather), or
// by a load of each value's pair of entries, which takes fewer cycles where gathers are
// slow (AMD's processors before Zen 4).
template <bool kGather = true> [[gnu::target("avx2,fma"), gnu::always_inline]] inline __m256d InlineExp4(__m256d x)
{
    using namespace InlineExpDetail;
    const __m256i exponent = _mm256_and_si256(_mm256_srli_epi64(_mm256_castpd_si256(x), 52), _mm256_set1_epi64x(0x7ff));
    const __m256i outside = _mm256_or_si256(_mm256_cmpgt_epi64(_mm256_set1_epi64x(kLowest), exponent),
                                            _mm256_cmpgt_epi64(exponent, _mm256_set1_epi64x(kLowest + kRange - 1)));
    const __m256d shifted = _mm256_fmadd_pd(x, _mm256_set1_pd(kInvLn2N), _mm256_set1_pd(kShift));
    const __m256i k = _mm256_castpd_si256(shifted);
    const __m256d kd = _mm256_sub_pd(shifted, _mm256_set1_pd(kShift));
    __m256d r = _mm256_fmadd_pd(kd, _mm256_set1_pd(kNegLn2HiN), x);
    r = _mm256_fmadd_pd(kd, _mm256_set1_pd(kNegLn2LoN), r);
    const __m256i i = _mm256_slli_epi64(_mm256_and_si256(k, _mm256_set1_epi64x(kTableSize - 1)), 1);
    const auto* table = reinterpret_cast<const long long*>(kTable);
    __m256i tailBits, scaleBits;
    if constexpr (kGather) {
        tailBits = _mm256_i64gather_epi64(table, i, 8);
        scaleBits = _mm256_i64gather_epi64(table + 1, i, 8);
    } else {
        const __m128i low = _mm256_castsi256_si128(i), high = _mm256_extracti128_si256(i, 1);
        const auto pair = [table](long long at) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(table + at));
        };
        const __m256i p02 = _mm256_inserti128_si256(_mm256_castsi128_si256(pair(_mm_cvtsi128_si64(low))),
                                                    pair(_mm_cvtsi128_si64(high)), 1);
        const __m256i p13 = _mm256_inserti128_si256(_mm256_castsi128_si256(pair(_mm_extract_epi64(low, 1))),
                                                    pair(_mm_extract_epi64(high, 1)), 1);
        tailBits = _mm256_unpacklo_epi64(p02, p13);
        scaleBits = _mm256_unpackhi_epi64(p02, p13);
    }
    const __m256d tail = _mm256_castsi256_pd(tailBits);
    const __m256d scale = _mm256_castsi256_pd(_mm256_add_epi64(scaleBits, _mm256_slli_epi64(k, 45)));
    const __m256d r2 = _mm256_mul_pd(r, r);
    __m256d sum =
        _mm256_fmadd_pd(_mm256_fmadd_pd(r, _mm256_set1_pd(kC3), _mm256_set1_pd(kC2)), r2, _mm256_add_pd(tail, r));
    sum = _mm256_fmadd_pd(_mm256_mul_pd(r2, r2), _mm256_fmadd_pd(r, _mm256_set1_pd(kC5), _mm256_set1_pd(kC4)), sum);
    __m256d y = _mm256_fmadd_pd(scale, sum, scale);
    if (!_mm256_testz_si256(outside, outside)) {
        alignas(32) double xs[4], ys[4];
        alignas(32) std::int64_t out[4];
        _mm256_store_pd(xs, x);
        _mm256_store_pd(ys, y);
        _mm256_store_si256(reinterpret_cast<__m256i*>(out), outside);
        for (int j = 0; j < 4; ++j)
            if (out[j])
                ys[j] = std::exp(xs[j]);
        y = _mm256_load_pd(ys);
    }
    return y;
}
