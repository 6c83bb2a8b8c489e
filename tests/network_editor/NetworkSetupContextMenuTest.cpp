// The setup view's context menu: its entries by what lies under the right click and by the
// permissions, the order in which things under the point are found, the commands of the
// entries on neurons, connexion lines and stimulus markers, no target left behind, and
// double-click editing.
#include "NetworkSetupTestSupport.h"

#include "models/network/dialogs/NetworkNeuronProps.h"
#include "models/network/dialogs/NetworkTonicInputSub.h"
#include "models/network/editor/NetworkSetupIds.h"
#include "platform/Commands.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace nettest;
using CtxTarget = CNetworkSetup::ContextTarget;
using CtxMenuState = CNetworkSetup::ContextMenuState;

// A menu's entries as text, "-" for a separator.
std::vector<std::string> MenuTexts(const MenuItem& menu)
{
    std::vector<std::string> out;
    for (const MenuItem& item : menu.items)
        out.push_back(item.IsSeparator() ? std::string("-") : item.text.toStdString());
    return out;
}

// Gives a test a command of the view's table (a handler another part of the view owns).
struct CommandProbe : CNetworkSetup {
    // The empty third function gives the command no update handler, so only the action is set
    // here.
    static void Add(CNetworkSetup& view, UINT id, std::function<void()> handler)
    {
        using AddFn = void (CCmdTarget::*)(UINT, std::function<void()>, std::function<void(CCmdUI*)>);
        // The member is named through CommandProbe because C++ lets a derived class take the
        // address of a protected base member only under its own name. The pointer belongs to
        // CCmdTarget, so it can be applied to a view that is not a CommandProbe.
        const AddFn add = &CommandProbe::AddCommand;
        (view.*add)(id, std::move(handler), {});
    }
};

// ---- The entries, as a table of cases ----

struct ContextMenuCase {
    // Printed when the row fails, since the test itself is known only by the row's number.
    const char* name;
    // Edits the three inputs in place. It receives the default network, a target that is set but
    // names nothing, and a default state, so a row states only what differs from those.
    std::function<void(CNetworkData&, CtxTarget&, CtxMenuState&)> setUp;
    // The whole menu in order, separators included: an extra, missing or moved entry fails the
    // row.
    std::vector<std::string> entries;
};

// The member pointer picks which index is filled in, and the other indices keep their defaults.
// TargetOn(&CtxTarget::cx, 0) is thus the plain line of connexion 0; the caller adds cxEnd or node
// to mean its symbol or a bend.
CtxTarget TargetOn(int CtxTarget::*what, int index)
{
    CtxTarget t;
    t.*what = index;
    t.set = true;
    return t;
}

// Writes every switch of the array, so a single permission changed beforehand is lost; call this
// first and change single ones after it.
void SetAllPermissions(CNetworkData& d, bool on)
{
    for (auto& p : d.m_layout.m_bPuzzle)
        p = on ? 1 : 0;
}

