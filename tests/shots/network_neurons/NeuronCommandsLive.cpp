// The setup view's neuron commands on an X server, driven with real mouse clicks and key
// presses (xdotool): neurons placed, arranged, zapped, deleted one after another, the
// whole circuit deleted, a matrix built, neurons selected by IDs; the dialogs they open
// filled in and confirmed or cancelled with the mouse and the keys, then photographed.
// Run by scripts/network-neuron-shots.sh, which starts the server at 1366 x 768. Not a
// test.
#include "network_editor/NetworkSetupTestSupport.h"
#include "shots/LiveInput.h"
#include "shots/ShotsFolder.h"

#include "controls/NetworkSelectNeurons.h"
#include "models/network/dialogs/NetworkMatrixSetup.h"
#include "models/network/editor/NetworkSetupIds.h"
#include "platform/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

class NeuronCommandsLive : public nettest::NetworkSetupTest {
protected:
    NeuronCommandsLive()
    {
        view.hide();
        ShowLive(view);
    }
    void Run(UINT id) { ASSERT_TRUE(view.OnCmdMsg(id, nullptr)) << id; }
    QPoint Global(CPoint layout) const
    {
        const CPoint s = view.GetScrollPosition();
        return view.mapToGlobal(QPoint(layout.x - s.x, layout.y - s.y));
    }
    void ClickLayout(CPoint layout) { ClickAt(Global(layout)); }
    void ShootView(const char* name) { ShootLive(view, ShotPath(name)); }
    // Shows a modal dialog the command opened, as a user finds it, checks that it fits.
    static void ShowDialog(CDialog& dlg)
    {
        ShowLive(dlg);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(screen.contains(dlg.frameGeometry())) << dlg.windowTitle().toStdString();
        EXPECT_FALSE(dlg.ScreenFit().IsScrolling()) << dlg.windowTitle().toStdString();
    }
};

TEST_F(NeuronCommandsLive, PlaceArrangeZapAndDelete)
{
    Run(ID_NET_MULTI_ADD_PLACEABLE);
    ClickLayout(CPoint(400, 300));
    ClickLayout(CPoint(500, 350));
    ClickLayout(CPoint(600, 250));
    PressKey("Escape");
    EXPECT_EQ(Data().m_circuit.NeuronCount(), 5);
    ShootView("network-neurons-1-placed.png");

    // Autoarrange: the warning answered, three more asked for with the keys.
    ui.ExpectMessage(QStringLiteral("Warning: Autoarrange will re-arrange existing neural circuits. If you do not "
                                    "want this, Cancel, and select Placeable."));
    ui.ScriptDialog([](CDialog& dlg) {
        ShowDialog(dlg);
        TypeInto(dlg.GetDlgItem(CNetworkMultiAddNeuron::IDC_COUNT), QStringLiteral("3"), nullptr);
        ShootLive(dlg, ShotPath("network-neurons-2-multi-add.png"));
        PressKey("Return");
        EXPECT_TRUE(dlg.HasEnded());
        return IDCANCEL;
    });
    Run(ID_NET_MULTI_ADD_AUTOARRANGE);
    EXPECT_EQ(Data().m_circuit.NeuronCount(), 8);
    ShootView("network-neurons-3-arranged.png");

    // Zap: neuron 3 picked with the mouse; the context form on neuron 4.
    Run(ID_NET_ZAP);
    ClickLayout(N(2).GetCentre());
    EXPECT_EQ(N(2).m_bZapped, 1);
    Run(ID_NET_CTX_ZAP);
    ClickLayout(N(3).GetCentre());
    EXPECT_EQ(N(3).m_bZapped, 1);
    ShootView("network-neurons-4-zapped.png");

    // Multi-delete: clicks on neurons 8 and 7, then a click on empty ground ends it.
    Run(ID_NET_MULTI_DELETE_NEURONS);
    ClickLayout(N(7).GetCentre());
    ClickLayout(N(6).GetCentre());
    ClickLayout(CPoint(700, 550));
    ClickLayout(N(5).GetCentre());
    EXPECT_EQ(Data().m_circuit.NeuronCount(), 6);
    ShootView("network-neurons-5-multi-deleted.png");

    // Select Neurons: the list typed, Enter.
    ui.ScriptDialog([](CDialog& dlg) {
        ShowDialog(dlg);
        TypeInto(dlg.GetDlgItem(CNetworkSelectNeurons::IDC_LIST), QStringLiteral("1 3-4"), nullptr);
        ShootLive(dlg, ShotPath("network-neurons-6-select.png"));
        PressKey("Return");
        return IDCANCEL;
    });
    Run(ID_NET_SELECT_NEURONS);
    EXPECT_EQ(Data().m_circuit.GetSelectedNeurons(), (std::vector<int>{0, 2, 3}));
    Run(ID_NET_AUTO_COLOUR);
    ShootView("network-neurons-7-selected-coloured.png");

    // Delete all: No with the mouse keeps the circuit; Yes with Enter leaves one neuron.
    ui.ScriptDialog([](CDialog& dlg) {
        ShowDialog(dlg);
        ShootLive(dlg, ShotPath("network-neurons-8-delete-all.png"));
        ClickOn(dlg.GetDlgItem(IDCANCEL));
        EXPECT_TRUE(dlg.HasEnded());
        return IDOK;
    });
    Run(ID_NET_DELETE_ALL_NEURONS);
    EXPECT_EQ(Data().m_circuit.NeuronCount(), 6);
    ui.ScriptDialog([](CDialog& dlg) {
        ShowDialog(dlg);
        PressKey("Return");
        return IDCANCEL;
    });
    Run(ID_NET_DELETE_ALL_NEURONS);
    EXPECT_EQ(Data().m_circuit.NeuronCount(), 1);
    ShootView("network-neurons-9-deleted-all.png");
}

