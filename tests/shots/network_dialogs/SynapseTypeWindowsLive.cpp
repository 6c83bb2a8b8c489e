// The network's four synapse-type windows on an X server, driven with real mouse clicks
// and key presses (xdotool), then photographed with their graphs: run by
// scripts/network-dialog-shots.sh, which starts the server at 1366 x 768. Not a test.
#include "network_dialogs/SynapseDlgFixture.h"
#include "shots/LiveInput.h"
#include "shots/ShotsFolder.h"

#include "models/network/dialogs/NetworkElecSynDlg.h"
#include "models/network/dialogs/NetworkNeuromodDlg.h"
#include "models/network/dialogs/NetworkNonSpikingSynDlg.h"
#include "models/network/dialogs/NetworkSpikingSynDlg.h"
#include "platform/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// The four tests take the same path: open a window, unfold its graph, pick an option, type a value
// and photograph the result. Values are checked in the editor's network while the window is still
// open, because edits are written there at once and not on closing.
class SynapseTypeWindowsLive : public basetest::BaseTest {
protected:
    // The caller owns the window through a local pointer, so it is destroyed before the fixture's
    // editor that it was built on.
    template <class Dlg> std::unique_ptr<Dlg> Open()
    {
        auto dlg = std::make_unique<Dlg>(editor);
        dlg->InitDialog();
        ShowLive(*dlg);
        return dlg;
    }
    // Expects the window to open folded, since a single click must leave m_bExpanded at 1. The fit
    // on the screen is checked after unfolding and a pause, when the graph has been added to the
    // window's size.
    void ShowGraph(CSynapseTypeDlg& dlg)
    {
        ClickOn(dlg.GetDlgItem(CShrinkingDlg::IDC_EXPANDED));
        EXPECT_EQ(dlg.m_bExpanded, 1);
        Wait(300);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(screen.contains(dlg.frameGeometry()));
        EXPECT_FALSE(dlg.ScreenFit().IsScrolling());
    }
    void Shoot(CSynapseTypeDlg& dlg, const char* name) { ShootLive(dlg, ShotPath(name)); }
    QWidget* Item(CDialog& dlg, int id) { return dlg.GetDlgItem(id); }

    dlgtest::FakeEditor editor;
};

TEST_F(SynapseTypeWindowsLive, Electrical)
{
    using D = CNetworkElecSynDlg;
    auto dlg = Open<D>();
    // Row 1 is selected before anything is typed, so the edit goes to electrical type 1. The other
    // tests leave the selection alone and change type 0.
    ClickRow(GetDlgItemAs<QListWidget>(dlg.get(), D::IDC_TYPES), 1);
    EXPECT_EQ(dlg->CurrentType(), 1);
    ShowGraph(*dlg);
    TypeInto(Item(*dlg, D::IDC_NORMAL), QStringLiteral("20"));
    // The typed 20 is stored as 0.02, a factor of 1000. The conductance in the spiking test is
    // stored as typed.
    EXPECT_DOUBLE_EQ(editor.network.m_types.m_electricalTypes[1].m_dNormalCoupling, 0.02);
    Shoot(*dlg, "network-electrical-types.png");
}

TEST_F(SynapseTypeWindowsLive, Spiking)
{
    using D = CNetworkSpikingSynDlg;
    auto dlg = Open<D>();
    ShowGraph(*dlg);
    // The ID after IDC_SINGLE_EXP is the other button of the pair, which sets m_bDoubleExp to 1.
    ClickOn(Item(*dlg, D::IDC_SINGLE_EXP + 1));
    EXPECT_EQ(editor.network.m_types.m_spikingTypes[0].m_bDoubleExp, 1);
    TypeInto(Item(*dlg, D::IDC_CONDUCTANCE), QStringLiteral("0.7"));
    EXPECT_DOUBLE_EQ(editor.network.m_types.m_spikingTypes[0].m_dMaxG, 0.7);
    Shoot(*dlg, "network-spiking-types.png");
}

TEST_F(SynapseTypeWindowsLive, NonSpiking)
{
    using D = CNetworkNonSpikingSynDlg;
    auto dlg = Open<D>();
    ShowGraph(*dlg);
    // The offset from IDC_DIRECT is the stored model type, so + 1 gives type 1.
    ClickOn(Item(*dlg, D::IDC_DIRECT + 1));
    EXPECT_EQ(editor.network.m_types.m_nonSpikingTypes[0].m_nModelType, 1);
    TypeInto(Item(*dlg, D::IDC_CLEARANCE), QStringLiteral("8"));
    EXPECT_DOUBLE_EQ(editor.network.m_types.m_nonSpikingTypes[0].m_dClearance, 8);
    Shoot(*dlg, "network-non-spiking-types.png");
}

TEST_F(SynapseTypeWindowsLive, Neuromodulator)
{
    using D = CNetworkNeuromodDlg;
    auto dlg = Open<D>();
    ShowGraph(*dlg);
    // This choice changes the window's own m_nGraphType, so the check reads the dialog and not the
    // network.
    ClickOn(Item(*dlg, D::IDC_PROFILE_GRAPH + 1));
    EXPECT_EQ(dlg->m_nGraphType, 1);
    TypeInto(Item(*dlg, D::IDC_MAX), QStringLiteral("8"));
    EXPECT_DOUBLE_EQ(editor.network.m_types.m_neuromodTypes[0].m_dMaxMultiplier, 8);
    Shoot(*dlg, "network-neuromodulator-types.png");
}

} // namespace
