// When the network setup view's menu items are enabled and checked, and the menus the
// network model registers.
#include "network/NetworkTestSupport.h"

#include "membrane/Stim.h"
#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/editor/NetworkCommandRules.h"
#include "models/network/editor/NetworkSetupIds.h"
#include "platform/Menu.h"
#include "views/ModelMenus.h"

#include <map>

namespace networktest {
namespace {

// Checks when a network command is enabled and checked, and which menus are registered. The
// fixture holds a small network and a command state; a test changes one or the other, then asks
// NetworkCommandUpdate through Enabled and Checked. Both helpers share the one state, and Enabled
// writes the run state into it, so the order of calls matters to a later Checked. Several tests
// build up the network step by step, each expectation resting on the changes before it. The last
// test needs no fixture: it flattens the menu tree with Collect and compares the result with a
// full list.
class NetworkCommandRulesTest : public MembraneTest {
protected:
    // The default argument lets the test framework construct the fixture without arguments. Three
    // neurons get indices 0 to 2 and stand at x = 100, 200 and 300, all at y = 100; tests below
    // rely on indices 1 and 2 being there.
    explicit NetworkCommandRulesTest(int neurons = 3)
    {
        for (int i = 0; i < neurons; ++i)
            net.m_editing.AddNeuron(100 + 100 * i, 100);
    }
    // Overwrites the run state on every call, so a call without the second argument asks about
    // RUN_NONE whatever was asked before. The other fields of the state stay as the test set them.
    bool Enabled(UINT id, int runState = RUN_NONE)
    {
        state.runState = runState;
        return NetworkCommandUpdate(id, net, state).enabled;
    }
    // Takes the run state as the last Enabled call left it. After a loop ending in RUN_STOPPED,
    // for instance, the check mark is asked for in that state.
    bool Checked(UINT id) { return NetworkCommandUpdate(id, net, state).checked; }

