// Groups made of the selected neurons, dissolved and deleted, and the neurons linked as
// the compartments of one cell (NetworkGroupOps.cpp). A part of CNetworkData.
#pragma once

#include "models/network/core/CompartLinks.h"

#include <QString>
#include <vector>

class CNetworkData;

class NetworkGroupEditing {
public:
    // A new group box (at the first selected neuron's place) that the selected neurons
    // join, deselected; its index, or -1 when nothing was made: no neuron selected, or
    // the selection holds part of a compartmental neuron.
    int GroupSelectedNeurons();
    // The group's neurons leave it, the neurons of later groups follow their group down
    // by one, and the group box is deleted. Throws std::invalid_argument for a bad index.
    void RemoveGroupFromNeurons(int group);
    // Deletes the group with its neurons (DeleteNeuron, last first). Its neurons leave it
    // first, so a deletion the user refuses ends it with the rest outside any group;
    // false then. Throws std::invalid_argument for a bad index.
    bool DeleteGroup(int group);
    // Links each listed neuron to the next as compartments of one cell and marks each.
    void LinkAsCompartments(const std::vector<int>& neurons);
    // Whether every compartment link has both ends or neither end in the list.
    bool ContainsWholeCompartments(const std::vector<int>& neurons) const;
    std::vector<CCompartLinks::Link> GetCompartmentLinks() const;
    // Removes the neuron's links and clears its compartment mark (its partners keep
    // theirs); removes every link and every mark.
    void UnlinkCompartment(int neuron);
    void UnlinkAllCompartments();
    // The resistances and capacitances of the linked compartments and the conductances
    // of their links, each neuron prepared as a run would prepare it; "\r\n" line ends.
    QString CompartmentRcReport();

protected:
    NetworkGroupEditing() = default;
    ~NetworkGroupEditing() = default;

private:
    CNetworkData& Net();
    const CNetworkData& Net() const;
};
