// The Hodgkin-Huxley setup form as data: its controls and drawing frames placed in dialog
// units, and each numeric edit with its spin, the parameter it edits and its tooltip.
#pragma once

#include "controls/FormTable.h"

#include <span>

namespace hhform {

// A numeric edit of the form. param is an HHParam, or kChannelCount for the patch
// channel count; puzzle is an HHPuzzle permission, or -1 for the clamp edits.
struct EditInfo {
    int edit;
    int spin;
    int param;
    int puzzle;
    const char* tooltip;
};
constexpr int kChannelCount = -1;

// The twelve edits with a puzzle permission, then the clamp edits of each mode.
std::span<const EditInfo> PuzzleEdits();
std::span<const EditInfo> CurrentClampEdits();
std::span<const EditInfo> VoltageClampEdits();

// Every control and invisible frame of the form (the edits as plain edits, the drug
// buttons as push buttons, until the view puts its own in their place).
std::span<const FormControl> Controls();

// Labels: section titles in a bold italic font, and the others.
std::span<const int> TitleLabels();
std::span<const int> PlainLabels();

} // namespace hhform
