// The whole network's step per neuron-step, for integrate-and-fire and for HH-type
// neurons (channels Na and K; silent, or firing under a stronger tonic current so that
// the step delivers spikes), at 10 to 10,000 neurons with 10 connexions each, beside a
// bare C++ loop of the same scheme written here, measured in one run. The same networks
// in Brian 2: scripts/bench-brian.sh.
//
// The counter "allocations" must stay 0: a running network allocates nothing.
#include "membrane/ChanGate.h"
#include "membrane/UserEquations.h"
#include "models/network/core/NetworkData.h"

#include "CountAllocations.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kDt = 0.05;
constexpr int kFanOut = 10;
constexpr double kDelay = 1.0;       // ms
constexpr int kCountedSteps = 10000; // the steps whose spikes the firing rate counts

// The kinds of network: integrate-and-fire, HH-type below threshold, HH-type firing,
// integrate-and-fire with every fifth neuron inhibitory (each neuron receives both),
// integrate-and-fire with a noise current and conductance noise on every neuron, and
// integrate-and-fire with every connexion of a voltage-dependent type.
enum Kind { kIntegrateAndFire, kSilentHH, kActiveHH, kExcitedAndInhibited, kNoisy, kVoltageDependent };

// Tonic currents spread so that some neurons fire and others do not (every active
// HH-type neuron fires).
double TonicCurrent(int i, int kind)
{
    switch (kind) {
    case kSilentHH:
        return 0.02 + 0.002 * (i % 10);
    case kActiveHH:
        return 0.6 + 0.05 * (i % 10);
    case kExcitedAndInhibited:
        return 0.3 + 0.02 * (i % 10);
    default:
        return 0.25 + 0.02 * (i % 10);
    }
}

const char* KindLabel(int kind)
{
    switch (kind) {
    case kIntegrateAndFire:
        return "integrate-and-fire";
    case kSilentHH:
        return "HH-type silent";
    case kActiveHH:
        return "HH-type firing";
    case kNoisy:
        return "integrate-and-fire, noisy";
    case kVoltageDependent:
        return "integrate-and-fire, voltage-dependent input";
    default:
        return "integrate-and-fire, excitation and inhibition";
    }
}

void AddHHChannels(CNetworkNeuron& n)
{
    n.m_bIntegrateAndFire = 0;
    n.AddFastNaChannel();
    CVoltDepChan* k = n.AddFastNaChannel();
    k->DeleteGates();
    k->m_strShortName = QStringLiteral("K");
    k->m_dEquilibrium = -77;
    k->m_dMeanMaxCond = k->m_dMaxCond = 36;
    k->AddGate()->SetStandardHHn();
}

std::unique_ptr<CNetworkData> MakeNetwork(int n, int kind, double dt = kDt)
{
    const bool hh = kind == kSilentHH || kind == kActiveHH;
    auto net = std::make_unique<CNetworkData>();
    net->m_dStep = dt;
    for (int i = 0; i < n; ++i) {
        CNetworkNeuron* neuron = net->m_editing.AddNeuron(50 + 10 * i, 50);
        if (i == 0 && hh)
            AddHHChannels(*neuron); // the later neurons copy it
        neuron->m_dTonicCurrent = TonicCurrent(i, kind);
        if (kind == kNoisy) {
            neuron->m_bOUCurrent = 1;
            neuron->m_OU[0].active = neuron->m_OU[1].active = 1;
        }
    }
    std::mt19937 engine(7);
    std::uniform_int_distribution<int> pick(0, n - 1);
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < kFanOut; ++c) {
            CNetworkConnexion& cx = *net->m_editing.AddConnexion(i, pick(engine));
            if (kind == kExcitedAndInhibited && i % 5 == 0)
                cx.m_nType = 1; // "hyperpolarizing IPSP"
            else if (kind == kVoltageDependent)
                cx.m_nType = 3; // voltage-dependent
            cx.m_dDelay = kDelay;
        }
    net->m_runControl.PrepareRun(false);
    return net;
}

void Counted(benchmark::State& state, int neurons, auto body)
{
    g_allocations = 0;
    g_counting = true;
    for (auto _ : state)
        body();
    g_counting = false;
    state.counters["allocations"] = double(g_allocations);
    state.SetItemsProcessed(state.iterations() * neurons);
}