    CNetworkData net;
    // What the rules need beyond the network's own data: the run state, which windows are open,
    // whether the clipboard has text, whether group descriptions are shown.
    NetworkCommandState state;
};

// The commands governed by kAllowAddDel. Delete all also needs two neurons, which the fixture's
// three provide, so the permission and the run state alone decide the results in the test below.
const UINT kAddDelCommands[] = {ID_NET_ADD_NEURON,    ID_NET_MULTI_ADD_AUTOARRANGE, ID_NET_MULTI_ADD_PLACEABLE,
                                ID_NET_DELETE_NEURON, ID_NET_MULTI_DELETE_NEURONS,  ID_NET_DELETE_ALL_NEURONS};

TEST_F(NetworkCommandRulesTest, WithoutAddDelPermissionNeuronsCannotBeAddedOrDeletedEvenWhenIdle)
{
    // With the permission still given, every command must be on in both idle states. Without this
    // pass, a command that is off for some other reason would satisfy the refusals further down.
    for (UINT id : kAddDelCommands) {
        for (int run : {RUN_NONE, RUN_STOPPED})
            EXPECT_TRUE(Enabled(id, run)) << id << " in run state " << run;
        for (int run : {RUN_RUNNING, RUN_PAUSED})
            EXPECT_FALSE(Enabled(id, run)) << id << " in run state " << run;
    }
    // Zero withdraws a permission. Only this entry changes, so the connexion and zap commands
    // checked at the end must remain enabled.
    net.m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowAddDel] = 0;
    for (UINT id : kAddDelCommands)
        for (int run : {RUN_NONE, RUN_STOPPED})
            EXPECT_FALSE(Enabled(id, run)) << id << " in run state " << run;
    // Commands of other permissions stay.
    EXPECT_TRUE(Enabled(ID_NET_ADD_CX));
    EXPECT_TRUE(Enabled(ID_NET_ZAP));
}

TEST_F(NetworkCommandRulesTest, DeleteAllChainAndArrangeNeedTwoNeurons)
{
    struct Case {
        int neurons;
        bool enabled;
    } cases[] = {{1, false}, {2, true}, {3, true}};
    for (const Case& c : cases) {
        // Deleting the highest index keeps the index valid as the count shrinks. For the first
        // case the three neurons lose index 2, then index 1; the later cases each add one neuron,
        // giving 2 and then 3.
        while (net.m_circuit.NeuronCount() > c.neurons)
            net.m_editing.DeleteNeuron(net.m_circuit.NeuronCount() - 1);
        while (net.m_circuit.NeuronCount() < c.neurons)
            net.m_editing.AddNeuron(0, 0);
        // One neuron is the refused side of the limit and two the first accepted count; three
        // shows that the rule is a minimum and not an exact number.
        for (UINT id : {ID_NET_DELETE_ALL_NEURONS, ID_NET_CHAIN_CX, ID_NET_ARRANGE_NEURONS})
            EXPECT_EQ(Enabled(id), c.enabled) << id << " with " << c.neurons << " neurons";
        // Those without the two-neuron rule.
        EXPECT_TRUE(Enabled(ID_NET_DELETE_NEURON));
        EXPECT_TRUE(Enabled(ID_NET_ADD_CX));
    }
}

TEST_F(NetworkCommandRulesTest, TheSelectionIsDuplicatedAndDeletedOnlyBeforeAnyRun)
{
    // Asked before anything is selected, so that the enabled results below can be put down to the
    // selection made next.
    for (UINT id : {ID_NET_DUPLICATE_SELECTION, ID_NET_DELETE_SELECTION, ID_NET_UNSELECT_ALL, ID_NET_GROUP})
        EXPECT_FALSE(Enabled(id)) << id << " with nothing selected";
    net.m_circuit.Neuron(1)->selected = 1;
    struct Case {
        int run;
        // The two columns differ only in RUN_STOPPED: neurons may be added again after a run has
        // stopped, but the selection may still not be duplicated or deleted.
        bool selectionEdits, add;
    } cases[] = {
        {RUN_NONE, true, true}, {RUN_RUNNING, false, false}, {RUN_PAUSED, false, false}, {RUN_STOPPED, false, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(Enabled(ID_NET_DUPLICATE_SELECTION, c.run), c.selectionEdits) << c.run;
        EXPECT_EQ(Enabled(ID_NET_DELETE_SELECTION, c.run), c.selectionEdits) << c.run;
        EXPECT_EQ(Enabled(ID_NET_ADD_NEURON, c.run), c.add) << c.run;
        // Unselecting and grouping depend on the selection and not on the run, so they are
        // expected in all four run states.
        EXPECT_TRUE(Enabled(ID_NET_UNSELECT_ALL, c.run));
        EXPECT_TRUE(Enabled(ID_NET_GROUP, c.run));
    }
    // A selected group alone counts for the selection, not for "Group".
    net.m_circuit.DeselectAllNeurons();
    // The neurons were deselected first, which leaves the group as the sole selection. The two
    // checks that follow fall back to RUN_NONE; in the loop's last state, RUN_STOPPED, duplicating
    // would be refused anyway.
    net.m_circuit.AddGroup(std::make_unique<CNetworkGroup>())->selected = 1;
    EXPECT_TRUE(Enabled(ID_NET_DUPLICATE_SELECTION));
    EXPECT_FALSE(Enabled(ID_NET_GROUP));
}

TEST_F(NetworkCommandRulesTest, ATypeEditorItemIsCheckedOnlyWhileItsWindowIsOpen)
{
    struct Case {
        UINT id;
        // A pointer to member lets one loop flip a different open flag for each command.
        bool NetworkCommandState::*open;
        int permission;
    } cases[] = {
        {ID_NET_SPIKING_TYPES, &NetworkCommandState::spikingEditorOpen, NetworkLayoutSettings::kAllowSynTypes},
        {ID_NET_NONSPIKING_TYPES, &NetworkCommandState::nonSpikingEditorOpen, NetworkLayoutSettings::kAllowSynTypes},
        {ID_NET_ELECTRICAL_TYPES, &NetworkCommandState::electricalEditorOpen, NetworkLayoutSettings::kAllowSynTypes},
        {ID_NET_NEUROMOD_TYPES, &NetworkCommandState::neuromodEditorOpen, NetworkLayoutSettings::kAllowSynTypes},
        {ID_NET_DRUG_TIMING, &NetworkCommandState::drugTimingOpen, NetworkLayoutSettings::kAllowDrugs},
        {ID_NET_EDIT_NEURON_PROPS, &NetworkCommandState::neuronPropsOpen, NetworkLayoutSettings::kAllowNeuronProps},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh state, so nothing set for the previous command can reach
        // this one.
        state = NetworkCommandState{};
        // Chosen twice: opened, then closed; only the open window's item is checked.
        for (bool open : {true, false}) {
            // Flips the flag as choosing the item would: false becomes true on the first pass, and
            // true becomes false on the second. This relies on the flag being false in a fresh
            // state.
            state.*(c.open) = !(state.*(c.open));
            EXPECT_EQ(Checked(c.id), open) << c.id;
            // The other five items must stay unchecked in both passes, which would catch two
            // commands tied to the same flag.
            for (const Case& other : cases) {
                if (other.id != c.id) {
                    EXPECT_FALSE(Checked(other.id)) << other.id << " while " << c.id << " is open";
                }
            }
        }
        EXPECT_TRUE(Enabled(c.id));
        net.m_layout.m_bPuzzle[c.permission] = 0;
        EXPECT_FALSE(Enabled(c.id)) << c.id;
        // The permission has to be given back: the four type editors share kAllowSynTypes, so the
        // next case would otherwise find its item disabled.
        net.m_layout.m_bPuzzle[c.permission] = 1;
    }
}

TEST_F(NetworkCommandRulesTest, TheColourSwitchesAreOfferedBeforeAnyRunAndCheckedWhileOff)
{
    struct Case {
        UINT id;
        std::int32_t NetworkLayoutSettings::*flag;
    } cases[] = {{ID_NET_COLOUR_FROM_VOLTAGE, &NetworkLayoutSettings::m_bNeuronDrawing},
                 {ID_NET_SYNAPSE_COLOUR_FROM_STRENGTH, &NetworkLayoutSettings::m_bColourByType}};
    for (const Case& c : cases) {
        EXPECT_TRUE(Enabled(c.id, RUN_NONE));
        // Unlike adding neurons, these switches stay off after a run has stopped; only RUN_NONE
        // offers them.
        for (int run : {RUN_RUNNING, RUN_PAUSED, RUN_STOPPED})
            EXPECT_FALSE(Enabled(c.id, run)) << c.id << " in run state " << run;
        // The check mark is the inverse of the stored flag: 1 gives an unchecked item, 0 a checked
        // one. A rule that copied the flag straight through would fail both expectations.
        net.m_layout.*(c.flag) = 1;
        EXPECT_FALSE(Checked(c.id));
        net.m_layout.*(c.flag) = 0;
        EXPECT_TRUE(Checked(c.id));
    }
}

TEST_F(NetworkCommandRulesTest, CountsAndSwitchesOfTheDataEnableTheirCommands)
{
    // Groups: one for most group commands, two for one size for all.
    EXPECT_FALSE(Enabled(ID_NET_UNGROUP));
    // One group is enough for these five commands but not for the same-size command, which becomes
    // available with the second group added below.
    net.m_circuit.AddGroup(std::make_unique<CNetworkGroup>());
    for (UINT id : {ID_NET_UNGROUP, ID_NET_DELETE_GROUP, ID_NET_SET_GROUP_SIZE, ID_NET_GROUP_PROPERTIES,
                    ID_NET_SHOW_GROUP_DESCRIPTION})
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(ID_NET_SET_ALL_GROUPS_SAME_SIZE));
    net.m_circuit.AddGroup(std::make_unique<CNetworkGroup>());
    EXPECT_TRUE(Enabled(ID_NET_SET_ALL_GROUPS_SAME_SIZE));
    state.showGroupDescription = true;
    EXPECT_TRUE(Checked(ID_NET_SHOW_GROUP_DESCRIPTION));
    // Un-zap needs a zapped neuron.
    EXPECT_FALSE(Enabled(ID_NET_UNZAP));
    net.m_circuit.Neuron(2)->m_bZapped = 1;
    EXPECT_TRUE(Enabled(ID_NET_UNZAP));
    // Neuron 2 is still zapped here, so the refusal of un-zap comes from the permission alone.
    net.m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowZap] = 0;
    EXPECT_FALSE(Enabled(ID_NET_UNZAP));
    EXPECT_FALSE(Enabled(ID_NET_ZAP));
    // Copying connexions needs one; pasting needs text; both need the permission.
    EXPECT_FALSE(Enabled(ID_NET_COPY_CX));
    net.m_editing.AddConnexion(0, 1);
    for (UINT id : {ID_NET_COPY_CX, ID_NET_EXPORT_CX_FILE, ID_NET_EXPORT_CX_CLIPBOARD})
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(ID_NET_PASTE_CX));
    state.clipboardHasText = true;
    EXPECT_TRUE(Enabled(ID_NET_PASTE_CX));
    // The connexion and the clipboard text are both still present, so copy and paste are now
    // refused for want of the permission only.
    net.m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowConnexions] = 0;
    for (UINT id : {ID_NET_COPY_CX, ID_NET_PASTE_CX, ID_NET_ADD_CX, ID_NET_ADD_NEUROMOD_OUTPUT})
        EXPECT_FALSE(Enabled(id)) << id;
    // Stimulus markers.
    EXPECT_FALSE(Enabled(ID_NET_DELETE_ALL_STIM));
    net.m_editing.AddStimulus(0, std::make_unique<CStim>(), 0, 0);
    EXPECT_TRUE(Enabled(ID_NET_DELETE_STIM));
    EXPECT_TRUE(Enabled(ID_NET_DELETE_ALL_STIM));
    // The configuration: not while locked, nor during a run.
    EXPECT_TRUE(Enabled(ID_NET_CONFIGURE_VIEW, RUN_STOPPED));
    EXPECT_FALSE(Enabled(ID_NET_CONFIGURE_VIEW, RUN_PAUSED));
    // Asked again in RUN_NONE, where no run stands in the way, so the lock by itself must disable
    // the command.
    net.m_bLockSetup = 1;
    EXPECT_FALSE(Enabled(ID_NET_CONFIGURE_VIEW));
    // The random-strength switches are checked while on.
    EXPECT_FALSE(Checked(ID_NET_USE_RANDOM_STRENGTH));
    net.m_params.m_bUseRandomStrength = 1;
    net.m_params.m_bStrengthEachRun = 1;
    EXPECT_TRUE(Checked(ID_NET_USE_RANDOM_STRENGTH));
    EXPECT_TRUE(Checked(ID_NET_STRENGTH_EACH_RUN));
}

