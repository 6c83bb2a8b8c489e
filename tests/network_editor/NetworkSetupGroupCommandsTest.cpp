// The setup view's group, compartment and neuromodulator-output commands, run as a user
// runs them: from the menu (by ID) or the keys, with the clicks and drags they wait for
// posted before, and their dialogs answered.
#include "NetworkSetupTestSupport.h"

#include "controls/AlphaEditWithSpin.h"
#include "controls/EditID.h"
#include "controls/Output.h"
#include "controls/SizeNorm.h"
#include "models/network/dialogs/NetworkGroupProps.h"
#include "models/network/dialogs/NeuromodID.h"
#include "models/network/editor/NetworkCompartmentCommands.h"
#include "models/network/editor/NetworkSetupIds.h"
#include "platform/ScriptedServices.h"
#include "views/ModelMenus.h"

#include <QCoreApplication>
#include <QTest>

using namespace nettest;

namespace {

using viewtest::StateOf;

// The order in these tests is: script the dialog if there is one, post the mouse input, then call
// Run. The input stays queued until the command has armed its pick, so a click posted after Run
// would come too late for it.
class NetworkSetupGroupCommandsTest : public NetworkSetupTest {
protected:
    // A command, then the input posted for the pick it arms.
    void Run(UINT id)
    {
        // A fatal assertion leaves only this helper, not the test that called it: the queued input
        // is then not delivered here, and the test goes on to its own checks.
        ASSERT_TRUE(view.OnCmdMsg(id, nullptr)) << id;
        viewtest::DeliverPosted();
    }
    // A click, posted for a pick that is about to wait for it.
    void PostClick(CPoint p)
    {
        // The press and the release are both queued, as a real click would send them.
        viewtest::PostMouse(&view, QEvent::MouseButtonPress, Q(p));
        viewtest::PostMouse(&view, QEvent::MouseButtonRelease, Q(p));
    }
    // The move is sent in two steps, by way of the midpoint: a drag from (300, 300) to (420, 300)
    // passes (360, 300) before it reaches its end.
    void PostDragFrom(CPoint from, CPoint to)
    {
        viewtest::PostMouse(&view, QEvent::MouseButtonPress, Q(from));
        viewtest::PostMouse(&view, QEvent::MouseMove, Q(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2)));
        viewtest::PostMouse(&view, QEvent::MouseMove, Q(to));
        viewtest::PostMouse(&view, QEvent::MouseButtonRelease, Q(to));
    }
    CPoint Centre(int i) { return N(i).GetCentre(); }
    // Neurons 3 to 6 (IDs), in a row below the default two.
    void FourMore()
    {
        // The centres are at x = 150, 250, 350 and 450, all at y = 400. They have the indexes 2 to
        // 5, which are the IDs 3 to 6.
        for (int i = 0; i < 4; ++i)
            AddNeuronAt(150 + 100 * i, 400);
    }
    void Select(std::initializer_list<int> ids)
    {
        // Clearing first makes the selection exactly the list given. The list holds IDs, which
        // count from 1, while N, Centre and LinkAsCompartments take indexes from 0; hence the id -
        // 1 below.
        Data().m_circuit.DeselectAllNeurons();
        for (int id : ids)
            N(id - 1).selected = 1;
    }
    // Answers the neuromodulator dialog with OK, as it opened.
    void AnswerNeuromodOk(int* letterShown = nullptr)
    {
        // The count has to be brought up to date after neurons are added and before the dialog
        // opens, because its neuron edit goes by it.
        services.activeObjectCount = Data().m_circuit.NeuronCount();
        // The script runs later, when the command opens the dialog, so the int behind letterShown
        // must still exist then. The next dialog has to be the neuromodulator one, as the cast
        // does not check.
        ui.ScriptDialog([letterShown](CDialog& dialog) {
            auto& id = static_cast<CNeuromodID&>(dialog);
            if (letterShown)
                *letterShown = id.LetterEdit().GetValue() - u'a';
            // OnOK carries out the dialog's own acceptance; the value returned after it is the
            // answer that the opener receives.
            id.OnOK();
            return IDOK;
        });
    }
    // The group index of each neuron in index order, with -1 for one that is in no group.
    // Comparing the whole list also catches changes to neurons the command should have left alone.
    std::vector<int> Tags()
    {
        std::vector<int> tags;
        for (int i = 0; i < Data().m_circuit.NeuronCount(); ++i)
            tags.push_back(N(i).tag);
        return tags;
    }

