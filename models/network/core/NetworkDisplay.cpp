/*
 * Shades a value by its place between the colour map's two limits.
 */
#include "models/network/core/NetworkDisplay.h"

#include "controls/Colours.h"

COLORREF ColourMapLookup(const NetworkColourMap& map, double value)
{
    if (value >= map.high)
        return map.colour == 0 ? RGB(255, 255, 255) : ShadeColour(true, map.colour, 1.0);
    if (!(value >= map.low)) // not a number counts as below
        return map.colour == 0 ? RGB(0, 0, 0) : ShadeColour(true, map.colour, 0.0);
    // Reached only with low <= value < high, so the divisor is above 0.
    return ShadeColour(true, map.colour, (value - map.low) / (map.high - map.low));
}
