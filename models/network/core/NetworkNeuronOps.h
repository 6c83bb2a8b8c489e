// The neuron commands of the layout editor (NetworkNeuronOps.cpp): neurons arranged,
// zapped, coloured and laid out as a matrix, what they make (the shape of a neuron matrix
// with the connexions between its neurons, the colours of automatic colouring), and the
// results trace of a neuron. A part of CNetworkData.
#pragma once

#include "platform/Types.h"

#include <QString>
#include <vector>

class CNetworkData;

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

class NetworkNeuronCommands {
public:
    // The neurons in ID order on rows one grid spacing s apart in layout: the first at
    // (left + s, top + s), each next s to the right, a new row when x reaches the right
    // edge. False when the bottom edge was reached first: the rest keep their places.
    bool ArrangeNeurons(const CRect& layout);
    // The selected neurons with the neurons of the selected groups, ascending, each once.
    std::vector<int> GetSelectedNeuronsAndGroupMembers() const;
    // Sets or clears the zapped flag of the neurons; the indices whose flag changed.
    std::vector<int> SetZapped(const std::vector<int>& neurons, bool zapped);
    // Every neuron takes its automatic colour (NetworkAutoColour of its index) as its
    // fill and its second colour.
    void AutoColourNeurons();
    // When a run has started and neuron n (every neuron for -1) is shown on the results
    // screen, asks whether the screen may be cleared; on Yes the views hear
    // HINT_NETWORK_CLEAR_RESULTS. False when the user refused.
    bool ConfirmDeletingShown(int n);
    // The least gap between two neurons of a matrix, in pixels.
    static constexpr int kMatrixGap = 10;
    // Replaces the circuit by the matrix: row by row, neuron r·columns + c at (left +
    // (c + 1)·dx, top + (r + 1)·dy) of layout, dx and dy the grid spacing on the grid,
    // else the layout divided evenly (grid shown and snap then switched off), the steps
    // never below a neuron's size plus kMatrixGap; then the chain or the reciprocal
    // connexions. False, with nothing changed, for a refused shape (NetworkMatrixRefusal)
    // or when the user keeps the results shown. Without askFirst the caller has the
    // user's consent to lose the circuit and clears the results screen itself.
    bool BuildMatrix(const NetworkMatrixShape& shape, const CRect& layout, bool askFirst = true);
    // The index of the results trace that shows neuron n's membrane potential; -1 when
    // none does.
    int FindNeuronTrace(int n) const;

protected:
    NetworkNeuronCommands() = default;
    ~NetworkNeuronCommands() = default;

private:
    CNetworkData& Net();
    const CNetworkData& Net() const;
};
