// The step of an HH-type neuron (not integrate-and-fire) from compact records, so that a
// network of them steps through contiguous memory instead of chasing each channel and
// gate through its own object. The neuron's part is its record (PlainNeuronStep.h); its
// channels and their gates follow in arrays of their own, in the neuron's order. A
// channel of the standard gate forms, with no GHK current and carrying no Ca or Na, steps
// from its records; any other through its object, in its place among them. The records
// are made from the objects in the first step that may use them (after an edit, from what
// the run holds of them: NetworkRun.h) and given back at the end of a run; while they
// live, the channels and gates of the monitored neurons (the ones whose traces a run may
// show) are written to every step.
#pragma once

#include "membrane/ChanGate.h"
#include "membrane/VoltDepChan.h"
#include "models/network/core/PlainNeuronStep.h"

#include <cstdint>
#include <vector>

// One standard gate: its value and how it moves.
struct HHGateRun {
    double value = 0;
    std::int32_t form = 0; // kHHm, kHHh or kHHn
    std::int32_t exponent = 1;
    CChanGate* gate = nullptr; // not owned
};

// One channel: what its conductance is made of, and its step's results.
struct HHChannelRun {
    CVoltDepChan* channel = nullptr; // not owned
    double totalConductance = 0, unblocked = 1, equilibrium = 0;
    const double* const* modulators = nullptr; // the channel's factors (not owned)
    std::int32_t modulatorCount = 0;
    std::int32_t blocked = 0;
    std::int32_t gates = 0;  // its gates, the next ones in the gate array
    std::int32_t object = 0; // it steps through its object (and has no gates here)
    double conductance = 0, current = 0;
};

// What an HH-type neuron adds to its plain record.
struct HHNeuronRun {
    std::uint32_t firstChannel = 0, channels = 0, firstGate = 0;
    std::uint32_t forms = 0;         // a bit for each standard form among the gates
    std::int32_t mirror = 0;         // channels and gates written to their objects every step
    std::int32_t objectChannels = 0; // some channels step through their objects
    double triggerLevel = 0;         // mV: a rise through it is a spike
    double alpha[CChanGate::kHHn + 1] = {}, beta[CChanGate::kHHn + 1] = {}, decay[CChanGate::kHHn + 1] = {};
};

// The records of a network's HH-type neurons, in step order.
struct HHRunRecords {
    std::vector<HHNeuronRun> neurons;
    std::vector<HHChannelRun> channels;
    std::vector<HHGateRun> gates;
    void Clear()
    {
        neurons.clear();
        channels.clear();
        gates.clear();
    }
    // Room for every channel and gate of the neurons of a kind (integrate-and-fire or
    // HH-type), so that making the records in a step allocates nothing.
    void Reserve(const std::vector<CNetworkNeuron*>& neurons, bool integrateAndFire);
};

// Fills the record of an HH-type neuron i (hh its index in the HH records), lists it and
// appends its HH records.
void LoadHHNeuron(CNetworkNeuron& neuron, std::uint32_t inputTypes, size_t i, bool mirror, NeuronRecords& r,
                  HHRunRecords& records);
// Appends the records of the neuron's channels and gates (mirror: written to their
// objects every step); their index in records.neurons.
std::int32_t LoadChannelRecords(CNetworkNeuron& neuron, bool mirror, HHRunRecords& records);
// Gives the neuron's channels and gates (records.neurons[h]) their values back, those
// still in the neuron's lists (an edit may have deleted or moved some since the records
// were made).
void WriteBackChannelRecords(CNetworkNeuron& neuron, size_t h, const HHRunRecords& records);
// The values the results read of the neuron's channels and gates, to their objects.
void MirrorHHNeuron(const HHNeuronRun& h, const HHChannelRun* channels, const HHGateRun* gates);

// A channel that steps through its object: its gates move (a standard form's with the
// rates of the neuron's record h), then its conductance and current, into sums (g·E, I
// and g) or the neuron's GHK current. False after a gate's failure (the user is told).
// Out of line, as few channels need it.
bool StepChannelThroughObject(const HHNeuronRun& h, CVoltDepChan& channel, CNetworkNeuron& n, double dt,
                              double (&sums)[3]);

// The rates and decay of each standard form among a neuron's gates at its potential v.
// Reads and writes h alone: a network may work them out for several neurons before their
// steps, so that one neuron's chain of exponentials and divisions need not wait for the
// last one's.
template <class E = LibmExp> [[gnu::always_inline]] inline void StepStandardRates(HHNeuronRun& h, double v, double dt)
{
    for (std::uint32_t bits = h.forms; bits; bits &= bits - 1) {
        const int f = std::countr_zero(bits);
        CChanGate::StandardRatesOf<E>(f, v, h.alpha[f], h.beta[f]);
        h.decay[f] = CChanGate::DecayOf<E>(h.alpha[f], h.beta[f], dt);
    }
}

// The same for four neurons at once, h[j] at the potential v[j], whose gates are of the
// same standard forms: the same operations on each, four at a time, with InlineExp's
// exponentials (FusedExp), so the same values to the bit. Only where
// InlineExpMatchesLibm.
[[gnu::target("avx2,fma")]] void StepStandardRatesFused4(HHNeuronRun* const (&h)[4], const double (&v)[4], double dt);

