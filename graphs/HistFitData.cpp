#include "graphs/HistFitData.h"

#include "graphs/DirectionSet.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// The search's box: time constants from 1e-9 to 1e12 ms, weights 1 / (1 + e^-v) with v
// within +-40. Outside it the objective rises, so that no line search runs off along a
// direction in which the likelihood no longer changes.
const double kLogTauLow = std::log(1e-9);
const double kLogTauHigh = std::log(1e12);
constexpr double kWeightBound = 40.0;
// What the search sees where the likelihood is minus infinity: worse than any point.
constexpr double kWorstObjective = 1e300;

double Logistic(double v)
{
    return 1.0 / (1.0 + std::exp(-v));
}

// The search's point to (time constant, weight) pairs, held in the box; the squared
// distance outside the box.
double PairsFromSearch(const std::vector<double>& x, std::vector<double>& pairs)
{
    double outside = 0.0;
    pairs.resize(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        const bool weight = i % 2 == 1;
        const double low = weight ? -kWeightBound : kLogTauLow, high = weight ? kWeightBound : kLogTauHigh;
        const double held = std::clamp(x[i], low, high);
        outside += (x[i] - held) * (x[i] - held);
        pairs[i] = weight ? Logistic(held) : std::exp(held);
    }
    return outside;
}

} // namespace

std::int64_t WholeCount(double count)
{
    const double held = std::clamp(count, -9.0e18, 9.0e18);
    return std::int64_t(held < 0 ? held - 0.5 : held + 0.5);
}

cHistFitData::cHistFitData(int modelType, int events, std::span<const float> bins, double lower, double upper)
    : m_nModelType(modelType), m_bins(bins.begin(), bins.end()), m_nEvents(events), m_dUpper(upper), m_dLower(lower)
{
    double total = 0.0, sum = 0.0;
    for (float bin : m_bins) {
        total += bin;
        const std::int64_t c = WholeCount(bin);
        m_counts.push_back(c);
        if (c >= 1)
            sum += double(c) * std::log(double(c));
    }
    m_dTotal = double(WholeCount(total));
    const double n = m_dTotal;
    // Without counts there is nothing to predict; without an event count, the counts are the events.
    const double e = m_nEvents > 0 ? double(m_nEvents) : n;
    m_dPerfectLogLikelihood = n > 0 ? sum - n * (std::log(n / e) + std::log(n)) : 0.0;

    const double width = (upper - lower) / double(m_bins.size());
    for (size_t i = 0; i <= m_bins.size(); ++i) {
        const double edge = i == m_bins.size() ? upper : lower + double(i) * width;
        const double t = modelType == kLogBins ? std::pow(10.0, edge) : edge;
        m_edges.push_back(std::max(t, 0.0)); // no duration is negative
    }
}

double cHistFitData::LogProbability(const std::vector<Component>& mixture, double a, double b)
{
    // Each component's share in its survival form, e^(-a/tau) (1 - e^(-(b-a)/tau)), summed
    // as logarithms: a difference of two distribution values is 0 in the far tail.
    double largest = -HUGE_VAL, sum = 0.0; // the sum is of e^(term - largest)
    for (const Component& c : mixture) {
        const double term = c.logWeight - a / c.tau + std::log(-std::expm1(-(b - a) / c.tau));
        if (term > largest) {
            sum = sum * std::exp(largest - term) + 1.0;
            largest = term;
        } else if (term > -HUGE_VAL) {
            sum += std::exp(term - largest);
        }
    }
    return std::isfinite(largest) ? largest + std::log(sum) : largest;
}

double cHistFitData::LogLikelihood(std::span<const double> params) const
{
    std::vector<Component> mixture;
    for (size_t j = 0; j + 1 < params.size(); j += 2) {
        const double tau = params[j], w = params[j + 1];
        if (!(tau > 0) || !(w >= 0))
            return -DBL_MAX;
        if (w > 0)
            mixture.push_back({tau, std::log(w)});
    }
    if (mixture.empty())
        return -DBL_MAX;
    if (m_dTotal == 0)
        return 0.0;
    const double inRange = LogProbability(mixture, m_edges.front(), m_edges.back());
    if (!std::isfinite(inRange))
        return -DBL_MAX; // the mixture puts nothing in the range
    double ll = -m_dTotal * inRange;
    for (size_t i = 0; i < m_counts.size(); ++i)
        if (m_counts[i] >= 1)
            ll += double(m_counts[i]) * LogProbability(mixture, m_edges[i], m_edges[i + 1]);
    return ll;
}

void cHistFitData::GoodnessOfFit(std::span<const double> params, double& logLikelihood, double& aicc, double& bic) const
{
    logLikelihood = LogLikelihood(params);
    const double p = double(params.size()), k = p - 1.0, n = double(m_nEvents);
    aicc = n - k - 1.0 == 0.0 ? 0.0 : 2.0 * k - 2.0 * logLikelihood + 2.0 * p * k / (n - k - 1.0);
    bic = n == 0 ? 0.0 : k * std::log(n) - 2.0 * logLikelihood;
}

MixtureFit FitExponentialMixture(const cHistFitData& data, std::span<const double> start)
{
    const size_t pairs = start.size() / 2;
    double weights = 0.0;
    for (size_t j = 0; j < pairs; ++j)
        weights += std::max(start[2 * j + 1], 0.0);
    std::vector<double> x(2 * pairs);
    for (size_t j = 0; j < pairs; ++j) {
        x[2 * j] = std::log(std::clamp(start[2 * j], 1e-9, 1e12));
        const double share = weights > 0 ? std::clamp(start[2 * j + 1] / weights, 1e-12, 1.0 - 1e-12) : 0.5;
        x[2 * j + 1] = std::log(share / (1.0 - share));
    }
    std::vector<double> trial;
    const MinimiseObjective objective = [&](const std::vector<double>& at) {
        const double outside = PairsFromSearch(at, trial);
        const double ll = data.LogLikelihood(trial);
        return (ll > -DBL_MAX && std::isfinite(ll) ? -ll : kWorstObjective) + outside;
    };
    const MinimiseResult found = MinimiseDirectionSet(objective, x);

    MixtureFit fit;
    PairsFromSearch(found.x, fit.params);
    double sum = 0.0;
    for (size_t j = 0; j < pairs; ++j)
        sum += fit.params[2 * j + 1];
    for (size_t j = 0; j < pairs; ++j)
        fit.params[2 * j + 1] /= sum;
    fit.logLikelihood = data.LogLikelihood(fit.params);
    fit.evaluations = found.evaluations;
    fit.iterations = found.iterations;
    fit.converged = found.converged;
    return fit;
}
