// The network setup view's context menu and double click. The menu's entries follow what
// lies under the right click, as the scene answers in the menu's own hit order (a group,
// a neuron, a connexion's end symbol, its line or a bend node, a stimulus marker, a
// neuromodulator marker, else the layout itself) and the puzzle's permissions; the chosen
// entry's command finds what was clicked in the view's context target.
#pragma once

#include "models/network/editor/NetworkSetupView.h"
#include "platform/Types.h"

struct MenuItem;
class CNetworkSetup;

// What else the menu's entries depend on.
struct NetworkContextMenuState {
    int runState = 0;
    bool neuronPropsOpen = false;
    bool groupPaneOpen = false;
    bool neuronOnClipboard = false;
    bool circuitOnClipboard = false;
    bool groupOnClipboard = false;
    bool annotationUnder = false;
    bool imageUnder = false;
    bool insideLayout = false; // the point lies in the visible layout
};

// What lies under a layout point, in the menu's order (groups, neurons, connexions,
// stimulus markers, neuromodulator markers).
NetworkContextTarget NetworkContextTargetAt(INetworkSetupView& view, CPoint layout);
// The state at a client point of the view.
NetworkContextMenuState NetworkContextStateAt(CNetworkSetup& view, CPoint client);
MenuItem NetworkContextMenu(const CNetworkData& data, const NetworkContextTarget& target,
                            const NetworkContextMenuState& state);
// Double-click editing of what lies under a layout point (a group's properties, a neuron's
// window, a connexion's editor, a neuromodulator marker's modulator and neuron); false
// when nothing took it.
bool EditByDoubleClick(INetworkSetupView& view, CPoint layout);