// The table is built at the first call and then kept, so the instantiation, which needs the row
// count, and the tests, which need the rows, read the same list whichever asks first.
const std::vector<ContextMenuCase>& ContextMenuCases()
{
    static const std::vector<ContextMenuCase> cases = {
        {"group, everything allowed",
         [](CNetworkData& d, CtxTarget& t, CtxMenuState&) {
             // Target index 0 relies on this being the first group in the circuit.
             d.m_circuit.AddGroup(std::make_unique<CNetworkGroup>());
             t = TargetOn(&CtxTarget::group, 0);
         },
         {"Ungroup", "Properties", "Delete group and contents", "Copy group", "View group circuit"}},
        {"group, layout edits and adding locked, group pane open",
         [](CNetworkData& d, CtxTarget& t, CtxMenuState& s) {
             d.m_circuit.AddGroup(std::make_unique<CNetworkGroup>());
             // Between them, the two switches and the open group pane take away four of the five
             // entries of the row above; only the properties remain.
             d.m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowGroupCopy] = 0;
             d.m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowAddDel] = 0;
             s.groupPaneOpen = true;
             t = TargetOn(&CtxTarget::group, 0);
         },
         {"Properties"}},
        {"neuron, everything allowed, nothing selected or linked",
         [](CNetworkData&, CtxTarget& t, CtxMenuState&) { t = TargetOn(&CtxTarget::neuron, 1); },
         {"Neuron properties", "Delete neuron", "Add stimulus to neuron", "Tonic input to neuron",
          "Add neuromodulator output to neuron", "Zap neuron", "Save neuron", "Copy neuron"}},
        {"neuron zapped, selected, linked, a neuron on the clipboard, its window open",
         [](CNetworkData& d, CtxTarget& t, CtxMenuState& s) {
             // Against the row above, the zapped flag turns "Zap" into "Un-zap", the open window
             // drops "Neuron properties", and the selection, the link and the clipboard bring in
             // the copy, paste, unlink and de-select entries.
             d.m_circuit.Neuron(1)->m_bZapped = 1;
             d.m_circuit.Neuron(1)->selected = 1;
             d.m_circuit.m_compartLinks.m_links = {{0, 1}};
             s.neuronOnClipboard = true;
             s.neuronPropsOpen = true;
             t = TargetOn(&CtxTarget::neuron, 1);
         },
         {"Delete neuron", "Add stimulus to neuron", "Tonic input to neuron", "Add neuromodulator output to neuron",
          "Un-zap neuron", "Save neuron", "Copy neuron", "Copy selected circuit", "Paste neuron", "-",
          "Unlink compartment", "Unlink all compartments", "Unlink selected compartments",
          "De-select neuron/compartment"}},
        {"neuron selected and linked, every permission off",
         [](CNetworkData& d, CtxTarget& t, CtxMenuState&) {
             // The two entries that survive are those that hang on no switch of the array. The
             // neuron is still linked, yet with the switches off no unlink entry appears, and no
             // separator is left behind either.
             SetAllPermissions(d, false);
             d.m_circuit.Neuron(0)->selected = 1;
             d.m_circuit.m_compartLinks.m_links = {{0, 1}};
             t = TargetOn(&CtxTarget::neuron, 0);
         },
         {"Add stimulus to neuron", "De-select neuron/compartment"}},
        {"a connexion's end symbol",
         [](CNetworkData&, CtxTarget& t, CtxMenuState&) {
             // The index alone would mean the line. The end flag swaps the line's entries for
             // those that edit or delete the connexion.
             t = TargetOn(&CtxTarget::cx, 0);
             t.cxEnd = true;
         },
         {"Edit connection", "Delete connection"}},
        {"a connexion's line",
         [](CNetworkData&, CtxTarget& t, CtxMenuState&) { t = TargetOn(&CtxTarget::cx, 0); },
         {"Straighten connection"}},
        {"a connexion's bend node",
         [](CNetworkData&, CtxTarget& t, CtxMenuState&) {
             // A bend is still part of the line, so the line's entry stays and the node's entry is
             // added after it.
             t = TargetOn(&CtxTarget::cx, 0);
             t.node = 0;
         },
         {"Straighten connection", "Delete connection line node"}},
        {"a stimulus marker",
         [](CNetworkData&, CtxTarget& t, CtxMenuState&) { t = TargetOn(&CtxTarget::stim, 0); },
         {"Delete stimulus"}},
        {"a neuromodulator marker",
         [](CNetworkData&, CtxTarget& t, CtxMenuState&) { t = TargetOn(&CtxTarget::neuromod, 0); },
         {"Delete neuromodulator output"}},
        {"the layout: an annotation under the point, an image elsewhere, a circuit on the clipboard",
         [](CNetworkData& d, CtxTarget&, CtxMenuState& s) {
             // Both kinds exist but only the annotation is under the point. "Del all image"
             // therefore appears without an entry for a single image, while the annotation gets
             // its single entries as well.
             d.m_addIns.Add(viewtest::Note(600, 100));
             d.m_addInsExtra.Add(viewtest::Picture(600, 200));
             s.annotationUnder = true;
             s.insideLayout = true;
             s.circuitOnClipboard = true;
         },
         {"Edit annotation", "Del annotation", "Del all annotation", "Del all image", "Add annotation", "Add image",
          "-", "Add neuron", "Load neuron", "Paste circuit"}},
        {"the layout during a paused run: nothing to add neurons with",
         [](CNetworkData&, CtxTarget&, CtxMenuState& s) {
             // All three clipboard flags are set to show that the paused run, not an empty
             // clipboard, keeps the paste entries away.
             s.runState = RUN_PAUSED;
             s.insideLayout = true;
             s.neuronOnClipboard = s.circuitOnClipboard = s.groupOnClipboard = true;
         },
         {"Add annotation", "Add image"}},
        {"outside the layout, annotations and images locked: no separator first",
         [](CNetworkData& d, CtxTarget&, CtxMenuState& s) {
             // With nothing listed before the neuron entries there is nothing to separate, so the
             // list must not start with "-". insideLayout keeps its default here.
             d.m_bLockAnnotations = d.m_bLockImages = 1;
             s.neuronOnClipboard = s.groupOnClipboard = true;
         },
         {"Add neuron", "Load neuron", "Paste neuron", "Paste group"}},
        {"outside the layout without adding neurons: an empty menu",
         [](CNetworkData& d, CtxTarget&, CtxMenuState&) {
             // Switching this one permission off must remove the add and load entries together,
             // leaving a menu with no items at all.
             d.m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowAddDel] = 0;
         },
         {}},
    };
    return cases;
}

// The parameter is a row number of ContextMenuCases(), not the row itself.
class ContextMenuEntries : public ::testing::TestWithParam<size_t> {};

