// The network's run as the network drives it (NetworkRun.cpp): its preparation, the
// drugs (NetworkDrugs.cpp), stimuli and neuromodulators of each step, the edits that
// reach a run, and its end; the neurons' and connexions' step is CNetworkRun's
// (NetworkRun.h). A service of CNetworkData, its member m_runControl, made after the
// parts it works on and holding them by reference under the names the parts have in the
// network: the circuit, the type tables, the parameters, the trace choice and the run
// state (m_runState, NetworkRunState.h), which keeps what lasts from one step to the next.
// The run's clock is the scope data's: its step m_dStep and step counter m_nStepCount
// (held by reference under those names), and through m_scope the recording's reset, the
// manual stimuli pending, the axes shown and the document; ResetRun resets counters and
// queue together, so the clock stays in the scope data rather than in a part of its own.
#pragma once

#include "models/network/core/NetworkCircuit.h"
#include "models/network/core/NetworkParams.h"
#include "models/network/core/NetworkRunState.h"

#include <QString>
#include <array>
#include <cstdint>
#include <span>

class CScrollingScopeData;
class CStim;
class IConnexionStepOracle;
class INeuronStepOracle;
class SynapseTypeTables;
struct CxRunValues;
struct NetworkTraceChoice;

// A time (ms) as a step number: time / dt rounded half away from zero.
std::int32_t NetworkStepNumber(double time, double dt);

// What an edit during a run (or a pause) changed, as the editor and the dialogs tell the
// network (NetworkRunControl::Edited).
struct NetworkEdit {
    enum What : std::int32_t {
        // Synapse type `type` (0-25; -1: every one) of the table `kind` (NetworkCxKind), or
        // the delay of one of its connexions: its connexions take its new values, their
        // spikes in transit, facilitation and learned conductances kept.
        kType,
        // Neurons' properties: each takes the values that follow from them, its state
        // kept; the connexions ending on a neuron of a new size take the new area.
        kNeurons,
        // Connexions changed in place (their ends, type or gain): taken anew, with their
        // spikes in transit and facilitation.
        kConnexions,
        // Connexion `cx` changed in place by its window (CNetworkConnexion::SettingsEdited):
        // as kConnexions, and its forgetting starts afresh.
        kConnexionSettings,
        // The strengths or the timed application of the drug slots, TTX or Cd: an applied
        // modulator's type takes its new amount; a switch that the new times have passed
        // is made at the next step.
        kDrugs,
        // Stimulus `stim`: its next step takes the new values (a new sample file opened).
        kStimulus,
    };
    What what;
    int kind = -1, type = -1;
    CStim* stim = nullptr;
    CNetworkConnexion* cx = nullptr;
    static NetworkEdit Type(int kind, int type) { return {kType, kind, type, nullptr, nullptr}; }
    static NetworkEdit Stimulus(CStim& stim) { return {kStimulus, -1, -1, &stim, nullptr}; }
    static NetworkEdit ConnexionSettings(CNetworkConnexion& cx) { return {kConnexionSettings, -1, -1, nullptr, &cx}; }
};

class NetworkRunControl {
public:
    NetworkRunControl(NetworkCircuit& circuit, SynapseTypeTables& types, NetworkParams& params,
                      const NetworkTraceChoice& traceChoice, NetworkRunState& runState, CScrollingScopeData& scope);
    ~NetworkRunControl();
    NetworkRunControl(const NetworkRunControl&) = delete;
    NetworkRunControl& operator=(const NetworkRunControl&) = delete;

    // A run is RunRefusal (empty: it may start), PrepareRun, then Step once per sample,
    // then ClearSpikeQueues. Between the steps the view reads each neuron's values below
    // (and the neuron's m_display for the other trace kinds).

