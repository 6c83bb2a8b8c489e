// The network setup view's compartment and neuromodulator output commands, and its
// switches (stimulus box, time unit, random neuron parameters), over the view's narrow
// interface.
#pragma once

#include "models/network/editor/NetworkSetupView.h"

void AddCompartmentCommands(INetworkSetupView& view);
// A neuromodulator output from the neuron at (dx, dy) from its centre, its letter chosen
// in the dialog.
void AddNeuromodOutput(INetworkSetupView& view, int neuron, int dx, int dy);
// The neuromodulator output marker's letter and source neuron, edited in their dialog.
void EditNeuromodId(INetworkSetupView& view, int marker);