TEST_P(ContextMenuEntries, FollowWhatIsUnderThePointAndThePermissions)
{
    const ContextMenuCase& c = ContextMenuCases()[GetParam()];
    CNetworkData data;
    data.CreateDefaultNetwork();
    CtxTarget target;
    // Set before the row's setUp runs, so the layout rows, which leave the target alone, still
    // pass a valid click that hit nothing. Rows using TargetOn replace the whole target.
    target.set = true;
    CtxMenuState state;
    c.setUp(data, target, state);
    // The menu is built from plain data and needs no view or painting, which is why the rows can
    // fill in the target by hand.
    EXPECT_EQ(MenuTexts(NetworkContextMenu(data, target, state)), c.entries) << c.name;
}

// The range is half open, from 0 to one below the row count, so a new row is tested without a
// change here. The cast gives both bounds the same type, as Range requires.
INSTANTIATE_TEST_SUITE_P(Cases, ContextMenuEntries, ::testing::Range(size_t(0), ContextMenuCases().size()));

// ---- On the view ----

// Neuron 0 at (100, 300), neuron 1 at (400, 300), the connexion 0 -> 1 along y = 300 with
// its symbol at neuron 1, the default stimulus marker on neuron 0.
class NetworkContextMenuTest : public NetworkSetupTest {
protected:
    // Painting comes last because the tests read the connexion's path and symbol position, which
    // must be laid out for the moved neurons first.
    NetworkContextMenuTest()
    {
        N(0).MoveCentreTo(100, 300);
        N(1).MoveCentreTo(400, 300);
        Paint();
    }
    // Valid only for the layout last painted: after a change to the nodes or neurons, paint before
    // asking for it.
    CPoint Symbol() { return Cx(0).GetRect().CenterPoint(); }
    CPoint StimAt() { return Data().m_circuit.StimMarker(0)->GetRect().CenterPoint(); }
    // Bends the connexion through (250, 200): path point 1 is its node 0.
    void Bend()
    {
        // Nodes are stored as offsets from the source neuron's centre: (100, 300) + (150, -100)
        // gives (250, 200).
        Cx(0).m_nodes = {CPoint(150, -100)};
        Paint();
    }
};

TEST_F(NetworkContextMenuTest, ThingsUnderThePointAreFoundGroupsNeuronsConnexionsThenMarkers)
{
    Bend();
    // Neuron 1 is asked for at its centre, and only one kind of thing is reported per point, so
    // the connexion index must stay -1.
    const CtxTarget neuron = NetworkContextTargetAt(view, N(1).GetCentre());
    EXPECT_EQ(neuron.neuron, 1);
    EXPECT_EQ(neuron.cx, -1); // the symbol lies on the neuron's outline, the neuron comes first

    // The bend itself: the line is found and the node index comes with it, but the end flag stays
    // off.
    const CtxTarget node = NetworkContextTargetAt(view, CPoint(250, 200));
    EXPECT_EQ(node.cx, 0);
    EXPECT_FALSE(node.cxEnd);
    EXPECT_EQ(node.node, 0);
    // Halfway between neuron 0's centre (100, 300) and the bend (250, 200), far enough from the
    // bend that no node is reported.
    const CtxTarget line = NetworkContextTargetAt(view, CPoint(175, 250)); // on the first segment
    EXPECT_EQ(line.cx, 0);
    EXPECT_EQ(line.node, -1);
    EXPECT_EQ(NetworkContextTargetAt(view, StimAt()).stim, 0);

    // The end symbol, with the connexion coming down onto its target from above.
    Cx(0).m_nodes = {CPoint(300, -150)};
    // The node offset (300, -150) puts the bend at (400, 150), straight above neuron 1. Without
    // this repaint, Symbol() would still give the place from the earlier bend.
    Paint();
    const CtxTarget end = NetworkContextTargetAt(view, Symbol());
    EXPECT_EQ(end.neuron, -1);
    EXPECT_EQ(end.cx, 0);
    EXPECT_TRUE(end.cxEnd);
    // The connexion still has a bend, but a hit on its symbol does not report it.
    EXPECT_EQ(end.node, -1);

    // A group over all of it comes first.
    CNetworkGroup* group = Data().m_circuit.AddGroup(std::make_unique<CNetworkGroup>());
    // The size 400 by 300 centred on (250, 250) reaches over both neurons and the connexion
    // between them.
    group->SetSize(400, 300, 0);
    group->MoveCentreTo(250, 250);
    EXPECT_EQ(NetworkContextTargetAt(view, CPoint(250, 200)).group, 0);
    EXPECT_EQ(NetworkContextTargetAt(view, CPoint(250, 200)).cx, -1);
}

TEST_F(NetworkContextMenuTest, HiddenMarkersAndLockedConnexionsAreNotFound)
{
    // The marker object stays in the circuit, so StimAt() still gives a point; only the search for
    // targets must pass over it.
    Data().m_layout.m_bShowStimBox = 0;
    Paint();
    EXPECT_EQ(NetworkContextTargetAt(view, StimAt()).stim, -1);
    Data().m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowConnexions] = 0;
    Paint();
    // Midway along the straight line between the neurons, where a permitted connexion would be
    // found.
    const CtxTarget t = NetworkContextTargetAt(view, CPoint(250, 300));
    EXPECT_EQ(t.cx, -1);
    // ChooseFromContextMenu reports false when the entry is not in the menu for that point, so the
    // locked line cannot be straightened this way either.
    EXPECT_FALSE(view.ChooseFromContextMenu(CPoint(250, 300), ID_NET_CTX_STRAIGHTEN_CX));
}

