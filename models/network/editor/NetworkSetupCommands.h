// The network setup view's menu commands: the update rule that every command offered by
// the view follows (NetworkCommandRules.h), and the commands of every area offered to it.
#pragma once

#include "models/network/editor/NetworkSetupView.h"

#include <functional>

class CCmdUI;

std::function<void(CCmdUI*)> NetworkCommandRule(INetworkSetupView& view);
void AddNetworkSetupCommands(INetworkSetupView& view);
