// The yardstick of the network's neuron step: each neuron's step and spike test of its
// own, through its object, written apart from the records' step that the program runs.
// Tests hold the records' step to it bit for bit; the program never links it.
#pragma once

class CNetworkData;
class CNetworkNeuron;

namespace networkoracle {

// One step of the neuron through its object: false when the run must stop (the user is
// told). Its spike test, which commits the new potential.
bool Step(CNetworkNeuron& n);
void DetectSpike(CNetworkNeuron& n);

// The network's neurons step through the oracle (on) or from their records (off), from
// its next step on.
void StepNeuronsThroughObjects(CNetworkData& network, bool on);

} // namespace networkoracle