TEST_F(NetworkContextMenuTest, AMenuClosedWithoutAChoiceLeavesNoTarget)
{
    bool shown = false;
    // The open menu runs its own event loop inside sendEvent, so the code that closes it has to be
    // queued beforehand. It fires in that loop; without it the test would wait there for a choice.
    QTimer::singleShot(0, [&shown] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            shown = true;
            popup->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(400, 300), view.mapToGlobal(QPoint(400, 300)));
    QApplication::sendEvent(&view, &event);
    EXPECT_TRUE(shown);
    // The first call would hand out a target left by the closed menu; the second checks that
    // asking does not create one.
    EXPECT_FALSE(view.TakeContext().set);
    EXPECT_FALSE(view.TakeContext().set);
}

// The right button that ends a command's wait for its click opens no menu.
TEST_F(NetworkContextMenuTest, TheRightButtonThatEndsAWaitForAClickOpensNoMenu)
{
    bool shown = false;
    // A right press, and the context-menu event the window system sends with it.
    const auto rightClick = [this, &shown] {
        // If no menu opens, no nested loop runs and this timer may still be pending at the next
        // click. That does no harm: whichever timer fires first closes the menu, and the other
        // finds no popup.
        QTimer::singleShot(0, [&shown] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                shown = true;
                popup->close();
            }
        });
        const QPoint at(600, 450);
        // The press ends the wait before the context-menu event arrives, so the view has to
        // remember that this event belongs to the same click. Sending the event alone would not
        // test that.
        QTest::mousePress(&view, Qt::RightButton, Qt::NoModifier, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.mapToGlobal(at));
        QApplication::sendEvent(&view, &event);
        QTest::mouseRelease(&view, Qt::RightButton, Qt::NoModifier, at);
    };
    // A null second argument runs the command; passing a CCmdUI instead asks for its state.
    ASSERT_TRUE(view.OnCmdMsg(ID_NET_ADD_NEURON, nullptr));
    ASSERT_TRUE(view.IsPicking());
    rightClick();
    EXPECT_FALSE(view.IsPicking());
    EXPECT_FALSE(shown);
    // The same click once more, now with no wait to end: the suppression must have covered one
    // event only.
    rightClick();
    EXPECT_TRUE(shown);
}

// The real menu: its entries are the built ones, and the chosen entry runs its command.
TEST_F(NetworkContextMenuTest, TheChosenEntryOfTheShownMenuRunsItsCommand)
{
    Bend();
    std::vector<std::string> shown;
    // Queued before the event is sent, because the menu's event loop holds up everything after
    // sendEvent until the menu closes.
    QTimer::singleShot(0, [&shown] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction* chosen = nullptr;
        // The texts are collected in menu order and the wanted entry is only remembered, so the
        // list is complete before the command changes the connexion.
        for (QAction* action : menu->actions()) {
            shown.push_back(action->isSeparator() ? std::string("-") : action->text().toStdString());
            if (action->text() == QStringLiteral("Delete connection line node"))
                chosen = action;
        }
        // Triggered while the menu is still up; closing it afterwards ends its loop and lets
        // sendEvent return.
        if (chosen)
            chosen->trigger();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(250, 200), view.mapToGlobal(QPoint(250, 200)));
    QApplication::sendEvent(&view, &event);
    // Also fails when no menu came up, since the list is then empty.
    EXPECT_EQ(shown, (std::vector<std::string>{"Straighten connection", "Delete connection line node"}));
    EXPECT_TRUE(Cx(0).m_nodes.empty());
    EXPECT_FALSE(view.TakeContext().set);
}

TEST_F(NetworkContextMenuTest, StraightenEmptiesTheNodesAndDeleteNodeRemovesOnlyTheOneClicked)
{
    // Two bends are needed to tell "delete this node" from "delete all nodes".
    Cx(0).m_nodes = {CPoint(100, -100), CPoint(200, -100)}; // path points (200, 200), (300, 200)
    Paint();
    // (300, 200) is the second bend, node 1, so the first offset (100, -100) must be the one that
    // remains.
    ASSERT_TRUE(view.ChooseFromContextMenu(CPoint(300, 200), ID_NET_CTX_DELETE_CX_NODE));
    EXPECT_EQ(Cx(0).m_nodes, (std::vector<CPoint>{CPoint(100, -100)}));
    EXPECT_TRUE(doc.modified);
    Paint();
    // Halfway between (100, 300) and the remaining bend (200, 200): on the line but not on a node.
    ASSERT_TRUE(view.ChooseFromContextMenu(CPoint(150, 250), ID_NET_CTX_STRAIGHTEN_CX));
    EXPECT_TRUE(Cx(0).m_nodes.empty());
    // With no bend node under the point the node entry is not offered.
    Paint();
    // The connexion now runs along y = 300 again, so this point hits the line and yet the node
    // entry is refused.
    EXPECT_FALSE(view.ChooseFromContextMenu(CPoint(250, 300), ID_NET_CTX_DELETE_CX_NODE));
}

