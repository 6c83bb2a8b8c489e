// One network neuron's step in a network of one (integrate-and-fire, and with the two
// Hodgkin-Huxley channels Na and K; the run's step from its record, with what the network
// does around it each step) and one evaluation of each synapse kind's law, each beside a yardstick measured
// in the same run: a bare C++ loop of the same arithmetic, written here.
//
// The counter "allocations" must stay 0: stepping and evaluating allocate nothing.
#include "membrane/ChanGate.h"
#include "models/network/core/NetworkData.h"

#include "CountAllocations.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kDt = 0.05;

struct Network {
    CNetworkData net;
    explicit Network(bool channels)
    {
        net.m_dStep = kDt;
        CNetworkNeuron& neuron = *net.m_editing.AddNeuron(50, 50);
        neuron.m_dTonicCurrent = 0.2;
        neuron.m_dSpontInterval[0] = 5; // a spontaneous EPSP every 5 ms
        if (channels) {
            neuron.m_bIntegrateAndFire = 0;
            neuron.AddFastNaChannel();
            CVoltDepChan* k = neuron.AddFastNaChannel();
            k->DeleteGates();
            k->m_dEquilibrium = -77;
            k->m_dMeanMaxCond = k->m_dMaxCond = 36;
            k->AddGate()->SetStandardHHn();
        }
        net.m_runControl.PrepareRun(false);
    }
};

template <class F> void Counted(benchmark::State& state, F body)
{
    g_allocations = 0;
    g_counting = true;
    for (auto _ : state)
        body();
    g_counting = false;
    state.counters["allocations"] = double(g_allocations);
    state.SetItemsProcessed(state.iterations());
}

void NeuronStep(benchmark::State& state)
{
    const bool channels = state.range(0) != 0;
    auto network = std::make_unique<Network>(channels);
    CNetworkNeuron& n = *network->net.m_circuit.Neuron(0);
    network->net.m_runControl.Step(); // the record made outside the measured steps
    Counted(state, [&] {
        network->net.m_runControl.Step();
        benchmark::DoNotOptimize(n.m_dV);
    });
    state.SetLabel(channels ? "HH channels Na, K" : "integrate-and-fire");
}
BENCHMARK(NeuronStep)->Arg(0)->Arg(1);

// The yardstick of the integrate-and-fire step: leak, one exponentially decaying synaptic
// conductance, the AHP, the exponential-Euler update and the threshold, as plain doubles.
void BareIaFStep(benchmark::State& state)
{
    double v = -60, g = 0.01, gAhp = 0, theta = -40, t = 0;
    const double gL = 0.0157, c = 0.0785, eL = -60, eSyn = -10, eAhp = -70, dgAhp = 0.03, i = 0.2;
    const double decay = std::exp(-kDt / 3), ahpDecay = std::exp(-kDt / 3), acc = std::exp(-kDt / 10);
    Counted(state, [&] {
        t += kDt;
        if (std::fmod(t, 5.0) < kDt)
            g += 0.0078;
        const double gTotal = gL + g + gAhp;
        const double f = std::exp(-gTotal * kDt / c);
        const double vInf = (gL * eL + g * eSyn + gAhp * eAhp + i) / gTotal;
        v = vInf * (1 - f) + f * v;
        theta = -40 + (theta + 40) * acc + (v - eL) * 0.3 * (1 - acc);
        const bool spike = v > theta;
        gAhp = gAhp * ahpDecay + (spike ? dgAhp : 0);
        g *= decay;
        benchmark::DoNotOptimize(v);
    });
}
BENCHMARK(BareIaFStep);

void SynapseLaw(benchmark::State& state)
{
    SynapseTypeTables t;
    CNetworkSpikingSynapse& s = t.m_spikingTypes[0];
    s.m_nDepFunction = 1;
    CNetworkNonSpikingSynapse& n = t.m_nonSpikingTypes[0];
    n.m_nTransferFunction = 1;
    CNetworkElectricalSynapse& e = t.m_electricalTypes[1];
    e.m_nTransferFunction = 1;
    CNetworkNeuromodSynapse& m = t.m_neuromodTypes[0];
    m.InitForRun(kDt);
    double v = -80;
    const int kind = int(state.range(0));
    Counted(state, [&] {
        v = v > 40 ? -80 : v + 0.37;
        double r = 0;
        if (kind == 0) {
            r = 0.1;
            s.ApplyVoltageDependence(r, v);
        } else if (kind == 1) {
            r = n.PreSynapticFactor(v, 100, 0.5);
        } else if (kind == 2) {
            r = e.GetCoupling(v);
        } else {
            m.m_dReleased = (v + 80) / 10;
            m.UpdateMultiplier();
            r = m.m_dMultiplier;
        }
        benchmark::DoNotOptimize(r);
    });
    const char* labels[] = {"spiking sigmoid", "graded sigmoid", "electrical sigmoid", "neuromodulator"};
    state.SetLabel(labels[kind]);
}
BENCHMARK(SynapseLaw)->DenseRange(0, 3);

// The yardstick of the laws: the sigmoid of one exponential, and the neuromodulator's
// knee and tanh, as plain doubles.
void BareLaw(benchmark::State& state)
{
    double v = -80;
    const bool tanhBranch = state.range(0) != 0;
    Counted(state, [&] {
        v = v > 40 ? -80 : v + 0.37;
        double r;
        if (tanhBranch) {
            const double c = (v + 80) / 10;
            r = c < 1e-6 ? 1 : c <= 6 ? 1 + c * 0.5 : std::tanh(c * 0.5 - 3) + 4;
        } else {
            r = 0.1 / (1 + std::exp((-45 - v) / 3));
        }
        benchmark::DoNotOptimize(r);
    });
    state.SetLabel(tanhBranch ? "knee and tanh" : "sigmoid");
}
BENCHMARK(BareLaw)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
