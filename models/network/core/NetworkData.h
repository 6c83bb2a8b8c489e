// The network model's data, in parts: the circuit (NetworkCircuit.h), the four
// synapse-type tables (SynapseTables.h), the parameters (drugs, randomisation, memory and
// settling; NetworkParams.h), the choice of results (NetworkTraceChoice.h) and the layout
// settings with the puzzle (NetworkLayoutSettings.h); here the results recorded, the
// monitor trace and the run. All is stored in parameter files (NetworkArchive.cpp).
//
// Every index a file or the clipboard gives is checked once the list it indexes has been
// read; a bad one refuses the whole read, and a read goes into a fresh object, so the
// model in use stays as it was.
//
// The elements of the circuit that need the network's settings to be archived find it
// as the container of the archive (NetworkOfArchive); nothing finds a network otherwise.
#pragma once

#include "membrane/MembraneSettings.h"
#include "models/network/core/MonitorTrace.h"
#include "models/network/core/NetworkCircuit.h"
#include "models/network/core/NetworkLayoutSettings.h"
#include "models/network/core/NetworkNeuronOps.h"
#include "models/network/core/NetworkParams.h"
#include "models/network/core/NetworkRun.h"
#include "models/network/core/NetworkSelection.h"
#include "models/network/core/NetworkTraceChoice.h"
#include "models/network/core/SynapseTables.h"
#include "scope/ScrollingScopeData.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

class CArchive;
class CDib;
class CStim;

class CNetworkData;

// The update hints of the network's views: the circuit changed; the results must be
// cleared (a neuron they show is being deleted).
constexpr int HINT_NETWORK_CIRCUIT = 14;
constexpr int HINT_NETWORK_CLEAR_RESULTS = 24;
// The drugs were defined anew.
constexpr int HINT_NETWORK_DRUGS = 16;
// The time unit (ms or s) changed.
constexpr int HINT_NETWORK_TIME_UNITS = 32;

// A time (ms) as a step number: time / dt rounded half away from zero.
std::int32_t NetworkStepNumber(double time, double dt);

// Which synapse types' connexions are drawn: per kind (spiking, non-spiking, electrical)
// and letter, 1 shown.
struct ShownCxTypes {
    std::array<std::array<std::int32_t, 26>, 3> shown{};
    bool operator==(const ShownCxTypes&) const = default;
};

// How connexion strengths vary at random, in percent of the nominal strength: the range
// (lower, upper), the standard deviation, the mode (0 uniform, 1 logarithmic, 2 normal)
// and the type letters of each kind (spiking, non-spiking, electrical) that vary.
struct RandomStrengthPercent {
    double upper = 75;
    double lower = 25;
    double sd = 1;
    int mode = 0;
    QString letters[3];
};

// The connexions ending on a neuron, as the neuron asks its network for them.
class NetworkInputs : public INeuronInputs {
public:
    explicit NetworkInputs(const CNetworkData* network) : m_pNetwork(network) {}
    void GetInputs(const CNetworkNeuron& target, std::vector<SynapseInput>& inputs) const override;

private:
    const CNetworkData* m_pNetwork; // not owned
};

// What watches a run's steps (the setup view that shows the activity): told after each
// step of a run, never while settling. It reads what the step changed and keeps marks;
// it draws nothing and allocates nothing there.
class INetworkStepWatcher {
public:
    virtual void StepDone(const CNetworkData& network) = 0;

protected:
    ~INetworkStepWatcher() = default;
};

