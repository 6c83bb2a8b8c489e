// The advanced HH setup form as data: its controls and drawing frames placed in dialog
// units. The clamp edits are those of the model's parameter table (CAdvHHData::ParamTable).
#pragma once

#include "controls/FormTable.h"

#include <span>

namespace advhhform {

// Every control and invisible frame of the form (edits as plain edits until the view
// puts its own in their place).
std::span<const FormControl> Controls();

// Labels: section headings in a bold italic font, and the others.
std::span<const int> TitleLabels();
std::span<const int> PlainLabels();

} // namespace advhhform
