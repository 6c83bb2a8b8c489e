// Counts the heap allocations a benchmark makes while g_counting is set: the program
// that includes this header (in one file only) replaces the global operator new.
#pragma once

#include <cstdlib>
#include <new>

inline long g_allocations = 0;
inline bool g_counting = false;

void* operator new(std::size_t n)
{
    if (g_counting)
        ++g_allocations;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
