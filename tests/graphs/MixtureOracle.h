// The independent optimum of a dwell-time fit: dlib's bounded BOBYQA over the same
// log-likelihood. Heavy headers: include it in one file of a test program, compiled alone.
#pragma once

#include "graphs/HistFitData.h"

#include <dlib/optimization.h>

#include <cmath>
#include <vector>

// The maximum of the likelihood by BOBYQA over ln tau and weights in [1e-4, 1].
inline double OracleLogLikelihood(const cHistFitData& data, const std::vector<double>& taus,
                                  const std::vector<double>& weights)
{
    const long n = long(2 * taus.size());
    dlib::matrix<double, 0, 1> x(n), lower(n), upper(n);
    for (size_t j = 0; j < taus.size(); ++j) {
        x(long(2 * j)) = std::log(taus[j]);
        x(long(2 * j + 1)) = weights[j];
        lower(long(2 * j)) = std::log(1e-3);
        upper(long(2 * j)) = std::log(1e4);
        lower(long(2 * j + 1)) = 1e-4;
        upper(long(2 * j + 1)) = 1.0;
    }
    const auto negative = [&](const dlib::matrix<double, 0, 1>& at) {
        std::vector<double> p(size_t(at.size()));
        for (long i = 0; i < at.size(); i += 2) {
            p[size_t(i)] = std::exp(at(i));
            p[size_t(i + 1)] = at(i + 1);
        }
        return -data.LogLikelihood(p);
    };
    return -dlib::find_min_bobyqa(negative, x, 2 * n + 1, lower, upper, 0.05, 1e-10, 100000);
}