    ScriptedServices services; // the neuron edits offer the IDs of the network's neurons
};

TEST_F(NetworkSetupGroupCommandsTest, CtrlGMakesOneBoxAtTheFirstSelectedNeuron)
{
    FourMore();
    Select({3, 4, 5});
    // Read before the command, so the box is compared with where the neuron stood when it was
    // grouped.
    const CPoint first(N(2).x, N(2).y);
    QTest::keyClick(&view, Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(Data().m_circuit.m_groups.GetSize(), 1);
    EXPECT_EQ(CPoint(Data().m_circuit.Group(0)->x, Data().m_circuit.Group(0)->y), first);
    // IDs 3, 4 and 5 are the indexes 2, 3 and 4, and these now belong to group 0.
    EXPECT_EQ(Tags(), (std::vector<int>{-1, -1, 0, 0, 0, -1}));
    EXPECT_FALSE(Data().m_circuit.AnyNeuronSelected());
    // The box is painted in its colour where the neurons were.
    EXPECT_EQ(PixelAt(Paint(), Centre(3).x, Centre(3).y), RGB(192, 192, 255));
}

TEST_F(NetworkSetupGroupCommandsTest, CtrlUOfTwoSelectedGroupsLowersALaterGroupByTwo)
{
    FourMore();
    // Three groups are made in turn, so their indexes are 0, 1 and 2. The neuron with ID 2 stays
    // outside them as a control.
    for (const auto& ids : {std::initializer_list<int>{1}, {3, 4}, {5, 6}}) {
        Select(ids);
        Run(ID_NET_GROUP);
    }
    EXPECT_EQ(Tags(), (std::vector<int>{0, -1, 1, 1, 2, 2}));
    Data().m_circuit.Group(0)->selected = 1;
    Data().m_circuit.Group(1)->selected = 1;
    QTest::keyClick(&view, Qt::Key_U, Qt::ControlModifier);
    // With groups 0 and 1 gone, group 2 moves down two places to 0, and the tags of its members
    // have to follow or they would point at a group that no longer exists. The freed neurons go
    // back to -1.
    EXPECT_EQ(Tags(), (std::vector<int>{-1, -1, -1, -1, 0, 0}));
    EXPECT_EQ(Data().m_circuit.m_groups.GetSize(), 1);
    // Nothing selected: the group clicked next.
    PostClick(Data().m_circuit.Group(0)->GetRect().CenterPoint());
    Run(ID_NET_UNGROUP);
    EXPECT_EQ(Data().m_circuit.m_groups.GetSize(), 0);
}

TEST_F(NetworkSetupGroupCommandsTest, AGroupMayNotSplitACompartmentalNeuron)
{
    FourMore();
    // The indexes 2, 3 and 4 are the IDs 3, 4 and 5, so the selection that follows leaves out one
    // compartment of three.
    Data().m_circuit.LinkAsCompartments({2, 3, 4});
    Select({3, 4});
    ui.ExpectMessage("A group cannot contain just part of a compartmental neuron, it must contain all or none of it.");
    Run(ID_NET_GROUP);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].Icon(), UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(Data().m_circuit.m_groups.GetSize(), 0);
    // With the third compartment included, the compartmental neuron is whole and the same command
    // succeeds.
    Select({3, 4, 5});
    Run(ID_NET_GROUP);
    EXPECT_EQ(Data().m_circuit.m_groups.GetSize(), 1);
}

TEST_F(NetworkSetupGroupCommandsTest, AllGroupsTakeThePickedGroupsSizeAndNeedTwoGroups)
{
    FourMore();
    Select({3});
    Run(ID_NET_GROUP);
    // One group has no other to give its size to, so the command stays disabled until there is a
    // second.
    EXPECT_FALSE(StateOf(view, ID_NET_SET_ALL_GROUPS_SAME_SIZE).enabled);
    for (const auto& ids : {std::initializer_list<int>{4}, {5}}) {
        Select(ids);
        Run(ID_NET_GROUP);
    }
    EXPECT_TRUE(StateOf(view, ID_NET_SET_ALL_GROUPS_SAME_SIZE).enabled);
    // The middle group is given the odd size and is the one picked, so a command that took the
    // first or the last group as its model would fail here.
    Data().m_circuit.Group(1)->SetSize(140, 70, 0);
    PostClick(Data().m_circuit.Group(1)->GetRect().CenterPoint());
    Run(ID_NET_SET_ALL_GROUPS_SAME_SIZE);
    for (int g = 0; g < 3; ++g)
        EXPECT_EQ(Data().m_circuit.Group(g)->GetSize(), CSize(140, 70)) << g;
    // A pick that misses changes nothing.
    Data().m_circuit.Group(2)->SetSize(60, 60, 0);
    // The point lies on empty layout. Group 2 has just been made 60 by 60, so if its size were
    // spread by mistake, group 0 would no longer measure 140 by 70.
    PostClick(CPoint(700, 50));
    Run(ID_NET_SET_ALL_GROUPS_SAME_SIZE);
    EXPECT_EQ(Data().m_circuit.Group(0)->GetSize(), CSize(140, 70));
}

