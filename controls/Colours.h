// The activity colour scale of the diagrams and the colour dialog.
#pragma once

#include "platform/Types.h"

// With useLightness, the base colour's hue and saturation at lightness (a 211 + 30) / 255;
// otherwise the heat scale black, blue, magenta, red, yellow, white over a = 0 ... 1.
COLORREF ShadeColour(bool useLightness, COLORREF base, double a);
// Step f (0 ... 255) within band 0 ... 4 of the heat scale: black to blue, blue to
// magenta, magenta to red, red to yellow, yellow to white.
COLORREF HeatBandColour(int band, int f);
// The base colour's hue and saturation at lightness 0 ... 1.
COLORREF WithLightness(COLORREF base, double lightness);
// The colour dialog on current; current itself when cancelled.
COLORREF PickColour(COLORREF current);