TEST_F(NetworkCommandRulesTest, CommandsWithoutARuleAreAlwaysOffered)
{
    // Withdrawn so that ID_NET_CTX_ADD_NEURON is shown to ignore the permission that governs
    // ID_NET_ADD_NEURON.
    net.m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowAddDel] = 0;
    for (UINT id : {ID_NET_SELECT_NEURONS, ID_NET_EDIT_COLOUR_MAP, ID_NET_SPECIFY_RANDOM_STRENGTH, ID_NET_SET_PUZZLE,
                    ID_NET_CTX_ADD_NEURON}) {
        EXPECT_FALSE(NetworkCommandHasRule(id)) << id;
        // Without a rule the answer is enabled and unchecked, whatever the network and the state
        // hold.
        EXPECT_EQ(NetworkCommandUpdate(id, net, state), (CommandUi{true, false})) << id;
    }
    // A counter-check: a NetworkCommandHasRule that answered false for everything would pass the
    // loop above.
    EXPECT_TRUE(NetworkCommandHasRule(ID_NET_ADD_NEURON));
}

// The menus as registered: each item's place and text.
void Collect(const std::vector<MenuItem>& items, const QString& path, std::multimap<UINT, QString>& out)
{
    // A popup adds no entry of its own but lengthens the path for its children, and separators are
    // skipped. "Auto colour" inside "Colours" inside "Neuron" thus becomes "Neuron > Colours >
    // Auto colour".
    for (const MenuItem& item : items) {
        if (item.IsPopup())
            Collect(item.items, path + item.text + " > ", out);
        else if (!item.IsSeparator())
            out.emplace(item.id, path + item.text);
    }
}

