// Seeded durations drawn from a mixture of exponentials, for the tests of dwell-time fits.
#pragma once

#include <cmath>
#include <random>
#include <vector>

// n durations of the mixture: time constants taus (ms) in proportions weights.
inline std::vector<double> MixtureSample(const std::vector<double>& taus, const std::vector<double>& weights, int n,
                                         unsigned seed)
{
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::vector<double> values(static_cast<size_t>(n));
    for (double& v : values) {
        double pick = uniform(engine);
        size_t j = 0;
        while (j + 1 < taus.size() && pick >= weights[j])
            pick -= weights[j++];
        v = -taus[j] * std::log1p(-uniform(engine));
    }
    return values;
}
