// The bytes the heap holds in use now, for tests that a heap stays flat: exact under the
// address sanitizer, the allocator's own count otherwise (mapped blocks included).
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define AXONETTA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AXONETTA_ASAN 1
#endif
#endif
#ifdef AXONETTA_ASAN
// Declared here: GCC ships no allocator_interface.h, its run-time library has the call.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

inline std::size_t LiveHeapBytes()
{
#ifdef AXONETTA_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}
