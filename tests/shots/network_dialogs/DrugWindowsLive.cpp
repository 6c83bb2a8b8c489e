// The network's drug, tonic-input and randomisation windows on an X server, driven with
// real mouse clicks and key presses (xdotool), then photographed: run by
// scripts/network-dialog-shots.sh, which starts the server at 1366 x 768. Not a test.
#include "network_dialogs/SynapseDlgFixture.h"
#include "shots/LiveInput.h"
#include "shots/ShotsFolder.h"

#include "controls/EditListCtrl.h"
#include "models/network/dialogs/NetworkDrugTimeStrength.h"
#include "models/network/dialogs/NetworkDrugs.h"
#include "models/network/dialogs/NetworkNeuronRandomPropsDlg.h"
#include "models/network/dialogs/NetworkTonicInputSub.h"
#include "platform/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Each test gets a fresh editor whose default network the window works on. A test shows its
// window, drives it with real input, photographs it and then compares the network, or the window's
// edited copy, with what was typed.
class DrugWindowsLive : public basetest::BaseTest {
protected:
    DrugWindowsLive() { editor.network.CreateDefaultNetwork(); }
    // Shows the window at the top left of the screen, active, as a user finds it.
    void Show(CDialog& dlg)
    {
        dlg.InitDialog();
        ShowLive(dlg);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The fit is checked only once the window has been moved and exposed, when its frame is
        // known. A failure names the window by its title and does not stop the test, so the
        // picture is still taken.
        EXPECT_TRUE(screen.contains(dlg.frameGeometry())) << dlg.windowTitle().toStdString();
        EXPECT_FALSE(dlg.ScreenFit().IsScrolling()) << dlg.windowTitle().toStdString();
    }
    void Shoot(CDialog& dlg, const char* name) { ShootLive(dlg, ShotPath(name)); }
    QWidget* Item(CDialog& dlg, int id) { return dlg.GetDlgItem(id); }

    dlgtest::FakeEditor editor;
};

TEST_F(DrugWindowsLive, DrugDefinition)
{
    using D = CNetworkDrugs;
    D dlg(editor);
    Show(dlg);
    // Control IDs run by row: name and channels step by 1, the action buttons by 4. Row 5 with
    // choice 1 is therefore IDC_ACTION + 21.
    TypeInto(Item(dlg, D::IDC_NAME + 5), QStringLiteral("ouabain"));
    TypeInto(Item(dlg, D::IDC_CHANNELS + 5), QStringLiteral("Pmp"));
    ClickOn(Item(dlg, D::IDC_ACTION + 4 * 5 + 1));
    // The message is announced before the click that raises it. OK is refused and the window stays
    // open, so the action can be changed to choice 0 and confirmed later.
    ui.ExpectMessage(
        QStringLiteral("A drug cannot Activate the Na/K pump (Block or Modulate choice must be selected)."));
    ClickOn(Item(dlg, IDOK));
    EXPECT_FALSE(dlg.HasEnded());
    ClickOn(Item(dlg, D::IDC_ACTION + 4 * 5));
    ClickOn(Item(dlg, D::IDC_ACTION + 4 * 6 + 2)); // a modulating row shows its type
    Shoot(dlg, "network-drug-definition.png");
    PressKey("Return");
    EXPECT_TRUE(dlg.HasEnded());
    EXPECT_EQ(dlg.Edited()[5].name, QStringLiteral("ouabain"));
    EXPECT_EQ(dlg.Edited()[6].action, NetworkDrug::kModulate);
}