// A stimulus shown at two neurons keeps going while one marker is left.
TEST_F(NetworkContextMenuTest, DeleteStimulusKeepsAStimulusUntilItsLastMarkerGoes)
{
    Data().m_editing.RemoveStimMarker(1); // the default stimulus of neuron 1
    // Used only while a marker still holds the stimulus; once the last marker is deleted, this
    // pointer must not be followed.
    CStim* stim = Data().m_circuit.StimMarker(0)->m_pStim;
    const size_t stimuli = Data().m_circuit.m_stimuli.size();
    // A second marker for the same stimulus, this time on neuron 1, so the number of stimuli does
    // not grow.
    Data().m_editing.AddStimUI(1, stim, 0, -3);
    Paint();
    // StimAt() is marker 0, the one on neuron 0. Once it goes, neuron 1's marker moves down to
    // index 0, which is why the check below looks there.
    ASSERT_TRUE(view.ChooseFromContextMenu(StimAt(), ID_NET_CTX_DELETE_STIM));
    ASSERT_EQ(Data().m_circuit.m_stimMarkers.GetSize(), 1);
    EXPECT_EQ(Data().m_circuit.StimMarker(0)->m_pNeuron, &N(1));
    EXPECT_EQ(Data().m_circuit.m_stimuli.size(), stimuli);
    EXPECT_EQ(Data().m_circuit.m_nSelectedStim, Data().m_circuit.GetStimIndex(stim)); // the pane shows it
    Paint();
    // This was the last marker, so the stimulus goes with it and the selection falls back to -1,
    // meaning none.
    ASSERT_TRUE(view.ChooseFromContextMenu(StimAt(), ID_NET_CTX_DELETE_STIM));
    EXPECT_EQ(Data().m_circuit.m_stimMarkers.GetSize(), 0);
    EXPECT_EQ(Data().m_circuit.m_stimuli.size(), stimuli - 1);
    EXPECT_EQ(Data().m_circuit.m_nSelectedStim, -1);
}

TEST_F(NetworkContextMenuTest, StimulusDeleteTakesTheMarkerClickedNextAndAMissDeletesNothing)
{
    const int markers = Data().m_circuit.m_stimMarkers.GetSize();
    // The menu command only starts a wait; the next left click names the marker.
    ASSERT_TRUE(view.OnCmdMsg(ID_NET_DELETE_STIM, nullptr));
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(700, 500));
    EXPECT_EQ(Data().m_circuit.m_stimMarkers.GetSize(), markers);
    // A miss ends the wait as a hit does, so the command has to be given again below.
    EXPECT_FALSE(view.IsPicking());
    ASSERT_TRUE(view.OnCmdMsg(ID_NET_DELETE_STIM, nullptr));
    const CPoint at = StimAt();
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(at.x, at.y));
    EXPECT_EQ(Data().m_circuit.m_stimMarkers.GetSize(), markers - 1);
}

// The new marker lies towards the right click, 20 pixels outside the neuron.
TEST_F(NetworkContextMenuTest, AddStimulusPutsAMarkerOnTheNeuronTowardsTheClick)
{
    const int markers = Data().m_circuit.m_stimMarkers.GetSize();
    // Five pixels right of the centre is still on the neuron, and it fixes the direction as purely
    // horizontal.
    const CPoint right(N(1).GetCentre().x + 5, N(1).GetCentre().y);
    ASSERT_TRUE(view.ChooseFromContextMenu(right, ID_NET_CTX_ADD_STIM));
    ASSERT_EQ(Data().m_circuit.m_stimMarkers.GetSize(), markers + 1);
    // New markers go to the end of the list, so the old count is the new marker's index.
    const CNetworkStimUI& marker = *Data().m_circuit.StimMarker(markers);
    EXPECT_EQ(marker.m_pNeuron, &N(1));
    // The offset carries the direction at a length of 3: a click straight to the right gives (3,
    // 0), whether it is 5 pixels from the centre or more.
    EXPECT_EQ(marker.m_offset, CPoint(3, 0));
    EXPECT_GT(marker.GetRect().CenterPoint().x, N(1).GetDrawRect().right);
    EXPECT_FALSE(view.TakeContext().set);
}

