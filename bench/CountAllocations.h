// Counts every malloc, calloc and realloc of the process while g_counting is set: Qt's and
// the libraries' as well as operator new, so that a string formatted in a model's step
// shows too. Included by one file of a benchmark program, which it gives the wrappers.
#pragma once

#include <cstddef>

inline long g_allocations = 0;
inline bool g_counting = false;

// glibc's own allocator behind counting wrappers; every library in the process calls these.
extern "C" {
void* __libc_malloc(std::size_t n);
void* __libc_calloc(std::size_t count, std::size_t n);
void* __libc_realloc(void* p, std::size_t n);
void __libc_free(void* p);

void* malloc(std::size_t n) noexcept
{
    if (g_counting)
        ++g_allocations;
    return __libc_malloc(n);
}

void* calloc(std::size_t count, std::size_t n) noexcept
{
    if (g_counting)
        ++g_allocations;
    return __libc_calloc(count, n);
}

void* realloc(void* p, std::size_t n) noexcept
{
    if (g_counting)
        ++g_allocations;
    return __libc_realloc(p, n);
}

void free(void* p) noexcept
{
    __libc_free(p);
}
}
