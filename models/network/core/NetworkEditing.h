// The network's circuit as the layout editor and the clipboard change it: neurons,
// connexions and stimuli added, deleted and renumbered, the selection's circuit copied
// and pasted (NetworkData.cpp, NetworkCircuit.cpp, NetworkStimOps.cpp,
// NetworkSelectionEdit.cpp), the grid and the layout's display (NetworkLayoutPaths.cpp),
// and the commands that work on more than one part (the selection moved, copied and
// deleted, the neuron commands, groups, random strength). A service of CNetworkData, its
// member m_editing (net.m_editing.AddNeuron(x, y)), made after the parts with references
// to the ones it works on under the names the parts have in the network (the circuit
// m_circuit, the type tables, the parameters, the trace choice, the layout settings, the
// run's state) and to the scope data (m_scope: the axes shown, the annotations and images,
// the document). The run (NetworkRunControl.h) is a service beside it, which the edits
// meet only through its notice of an edit (m_runControl.Edited) and its current values
// (m_runControl.Current()); an edit the editor or a dialog makes is told to the run through
// the editor's host (CNetworkEditorHost::Edited).
#pragma once

#include "models/network/core/NetworkCircuit.h"
#include "models/network/core/NetworkLayoutSettings.h"
#include "models/network/core/NetworkMemory.h"
#include "models/network/core/NetworkNeuronOps.h"
#include "models/network/core/NetworkParams.h"
#include "models/network/core/NetworkRunControl.h"
#include "models/network/core/NetworkRunState.h"
#include "models/network/core/NetworkSelection.h"
#include "models/network/core/NetworkTraceChoice.h"
#include "models/network/core/SynapseTables.h"

#include <QString>
#include <memory>
#include <vector>

class CArchive;
class CScrollingScopeData;
class CStim;

class NetworkEditing {
public:
    NetworkEditing(NetworkCircuit& circuit, SynapseTypeTables& types, NetworkParams& params,
                   NetworkTraceChoice& traceChoice, NetworkLayoutSettings& layout, NetworkRunState& runState,
                   NetworkRunControl& runControl, CScrollingScopeData& scope);
    ~NetworkEditing();
    NetworkEditing(const NetworkEditing&) = delete;
    NetworkEditing& operator=(const NetworkEditing&) = delete;

    // Counts read from files beyond these are refused before anything is allocated.
    static constexpr int kMaxNeurons = 100000;
    static constexpr int kMaxListEntries = 1000000;
    static constexpr int kMaxStimuli = 10000;

    // What a new connexion starts with: the kind, type and delay last confirmed in a
    // connexion dialog (not stored). The delay's limits are m_spareProps's.
    std::int32_t m_nDefaultCxKind = CX_SPIKING; // NetworkCxKind
    std::int32_t m_nDefaultCxType = 0;
    double m_dDefaultCxDelay = 0.0;
    // Takes the three as the defaults; a kind or type out of range gives way to 0
    // (NetworkCxOps.cpp).
    void SetConnexionDefaults(int kind, int type, double delay);
    // A chain of default connexions from neuron `from` to neuron `to`, one step at a time
    // in that direction (5 to 2: 5→4, 4→3, 3→2); none when they are equal. False, and
    // nothing made, when an index lies outside the neuron list.
    bool AddChain(int from, int to);