TEST_F(NetworkContextMenuTest, NeuronPropertiesAndTonicInputOpenOnTheClickedNeuron)
{
    ASSERT_TRUE(view.ChooseFromContextMenu(N(1).GetCentre(), ID_NET_CTX_NEURON_PROPERTIES));
    ASSERT_NE(view.Windows().NeuronProps(), nullptr);
    EXPECT_EQ(view.Windows().NeuronProps()->EditedIndex(), 1);
    // While the window is open it is not offered again.
    EXPECT_FALSE(view.ChooseFromContextMenu(N(0).GetCentre(), ID_NET_CTX_NEURON_PROPERTIES));
    view.Windows().DialogClosed(view.Windows().NeuronProps());
    // Runs pending deferred deletions now; otherwise they would wait for an event loop, and the
    // second half needs to start without the old window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Tonic input is edited in a child of the neuron window, so one command must open both, on
    // neuron 0 this time.
    ASSERT_TRUE(view.ChooseFromContextMenu(N(0).GetCentre(), ID_NET_CTX_TONIC_INPUT));
    ASSERT_NE(view.Windows().NeuronProps(), nullptr);
    EXPECT_EQ(view.Windows().NeuronProps()->EditedIndex(), 0);
    EXPECT_NE(qobject_cast<CNetworkTonicInputSub*>(view.Windows().NeuronProps()->TonicInputDialog()), nullptr);
}

// A context command that comes without a menu (a left-over target) does nothing.
TEST_F(NetworkContextMenuTest, AContextCommandWithoutATargetDoesNothing)
{
    // Gives the straighten and delete-node commands something they could wrongly change.
    Bend();
    const int markers = Data().m_circuit.m_stimMarkers.GetSize();
    // Each command still counts as handled, hence the true result; it is the circuit and the
    // windows that must stay as they were.
    for (UINT id : {ID_NET_CTX_STRAIGHTEN_CX, ID_NET_CTX_DELETE_CX_NODE, ID_NET_CTX_DELETE_STIM, ID_NET_CTX_ADD_STIM,
                    ID_NET_CTX_NEURON_PROPERTIES, ID_NET_CTX_TONIC_INPUT})
        ASSERT_TRUE(view.OnCmdMsg(id, nullptr)) << id;
    EXPECT_EQ(Cx(0).m_nodes.size(), 1u);
    EXPECT_EQ(Data().m_circuit.m_stimMarkers.GetSize(), markers);
    EXPECT_EQ(view.Windows().NeuronProps(), nullptr);
}

// ---- Double-click editing ----

class NetworkDoubleClickTest : public NetworkContextMenuTest {
protected:
    // Records the target each command of the table was run with.
    void Record(UINT id)
    {
        // TakeContext() is called inside the handler because the target is there only while the
        // command runs. Taking it also clears it.
        CommandProbe::Add(view, id, [this, id] { seen.emplace_back(id, view.TakeContext()); });
    }
    void DoubleClick(CPoint at) { QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(at.x, at.y)); }
    // One entry per run, in order, so a size of 1 proves that exactly one recorded command ran.
    std::vector<std::pair<UINT, CtxTarget>> seen;
};

TEST_F(NetworkDoubleClickTest, AGroupComesFirstAndRunsGroupProperties)
{
    Record(ID_NET_GROUP_PROPERTIES);
    Data().m_circuit.AddGroup(std::make_unique<CNetworkGroup>())->MoveCentreTo(600, 150);
    Paint();
    DoubleClick(CPoint(600, 150));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, UINT(ID_NET_GROUP_PROPERTIES));
    EXPECT_EQ(seen[0].second.group, 0);
    // The handler took the target, and the double-click must not leave another behind.
    EXPECT_FALSE(view.TakeContext().set);
}

TEST_F(NetworkDoubleClickTest, AConnexionSymbolOpensItsEditorOnlyWithSynapticTypesAllowed)
{
    Record(ID_NET_CTX_EDIT_CX);
    // The symbol away from the neuron: the connexion bends in from above.
    Cx(0).m_nodes = {CPoint(300, -150)};
    Paint();
    const CPoint symbol = Symbol();
    // Guards the test's own set-up: if the neuron covered the symbol, the double-click would go to
    // the neuron instead.
    ASSERT_LT(NetworkContextTargetAt(view, symbol).neuron, 0);
    DoubleClick(symbol);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].second.cx, 0);
    EXPECT_TRUE(seen[0].second.cxEnd);

    // The count stays at 1 after the second double-click on the same point, so the recorded
    // command did not run again.
    Data().m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowSynTypes] = 0;
    DoubleClick(symbol);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(NetworkDoubleClickTest, ANeuronBeforeItsConnexionAndANeuromodulatorMarkerThroughItsCommand)
{
    Record(ID_NET_CTX_EDIT_CX);
    Record(ID_NET_EDIT_NEUROMOD_MARKER);
    // Neuron 1 opens its window directly instead of running a recorded command, so the list stays
    // empty and the window is the evidence.
    DoubleClick(N(1).GetCentre());
    EXPECT_TRUE(seen.empty());
    ASSERT_NE(view.Windows().NeuronProps(), nullptr);

    auto marker = std::make_unique<CNetworkNeuromodUI>();
    marker->m_pNeuron = &N(0);
    marker->m_pCircuit = &Data().m_circuit;
    marker->m_offset = CPoint(0, 3);
    // The list takes ownership, so the marker is reached through the circuit from here on.
    Data().m_circuit.m_neuromodMarkers.Add(std::move(marker));
    Paint();
    DoubleClick(Data().m_circuit.NeuromodMarker(0)->GetRect().CenterPoint());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, UINT(ID_NET_EDIT_NEUROMOD_MARKER));
    EXPECT_EQ(seen[0].second.neuromod, 0);
}

