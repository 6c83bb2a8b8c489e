// "Randomize Connexion Strength": the network's fractions shown in percent and stored back
// divided by 100, the lower limit below the upper one, the S.D. range, and which edits the
// distribution enables.
#include "modelbase/BaseTestSupport.h"
#include "tests/WidgetDriving.h"

#include "models/network/core/NetworkData.h"
#include "models/network/dialogs/RandomPartialBlock.h"
#include "platform/Controls.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace {

using RandomBlock = CRandomPartialBlock;

// Runs the real command on a two-neuron network, with a script acting as the user inside its modal
// dialog. Run queues the script, starts the command and returns whether it ended with OK. Checks
// on the widgets therefore belong inside the script, while the stored parameters are checked after
// Run returns. The limits and the S.D. are validated when OK is pressed, and a refusal leaves the
// dialog open.
class RandomStrengthDlgTest : public basetest::BaseTest {
protected:
    RandomStrengthDlgTest()
    {
        // Two neurons let a test add connexions in both directions. The parameters are set before
        // a dialog opens and all differ, so an edit showing the wrong one is noticed.
        net.m_editing.AddNeuron(50, 50);
        net.m_editing.AddNeuron(150, 50);
        net.m_params.m_dRandomUpper = 0.6;
        net.m_params.m_dRandomLower = 0.2;
        net.m_params.m_dRandomSD = 0.05;
        net.m_params.m_strRandomLetters[1] = QStringLiteral("bd");
    }
    // Runs the command's dialog; the script types into it and presses OK (which must close it).
    bool Run(std::function<void(RandomBlock&)> script)
    {
        // The script has to be queued before the command runs, because the dialog is modal and the
        // call below does not return until it has ended. The cast relies on the command opening
        // this dialog first.
        ui.ScriptDialog([script](CDialog& dialog) {
            auto& dlg = static_cast<RandomBlock&>(dialog);
            ShowActive(&dlg);
            script(dlg);
            // A script that leaves the dialog open counts as Cancel, so a refused OK makes Run
            // return false.
            return dlg.HasEnded() ? dlg.EndCode() : IDCANCEL;
        });
        return SpecifyNetworkRandomStrength(net, nullptr);
    }
    static QLineEdit* Line(RandomBlock& dlg, int id) { return GetDlgItemAs<QLineEdit>(&dlg, id); }
    static void Type(RandomBlock& dlg, int id, const char* text)
    {
        TypeAndLeave(Line(dlg, id), QString::fromUtf8(text));
    }
    static void Click(RandomBlock& dlg, int id) { GetDlgItemAs<QAbstractButton>(&dlg, id)->click(); }

    CNetworkData net;
};

TEST_F(RandomStrengthDlgTest, ShowsPercentAndStoresFractions)
{
    // The texts are copied out while the dialog exists and compared after it has gone.
    QString upper, lower, sd, nonSpiking;
    EXPECT_TRUE(Run([&](RandomBlock& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Randomize Connexion Strength"));
        upper = Line(dlg, RandomBlock::IDC_UPPER)->text();
        lower = Line(dlg, RandomBlock::IDC_LOWER)->text();
        sd = Line(dlg, RandomBlock::IDC_SD)->text();
        nonSpiking = Line(dlg, RandomBlock::IDC_NONSPIKING)->text();
        // Limits of 49.9 and 50 are only 0.1 apart, which shows that fractions of a percent
        // survive the division: 49.9 is stored as 0.499.
        Type(dlg, RandomBlock::IDC_LOWER, "49.9");
        Type(dlg, RandomBlock::IDC_UPPER, "50");
        Type(dlg, RandomBlock::IDC_SPIKING, "ac");
        Click(dlg, IDOK);
    }));
    EXPECT_EQ(upper, QStringLiteral("60"));
    EXPECT_EQ(lower, QStringLiteral("20"));
    EXPECT_EQ(sd, QStringLiteral("5"));
    EXPECT_EQ(nonSpiking, QStringLiteral("bd"));
    EXPECT_DOUBLE_EQ(net.m_params.m_dRandomLower, 0.499);
    EXPECT_DOUBLE_EQ(net.m_params.m_dRandomUpper, 0.5);
    // The S.D. was shown as 5 and not edited, so the trip through percent must give 0.05 back.
    EXPECT_DOUBLE_EQ(net.m_params.m_dRandomSD, 0.05);
    EXPECT_EQ(net.m_params.m_strRandomLetters[0], QStringLiteral("ac"));
}

