// The signal the trace benchmarks record: a membrane-potential-like wave with noise and
// spikes, different for every trace and sweep.
#pragma once

#include <cmath>

inline float Sample(int trace, int sweep, int k)
{
    const double t = k * 0.01;
    const double spike = std::fmod(t + trace * 3.0 + sweep, 40.0) < 1.0 ? 90.0 : 0.0;
    return float(-65.0 + 10.0 * std::sin(t * 0.3 + trace) + spike + ((k * 7919) % 13) * 0.2);
}
