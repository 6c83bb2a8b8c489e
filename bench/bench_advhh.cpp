// The advanced HH model's default sweep (current clamp, 30 ms at 0.01 ms: the fast Na
// and delayed rectifier K channels, the nicotinic synapse type every 20 ms from 10 ms,
// the 2 nA pulse at 1 ms, the eight default traces stored) run whole through the model
// data, against a bare loop of the same scheme (exponential relaxation of the gates,
// exponential Euler of the potential, the square synaptic train with facilitation)
// that keeps its state in locals and stores the same eight values into arrays made once,
// and beside the Hodgkin-Huxley model's own default sweep (1000 steps). Each reports
// ns_per_step; the data's runs also count heap allocations while they step.
//
// The adaptive step: the same sweep with the adaptive step, its step count and the time
// per simulated millisecond, beside the fixed step's time per simulated millisecond.
#include "CountAllocations.h"

#include "membrane/ChanGate.h"
#include "models/advhh/AdvHHData.h"
#include "models/hh/HHData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int kSteps = 3000;
constexpr double kDt = 0.01;

void Clear(CAdvHHData& data)
{
    for (const auto& trace : data.m_traces)
        trace->ClearSweeps();
    data.m_sampleTimes.clear();
}

void RunModel(benchmark::State& state, int adaptive)
{
    CAdvHHData data;
    data.m_bAdaptive = adaptive;
    data.BuildTraces(false);
    long allocations = 0;
    double simulated = 0;
    long steps = 0;
    for (auto _ : state) {
        data.BeginSweep();
        g_counting = true;
        data.RunSweep();
        g_counting = false;
        benchmark::DoNotOptimize(data.m_neuron.m_dV);
        steps += data.m_nSteps;
        simulated += data.m_dTime;
        state.PauseTiming();
        Clear(data);
        allocations += g_allocations;
        g_allocations = 0;
        state.ResumeTiming();
    }
    state.counters["ns_per_step"] =
        benchmark::Counter(double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["ns_per_sim_ms"] =
        benchmark::Counter(simulated, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["steps_per_sweep"] = double(steps) / double(state.iterations());
    state.counters["allocations"] = double(allocations);
}

void BM_AdvHHDataSweep(benchmark::State& state)
{
    RunModel(state, 0);
}
BENCHMARK(BM_AdvHHDataSweep);

void BM_AdvHHAdaptiveSweep(benchmark::State& state)
{
    RunModel(state, 1);
}
BENCHMARK(BM_AdvHHAdaptiveSweep);

// ---- The same sweep written out plainly ----

// The parameters come in at run time, as the data's do, so that the compiler folds
// nothing the data cannot fold.
struct Parameters {
    double area, cm, gL, eL, gNa, eNa, gK, eK, gSyn, eSyn, stim, v0;
};

inline void Relax(double& x, double a, double b, double dt)
{
    const double inf = a / (a + b);
    x = inf + (x - inf) * std::exp(-(a + b) * dt);
}

struct Gates {
    double m, h, n;
};

inline void Advance(Gates& g, double v, double dt)
{
    const double am = -0.1 * (v + 45) / (std::exp((v + 45) / -10) - 1);
    const double bm = 4 * std::exp((v + 70) / -18);
    const double ah = 0.07 * std::exp((v + 70) / -20);
    const double bh = 1 / (std::exp((v + 40) / -10) + 1);
    const double an = -0.01 * (v + 60) / (std::exp((v + 60) / -10) - 1);
    const double bn = 0.125 * std::exp((v + 70) / -80);
    Relax(g.m, am, bm, dt);
    Relax(g.h, ah, bh, dt);
    Relax(g.n, an, bn, dt);
}

void BareSweep(const Parameters& p, float* out[8])
{
    const double cap = p.cm * p.area, gL = p.gL * p.area, gNaMax = p.gNa * p.area, gKMax = p.gK * p.area;
    const double peak = p.gSyn * p.area;
    double v = p.v0;
    Gates g{0, 0, 0};
    {
        // Steady state at the start: a very long relaxation.
        Advance(g, v, 1e6);
    }
    // The synaptic train: events of 2 ms every 20 ms from 10 ms, facilitation 1.3 / 20 ms.
    double facil = 0, lastEnd = -1, amplitude = 0, next = 10;
    bool inEvent = false;
    double t = 0;
    for (int k = 1; k <= kSteps; ++k) {
        t += kDt;
        const double stim = t >= 1 && t < 1.5 ? p.stim : 0.0;
        if (t > next) {
            if (inEvent) {
                inEvent = false;
                lastEnd = t;
                facil += 0.3;
            }
            const double phase = std::fmod(t - 10, 20);
            if (phase < 2) {
                inEvent = true;
                facil *= std::exp((lastEnd - t) / 20);
                amplitude = peak * (facil + 1);
                next = t + (2 - phase);
            } else {
                next = t + (20 - phase);
            }
        }
        const double gSyn = inEvent ? amplitude : 0.0;
        const double iSyn = gSyn * (v - p.eSyn);
        Advance(g, v, kDt);
        const double gNa = gNaMax * g.m * g.m * g.m * g.h;
        const double gK = gKMax * g.n * g.n * g.n * g.n;
        const double iNa = gNa * (v - p.eNa), iK = gK * (v - p.eK);
        const double drive = gL * p.eL + gNa * p.eNa + gK * p.eK + gSyn * p.eSyn;
        const double G = gL + gNa + gK + gSyn;
        const double f = std::exp(-G * kDt / cap);
        v = (drive + stim) / G * (1 - f) + v * f;
        out[0][k] = float(v);
        out[1][k] = float(stim);
        out[2][k] = float(iNa);
        out[3][k] = float(iK);
        out[4][k] = float(iSyn);
        out[5][k] = float(gNa);
        out[6][k] = float(gK);
        out[7][k] = float(gSyn);
    }
    benchmark::DoNotOptimize(t);
}

void BM_AdvHHBareLoopSweep(benchmark::State& state)
{
    std::vector<float> storage(8 * (kSteps + 1));
    float* out[8];
    for (int i = 0; i < 8; ++i)
        out[i] = storage.data() + i * (kSteps + 1);
    const double area = 4 * std::numbers::pi * 25 * 25 * 1e-8 * 1000;
    Parameters p{area, 1, 0.3, -60, 120, 45, 36, -82, 0.1, 0, 2, -70};
    benchmark::DoNotOptimize(&p);
    for (auto _ : state) {
        BareSweep(p, out);
        benchmark::DoNotOptimize(storage.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_step"] = benchmark::Counter(double(state.iterations()) * kSteps,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AdvHHBareLoopSweep);

// The Hodgkin-Huxley model's own default sweep, for comparison in the same run.
void BM_HHDataSweep(benchmark::State& state)
{
    CHHData data;
    long steps = 0;
    for (auto _ : state) {
        data.PrepareRun(0);
        data.RunSweep();
        steps += data.m_nSamplesPerSweep - 1;
        benchmark::DoNotOptimize(data.m_dValue[HH_VOLT]);
        state.PauseTiming();
        data.FreePatchArrays();
        for (int i = 0; i < CHHData::kTraces; ++i)
            data.Trace(i)->ClearSweeps();
        state.ResumeTiming();
    }
    state.counters["ns_per_step"] =
        benchmark::Counter(double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HHDataSweep);

} // namespace

BENCHMARK_MAIN();
