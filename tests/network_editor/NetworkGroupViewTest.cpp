// The group view in its pane: opened and closed from the Group menu and by its caption
// button, showing the last selected group's neurons and the connexions that touch them,
// flashing its members' spikes during a run, floated again by "Reset Window Layout".
#include "NetworkSetupTestSupport.h"

#include "modelbase/RunController.h"
#include "models/network/editor/NetworkGroupView.h"
#include "models/network/editor/NetworkSetupIds.h"
#include "tooltip/RichToolTip.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMainWindow>
#include <QPointer>
#include <algorithm>

namespace {

using namespace nettest;
using viewtest::StateOf;

// Neurons 2, 3 in group 0 and 4 in group 1; connexions 0 -> 1 (outside both), 2 -> 3
// (inside group 0) and 3 -> 4 (from group 0 into group 1).
class NetworkGroupViewTest : public NetworkSetupTest {
protected:
    NetworkGroupViewTest()
    {
        for (const CPoint at : {CPoint(100, 100), CPoint(200, 100), CPoint(150, 220)})
            AddNeuronAt(at.x, at.y);
        for (int g = 0; g < 2; ++g)
            Data().m_circuit.AddGroup(std::make_unique<CNetworkGroup>());
        N(2).tag = N(3).tag = 0;
        N(4).tag = 1;
        Data().m_editing.AddConnexion(2, 3);
        Data().m_editing.AddConnexion(3, 4);
        Paint();
    }
    void Run(UINT id) { ASSERT_TRUE(view.OnCmdMsg(id, nullptr)) << id; }
    CNetworkGroupView* GroupView() { return view.Windows().GroupPane() ? view.Windows().GroupPane()->View() : nullptr; }
    void Select(std::initializer_list<int> groups)
    {
        for (int g = 0; g < Data().m_circuit.m_groups.GetSize(); ++g)
            Data().m_circuit.Group(g)->selected = std::find(groups.begin(), groups.end(), g) != groups.end();
        view.Windows().RebuildGroupCircuit();
    }
    QImage PaintGroupView() { return GroupView()->grab().toImage(); }
};

TEST_F(NetworkGroupViewTest, ViewGroupCircuitTogglesThePaneAndIsCheckedWhileItIsOpen)
{
    EXPECT_EQ(StateOf(view, ID_NET_VIEW_GROUP_CIRCUIT).check, 0);
    Run(ID_NET_VIEW_GROUP_CIRCUIT);
    ASSERT_NE(view.Windows().GroupPane(), nullptr);
    EXPECT_EQ(view.Windows().GroupPane()->windowTitle(), QStringLiteral("Network Group View"));
    EXPECT_TRUE(view.Windows().GroupPane()->isFloating());
    EXPECT_EQ(view.Windows().GroupPane()->size(), QSize(300, 300));
    EXPECT_EQ(StateOf(view, ID_NET_VIEW_GROUP_CIRCUIT).check, 1);
    Run(ID_NET_VIEW_GROUP_CIRCUIT);
    EXPECT_EQ(view.Windows().GroupPane(), nullptr);
    EXPECT_EQ(StateOf(view, ID_NET_VIEW_GROUP_CIRCUIT).check, 0);
}

// Without a selected group the view draws the frame and the prompt, and no neuron: where
// the group's neuron lies the layout stays white.
TEST_F(NetworkGroupViewTest, WithoutASelectedGroupOnlyThePromptShows)
{
    Run(ID_NET_VIEW_GROUP_CIRCUIT);
    EXPECT_EQ(GroupView()->ShownGroup(), -1);
    const QImage image = PaintGroupView();
    EXPECT_TRUE(GroupView()->DrawnConnexions().empty());
    for (int n : {2, 3}) {
        const CPoint c = N(n).GetCentre();
        EXPECT_EQ(PixelAt(image, c.x, c.y), RGB(255, 255, 255)) << n;
    }
    int dark = 0;
    for (int x = 20; x < 220; ++x)
        for (int y = 20; y < 38; ++y)
            dark += qGray(image.pixel(x, y)) < 100;
    EXPECT_GT(dark, 50); // the text
    EXPECT_EQ(Data().m_layout.m_nGroupShown, -1);
}

TEST_F(NetworkGroupViewTest, WithTwoSelectedGroupsTheLaterOneShows)
{
    Run(ID_NET_VIEW_GROUP_CIRCUIT);
    Select({0, 1});
    EXPECT_EQ(GroupView()->ShownGroup(), 1);
    EXPECT_EQ(GroupView()->Members(), std::vector<int>{4});
    EXPECT_EQ(Data().m_layout.m_nGroupShown, 1);
    Select({0});
    EXPECT_EQ(GroupView()->Members(), (std::vector<int>{2, 3}));
}

// Group 1 holds neuron 4: the connexion into it from group 0 is drawn, the one inside
// group 0 and the one between two neurons of no group are not; the setup view's paths
// stay its own.
TEST_F(NetworkGroupViewTest, AConnexionFromAMemberIsDrawnAndOneBetweenOutsidersIsNot)
{
    Run(ID_NET_VIEW_GROUP_CIRCUIT);
    Select({1});
    const std::vector<CPoint> setupPath = Cx(2).m_path;
    const QImage image = PaintGroupView();
    EXPECT_EQ(GroupView()->DrawnConnexions(), std::vector<const CNetworkConnexion*>{&Cx(2)});
    EXPECT_EQ(Cx(2).m_path, setupPath);
    // Its symbol is drawn where the group view anchors it, on the member.
    const CPoint scroll = GroupView()->GetScrollPosition();
    const CPoint anchor = Cx(2).m_groupAnchor;
    EXPECT_NE(PixelAt(image, anchor.x - scroll.x, anchor.y - scroll.y), RGB(255, 255, 255));
    // The whole group's circuit with group 0: both of its connexions touch a member.
    Select({0});
    PaintGroupView();
    EXPECT_EQ(GroupView()->DrawnConnexions(), (std::vector<const CNetworkConnexion*>{&Cx(1), &Cx(2)}));
}

// A member with a description shows it over its rectangle; one without shows none.
TEST_F(NetworkGroupViewTest, AMembersDescriptionIsItsTooltip)
{
    N(2).name.clear();
    N(3).name = QStringLiteral("Interneuron");
    Run(ID_NET_VIEW_GROUP_CIRCUIT);
    Select({0});
    PaintGroupView();
    const CPoint scroll = GroupView()->GetScrollPosition();
    const CRichToolTip* tips = CRichToolTip::Of(GroupView());
    ASSERT_NE(tips, nullptr);
    const auto tipAt = [&](int n) {
        const CPoint c = N(n).GetCentre();
        return tips->GetToolText(GroupView(), QPoint(c.x - scroll.x, c.y - scroll.y));
    };
    EXPECT_EQ(tipAt(3), QStringLiteral("Interneuron"));
    EXPECT_TRUE(tipAt(2).isEmpty());
}

TEST_F(NetworkGroupViewTest, AClickOnAGroupOfTheSetupViewShowsIt)
{
    Run(ID_NET_VIEW_GROUP_CIRCUIT);
    const CPoint c = Data().m_circuit.Group(1)->GetCentre();
    Drag(c, c);
    EXPECT_EQ(GroupView()->ShownGroup(), 1);
}

// Closed by its caption button, the pane is forgotten at once and goes; edits on the setup
// view no longer reach its view.
// A group's own context menu opens the view on that group, whatever was selected before.
TEST_F(NetworkGroupViewTest, TheContextMenuOfAGroupShowsThatGroup)
{
    Data().m_circuit.Group(0)->MoveCentreTo(300, 400);
    Data().m_circuit.Group(1)->MoveCentreTo(550, 400);
    Data().m_circuit.Group(1)->selected = 1;
    Paint();
    ASSERT_TRUE(view.ChooseFromContextMenu(CPoint(300, 400), ID_NET_VIEW_GROUP_CIRCUIT));
    ASSERT_NE(GroupView(), nullptr);
    EXPECT_EQ(GroupView()->ShownGroup(), 0);
    EXPECT_EQ(Data().m_circuit.Group(0)->selected, 1);
    EXPECT_EQ(Data().m_circuit.Group(1)->selected, 0);
}

TEST_F(NetworkGroupViewTest, AfterThePaneIsClosedByItsCaptionButtonSetupEditsDoNotTouchIt)
{
    Run(ID_NET_VIEW_GROUP_CIRCUIT);
    Select({1});
    QPointer<CNetworkGroupPane> pane = view.Windows().GroupPane();
    QPointer<CNetworkGroupView> groupView = GroupView();
    auto* close = pane->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton"));
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_EQ(view.Windows().GroupPane(), nullptr);
    EXPECT_EQ(StateOf(view, ID_NET_VIEW_GROUP_CIRCUIT).check, 0);
    // An edit before the pane has gone: the view keeps what it showed.
    Select({0});
    view.Edited({NetworkEdit::kCircuit});
    doc.UpdateAllViews(HINT_NETWORK_CIRCUIT);
    ASSERT_TRUE(groupView);
    EXPECT_EQ(groupView->ShownGroup(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(pane);
    EXPECT_FALSE(groupView);
    EXPECT_EQ(Data().m_layout.m_nGroupShown, -1);
    // Moving a group and deleting neurons go on without it.
    const CPoint c = Data().m_circuit.Group(0)->GetCentre();
    Drag(c, CPoint(c.x + 40, c.y + 40));
    ASSERT_TRUE(Data().m_editing.DeleteNeuron(4));
    doc.UpdateAllViews(HINT_NETWORK_CIRCUIT);
    Paint();
}

// New data from a file: the members are gathered again from it.
TEST_F(NetworkGroupViewTest, NewDataGathersTheMembersAgain)
{
    Run(ID_NET_VIEW_GROUP_CIRCUIT);
    Select({0});
    auto fresh = std::make_unique<CNetworkData>();
    fresh->CreateDefaultNetwork();
    doc.m_pData = std::move(fresh);
    doc.UpdateAllViews(1);
    EXPECT_EQ(GroupView()->ShownGroup(), -1);
    EXPECT_TRUE(GroupView()->Members().empty());
    PaintGroupView();
}

// The default circuit's first neuron spikes; put in a group, it flashes on the group view
// and not on the setup view.
TEST_F(NetworkGroupViewTest, AMembersSpikesFlashOnTheGroupViewAlone)
{
    Data().m_editing.DeleteNeuron(4);
    Data().m_editing.DeleteNeuron(3);
    Data().m_editing.DeleteNeuron(2);
    N(0).tag = 1;
    Run(ID_NET_VIEW_GROUP_CIRCUIT);
    Select({1});
    ASSERT_EQ(GroupView()->Members(), std::vector<int>{0});
    RunState = RUN_RUNNING;
    doc.UpdateAllViews(HINT_RUN_STATE);
    ASSERT_TRUE(Data().m_runControl.PrepareRun(false));
    bool flashed = false;
    for (int s = 0; s < 4000; ++s) {
        ASSERT_TRUE(Data().m_runControl.Step());
        if (s % 200 == 199) {
            view.Activity().Frame();
            flashed = flashed || !GroupView()->LitNeurons().empty();
            EXPECT_TRUE(std::ranges::find(view.Activity().LitNeurons(), 0) == view.Activity().LitNeurons().end());
        }
    }
    Data().m_runControl.ClearSpikeQueues();
    RunState = RUN_STOPPED;
    doc.UpdateAllViews(HINT_RUN_STATE);
    EXPECT_TRUE(flashed);
    EXPECT_TRUE(GroupView()->LitNeurons().empty());
}

// Docked, or tabbed with another pane, the group pane floats again at 300 x 300.
TEST_F(NetworkGroupViewTest, ResetWindowLayoutFloatsThePaneAgain)
{
    QMainWindow frame;
    frame.setCentralWidget(&view);
    frame.resize(1000, 700);
    frame.show();
    Run(ID_NET_VIEW_GROUP_CIRCUIT);
    CNetworkGroupPane* pane = view.Windows().GroupPane();
    ASSERT_EQ(pane->parentWidget(), &frame);
    pane->setFloating(false);
    EXPECT_EQ(frame.dockWidgetArea(pane), Qt::RightDockWidgetArea);
    view.ResetPaneLayout();
    EXPECT_TRUE(pane->isFloating());
    EXPECT_EQ(pane->size(), QSize(300, 300));
    QDockWidget other(QStringLiteral("other"), &frame);
    frame.addDockWidget(Qt::RightDockWidgetArea, &other);
    pane->setFloating(false);
    frame.tabifyDockWidget(&other, pane);
    pane->close();
    EXPECT_EQ(view.Windows().GroupPane(), nullptr);
    Run(ID_NET_VIEW_GROUP_CIRCUIT);
    pane = view.Windows().GroupPane();
    pane->setFloating(false);
    frame.tabifyDockWidget(&other, pane);
    view.ResetPaneLayout();
    EXPECT_TRUE(pane->isFloating());
    EXPECT_TRUE(pane->isVisible());
    Run(ID_NET_VIEW_GROUP_CIRCUIT);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frame.takeCentralWidget();
    view.setParent(nullptr);
}

} // namespace
