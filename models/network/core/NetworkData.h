// The network model's data, in parts: the circuit with its selection (NetworkCircuit.h),
// the four synapse-type tables (SynapseTables.h), the parameters (drugs, randomisation,
// memory and settling; NetworkParams.h), the choice of results (NetworkTraceChoice.h),
// the layout settings with the puzzle (NetworkLayoutSettings.h) and the run's state with
// the results recorded (NetworkRunState.h). Each part holds the commands that work on it
// alone; the Hebbian memory is a service over the three parts it uses (NetworkMemory.h).
// CNetworkData is scope data composed of these parts, its members (m_circuit, m_types,
// m_params, m_traceChoice, m_layout, m_runState), named where they are used
// (net.m_circuit.Neuron(i)), and of two services made after them with references to the
// parts they use: the circuit's edits with what works on several parts (m_editing,
// NetworkEditing.h) and the run, which prepares and steps the parts on the scope data's
// clock (m_runControl, NetworkRunControl.h; net.m_runControl.Step()) and gives the
// connexions' and neurons' current values (net.m_runControl.Current()). Here the whole, with
// what needs all of it (the connection matrices applied), which is stored in parameter
// files (NetworkArchive.cpp, the older layout NetworkLegacy.cpp). The step itself
// (NetworkRun.h) is not included here.
//
// Every index a file or the clipboard gives is checked once the list it indexes has been
// read; a bad one refuses the whole read, and a read goes into a fresh object, so the
// model in use stays as it was.
//
// The elements of the circuit that need the network's settings to be archived find it
// as the container of the archive (NetworkOfArchive); nothing finds a network otherwise.
#pragma once

#include "membrane/MembraneSettings.h"
#include "models/network/core/NetworkEditing.h"
#include "models/network/core/NetworkRunControl.h"
#include "scope/ScrollingScopeData.h"

#include <memory>

class CArchive;
class CDib;

// The update hints of the network's views: the circuit changed; the results must be
// cleared (a neuron they show is being deleted).
constexpr int HINT_NETWORK_CIRCUIT = 14;
constexpr int HINT_NETWORK_CLEAR_RESULTS = 24;
// The drugs were defined anew.
constexpr int HINT_NETWORK_DRUGS = 16;
// The time unit (ms or s) changed.
constexpr int HINT_NETWORK_TIME_UNITS = 32;

class CNetworkData : public CScrollingScopeData {
    DECLARE_SERIAL(CNetworkData)
public:
    static constexpr std::int32_t kVersion = 22;

    // The network's parts.
    NetworkCircuit m_circuit;
    SynapseTypeTables m_types;
    NetworkParams m_params;
    NetworkTraceChoice m_traceChoice;
    NetworkLayoutSettings m_layout;
    // The run's state and the results it records; after the parts it works on, which it
    // holds by reference (the run control prepares and steps it).
    NetworkRunState m_runState{m_circuit, m_types, m_params, m_traceChoice, m_dStep};
    // The services over the parts, made after them: the run: its preparation, steps, the
    // edits that reach it and its end (net.m_runControl.Step()); and the circuit's edits
    // and the commands that work on several parts (net.m_editing.AddNeuron(x, y)), which
    // tell the run what they change.
    NetworkRunControl m_runControl{m_circuit, m_types, m_params, m_traceChoice, m_runState, *this};
    NetworkEditing m_editing{m_circuit, m_types, m_params, m_traceChoice, m_layout, m_runState, m_runControl, *this};

    CNetworkData();
    ~CNetworkData() override;
    CNetworkData(const CNetworkData&) = delete;
    CNetworkData& operator=(const CNetworkData&) = delete;

    void Serialize(CArchive& ar) override;
    void ShowLoadNotices() override;
    // A memory edited since it was retained is stored as none: says so.
    void ShowStoreNotices() override;

    // Two neurons, one connexion from the first to the second, two stimuli, the display
    // list {0, 1}.
    void CreateDefaultNetwork();

    // The commands on the Hebbian memory, over the parts they work on (with a run's
    // learned strengths, m_runControl.Current()).
    NetworkHebbMemory HebbMemory() { return {m_runControl.Current(), m_types, m_params}; }
    // The same for its flags alone (Held, Release, MarkStale), which read no strength: a
    // run keeps its learned strengths.
    NetworkHebbMemory HebbMemoryFlags() { return {m_circuit, m_types, m_params}; }

    // Matrix i's connexions go (a copy applied at probability 0), then the record; a bad
    // index does nothing. DeleteAllMatrices removes them from the last to the first
    // (NetworkMatrixOps.cpp).
    void RemoveMatrixEntry(int i);
    void DeleteAllMatrices();
    // Applies every connection matrix again, in order (new draws; NetworkNeuronTable.cpp).
    void ReapplyMatrices();

    // Two pulse stimuli, one on each neuron given, the second later than the first.
    void AddDefaultStimuli(int first, int second);

    // The layout bitmap of older files and its place on the layout (pixels); not stored.
    std::unique_ptr<CDib> m_pLayoutBitmap;
    CPoint m_layoutBitmapPos;

private:
    // The rows after the version, in both directions (storing: the current version).
    void Exchange(CArchive& ar, int version);
    void ExchangeDrugs(CArchive& ar, int version);
    void ReadOlderDrugs(CArchive& ar, int version);
    void ExchangeResults(CArchive& ar);
    void ExchangeLayout(CArchive& ar, int version);
    void ExchangeCircuit(CArchive& ar, int version);
    void ExchangeStimuliAndSettling(CArchive& ar);
    // Older files: the manual stimulus kept here, and the stimuli attached to neurons.
    void ReadOldManualStimulus(CArchive& ar);
    void ReadOldStimuli(CArchive& ar);
    // Checks every index read against the list it indexes, and clamps what the layout
    // cannot hold.
    void CheckLoadedIndices(int version);
    void DropOrphanMarkers();
    // The network block of the older file layout (NetworkLegacy.cpp).
    void ConvertLegacy(CArchive& ar);
    void ReadLegacyBitmap(CArchive& ar);
    void ReadLegacySettings(CArchive& ar);
    void ReadLegacyCircuit(CArchive& ar);
    void FinishLegacy(const std::int32_t* words);
    void ShiftLegacyLayout();
    void ShowLegacyNotices();

    bool m_bNoticeDrugChannels = false;
    bool m_bNoticeLegacyAnnotations = false;
    NetworkLegacyValues m_legacyValues;

    // The ion values shared with the advanced HH model, which a network resets when it is
    // made and its neurons set when they are read: put back when a read fails.
    MembraneSettings m_previousIons;
};

// The network whose parts the archive holds (its container), or null.
CNetworkData* NetworkOfArchive(const CArchive& ar);
// The same for a part that cannot be archived outside a network: throws a refusal naming
// what (as in "A marker is read outside a network.").
CNetworkData& RequireNetworkOfArchive(const CArchive& ar, const char* what);

// The puzzle dialog's rows: the permissions, the configuration lock, full spin edit.
extern const FlagRow<CNetworkData> kNetworkPuzzleFlags[10];
