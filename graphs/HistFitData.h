// A histogram's counts as the data of a fit of a mixture of exponential distributions
// (dwell times): the log-likelihood of a parameter vector, that of the "perfect" model
// which predicts every count exactly, and the information criteria. The parameter
// vector holds (time constant, weight) pairs, time constants in ms; the weights need
// not sum to 1.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class cHistFitData {
public:
    // Model types: bins of duration, or of the base-10 logarithm of duration.
    enum { kLinearBins = 2, kLogBins = 3 };

    // events: the number of values counted into the bins.
    cHistFitData(int modelType, int events, std::span<const float> bins, double lower, double upper);

    // The multinomial log-likelihood of the counts under the mixture restricted to the
    // histogram's range; the most negative double for a vector with no pair, a time
    // constant not above 0, a negative weight or no positive weight.
    double LogLikelihood(std::span<const double> params) const;
    // The log-likelihood, the corrected Akaike criterion and the Bayesian criterion,
    // both counting the events as the observations.
    void GoodnessOfFit(std::span<const double> params, double& logLikelihood, double& aicc, double& bic) const;

    // A snapshot: what it was built from stays as it was.
    const int m_nModelType;
    const std::vector<float> m_bins;
    const int m_nEvents;
    const double m_dUpper;
    const double m_dLower;
    double m_dPerfectLogLikelihood;

private:
    struct Component {
        double tau;
        double logWeight;
    };
    // ln of the mixture's probability between durations a and b.
    static double LogProbability(const std::vector<Component>& mixture, double a, double b);

    std::vector<double> m_edges;        // the bins' edges as durations (ms), none below 0
    std::vector<std::int64_t> m_counts; // the whole counts
    double m_dTotal = 0.0;              // their whole total
};

// Counts rounded half away from zero.
std::int64_t WholeCount(double count);

// The result of a fit: the (time constant, weight) pairs with the weights summing to 1,
// their log-likelihood, and what the search took.
struct MixtureFit {
    std::vector<double> params;
    double logLikelihood = 0.0;
    int evaluations = 0;
    int iterations = 0;
    bool converged = false;
};

// The maximum-likelihood mixture from start (pairs as above), searched over the logs of
// the time constants and bounded weights.
MixtureFit FitExponentialMixture(const cHistFitData& data, std::span<const double> start);
