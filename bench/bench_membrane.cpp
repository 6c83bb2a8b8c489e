// One integration step of 1,000 neurons (and of 10, which stay in the cache) with three
// channels of two gates each, as the network model steps them: SumChannelCurrents and
// UpdateIonConcentrations per neuron, with the gates evaluated directly, from lookup tables,
// or from user equations. Beside them a yardstick measured in the same run: a bare loop
// making as many exp() calls per neuron as a step makes transcendental calls.
//
// The counter "allocations" must stay 0: a step allocates nothing. It counts every
// malloc, calloc and realloc in the process (Qt's and muParser's as well as operator new),
// so a string formatted in a step would show too.
#include "membrane/BaseNeuron.h"
#include "membrane/ChanGate.h"

#include "CountAllocations.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kDt = 0.01;

enum Mode { kDirect, kTables, kUserEquations };

void MakeUserGate(CChanGate& gate)
{
    if (gate.m_nForm == CChanGate::kSigmoidInfTau || gate.m_nForm == CChanGate::kGenericAlphaBeta) {
        gate.m_nForm = CChanGate::kUserInfTau;
        gate.m_strInfEqn = QStringLiteral("1/(1+exp((-40-v)/5))");
        gate.m_strTauEqn = QStringLiteral("0.5+4/cosh((-40-v)/10)");
    } else {
        gate.m_nForm = CChanGate::kUserAlphaBeta; // the standard gates' own equations
    }
    gate.CompileEquations();
}

// Na (m, h; carries Na), K (n, a sigmoid inactivation), Ca by GHK (HH-type and generic
// activation; carries Ca).
std::unique_ptr<CBaseNeuron> MakeNeuron(Mode mode)
{
    auto neuron = std::make_unique<CBaseNeuron>();
    CVoltDepChan* na = neuron->AddFastNaChannel();
    na->m_dFractionNa = 1;
    CVoltDepChan* k = neuron->AddFastNaChannel();
    k->DeleteGates();
    k->m_dEquilibrium = -77;
    k->m_dMeanMaxCond = k->m_dMaxCond = 36;
    k->AddGate()->SetStandardHHn();
    CChanGate* slow = k->AddGate();
    slow->m_nForm = CChanGate::kSigmoidInfTau;
    slow->m_dVmid = -60;
    slow->m_dSmid = -6;
    slow->m_dTauMax = 50;
    slow->m_nExponent = 1;
    CVoltDepChan* ca = neuron->AddFastNaChannel();
    ca->DeleteGates();
    ca->m_bUseGHK = 1;
    ca->m_nGHKValency = 2;
    ca->m_dFractionCa = 1;
    CChanGate* a = ca->AddGate();
    a->m_nForm = CChanGate::kHHTypeAlphaBeta;
    CChanGate* b = ca->AddGate();
    b->m_nForm = CChanGate::kGenericAlphaBeta;
    if (mode == kUserEquations)
        for (CVoltDepChan* channel : {na, k, ca})
            for (auto& gate : channel->m_gates)
                MakeUserGate(*gate);
    return neuron;
}

// The owning model's part of a step: the implicit membrane update from the sums.
void MembraneUpdate(CBaseNeuron& n, double ge, double g, double stimulus)
{
    const double c = n.m_dTotalCap / kDt;
    n.m_dV =
        (c * n.m_dV + ge + n.m_dLeakGxE + stimulus - n.m_dGHKCurrent - n.m_dPumpCurrent) / (c + g + n.m_dTotalLeakG);
}

void NeuronStep(benchmark::State& state)
{
    const auto mode = Mode(state.range(0));
    const int count = int(state.range(1));
    ECaVariable = 1;
    ENaVariable = 1;
    GateLookupTables = mode == kTables ? 1 : 0;
    std::vector<std::unique_ptr<CBaseNeuron>> neurons;
    for (int i = 0; i < count; ++i) {
        neurons.push_back(MakeNeuron(mode));
        if (!neurons.back()->PrepareRun(-65 + 0.01 * i)) {
            state.SkipWithError("a gate failed at run start");
            return;
        }
    }
    long steps = 0;
    g_allocations = 0;
    g_counting = true;
    for (auto _ : state) {
        const double stimulus = (steps / 1000) % 2 ? 0.5 : 0.0; // 10 ms on, 10 ms off
        for (auto& n : neurons) {
            n->m_dCaCurrent = 0;
            n->m_dNaCurrent = 0;
            double ge = 0, i = 0, g = 0;
            if (!n->SumChannelCurrents(&ge, &i, &g, kDt)) {
                g_counting = false;
                state.SkipWithError("a gate failed in a step");
                return;
            }
            n->UpdateIonConcentrations(kDt);
            MembraneUpdate(*n, ge, g, stimulus);
        }
        ++steps;
    }
    g_counting = false;
    state.counters["allocations"] = double(g_allocations);
    state.counters["neurons"] = count;
    state.SetItemsProcessed(steps * count);
    state.SetLabel(mode == kDirect ? "direct" : mode == kTables ? "tables" : "user equations");
    GateLookupTables = 0;
}

// The yardstick: per neuron, `calls` exp() of arguments that change from neuron to
// neuron and step to step, so none is hoisted or folded. A step of the neuron above makes
// 19 exp() and 2 log() calls directly (3 per alpha/beta gate, about 3 for the sigmoid gate,
// 1 for the GHK current, the two variable equilibrium potentials) and 7 exp() and 2 log()
// calls from tables (one relaxation per gate, the GHK current, the two potentials).
void Yardstick(benchmark::State& state)
{
    const int calls = int(state.range(0));
    const int count = int(state.range(1));
    std::vector<double> x(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        x[size_t(i)] = -65 + 0.01 * i;
    long steps = 0;
    for (auto _ : state) {
        for (double& v : x) {
            double sum = 0;
            for (int k = 0; k < calls; ++k)
                sum += std::exp((v + k) * -0.01);
            v = -65 + 1e-3 * sum;
        }
        benchmark::DoNotOptimize(x.data());
        ++steps;
    }
    state.SetItemsProcessed(steps * count);
    state.SetLabel(std::to_string(calls) + " exp() per neuron");
}

} // namespace

BENCHMARK(NeuronStep)->ArgsProduct({{kDirect, kTables, kUserEquations}, {10, 1000}})->Unit(benchmark::kMicrosecond);
BENCHMARK(Yardstick)->ArgsProduct({{9, 21}, {1000}})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