// The channels' step: the gates move, then each channel's conductance and current, into
// the sums of g·E, I and g; false after a gate's failure (a value that is not a number,
// an equation's error; the user is told). The neuron's own channel step
// (CBaseNeuron::SumChannelCurrents), the same operations in the same order. kInputs: the
// record has neuronInputs (only such a record has channels that step through their
// objects). E: the exponential (InlineExp.h). kRatesAhead: the rates are in h already.
template <bool kInputs, class E = LibmExp, bool kRatesAhead = false>
[[gnu::always_inline]] inline bool StepHHChannels(HHNeuronRun& h, HHChannelRun* channels, HHGateRun* gates,
                                                  CNetworkNeuron& n, double v, double dt, double& sumGE, double& sumI,
                                                  double& sumG)
{
    if constexpr (!kRatesAhead)
        StepStandardRates<E>(h, v, dt);
    if (kInputs && h.objectChannels)
        n.m_dGHKCurrent = 0;
    double ge = sumGE, current = sumI, g = sumG;
    HHGateRun* gate = gates + h.firstGate;
    HHChannelRun* const end = channels + h.firstChannel + h.channels;
    for (HHChannelRun* c = channels + h.firstChannel; c != end; ++c) {
        if (kInputs && c->object) {
            double sums[3] = {ge, current, g};
            if (!StepChannelThroughObject(h, *c->channel, n, dt, sums))
                return false;
            ge = sums[0];
            current = sums[1];
            g = sums[2];
            continue;
        }
        double product = 1.0;
        for (HHGateRun* const last = gate + c->gates; gate != last; ++gate) {
            const int f = gate->form;
            gate->value = CChanGate::MovedByDecay(gate->value, h.alpha[f], h.beta[f], h.decay[f]);
            if (CChanGate::IsNaN(gate->value)) {
                CChanGate::ReportNotANumber();
                return false;
            }
            product *= IntPower(gate->value, gate->exponent);
        }
        double channelGE = 0;
        if (c->blocked) {
            c->conductance = 0;
            c->current = 0;
        } else {
            double gc = c->totalConductance * product;
            gc *= c->unblocked;
            double modulation = 1.0;
            for (std::int32_t k = 0; k < c->modulatorCount; ++k)
                modulation *= *c->modulators[k];
            gc *= modulation;
            c->conductance = gc;
            c->current = (v - c->equilibrium) * gc;
            channelGE = c->equilibrium * gc;
        }
        ge += channelGE;
        current += c->current;
        g += c->conductance;
    }
    sumGE = ge;
    sumI = current;
    sumG = g;
    return true;
}

// The spike test of an HH-type neuron's record at its new potential vNew (the record
// still holds the old one): a rise through the trigger level. What the program reads goes
// to the neuron.
template <bool kInputs>
[[gnu::always_inline]] inline void TestHHSpike(NeuronRecord& r, CNetworkNeuron& n, const HHNeuronRun& h,
                                               const HHChannelRun* channels, const HHGateRun* gates, double vNew,
                                               const RecordTypes& types)
{
    const std::int32_t spiked = vNew >= h.triggerLevel && h.triggerLevel > r.v ? 1 : 0;
    r.spiked = spiked;
    if constexpr (kInputs)
        SpikeThroughNeuron(r, n, types);
    r.v = vNew;
    n.m_dV = vNew;
    n.m_bSpiked = spiked;
    n.m_display.potential = vNew;
    if (h.mirror)
        MirrorHHNeuron(h, channels, gates);
}

// One step and the spike test of an HH-type neuron from its records (synapsesOff: Cd
// applied), with the equilibria of the spiking types; what the program reads goes to the
// neuron. False when a gate or the potential is not a number (the user is told). The
// neuron's own step and spike test with every absent input as 0, the sums in the same
// order, so that both give the same values to the last bit. kInputs: the record has
// neuronInputs. E: the exponential (InlineExp.h). kRatesAhead: the gates' rates at the
// record's potential are in h already (StepStandardRates).
template <bool kInputs, class E = LibmExp, bool kRatesAhead = false>
[[gnu::always_inline]] inline bool StepHHNeuron(NeuronRecord& r, SynapticConductance* inputs, HHNeuronRun& h,
                                                HHChannelRun* channels, HHGateRun* gates, double dt, RecordTypes types,
                                                bool synapsesOff)
{
    RecordStepOpening opening = OpenRecordStep<kInputs>(r, inputs, types, dt, synapsesOff);
    CNetworkNeuron& n = opening.n;
    const double v = opening.v, current = opening.current;
    const RecordInput& in = opening.in;
    NeuronInputs& x = opening.x;
    const double none = 0; // an absent input
    double geChannels = 0, iChannels = 0, gChannels = 0;
    if (!StepHHChannels<kInputs, E, kRatesAhead>(h, channels, gates, n, v, dt, geChannels, iChannels, gChannels))
        return false;
    if constexpr (kInputs)
        TakeInputsAfterChannels(r, types, dt, x);
    const double leakCurrent = (v - r.leakE) * r.leakG;
    const double g = r.leakG + gChannels + in.g + x.noise.g + x.tonic.g;
    const double ge = r.leakGxE + geChannels + in.ge + x.noise.ge + x.tonic.ge;
    ShowRecordInput<kInputs>(n, v, in, x);
    const double ghk = kInputs && h.objectChannels ? n.m_dGHKCurrent : none;
    const double net = ge - ghk - (kInputs ? x.pump : r.pump) - x.gradedI + current + x.coupling;
    double vNew = NeuronStep::NextPotential<E>(v, net, g, dt, r.cap);
    n.m_dLeakCurrent = leakCurrent;
    if (!FinishRecordStep(r, inputs, n, vNew, current, g, x))
        return false;
    if constexpr (kInputs) {
        vNew = AddRecordMembraneNoise(r, n, vNew);
        if (DefersSpikeTest(r))
            return true;
    }
    TestHHSpike<kInputs>(r, n, h, channels, gates, vNew, types);
    return true;
}
