// The neurons' records: what a neuron's step reads and writes, a record per neuron in
// list order, so that a network steps through contiguous memory. Every neuron has one;
// the records are made from the neurons in the first step that may use them, and the
// step writes to the neuron what the rest of the program reads. Here also the step of an integrate-and-fire neuron from
// its record; the channels and gates of both kinds follow in records of their own
// (HHNeuronStep.h).
#pragma once

#include "models/network/core/NetworkNeuron.h"
#include "models/network/core/SpikingSynapse.h"

class CNetworkNeuromodSynapse;
class CNetworkNonSpikingSynapse;
struct HHRunRecords;

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

// A noisy neuron's noise, in a record of its own beside the neuron's, as few neurons have
// one: the noise current (drawn while zapped as well), the two conductance noises (not
// while cadmium holds the synapses), each a process drawn from the shared engine, and the
// membrane noise added to the new potential. The processes' values are the run state.
struct NoiseRun {
    double current = 0, currentDecay = 0, currentScale = 0;
    double y[2] = {}, mean[2] = {}, factor[2] = {}, scale[2] = {}, equilibrium[2] = {};
    double membrane = 0, triggerLevel = 0; // an HH-type neuron keeps the noise below its trigger level
    std::int32_t drawsCurrent = 0, plain = 0;
    std::int32_t active[2] = {};
};

// An input's conductance g and drive g·E, summed.
struct RecordInput {
    double g = 0, ge = 0;
};

// One spontaneous input of a neuron, in the records' own array beside the neuron's
// record: its type, its countdown to the next event and its facilitated strength above
// the base (the area × the type's maximum conductance), its interval (regular, or the
// mean of a Poisson one) and the neuromodulator multipliers bound to it.
struct SpontRun {
    std::int32_t type = 0, poisson = 0;
    double countdown = 0, strength = 0, base = 0, interval = 0;
    const double* const* multipliers = nullptr; // not owned
    std::int32_t multiplierCount = 0;
};

// One neuron's record. Its values together, not an array per value: a step through two
// dozen arrays holds more pointers than the processor has registers, and took a fifth
// longer so (23 against 19 ns per neuron-step for 1,000 integrate-and-fire neurons, 38
// against 29 for 10,000).
struct NeuronRecord {
    CNetworkNeuron* neuron = nullptr; // not owned; null: no record made
    // Taken from the neuron; from theta0 on, an integrate-and-fire neuron's own.
    double tonic = 0, leakG = 0, leakGxE = 0, leakE = 0, cap = 0, pump = 0;
    double theta0 = 0, accom = 0, accomC = 0, relAccom = 0;
    double deltaGAhp = 0, ahpDecay = 0, ahpE = 0, refractory = 0, spikePeak = 0;
    // Its run state; theta, gAhp and countdown of an integrate-and-fire neuron only.
    double v = 0, theta = 0, gAhp = 0, countdown = 0;
    std::int32_t spiked = 0;
    std::int32_t hh = -1; // an HH-type neuron's index in the HH records; -1: plain
    // The inputs the step takes through the neuron (their state stays there): the
    // coupling input is what graded and electrical connexions leave in it for the step;
    // a neuron-summed input is a spiking input type that the neuron sums itself (one
    // whose conductance its potential scales, or that carries Ca or Na); its ion pools;
    // channels that step through their objects (those not of the standard kinds:
    // HHNeuronStep.h).
    // And what its spikes do through it: release neuromodulators, bring in Ca or Na (an
    // integrate-and-fire neuron's). Linked: it is an end of a compartment link, and its
    // spike test waits until the links have joined the potentials (FinishLinkedRecords).
    std::int32_t neuronInputs = 0;
    static constexpr std::int32_t kNoiseInput = 1, kSpontaneousInput = 2, kTonicInput = 4, kCouplingInput = 8,
                                  kNeuronSummedInput = 16, kReleasesNeuromodulators = 32, kIonPools = 64,
                                  kSpikeIons = 128, kObjectChannels = 256, kLinked = 512;
    // Its spiking inputs: a bit for each spiking type that reaches it, a bit for each
    // whose conductance may be non-zero, the conductance of its lowest type here (where a
    // spike arriving finds it beside the bits) and its other types' in type order from
    // the records' input[firstInput] on.
    std::uint32_t inputTypes = 0, activeTypes = 0, firstInput = 0;
    SynapticConductance first;
    // What few neurons have, after what every step reads. An integrate-and-fire neuron's
    // channels' index in the run's records of them (HHNeuronStep.h); -1: it has none.
    std::int32_t channelRun = -1;
    NoiseRun* noise = nullptr; // a noisy neuron's, in the records' noise
    SpontRun* spont = nullptr; // its spontaneous inputs in type order, in the records' spont
    std::int32_t sponts = 0;
    std::int32_t releaseCount = 0;
    const int* releases = nullptr; // the neuromodulator types its spikes release (the neuron's list)
    // The conductance of the neuron's input type of rank k (0 its lowest) among inputs,
    // the records' inputs.
    SynapticConductance& InputOfRank(SynapticConductance* inputs, size_t k)
    {
        return k ? inputs[firstInput + k - 1] : first;
    }
    const SynapticConductance& InputOfRank(const SynapticConductance* inputs, size_t k) const
    {
        return k ? inputs[firstInput + k - 1] : first;
    }
};

