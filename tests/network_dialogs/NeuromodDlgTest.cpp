// The neuromodulator types window: the multiplier's two branches and its ceiling, the base
// multiplier of 1, the release profile, the target lists, the graphs' ranges, and curves
// drawn without touching the running type.
#include "SynapseDlgFixture.h"

#include "models/network/dialogs/NetworkNeuromodDlg.h"

#include <algorithm>
#include <cmath>

using namespace dlgtest;

namespace {

using Mod = CNetworkNeuromodDlg;

// The notice is compared with this text as a whole, so its line breaks and the space before the
// bracket count too.
const char* const kBaseOne = "Do NOT set the base multiplier = 1.\nThis would produce no modulation and so will be "
                             "adjusted to 0.99 at run-time.\n (A value of 1 would cause a divide-by-zero error.)";

// Tests enter values through the dialog's controls and then look at the type in the network or at
// the points of the graph drawn from it.
class NeuromodDlgTest : public SynapseDlgTest<Mod> {
protected:
    CNetworkNeuromodSynapse& Type(int i) { return editor.network.m_types.m_neuromodTypes[size_t(i)]; }
    // The multiplier at concentrations 1, 2, ... 100.
    std::vector<std::pair<double, double>> Multipliers()
    {
        // The order matters: the graph part is opened, the multiplier graph is chosen, and only
        // then is the range set, because choosing a graph sets a range of its own. Entry i belongs
        // to concentration i + 1.
        Expand();
        Click(Mod::IDC_PROFILE_GRAPH + 1);
        GraphOver(1, 100);
        return Points();
    }
};

TEST_F(NeuromodDlgTest, ANewTypeRisesLinearlyToTheKneeThenTendsToItsMaximum)
{
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Neuromodulator"));
    EXPECT_EQ(dlg->GetDlgItemText(Mod::IDC_ACTUAL), QStringLiteral("1.50"));
    // Up to the knee the multiplier is 1 + 0.5c, which gives 1.5 at 1 and 4 at 6. Above it the
    // curve is tanh(0.5c - 3) + 4: about 4.46 at 7, and practically 5 at 100. At 6 the tanh is 0,
    // so the two branches meet without a jump.
    const auto m = Multipliers(); // k1 = 0.5, k2 = 6
    EXPECT_NEAR(m[0].second, 1.5, 1e-6);
    EXPECT_NEAR(m[5].second, 4, 1e-6) << "the knee, maximum - 1";
    EXPECT_NEAR(m[6].second, std::tanh(0.5 * 7 - 3) + 4, 1e-6);
    EXPECT_NEAR(m[99].second, 5, 1e-6);
    EXPECT_TRUE(Edit(Mod::IDC_MAX)->isEnabled());
    EXPECT_TRUE(dlg->GraphDataAsText().startsWith(QStringLiteral("conc\tmult\n")));
}

TEST_F(NeuromodDlgTest, ABaseBelowOneDownRegulatesAndHasNoMaximum)
{
    Enter(Mod::IDC_BASE, QStringLiteral("0.5"));
    // Below 1 the multiplier falls with the concentration, 0.5 at 1 and 0.25 at 2, so a maximum
    // would have no meaning and its edit is disabled.
    EXPECT_FALSE(Edit(Mod::IDC_MAX)->isEnabled());
    EXPECT_EQ(dlg->GetDlgItemText(Mod::IDC_ACTUAL), QStringLiteral("0.50"));
    const auto m = Multipliers();
    EXPECT_NEAR(m[0].second, 0.5, 1e-6);
    EXPECT_NEAR(m[1].second, 0.25, 1e-6);
}

TEST_F(NeuromodDlgTest, ABaseOfOneIsNoticedAndBecomesJustBelowOne)
{
    // The answer is scripted before the value is entered, because the notice comes up and closes
    // inside Enter. It also ticks the box that stops the notice from being shown again, which the
    // end of this test relies on.
    ui.ScriptDialog([](CDialog& notice) {
        EXPECT_EQ(notice.windowTitle(), QStringLiteral("Notification"));
        EXPECT_EQ(notice.GetDlgItemText(CNotifyNoShowAgain::IDC_TEXT), QString::fromUtf8(kBaseOne));
        static_cast<QAbstractButton*>(notice.GetDlgItem(CNotifyNoShowAgain::IDC_NOSHOWAGAIN))->click();
        notice.ClickButton(IDOK);
        return IDOK;
    });
    Enter(Mod::IDC_BASE, QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(Type(0).m_dBaseMultiplier, 0.99);
    // The edit has to show the adjusted value too, or it would disagree with the type.
    EXPECT_DOUBLE_EQ(Edit(Mod::IDC_BASE)->Value(), 0.99);
    for (const auto& [c, y] : Multipliers())
        EXPECT_TRUE(std::isfinite(y)) << c;
    // Silenced: the next one only adjusts.
    Enter(Mod::IDC_BASE, QStringLiteral("2"));
    // The detour through 2 makes this a real change. Without it the type would still hold 0.99
    // from the first time, and the check below would prove nothing.
    Enter(Mod::IDC_BASE, QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(Type(0).m_dBaseMultiplier, 0.99);
}

TEST_F(NeuromodDlgTest, TheDoubleExponentialProfilePeaksAtOne)
{
    Expand();
    // A new type has the single exponential profile, which does not use the rise.
    EXPECT_FALSE(Edit(Mod::IDC_RISE)->isEnabled());
    EXPECT_TRUE(dlg->GraphDataAsText().startsWith(QStringLiteral("ms\tEffect\n")));
    Click(Mod::IDC_SINGLE_EXP + 1);
    EXPECT_TRUE(Edit(Mod::IDC_RISE)->isEnabled());
    double top = 0;
    for (const auto& [t, y] : Points())
        top = std::max(top, y);
    EXPECT_LE(top, 1 + 1e-6);
    // The top of the samples may lie slightly beside the true peak, so it is only asked to come
    // within 0.01 of 1. It must not go above 1, which shows that the profile is scaled to its
    // peak.
    EXPECT_GT(top, 0.99);
    // Decay 3 ms, rise 0.9 ms: the peak at ln(3 / 0.9) x 2.7 / 2.1, about 1.548 ms.
    const double peak = std::log(3 / 0.9) * 2.7 / 2.1;
    EXPECT_NEAR(peak, 1.548, 5e-4);
    // 100 points over 1.98 ms lie 0.02 ms apart. The true peak falls halfway between points 49 and
    // 50, each 0.01 ms away from it, so either may be the highest.
    GraphOver(peak - 0.99, peak + 0.99);
    const auto near = Points();
    // The last point is compared with the profile function itself, where 0.3 times the decay of 3
    // gives the rise of 0.9 ms.
    EXPECT_NEAR(near[99].second, SpikeProfile(peak + 0.99, 3, 0.3, true), 1e-6);
    size_t highest = 0;
    for (size_t k = 1; k < near.size(); ++k)
        if (near[k].second > near[highest].second)
            highest = k;
    EXPECT_TRUE(highest == 49 || highest == 50) << "the sampled peak lies at the middle: " << highest;
}

TEST_F(NeuromodDlgTest, LetterTargetsAreCleanedAndChannelNamesKeptAsTyped)
{
    ui.ExpectMessage(QStringLiteral("Illegal characters and/or duplicates have been excluded."));
    // The letters a, a, b, the digit 2 and the letter c: the leading run of letters, once each.
    TypeAndLeave(Line(Mod::IDC_SPIKING_TARGETS), QStringLiteral("aab2c"));
    // The second a is a duplicate, and the run of letters ends at the 2, so the c behind it is
    // lost although it is a letter.
    EXPECT_EQ(Type(0).m_strSpikingTargets, QStringLiteral("ab"));
    EXPECT_EQ(Line(Mod::IDC_SPIKING_TARGETS)->text(), QStringLiteral("ab"));
    // A list that needs no cleaning is stored as typed, and no message is queued for it.
    TypeAndLeave(Line(Mod::IDC_ELECTRICAL_TARGETS), QStringLiteral("cd"));
    EXPECT_EQ(Type(0).m_strElectricalTargets, QStringLiteral("cd"));
    TypeAndLeave(Line(Mod::IDC_SPIKING_TARGETS), QString());
    EXPECT_EQ(Type(0).m_strSpikingTargets, QString()) << "an empty list, silently";
    TypeAndLeave(Line(Mod::IDC_CHANNEL_TARGETS), QStringLiteral("Na K 2"));
    EXPECT_EQ(Type(0).m_strChannelTargets, QStringLiteral("Na K 2"));
    // The window reports an edit to its editor with the kind of synapse and the index of the type,
    // here type 0.
    EXPECT_EQ(editor.edits.back(), std::make_pair(int(SynapseTypeTables::KindNeuromod), 0));
}

TEST_F(NeuromodDlgTest, EachGraphSetsItsRange)
{
    Expand();
    EXPECT_DOUBLE_EQ(dlg->Graph().m_xMin, -1);
    // The right end fits seven decays plus 1: 7 x 3 + 1 = 22 for a new type, and 36 once the decay
    // is 5.
    EXPECT_DOUBLE_EQ(dlg->Graph().m_xMax, 22);
    Click(Mod::IDC_PROFILE_GRAPH + 1);
    EXPECT_DOUBLE_EQ(dlg->Graph().m_xMin, 0);
    EXPECT_DOUBLE_EQ(dlg->Graph().m_xMax, 10);
    // The decay is changed while the multiplier graph is showing. The profile's range must be
    // worked out afresh when that graph is chosen again, not restored from before.
    Enter(Mod::IDC_DECAY, QStringLiteral("5"));
    Click(Mod::IDC_PROFILE_GRAPH);
    EXPECT_DOUBLE_EQ(dlg->Graph().m_xMin, -1);
    EXPECT_DOUBLE_EQ(dlg->Graph().m_xMax, 36);
}

TEST_F(NeuromodDlgTest, DrawingLeavesTheRunningTypeAlone)
{
    Type(0).InitForRun(0.1);
    Type(0).m_dReleased = 2;
    Type(0).UpdateMultiplier();
    // The type is put into the state of a run first, and its multiplier is remembered before the
    // window draws anything.
    const double running = Type(0).m_dMultiplier;
    Expand();
    Click(Mod::IDC_PROFILE_GRAPH + 1);
    Enter(Mod::IDC_MAX, QStringLiteral("8"));
    // The graph runs through many concentrations. Had it used the type's own fields for them, the
    // released amount would no longer be 2 and a run in progress would be disturbed.
    EXPECT_DOUBLE_EQ(Type(0).m_dReleased, 2);
    EXPECT_DOUBLE_EQ(Type(0).m_dMultiplier, running);
}

} // namespace
