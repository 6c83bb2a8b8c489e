// What the neuron commands of the layout editor make (NetworkNeuronOps.cpp): the shape of
// a neuron matrix with the connexions between its neurons, and the colours of automatic
// colouring. The commands are the circuit's (NetworkCircuit.h) and its edits'
// (NetworkEditing.h).
#pragma once

#include "platform/Types.h"

#include <QString>
#include <vector>

// A rows x columns sheet of neurons, laid out evenly in the layout or on the grid, and
// optionally wired as a chain in ID order or with reciprocal connexions between
// neighbours in rows and columns.
struct NetworkMatrixShape {
    enum Circuit { None, Chain, Reciprocal };
    int rows = 10;
    int columns = 10;
    double delay = 0.0; // ms
    int kind = 0;       // NetworkCxKind
    int type = 0;       // 0-25
    int circuit = None;
    int alignOnGrid = 0;
};

// The most neurons a matrix may make: as many as a file may hold.
inline constexpr int kMaxMatrixNeurons = 100000;
// Why the shape cannot be built (too many neurons), as the text to show; empty when it can.
QString NetworkMatrixRefusal(const NetworkMatrixShape& shape);

// The automatic colours: entry i mod 128 of a table of 128 distinct colours.
inline constexpr int kAutoColours = 128;
COLORREF NetworkAutoColour(int i);