struct NeuronRecords {
    std::vector<NeuronRecord> record;
    std::vector<SynapticConductance> input;
    // Reserved before the records are made (ReserveBeside): they point into them.
    std::vector<NoiseRun> noise;
    std::vector<SpontRun> spont;
    // The neurons of each kind, in list order: plain (integrate-and-fire), HH-type; and
    // the records marked kLinked.
    std::vector<std::uint32_t> plainNeurons, hhNeurons, linkedNeurons;

    // Room for n neurons; every record empty.
    void Resize(size_t n);
    // Room for n neurons and the inputs of their records, so that making the records in
    // a step allocates nothing.
    void Reserve(const std::vector<CNetworkNeuron*>& neurons, size_t inputs);
    // Room for the noise and spontaneous inputs of the neurons.
    void ReserveBeside(const std::vector<CNetworkNeuron*>& neurons);
    // How many of the types are below type t (the bits counted by hand: the processors
    // the program is built for may not count them in one instruction).
    static size_t TypesBelow(std::uint32_t types, int t)
    {
        std::uint32_t x = types & ((1u << t) - 1);
        if (!x)
            return 0;
        x -= (x >> 1) & 0x55555555u;
        x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
        return size_t((((x + (x >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
    }
    // The conductance of neuron i's input type t (one of its input types).
    SynapticConductance& Input(size_t i, int t)
    {
        return record[i].InputOfRank(input.data(), TypesBelow(record[i].inputTypes, t));
    }
    const SynapticConductance& Input(size_t i, int t) const
    {
        return record[i].InputOfRank(input.data(), TypesBelow(record[i].inputTypes, t));
    }
    // A spike's conductance g of type t reaches neuron i: false when the neuron has no
    // record or does not take type t in it.
    bool AddInput(size_t i, int t, double g)
    {
        NeuronRecord& r = record[i];
        if (!r.neuron || !(r.inputTypes & (1u << t)))
            return false;
        Input(i, t).Add(g);
        r.activeTypes |= 1u << t;
        return true;
    }
};

// A spontaneous input of spiking type type counted down, and at an event its next
// interval: true when the event's conductance g arrives, as it does unless synapsesOff
// (cadmium holds the synapses).
bool StepSpontaneous(SpontRun& input, const CNetworkSpikingSynapse& type, double dt, bool synapsesOff, double& g);
// A noisy record's noise current: the current with the process's next value added.
double AddNoiseCurrent(NoiseRun& noise, double current);
// A noisy record's conductance noises' next values, added to in.
void AddConductanceNoise(NoiseRun& noise, RecordInput& in);
// A noisy record's new potential vNew with the membrane noise added.
double AddMembraneNoise(const NoiseRun& noise, double vNew);

// Whether the neuron tracks Ca or Na, varies their equilibria or brings them in with each
// spike.
bool HasIonPools(const CNetworkNeuron& neuron);
// Whether the neuron's step evaluates a user equation, which may draw random numbers: its
// Na pump's, a gate's, or the voltage dependence of one of its input types among
// equationTypes (a bit per type; an agonist's tonic input is of its input types).
bool EvaluatesUserEquations(const CNetworkNeuron& neuron, std::uint32_t inputTypes, std::uint32_t equationTypes);
// Fills what every record takes from neuron i; its inputs
// follow those already made. A record that the run marked kCouplingInput (an end of a
// graded or electrical connexion) or kLinked keeps the mark. Then its kind's part: LoadPlainNeuron
// or LoadHHNeuron (HHNeuronStep.h).
void LoadNeuronRecord(CNetworkNeuron& neuron, std::uint32_t inputTypes, size_t i, NeuronRecords& r);
// Fills the plain record of an integrate-and-fire neuron and lists it; its channels, if
// any, into channels (mirror: written to their objects every step).
void LoadPlainNeuron(CNetworkNeuron& neuron, std::uint32_t inputTypes, size_t i, bool mirror, NeuronRecords& r,
                     HHRunRecords& channels);
// Gives the record's conductances, noise processes and spontaneous inputs' countdowns
// and strengths back to the neuron (the rest is
// written every step), for the records made again to go on from.
void WriteBackNeuronInputs(const NeuronRecords& r, size_t i);
// Whether a spiking type's voltage dependence is a user equation; asked every step, as
// types may be edited during a run.
inline bool HasDependenceEquation(const CNetworkSpikingSynapse& type)
{
    constexpr std::int32_t kUserEquation = 2;
    return type.m_bVoltDep && type.m_nDepFunction == kUserEquation;
}
// Whether the neuron sums a spiking type itself: voltage-dependent, or carrying Ca or Na.
inline bool IsNeuronSummedType(const CNetworkSpikingSynapse& type)
{
    return type.m_bVoltDep || type.m_dFracCa > 0 || type.m_dFracNa > 0;
}

// What the records' step reads of the synapse types: each spiking type's equilibrium, a
// bit for each spiking type that the neuron sums itself, the spiking types, the
// neuromodulator types (into which spikes release) and the non-spiking (graded) types.
struct RecordTypes {
    const double* equilibrium;
    std::uint32_t neuronSummed;
    CNetworkSpikingSynapse* types;
    CNetworkNeuromodSynapse* neuromod;
    const CNetworkNonSpikingSynapse* graded;
};

// Asks for the cache lines of the neuron that the step writes: the membrane's run state
// (its potential and leak current) and the network neuron's step values.
[[gnu::always_inline]] inline void PrefetchRecordNeuron(const CNetworkNeuron& n)
{
    __builtin_prefetch(&n.m_dV, 1);
    __builtin_prefetch(&n.m_dExtCurrent, 1);
    __builtin_prefetch(&n.m_display.couplingCurrent, 1);
}

// A record's spiking input (not while synapsesOff): its conductance g and drive ge, as
// the neuron's own step sums them from 0, type by type in type order, each type's
// conductance added by add(type, g, input) (by default g and g·E with the equilibria);
// inputs are the records' inputs.
struct PlainInputSum {
    const double* equilibrium;
    void operator()(int t, double g, RecordInput& in) const
    {
        in.g += g;
        in.ge += g * equilibrium[t];
    }
};
template <class Add>
[[gnu::always_inline]] inline RecordInput SumRecordInput(const NeuronRecord& r, const SynapticConductance* inputs,
                                                         bool synapsesOff, const Add& add)
{
    RecordInput in;
    const std::uint32_t active = r.activeTypes;
    if (synapsesOff || !active)
        return in;
    if (!(active & (active - 1)) && active == r.inputTypes) { // the neuron's one input type
        if (const double g = r.first.g; g != 0)
            add(std::countr_zero(active), g, in);
        return in;
    }
    size_t k = 0;
    for (std::uint32_t bits = r.inputTypes; bits; bits &= bits - 1, ++k) {
        const int t = std::countr_zero(bits);
        const double g = r.InputOfRank(inputs, k).g;
        if (!(active & (1u << t)) || g == 0)
            continue;
        add(t, g, in);
    }
    return in;
}

// The potential that a record's synapses see: the spike peak in the step after an
// integrate-and-fire spike, else its potential.
inline double CouplingPotential(const NeuronRecord& r)
{
    return r.hh < 0 && r.spiked ? r.spikePeak : r.v;
}
// A chemical input's conductance g of equilibrium e at the potential v added to the sums
// of in: its Ca and Na parts (fractions fracCa and fracNa) at the pools' reversal
// potentials, their currents to the pools' step currents.
void AddChemicalInput(IonPoolRun& pools, double v, double g, double e, double fracCa, double fracNa, RecordInput& in);
// A spiking type's conductance g, likewise, scaled at the coupling potential vc where the
// type is voltage-dependent.
void AddSpikingInput(IonPoolRun& pools, double v, double vc, CNetworkSpikingSynapse& type, double g, RecordInput& in);
// A graded input's conductance g, likewise, to the sums of conductance gSum and current
// iSum.
void AddGradedInput(IonPoolRun& pools, double v, double g, double e, double fracCa, double fracNa, double& gSum,
                    double& iSum);

// The spiking input of a record some of whose active types it sums with the pools (not
// while synapsesOff): every type as the neuron's own step sums them (a voltage-dependent
// type's conductance scaled at its coupling potential, the Ca and Na parts into the
// pools' currents). Out of line, as few records have it.
RecordInput SumInputWithPools(const NeuronRecord& r, const SynapticConductance* inputs, const RecordTypes& types);

// A record's spiking input; kInputs: the record has neuronInputs (only such a record can
// have a type that the neuron sums itself).
template <bool kInputs>
[[gnu::always_inline]] inline RecordInput RecordSpikingInput(const NeuronRecord& r, const SynapticConductance* inputs,
                                                             RecordTypes types, bool synapsesOff)
{
    if (kInputs && (r.activeTypes & types.neuronSummed) && !synapsesOff)
        return SumInputWithPools(r, inputs, types);
    return SumRecordInput(r, inputs, synapsesOff, PlainInputSum{types.equilibrium});
}

// What a record's step takes besides the spiking input, each summed from 0 as the
// neuron's own step sums it. Before the channels' step: the conductance noise and the
// graded connexions' input (neither while synapsesOff). After it: the pools' step over dt
// (and the pump current after it), the tonic synaptic input, chemical and graded (the
// graded ones' conductance and current together), and the coupling current; the graded
// and coupling input the connexions left in the neuron is then dropped, its graded
// conductances' sum kept for the membrane conductance shown.
struct NeuronInputs {
    RecordInput noise, tonic;
    double gradedG = 0, gradedI = 0;
    double coupling = 0, gradedShown = 0;
    double pump = 0; // the pump current, after the pools' step
};
// The graded connexions' conductances of the step, which they leave in the record's
// neuron, added to x's graded conductance and current, their Ca and Na parts with the
// pools. Out of line, as few records have them.
void AddGradedConnexionInput(const NeuronRecord& r, const RecordTypes& types, NeuronInputs& x);
// The coupling current and the graded conductances' sum into x, both dropped from the
// record's neuron for the connexions' next step.
void TakeCouplingInput(const NeuronRecord& r, NeuronInputs& x);

[[gnu::always_inline]] inline NeuronInputs TakeInputsBeforeChannels(const NeuronRecord& r, const RecordTypes& types,
                                                                    bool synapsesOff)
{
    NeuronInputs x;
    const std::int32_t inputs = r.neuronInputs;
    if ((inputs & NeuronRecord::kNoiseInput) && !synapsesOff)
        AddConductanceNoise(*r.noise, x.noise);
    if ((inputs & NeuronRecord::kCouplingInput) && !synapsesOff)
        AddGradedConnexionInput(r, types, x);
    return x;
}
// The tonic synaptic input of the drugs on a record's neuron (its level of each type),
// added to x: the spiking types' to the tonic sums, the graded ones' to the graded
// conductance and current, their Ca and Na parts with the pools. Out of line, as few
// records have it.
void AddTonicInput(const NeuronRecord& r, const RecordTypes& types, NeuronInputs& x);

[[gnu::always_inline]] inline void TakeInputsAfterChannels(const NeuronRecord& r, const RecordTypes& types, double dt,
                                                           NeuronInputs& x)
{
    CNetworkNeuron& n = *r.neuron;
    const std::int32_t inputs = r.neuronInputs;
    IonPoolRun& pools = n; // the membrane's, which its channels and pump equation read
    if ((inputs & NeuronRecord::kIonPools) && pools.Moves())
        StepIonPools(pools, n, n, dt);
    x.pump = inputs & NeuronRecord::kIonPools ? pools.m_dPumpCurrent : r.pump;
    if (inputs & NeuronRecord::kTonicInput)
        AddTonicInput(r, types, x);
    if (inputs & NeuronRecord::kCouplingInput)
        TakeCouplingInput(r, x);
}
// The synaptic values shown, at potential v, of the spiking input in and the inputs x
// through the neuron. kInputs: the record has neuronInputs; without, every input of x is 0,
// and so are the terms of noise and tonic input at a potential that is a number: adding a
// zero then changes only a sum of -0 (to +0), which the first 0 added does already. The
// one lane's form of a record without, of its spiking input's sums g and ge, is also the
// four's (PlainFourStep.h).
template <class V> struct QuietShown {
    V current, conductance;
};
template <class V> [[gnu::always_inline]] inline QuietShown<V> ShowQuietInput(V v, V g, V ge)
{
    return {(v * g - ge) + 0.0, 0.0 + g};
}
template <bool kInputs>
[[gnu::always_inline]] inline void ShowRecordInput(CNetworkNeuron& n, double v, const RecordInput& in,
                                                   const NeuronInputs& x)
{
    if constexpr (!kInputs) {
        const QuietShown shown = ShowQuietInput(v, in.g, in.ge);
        n.m_display.synapticCurrent = shown.current;
        n.m_display.synapticConductance = shown.conductance;
        n.m_display.couplingCurrent = 0;
        return;
    }
    n.m_display.synapticCurrent =
        (v * in.g - in.ge) + x.gradedI + (v * x.noise.g - x.noise.ge) + (v * x.tonic.g - x.tonic.ge);
    n.m_display.synapticConductance = x.gradedG + in.g + x.noise.g + x.tonic.g;
    n.m_display.couplingCurrent = x.coupling;
}

// After a record's new potential (the neuron's until the membrane noise): false (the user
// told) when no trace can hold it; else the inputs decay and the step's current and
// conductance g (with the graded conductances x.gradedShown) are shown.
[[gnu::always_inline]] inline bool FinishRecordStep(NeuronRecord& r, SynapticConductance* inputs, CNetworkNeuron& n,
                                                    double vNew, double current, double g, const NeuronInputs& x)
{
    n.m_dVNew = vNew;
    if (!FitsSample(vNew)) {
        CNetworkNeuron::ReportImpossiblePotential();
        return false;
    }
    if (std::uint32_t active = r.activeTypes; active && active == r.inputTypes && !(active & (active - 1))) {
        SynapticConductance& input = r.first; // the neuron's one input type
        if (input.g > 0)
            input.Decay();
        if (input.g == 0)
            r.activeTypes = 0;
    } else if (active) {
        size_t k = 0;
        for (std::uint32_t bits = r.inputTypes; bits; bits &= bits - 1, ++k) {
            const std::uint32_t bit = bits & -bits;
            if (!(active & bit))
                continue;
            SynapticConductance& input = r.InputOfRank(inputs, k);
            if (input.g > 0)
                input.Decay();
            if (input.g == 0)
                active &= ~bit;
        }
        r.activeTypes = active;
    }
    n.m_display.externalCurrent = current;
    n.m_display.membraneConductance = g + x.gradedShown;
    n.m_dExtCurrent = 0;
    return true;
}

// The step of the channels of a record's integrate-and-fire neuron from their records
// (those of other kinds through their objects, as an HH-type neuron's), into in (their
// conductance and drive; the GHK current stays in the neuron); false after a gate's
// failure (the user is told). Out of line, as few such neurons have channels.
bool StepPlainChannels(const NeuronRecord& r, HHRunRecords& records, CNetworkNeuron& n, double dt, RecordInput& in);

// A record's tonic and external current and a noisy one's noise current. This and the
// next two: a record with neuronInputs only.
[[gnu::always_inline]] inline double RecordCurrent(const NeuronRecord& r, CNetworkNeuron& n)
{
    const double current = r.tonic + n.m_dExtCurrent;
    return (r.neuronInputs & NeuronRecord::kNoiseInput) ? AddNoiseCurrent(*r.noise, current) : current;
}

// A record's spontaneous inputs counted down, their events into its inputs.
[[gnu::always_inline]] inline void StepRecordSpontaneous(NeuronRecord& r, SynapticConductance* inputs,
                                                         const RecordTypes& types, double dt, bool synapsesOff)
{
    if (!(r.neuronInputs & NeuronRecord::kSpontaneousInput))
        return;
    for (SpontRun *s = r.spont, *const end = r.spont + r.sponts; s != end; ++s) {
        const int t = s->type;
        if (double g = 0; StepSpontaneous(*s, types.types[t], dt, synapsesOff, g)) {
            r.InputOfRank(inputs, NeuronRecords::TypesBelow(r.inputTypes, t)).Add(g);
            r.activeTypes |= 1u << t;
        }
    }
}

// A record's spike's release of the neuromodulators into their types, each spike the
// same amount, so that the order of the neurons' releases in a step changes nothing.
void ReleaseNeuromodulators(const NeuronRecord& r, CNetworkNeuromodSynapse* types);

// The ions an integrate-and-fire neuron's spike brings into its pools, its charge into
// the step's currents.
inline void AddSpikeIons(IonPoolRun& pools, const SpikeIons& ions)
{
    if (ions.na) {
        pools.m_dNaCurrent -= ions.naCurrent;
        pools.m_dNa += ions.naRise;
    }
    if (ions.ca) {
        pools.m_dCaCurrent -= ions.caCurrent;
        pools.m_dCa += ions.caRise;
    }
}

// What a record's spike does: the ions it brings into the pools (an integrate-and-fire
// neuron's), the neuromodulators it releases.
[[gnu::always_inline]] inline void SpikeThroughNeuron(const NeuronRecord& r, CNetworkNeuron& n,
                                                      const RecordTypes& types)
{
    if (!r.spiked)
        return;
    if (r.neuronInputs & NeuronRecord::kSpikeIons)
        AddSpikeIons(n, n.m_spikeIons);
    if (r.neuronInputs & NeuronRecord::kReleasesNeuromodulators)
        ReleaseNeuromodulators(r, types.neuromod);
}

// The step's Ca and Na currents of a record with neuronInputs start at 0, as the
// neuron's own step starts them.
[[gnu::always_inline]] inline void StartIonCurrents(CNetworkNeuron& n)
{
    n.m_dCaCurrent = n.m_dNaCurrent = 0;
}

// A noisy record's new potential vNew with the membrane noise (after FinishRecordStep).
[[gnu::always_inline]] inline double AddRecordMembraneNoise(const NeuronRecord& r, CNetworkNeuron& n, double vNew)
{
    if (!(r.neuronInputs & NeuronRecord::kNoiseInput))
        return vNew;
    return n.m_dVNew = AddMembraneNoise(*r.noise, vNew);
}

// A linked record's spike test waits for the links (it has not spiked yet).
[[gnu::always_inline]] inline bool DefersSpikeTest(NeuronRecord& r)
{
    if (!(r.neuronInputs & NeuronRecord::kLinked))
        return false;
    r.spiked = 0;
    return true;
}

// The spike test of an integrate-and-fire neuron's record at its new potential vNew
// (spikesOff: TTX applied); what the program reads goes to the neuron.
template <bool kInputs>
[[gnu::always_inline]] inline void TestPlainSpike(NeuronRecord& r, CNetworkNeuron& n, double vNew, double dt,
                                                  bool spikesOff, const RecordTypes& types)
{
    r.v = vNew;
    r.spiked = NeuronStep::Fires(r.countdown, dt, !spikesOff, vNew, r.theta, r.refractory) ? 1 : 0;
    if constexpr (kInputs)
        SpikeThroughNeuron(r, n, types);
    n.m_dV = vNew;
    n.m_bSpiked = r.spiked;
    n.m_dRefractoryCountdown = r.countdown;
    n.m_display.potential = r.spiked ? r.spikePeak : vNew;
}

// How a record's step of either kind opens: its neuron, its potential, its current (the
// tonic, the external and a noisy one's noise current), its spontaneous inputs counted
// down into its spiking input, and what it takes through the neuron before the
// channels' step.
struct RecordStepOpening {
    CNetworkNeuron& n;
    double v, current;
    RecordInput in;
    NeuronInputs x;
};
template <bool kInputs>
[[gnu::always_inline]] inline RecordStepOpening OpenRecordStep(NeuronRecord& r, SynapticConductance* inputs,
                                                               const RecordTypes& types, double dt, bool synapsesOff)
{
    CNetworkNeuron& n = *r.neuron;
    const double v = r.v;
    if constexpr (kInputs)
        StartIonCurrents(n);
    const double current = kInputs ? RecordCurrent(r, n) : r.tonic + n.m_dExtCurrent;
    if constexpr (kInputs)
        StepRecordSpontaneous(r, inputs, types, dt, synapsesOff);
    const RecordInput in = RecordSpikingInput<kInputs>(r, inputs, types, synapsesOff);
    return {n, v, current, in, kInputs ? TakeInputsBeforeChannels(r, types, synapsesOff) : NeuronInputs{}};
}

// An integrate-and-fire record's values that its step reads, of one record (V a double)
// or of four side by side (PlainFourStep.h).
template <class V> struct PlainValues {
    V leakG, leakE, cap, theta0, accom, accomC, relAccom, deltaGAhp, ahpDecay, ahpE;
    V v, theta, gAhp, spiked;
};
inline PlainValues<double> PlainValuesOf(const NeuronRecord& r)
{
    return {r.leakG,     r.leakE,    r.cap,  r.theta0, r.accom, r.accomC, r.relAccom,
            r.deltaGAhp, r.ahpDecay, r.ahpE, r.v,      r.theta, r.gAhp,   double(r.spiked)};
}

// What an integrate-and-fire step works out once its inputs are summed into the
// conductance g and drive ge with the leak's, before its new potential: the leak
// current, the AHP conductance and current, and the conductance and drive with the
// AHP's. Then, from the new potential, the threshold. Written once for one record (V a
// double) and four (NeuronStep).
template <class V> struct PlainMembrane {
    V leakCurrent, gAhp, ahpCurrent, g, ge;
};
template <class V> [[gnu::always_inline]] inline PlainMembrane<V> StepPlainMembrane(const PlainValues<V>& r, V g, V ge)
{
    PlainMembrane<V> m;
    m.leakCurrent = (r.v - r.leakE) * r.leakG;
    m.gAhp = NeuronStep::NextAhpConductance(r.spiked, r.gAhp, r.deltaGAhp, r.ahpDecay);
    m.ahpCurrent = (r.leakE - r.v) * m.gAhp;
    m.g = g + m.gAhp;
    m.ge = ge + m.gAhp * r.ahpE;
    return m;
}
template <class V> [[gnu::always_inline]] inline V PlainThreshold(const PlainValues<V>& r, V vNew)
{
    return NeuronStep::NextThreshold(r.theta, r.theta0, r.accom, vNew, r.leakE, r.relAccom, r.accomC);
}

// One step of an integrate-and-fire neuron from its record and the spike test (synapsesOff: Cd
// applied; spikesOff: TTX applied), with the equilibria of the spiking types; the values
// the program reads go to the neuron. False when the potential is not a number (the user
// is told). The neuron's own step and spike test with every absent input as 0, the sums
// in the same order, so that both give the same potentials to the last bit; inline, as it
// is the whole of a network's step. The conductance and its drive leave out the absent
// inputs' terms: adding 0 changes no value but the sign of a zero sum, which neither the
// test g > 0 nor the drive's last + 0 (kept) lets through, and the sums are what the
// potential waits for. kInputs: the record has neuronInputs (the quiet records' step
// leaves them out, as it does the absent inputs). kChannels: it has channels (and
// neuronInputs: kObjectChannels), which step from their records among channelRecords. E:
// the exponential (InlineExp.h).
template <bool kInputs, bool kChannels = false, class E = LibmExp>
[[gnu::always_inline]] inline bool StepPlainNeuron(NeuronRecord& r, SynapticConductance* inputs, double dt,
                                                   RecordTypes types, bool synapsesOff, bool spikesOff,
                                                   HHRunRecords* channelRecords = nullptr)
{
    RecordStepOpening opening = OpenRecordStep<kInputs>(r, inputs, types, dt, synapsesOff);
    CNetworkNeuron& n = opening.n;
    const double v = opening.v, current = opening.current;
    const RecordInput& in = opening.in;
    NeuronInputs& x = opening.x;
    RecordInput channels;
    if constexpr (kChannels)
        if (!StepPlainChannels(r, *channelRecords, n, dt, channels))
            return false;
    if constexpr (kInputs)
        TakeInputsAfterChannels(r, types, dt, x);
    double g = r.leakG;
    double ge = r.leakGxE;
    if constexpr (kChannels) {
        g = g + channels.g;
        ge = ge + channels.ge;
    }
    g = g + in.g;
    ge = ge + in.ge;
    if constexpr (kInputs) {
        g = g + x.noise.g + x.tonic.g;
        ge = ge + x.noise.ge + x.tonic.ge;
    }
    const PlainValues<double> values = PlainValuesOf(r);
    const PlainMembrane m = StepPlainMembrane(values, g, ge);
    double net = m.ge;
    if constexpr (kChannels)
        net = net - n.m_dGHKCurrent;
    net = net - (kInputs ? x.pump : r.pump);
    if constexpr (kInputs)
        net -= x.gradedI;
    net = net + current + x.coupling;
    double vNew = NeuronStep::NextPotential<E>(v, net, m.g, dt, r.cap);
    const double theta = PlainThreshold(values, vNew);
    ShowRecordInput<kInputs>(n, v, in, x);
    r.gAhp = m.gAhp;
    r.theta = theta;
    n.m_dTheta = theta;
    n.m_dGAhp = m.gAhp;
    n.m_dAhpCurrent = m.ahpCurrent;
    n.m_dLeakCurrent = m.leakCurrent;
    if (!FinishRecordStep(r, inputs, n, vNew, current, m.g, x))
        return false;
    if constexpr (kInputs) {
        vNew = AddRecordMembraneNoise(r, n, vNew);
        if (DefersSpikeTest(r))
            return true;
    }
    TestPlainSpike<kInputs>(r, n, vNew, dt, spikesOff, types);
    return true;
}

// The step and spike test of a zapped neuron from its record, as its own: the potential
// held at 0, no spike, what arrives waiting in the conductance records (which do not
// decay), the external current dropped, the noise current drawn; an integrate-and-fire
// neuron's refractory countdown runs down. (The connexions of a zapped neuron leave no
// coupling input in it.)
inline void StepZappedRecord(NeuronRecord& r, double dt)
{
    CNetworkNeuron& n = *r.neuron;
    if (r.neuronInputs)
        StartIonCurrents(n);
    if (r.neuronInputs & NeuronRecord::kNoiseInput)
        AddNoiseCurrent(*r.noise, 0);
    r.v = 0;
    r.spiked = 0;
    if (r.hh < 0) {
        NeuronStep::Fires(r.countdown, dt, false, 0.0, r.theta, r.refractory);
        n.m_dRefractoryCountdown = r.countdown;
    }
    n.m_dVNew = n.m_dV = 0;
    n.m_dExtCurrent = 0;
    n.m_bSpiked = 0;
    n.m_display.potential = 0;
}
