/*
 * Decides whether a menu command of the network setup view is enabled and ticked, reading the
 * network data and a snapshot of the view's state through const references. NetworkCommandUpdate
 * finds the command's entry in the kRules table through FindRule and calls the function stored
 * there with both. The rule functions are built from small tests (run state, permissions, what the
 * circuit holds) and pack their answer with Enabled or Checked. The rules keep no state between
 * calls, so they can be asked in any order and as often as needed. NetworkCommandHasRule searches
 * the same table, so both public functions agree on which commands have a rule.
 */
#include "models/network/editor/NetworkCommandRules.h"

#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/core/NetworkReports.h"
#include "models/network/editor/NetworkSetupIds.h"

#include <algorithm>
#include <iterator>

namespace {
using D = CNetworkData;
using S = NetworkCommandState;
using RuleFn = CommandUi (*)(const D&, const S&);

// Pairs a command id with the function that answers for it. The function is a plain pointer, so a
// lambda in the table must capture nothing; whatever it needs has to come from the data or the
// state.
struct Rule {
    UINT id;
    RuleFn rule;
};

// A stopped run counts as idle, a paused one does not. Rules that compare runState with RUN_NONE
// directly are stricter: they stay disabled after a stop as well.
bool Idle(const S& s)
{
    return s.runState == RUN_NONE || s.runState == RUN_STOPPED;
}

// The permission is used directly as an index into m_bPuzzle with no range check, so pass one of
// the NetworkLayoutSettings constants, not a computed number.
bool Allows(const D& d, int permission)
{
    return d.m_layout.m_bPuzzle[permission] != 0;
}

// For commands that never carry a tick.
CommandUi Enabled(bool enabled)
{
    return CommandUi{enabled, false};
}

// The arguments come in the opposite order to the fields of CommandUi: the tick first, then the
// enabling. Checked(true, false) gives {enabled false, checked true}, an item that is greyed but
// still ticked.
CommandUi Checked(bool checked, bool enabled = true)
{
    return CommandUi{enabled, checked};
}

// Rules that several commands share.
CommandUi AddDelRule(const D& d, const S& s)
{
    return Enabled(Idle(s) && Allows(d, NetworkLayoutSettings::kAllowAddDel));
}

// Asks for RUN_NONE rather than Idle, so after a stopped run duplicating or deleting the selection
// is still disabled, while the commands under AddDelRule are available again.
CommandUi SelectionEditRule(const D& d, const S& s)
{
    return Enabled(d.m_editing.AnythingSelected() && s.runState == RUN_NONE);
}

// The commands that need a group to work on share this; setting all groups to the same size has
// its own rule because it needs two.
CommandUi AnyGroupRule(const D& d, const S&)
{
    return Enabled(d.m_circuit.m_groups.GetSize() >= 1);
}

// The permission is needed in every case. Beyond that, an idle network is enough, and otherwise
// there must be a selected neuron or a member of a selected group. While paused with nothing
// selected the answer is disabled; with one selected neuron it is enabled.
CommandUi ZapRule(const D& d, const S& s)
{
    return Enabled(Allows(d, NetworkLayoutSettings::kAllowZap) &&
                   (Idle(s) || !d.m_editing.GetSelectedNeuronsAndGroupMembers().empty()));
}

// Other rules take the enabled field of this result and add a condition of their own, such as two
// neurons for a chain or a marker to delete, so a change here reaches those commands too.
CommandUi CxEditRule(const D& d, const S& s)
{
    return Enabled(Idle(s) && Allows(d, NetworkLayoutSettings::kAllowConnexions));
}

// Copying and exporting leave the circuit as it is, so the run state is not asked.
CommandUi CxCopyRule(const D& d, const S&)
{
    return Enabled(Allows(d, NetworkLayoutSettings::kAllowConnexions) && d.m_circuit.m_cxList.GetSize() >= 1);
}

// Re-randomizing and deleting matrices both need at least one to exist; the run state plays no
// part.
CommandUi AnyMatrixRule(const D& d, const S&)
{
    return Enabled(!d.m_circuit.m_matrices.empty());
}

// The visibility commands: enabled with connexions allowed, checked only then.
CommandUi CxShownRule(const D& d, bool checked)
{
    // The permission goes into both fields, so a forbidden command does not keep a tick: with the
    // permission off and checked true the result is {false, false}, where passing checked on alone
    // would give {false, true}.
    const bool allowed = Allows(d, NetworkLayoutSettings::kAllowConnexions);
    return Checked(allowed && checked, allowed);
}

// Counts the stimulus markers, not the stimuli themselves; the stimuli report tests the m_stimuli
// list instead.
CommandUi StimRule(const D& d, const S&)
{
    return Enabled(d.m_circuit.m_stimMarkers.GetSize() >= 1);
}

CommandUi DrugsRule(const D& d, const S&)
{
    return Enabled(Allows(d, NetworkLayoutSettings::kAllowDrugs));
}

// The neuron, circuit and group files and clipboard.
CommandUi NeuronPropsRule(const D& d, const S&)
{
    return Enabled(Allows(d, NetworkLayoutSettings::kAllowNeuronProps));
}

// Needs two permissions, adding and deleting as well as neuron properties, where saving a neuron
// to a file needs the properties alone.
CommandUi NeuronCopyRule(const D& d, const S&)
{
    return Enabled(Allows(d, NetworkLayoutSettings::kAllowAddDel) &&
                   Allows(d, NetworkLayoutSettings::kAllowNeuronProps));
}

// Loading and pasting a neuron need what copying needs and, because they change the network, a run
// state of RUN_NONE. Tightening NeuronCopyRule therefore tightens these as well.
CommandUi NeuronLoadRule(const D& d, const S& s)
{
    return Enabled(NeuronCopyRule(d, s).enabled && s.runState == RUN_NONE);
}

// Returns a bool rather than a CommandUi, so that the selected circuit and the group command can
// each add their own condition: a selected neuron for one, an existing group for the other.
bool CircuitCopyAllowed(const D& d)
{
    return Allows(d, NetworkLayoutSettings::kAllowNeuronProps) && Allows(d, NetworkLayoutSettings::kAllowConnexions) &&
           Allows(d, NetworkLayoutSettings::kAllowAddDel);
}

// Pasting onto the layout: the layout may be edited (the flag no dialog sets).
bool LayoutPasteAllowed(const D& d, const S& s)
{
    // Both permissions and RUN_NONE are required; a stopped run is not enough. The callers add the
    // test for the matching clipboard format.
    return Allows(d, NetworkLayoutSettings::kAllowAddDel) && Allows(d, NetworkLayoutSettings::kAllowGroupCopy) &&
           s.runState == RUN_NONE;
}

// The parameter reports, each to a file and to the clipboard.
CommandUi WholeReportRule(const D& d, const S&)
{
    // The report spans several subjects, so one missing permission out of the four disables it.
    // The circuit's contents are not tested, so an empty circuit leaves the command enabled.
    return Enabled(Allows(d, NetworkLayoutSettings::kAllowNeuronProps) &&
                   Allows(d, NetworkLayoutSettings::kAllowSynTypes) &&
                   Allows(d, NetworkLayoutSettings::kAllowConnexions) && Allows(d, NetworkLayoutSettings::kAllowDrugs));
}

// Needs at least one compartment link besides the permission. The run state is not asked, unlike
// for the RC report, which also needs an idle network.
CommandUi LinkMapReportRule(const D& d, const S&)
{
    return Enabled(Allows(d, NetworkLayoutSettings::kAllowNeuronProps) && !d.m_circuit.m_compartLinks.m_links.empty());
}

// The connexion kind is a template argument because the table stores plain function pointers,
// which cannot carry a value. TypesReportRule<CX_SPIKING> and TypesReportRule<CX_ELECTRICAL> are
// thus two separate functions that test HasCx for their own kind.
template <int kKind> CommandUi TypesReportRule(const D& d, const S&)
{
    return Enabled(Allows(d, NetworkLayoutSettings::kAllowSynTypes) && d.m_circuit.HasCx(kKind));
}

// Neuromodulators are looked for with a function of the reports module instead of HasCx, so this
// cannot be one more case of TypesReportRule.
CommandUi NeuromodReportRule(const D& d, const S&)
{
    return Enabled(Allows(d, NetworkLayoutSettings::kAllowSynTypes) && netreport::HasNeuromodulators(d));
}

CommandUi StimuliReportRule(const D& d, const S&)
{
    return Enabled(!d.m_circuit.m_stimuli.empty());
}

// Making and removing compartment links: before any run, with the permission to add and
// delete neurons.
bool CanLink(const D& d, const S& s)
{
    return s.runState == RUN_NONE && Allows(d, NetworkLayoutSettings::kAllowAddDel);
}

// Adds to CanLink that there is a link to remove. Unlinking the selected compartments builds on
// this and also asks for a selected neuron.
CommandUi UnlinkRule(const D& d, const S& s)
{
    return Enabled(CanLink(d, s) && !d.m_circuit.m_compartLinks.m_links.empty());
}

// Follows CxEditRule, so it needs the connexions permission and an idle network, and then at least
// one marker to delete.
CommandUi NeuromodDeleteRule(const D& d, const S& s)
{
    return Enabled(CxEditRule(d, s).enabled && d.m_circuit.m_neuromodMarkers.GetSize() >= 1);
}

// A modeless window's toggle: checked while the window is open.
template <bool S::*kOpen, int kPermission> CommandUi WindowRule(const D& d, const S& s)
{
    // kOpen is a pointer to a member of the state, so s.*kOpen reads the flag of the window named
    // in the table entry. The tick does not depend on the permission: a window that is open while
    // its permission is off gives a greyed, ticked item.
    return Checked(s.*kOpen, Allows(d, kPermission));
}

// One entry for each command id. The search takes the first match, so a second entry with the same
// id would never be reached, and apart from that the order is free and serves the reader. A
// command left out of the table gets the default CommandUi, so leaving out an entry enables the
// command instead of disabling it.
const Rule kRules[] = {
    // Neuron.
    {ID_NET_ADD_NEURON, AddDelRule},
    {ID_NET_MULTI_ADD_AUTOARRANGE, AddDelRule},
    {ID_NET_MULTI_ADD_PLACEABLE, AddDelRule},
    // The matrix replaces the whole circuit: only where neurons may be added and deleted.
    {ID_NET_NEURON_MATRIX, AddDelRule},
    {ID_NET_AUTO_COLOUR,
     [](const D& d, const S&) { return Enabled(Allows(d, NetworkLayoutSettings::kAllowNeuronProps)); }},
    {ID_NET_DELETE_NEURON, AddDelRule},
    {ID_NET_MULTI_DELETE_NEURONS, AddDelRule},
    {ID_NET_DELETE_ALL_NEURONS,
     [](const D& d, const S& s) { return Enabled(AddDelRule(d, s).enabled && d.m_circuit.NeuronCount() >= 2); }},
    // Zap and Un-zap act on the selection; without one they pick a neuron on the layout,
    // which a run or a pause keeps from taking clicks.
    {ID_NET_ZAP, ZapRule},
    {ID_NET_UNZAP,
     [](const D& d, const S& s) { return Enabled(ZapRule(d, s).enabled && d.m_circuit.CountZappedNeurons() > 0); }},
    {ID_NET_TONIC_INPUT,
     [](const D& d, const S& s) { return Enabled(Idle(s) && Allows(d, NetworkLayoutSettings::kAllowNeuronProps)); }},
    {ID_NET_EDIT_NEURON_PROPS,
     [](const D& d, const S& s) {
         // The tick tells that the window is open, and the enabling asks for the permission and at
         // least one neuron. The two are independent, so deleting the last neuron while the window
         // is open greys the item but leaves its tick.
         return Checked(s.neuronPropsOpen,
                        Allows(d, NetworkLayoutSettings::kAllowNeuronProps) && d.m_circuit.NeuronCount() >= 1);
     }},
    {ID_NET_COLOUR_FROM_VOLTAGE,
     [](const D& d, const S& s) { return Checked(d.m_layout.m_bNeuronDrawing == 0, s.runState == RUN_NONE); }},
    {ID_NET_UNSELECT_ALL, [](const D& d, const S&) { return Enabled(d.m_editing.AnythingSelected()); }},
    {ID_NET_DUPLICATE_SELECTION, SelectionEditRule},
    {ID_NET_DELETE_SELECTION, SelectionEditRule},
    {ID_NET_GROUP, [](const D& d, const S&) { return Enabled(d.m_circuit.AnyNeuronSelected()); }},
    // Re-numbering is clicks on the layout, which a run or a pause keeps from taking them.
    {ID_NET_RENUMBER, [](const D&, const S& s) { return Enabled(Idle(s)); }},
    // Group.
    {ID_NET_VIEW_GROUP_CIRCUIT, [](const D&, const S& s) { return Checked(s.groupPaneOpen); }},
    {ID_NET_UNGROUP, AnyGroupRule},
    {ID_NET_DELETE_GROUP, AnyGroupRule},
    {ID_NET_SET_GROUP_SIZE, AnyGroupRule},
    {ID_NET_GROUP_PROPERTIES, AnyGroupRule},
    {ID_NET_SET_ALL_GROUPS_SAME_SIZE,
     [](const D& d, const S&) { return Enabled(d.m_circuit.m_groups.GetSize() >= 2); }},
    {ID_NET_SHOW_GROUP_DESCRIPTION,
     [](const D& d, const S& s) { return Checked(s.showGroupDescription, d.m_circuit.m_groups.GetSize() >= 1); }},
    // Connections.
    {ID_NET_ADD_CX, CxEditRule},
    {ID_NET_MULTI_ADD_CX, CxEditRule},
    {ID_NET_CX_PROPERTIES, CxEditRule},
    {ID_NET_DELETE_CX, CxEditRule},
    {ID_NET_DELETE_ALL_CX, CxEditRule},
    {ID_NET_ADD_NEUROMOD_OUTPUT, CxEditRule},
    {ID_NET_CHAIN_CX,
     [](const D& d, const S& s) { return Enabled(CxEditRule(d, s).enabled && d.m_circuit.NeuronCount() >= 2); }},
    {ID_NET_USE_RANDOM_STRENGTH, [](const D& d, const S&) { return Checked(d.m_params.m_bUseRandomStrength != 0); }},
    {ID_NET_STRENGTH_EACH_RUN, [](const D& d, const S&) { return Checked(d.m_params.m_bStrengthEachRun != 0); }},
    {ID_NET_RERANDOMIZE_MATRICES, AnyMatrixRule},
    {ID_NET_MATRICES_EACH_RUN,
     [](const D& d, const S&) {
         // The tick shows the stored setting even when there is no matrix and the item is
         // disabled, so the user's choice stays visible.
         return Checked(d.m_circuit.m_bMatricesEachRun != 0, !d.m_circuit.m_matrices.empty());
     }},
    {ID_NET_DELETE_ALL_MATRICES, AnyMatrixRule},
    {ID_NET_HIDE_ALL_CX, [](const D& d, const S&) { return CxShownRule(d, !d.m_layout.AnyCxTypeShown()); }},
    {ID_NET_HIDE_ELECTRICAL_CX,
     [](const D& d, const S&) { return CxShownRule(d, !d.m_layout.AnyCxTypeShown(CX_ELECTRICAL)); }},
    {ID_NET_HIDE_SPECIFIC_CX, [](const D& d, const S&) { return CxShownRule(d, d.m_layout.AnyCxTypeHidden()); }},
    {ID_NET_STRAIGHTEN_ALL_CX,
     [](const D& d, const S&) {
         return Enabled(Allows(d, NetworkLayoutSettings::kPuzzleSpare) &&
                        Allows(d, NetworkLayoutSettings::kAllowConnexions));
     }},
    {ID_NET_MULTI_DELETE_CX,
     [](const D& d, const S& s) { return Enabled(CxEditRule(d, s).enabled && !d.m_circuit.m_cxList.IsEmpty()); }},
    {ID_NET_COPY_CX, CxCopyRule},
    {ID_NET_EXPORT_CX_FILE, CxCopyRule},
    {ID_NET_EXPORT_CX_CLIPBOARD, CxCopyRule},
    {ID_NET_PASTE_CX,
     [](const D& d, const S& s) {
         // The state tells only that there is text on the clipboard, not that the text describes
         // connexions, so an enabled item does not promise a successful paste.
         return Enabled(Allows(d, NetworkLayoutSettings::kAllowConnexions) && s.clipboardHasText);
     }},
    {ID_NET_DELETE_NEUROMOD_OUTPUT, NeuromodDeleteRule},
    {ID_NET_DELETE_ALL_NEUROMOD_OUTPUTS, NeuromodDeleteRule},
    // Neuron > Randomize properties.
    {ID_NET_USE_RANDOM_PARAMS,
     [](const D& d, const S&) { return Checked(d.m_params.m_bUseRandomParams != 0, d.m_circuit.AnyNeuronFlagged()); }},
    {ID_NET_PARAMS_EACH_RUN,
     [](const D& d, const S&) {
         // This setting depends on the one above it: it can be changed only while random
         // parameters are in use and some neuron is flagged. Its tick is kept meanwhile, so with
         // m_bParamsEachRun set and m_bUseRandomParams clear the item is ticked but greyed.
         return Checked(d.m_params.m_bParamsEachRun != 0,
                        d.m_params.m_bUseRandomParams != 0 && d.m_circuit.AnyNeuronFlagged());
     }},
    {ID_NET_LIST_RANDOMIZED_PARAMS,
     [](const D& d, const S&) {
         // Same condition as for the setting above; without a flagged neuron there would be
         // nothing to list.
         return Enabled(d.m_params.m_bUseRandomParams != 0 && d.m_circuit.AnyNeuronFlagged());
     }},
    // Synapses > Clipboard.
    {ID_NET_COPY_SPIKING_TYPES,
     [](const D& d, const S&) { return Enabled(Allows(d, NetworkLayoutSettings::kAllowSynTypes)); }},
    {ID_NET_COPY_NONSPIKING_TYPES,
     [](const D& d, const S&) { return Enabled(Allows(d, NetworkLayoutSettings::kAllowSynTypes)); }},
    {ID_NET_COPY_ELECTRICAL_TYPES,
     [](const D& d, const S&) { return Enabled(Allows(d, NetworkLayoutSettings::kAllowSynTypes)); }},
    {ID_NET_COPY_NEUROMOD_TYPES,
     [](const D& d, const S&) { return Enabled(Allows(d, NetworkLayoutSettings::kAllowSynTypes)); }},
    {ID_NET_PASTE_TYPES, [](const D&, const S& s) { return Enabled(s.clipboardHasText); }},
    // Neuron > Compartmental model.
    {ID_NET_LINK_TWO_NEURONS,
     [](const D& d, const S& s) { return Enabled(CanLink(d, s) && d.m_circuit.NeuronCount() >= 2); }},
    {ID_NET_LINK_SELECTED_NEURONS,
     [](const D& d, const S& s) { return Enabled(CanLink(d, s) && d.m_circuit.CountSelectedNeurons() > 1); }},
    {ID_NET_UNLINK_COMPARTMENT, UnlinkRule},
    {ID_NET_UNLINK_ALL_COMPARTMENTS, UnlinkRule},
    {ID_NET_UNLINK_SELECTED_COMPARTMENTS,
     [](const D& d, const S& s) { return Enabled(UnlinkRule(d, s).enabled && d.m_circuit.AnyNeuronSelected()); }},
    {ID_NET_REPORT_RC,
     [](const D& d, const S& s) {
         // Idle is enough here, so the report can be had after a stopped run, when making or
         // removing links is still disabled.
         return Enabled(Idle(s) && Allows(d, NetworkLayoutSettings::kAllowNeuronProps) &&
                        !d.m_circuit.m_compartLinks.m_links.empty());
     }},
    {ID_NET_SURFACE_SCALING, [](const D&, const S& s) { return Checked(s.surfaceScalingOpen); }},
    // Synapses.
    {ID_NET_SPIKING_TYPES, WindowRule<&S::spikingEditorOpen, NetworkLayoutSettings::kAllowSynTypes>},
    {ID_NET_NONSPIKING_TYPES, WindowRule<&S::nonSpikingEditorOpen, NetworkLayoutSettings::kAllowSynTypes>},
    {ID_NET_ELECTRICAL_TYPES, WindowRule<&S::electricalEditorOpen, NetworkLayoutSettings::kAllowSynTypes>},
    {ID_NET_NEUROMOD_TYPES, WindowRule<&S::neuromodEditorOpen, NetworkLayoutSettings::kAllowSynTypes>},
    {ID_NET_SYNAPSE_COLOUR_FROM_STRENGTH,
     [](const D& d, const S& s) { return Checked(d.m_layout.m_bColourByType == 0, s.runState == RUN_NONE); }},
    // Stimulus.
    {ID_NET_DELETE_STIM, StimRule},
    {ID_NET_DELETE_ALL_STIM, StimRule},
    {ID_NET_SHOW_STIM_BOX, [](const D& d, const S&) { return Checked(d.m_layout.m_bShowStimBox != 0); }},
    // Drugs/Light.
    {ID_NET_DEFINE_DRUGS, DrugsRule},
    {ID_NET_EXPORT_DRUGS_FILE, DrugsRule},
    {ID_NET_EXPORT_DRUGS_CLIPBOARD, DrugsRule},
    {ID_NET_DRUG_TIMING, WindowRule<&S::drugTimingOpen, NetworkLayoutSettings::kAllowDrugs>},
    // Neuron > File and Clipboard, Group > Clipboard, and the context menu's forms.
    {ID_NET_CTX_LOAD_NEURON, NeuronLoadRule},
    {ID_NET_CTX_SAVE_NEURON, NeuronPropsRule},
    {ID_NET_CTX_COPY_NEURON, NeuronCopyRule},
    {ID_NET_CTX_PASTE_NEURON,
     [](const D& d, const S& s) { return Enabled(s.clipboardHasNeuron && NeuronLoadRule(d, s).enabled); }},
    {ID_NET_COPY_DESCRIPTIONS, NeuronPropsRule},
    {ID_NET_PASTE_DESCRIPTIONS,
     [](const D& d, const S& s) {
         // Pasting needs text on the clipboard besides the permission that copying the
         // descriptions needs.
         return Enabled(s.clipboardHasText && Allows(d, NetworkLayoutSettings::kAllowNeuronProps));
     }},
    {ID_NET_CTX_COPY_SELECTED_CIRCUIT,
     [](const D& d, const S&) { return Enabled(d.m_circuit.AnyNeuronSelected() && CircuitCopyAllowed(d)); }},
    {ID_NET_CTX_PASTE_CIRCUIT,
     [](const D& d, const S& s) { return Enabled(s.clipboardHasCircuit && LayoutPasteAllowed(d, s)); }},
    {ID_NET_CTX_COPY_GROUP,
     [](const D& d, const S&) { return Enabled(d.m_circuit.m_groups.GetSize() >= 1 && CircuitCopyAllowed(d)); }},
    {ID_NET_CTX_PASTE_GROUP,
     [](const D& d, const S& s) { return Enabled(s.clipboardHasGroup && LayoutPasteAllowed(d, s)); }},
    // File > Export parameters as text ("Connections" and "Drugs/Light" above).
    {ID_NET_EXPORT_WHOLE_FILE, WholeReportRule},
    {ID_NET_EXPORT_WHOLE_CLIPBOARD, WholeReportRule},
    {ID_NET_EXPORT_NEURONS_FILE, NeuronPropsRule},
    {ID_NET_EXPORT_NEURONS_CLIPBOARD, NeuronPropsRule},
    {ID_NET_EXPORT_NEURON_FILE, NeuronPropsRule},
    {ID_NET_EXPORT_NEURON_CLIPBOARD, NeuronPropsRule},
    {ID_NET_EXPORT_LINK_MAP_FILE, LinkMapReportRule},
    {ID_NET_EXPORT_LINK_MAP_CLIPBOARD, LinkMapReportRule},
    {ID_NET_EXPORT_SPIKING_FILE, TypesReportRule<CX_SPIKING>},
    {ID_NET_EXPORT_SPIKING_CLIPBOARD, TypesReportRule<CX_SPIKING>},
    {ID_NET_EXPORT_NONSPIKING_FILE, TypesReportRule<CX_NONSPIKING>},
    {ID_NET_EXPORT_NONSPIKING_CLIPBOARD, TypesReportRule<CX_NONSPIKING>},
    {ID_NET_EXPORT_ELECTRICAL_FILE, TypesReportRule<CX_ELECTRICAL>},
    {ID_NET_EXPORT_ELECTRICAL_CLIPBOARD, TypesReportRule<CX_ELECTRICAL>},
    {ID_NET_EXPORT_NEUROMOD_FILE, NeuromodReportRule},
    {ID_NET_EXPORT_NEUROMOD_CLIPBOARD, NeuromodReportRule},
    {ID_NET_EXPORT_STIMULI_FILE, StimuliReportRule},
    {ID_NET_EXPORT_STIMULI_CLIPBOARD, StimuliReportRule},
    // View and Options.
    {ID_NET_TIME_UNITS_MS, [](const D& d, const S&) { return Checked(d.m_nTimeUnitFactor == 1); }},
    {ID_NET_TIME_UNITS_S, [](const D& d, const S&) { return Checked(d.m_nTimeUnitFactor == 1000); }},
    {ID_NET_ARRANGE_NEURONS, [](const D& d, const S&) { return Enabled(d.m_circuit.NeuronCount() >= 2); }},
    {ID_NET_CONFIGURE_VIEW, [](const D& d, const S& s) { return Enabled(!d.m_bLockSetup && Idle(s)); }},
};

// A linear search over the table. kRules is a plain array, so the iterator is itself a pointer to
// a Rule and can be returned; it stays valid for the whole program. A missing id gives nullptr,
// which callers must test before using the result.
const Rule* FindRule(UINT id)
{
    const auto it = std::find_if(std::begin(kRules), std::end(kRules), [id](const Rule& r) { return r.id == id; });
    return it == std::end(kRules) ? nullptr : it;
}
} // namespace

CommandUi NetworkCommandUpdate(UINT id, const CNetworkData& data, const NetworkCommandState& state)
{
    const Rule* rule = FindRule(id);
    // The answer for an id without a rule comes from the default member values of CommandUi, so
    // changing those defaults changes every such command.
    return rule ? rule->rule(data, state) : CommandUi{};
}

// True says only that an entry exists; it tells nothing about whether the command is enabled at
// the moment.
bool NetworkCommandHasRule(UINT id)
{
    return FindRule(id) != nullptr;
}