TEST_F(NetworkSetupGroupCommandsTest, DeleteGroupDeletesThePickedGroupWithItsNeurons)
{
    FourMore();
    Select({3, 4});
    Run(ID_NET_GROUP);
    Select({6});
    Run(ID_NET_GROUP);
    // Earlier hints are dropped, so the one looked for at the end must come from the deletion.
    doc.hints.clear();
    PostClick(Data().m_circuit.Group(0)->GetRect().CenterPoint());
    Run(ID_NET_DELETE_GROUP);
    EXPECT_EQ(Data().m_circuit.NeuronCount(), 4);
    // Six neurons less the two in the deleted group leave four. The neuron with ID 6 was in group
    // 1, which is now group 0, so its tag drops by one.
    EXPECT_EQ(Tags(), (std::vector<int>{-1, -1, -1, 0}));
    EXPECT_EQ(Data().m_circuit.m_groups.GetSize(), 1);
    EXPECT_NE(std::find(doc.hints.begin(), doc.hints.end(), HINT_NETWORK_CIRCUIT), doc.hints.end());
}

// The tracker's bottom-right handle dragged 60 px right and 30 down sizes an empty group;
// the next press elsewhere removes the tracker.
TEST_F(NetworkSetupGroupCommandsTest, SetGroupSizeShowsATrackerThatSizesTheGroup)
{
    auto group = std::make_unique<CNetworkGroup>();
    group->x = 400;
    group->y = 100;
    Data().m_circuit.AddGroup(std::move(group));
    // The centre of the box, which is 100 by 50 with its corner at (400, 100).
    PostClick(CPoint(450, 125));
    Run(ID_NET_SET_GROUP_SIZE);
    EXPECT_EQ(view.TrackedGroup(), 0);
    // The handles are drawn outside the box: the bottom-right one at (500..506, 150..156).
    EXPECT_EQ(PixelAt(Paint(), 503, 153), RGB(0, 0, 0));
    // The drag starts in the middle of the bottom-right handle, and the distance moved is added to
    // the size: 100 + 60 = 160 wide and 50 + 30 = 80 high.
    Drag(CPoint(503, 153), CPoint(563, 183));
    EXPECT_EQ(Data().m_circuit.Group(0)->GetSize(), CSize(160, 80));
    // -1 means that no group is tracked: finishing the resize also ends the tracking, so each
    // further resize needs the command again.
    EXPECT_EQ(view.TrackedGroup(), -1);
    // Again, and a press outside only removes it.
    PostClick(CPoint(450, 125));
    Run(ID_NET_SET_GROUP_SIZE);
    // This press hits neither the box nor a handle, so it ends the tracking and leaves the size as
    // it was.
    Drag(CPoint(700, 500), CPoint(710, 510));
    EXPECT_EQ(view.TrackedGroup(), -1);
    EXPECT_EQ(Data().m_circuit.Group(0)->GetSize(), CSize(160, 80));
    // The box dragged moves the group.
    PostClick(CPoint(450, 125));
    Run(ID_NET_SET_GROUP_SIZE);
    // A drag from inside the box shifts the group by the distance moved, 20 each way, from (400,
    // 100) to (420, 120).
    Drag(CPoint(450, 125), CPoint(470, 145));
    EXPECT_EQ(CPoint(Data().m_circuit.Group(0)->x, Data().m_circuit.Group(0)->y), CPoint(420, 120));
}