class CNetworkData : public CScrollingScopeData,
                     public SynapseTypeTables,
                     public NetworkCircuit,
                     public NetworkParams,
                     public NetworkTraceChoice,
                     public NetworkLayoutSettings,
                     public NetworkSelection {
    DECLARE_SERIAL(CNetworkData)
public:
    static constexpr std::int32_t kVersion = 22;
    // Counts read from files beyond these are refused before anything is allocated.
    static constexpr int kMaxNeurons = 100000;
    static constexpr int kMaxListEntries = 1000000;
    static constexpr int kMaxStimuli = 10000;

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

    // The parameters as a dialog edited them on a copy: taken, and the document marked
    // changed.
    void CommitParams(const NetworkParams& edited);

    // Two pulse stimuli, one on each neuron given, the second later than the first.
    void AddDefaultStimuli(int first, int second);

    // The layout bitmap of older files and its place on the layout (pixels); not stored.
    std::unique_ptr<CDib> m_pLayoutBitmap;
    CPoint m_layoutBitmapPos;

    // Editing the circuit.
    // The first neuron is a default one; later ones copy the last neuron.
    std::unique_ptr<CNetworkNeuron> CreateNeuron() const;
    // CreateNeuron centred on (cx, cy) and appended.
    CNetworkNeuron* AddNeuron(int cx, int cy);
    // A connexion of the default kind, type and delay, with its type's values.
    CNetworkConnexion* AddConnexion(int source, int target);
    // A spiking connexion takes its type's facilitation, voltage dependence and Hebbian
    // settings (its strength is set by each run's preparation).
    void ApplySynapseTypeToCx(CNetworkConnexion& cx) const;
    // A stimulus with one marker on the neuron; throws std::invalid_argument for a bad index.
    CStim* AddStimulus(int neuron, std::unique_ptr<CStim> stim, int dx, int dy);
    // A further marker of an existing stimulus on the neuron.
    CNetworkStimUI* AddStimUI(int neuron, CStim* stim, int dx, int dy);
    // Deletes marker i; its stimulus goes too when no other marker shows it.
    void RemoveStimMarker(int i);
    // Every stimulus marker, and the stimuli with them.
    void DeleteStimUIs();
    // Sorted neuron indices of the stimulus's markers.
    std::vector<int> GetStimulusTargets(const CStim* stim) const;
    // The stimulus's markers made to match the neurons (NetworkStimOps.cpp): a marker (at
    // offset (0, -2)) on each that has none, the markers on the others deleted; an empty
    // list deletes the stimulus. DeleteStimulus: every marker of it, and it.
    void SetStimulusTargets(const std::vector<int>& neurons, CStim* stim);
    void DeleteStimulus(const CStim* stim);
    // A stimulus edited while a run goes on or is paused: its next step takes the new
    // values (a new sample file is opened).
    void StimulusEdited(CStim& stim);
    // A drug slot (0-9), TTX (kDrugs) or Cd (kDrugs + 1) applied or removed by hand; a
    // run takes it at its next step.
    void ApplyDrugByHand(int slot, bool on);
    // Deletes the neuron and everything on it, and renumbers every neuron reference. A
    // neuron the results show during a run is deleted only when the user agrees to clear
    // them (the views hear HINT_NETWORK_CLEAR_RESULTS); false when not deleted. The last
    // neuron gives way to a fresh default one (DeleteAll).
    bool DeleteNeuron(int n);
    // Everything goes; one default neuron stays, at the first grid node, shown on axis 0.
    void DeleteAll();
    // Moves neuron `from` to the place `to` in the list, the neurons between shifting by
    // one; every reference by index (connexions, links, matrices, result lists and
    // selections) follows its neuron. Throws std::invalid_argument for a bad index.
    void MoveNeuron(int from, int to);
    // Whether the results show neuron n: in the display list (display mode 1), in the
    // index range (mode 2), else in the list of a trace kind on a visible axis (without
    // allLists, a list whose switch is set does not count).
    bool IsNeuronShown(int n, bool allLists) const;
    // The sorted indices of the compartment links with an end in the set.
    std::vector<int> GetCompartLinksTouching(const std::vector<int>& neurons) const;
    // The selected neurons with the links, connexions and neuromodulator markers between
    // them (storing); appended to the circuit, joining group groupId (loading). A paste
    // that fails leaves the network as it was.
    void SerializeSelectedCircuit(CArchive& ar, const std::vector<int>& selection, int groupId);
    // The group's box and its contents for the group clipboard: the neurons of the group
    // (storing) or pasted into group id groupId (loading; the group is not yet added).
    void SerializeGroupContents(CArchive& ar, CNetworkGroup& group, int groupId);
    // "EXTERNAL STIMULI" and one row per stimulus.
    void CopyStimuliAsText(QString& text) const;

    // Layout.
    // A layout point on the grid (origin, spacing): each coordinate to the nearer line,
    // but the first cell to the first line after the origin, never to the origin itself;
    // not beyond the columns and rows last drawn.
    CPoint SnapToGrid(int x, int y) const;
    // The neurons' display on the layout (colours, numbers, descriptions, colour map, the
    // drawing scale) from the layout settings; the setup view calls it before it draws
    // and edits (NetworkLayoutDraw.cpp).
    void FillLayoutDisplay();
    const NetworkLayoutDisplay& LayoutDisplay() const { return m_env.display; }
    // One random strength multiplier of the random-strength mode.
    double RandomStrengthFactor(int kind, int type) const;
    // The connexion's random factor: a draw for its kind and type when the type's letter
    // is in the kind's random-strength list, else 1.
    void ApplyRandomStrength(CNetworkConnexion& cx) const;

    // ---- The neuron commands' operations (NetworkNeuronOps.cpp) ----
    // A connexion of the kind, type and delay, with its type's values.
    CNetworkConnexion* AddConnexion(int source, int target, int kind, int type, double delay);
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
    // Replaces the circuit by the matrix: row by row, neuron r·columns + c at (left +
    // (c + 1)·dx, top + (r + 1)·dy) of layout, dx and dy the grid spacing on the grid,
    // else the layout divided evenly (grid shown and snap then switched off); then the
    // chain or the reciprocal connexions. False, with nothing changed, for a refused
    // shape (NetworkMatrixRefusal) or when the user keeps the results shown.
    bool BuildMatrix(const NetworkMatrixShape& shape, const CRect& layout);
    // The index of the results trace that shows neuron n's membrane potential; -1 when
    // none does.
    int FindNeuronTrace(int n) const;

    // ---- The run (NetworkRun.cpp) ----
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
    // One step of dt. settle: the settle loop (time, counter, drugs, stimuli and
    // neuromodulators stand still). False when a neuron's step failed: the run ends.
    // The step draws nothing: it records what changed (below) for the views to show.
    bool Step(bool settle = false);
    // What the last step changed: the neurons that spiked, in order, and the spiking
    // connexions whose spike arrived (the ones the layout flashes).
    std::span<const std::int32_t> StepSpikers() const { return m_run.Spikers(); }
    std::span<const CNetworkConnexion* const> StepActiveConnexions() const { return m_run.ActiveConnexions(); }
    // Neuron n's conductance record of spiking type t as the run holds it.
    const SynapticConductance& NeuronConductance(int n, int t) const { return m_run.NeuronConductance(n, t); }
    // Every neuron through its own object's step (the oracle of the compact steps' tests).
    void StepNeuronsThroughObjects(bool on) { m_run.StepNeuronsThroughObjects(on); }
    // The watcher of the steps; null: none.
    void SetStepWatcher(INetworkStepWatcher* watcher) { m_pStepWatcher = watcher; }
    // What the neurons' steps share: the step, the drugs' switches.
    const NetworkNeuronEnv& RunEnv() const { return m_env; }
    // The edits during a run (or a pause) that the next step must see. TypesEdited:
    // synapse type `type` (0-25) of the kind (NetworkCxKind) was changed, or the delay of
    // one of its connexions; its connexions take its new values, their spikes in transit,
    // facilitation and learned conductances kept. NeuronsEdited: neurons' properties were
    // changed; each takes the values that follow from them, its state kept, and the
    // connexions ending on a neuron of a new size take the new area. Before a run is
    // prepared they do nothing: the preparation takes everything as it is.
    void TypesEdited(int kind, int type);
    void NeuronsEdited();
    // The end of a run: the connexions' working values given back, queues emptied,
    // stimulus files closed, an open drug interval of the monitor trace ended.
    void ClearSpikeQueues();
    // Opens the sample files of the file stimuli, each distinct path once.
    void LoadStimulusFile();
    // A new sweep of the spike lists: one empty list per neuron of the display list.
    void BuildResultTraceLists();
    void ClearResultTraceLists();
    // The run time (ms) of the last step.
    double RunTime() const { return m_dRunTime; }
    // Whether Hebbian learning stands still at run time t: memory frozen, or t outside
    // the critical period.
    std::int32_t LearningSuspendedAt(double t) const;
    // What the view records of neuron n after a step: the displayed potential (the spike
    // peak on the step of an integrate-and-fire spike, 0 while zapped), whether it spiked
    // in the step (never while zapped), whether it is zapped.
    double DisplayedPotential(int n) const { return Neuron(n)->m_display.potential; }
    bool SpikedInStep(int n) const { return Neuron(n)->m_bSpiked && !Neuron(n)->m_bZapped; }
    bool IsZapped(int n) const { return Neuron(n)->m_bZapped != 0; }

    // ---- Randomised properties, classes of neurons, queries (NetworkNeuronTable.cpp) ----
    // Whether some neuron has a property that random variation changes.
    bool AnyNeuronFlagged() const;
    // Every neuron takes its varied or its mean values by "Use random parameters"; true
    // when some neuron took a varied one.
    bool AnyNeuronMatchesRandomTarget();
    // A header line, then the row of each neuron with varied properties.
    QString CopyNeuronPropertiesAsText() const;
    // The neurons in classes of exactly equal properties (of equal descriptions): each
    // class ascending, the classes in the order of their first neuron.
    std::vector<std::vector<int>> GroupNeuronsByProperties() const;
    std::vector<std::vector<int>> GroupNeuronsByDescription() const;

    // Whether a connexion of the kind (NetworkCxKind) exists.
    bool HasCx(int kind) const;
    // Whether a spiking connexion has a Hebbian type: the memory commands need one.
    bool HasHebbianSpikingCx() const;
    // The neuromodulators released by markers or applied by modulating drugs, sorted,
    // each once.
    std::vector<int> GetNeuromodTypesInUse() const;
    int CountZappedNeurons() const;
    // Applies every connection matrix again, in order (new draws).
    void ReapplyMatrices();

    // ---- Connexions made and queried (NetworkCxOps.cpp) ----
    // What a new connexion starts with: the kind, type and delay last confirmed in a
    // connexion dialog (not stored). The delay's limits are m_spareProps's.
    std::int32_t m_nDefaultCxKind = CX_SPIKING;
    std::int32_t m_nDefaultCxType = 0;
    double m_dDefaultCxDelay = 0.0;
    // Takes the three as the defaults; a kind or type out of range gives way to 0.
    void SetConnexionDefaults(int kind, int type, double delay);
    // A chain of default connexions from neuron `from` to neuron `to`, one step at a time
    // in that direction (5 to 2: 5→4, 4→3, 3→2); none when they are equal. False, and
    // nothing made, when an index lies outside the neuron list.
    bool AddChain(int from, int to);
    void DeleteAllConnexions();
    // Whether a connexion of the kind exists; the spiking one is also true when a neuron
    // has a spontaneous input.
    bool HasSpikingCx() const;
    bool HasNonSpikingCx() const { return HasCx(CX_NONSPIKING); }
    bool HasElectricalCx() const { return HasCx(CX_ELECTRICAL); }
    // The type indices the connexions of a kind use, ascending, each once; the spiking
    // list also holds the types of the neurons' spontaneous inputs.
    std::vector<int> GetSpikingCxTypes() const;
    std::vector<int> GetNonSpikingCxTypes() const;
    std::vector<int> GetElectricalCxTypes() const;
    // The description of synapse type `type` (0-25) of a connexion kind.
    QString CxTypeDescription(int kind, int type) const;
    // The Hebbian memory a circuit edit would spoil: retained, or randomised.
    bool HebbMemoryHeld() const { return m_bRetainHebb || m_bHebbRandomised; }
    // Neither retained nor randomised any more.
    void ReleaseHebbMemory();
    // The learned strengths no longer fit the circuit: the next run starts them afresh.
    void MarkHebbMemoryStale() { m_bMemoryStale = 1; }
    // ---- Matrices, connexions shown by type, random strength (NetworkMatrixOps.cpp) ----
    // Matrix i's connexions go (a copy applied at probability 0), then the record; a bad
    // index does nothing. DeleteAllMatrices removes them from the last to the first.
    void RemoveMatrixEntry(int i);
    void DeleteAllMatrices();
    // Whether some letter of the kind (0-2) is shown, of any kind, and whether some is hidden.
    bool AnyCxTypeShown(int kind) const;
    bool AnyCxTypeShown() const;
    bool AnyCxTypeHidden() const;
    // "Hide all": with any type of any kind shown all 78 are hidden, else all shown.
    // "Hide electrical": the same over the electrical kind alone.
    void ToggleHideAllCx();
    void ToggleHideElectricalCx();
    ShownCxTypes GetShownCxTypes() const;
    void SetShownCxTypes(const ShownCxTypes& shown);
    // Every connexion drawn as a straight line (its bend nodes dropped).
    void StraightenAllCx();
    // The random-strength settings in percent, as the dialog shows them; taking them back
    // stores the fractions and gives every connexion a new strength factor.
    RandomStrengthPercent GetRandomStrengthPercent() const;
    void SpecifyRandomStrength(const RandomStrengthPercent& percent);
    // ---- Groups and compartment links (NetworkGroupOps.cpp) ----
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

    // ---- Start, and the Hebbian memory commands (NetworkMemory.cpp) ----
    // What Start does before a run is prepared: with "Use random parameters" and "Change
    // parameters each run" every neuron draws new varied values; every neuron takes its
    // varied or its nominal values by "Use random parameters"; with "Change each run" the
    // connection matrices are applied again. True when the connexions were made anew.
    bool ChooseRunValues();
    // The Hebbian connexions' conductances (µS): the baseline (the type's conductance over
    // the target's area, times the random strength in use) and the most learning reaches.
    double HebbBaseConductance(const CNetworkConnexion& cx) const;
    double HebbMaxConductance(const CNetworkConnexion& cx) const;
    // "Randomize Hebbian": each Hebbian connexion a uniform draw between its baseline and
    // maximum, kept by the next run. "Reset Hebb memory": each back to its baseline.
    void RandomizeHebbMemory();
    void ResetHebbMemory();
    // "Retain Hebb memory" toggled: switched off, the memory is reset at once.
    void ToggleRetainHebbMemory();
    // "List Hebb memory": a header, then per Hebbian connexion the target, the source and
    // its base, current and maximum conductance.
    QString HebbMemoryText() const;

    // ---- Drugs (NetworkDrugs.cpp) ----
    // Turns the applied drugs, TTX and Cd into the factors of channels, pumps and synapse
    // types and the tonic activations of the neurons.
    void ResolveDrugBlockLists();
    // The ten slots' definitions as the drug dialog edits them, and their return on OK: a
    // slot whose name is now empty is switched off, the activator names are rebuilt and
    // the views told (HINT_NETWORK_DRUGS). During a run the next step works with them: an
    // applied modulator whose type or action changed leaves its old type's baseline.
    std::array<NetworkDrugDefinition, kDrugs> DrugDefinitions() const;
    void DefineDrugs(const std::array<NetworkDrugDefinition, kDrugs>& edited);
    // The strengths or the timed application of the slots, TTX or Cd were edited: during
    // a run the next step takes them (an applied modulator's type takes its new amount;
    // a switch that the new times have passed is made at the next step).
    void DrugsEdited();
    // The timed switching of the drug slots, TTX and Cd at the present step.
    void ApplyTimedDrugs();
    // Notes the first on or off step of any slot after step.
    void NoteNextDrugSwitch(std::int32_t step);
    // 0-25 for a letter a-z in either case, else -1.
    static int SynapseLetterToIndex(QChar c);
    // The characters of a drug's type lists that are neither letters nor blanks, each
    // once; the drug dialog and a load tell the user of them.
    static QString IllegalLetters(const NetworkDrug& drug);
    // The keyed notice of the first illegal character of a named drug's type lists; the
    // drug dialog and a load call it, never a running step.
    void ShowIllegalDrugLetters() const;

    // The monitor trace and its neuron lists, and per stored sweep, per display-list
    // entry, the event steps.
    std::int32_t m_bDrugActive = 0;
    CMonitorTrace m_monitorTrace{&m_bDrugActive};
    std::vector<std::int32_t> m_monitorLists[2];
    std::vector<std::vector<std::vector<std::int32_t>>> m_eventLists;

private:
    // Gives every neuron the run environment and this network as its inputs.
    void AttachNeurons();
    void IndexStimMarkers();
    // Whether the markers' stimulus indices still name their stimuli (markers and
    // stimuli may be added and deleted between two steps).
    bool StimIndexCurrent() const;
    void RefreshConnexion(CNetworkConnexion& cx);
    void ComputeLinkConductances();
    void ApplyStimuli();
    void DecayNeuromodulators();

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
    INetworkStepWatcher* m_pStepWatcher = nullptr; // not owned

    // The ion values shared with the advanced HH model, which a network resets when it is
    // made and its neurons set when they are read: put back when a read fails.
    MembraneSettings m_previousIons;

    // Run state.
    NetworkNeuronEnv m_env;
    NetworkInputs m_inputs{this};
    double m_dRunTime = 0; // ms
    std::int32_t m_bLearningSuspended = 0;
    std::vector<int> m_neuromodInUse;
    // The neuromodulator types whose concentration may be above 0, a bit per type: those
    // in use as the run was prepared (released by markers, named by modulating drugs), and
    // any a drug switched on since. The step decays only these.
    std::uint32_t m_nNeuromodLive = 0;
    std::vector<double> m_stimValues; // per stimulus, this step's value
    std::vector<int> m_markerStim;    // per stimulus marker, its stimulus's index
    bool m_bStimulatedAny = true;     // some neuron's m_bStimulated may be set
    // The neurons' and connexions' step and its working values.
    CNetworkRun m_run{*this};
    // Per drug slot, TTX (kTtxSlot) and Cd (kCdSlot): on and off step of the timed
    // application.
    static constexpr int kTtxSlot = kDrugs;
    static constexpr int kCdSlot = kDrugs + 1;
    std::int32_t m_nOnStep[kDrugs + 2] = {};
    std::int32_t m_nOffStep[kDrugs + 2] = {};
    // The step the on and off steps were last looked through at, and the first of them
    // after it: no slot switches at a step between the two.
    std::int32_t m_nDrugsSeenStep = INT32_MAX;
    std::int32_t m_nNextDrugSwitch = INT32_MIN;
    // The step numbers of the timed switching from the times, for a run at step now.
    void RetimeDrugs(std::int32_t now);
    // A run is going on or paused: a drug edit must reach its next step (and nothing else:
    // an ended run's monitor trace stays as recorded).
    bool DrugRunInProgress() const;
    std::int32_t m_bSwitchedOn[kDrugs] = {};
    // What each applied modulating slot has added to its type's baseline.
    double m_dModulatorAmount[kDrugs] = {};
    std::int32_t m_bSwitchedOff[kDrugs] = {};
};

// The network whose parts the archive holds (its container), or null.
CNetworkData* NetworkOfArchive(const CArchive& ar);
// The same for a part that cannot be archived outside a network: throws a refusal naming
// what (as in "A marker is read outside a network.").
CNetworkData& RequireNetworkOfArchive(const CArchive& ar, const char* what);

// The puzzle dialog's rows: the permissions, the configuration lock, full spin edit.
extern const FlagRow<CNetworkData> kNetworkPuzzleFlags[10];
