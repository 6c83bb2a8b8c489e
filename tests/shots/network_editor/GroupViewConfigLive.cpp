// The network setup view's group pane and its configuration, puzzle and synapse-type
// visibility windows on an X server, driven with real mouse clicks and key presses
// (xdotool), then photographed: run by scripts/network-groupview-shots.sh, which starts
// the server at 1366 x 768. Not a test.
#include "network_editor/NetworkSetupTestSupport.h"
#include "shots/LiveInput.h"
#include "shots/ShotsFolder.h"

#include "models/network/dialogs/NetworkConfigureDlg.h"
#include "models/network/dialogs/NetworkHideSynDlg.h"
#include "models/network/dialogs/NetworkPuzzleDlg.h"
#include "models/network/editor/NetworkGroupView.h"
#include "models/network/editor/NetworkSetupIds.h"
#include "platform/ScreenFit.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>

namespace {

// The available area leaves out space reserved by panels or task bars, so a window that fits here
// is not covered by them.
QRect Screen()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The whole screen: floating panes are windows of their own.
void ShootScreen(const char* name)
{
    Wait(300);
    // Window ID 0 stands for the whole screen. Grabbing the view alone would miss a floating pane.
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(ShotPath(name)));
}

// Covers the windows that can be opened without a setup view. Show checks that each fits on the
// screen without scrolling before a test starts to drive it.
class DialogsLive : public basetest::BaseTest {
protected:
    DialogsLive() { network.CreateDefaultNetwork(); }
    void Show(CDialog& dlg)
    {
        dlg.InitDialog();
        ShowLive(dlg);
        EXPECT_TRUE(Screen().contains(dlg.frameGeometry())) << dlg.windowTitle().toStdString();
        EXPECT_FALSE(dlg.ScreenFit().IsScrolling()) << dlg.windowTitle().toStdString();
    }
    CNetworkData network;
};

TEST_F(DialogsLive, ConfigureView)
{
    using C = CNetworkConfigSetup;
    C dlg(network);
    Show(dlg);
    // 5 lies below the range of 10 to 200, so OK raises the message and leaves the window open.
    // The 200 typed next is the upper limit itself and is accepted.
    TypeInto(dlg.GetDlgItem(C::IDC_GRID_SPACING), QStringLiteral("5"));
    ui.ExpectMessage(QStringLiteral("Please enter an integer between 10 and 200."));
    ClickOn(dlg.GetDlgItem(IDOK));
    EXPECT_FALSE(dlg.HasEnded());
    TypeInto(dlg.GetDlgItem(C::IDC_GRID_SPACING), QStringLiteral("200"));
    ClickOn(dlg.GetDlgItem(C::IDC_STIM_ADD_DEL));
    ClickOn(dlg.GetDlgItem(C::IDC_SHOW_GAIN));
    // The script is queued before the click below opens the inner window, because that window is
    // modal and has to be answered while the click is being handled. It hides the whole of row 2,
    // which is why m_bCxVisible[2][0] is 0 at the end.
    ui.ScriptDialog([](CDialog& hide) {
        hide.ClickButton(CNetworkHideSyn::HideId(2));
        hide.ClickButton(IDOK);
        return IDOK;
    });
    ClickOn(dlg.GetDlgItem(C::IDC_SPECIFIC_CX));
    ClickOn(dlg.GetDlgItem(C::IDC_SHOW_DESCRIPTION));
    ShootLive(dlg, ShotPath("net-configure-view.png"));
    PressKey("Return"); // the default button, OK
    ASSERT_TRUE(dlg.HasEnded());
    EXPECT_EQ(dlg.EndCode(), IDOK);
    // The network is compared only after Commit, which is called once the window has ended with
    // OK.
    dlg.Commit();
    EXPECT_EQ(network.m_layout.m_nGridSpacing, 200);
    EXPECT_EQ(network.m_layout.m_bSections[NetworkLayoutSettings::kSectionStimAddDel], 0);
    EXPECT_EQ(network.m_layout.m_bCxVisible[2][0], 0);
    EXPECT_EQ(network.m_layout.m_bShowDescription, 1);
}

TEST_F(DialogsLive, Puzzle)
{
    CNetworkHideShow dlg(network);
    Show(dlg);
    ClickOn(dlg.GetDlgItem(IDC_NET_ALLOW_ADD_DEL));
    ClickOn(dlg.GetDlgItem(IDC_NET_ALLOW_ZAP));
    ShootLive(dlg, ShotPath("net-puzzle.png"));
    PressKey("Escape");
    EXPECT_TRUE(dlg.HasEnded());
    EXPECT_EQ(dlg.EndCode(), IDCANCEL);
}

