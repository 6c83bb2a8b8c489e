// When the network setup view's menu items are enabled and checked: pure functions of the
// network data, the run state, and which of the view's own windows are open, so that the
// view's update handlers and the tests ask the same rules.
#pragma once

#include "platform/Types.h"

class CNetworkData;

// What the rules need beyond the data: the run state (0 none, 1 running, 2 paused, 3
// stopped), the view's modeless windows and panes that are open, the program-wide group
// description switch, and whether the clipboard holds text.
struct NetworkCommandState {
    int runState = 0;
    bool spikingEditorOpen = false;
    bool nonSpikingEditorOpen = false;
    bool electricalEditorOpen = false;
    bool neuromodEditorOpen = false;
    bool drugTimingOpen = false;
    bool neuronPropsOpen = false;
    bool groupPaneOpen = false;
    bool showGroupDescription = false;
    bool clipboardHasText = false;
    // The neuron, circuit and group formats on the clipboard.
    bool clipboardHasNeuron = false;
    bool clipboardHasCircuit = false;
    bool clipboardHasGroup = false;
    bool surfaceScalingOpen = false;
};

struct CommandUi {
    bool enabled = true;
    bool checked = false;
    bool operator==(const CommandUi&) const = default;
};

// The state of command id's menu item; a command without a rule is enabled and not
// checked.
CommandUi NetworkCommandUpdate(UINT id, const CNetworkData& data, const NetworkCommandState& state);
// Whether the command has an update rule (the view registers an update handler for it).
bool NetworkCommandHasRule(UINT id);
