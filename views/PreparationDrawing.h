// The pieces of a setup drawing the neuron models share: the bath with its walls and the
// V of an electrode.
#pragma once

#include "platform/Gdi.h"

// The bath filled with `water` and no outline, and its walls (3 px, black) rising a sixth
// of its height above the water.
void DrawBath(CDC& dc, const CRect& bath, COLORREF water);

// A V from the frame's top corners down to the middle of its bottom edge, in the current pen.
void DrawElectrode(CDC& dc, const CRect& frame);