    // The first neuron is a default one; later ones copy the last neuron.
    std::unique_ptr<CNetworkNeuron> CreateNeuron() const;
    // CreateNeuron centred on (cx, cy) and appended.
    CNetworkNeuron* AddNeuron(int cx, int cy);
    // A connexion of the default kind, type and delay (its strength is set by each run's
    // preparation, from its type as it then stands).
    CNetworkConnexion* AddConnexion(int source, int target);
    // A connexion of the kind, type and delay (NetworkNeuronOps.cpp).
    CNetworkConnexion* AddConnexion(int source, int target, int kind, int type, double delay);
    // A stimulus with one marker on the neuron; throws std::invalid_argument for a bad index.
    CStim* AddStimulus(int neuron, std::unique_ptr<CStim> stim, int dx, int dy);
    // A further marker of an existing stimulus on the neuron.
    CNetworkStimUI* AddStimUI(int neuron, CStim* stim, int dx, int dy);
    // Deletes marker i; its stimulus goes too when no other marker shows it.
    void RemoveStimMarker(int i);
    // Every stimulus marker, and the stimuli with them.
    void DeleteStimUIs();
    // Every neuron takes its varied or its mean values by "Use random parameters"; true
    // when some neuron took a varied one (NetworkNeuronTable.cpp).
    bool AnyNeuronMatchesRandomTarget();
    // Whether a spiking connexion has a Hebbian type: the memory commands need one.
    bool HasHebbianSpikingCx() const;
    // The neuromodulators released by markers or applied by modulating drugs, sorted,
    // each once.
    std::vector<int> GetNeuromodTypesInUse() const { return m_circuit.NeuromodTypesInUse(m_params); }
    // Groups (NetworkGroupOps.cpp). A new group box (at the first selected neuron's place)
    // that the selected neurons join, deselected; its index, or -1 when nothing was made:
    // no neuron selected, or the selection holds part of a compartmental neuron.
    int GroupSelectedNeurons();
    // The group's neurons leave it, the neurons of later groups follow their group down
    // by one, and the group box is deleted. Throws std::invalid_argument for a bad index.
    void RemoveGroupFromNeurons(int group);
    // Deletes the group with its neurons (DeleteNeuron, last first). Its neurons leave it
    // first, so a deletion the user refuses ends it with the rest outside any group;
    // false then. Throws std::invalid_argument for a bad index.
    bool DeleteGroup(int group);
    // The neuron commands (NetworkNeuronOps.cpp). The neurons in ID order on rows one grid
    // spacing s apart in layout: the first at (left + s, top + s), each next s to the
    // right, a new row when x reaches the right edge. False when the bottom edge was
    // reached first: the rest keep their places.
    bool ArrangeNeurons(const CRect& layout);
    // The selected neurons with the neurons of the selected groups, ascending, each once.
    std::vector<int> GetSelectedNeuronsAndGroupMembers() const;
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
    // The selection (NetworkSelection.cpp, NetworkSelectionEdit.cpp). A neuron, a group, an
    // annotation or an image is selected.
    bool AnythingSelected() const;
    // Moves the selected neurons, groups, annotations and images by (dx, dy).
    void MoveSelection(int dx, int dy);
    // What one arrow key moves the selection by: the grid spacing with snap to grid,
    // else a pixel.
    int NudgeStep() const;
    // Moves the selection one NudgeStep: direction 1 up, 2 down, 3 left, 4 right. False
    // when nothing is selected (nothing moved).
    bool NudgeSelection(int direction);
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
    // and images. A neuron whose deletion the user refuses (DeleteNeuron) ends it there,
    // with what came before deleted; false then. The caller updates the views.
    bool DeleteSelection();
    // Sorted neuron indices of the stimulus's markers.
    std::vector<int> GetStimulusTargets(const CStim* stim) const;
    // The stimulus's markers made to match the neurons (NetworkStimOps.cpp): a marker (at
    // offset (0, -2)) on each that has none, the markers on the others deleted; an empty
    // list deletes the stimulus. DeleteStimulus: every marker of it, and it.
    void SetStimulusTargets(const std::vector<int>& neurons, CStim* stim);
    void DeleteStimulus(const CStim* stim);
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
    // and edits (NetworkLayoutPaths.cpp).
    void FillLayoutDisplay();
    const NetworkLayoutDisplay& LayoutDisplay() const { return m_runState.m_env.display; }
    // One random strength multiplier of the random-strength mode.
    double RandomStrengthFactor(int kind, int type) const { return m_params.RandomStrengthFactor(m_types, kind, type); }
    // The connexion's random factor: a draw for its kind and type when the type's letter
    // is in the kind's random-strength list, else 1.
    void ApplyRandomStrength(CNetworkConnexion& cx) const { m_params.ApplyRandomStrength(m_types, cx); }
    // Takes the random-strength settings in percent and gives every connexion a new
    // strength factor (NetworkMatrixOps.cpp).
    void SpecifyRandomStrength(const RandomStrengthPercent& percent);

    // The network's parts the edits work on, and the scope data: the axes shown, the
    // annotations and images, the document (open, as the parts are on the network).
    NetworkCircuit& m_circuit;
    SynapseTypeTables& m_types;
    NetworkParams& m_params;
    NetworkTraceChoice& m_traceChoice;
    NetworkLayoutSettings& m_layout;
    NetworkRunState& m_runState;
    NetworkRunControl& m_runControl;
    CScrollingScopeData& m_scope;
};
