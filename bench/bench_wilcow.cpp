// The Wilson-Cowan step for circuits of 1, 10 and 100 default units, each unit's E driving
// the next unit's E and I and its I inhibiting the next unit's E (a ring), through the
// model data's Step, against a bare loop of the same Runge-Kutta scheme on plain arrays
// made once. Both report ns_per_unit_step; the data's run also counts heap allocations
// while it steps (it must make none).
#include "CountAllocations.h"

#include "models/wilcow/WilCowData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Both benchmarks run this many steps per iteration and Report multiplies by it, so a loop of
// another length would skew the figure.
constexpr int kSteps = 1000;
constexpr double kDt = 0.05;

struct RingCx {
    int source, target, sourcePart, targetPart, type;
};

// The modulo closes the ring: with 10 units, unit 9 drives unit 0. The last field picks the
// weight; in Bare it indexes w, where entry 4 is 20 and entries 5 and 6 are 1.
std::vector<RingCx> Ring(int n)
{
    std::vector<RingCx> cxs;
    // A lone unit would be its own successor, so it gets no connexions.
    if (n < 2)
        return cxs;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        cxs.push_back({i, j, WC_E, WC_E, 4});
        cxs.push_back({i, j, WC_E, WC_I, 5});
        cxs.push_back({i, j, WC_I, WC_E, 6});
    }
    return cxs;
}

