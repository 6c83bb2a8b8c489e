#include "platform/Random.h"

namespace {
unsigned int g_crtSeed = 1;
}

void CrtSrand(unsigned int seed)
{
    g_crtSeed = seed;
}

// The linear congruential generator of the historical C runtime, so stochastic models
// see the same range and granularity they were tuned with.
int CrtRand()
{
    g_crtSeed = g_crtSeed * 214013u + 2531011u;
    return int((g_crtSeed >> 16) & 0x7FFF);
}

std::mt19937& RandomEngine()
{
    static std::mt19937 engine; // default seed until start-up reseeds it
    return engine;
}
