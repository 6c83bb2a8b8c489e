// Expected bin counts of fitted distributions for the histogram fits, and pink noise.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

// Sum over components of 0.5 w (erf((x1 - mean) / (sd sqrt 2)) - erf((x2 - mean) / (sd sqrt 2)));
// callers pass the upper bin edge as x1.
double ExpectedGaussianMixture(const std::vector<double>& weights, const std::vector<double>& means,
                               const std::vector<double>& sds, double x1, double x2);
// Sum over components of w (F(x2) - F(x1)), F the exponential distribution with rate 1 / tau;
// 0 when the distribution cannot be evaluated.
double ExpectedExponential(const std::vector<double>& weights, const std::vector<double>& taus, double x1, double x2);
// Sum over components of w times the Poisson probabilities of round(x1) ... round(x2);
// counts below 0 have no probability.
double ExpectedPoisson(const std::vector<double>& weights, const std::vector<double>& means, double x1, double x2);

// A pink-noise sequence: five stages, one of which a draw may renew, summed in 32-bit
// integer arithmetic.
class CPinkNoise {
public:
    // The next value; takes two draws from the engine.
    double Next(std::mt19937& engine);

private:
    std::int32_t m_contributions[5] = {0, 0, 0, 0, 0};
    std::uint32_t m_sum = 0; // wraps as the generator expects
};

// The next value of the program's pink-noise sequence, kept for the program's life
// (draws from the shared engine).
double PinkNoise();

// Point accessors of the 3-D scatter graph: element i of the current data set's arrays,
// 0 outside them. The data is not owned and must outlive its use.
void SetScatterPoints(const float* x, const float* y, const float* z, int count);
double ScatterPointX(int i);
double ScatterPointY(int i);
double ScatterPointZ(int i);
