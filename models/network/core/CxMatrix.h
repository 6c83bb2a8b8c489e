// A connection matrix: every neuron of a pre-synaptic list connected to every neuron of a
// post-synaptic list with one synapse type, each connexion made with a probability in
// percent. The network keeps the records it was built with and can apply them again.
#pragma once

#include "modelbase/AddIn.h"

#include <cstdint>
#include <functional>
#include <vector>

class CArchive;
class CNetworkData;

// What an Apply changed, kept so that it can be taken back when the work that follows it
// is cancelled: the connexions it removed, with their places, and how many it appended.
struct CxMatrixUndo {
    CAddInList::Taken removed;
    int appended = 0;
    // The connexion list as it was before the Apply.
    void TakeBack(CNetworkData& network);
};

class CCxMatrix {
public:
    static constexpr std::int32_t kVersion = 0;

    // Both lists hold neuron 0.
    CCxMatrix();

    void Serialize(CArchive& ar);
    bool Matches(const CCxMatrix& other) const;
    // The same connexions are meant: self flag, type, kind and both lists equal (delay and
    // probability may differ).
    bool SamePattern(const CCxMatrix& other) const;
    // Making one connexion costs about as much as drawing so many source-target pairs:
    // for a progress bar's share of each.
    static constexpr std::int64_t kPairsPerConnexion = 40;
    // Told, after each source neuron, how many of how many are done; false cancels.
    using Progress = std::function<bool(std::int64_t done, std::int64_t total)>;
    // Removes the connexions the record describes, then makes them anew (each with the
    // probability, from the shared engine; 100 or more without a draw), each with its
    // type's values. A neuron index outside the network is passed over. The new
    // connexions are made aside and take their place at the end, so that a cancel (false)
    // leaves the circuit as it was. With undo, the removed connexions are kept there.
    bool Apply(CNetworkData& network, const Progress& progress = {}, CxMatrixUndo* undo = nullptr) const;
    // Throws a refusal when a kind, type or neuron index is out of range for n neurons.
    void CheckIndices(int neuronCount) const;
    // Drops neuron n from both lists and moves later indices down by one.
    void RemoveNeuronAndRenumber(int n);

    std::int32_t m_bAllowSelf = 0;
    double m_dDelay = 0.0;
    std::int32_t m_nType = 0;
    std::int32_t m_nKind = 0;
    std::int32_t m_nProbability = 0;
    std::vector<std::int32_t> m_pre;
    std::vector<std::int32_t> m_post;
};

bool IntVectorsEqual(const std::vector<std::int32_t>& a, const std::vector<std::int32_t>& b);