TEST_F(DrugWindowsLive, TimedApplication)
{
    using T = CNetworkDrugTimeStrength;
    T dlg(editor);
    Show(dlg);
    ClickOn(Item(dlg, T::IDC_AUTO + 1));
    ClickOn(Item(dlg, T::IDC_REPEAT + 1));
    // The typed 0.05 is stored as 50, a factor of 1000. TypeInto leaves the field with Tab, and
    // the value is in the network by the time it is checked below.
    TypeInto(Item(dlg, T::IDC_ON + 1), QStringLiteral("0.05"));
    TypeInto(Item(dlg, T::IDC_STRENGTH + 1), QStringLiteral("0.6"));
    ClickOn(Item(dlg, T::IDC_AUTO + T::kTtxRow));
    EXPECT_EQ(editor.network.m_params.m_drugs[1].timed, 1);
    EXPECT_DOUBLE_EQ(editor.network.m_params.m_drugs[1].onTime, 50);
    // Row 1 had both Auto and Repeat clicked, the TTX row only Auto, so only row 1 has its gap
    // field enabled.
    EXPECT_TRUE(Item(dlg, T::IDC_GAP + 1)->isEnabled());
    EXPECT_FALSE(Item(dlg, T::IDC_GAP + T::kTtxRow)->isEnabled());
    Shoot(dlg, "network-drug-timing.png");
    // The edits have already reached the network while the window was open, so cancelling has to
    // put them back: timed returns from 1 to 0 and strength from the typed 0.6 to 1.0.
    PressKey("Escape"); // Cancel: back to the values at opening
    EXPECT_EQ(editor.closed.size(), 1u);
    EXPECT_EQ(editor.network.m_params.m_drugs[1].timed, 0);
    EXPECT_DOUBLE_EQ(editor.network.m_params.m_drugs[1].strength, 1.0);
}

TEST_F(DrugWindowsLive, TonicInput)
{
    using T = CNetworkTonicInputSub;
    CNetworkNeuron& neuron = *editor.network.m_circuit.Neuron(1);
    T dlg(editor, neuron);
    Show(dlg);
    ClickRow(GetDlgItemAs<QListWidget>(&dlg, T::IDC_TYPES), 2);
    TypeInto(Item(dlg, T::IDC_FREQUENCY), QStringLiteral("20"));
    // The neuron keeps an interval, not the frequency: 1000 / 20 = 50. It lands at index 2 because
    // row 2 of the list was selected first.
    EXPECT_DOUBLE_EQ(neuron.m_dSpontInterval[2], 50);
    ClickOn(Item(dlg, T::IDC_OU_CURRENT));
    ClickOn(Item(dlg, T::IDC_ACTIVATE1));
    EXPECT_EQ(neuron.m_bOUCurrent, 1);
    dlg.FillSpontaneousInputList();
    Shoot(dlg, "network-tonic-input.png");
    ClickOn(Item(dlg, T::IDC_CLOSE));
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(DrugWindowsLive, Randomisation)
{
    using R = CNetworkNeuronRandomPropsDlg;
    CNetworkNeuron& neuron = *editor.network.m_circuit.Neuron(0);
    // The channels are added before the window is built, so its table has a row 0 to edit. That
    // row belongs to m_channels[0], as the last check shows.
    neuron.AddFastNaChannel()->m_strShortName = QStringLiteral("NaP");
    neuron.AddFastNaChannel()->m_strShortName = QStringLiteral("Kdr");
    R dlg(editor);
    Show(dlg);
    ClickOn(Item(dlg, R::IDC_USE + 3));
    // The CV fields step by 2 IDs per row while the Use boxes step by 1, so both lines address row
    // 3, the threshold.
    TypeInto(Item(dlg, R::IDC_CV + 2 * 3), QStringLiteral("10"));
    CEditListCtrl& list = dlg.ChannelList();
    ClickCell(&list, list.model()->index(0, R::kColCV));
    ui.ExpectMessage(QStringLiteral("The % Coefficient of Variation must be in the range 0 - 100"));
    // This types straight into the cell that the click opened. 150 is above the limit, so Return
    // brings up the expected message and the cell is set to 100.
    Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("150")});
    PressKey("Return");
    EXPECT_EQ(list.item(0, R::kColCV)->text(), QStringLiteral("100"));
    Shoot(dlg, "network-randomise.png");
    ClickOn(Item(dlg, IDOK));
    EXPECT_TRUE(dlg.HasEnded());
    // Percentages are stored as fractions: 10 becomes 0.1 and the limited 100 becomes 1.0.
    EXPECT_DOUBLE_EQ(neuron.m_dVariation[BaseNeuronParams::kThreshold], 0.1);
    EXPECT_DOUBLE_EQ(neuron.m_channels[0]->m_dCondVariation, 1.0);
}

} // namespace
