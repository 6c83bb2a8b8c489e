// The network setup view's group commands (Group menu and the context menu's on a group),
// over the view's narrow interface.
#pragma once

#include "models/network/editor/NetworkSetupView.h"

void AddGroupCommands(INetworkSetupView& view);
// After the groups changed: snapped, tooltips, the document marked, repainted.
void AfterGroupEdit(INetworkSetupView& view);
