// What the neuron window computes without its controls: the values it shows that follow
// from a neuron's size (area, capacitance, leak, the axial resistance of a compartment
// link), and the copy of chosen properties to other neurons ("Extended Apply").
#pragma once

#include <array>
#include <vector>

class CNetworkNeuron;

// The properties the Extended Apply permission boxes stand for, in the window's order.
enum NeuronPermission {
    PermTonicInput,
    PermDescription,
    PermSetupColour,
    PermTraceColour,
    PermOrientation,
    PermShape,
    PermDiameter,
    PermLength,
    PermLeakE,
    PermLeakG,
    PermCapacitance,
    PermInitialV,
    PermTriggerLevel,
    PermIntegrateAndFire,
    PermThreshold,
    PermAhpG,
    PermSpikePeak,
    PermAhpTau,
    PermSpikeStrength,
    PermAhpE,
    PermRelAccommodation,
    PermRefractory,
    PermAccommodationTau,
    PermNaCharge,
    PermCaCharge,
    PermChannels,
    PermCaControl,
    PermNaControl,
    PermCount
};

using NeuronPermissions = std::array<bool, PermCount>;

// The membrane's size as the window shows it.
struct NeuronSizeValues {
    double area_um2 = 0;
    double capacitance_pF = 0;
    double leak_nS = 0;
};
NeuronSizeValues NeuronSize(const CNetworkNeuron& neuron);

// The axial resistance (MΩ) of the neuron as a compartment: resistivity (Ω·cm) over half
// its length (a sphere: half its diameter) and the cross-section of its diameter.
double LinkResistanceMOhm(const CNetworkNeuron& neuron, double resistivity);

// Copies the permitted properties of source into target; the rest of target stays.
void CopyPermitted(const CNetworkNeuron& source, CNetworkNeuron& target, const NeuronPermissions& permitted);

// What a revert of a neuron's properties keeps of a paused run: the potential and the
// gates' state (of the channels and gates still there, by place).
struct NeuronRunState {
    double v = 0;
    std::vector<std::vector<double>> gates;
    void Take(const CNetworkNeuron& n);
    void PutBack(CNetworkNeuron& n) const;
};