TEST_F(NetworkSetupGroupCommandsTest, ShowGroupDescriptionTogglesTheNamesOnTheBoxes)
{
    Select({1});
    Run(ID_NET_GROUP);
    EXPECT_EQ(StateOf(view, ID_NET_SHOW_GROUP_DESCRIPTION).check, 0);
    const CPoint c = Data().m_circuit.Group(0)->GetRect().CenterPoint();
    // The tooltip gives the name only while it is not written on the box; once it is shown there,
    // the tooltip at the same point is empty.
    EXPECT_EQ(view.TooltipTextAt(c), QStringLiteral("Group"));
    Run(ID_NET_SHOW_GROUP_DESCRIPTION);
    EXPECT_EQ(StateOf(view, ID_NET_SHOW_GROUP_DESCRIPTION).check, 1);
    EXPECT_TRUE(view.TooltipTextAt(c).isEmpty());
    // The display settings are filled from the network's data on request, so this has to come
    // before they are read.
    Data().m_editing.FillLayoutDisplay();
    EXPECT_EQ(Data().m_editing.LayoutDisplay().showGroupDescriptions, 1);
    Run(ID_NET_SHOW_GROUP_DESCRIPTION);
    EXPECT_EQ(StateOf(view, ID_NET_SHOW_GROUP_DESCRIPTION).check, 0);
}

TEST_F(NetworkSetupGroupCommandsTest, GroupPropertiesEditsThePickedGroup)
{
    Select({1});
    Run(ID_NET_GROUP);
    Select({2});
    Run(ID_NET_GROUP);
    ui.ScriptDialog([](CDialog& dialog) {
        auto& props = static_cast<CNetworkGroupProps&>(dialog);
        EXPECT_EQ(props.EditedGroup(), 1);
        // The list that says which groups the changes apply to uses IDs counted from 1, so the
        // group with index 1 appears as "2".
        EXPECT_EQ(props.m_strApplyList, QStringLiteral("2"));
        props.m_strDescription = QStringLiteral("Pattern generator");
        // Carries the new description from the member into its control, so that accepting the
        // dialog does not bring back the old text from there.
        props.UpdateData(false);
        props.SetColour(RGB(10, 20, 30));
        props.OnOK();
        return IDOK;
    });
    PostClick(Data().m_circuit.Group(1)->GetRect().CenterPoint());
    Run(ID_NET_GROUP_PROPERTIES);
    EXPECT_EQ(Data().m_circuit.Group(1)->name, QStringLiteral("Pattern generator"));
    EXPECT_EQ(Data().m_circuit.Group(1)->m_colour, RGB(10, 20, 30));
    // The group that was not picked keeps its default name.
    EXPECT_EQ(Data().m_circuit.Group(0)->name, QStringLiteral("Group"));
}

// ---- Neuromodulator outputs ----

TEST_F(NetworkSetupGroupCommandsTest, AnOutputAddedOnANeuronSitsBelowItAndOneDraggedRightToItsRight)
{
    const int n = AddNeuronAt(300, 300);
    // Starts at a value that no letter gives, so the later 0 proves that the dialog was opened and
    // read.
    int shown = -1;
    AnswerNeuromodOk(&shown);
    PostClick(Centre(n));
    Run(ID_NET_CTX_ADD_NEUROMOD_OUTPUT);
    ASSERT_EQ(Data().m_circuit.m_neuromodMarkers.GetSize(), 1);
    // A plain click gives no direction, and the output then goes below the neuron. The drag to the
    // right further down gives (3, 0) instead.
    EXPECT_EQ(Data().m_circuit.NeuromodMarker(0)->m_offset, CPoint(0, 3));
    EXPECT_EQ(Data().m_circuit.NeuromodMarker(0)->m_pNeuron, &N(n));
    EXPECT_EQ(shown, 0);

    // Dragged straight right from the neuron; the letter starts at the markers there are
    // less one.
    AnswerNeuromodOk(&shown);
    PostDragFrom(Centre(n), CPoint(Centre(n).x + 120, Centre(n).y));
    Run(ID_NET_ADD_NEUROMOD_OUTPUT);
    ASSERT_EQ(Data().m_circuit.m_neuromodMarkers.GetSize(), 2);
    EXPECT_EQ(Data().m_circuit.NeuromodMarker(1)->m_offset, CPoint(3, 0));
    // One marker existed when the dialog opened, and 1 - 1 = 0 is the letter "a" again.
    EXPECT_EQ(shown, 0);

    // Cancel adds nothing; "Del all" removes them all.
    ui.ScriptDialog([](CDialog&) { return IDCANCEL; });
    // The neuron is still picked before the dialog opens, so the click is needed even though the
    // dialog is cancelled.
    PostClick(Centre(n));
    Run(ID_NET_CTX_ADD_NEUROMOD_OUTPUT);
    EXPECT_EQ(Data().m_circuit.m_neuromodMarkers.GetSize(), 2);
    EXPECT_TRUE(StateOf(view, ID_NET_DELETE_ALL_NEUROMOD_OUTPUTS).enabled);
    Run(ID_NET_DELETE_ALL_NEUROMOD_OUTPUTS);
    EXPECT_EQ(Data().m_circuit.m_neuromodMarkers.GetSize(), 0);
    EXPECT_FALSE(StateOf(view, ID_NET_DELETE_NEUROMOD_OUTPUT).enabled);
}

