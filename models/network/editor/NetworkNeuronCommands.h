// The network setup view's neuron commands (Neuron menu and the context menu's on a
// neuron), over the view's narrow interface.
#pragma once

#include "models/network/editor/NetworkSetupView.h"

class CNetworkNeuron;

void AddNeuronCommands(INetworkSetupView& view);
// A new neuron at a layout point (kept in the layout, snapped to the grid when snapping);
// null without a circuit.
CNetworkNeuron* AddNeuronAtPoint(INetworkSetupView& view, CPoint at);
// A neuron added where the user clicks next.
void AddNeuronAtClick(INetworkSetupView& view);
