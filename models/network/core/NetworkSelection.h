// Re-numbering the neurons by clicking them. The selection itself is the circuit's
// (NetworkCircuit.h: which neurons and groups are selected, the diagram's extent) and its
// edits' (NetworkEditing.h: moving, duplicating and deleting the selection with the
// annotations and images, which are the data's m_addIns and m_addInsExtra).
#pragma once

class CNetworkData;

// Re-numbering neurons by clicking them in the wanted order. Each click without Ctrl
// moves the neuron to the next place (its ID becomes the next ID); a Ctrl-click leaves
// the neuron where it is and numbering goes on after it. The renumbering keeps every
// reference to a neuron (NetworkEditing::MoveNeuron).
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