void Report(benchmark::State& state, int units)
{
    // The rate divides the unit steps by the measured time and the inversion turns that into time
    // per unit step. Three iterations with 10 units count as 3 * 1000 * 10 = 30,000.
    state.counters["ns_per_unit_step"] = benchmark::Counter(double(state.iterations()) * kSteps * units,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_WilCowDataStep(benchmark::State& state)
{
    const int n = int(state.range(0));
    CWilCowData data;
    // Starts at 1 because the data already holds unit 0.
    for (int i = 1; i < n; ++i) {
        auto unit = std::make_unique<CWilCowUnit>();
        unit->y = 100 + 50 * i;
        data.AddUnit(std::move(unit));
    }
    for (const RingCx& c : Ring(n))
        data.AddConnection(std::make_unique<CWilCowCx>(c.source, c.target, c.sourcePart, c.targetPart, c.type));
    data.m_dStep = kDt;
    long allocations = 0;
    for (auto _ : state) {
        // InitRun stays outside both the timing and the allocation count, so the figures cover the
        // steps alone.
        state.PauseTiming();
        data.InitRun();
        state.ResumeTiming();
        g_counting = true;
        for (int k = 0; k < kSteps; ++k)
            data.Step(false);
        g_counting = false;
        benchmark::DoNotOptimize(data.Unit(0).m_dAct[WC_E]);
        allocations += g_allocations;
        // Zeroed once added, or the next iteration would count these again.
        g_allocations = 0;
    }
    Report(state, n);
    state.counters["allocations"] = double(allocations);
}
BENCHMARK(BM_WilCowDataStep)->Arg(1)->Arg(10)->Arg(100);

// The same model written out plainly: parameters in arrays by part, the connexions in a
// flat array, the four stages in vectors made once.
struct Bare {
    int n;
    std::vector<double> tau, slope, theta, tonic, offset, ceiling, exc, inh, x, k1, k2, k3, k4, t;
    double w[26];
    int self[4];
    std::vector<RingCx> cxs;

    explicit Bare(int units) : n(units), cxs(Ring(units))
    {
        const double weights[26] = {16, 15, 12, 3, 20, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
        std::copy(std::begin(weights), std::end(weights), w);
        for (int i = 0; i < 4; ++i)
            self[i] = i;
        for (auto* v : {&tau, &slope, &theta, &tonic, &offset, &ceiling, &exc, &inh, &x, &k1, &k2, &k3, &k4, &t})
            v->assign(size_t(2 * n), 0.0);
        for (int i = 0; i < n; ++i) {
            const double a[2] = {1.3, 2.0}, th[2] = {4.0, 3.7}, p[2] = {1.7, 0.0};
            for (int q = 0; q < 2; ++q) {
                tau[size_t(2 * i + q)] = 8.0;
                slope[size_t(2 * i + q)] = a[q];
                theta[size_t(2 * i + q)] = th[q];
                tonic[size_t(2 * i + q)] = p[q];
                // The logistic at zero net input, subtracted in Derivative so that no input gives
                // no drive. For E it is 1 / (1 + exp(1.3 * 4.0)), about 0.0055, leaving a ceiling
                // near 0.9945.
                offset[size_t(2 * i + q)] = 1.0 / (1.0 + std::exp(a[q] * th[q]));
                ceiling[size_t(2 * i + q)] = 1.0 - offset[size_t(2 * i + q)];
            }
            x[size_t(2 * i)] = 0.2;
            x[size_t(2 * i + 1)] = 0.11;
        }
    }

    void Derivative(const double* y, double* dy)
    {
        // The sums build up connexion by connexion, so the previous stage's totals must go first.
        std::fill(exc.begin(), exc.end(), 0.0);
        std::fill(inh.begin(), inh.end(), 0.0);
        // targetPart serves as the offset within a unit, which relies on WC_E being 0 and WC_I
        // being 1.
        for (const RingCx& c : cxs) {
            if (c.sourcePart == WC_E)
                exc[size_t(2 * c.target + c.targetPart)] += w[c.type] * y[2 * c.source];
            else
                inh[size_t(2 * c.target + c.targetPart)] += w[c.type] * y[2 * c.source + 1];
        }
        for (int i = 0; i < n; ++i) {
            const double E = y[2 * i], I = y[2 * i + 1];
            const size_t e = size_t(2 * i), h = e + 1;
            const double xe = w[self[0]] * E - w[self[2]] * I + tonic[e] + exc[e] - inh[e] - theta[e];
            const double xi = w[self[1]] * E - w[self[3]] * I + tonic[h] + exc[h] - inh[h] - theta[h];
            const double se = 1.0 / (1.0 + std::exp(-slope[e] * xe));
            const double si = 1.0 / (1.0 + std::exp(-slope[h] * xi));
            dy[e] = ((se - offset[e]) * (ceiling[e] - E) - E) / tau[e];
            dy[h] = ((si - offset[h]) * (ceiling[h] - I) - I) / tau[h];
        }
    }

    // Every trial state in t starts from x, so x must not change until all four slopes are known.
    // The final weights 1/6, 1/3, 1/3 and 1/6 add up to 1.
    void Step(double dt)
    {
        const size_t m = x.size();
        Derivative(x.data(), k1.data());
        for (size_t i = 0; i < m; ++i)
            t[i] = x[i] + dt / 2 * k1[i];
        Derivative(t.data(), k2.data());
        for (size_t i = 0; i < m; ++i)
            t[i] = x[i] + dt / 2 * k2[i];
        Derivative(t.data(), k3.data());
        for (size_t i = 0; i < m; ++i)
            t[i] = x[i] + dt * k3[i];
        Derivative(t.data(), k4.data());
        for (size_t i = 0; i < m; ++i)
            x[i] = x[i] + dt * (k1[i] / 6 + k2[i] / 3 + k3[i] / 3 + k4[i] / 6);
    }
};

void BM_WilCowBareLoop(benchmark::State& state)
{
    const int n = int(state.range(0));
    Bare bare(n);
    for (auto _ : state) {
        // x carries on from one iteration to the next; only the first starts from 0.2 and 0.11.
        for (int k = 0; k < kSteps; ++k)
            bare.Step(kDt);
        benchmark::DoNotOptimize(bare.x[0]);
    }
    Report(state, n);
}
BENCHMARK(BM_WilCowBareLoop)->Arg(1)->Arg(10)->Arg(100);

} // namespace

BENCHMARK_MAIN();