TEST_F(DialogsLive, ShowHideSynapseTypes)
{
    using H = CNetworkHideSyn;
    H dlg;
    // All boxes start at 1, and before Show so that the window opens with them. A 0 found later
    // must then come from a click: HideId(2) clears all of row 2, seen at [2][5], and BoxId(0, 1)
    // clears one box, [0][1].
    std::fill_n(&dlg.m_bShow[0][0], H::kKinds * H::kLetters, 1);
    Show(dlg);
    ClickOn(dlg.GetDlgItem(H::HideId(2)));
    ClickOn(dlg.GetDlgItem(H::BoxId(0, 1)));
    EXPECT_EQ(dlg.m_bShow[0][1], 0);
    EXPECT_EQ(dlg.m_bShow[2][5], 0);
    ShootLive(dlg, ShotPath("net-show-hide-synapse-types.png"));
    PressKey("Return");
    EXPECT_EQ(dlg.EndCode(), IDOK);
}

// The setup view in a main window, with two groups; the group pane opened, a group clicked,
// the pane docked by a double-click on its title, floated again by the view's part of
// "Reset Window Layout", and closed by its caption button.
class GroupPaneLive : public nettest::NetworkSetupTest {
protected:
    GroupPaneLive()
    {
        // The default network already has neurons 0 and 1, so these three become 2, 3 and 4.
        for (const CPoint at : {CPoint(420, 150), CPoint(540, 150), CPoint(480, 300)})
            AddNeuronAt(at.x, at.y);
        for (int g = 0; g < 2; ++g) {
            auto group = std::make_unique<CNetworkGroup>();
            group->name = g == 0 ? QStringLiteral("Pair") : QStringLiteral("Single");
            Data().m_circuit.AddGroup(std::move(group));
        }
        // The tag is the index of the neuron's group: 2 and 3 form "Pair", 4 is alone in "Single",
        // and 0 and 1 stay outside both.
        N(2).tag = N(3).tag = 0;
        N(4).tag = 1;
        N(3).name = QStringLiteral("Interneuron");
        // The three connexions cover the different cases: within a group, between the two groups,
        // and between an ungrouped neuron and a group.
        Data().m_editing.AddConnexion(2, 3);
        Data().m_editing.AddConnexion(3, 4);
        Data().m_editing.AddConnexion(0, 2);
        frame.setCentralWidget(&view);
        frame.resize(1200, 700);
        ShowLive(frame);
    }
    ~GroupPaneLive() override
    {
        // The frame became the view's parent in the constructor, but the view is a member of the
        // base class. The frame is destroyed first and would delete its central widget, so the
        // view is taken out and left without a parent.
        frame.takeCentralWidget();
        view.setParent(nullptr);
    }
    QMainWindow frame;
};

TEST_F(GroupPaneLive, OpenDockFloatClose)
{
    ASSERT_TRUE(view.OnCmdMsg(ID_NET_VIEW_GROUP_CIRCUIT, nullptr));
    // A QPointer turns null when the pane is destroyed, so the test can still ask about it after
    // closing it.
    QPointer<CNetworkGroupPane> pane = view.Windows().GroupPane();
    ASSERT_TRUE(pane);
    Wait(300);
    ShootScreen("net-group-pane-1-no-group.png");
    // The group's centre is used directly as a position in the view, which holds as long as the
    // view is not scrolled.
    const CPoint g = Data().m_circuit.Group(0)->GetCentre();
    ClickAt(view.mapToGlobal(QPoint(g.x, g.y)));
    EXPECT_EQ(pane->View()->ShownGroup(), 0);
    ShootScreen("net-group-pane-2-group-shown.png");
    // A double-click on the floating pane's title docks it.
    const QPoint title = pane->mapToGlobal(QPoint(pane->width() / 2, 8));
    // Moving and both clicks go in one xdotool call, so the clicks follow closely enough to count
    // as a double-click. The point is halfway along the title and 8 pixels down, away from the
    // caption buttons at its end.
    Xdotool({QStringLiteral("mousemove"), QString::number(title.x()), QString::number(title.y()),
             QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")});
    Wait(300);
    EXPECT_FALSE(pane->isFloating());
    ShootScreen("net-group-pane-3-docked.png");
    // The reset has to undo the docking: the pane floats again, at 300 x 300.
    view.ResetPaneLayout();
    Wait(300);
    EXPECT_TRUE(pane->isFloating());
    EXPECT_EQ(pane->size(), QSize(300, 300));
    ShootScreen("net-group-pane-4-reset.png");
    // This is the object name Qt gives the close button of a QDockWidget.
    auto* close = pane->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton"));
    ASSERT_TRUE(close);
    ClickOn(close);
    // The pause lets the pane's deletion finish. Afterwards the view must have forgotten the pane
    // and the pane itself must be gone, not just hidden.
    Wait(300);
    EXPECT_EQ(view.Windows().GroupPane(), nullptr);
    EXPECT_FALSE(pane);
    ShootScreen("net-group-pane-5-closed.png");
}

} // namespace