// ---- Every entry against its menu twin ----

// A circuit with something of each kind to click: neuron 1 selected and linked to neuron 0,
// the connexion 0 -> 1 coming down onto neuron 1 from above, a neuromodulator marker on
// neuron 0, a group away from them.
class NetworkTwinTest : public NetworkContextMenuTest {
protected:
    // Runs after the base has placed the neurons. Selection and link are both set so that every
    // unlink entry is offered on neuron 1, and the final paint lays out the new bend and markers.
    NetworkTwinTest()
    {
        Cx(0).m_nodes = {CPoint(300, -150)};
        N(1).selected = 1;
        Data().m_circuit.m_compartLinks.m_links = {{0, 1}};
        auto marker = std::make_unique<CNetworkNeuromodUI>();
        marker->m_pNeuron = &N(0);
        marker->m_pCircuit = &Data().m_circuit;
        marker->m_offset = CPoint(0, 3);
        Data().m_circuit.m_neuromodMarkers.Add(std::move(marker));
        Data().m_circuit.AddGroup(std::make_unique<CNetworkGroup>())->MoveCentreTo(650, 120);
        Paint();
    }
    bool Enabled(UINT id)
    {
        // Handing over a CCmdUI makes the view report whether the command is enabled instead of
        // running it.
        CCmdUI ui(id);
        view.OnCmdMsg(id, &ui);
        return ui.m_bEnabled;
    }
    // Offered by the menu at the point, and not greyed there.
    bool Usable(CPoint at, UINT id)
    {
        // Built from the live view, so target, state and permissions are all as they stand now.
        // Paint after changing a permission, since it can change what is found at the point.
        const MenuItem menu =
            NetworkContextMenu(Data(), NetworkContextTargetAt(view, at), NetworkContextStateAt(view, at));
        const bool offered =
            std::any_of(menu.items.begin(), menu.items.end(), [id](const MenuItem& item) { return item.id == id; });
        return offered && Enabled(id);
    }
    void AllowAll() { SetAllPermissions(Data(), true); }
    // The permissions the twin needs: those whose loss alone greys it.
    std::vector<int> TwinNeeds(UINT twin)
    {
        // Each permission is switched off alone with all others on, so one that matters only in
        // combination with another is not found. All permissions are on again when this returns.
        std::vector<int> needs;
        for (int k = 0; k < NetworkLayoutSettings::kPuzzle; ++k) {
            AllowAll();
            Data().m_layout.m_bPuzzle[k] = 0;
            if (!Enabled(twin))
                needs.push_back(k);
        }
        AllowAll();
        return needs;
    }
};

struct TwinCase {
    const char* name;
    // A function, not a point, because the place is known only after the fixture has painted.
    std::function<CPoint()> at;
    // Left at 0 by the double-click test, which has no menu entry to look for.
    UINT entry;
    UINT twin;
};