    // The axis record that a result trace kind (0-15) draws on: 0-2 → 16; 3-5, 11-13 and
    // 15 → 18; 6, 7 and 14 → 19; 8 → 17; 9 → 21; 10 → 22; any other kind → -1.
    static int TraceKindToAxis(int kind);
    // The number of traces a run records, from the trace lists and the visible axes.
    int CountVisibleTraces() const;
    // Why a run in the display mode (0 "Neuron vs Time", 1 "Spike vs Time", 2 "Voltage
    // vs Neuron") cannot start, as the text to show; empty when it can. A step of 0 or
    // less, no visible trace, and "Spike vs Time" with no listed neuron are refused.
    QString RunRefusal(int displayMode) const;
    // Brings every object to the start state of a run at m_dStep: neurons, neuromodulator
    // and synapse types, drugs (factors resolved, timed slots as step numbers),
    // connexions (strength A·gmax·r, facilitation reset, queues emptied), compartment
    // link conductances, stimuli rewound. The run time is 0 and the step counter -1
    // afterwards. openFiles: a run is starting, so the recording counts are checked (the
    // scope base shows why it refuses) and the stimulus sample files are opened; a
    // cleared screen prepares without either. False when the run cannot start.
    bool PrepareRun(bool openFiles);
    // What the steps are made from (the connexions' fans, room for every working value),
    // after PrepareRun: once the run is shown running, so that a large circuit's start
    // shows at once. The first step makes it otherwise.
    void PrepareSteps();
    // One step of dt. settle: the settle loop (time, counter, drugs, stimuli and
    // neuromodulators stand still). False when a neuron's step failed: the run ends.
    // The step draws nothing: it records what changed (below) for the views to show.
    bool Step(bool settle = false);
    // What the last step changed: the neurons that spiked, in order, and the spiking
    // connexions whose spike arrived (the ones the layout flashes).
    std::span<const std::int32_t> StepSpikers() const;
    std::span<const CNetworkConnexion* const> StepActiveConnexions() const;
    // Neuron n's conductance record of spiking type t as the run holds it.
    const SynapticConductance& NeuronConductance(int n, int t) const;
    // Every neuron through the oracle's step (the tests' yardstick of the records' step;
    // null: from the records).
    void StepNeuronsThrough(const INeuronStepOracle* oracle);
    size_t NeuronsFromRecords() const;
    // Every connexion through the oracle's step (the tests' yardstick of the run's
    // working values; null: from the working values), and how many step from them.
    void StepConnexionsThrough(const IConnexionStepOracle* oracle);
    size_t ConnexionsFromRecords() const;
    // What the run derives for a connexion (its strength, delay in steps, graded factors,
    // the neuromodulators bound): the run's own, which the connexion does not keep.
    const CxRunValues& ConnexionRunValues(const CNetworkConnexion& cx) const;
    // The watcher of the steps; null: none.
    void SetStepWatcher(INetworkStepWatcher* watcher) { m_runState.m_pStepWatcher = watcher; }
    // What the neurons' steps share: the step, the drugs' switches.
    const NetworkNeuronEnv& RunEnv() const { return m_runState.m_env; }
    // An edit during a run (or a pause): the run takes what it changed from its next step
    // on (NetworkEdit); before a run is prepared the preparation takes everything as it is.
    void Edited(const NetworkEdit& edit);
    // The end of a run: the connexions' working values given back, queues emptied,
    // stimulus files closed, an open drug interval of the monitor trace ended.
    void ClearSpikeQueues();
    // Opens the sample files of the file stimuli, each distinct path once.
    void LoadStimulusFile();
    // A new sweep of the spike lists: one empty list per neuron of the display list.
    void BuildResultTraceLists();
    void ClearResultTraceLists();
    // The run time (ms) of the last step.
    double RunTime() const { return m_runState.m_dRunTime; }
    // Whether Hebbian learning stands still at run time t: memory frozen, or t outside
    // the critical period.
    std::int32_t LearningSuspendedAt(double t) const;
    // What the view records of neuron n after a step: the displayed potential (the spike
    // peak on the step of an integrate-and-fire spike, 0 while zapped), whether it spiked
    // in the step (never while zapped), whether it is zapped.
    double DisplayedPotential(int n) const { return m_circuit.Neuron(n)->m_display.potential; }
    bool SpikedInStep(int n) const { return m_circuit.Neuron(n)->m_bSpiked && !m_circuit.Neuron(n)->m_bZapped; }
    bool IsZapped(int n) const { return m_circuit.Neuron(n)->m_bZapped != 0; }

