// The step of a plain integrate-and-fire neuron (no channels, no noise, no spontaneous,
// graded, electrical or tonic input, no ion pools, no neuromodulator release) from a
// compact record of what the step reads and writes, so that a network of them steps
// through contiguous memory. The record is made from the neuron in the first step that
// may use it, and the step writes to the neuron what the rest of the program reads.
#pragma once

#include "models/network/core/NetworkNeuron.h"
#include "models/network/core/SpikingSynapse.h"

#include <cmath>
#include <cstdint>

struct PlainNeuronRun {
    CNetworkNeuron* neuron = nullptr; // not owned; null: the neuron steps through its object
    // Taken from the neuron.
    double tonic = 0, leakG = 0, leakGxE = 0, leakE = 0, cap = 0, pump = 0;
    double theta0 = 0, accom = 0, accomC = 0, relAccom = 0;
    double deltaGAhp = 0, ahpDecay = 0, ahpE = 0, refractory = 0, spikePeak = 0;
    // Its run state.
    double v = 0, theta = 0, gAhp = 0, countdown = 0;
    std::int32_t spiked = 0;
    std::int32_t condActive = 0; // the conductance record may be non-zero
    std::int32_t condType = -1;  // the one spiking type that reaches the neuron; -1: none
    std::int32_t hh = -1;        // an HH-type neuron's index in the HH records (HHNeuronStep.h); -1: plain
    SynapticConductance cond;
};

// Whether nothing but its spiking input of type inputType (-1: none), its tonic and
// external current and its own membrane act on the neuron: no noise, spontaneous, graded,
// electrical or tonic synaptic input, no ion pools, no neuromodulator release. Zapped or
// not: the record steps a zapped neuron too (StepZappedRecord).
bool IsQuietNeuron(const CNetworkNeuron& neuron, int inputType);
// Fills what every record takes from a quiet neuron.
void LoadNeuronRecord(CNetworkNeuron& neuron, int inputType, PlainNeuronRun& run);
// Whether the neuron can step from a record, every spiking connexion ending on it being
// of type inputType (-1: none); then fills the record.
bool LoadPlainNeuron(CNetworkNeuron& neuron, int inputType, PlainNeuronRun& run);
// Gives the record's conductance back to the neuron (the rest is written every step), for
// its own step to go on from.
void WriteBackPlainNeuron(const PlainNeuronRun& run);
// Whether a spiking type lets a plain neuron's step sum it as a plain conductance; asked
// every step, as types may be edited during a run.
inline bool IsPlainSpikingType(const CNetworkSpikingSynapse& type)
{
    return !type.m_bVoltDep && !(type.m_dFracCa > 0) && !(type.m_dFracNa > 0);
}

// Asks for the cache lines of the neuron that the step writes.
void PrefetchPlainNeuron(const PlainNeuronRun& run);

// A record's spiking input (not while synapsesOff): its conductance g and drive ge, as
// the neuron's own step sums them from 0.
struct RecordInput {
    double g = 0, ge = 0;
};
[[gnu::always_inline]] inline RecordInput SumRecordInput(const PlainNeuronRun& r, double equilibrium, bool synapsesOff)
{
    RecordInput in;
    if (!synapsesOff && r.condActive && r.cond.g != 0) {
        in.g += r.cond.g;
        in.ge += r.cond.g * equilibrium;
    }
    return in;
}

// The synaptic values shown, at potential v. After the sums: a store into the neuron
// could otherwise oblige the compiler to read the record's values again.
[[gnu::always_inline]] inline void ShowRecordInput(CNetworkNeuron& n, double v, const RecordInput& in)
{
    const double none = 0; // an absent input
    n.m_display.synapticCurrent = (v * in.g - in.ge) + none + (v * none - none) + (v * none - none);
    n.m_display.synapticConductance = none + in.g + none + none;
    n.m_display.couplingCurrent = none + (none - none * v);
}

// After a record's new potential: false (the user told) when no trace can hold it; else
// the input decays and the step's current and conductance g are shown.
[[gnu::always_inline]] inline bool FinishRecordStep(PlainNeuronRun& r, CNetworkNeuron& n, double vNew, double current,
                                                    double g)
{
    if (!FitsSample(vNew)) {
        CNetworkNeuron::ReportImpossiblePotential();
        return false;
    }
    if (r.condActive) {
        if (r.cond.g > 0)
            r.cond.Decay();
        if (r.cond.g == 0)
            r.condActive = 0;
    }
    const double none = 0;
    n.m_display.externalCurrent = current;
    n.m_display.membraneConductance = g + none;
    n.m_dExtCurrent = 0;
    return true;
}

// One step and the spike test (synapsesOff: Cd applied; spikesOff: TTX applied), with the
// equilibrium of the neuron's input type; the values the program reads go to the neuron.
// False when the potential is not a number (the user is told). The neuron's own step and
// spike test with every absent input as 0, the sums in the same order, so that both give
// the same potentials to the last bit; inline, as it is the whole of a network's step.
// The conductance and its drive leave out the absent inputs' terms: adding 0 changes no
// value but the sign of a zero sum, which neither the test g > 0 nor the drive's last
// + 0 (kept) lets through, and the sums are what the potential waits for.
[[gnu::always_inline]] inline bool StepPlainNeuron(PlainNeuronRun& r, double dt, double equilibrium, bool synapsesOff,
                                                   bool spikesOff)
{
    CNetworkNeuron& n = *r.neuron;
    const double v = r.v;
    const double current = r.tonic + n.m_dExtCurrent;
    const double none = 0; // an absent input
    const RecordInput in = SumRecordInput(r, equilibrium, synapsesOff);
    const double leakCurrent = (v - r.leakE) * r.leakG;
    double g = r.leakG + in.g;
    double ge = r.leakGxE + in.ge;
    ShowRecordInput(n, v, in);
    r.gAhp = NeuronStep::NextAhpConductance(r.spiked, r.gAhp, r.deltaGAhp, r.ahpDecay);
    const double ahpCurrent = (r.leakE - v) * r.gAhp;
    g += r.gAhp;
    ge += r.gAhp * r.ahpE;
    const double net = ge - r.pump + current + none;
    const double vNew = NeuronStep::NextPotential(v, net, g, dt, r.cap);
    r.theta = NeuronStep::NextThreshold(r.theta, r.theta0, r.accom, vNew, r.leakE, r.relAccom, r.accomC);
    n.m_dVNew = vNew;
    n.m_dTheta = r.theta;
    n.m_dGAhp = r.gAhp;
    n.m_dAhpCurrent = ahpCurrent;
    n.m_dLeakCurrent = leakCurrent;
    if (!FinishRecordStep(r, n, vNew, current, g))
        return false;
    // The spike test.
    r.v = vNew;
    r.spiked = NeuronStep::Fires(r.countdown, dt, !spikesOff, vNew, r.theta, r.refractory) ? 1 : 0;
    n.m_dV = vNew;
    n.m_bSpiked = r.spiked;
    n.m_dRefractoryCountdown = r.countdown;
    n.m_display.potential = r.spiked ? r.spikePeak : vNew;
    return true;
}

// The step and spike test of a zapped neuron from its record, as its own: the potential
// held at 0, no spike, what arrives waiting in the conductance record (which does not
// decay), the external current dropped; an integrate-and-fire neuron's refractory
// countdown runs down.
inline void StepZappedRecord(PlainNeuronRun& r, double dt)
{
    CNetworkNeuron& n = *r.neuron;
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