TEST_F(NetworkTwinTest, EveryContextEntryFollowsThePuzzleOfItsMenuTwin)
{
    // Neuron 1 serves for all neuron entries because it is the one both selected and linked.
    const auto neuron = [this] { return N(1).GetCentre(); };
    const auto group = [] { return CPoint(650, 120); };
    const auto symbol = [this] { return Symbol(); };
    const auto neuromod = [this] { return Data().m_circuit.NeuromodMarker(0)->GetRect().CenterPoint(); };
    const auto stim = [this] { return StimAt(); };
    const auto empty = [] { return CPoint(250, 500); };
    // Where entry and twin are the same command, the row checks that the command's own permissions
    // also take it out of the menu or grey it there.
    const std::vector<TwinCase> cases = {
        {"Neuron properties", neuron, ID_NET_CTX_NEURON_PROPERTIES, ID_NET_EDIT_NEURON_PROPS},
        {"Delete neuron", neuron, ID_NET_CTX_DELETE_NEURON, ID_NET_DELETE_NEURON},
        {"Tonic input to neuron", neuron, ID_NET_CTX_TONIC_INPUT, ID_NET_TONIC_INPUT},
        {"Add neuromodulator output", neuron, ID_NET_CTX_ADD_NEUROMOD_OUTPUT, ID_NET_ADD_NEUROMOD_OUTPUT},
        {"Zap neuron", neuron, ID_NET_CTX_ZAP, ID_NET_ZAP},
        {"Save neuron", neuron, ID_NET_CTX_SAVE_NEURON, ID_NET_CTX_SAVE_NEURON},
        {"Copy neuron", neuron, ID_NET_CTX_COPY_NEURON, ID_NET_CTX_COPY_NEURON},
        {"Unlink compartment", neuron, ID_NET_CTX_UNLINK_COMPARTMENT, ID_NET_UNLINK_COMPARTMENT},
        {"Unlink all compartments", neuron, ID_NET_CTX_UNLINK_ALL_COMPARTMENTS, ID_NET_UNLINK_ALL_COMPARTMENTS},
        {"Unlink selected compartments", neuron, ID_NET_CTX_UNLINK_SELECTED_COMPARTMENTS,
         ID_NET_UNLINK_SELECTED_COMPARTMENTS},
        {"Ungroup", group, ID_NET_UNGROUP, ID_NET_UNGROUP},
        {"Group properties", group, ID_NET_GROUP_PROPERTIES, ID_NET_GROUP_PROPERTIES},
        {"Delete group and contents", group, ID_NET_CTX_DELETE_GROUP_AND_CONTENTS, ID_NET_DELETE_GROUP},
        {"Edit connection", symbol, ID_NET_CTX_EDIT_CX, ID_NET_CX_PROPERTIES},
        {"Delete connection", symbol, ID_NET_CTX_DELETE_CX, ID_NET_DELETE_CX},
        {"Delete neuromodulator output", neuromod, ID_NET_CTX_DELETE_NEUROMOD_OUTPUT, ID_NET_DELETE_NEUROMOD_OUTPUT},
        {"Delete stimulus", stim, ID_NET_CTX_DELETE_STIM, ID_NET_DELETE_STIM},
        {"Add neuron", empty, ID_NET_CTX_ADD_NEURON, ID_NET_ADD_NEURON},
    };
    for (const TwinCase& c : cases) {
        // Taken once while everything is shown, so the same spot is tried after a permission hides
        // what lay there.
        const CPoint at = c.at();
        AllowAll();
        // Must hold first: a twin greyed for some other reason would seem to need every
        // permission.
        ASSERT_TRUE(Enabled(c.twin)) << c.name;
        EXPECT_TRUE(Usable(at, c.entry)) << c.name << " with everything allowed";
        for (int k : TwinNeeds(c.twin)) {
            Data().m_layout.m_bPuzzle[k] = 0;
            Paint();
            // Passes if the entry is either missing or greyed. The check runs one way: an entry
            // may need more than its twin does, but not less.
            EXPECT_FALSE(Usable(at, c.entry)) << c.name << " with permission " << k << " off";
            AllowAll();
            Paint();
        }
    }
}

TEST_F(NetworkTwinTest, EveryDoubleClickFollowsThePuzzleOfItsMenuTwin)
{
    std::vector<UINT> ran;
    // These commands only note that they ran, so no editor opens. The handlers refer to a local
    // list and are valid only until the test body ends.
    for (UINT id : {ID_NET_GROUP_PROPERTIES, ID_NET_CTX_EDIT_CX, ID_NET_EDIT_NEUROMOD_MARKER})
        CommandProbe::Add(view, id, [&ran, id] { ran.push_back(id); });
    // What a double-click did: a command run, or the neuron window opened (and closed again).
    const auto doubleClick = [this, &ran](CPoint at) {
        ran.clear();
        QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, Q(at));
        const bool opened = view.Windows().NeuronProps() != nullptr;
        if (opened) {
            // Closed and deleted at once; a window left open would make the next double-click look
            // as if it had opened one.
            view.Windows().DialogClosed(view.Windows().NeuronProps());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return opened || !ran.empty();
    };
    // A marker has no edit twin among the menu commands used here, so the command that adds a
    // neuromodulator output stands for its permissions.
    const std::vector<TwinCase> cases = {
        {"neuron", [this] { return N(1).GetCentre(); }, 0, ID_NET_EDIT_NEURON_PROPS},
        {"group", [] { return CPoint(650, 120); }, 0, ID_NET_GROUP_PROPERTIES},
        {"connexion symbol", [this] { return Symbol(); }, 0, ID_NET_CX_PROPERTIES},
        {"neuromodulator marker", [this] { return Data().m_circuit.NeuromodMarker(0)->GetRect().CenterPoint(); }, 0,
         ID_NET_ADD_NEUROMOD_OUTPUT},
    };
    for (const TwinCase& c : cases) {
        const CPoint at = c.at();
        AllowAll();
        EXPECT_TRUE(doubleClick(at)) << c.name << " with everything allowed";
        // The repaint after each switch matters in both directions: before the click so the view
        // reflects the lock, and afterwards so the next round starts from the full picture.
        for (int k : TwinNeeds(c.twin)) {
            Data().m_layout.m_bPuzzle[k] = 0;
            Paint();
            EXPECT_FALSE(doubleClick(at)) << c.name << " with permission " << k << " off";
            AllowAll();
            Paint();
        }
    }
}

} // namespace
