// The network setup view's commands on the connexions as a whole (connection matrices,
// shown synapse types, straight lines, deletion click by click, random strength), over
// the view's narrow interface.
#pragma once

#include "models/network/editor/NetworkSetupView.h"

struct ShownCxTypes;

void AddMatrixCommands(INetworkSetupView& view);
// Which synapse types' connexions are drawn, chosen in their dialog; true on OK.
bool ShowHideSynapseTypes(INetworkSetupView& view);
// The chosen types' connexions shown (the visibility dialog's OK).
void TakeShownConnexionTypes(INetworkSetupView& view, const ShownCxTypes& shown);