TEST(NetworkSetupMenus, TheModelsMenusHoldEachCommandWithItsText)
{
    // A multimap, because one command may stand in several menus, even under different texts:
    // 33014 is in both Neuron and Group, and 32955 has one wording under Neuron and another under
    // Synapses.
    std::multimap<UINT, QString> items;
    Collect(ModelPopups(3), {}, items);
    const std::multimap<UINT, QString> expected = {
        {32782, "Neuron > Add"},
        {32872, "Neuron > Multi add... > Autoarrange"},
        {32958, "Neuron > Multi add... > Placeable"},
        {32947, "Neuron > Matrix"},
        {32910, "Neuron > Delete"},
        {33168, "Neuron > Multi-delete"},
        {32911, "Neuron > Delete all"},
        {32951, "Neuron > Zap"},
        {32915, "Neuron > Un-zap"},
        {32946, "Neuron > Tonic input"},
        {32925, "Neuron > Edit properties"},
        {32954, "Neuron > Colours > Colour from Voltage"},
        {32955, "Neuron > Colours > Edit colour : v, g  map"},
        {58100, "Neuron > Colours > Auto colour"},
        {33276, "Neuron > Neuromodulator output > Add"},
        {58126, "Neuron > Neuromodulator output > Del"},
        {58127, "Neuron > Neuromodulator output > Del all"},
        {58123, "Neuron > Randomize properties > Configure randomization"},
        {58124, "Neuron > Randomize properties > Use random parameters"},
        {58125, "Neuron > Randomize properties > Change parameters each run"},
        {58265, "Neuron > Randomize properties > List randomized parameters"},
        {32855, "Options > &Configure view..."},
        {32823, "Options > &Set puzzle"},
        {58134, "Options > Surface scaling helper"},
        {58260, "Synapses > Clipboard > Copy spiking chemical"},
        {58261, "Synapses > Clipboard > Copy non-spiking chemical"},
        {58262, "Synapses > Clipboard > Copy electrical"},
        {58263, "Synapses > Clipboard > Copy neuromodulator"},
        {58264, "Synapses > Clipboard > Paste"},
        {58128, "Neuron > Compartmental model > Link 2 neurons"},
        {58129, "Neuron > Compartmental model > Link selected neurons"},
        {58130, "Neuron > Compartmental model > Unlink compartment"},
        {58131, "Neuron > Compartmental model > Unlink selected compartments"},
        {58132, "Neuron > Compartmental model > Unlink all compartments"},
        {58133, "Neuron > Compartmental model > Report RC parameters"},
        {33012, "Neuron > Select Neurons"},
        {33013, "Neuron > UnSelect All"},
        {33014, "Neuron > Duplicate Selection"},
        {33015, "Neuron > Delete Selection\tDEL"},
        {33006, "Neuron > Group\t\tCtrl+G"},
        {32980, "Neuron > Re-Number"},
        {32941, "Neuron > File > Load"},
        {32935, "Neuron > File > Save"},
        {33155, "Neuron > Clipboard > Copy neuron"},
        {58044, "Neuron > Clipboard > Paste neuron"},
        {58220, "Neuron > Clipboard > Copy descriptions"},
        {58221, "Neuron > Clipboard > Paste descriptions"},
        {58043, "Neuron > Clipboard > Copy selected circuit"},
        {58050, "Neuron > Clipboard > Paste circuit"},
        {33014, "Group > Duplicate Selection"},
        {33015, "Group > Delete Selection\tDEL"},
        {33006, "Group > Group\t\tCtrl+G"},
        {33011, "Group > View Group Circuit"},
        {33007, "Group > Un-Group\tCtrl+U"},
        {33008, "Group > Delete Group"},
        {33009, "Group > Set Group Size"},
        {33010, "Group > Set All Groups Same Size"},
        {33004, "Group > Group Properties"},
        {32999, "Group > Show Group Description"},
        {58041, "Group > Clipboard > Copy group"},
        {58051, "Group > Clipboard > Paste group"},
        {32957, "Connections > Add"},
        {32961, "Connections > Multi add"},
        {33021, "Connections > Chain"},
        {32963, "Connections > Properties"},
        {32959, "Connections > Delete"},
        {32960, "Connections > Delete all"},
        {58168, "Connections > Multi-delete"},
        {58160, "Connections > Matrix > Define connections"},
        {58161, "Connections > Matrix > Re-randomize connections"},
        {58162, "Connections > Matrix > Change each run"},
        {58163, "Connections > Matrix > Delete all"},
        {58164, "Connections > Hide all connections"},
        {58165, "Connections > Hide electrical connections"},
        {58166, "Connections > Hide specific connections"},
        {58167, "Connections > Straighten all lines"},
        {58164, "View > Hide all connexions"},
        {58165, "View > Hide electrical connections"},
        {58167, "View > Straighten all lines"},
        {33276, "Connections > Neuromodulator output > Add"},
        {58126, "Connections > Neuromodulator output > Del"},
        {58127, "Connections > Neuromodulator output > Del all"},
        {33025, "Connections > Randomize > Specify random strength"},
        {33026, "Connections > Randomize > Use random strength"},
        {33027, "Connections > Randomize > Change strength each run"},
        {32887, "Connections > Clipboard > Copy"},
        {32889, "Connections > Clipboard > Paste"},
        {32942, "Synapses > Spiking chemical"},
        {32922, "Synapses > Non-spiking chemical"},
        {32923, "Synapses > Electrical"},
        {33282, "Synapses > Neuromodulator"},
        {32956, "Synapses > Colours > Synapse colour from strength"},
        {32955, "Synapses > Colours > Edit colour map"},
        {58137, "Stimulus > Add"},
        {32949, "Stimulus > Delete"},
        {32950, "Stimulus > Delete all"},
        {58120, "Stimulus > Show box in View"},
        {32924, "Drugs/Light > Define"},
        {33222, "Drugs/Light > Timed application and strength"},
        {32898, "View > Arrange neurons"},
        {58121, "View > Time units > milliseconds"},
        {58122, "View > Time units > seconds"},
        {34615, "View > Circuit area > Increase Layout H + V"},
        {34616, "View > Circuit area > Increase Layout H"},
        {34617, "View > Circuit area > Increase Layout V"},
        {34618, "View > Circuit area > Reset Layout Area"},
    };
    // A missing, extra, moved or reworded item fails, and tabs and ampersands count as text. Order
    // between different ids is free, but entries with the same id keep their insertion order, so
    // the list must name them in menu order: 58164 under Connections before 58164 under View.
    EXPECT_EQ(items, expected);
}

} // namespace
} // namespace networktest
