// A derivative-free minimiser: Powell's direction-set method, each line search a
// golden-section bracketing followed by Brent's parabolic search. The histogram fits
// minimise the negative log-likelihood with it.
#pragma once

#include <functional>
#include <vector>

using MinimiseObjective = std::function<double(const std::vector<double>&)>;

struct MinimiseResult {
    std::vector<double> x; // the best point reached
    double value = 0.0;    // the objective there
    int iterations = 0;    // passes over every direction
    int evaluations = 0;
    // False when a line search failed or the passes ran out before the objective settled.
    bool converged = false;
};

// Minimises f from start. A pass over all directions that improves f by less than
// ftol x |f| ends the search; so does a failed line search, or 1000 passes.
MinimiseResult MinimiseDirectionSet(const MinimiseObjective& f, std::vector<double> start, double ftol = 1e-8);
