// The network setup view's stimulus commands and the context menu's commands on a neuron,
// a connexion's line and a stimulus marker, over the view's narrow interface.
#pragma once

#include "models/network/editor/NetworkSetupView.h"

void AddStimulusCommands(INetworkSetupView& view);
// A stimulus marker on the neuron at (dx, dy) from its centre: of the selected stimulus,
// else of a new one made from the control pane's settings.
void AddStimulusToNeuron(INetworkSetupView& view, int neuron, int dx, int dy);
