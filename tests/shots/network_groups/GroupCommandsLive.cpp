// The setup view's group, compartment-link and neuromodulator-output commands on an X
// server, driven with the real mouse and keys (xdotool), with their dialogs, then
// photographed: run by scripts/network-group-shots.sh at 1366 x 768. Not a test.
#include "WidgetDriving.h"
#include "network_editor/NetworkSetupTestSupport.h"
#include "shots/LiveInput.h"
#include "shots/ShotsFolder.h"

#include "controls/AlphaEditWithSpin.h"
#include "controls/Output.h"
#include "models/network/dialogs/NetworkGroupProps.h"
#include "models/network/dialogs/NeuromodID.h"
#include "models/network/editor/NetworkSetupIds.h"
#include "platform/ScriptedServices.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

using namespace nettest;

namespace {

class GroupCommandsLive : public NetworkSetupTest {
protected:
    GroupCommandsLive()
    {
        services.activeObjectCount = 6;
        for (int i = 0; i < 4; ++i)
            AddNeuronAt(150 + 100 * i, 400);
        view.move(10, 10);
        ShowActive(&view);
        Wait(300);
    }
    QPoint Screen(CPoint p) { return view.mapToGlobal(Q(p)); }
    // The mouse acts a little later, while the command waits for it.
    void Later(std::function<void()> act) { QTimer::singleShot(400, &view, std::move(act)); }
    void LaterClick(CPoint p)
    {
        Later([this, p] { ClickAt(Screen(p)); });
    }
    void DragOnScreen(CPoint from, CPoint to)
    {
        const QPoint a = Screen(from), b = Screen(to), m = (a + b) / 2;
        Xdotool({"mousemove", QString::number(a.x()), QString::number(a.y()), "mousedown", "1", "mousemove",
                 QString::number(m.x()), QString::number(m.y()), "mousemove", QString::number(b.x()),
                 QString::number(b.y()), "mouseup", "1"});
    }
    void LaterDrag(CPoint from, CPoint to)
    {
        Later([this, from, to] { DragOnScreen(from, to); });
    }
    void Run(UINT id) { view.OnCmdMsg(id, nullptr); }
    void Shoot(QWidget& window, const char* name) { ShootLive(window, ShotPath(name)); }
    // A modal dialog the command opens: shown on the screen, photographed, answered with
    // the key (none: its OK button clicked).
    void LiveDialog(const char* shot, std::function<void(CDialog&)> act, const char* key)
    {
        ui.ScriptDialog([this, shot, act, key](CDialog& dialog) {
            ShowLive(dialog);
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            EXPECT_TRUE(screen.contains(dialog.frameGeometry())) << dialog.windowTitle().toStdString();
            if (act)
                act(dialog);
            Shoot(dialog, shot);
            if (key)
                PressKey(key);
            else
                ClickOn(dialog.GetDlgItem(IDOK));
            Wait(200);
            return dialog.HasEnded() ? dialog.EndCode() : IDCANCEL;
        });
    }

