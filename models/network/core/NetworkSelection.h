// The network's selection as the layout editor works on it: which neurons, groups,
// annotations and images are selected, where they lie, moving, duplicating and deleting
// them; the extent of the diagram and the boxes of the groups; the neuromodulator
// markers under a point. A part of CNetworkData, which holds the lists; the setup view's
// annotations and images are the data's m_addIns and m_addInsExtra.
//
// A neuron of a group is moved, copied and deleted with its group: where both the group
// and the neuron are selected, the neuron goes along with the group only once.
#pragma once

#include "platform/Types.h"

#include <vector>

class CNetworkData;

class NetworkSelection {
public:
    void DeselectAllNeurons();
    bool AnyNeuronSelected() const;
    int CountSelectedNeurons() const;
    // Indices in list order.
    std::vector<int> GetSelectedNeurons() const;
    std::vector<int> GetSelectedGroups() const;
    // A neuron, a group, an annotation or an image is selected.
    bool AnythingSelected() const;
    // The union of the selected neurons' rectangles; empty when none is selected.
    CRect GetSelectionRect() const;
    // Moves the selected neurons, groups, annotations and images by (dx, dy).
    void MoveSelection(int dx, int dy);
    // What one arrow key moves the selection by: the grid spacing with snap to grid,
    // else a pixel.
    int NudgeStep() const;
    // Moves the selection one NudgeStep: direction 1 up, 2 down, 3 left, 4 right. False
    // when nothing is selected (nothing moved).
    bool NudgeSelection(int direction);
    // The largest right and bottom edges of the neurons' and groups' rectangles.
    CPoint GetDiagramExtent() const;
    // The neuromodulator release marker under a layout point, the top-most first; -1
    // for none, and always -1 while connexions may not be shown.
    int HitTestNeuromodMarkers(CPoint point) const;
    // Whether connexions and neuromodulator markers are drawn and may be hit ("Allow
    // show/edit connections").
    bool ConnexionsShown() const;

    // Every neuron's centre to the grid, and each group without neurons by its box's
    // centre (a group with neurons lies where they lie); nothing without snap to grid.
    void SnapAllToGrid();

    // Copies the selection so that its reference item (the first selected neuron, else
    // the first selected group, else the first selected annotation) lies at `at`: the
    // selected neurons with their neuromodulator markers, the selected groups with their
    // neurons, the connexions and compartment links that reach a copied neuron, and the
    // selected annotations unless annotations are locked. The copies are not selected.
    // False when nothing could serve as the reference (nothing was copied).
    bool DuplicateSelection(CPoint at);
    // Deletes the selected groups with their neurons, the selected neurons, annotations
    // and images. A neuron whose deletion the user refuses (the network's DeleteNeuron)
    // ends it there, with what came before deleted; false then. The caller updates the
    // views.
    bool DeleteSelection();

protected:
    NetworkSelection() = default;
    ~NetworkSelection() = default;

private:
    CNetworkData& Net();
    const CNetworkData& Net() const;
    // The neuron is in a group that is selected: it goes with its group.
    bool GoesWithGroup(int neuron) const;
};

// Re-numbering neurons by clicking them in the wanted order. Each click without Ctrl
// moves the neuron to the next place (its ID becomes the next ID); a Ctrl-click leaves
// the neuron where it is and numbering goes on after it. The renumbering keeps every
// reference to a neuron (CNetworkData::MoveNeuron).
class CNetworkRenumber {
public:
    explicit CNetworkRenumber(CNetworkData& network) : m_network(network) {}
    // A click on neuron n (0-based); a miss (n < 0) ends the renumbering. Returns whether
    // it goes on: false after a miss or when the last place has been given.
    bool Click(int n, bool ctrl);
    // The place (0-based) the next click without Ctrl gives.
    int NextPosition() const { return m_nNext; }
    bool Done() const;

private:
    CNetworkData& m_network;
    int m_nNext = 0;
    bool m_bEnded = false;
};