TEST_F(NeuronCommandsLive, MatrixBuilder)
{
    using Mx = CNetworkMatrixSetup;
    ui.ScriptDialog([](CDialog& dlg) {
        ShowDialog(dlg);
        ShootLive(dlg, ShotPath("network-matrix-1-question.png"));
        ClickOn(dlg.GetDlgItem(IDOK));
        return IDCANCEL;
    });
    ui.ExpectMessage(QStringLiteral("Please enter an integer between 1 and 10000."));
    ui.ScriptDialog([](CDialog& dlg) {
        ShowDialog(dlg);
        TypeInto(dlg.GetDlgItem(Mx::IDC_ROWS), QStringLiteral("0"));
        ClickOn(dlg.GetDlgItem(IDOK));
        EXPECT_FALSE(dlg.HasEnded());
        TypeInto(dlg.GetDlgItem(Mx::IDC_ROWS), QStringLiteral("4"));
        TypeInto(dlg.GetDlgItem(Mx::IDC_COLUMNS), QStringLiteral("6"));
        ClickOn(dlg.GetDlgItem(Mx::IDC_RECIPROCAL));
        ClickOn(dlg.GetDlgItem(Mx::IDC_NONSPIKING));
        EXPECT_FALSE(dlg.GetDlgItem(Mx::IDC_DELAY)->isEnabled());
        ClickOn(dlg.GetDlgItem(Mx::IDC_SPIKING));
        ClickRow(static_cast<QListWidget*>(dlg.GetDlgItem(Mx::IDC_TYPES)), 1);
        TypeInto(dlg.GetDlgItem(Mx::IDC_DELAY), QStringLiteral("2"));
        ShootLive(dlg, ShotPath("network-matrix-2-dialog.png"));
        ClickOn(dlg.GetDlgItem(IDOK));
        EXPECT_TRUE(dlg.HasEnded());
        return IDCANCEL;
    });
    Run(ID_NET_NEURON_MATRIX);
    ASSERT_EQ(Data().m_circuit.NeuronCount(), 24);
    // 4 rows of 5 pairs and 6 columns of 3 pairs, both ways.
    EXPECT_EQ(Data().m_circuit.m_cxList.GetSize(), 2 * (4 * 5 + 6 * 3));
    EXPECT_EQ(Cx(0).m_nType, 1);
    ShootView("network-matrix-3-built.png");

    // Escape in the dialog cancels: the circuit stays.
    ui.ScriptDialog([](CDialog& dlg) {
        ShowDialog(dlg);
        ClickOn(dlg.GetDlgItem(IDOK));
        return IDCANCEL;
    });
    ui.ScriptDialog([](CDialog& dlg) {
        ShowDialog(dlg);
        PressKey("Escape");
        EXPECT_TRUE(dlg.HasEnded());
        return IDOK;
    });
    Run(ID_NET_NEURON_MATRIX);
    EXPECT_EQ(Data().m_circuit.NeuronCount(), 24);
}

} // namespace