TEST_F(NetworkSetupGroupCommandsTest, EditingAnOutputsIdSetsItsLetterAndNeuron)
{
    const int n = AddNeuronAt(300, 300);
    // Set by hand here, because this test scripts its own dialog and does not go through
    // AnswerNeuromodOk.
    services.activeObjectCount = Data().m_circuit.NeuronCount();
    auto marker = std::make_unique<CNetworkNeuromodUI>();
    marker->m_pNeuron = &N(0);
    // Modulators count from 0 for "a", so 25 is shown as "z", and the "c" entered in the dialog is
    // stored as 2.
    marker->m_nModulator = 25;
    marker->m_pCircuit = &Data().m_circuit;
    Data().m_circuit.m_neuromodMarkers.Add(std::move(marker));
    ui.ScriptDialog([n](CDialog& dialog) {
        auto& id = static_cast<CNeuromodID&>(dialog);
        EXPECT_EQ(id.LetterEdit().text(), QStringLiteral("z"));
        id.LetterEdit().SetValue(u'c', false);
        // Both the dialog's member and its edit are given the new neuron, so the two agree when
        // OnOK accepts them.
        id.m_nNeuron = n;
        id.NeuronEdit().SetID(n, false, false);
        id.OnOK();
        return IDOK;
    });
    // The marker is named by its index, so no pick is armed and no mouse input has to be posted.
    EditNeuromodId(view, 0);
    EXPECT_EQ(Data().m_circuit.NeuromodMarker(0)->m_nModulator, 2);
    EXPECT_EQ(Data().m_circuit.NeuromodMarker(0)->m_pNeuron, &N(n));
}

// ---- Compartment links ----

TEST_F(NetworkSetupGroupCommandsTest, LinkingTwoNeuronsByDraggingStoresTheLowerFirstOnce)
{
    FourMore();
    // The same drag is made twice, from the higher index to the lower. The link is stored as {1,
    // 4} whichever end the drag starts from, and the second pass finds it there and adds no
    // duplicate.
    for (int pass = 0; pass < 2; ++pass) {
        PostDragFrom(Centre(4), Centre(1));
        Run(ID_NET_LINK_TWO_NEURONS);
    }
    EXPECT_EQ(Data().m_circuit.GetCompartmentLinks(), (std::vector<CCompartLinks::Link>{{1, 4}}));
    EXPECT_EQ(N(1).m_bCompartment, 1);
    EXPECT_EQ(N(4).m_bCompartment, 1);
    // A drag that ends on empty layout links nothing.
    PostDragFrom(Centre(2), CPoint(700, 200));
    Run(ID_NET_LINK_TWO_NEURONS);
    EXPECT_EQ(Data().m_circuit.GetCompartmentLinks().size(), 1u);
}

TEST_F(NetworkSetupGroupCommandsTest, LinkingTheSelectionChainsItInIdOrder)
{
    FourMore();
    EXPECT_FALSE(StateOf(view, ID_NET_LINK_SELECTED_NEURONS).enabled);
    // The IDs 4, 1 and 3 are the indexes 3, 0 and 2. The chain follows ascending index, not the
    // order of this list, which gives the links 0 to 2 and 2 to 3.
    Select({4, 1, 3});
    EXPECT_TRUE(StateOf(view, ID_NET_LINK_SELECTED_NEURONS).enabled);
    Run(ID_NET_LINK_SELECTED_NEURONS);
    EXPECT_EQ(Data().m_circuit.GetCompartmentLinks(), (std::vector<CCompartLinks::Link>{{0, 2}, {2, 3}}));
    // Unlinking the selection leaves none.
    Run(ID_NET_UNLINK_SELECTED_COMPARTMENTS);
    // The selection is not made again before unlinking, so linking must leave it in place.
    EXPECT_TRUE(Data().m_circuit.GetCompartmentLinks().empty());
    EXPECT_FALSE(StateOf(view, ID_NET_UNLINK_ALL_COMPARTMENTS).enabled);
}

