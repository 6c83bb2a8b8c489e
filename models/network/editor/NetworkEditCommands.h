// The network setup view's editing commands (duplicate, unselect, re-number, connexions on
// the clipboard, colours), over the view's narrow interface.
#pragma once

#include "models/network/editor/NetworkSetupView.h"

void AddEditCommands(INetworkSetupView& view);
// The selected neurons, groups, notes and pictures deleted, the other views told.
void DeleteNetworkSelection(INetworkSetupView& view);
