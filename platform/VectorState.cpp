/*
 * Runs the AVX instruction that zeroes the upper register halves, if the processor has it.
 */
#include "platform/VectorState.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace {

// The target attribute allows AVX in this function alone.
__attribute__((target("avx"))) void VectorStateZeroUpper()
{
    _mm256_zeroupper();
}

const bool kVectorStateHasAvx = __builtin_cpu_supports("avx");

} // namespace

void ClearUpperVectorState()
{
    if (kVectorStateHasAvx)
        VectorStateZeroUpper();
}
#else
void ClearUpperVectorState() {}
#endif
