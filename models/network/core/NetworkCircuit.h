// The network's circuit: neurons, groups, connexions, compartment links, connection
// matrices, stimuli with their markers, neuromodulator markers. The lists own their
// elements; neuron indices are positions in m_neurons (IDs shown to the user are index + 1).
//
// Groups and markers draw themselves around neurons: they keep the circuit they belong
// to, which AttachLayoutElements gives them whenever they join it (added, read, pasted).
#pragma once

#include "controls/NumericSpinProps.h"
#include "models/network/core/CompartLinks.h"
#include "models/network/core/CxMatrix.h"
#include "models/network/core/NetworkConnexion.h"
#include "models/network/core/NetworkGroup.h"
#include "models/network/core/NetworkMarkers.h"
#include "models/network/core/NetworkNeuron.h"

#include <QString>
#include <memory>
#include <vector>

class CStim;
struct NetworkParams;

class NetworkCircuit {
public:
    NetworkCircuit() = default;
    ~NetworkCircuit();
    // The elements point at each other and at their circuit: a circuit is never copied.
    NetworkCircuit(const NetworkCircuit&) = delete;
    NetworkCircuit& operator=(const NetworkCircuit&) = delete;

    int NeuronCount() const { return m_neurons.GetSize(); }
    CNetworkNeuron* Neuron(int i) const { return static_cast<CNetworkNeuron*>(m_neurons.GetAt(i)); }
    CNetworkGroup* Group(int i) const { return static_cast<CNetworkGroup*>(m_groups.GetAt(i)); }
    CNetworkStimUI* StimMarker(int i) const { return static_cast<CNetworkStimUI*>(m_stimMarkers.GetAt(i)); }
    CNetworkNeuromodUI* NeuromodMarker(int i) const
    {
        return static_cast<CNetworkNeuromodUI*>(m_neuromodMarkers.GetAt(i));
    }
    int GetNeuronIndex(const CNetworkNeuron* neuron) const { return m_neurons.IndexOf(neuron); }
    int GetStimIndex(const CStim* stim) const;
    std::vector<int> GetNeuronsInGroup(int group) const;
    // The union of the rectangles of the group's neurons; empty for a group without
    // neurons. Stimulus markers on them are drawn around the group's box, which this
    // rectangle makes, so they are not part of it. Throws std::invalid_argument for an
    // index outside the group list.
    CRect GetGroupRect(int group) const;
    // The group neuron is drawn in, or null; throws std::invalid_argument when its group
    // index lies outside the group list.
    const CNetworkGroup* GroupOf(const CNetworkNeuron& neuron) const;

    // Appends the group, which then belongs to this circuit.
    CNetworkGroup* AddGroup(std::unique_ptr<CNetworkGroup> group);
    // Every group and marker takes this circuit as the one it belongs to.
    void AttachLayoutElements();
    // Every connexion drawn as a straight line (its bend nodes dropped).
    void StraightenAllCx();
    void DeleteAllConnexions();
    // Whether a connexion of the kind (NetworkCxKind) exists; HasSpikingCx is also true
    // when a neuron has a spontaneous input (NetworkCxOps.cpp).
    bool HasCx(int kind) const;
    bool HasSpikingCx() const;
    bool HasNonSpikingCx() const;
    bool HasElectricalCx() const;
    // The type indices the connexions of a kind use, ascending, each once; the spiking
    // list also holds the types of the neurons' spontaneous inputs.
    std::vector<int> GetSpikingCxTypes() const;
    std::vector<int> GetNonSpikingCxTypes() const;
    std::vector<int> GetElectricalCxTypes() const;

    // The neurons' randomised properties and the neurons in classes (NetworkNeuronTable.cpp).
    // Whether some neuron has a property that random variation changes.
    bool AnyNeuronFlagged() const;
    // A header line, then the row of each neuron with varied properties.
    QString CopyNeuronPropertiesAsText() const;
    // The neurons in classes of exactly equal properties (of equal descriptions): each
    // class ascending, the classes in the order of their first neuron.
    std::vector<std::vector<int>> GroupNeuronsByProperties() const;
    std::vector<std::vector<int>> GroupNeuronsByDescription() const;
    int CountZappedNeurons() const;
    // The neuromodulators released by markers or applied by modulating drugs, sorted,
    // each once (NetworkNeuronTable.cpp).
    std::vector<int> NeuromodTypesInUse(const NetworkParams& params) const;
    // Sets or clears the zapped flag of the neurons; the indices whose flag changed
    // (NetworkNeuronOps.cpp).
    std::vector<int> SetZapped(const std::vector<int>& neurons, bool zapped);
    // Every neuron takes its automatic colour (NetworkAutoColour of its index) as its
    // fill and its second colour.
    void AutoColourNeurons();

    // The selection (NetworkSelection.cpp). Indices in list order.
    void DeselectAllNeurons();
    bool AnyNeuronSelected() const;
    int CountSelectedNeurons() const;
    std::vector<int> GetSelectedNeurons() const;
    std::vector<int> GetSelectedGroups() const;
    // The union of the selected neurons' rectangles; empty when none is selected.
    CRect GetSelectionRect() const;
    // The largest right and bottom edges of the neurons' and groups' rectangles.
    CPoint GetDiagramExtent() const;
    // The neuron is in a group that is selected: it goes with its group. A neuron of a
    // group is moved, copied and deleted with its group: where both the group and the
    // neuron are selected, the neuron goes along with the group only once.
    bool GoesWithGroup(int neuron) const;

    // Compartments (NetworkGroupOps.cpp). Links each listed neuron to the next as
    // compartments of one cell and marks each.
    void LinkAsCompartments(const std::vector<int>& neurons);
    // Whether every compartment link has both ends or neither end in the list.
    bool ContainsWholeCompartments(const std::vector<int>& neurons) const;
    std::vector<CCompartLinks::Link> GetCompartmentLinks() const;
    // Removes the neuron's links and clears its compartment mark (its partners keep
    // theirs); removes every link and every mark.
    void UnlinkCompartment(int neuron);
    void UnlinkAllCompartments();

    CAddInList m_neurons;
    CNetworkGroupList m_groups;
    CNetworkCxList m_cxList;
    std::vector<std::unique_ptr<CStim>> m_stimuli;
    CAddInList m_stimMarkers;
    CAddInList m_neuromodMarkers;
    std::int32_t m_nSelectedStim = -1;
    std::vector<CCxMatrix> m_matrices;
    std::int32_t m_bMatricesEachRun = 0;
    CCompartLinks m_compartLinks;
    double m_dCompartCoupling = 100.0;
    CNumericSpinProps m_compartCouplingProps{1.0, 1000.0, 1.0, "%lg"};

    // The Hebbian memory the connexions hold: stale (edited since it was retained, so
    // stored as none), randomised ("Randomize Hebbian" since the last run; not stored),
    // and whether the learned conductances are in the archive being written or read (the
    // retain flag as stored: 0 for a stale memory).
    std::int32_t m_bMemoryStale = 1;
    std::int32_t m_bHebbRandomised = 0;
    std::int32_t m_bHebbInArchive = 0;
};