void NetworkStep(benchmark::State& state)
{
    const int n = int(state.range(0));
    const int kind = int(state.range(1));
    auto net = MakeNetwork(n, kind);
    // Past the first spikes, so the queues have reached their length.
    for (int i = 0; i < 2000; ++i)
        net->m_runControl.Step();
    Counted(state, n, [&] { benchmark::DoNotOptimize(net->m_runControl.Step()); });
    // The mean firing rate (per neuron and second) over the 500 ms after the timed steps.
    std::int64_t spikes = 0;
    for (int step = 0; step < kCountedSteps; ++step) {
        net->m_runControl.Step();
        for (int i = 0; i < n; ++i)
            spikes += net->m_runControl.SpikedInStep(i) ? 1 : 0;
    }
    state.counters["spikes_per_s"] = double(spikes) / (double(n) * kCountedSteps * kDt * 1e-3);
    state.SetLabel(std::string(KindLabel(kind)) + ", per neuron-step");
}
BENCHMARK(NetworkStep)
    ->ArgsProduct({{10, 100, 1000, 10000},
                   {kIntegrateAndFire, kSilentHH, kActiveHH, kExcitedAndInhibited, kNoisy, kVoltageDependent}});

// Twenty HH-type neurons at the network's default step of 0.5 ms: simulated time per
// second of computing ("times_real_time"), the data's step alone (no drawing).
void TwentyHHNeuronsAgainstRealTime(benchmark::State& state)
{
    auto net = MakeNetwork(20, kSilentHH, 0.5);
    for (int i = 0; i < 200; ++i)
        net->m_runControl.Step();
    Counted(state, 20, [&] { benchmark::DoNotOptimize(net->m_runControl.Step()); });
    state.counters["times_real_time"] =
        benchmark::Counter(double(state.iterations()) * 0.5e-3, benchmark::Counter::kIsRate);
}
BENCHMARK(TwentyHHNeuronsAgainstRealTime);

// The yardstick: the same scheme as plain arrays, doing the work the model must do.
// Connexions carry the arrival steps of their spikes in small rings and facilitate (the
// default type: relative facilitation 1.5, decaying with 100 ms); each neuron sums its
// synaptic conductance, keeps what the results show (the shown potential, synaptic
// current and conductance), steps by exponential Euler (integrate-and-fire with AHP,
// accommodation and a refractory period, or HH's Na and K with the program's standard gates
// (membrane/ChanGate.h) by exponential Euler of their rates, as the model's gates are) and
// fires into its connexions. Its spike counts agree with the model's (spikes_per_s of both).
struct BareNetwork {
    struct Cx {
        int target;
        double facilitated;
        long arrivals[16];
        int head = 0, count = 0;
    };
    int n;
    bool hh;
    std::vector<double> v, g, gAhp, theta, refractory, m, h, nk, tonic, vNew, shown, iSyn, gSyn;
    std::vector<char> spiked;
    std::vector<Cx> cx; // kFanOut per neuron, in source order
    long tick = 0;
    long delaySteps = long(kDelay / kDt) + 1;
    const double area = 3.14159265 * 50 * 50 * 1e-8 * 1000;
    const double gL = 0.2 * area, c = 1.0 * area, eL = -60, eSyn = -10, eAhp = -70;
    const double decay = std::exp(-kDt / 3), ahpDecay = std::exp(-kDt / 3), acc = std::exp(-kDt / 10);
    const double w = 0.1 * area, facilDecay = std::exp(-kDt / 100), relFacil = 1.5;

    BareNetwork(int count, int kind)
        : n(count), hh(kind == kSilentHH || kind == kActiveHH), v(size_t(n), -60), g(size_t(n)), gAhp(size_t(n)),
          theta(size_t(n), -40), refractory(size_t(n)), m(size_t(n), 0.05), h(size_t(n), 0.6), nk(size_t(n), 0.32),
          tonic(size_t(n)), vNew(size_t(n)), shown(size_t(n)), iSyn(size_t(n)), gSyn(size_t(n)), spiked(size_t(n))
    {
        std::mt19937 engine(7);
        std::uniform_int_distribution<int> pick(0, n - 1);
        for (int i = 0; i < n; ++i) {
            tonic[size_t(i)] = TonicCurrent(i, kind);
            for (int k = 0; k < kFanOut; ++k)
                cx.push_back(Cx{pick(engine), w, {}, 0, 0});
        }
    }

    // At x = v0 the quotient is 0 / 0: the gates take it a thousandth of a mV off, as the
    // program's do.
    static double Rate(double a, double b, double v0, double s, double x)
    {
        if (x == v0)
            x = v0 + 0.001;
        return a * (x - v0) / (1 - std::exp(-(x - v0) / s)) + b;
    }
    static double Gate(double x, double a, double b)
    {
        const double e = std::exp(-kDt * (a + b));
        return (1 - e) * a / (a + b) + e * x;
    }

