// How the network's layout shows its elements: the settings of the network that the
// drawing of neurons reads, and the colour map that shades a neuron by its potential.
#pragma once

#include "platform/Gdi.h"
#include "platform/Types.h"

#include <cstdint>

struct NetworkColourMap {
    COLORREF colour = 0; // 0: shades of grey from black to white
    double low = -80;    // mV
    double high = 50;
};

// The map's colour with its lightness set by where the value lies from low to high:
// black below low and white at or above high for a map colour of 0.
COLORREF ColourMapLookup(const NetworkColourMap& map, double value);

// "Show Group Description", for the whole program: group boxes show their description
// and the layout gives them no tooltip; off at start.
extern std::int32_t ShowGroupDescription;

struct NetworkLayoutDisplay {
    std::int32_t ownColours = 1; // off: neurons take their colour from their potential
    std::int32_t showNumbers = 0;
    std::int32_t showDescriptions = 0;
    std::int32_t showGroupDescriptions = 0; // the program-wide "Show Group Description"
    NetworkColourMap colourMap;
    CPen selectionPen{PS_SOLID, 2, RGB(0, 0, 0)};
};