TEST_F(NetworkSetupGroupCommandsTest, UnlinkingTheMiddleOfAChainRemovesBothLinks)
{
    FourMore();
    // The chain consists of the links 0 to 1 and 1 to 2. Neuron 1 is an end of both, so taking it
    // out leaves no link at all.
    Data().m_circuit.LinkAsCompartments({0, 1, 2});
    PostClick(Centre(1));
    Run(ID_NET_UNLINK_COMPARTMENT);
    EXPECT_TRUE(Data().m_circuit.GetCompartmentLinks().empty());
    // The end neurons stay marked as compartments although they have no links left; only the
    // picked one loses its mark. Code that needs to know whether a neuron is linked cannot rely on
    // this flag alone.
    EXPECT_EQ(N(0).m_bCompartment, 1);
    EXPECT_EQ(N(2).m_bCompartment, 1);
    EXPECT_EQ(N(1).m_bCompartment, 0);
    // During a run nothing may be linked or unlinked.
    Data().m_circuit.LinkAsCompartments({3, 4});
    RunState = RUN_STOPPED;
    EXPECT_FALSE(StateOf(view, ID_NET_UNLINK_ALL_COMPARTMENTS).enabled);
    EXPECT_FALSE(StateOf(view, ID_NET_LINK_TWO_NEURONS).enabled);
    // The report only reads the model, so a stopped run does not disable it.
    EXPECT_TRUE(StateOf(view, ID_NET_REPORT_RC).enabled);
    // Put back before the next command, which is disabled in any other run state.
    RunState = RUN_NONE;
    Run(ID_NET_UNLINK_ALL_COMPARTMENTS);
    EXPECT_TRUE(Data().m_circuit.GetCompartmentLinks().empty());
    // Unlinking all clears the mark on every compartment, including the one that neuron 0 kept
    // when its chain was broken up above.
    EXPECT_EQ(N(0).m_bCompartment, 0);
}

TEST_F(NetworkSetupGroupCommandsTest, TheRcReportOpensInTheOutputWindow)
{
    Data().m_circuit.LinkAsCompartments({0, 1});
    QString text;
    int tab = 0;
    // The text and the tab stop are copied out while the dialog is open, and are checked after the
    // command has returned.
    ui.ScriptDialog([&](CDialog& dialog) {
        auto& output = static_cast<COutput&>(dialog);
        text = output.m_strText;
        tab = output.m_nTabStop;
        EXPECT_TRUE(output.m_strCaption.isEmpty());
        return IDOK;
    });
    Run(ID_NET_REPORT_RC);
    EXPECT_TRUE(text.startsWith(QStringLiteral("ID    membrane:\tconductance (nS)\tresistance (MOhm)\t capacitance "
                                               "(pF)\thalf axo resistance (MOhm)\r\n")));
    // Neurons 0 and 1 are listed by their IDs, so their link appears as "1 : 2".
    EXPECT_TRUE(
        text.contains(QStringLiteral("Compartment linkage\r\nC : C\tconductance (nS)\tresistance (MOhm)\r\n1 : 2\t")));
    EXPECT_EQ(tab, 64);
}

TEST_F(NetworkSetupGroupCommandsTest, TheSurfaceScalingHelperTogglesAndStartsAt50Micrometres)
{
    // The same command opens the helper and closes it. While it is closed the pointer is null, so
    // it has to be fetched again after each switch.
    Run(ID_NET_SURFACE_SCALING);
    ASSERT_NE(view.Windows().SurfaceScalingHelper(), nullptr);
    EXPECT_DOUBLE_EQ(view.Windows().SurfaceScalingHelper()->m_dDiameter, 50.0);
    EXPECT_EQ(StateOf(view, ID_NET_SURFACE_SCALING).check, 1);
    Run(ID_NET_SURFACE_SCALING);
    EXPECT_EQ(view.Windows().SurfaceScalingHelper(), nullptr);
    EXPECT_EQ(StateOf(view, ID_NET_SURFACE_SCALING).check, 0);
}

// ---- Switches ----

