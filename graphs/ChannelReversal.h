// The reversal potentials the channel editor shows: the Na and Ca equilibrium potentials
// of the neuron's initial concentrations, the effective potential of a channel whose
// current several ions carry, and the GHK potential of a single carrier ion.
#pragma once

class CBaseNeuron;
class CVoltDepChan;

// E Na and E Ca (mV) at the model-wide extracellular and the neuron's initial
// intracellular concentrations; 0 where a concentration is not above 0.
double NeuronENa(const CBaseNeuron& neuron);
double NeuronECa(const CBaseNeuron& neuron);

struct ChannelReversal {
    double potential = 0;    // mV
    bool ownEditable = true; // whether the channel's own equilibrium potential counts
};

// The effective equilibrium potential of a channel by the Ohmic rule, its Na and Ca
// shares weighted by their conductances.
ChannelReversal EffectiveReversal(const CVoltDepChan& channel, double eNa, double eCa);

// The GHK equilibrium potential (RT/zF) ln(out / in); 0 for a valency of 0 or a
// concentration that is not above 0.
double GhkEquilibrium(double inner, double outer, int valency);