    // A drug slot (0-9), TTX (kDrugs) or Cd (kDrugs + 1) applied or removed by hand; a
    // run takes it at its next step.
    void ApplyDrugByHand(int slot, bool on);

    // ---- Drugs (NetworkDrugs.cpp) ----
    // Turns the applied drugs, TTX and Cd into the factors of channels, pumps and synapse
    // types and the tonic activations of the neurons.
    void ResolveDrugBlockLists();
    // The ten slots' definitions as the drug dialog edits them, and their return on OK: a
    // slot whose name is now empty is switched off, the activator names are rebuilt and
    // the views told (HINT_NETWORK_DRUGS). During a run the next step works with them: an
    // applied modulator whose type or action changed leaves its old type's baseline.
    std::array<NetworkDrugDefinition, NetworkParams::kDrugs> DrugDefinitions() const;
    void DefineDrugs(const std::array<NetworkDrugDefinition, NetworkParams::kDrugs>& edited);
    // The timed switching of the drug slots, TTX and Cd at the present step.
    void ApplyTimedDrugs();
    // 0-25 for a letter a-z in either case, else -1.
    static int SynapseLetterToIndex(QChar c);
    // The characters of a drug's type lists that are neither letters nor blanks, each
    // once; the drug dialog and a load tell the user of them.
    static QString IllegalLetters(const NetworkDrug& drug);
    // The keyed notice of the first illegal character of a named drug's type lists; the
    // drug dialog and a load call it, never a running step.
    void ShowIllegalDrugLetters() const;
    // The resistances and capacitances of the linked compartments and the conductances
    // of their links, each neuron prepared as a run would prepare it; "\r\n" line ends
    // (NetworkGroupOps.cpp).
    QString CompartmentRcReport();

private:
    // A run is going on or paused: a drug edit must reach its next step (and nothing else:
    // an ended run's monitor trace stays as recorded).
    bool DrugRunInProgress() const;

    // The parts of the network the run works on.
    NetworkCircuit& m_circuit;
    SynapseTypeTables& m_types;
    NetworkParams& m_params;
    const NetworkTraceChoice& m_traceChoice;
    NetworkRunState& m_runState;
    // The scope data the run records into, and its clock: the step (ms) and the step counter.
    CScrollingScopeData& m_scope;
    const double& m_dStep;
    int& m_nStepCount;

    // What Edited does for each kind of edit (NetworkEdit).
    void TypeEdited(int kind, int type);
    void NeuronsEdited();
    void DrugsEdited();
    void StimulusEdited(CStim& stim); // NetworkStimOps.cpp

    void IndexStimMarkers();
    // Whether the markers' stimulus indices still name their stimuli (markers and
    // stimuli may be added and deleted between two steps).
    bool StimIndexCurrent() const;
    void RefreshConnexion(CNetworkConnexion& cx);
    // Connexions drawn, deleted or changed in place during a run: a new or retyped one
    // starts as the run's preparation would have started it, the others take their new
    // ends, delay and factors (RefreshConnexion).
    void ConnexionsEdited();
    // Neurons added or copied during a run start as the run's preparation would have
    // started them (before that, they hold no run state to step from).
    void PrepareNewNeurons();
    void ComputeLinkConductances();
    void ApplyStimuli();
    void DecayNeuromodulators();
    // The step numbers of the timed switching from the times, for a run at step now.
    void RetimeDrugs(std::int32_t now);
};