TEST_F(NetworkSetupGroupCommandsTest, TimeUnitsStimulusBoxAndRandomParameterSwitches)
{
    Run(ID_NET_TIME_UNITS_S);
    // The factor is the number of milliseconds in one unit: 1000 for seconds and 1 for
    // milliseconds.
    EXPECT_EQ(Data().m_nTimeUnitFactor, 1000);
    Run(ID_NET_TIME_UNITS_MS);
    EXPECT_EQ(Data().m_nTimeUnitFactor, 1);
    EXPECT_EQ(StateOf(view, ID_NET_TIME_UNITS_MS).check, 1);
    EXPECT_EQ(StateOf(view, ID_NET_TIME_UNITS_S).check, 0);
    EXPECT_NE(std::find(doc.hints.begin(), doc.hints.end(), HINT_NETWORK_TIME_UNITS), doc.hints.end());

    // The starting value is read rather than assumed, so the test checks the toggle whichever way
    // the box is set by default.
    const int box = Data().m_layout.m_bShowStimBox;
    EXPECT_EQ(StateOf(view, ID_NET_SHOW_STIM_BOX).check, box);
    Run(ID_NET_SHOW_STIM_BOX);
    EXPECT_EQ(Data().m_layout.m_bShowStimBox, !box);

    // Random parameters need a neuron with varied properties.
    EXPECT_FALSE(StateOf(view, ID_NET_USE_RANDOM_PARAMS).enabled);
    // Marking one property of one neuron as varied is enough to enable the switch.
    N(0).m_bVary[CBaseNeuron::kLeakG] = 1;
    EXPECT_TRUE(StateOf(view, ID_NET_USE_RANDOM_PARAMS).enabled);
    // New parameters for each run make sense only while random parameters are in use, so this item
    // stays disabled until that switch is on.
    EXPECT_FALSE(StateOf(view, ID_NET_PARAMS_EACH_RUN).enabled);
    Run(ID_NET_USE_RANDOM_PARAMS);
    EXPECT_EQ(Data().m_params.m_bUseRandomParams, 1);
    EXPECT_EQ(StateOf(view, ID_NET_USE_RANDOM_PARAMS).check, 1);
    EXPECT_TRUE(StateOf(view, ID_NET_PARAMS_EACH_RUN).enabled);
    Run(ID_NET_PARAMS_EACH_RUN);
    EXPECT_EQ(StateOf(view, ID_NET_PARAMS_EACH_RUN).check, 1);
}

} // namespace

namespace {

// Searches depth first and returns the first match, or null when there is none. A popup is
// searched for its contents and its own ID is not compared. The pointer leads into the vector
// passed in, so that vector must outlive it.
const MenuItem* FindItem(const std::vector<MenuItem>& items, UINT id)
{
    for (const MenuItem& item : items) {
        if (item.IsPopup()) {
            if (const MenuItem* found = FindItem(item.items, id))
                return found;
        } else if (item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

TEST(NetworkCompartmentMenu, TheLinkAndSynapseTypeCommandsShowTheirPromptsOnTheStatusBar)
{
    // Kept in a named variable because the items found below are pointers into it.
    const std::vector<MenuItem> popups = ModelPopups(3);
    const std::pair<UINT, const char*> prompts[] = {
        {ID_NET_LINK_TWO_NEURONS, "Link 2 neurons to make them compartments within a neuron"},
        {ID_NET_LINK_SELECTED_NEURONS, "Link selected neurons in order to make them compartments within a neuron"},
        {ID_NET_UNLINK_COMPARTMENT, "Un-link a compartment to make it a separate neuron"},
        {ID_NET_UNLINK_SELECTED_COMPARTMENTS, "Unlink selected compartments to make separate neurons"},
        {ID_NET_UNLINK_ALL_COMPARTMENTS, "Unlink all compartments to make separate neurons"},
        {ID_NET_REPORT_RC, "List the RC properties of the compartmental model(s)"},
        {ID_NET_SPIKING_TYPES, "Show/edit spiking chemical synapse properties"},
        {ID_NET_NONSPIKING_TYPES, "Show/edit non-spiking chemical synapse properties"},
    };
    for (const auto& [id, prompt] : prompts) {
        const MenuItem* item = FindItem(popups, id);
        // Stops the test at a missing command, before the null pointer would be used for its
        // prompt, and names the ID that was not found.
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(item->prompt, QString::fromUtf8(prompt)) << id;
    }
}

} // namespace
