// The network setup view's file and clipboard commands (neurons, descriptions, circuits,
// groups, synapse-type tables, parameter reports), over the view's narrow interface.
#pragma once

#include "models/network/editor/NetworkSetupView.h"

void AddClipboardCommands(INetworkSetupView& view);