    ScriptedServices services;
};

TEST_F(GroupCommandsLive, GroupUngroupAndSize)
{
    // A rubber band round neurons 3 to 5, then Ctrl+G.
    DragOnScreen(CPoint(100, 350), CPoint(460, 450));
    EXPECT_EQ(Data().m_circuit.CountSelectedNeurons(), 3);
    Shoot(view, "net-group-1-selected.png");
    view.setFocus();
    PressKey("ctrl+g");
    ASSERT_EQ(Data().m_circuit.m_groups.GetSize(), 1);
    Shoot(view, "net-group-2-grouped.png");

    // Set Group Size: the group clicked, its bottom-right handle dragged.
    const CRect box = Data().m_circuit.Group(0)->GetRect();
    LaterClick(box.CenterPoint());
    Run(ID_NET_SET_GROUP_SIZE);
    EXPECT_EQ(view.TrackedGroup(), 0);
    Shoot(view, "net-group-3-tracker.png");
    DragOnScreen(CPoint(box.right + 3, box.bottom + 3), CPoint(box.right + 60, box.bottom + 40));
    EXPECT_EQ(view.TrackedGroup(), -1);

    // Group Properties: picked with a click, the description typed, OK with Enter.
    LaterClick(box.CenterPoint());
    LiveDialog(
        "net-group-4-properties.png",
        [](CDialog& dialog) {
            TypeInto(dialog.GetDlgItem(CNetworkGroupProps::IDC_DESCRIPTION), QStringLiteral("Pattern generator"));
        },
        nullptr);
    Run(ID_NET_GROUP_PROPERTIES);
    EXPECT_EQ(Data().m_circuit.Group(0)->name, QStringLiteral("Pattern generator"));
    Run(ID_NET_SHOW_GROUP_DESCRIPTION);
    Shoot(view, "net-group-5-description.png");
    Run(ID_NET_SHOW_GROUP_DESCRIPTION);

    // Ctrl+U with nothing selected: the group clicked next is dissolved.
    Data().m_circuit.Group(0)->selected = 0;
    ShowActive(&view);
    view.setFocus();
    LaterClick(box.CenterPoint());
    PressKey("ctrl+u");
    Wait(600);
    EXPECT_EQ(Data().m_circuit.m_groups.GetSize(), 0);
    Shoot(view, "net-group-6-ungrouped.png");
}

TEST_F(GroupCommandsLive, CompartmentsAndTheRcReport)
{
    // Neuron 6 dragged onto neuron 3, then neurons 4 and 5 linked as the selection.
    LaterDrag(N(5).GetCentre(), N(2).GetCentre());
    Run(ID_NET_LINK_TWO_NEURONS);
    EXPECT_EQ(Data().m_circuit.GetCompartmentLinks(), (std::vector<CCompartLinks::Link>{{2, 5}}));
    N(3).selected = N(4).selected = 1;
    Run(ID_NET_LINK_SELECTED_NEURONS);
    Shoot(view, "net-link-1-linked.png");
    LiveDialog("net-link-2-rc-report.png", nullptr, "Escape");
    Run(ID_NET_REPORT_RC);
    LaterClick(N(3).GetCentre());
    Run(ID_NET_UNLINK_COMPARTMENT);
    EXPECT_EQ(Data().m_circuit.GetCompartmentLinks().size(), 1u);
    Shoot(view, "net-link-3-unlinked.png");
}

TEST_F(GroupCommandsLive, NeuromodulatorOutputs)
{
    // Dragged to the right of neuron 3; the dialog's letter spun on and confirmed.
    LaterDrag(N(2).GetCentre(), CPoint(N(2).GetCentre().x + 80, N(2).GetCentre().y));
    LiveDialog(
        "net-neuromod-1-dialog.png",
        [](CDialog& dialog) {
            auto& id = static_cast<CNeuromodID&>(dialog);
            ClickOn(id.LetterEdit().GetSpin());
            TypeInto(dialog.GetDlgItem(CNeuromodID::IDC_LETTER), QStringLiteral("c"));
        },
        nullptr);
    Run(ID_NET_ADD_NEUROMOD_OUTPUT);
    ASSERT_EQ(Data().m_circuit.m_neuromodMarkers.GetSize(), 1);
    EXPECT_EQ(Data().m_circuit.NeuromodMarker(0)->m_offset, CPoint(3, 0));
    EXPECT_EQ(Data().m_circuit.NeuromodMarker(0)->m_nModulator, 2);
    Shoot(view, "net-neuromod-2-added.png");
    // A second, cancelled with Escape.
    LaterClick(N(3).GetCentre());
    LiveDialog("net-neuromod-3-second.png", nullptr, "Escape");
    Run(ID_NET_CTX_ADD_NEUROMOD_OUTPUT);
    EXPECT_EQ(Data().m_circuit.m_neuromodMarkers.GetSize(), 1);
}

} // namespace