TEST_F(RandomStrengthDlgTest, TheLowerLimitMustBeBelowTheUpper)
{
    EXPECT_FALSE(Run([&](RandomBlock& dlg) {
        // Equal limits are refused as well: the lower one has to be strictly smaller.
        Type(dlg, RandomBlock::IDC_LOWER, "50");
        Type(dlg, RandomBlock::IDC_UPPER, "50");
        ui.ExpectMessage(QStringLiteral("Lower % must be less than Upper %."));
        Click(dlg, IDOK);
        EXPECT_FALSE(dlg.HasEnded());
        EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONEXCLAMATION));
    }));
    // Nothing typed before a refused OK may reach the network.
    EXPECT_DOUBLE_EQ(net.m_params.m_dRandomLower, 0.2);
    EXPECT_DOUBLE_EQ(net.m_params.m_dRandomUpper, 0.6);
}

TEST_F(RandomStrengthDlgTest, AnSDAbove50IsRefused)
{
    EXPECT_TRUE(Run([&](RandomBlock& dlg) {
        // The S.D. edit is disabled until the normal distribution is chosen.
        Click(dlg, RandomBlock::IDC_NORMAL);
        Type(dlg, RandomBlock::IDC_SD, "60");
        // The message is queued after the typing, so it is pressing OK that must raise it, not
        // leaving the edit.
        ui.ExpectMessage(QStringLiteral("Please enter a number between 0 and 50."));
        Click(dlg, IDOK);
        EXPECT_FALSE(dlg.HasEnded());
        // The upper bound belongs to the range, so 50 is accepted and stored as 0.5.
        Type(dlg, RandomBlock::IDC_SD, "50");
        Click(dlg, IDOK);
    }));
    EXPECT_DOUBLE_EQ(net.m_params.m_dRandomSD, 0.5);
    EXPECT_EQ(net.m_params.m_nRandomMode, 2);
}

TEST_F(RandomStrengthDlgTest, TheDistributionEnablesItsEdits)
{
    Run([&](RandomBlock& dlg) {
        const auto enabled = [&dlg](int id) { return dlg.GetDlgItem(id)->isEnabled(); };
        // The dialog opens in mode 0, which uses the two limits and not the S.D. The labels follow
        // their edits.
        EXPECT_TRUE(enabled(RandomBlock::IDC_UPPER));
        EXPECT_TRUE(enabled(RandomBlock::IDC_LOWER_LABEL));
        EXPECT_FALSE(enabled(RandomBlock::IDC_SD));
        EXPECT_FALSE(enabled(RandomBlock::IDC_SD_LABEL));
        Click(dlg, RandomBlock::IDC_NORMAL);
        EXPECT_TRUE(enabled(RandomBlock::IDC_SD));
        EXPECT_FALSE(enabled(RandomBlock::IDC_UPPER));
        EXPECT_FALSE(enabled(RandomBlock::IDC_LOWER));
        EXPECT_FALSE(enabled(RandomBlock::IDC_UPPER_LABEL));
        // The log distribution takes the limits again, like mode 0.
        Click(dlg, RandomBlock::IDC_LOG);
        EXPECT_TRUE(enabled(RandomBlock::IDC_LOWER));
        EXPECT_FALSE(enabled(RandomBlock::IDC_SD));
        Click(dlg, IDCANCEL);
    });
    // Two other distributions were clicked before Cancel, and neither may be stored.
    EXPECT_EQ(net.m_params.m_nRandomMode, 0);
}

// OK gives every connexion of a listed type a new factor in the range, the others 1.
TEST_F(RandomStrengthDlgTest, OKDrawsTheFactorsAgain)
{
    // Type indexes count from 0 for the letter a, so 2 is c and 3 is d.
    net.m_editing.AddConnexion(0, 1)->m_nType = 2;
    net.m_editing.AddConnexion(1, 0)->m_nType = 3;
    Run([&](RandomBlock& dlg) {
        Type(dlg, RandomBlock::IDC_SPIKING, "c");
        Click(dlg, IDOK);
    });
    const double r = net.m_circuit.m_cxList.At(0)->m_dRandomFactor;
    // The draw is random, so just its range can be checked. As the upper limit is below 1, a
    // factor in this range cannot be the value left for unlisted types.
    EXPECT_GE(r, 0.2);
    EXPECT_LT(r, 0.6);
    // The letter d is on the non-spiking list "bd", yet this connexion keeps 1: that list does not
    // apply to it.
    EXPECT_EQ(net.m_circuit.m_cxList.At(1)->m_dRandomFactor, 1.0);
}

} // namespace
