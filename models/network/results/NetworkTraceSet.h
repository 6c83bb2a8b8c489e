// The traces a "Neuron vs Time" run records: what each one reads at every step, its
// colour, its label and its axis, in the order the results view numbers them. Built from
// the network's trace settings alone, so the view, the runner and the tests agree.
#pragma once

#include "platform/Types.h"

#include <QString>
#include <vector>

class CNetworkData;

struct NetworkTraceSource {
    const double* value = nullptr; // a field of a neuron, channel, gate or type; not owned
    COLORREF colour = 0;
    QString label;
    int axis = 0;
};

// Neuron-list axes 0-15, then the monitored kinds, channel currents and conductances,
// gate probabilities and the neuromodulator traces; hidden axes give none.
std::vector<NetworkTraceSource> BuildNetworkTraceSet(CNetworkData& data);
// The neuron whose traces a group (0 potential ... 6 [Na]int) shows: the group's own when
// the trace setup keeps them apart, else the common one; -1 when there is none.
int NetworkMonitoredNeuron(const CNetworkData& data, int group);
// The file keeps no stimulus flag of the neuron-list axes, but it keeps the traces they
// made: a list whose stored traces were stimulus currents gets its flag back.
void RestoreStimulusFlags(CNetworkData& data);
// A fresh network's axes: the first three shown for the two neurons and a stimulus, and
// the potential axis of "Voltage vs Neuron".
void SetDefaultNetworkAxes(CNetworkData& data);
// A network that shows nothing yet (a new one) starts with those axes.
void SetDefaultNetworkAxesIfNone(CNetworkData& data);
