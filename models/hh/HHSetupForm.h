// The Hodgkin-Huxley setup form as data: its controls and drawing frames placed in dialog
// units. Its numeric edits are the parameter table's (CHHData::ParamTable).
#pragma once

#include "controls/FormTable.h"

#include <span>

namespace hhform {

// Every control and invisible frame of the form (the edits as plain edits, the drug
// buttons as push buttons, until the view puts its own in their place).
std::span<const FormControl> Controls();

// Labels: section titles in a bold italic font, and the others.
std::span<const int> TitleLabels();
std::span<const int> PlainLabels();

} // namespace hhform
