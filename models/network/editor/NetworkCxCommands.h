// The network setup view's connexion commands (Connections menu and the context menu's on
// a connexion), over the view's narrow interface.
#pragma once

#include "models/network/editor/NetworkSetupView.h"

void AddCxCommands(INetworkSetupView& view);
// Runs the connexion dialog on connexion `index`; on OK the connexion takes its settings,
// which become the defaults of new connexions. False when cancelled (at the dialog or the
// Hebbian memory's question) or for an index outside the list.
bool EditConnexion(INetworkSetupView& view, int index);