    void Step()
    {
        ++tick;
        for (Cx& k : cx) {
            k.facilitated = w + (k.facilitated - w) * facilDecay;
            if (k.count && k.arrivals[k.head] <= tick) {
                k.head = (k.head + 1) % 16;
                --k.count;
                g[size_t(k.target)] += k.facilitated;
                k.facilitated += w * (relFacil - 1);
            }
        }
        for (size_t i = 0; i < size_t(n); ++i) {
            double gt = gL + g[i], ge = gL * eL + g[i] * eSyn;
            iSyn[i] = v[i] * g[i] - g[i] * eSyn;
            gSyn[i] = g[i];
            if (hh) {
                const double x = v[i];
                m[i] = Gate(m[i], Rate(0.1, 0, -45, 10, x), 4 * std::exp(-(x + 70) / 18));
                h[i] = Gate(h[i], 0.07 * std::exp(-(x + 70) / 20), 1 / (1 + std::exp(-(x + 40) / 10)));
                nk[i] = Gate(nk[i], Rate(0.01, 0, -60, 10, x), 0.125 * std::exp(-(x + 70) / 80));
                const double gNa = 120 * area * m[i] * m[i] * m[i] * h[i];
                const double gK = 36 * area * nk[i] * nk[i] * nk[i] * nk[i];
                gt += gNa + gK;
                ge += gNa * 45 + gK * -77;
            } else {
                gAhp[i] = gAhp[i] * ahpDecay + (spiked[i] ? 0.4 * area : 0);
                gt += gAhp[i];
                ge += gAhp[i] * eAhp;
            }
            const double f = std::exp(-gt * kDt / c);
            vNew[i] = (ge + tonic[i]) / gt * (1 - f) + f * v[i];
            if (!hh)
                theta[i] = -40 + (theta[i] + 40) * acc + (vNew[i] - eL) * 0.3 * (1 - acc);
            g[i] *= decay;
        }
        for (size_t i = 0; i < size_t(n); ++i) {
            if (hh) {
                spiked[i] = vNew[i] >= 0 && v[i] < 0;
            } else if (refractory[i] > 0) {
                refractory[i] -= kDt;
                spiked[i] = 0;
            } else {
                spiked[i] = vNew[i] > theta[i];
                if (spiked[i])
                    refractory[i] = 2;
            }
            v[i] = vNew[i];
            shown[i] = spiked[i] && !hh ? 40 : v[i];
            if (!spiked[i])
                continue;
            for (size_t k = i * kFanOut; k < (i + 1) * kFanOut; ++k)
                if (cx[k].count < 16) {
                    cx[k].arrivals[(cx[k].head + cx[k].count) % 16] = tick + delaySteps;
                    ++cx[k].count;
                }
        }
    }
};

void BareNetworkStep(benchmark::State& state)
{
    const int n = int(state.range(0));
    const int kind = int(state.range(1));
    BareNetwork net(n, kind);
    for (int i = 0; i < 2000; ++i)
        net.Step();
    Counted(state, n, [&] {
        net.Step();
        benchmark::DoNotOptimize(net.v.data());
        benchmark::DoNotOptimize(net.shown.data());
    });
    // The mean firing rate as NetworkStep counts it.
    std::int64_t spikes = 0;
    for (int step = 0; step < kCountedSteps; ++step) {
        net.Step();
        for (const char s : net.spiked)
            spikes += s ? 1 : 0;
    }
    state.counters["spikes_per_s"] = double(spikes) / (double(n) * kCountedSteps * kDt * 1e-3);
    state.SetLabel(std::string("bare loop, ") + KindLabel(kind) + ", per neuron-step");
}
BENCHMARK(BareNetworkStep)->ArgsProduct({{10, 100, 1000, 10000}, {kIntegrateAndFire, kSilentHH, kActiveHH}});

// --digest: instead of timing, a digest of what every network kind shows and how it spikes
// at 10, 100 and 1,000 neurons over 3,000 steps, each step's values of every neuron folded
// in bit for bit: a change meant to leave the results as they are must leave it so.
int PrintDigests()
{
    SeedRandomDraws(1);
    for (int kind = kIntegrateAndFire; kind <= kVoltageDependent; ++kind)
        for (const int n : {10, 100, 1000}) {
            auto net = MakeNetwork(n, kind);
            std::uint64_t digest = 14695981039346656037u;
            const auto fold = [&digest](double x) {
                digest = (digest ^ std::bit_cast<std::uint64_t>(x)) * 1099511628211u;
            };
            for (int step = 0; step < 3000; ++step) {
                net->m_runControl.Step();
                for (int i = 0; i < n; ++i) {
                    const CNetworkNeuron& neuron = *net->m_circuit.Neuron(i);
                    const NetworkNeuronDisplay& shown = neuron.m_display;
                    for (const double x : {shown.potential, shown.synapticCurrent, shown.synapticConductance,
                                           shown.membraneConductance, shown.externalCurrent, shown.couplingCurrent,
                                           neuron.m_dV, neuron.m_dLeakCurrent, neuron.m_dAhpCurrent, neuron.m_dGAhp})
                        fold(x);
                    fold(net->m_runControl.SpikedInStep(i) ? 1.0 : 0.0);
                }
            }
            std::printf("%-48s %5d neurons %016llx\n", KindLabel(kind), n, static_cast<unsigned long long>(digest));
        }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--digest") == 0)
        return PrintDigests();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
