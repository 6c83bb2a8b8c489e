// The spiking chemical synapse types window: the carrier ions and the equilibrium
// potential, the block's equation and its check, the conductance profile and the voltage
// graph with its text, one type copied into another, and the order of the unblock
// potentials.
#include "SynapseDlgFixture.h"

#include "graphs/GraphCopyButton.h"
#include "models/network/dialogs/NetworkSpikingSynDlg.h"

#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cmath>

using namespace dlgtest;

namespace {

using Spk = CNetworkSpikingSynDlg;
using SpkType = CNetworkSpikingSynapse;

// Exercises the window through its widgets and compares the type tables, the labels, the graph's
// text and the notices with worked values. The fixture opens a window on a fresh network for each
// test, and Reopen builds another on the same tables when a test has changed them directly.
// Notices and messages open in the middle of an edit or of the opening, so their answers are
// queued beforehand, in the order in which they will appear. A notice can be silenced for the rest
// of the program, a state that outlives the window and has to be cleared where a test depends on
// seeing it.
const char* const kWhollyCarried = "The current is wholly carried by Na or Ca or a combination, so the equilibrium "
                                   "potential is set by the concentrations of those ions as specified in the Ca or "
                                   "Na control dialog.";
// Shown when the fractions add up to more than 0 but less than 1. The user's potential still
// counts then, so its edit stays enabled.
const char* const kPartlyCarried = "The current is partly carried by Na and/or Ca, so the user-specified equilibrium "
                                   "potential will be affected by the concentrations of those ions as specified in "
                                   "the Ca or Na control dialog.";

class SpikingSynDlgTest : public SynapseDlgTest<Spk> {
protected:
    // Returns a reference into the editor's tables: it shows each edit at once, and a test that
    // needs an earlier state has to take a copy.
    SpkType& Type(int i) { return editor.network.m_types.m_spikingTypes[size_t(i)]; }
    bool EquilibriumEnabled() { return Edit(Spk::IDC_EQUILIBRIUM)->isEnabled(); }
};

TEST_F(SpikingSynDlgTest, FractionsAddingUpToOneLeaveTheEquilibriumToTheIons)
{
    struct Case {
        double na, ca;
        const char* notice; // null: none
        bool equilibriumEnabled;
    };
    // The sums are 1, 0.99999999, 0.999 and 0. The second is 1e-8 short of 1 and still counts as
    // whole, while the third is 1e-3 short and does not.
    const Case cases[] = {
        {0.5, 0.5, kWhollyCarried, false},
        {0.5, 0.49999999, kWhollyCarried, false}, // within 1e-7 of 1
        {0.5, 0.499, kPartlyCarried, true},
        {0, 0, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ca);
        // Without this, a notice silenced earlier would not appear and the answer queued for it
        // would be left over.
        CNotifyNoShowAgain::ClearSuppressed();
        // The fractions are written straight into the table, so no edit reacts to them. The notice
        // comes when the window is opened again, and its answer must be queued before that.
        Type(0).m_dFracNa = c.na;
        Type(0).m_dFracCa = c.ca;
        if (c.notice)
            ExpectNotice(c.notice);
        Reopen();
        EXPECT_EQ(EquilibriumEnabled(), c.equilibriumEnabled);
        EXPECT_EQ(Item(Spk::IDC_EQUILIBRIUM_LABEL)->isEnabled(), c.equilibriumEnabled);
    }
}

TEST_F(SpikingSynDlgTest, TheTypedFractionGivesWayWhenTheSumPassesOne)
{
    ExpectNotice(kPartlyCarried);
    Enter(Spk::IDC_FRACTION_NA, QStringLiteral("0.5"));
    // Two boxes follow from one edit. First 0.5 + 0.7 = 1.2 is too much and the fraction being
    // typed is cut to 1 - 0.5 = 0.5, then the new sum of exactly 1 brings the notice for a wholly
    // carried current.
    ExpectNotice("The sum of the current fraction carried by Na and Ca must be less than or equal to 1. Adjusting");
    ExpectNotice(kWhollyCarried);
    Enter(Spk::IDC_FRACTION_CA, QStringLiteral("0.7"));
    EXPECT_DOUBLE_EQ(Type(0).m_dFracCa, 0.5);
    EXPECT_DOUBLE_EQ(Edit(Spk::IDC_FRACTION_CA)->Value(), 0.5);
    EXPECT_FALSE(EquilibriumEnabled());
    // Notices silenced with their box stay silent until the program ends.
    ui.ScriptDialog([](CDialog& notice) {
        EXPECT_EQ(notice.GetDlgItemText(CNotifyNoShowAgain::IDC_TEXT), QString::fromUtf8(kPartlyCarried));
        // The box is ticked before OK, since OK closes the notice.
        static_cast<QAbstractButton*>(notice.GetDlgItem(CNotifyNoShowAgain::IDC_NOSHOWAGAIN))->click();
        notice.ClickButton(IDOK);
        return IDOK;
    });
    // The sum is now 0.9, so the notice appears once and is silenced. The next two edits give 0.8
    // and 0.7, which would raise it again, but no answer is queued for them.
    Enter(Spk::IDC_FRACTION_NA, QStringLiteral("0.4"));
    Enter(Spk::IDC_FRACTION_NA, QStringLiteral("0.3"));
    Enter(Spk::IDC_FRACTION_NA, QStringLiteral("0.2"));
    EXPECT_TRUE(EquilibriumEnabled());
}

TEST_F(SpikingSynDlgTest, AnEquationNegativeAtAWholePotentialIsRefused)
{
    Click(Spk::IDC_VOLT_DEP);
    Choose(Spk::IDC_EQUATION_TYPE, 2);
    ASSERT_TRUE(Line(Spk::IDC_EQUATION)->isEnabled());
    // Evaluated with g = 1, "g - 1" is 0 everywhere: not negative, so it passes.
    TypeAndLeave(Line(Spk::IDC_EQUATION), QStringLiteral("g - 1"));
    EXPECT_EQ(Type(0).m_strEquation, QStringLiteral("g - 1"));
    // The standard equation is put back so that the refusal below has a known one to return to.
    TypeAndLeave(Line(Spk::IDC_EQUATION), QStringLiteral("g * (1 + 4 / (1 + exp((-45- v) / 3)))"));
    ui.ExpectMessage(
        QStringLiteral("User equation generates a negative conductance, which is not realistic. Resetting equation."));
    // With g = 1 this is -0.01 at every potential, just under the limit that "g - 1" only touches.
    TypeAndLeave(Line(Spk::IDC_EQUATION), QStringLiteral("g - 1.01"));
    const QString standard = QStringLiteral("g * (1 + 4 / (1 + exp((-45- v) / 3)))");
    EXPECT_EQ(Type(0).m_strEquation, standard);
    EXPECT_EQ(Line(Spk::IDC_EQUATION)->text(), standard);
    // At -45 mV the exponential is 1, so the standard equation gives 1 + 4 / 2 = 3. The refused
    // one would give -0.01, so this tells which of them is compiled. The value is changed in
    // place.
    double g = 1;
    Type(0).ApplyVoltageDependence(g, -45);
    EXPECT_DOUBLE_EQ(g, 3) << "the old equation compiled again";
    // The check samples whole potentials from -100 to 100 mV only: a dip below 0 between
    // 0.4 and 0.6 mV passes.
    TypeAndLeave(Line(Spk::IDC_EQUATION), QStringLiteral("g * ((v - 0.5)^2 - 0.01)"));
    // The neighbouring samples, 0 and 1 mV, both give 0.25 - 0.01 = 0.24, while the lowest value,
    // -0.01 at 0.5 mV, falls between them.
    EXPECT_EQ(Type(0).m_strEquation, QStringLiteral("g * ((v - 0.5)^2 - 0.01)"));
    TypeAndLeave(Line(Spk::IDC_EQUATION), standard);
    EXPECT_EQ(Type(0).m_strEquation, standard);
}

TEST_F(SpikingSynDlgTest, SigmoidRelabelsAndRebindsTheBlockEditsLeavingTheLinearValues)
{
    Click(Spk::IDC_VOLT_DEP);
    EXPECT_EQ(dlg->GetDlgItemText(Spk::IDC_FULL_LABEL), QStringLiteral("Full unblock pot (mV)"));
    EXPECT_DOUBLE_EQ(Edit(Spk::IDC_FULL_UNBLOCK)->Value(), -30);
    Choose(Spk::IDC_EQUATION_TYPE, 1);
    EXPECT_EQ(dlg->GetDlgItemText(Spk::IDC_FULL_LABEL), QStringLiteral("Unblock mid-point (mV)"));
    EXPECT_EQ(dlg->GetDlgItemText(Spk::IDC_THRESHOLD_LABEL), QStringLiteral("Unblock inverse slope"));
    // One pair of edits serves both equations. After the switch they write the mid-point and the
    // slope, and the linear pair keeps -30 and -65 for when that equation is chosen again.
    Enter(Spk::IDC_FULL_UNBLOCK, QStringLiteral("-40"));
    Enter(Spk::IDC_THRESHOLD_UNBLOCK, QStringLiteral("6"));
    EXPECT_DOUBLE_EQ(Type(0).m_dMidPoint, -40);
    EXPECT_DOUBLE_EQ(Type(0).m_dInvSlope, 6);
    EXPECT_DOUBLE_EQ(Type(0).m_dSaturation, -30);
    EXPECT_DOUBLE_EQ(Type(0).m_dThreshold, -65);
}

TEST_F(SpikingSynDlgTest, LinearUnblockPotentialsKeepTheirOrder)
{
    Click(Spk::IDC_VOLT_DEP); // threshold -65, full -30
    ui.ExpectMessage(
        QStringLiteral("NOTE: the full unblock potential must be above the threshold unblock potential. Adjusting."));
    // The value typed gives way, not its partner: -70 lies below the threshold of -65, so it
    // becomes -65 + 1 = -64.
    Enter(Spk::IDC_FULL_UNBLOCK, QStringLiteral("-70"));
    EXPECT_DOUBLE_EQ(Type(0).m_dSaturation, -64);
    ui.ExpectMessage(
        QStringLiteral("NOTE: the threshold unblock potential must be below the full unblock potential. Adjusting."));
    // The full potential is now -64, so a threshold of -50 is brought down to -64 - 1 = -65, which
    // is also where it started.
    Enter(Spk::IDC_THRESHOLD_UNBLOCK, QStringLiteral("-50"));
    EXPECT_DOUBLE_EQ(Type(0).m_dThreshold, -65);
    EXPECT_DOUBLE_EQ(Edit(Spk::IDC_THRESHOLD_UNBLOCK)->Value(), -65);
}

TEST_F(SpikingSynDlgTest, OneExponentialDecaysAndTwoPeakAtTheConductance)
{
    Expand();
    // A single exponential has no rising phase, so its rise edit is disabled.
    EXPECT_FALSE(Edit(Spk::IDC_RISE)->isEnabled());
    EXPECT_EQ(dlg->GetDlgItemText(Spk::IDC_GRAPH_TITLE), QStringLiteral("Conductance vs Time"));
    EXPECT_DOUBLE_EQ(dlg->Graph().m_xMin, -1);
    EXPECT_DOUBLE_EQ(dlg->Graph().m_xMax, 22) << "7 x 3 ms + 1";
    const double g = Type(0).m_dMaxG;
    // The axis starts 1 ms before the spike, where the conductance must be 0. From 0 on it falls
    // from its maximum with the decay constant of 3 ms.
    for (const auto& [x, y] : Points())
        EXPECT_NEAR(y, x < 0 ? 0 : g * std::exp(-x / 3), 1e-6) << x; // six decimals
    Click(Spk::IDC_SINGLE_EXP + 1);
    EXPECT_TRUE(Edit(Spk::IDC_RISE)->isEnabled());
    // The points sample the curve and may step over its peak, so the highest one is required to
    // come within 1% of g but not to equal it.
    double top = 0;
    for (const auto& [x, y] : Points())
        top = std::max(top, y);
    EXPECT_LE(top, g + 1e-6);
    // Two exponentials alone would peak below g, so the profile has to be scaled to reach it. The
    // check below confirms this at the exact time of the peak, about 1.55 ms, where the scaled
    // profile is 1. Its argument 0.3 is the rise as a fraction of the decay, 0.9 / 3.
    EXPECT_GT(top, 0.99 * g);
    // Decay 3 ms, rise 0.9 ms: the peak lies at ln(3 / 0.9) x 2.7 / 2.1 ms.
    EXPECT_NEAR(SpikeProfile(std::log(3 / 0.9) * 2.7 / 2.1, 3, 0.3, true), 1, 1e-12);
}

TEST_F(SpikingSynDlgTest, TheVoltageGraphNeedsTheDependenceAndSavesItsText)
{
    Expand();
    EXPECT_FALSE(Item(Spk::IDC_PROFILE_GRAPH + 1)->isEnabled());
    Click(Spk::IDC_VOLT_DEP);
    ASSERT_TRUE(Item(Spk::IDC_PROFILE_GRAPH + 1)->isEnabled());
    Click(Spk::IDC_PROFILE_GRAPH + 1);
    EXPECT_EQ(dlg->GetDlgItemText(Spk::IDC_GRAPH_TITLE),
              QStringLiteral("Nominal Post-Synaptic Conductance vs Post-Synaptic Membrane Potential"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("graph.txt"));
    // The path is queued first because the save command asks for a file name while it runs.
    ui.AnswerFile(path);
    dlg->OnCmdMsg(ID_GRAPH_SAVE_TEXT, nullptr);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One heading and 100 points: 99 equal steps from -80 to 10 mV, so both ends of the axis are
    // included.
    ASSERT_EQ(lines.size(), 101);
    EXPECT_EQ(lines[0], QStringLiteral("mV\tCond"));
    // At -80 mV the potential is below the threshold of -65, so the block is complete and the
    // conductance 0.
    EXPECT_EQ(lines[1], QStringLiteral("-80.000000\t0.000000"));
    EXPECT_TRUE(lines[100].startsWith(QStringLiteral("10.000000\t"))) << lines[100].toStdString();
    // Linear block from -65 to -30 mV: fully relieved at 10 mV.
    EXPECT_DOUBLE_EQ(lines[100].split(QLatin1Char('\t'))[1].toDouble(), Type(0).m_dMaxG);
    // Without the dependence the window goes back to the profile.
    Click(Spk::IDC_VOLT_DEP);
    // The voltage graph was on display when its dependence went away, so the radio button, the
    // graph type and the title all have to change together.
    EXPECT_TRUE(GetDlgItemAs<QRadioButton>(dlg.get(), Spk::IDC_PROFILE_GRAPH)->isChecked());
    EXPECT_EQ(dlg->m_nGraphType, 0);
    EXPECT_EQ(dlg->GetDlgItemText(Spk::IDC_GRAPH_TITLE), QStringLiteral("Conductance vs Time"));
}

TEST_F(SpikingSynDlgTest, APasteIntoAnotherLetterCopiesTheTypeAndRevertUndoesIt)
{
    // The colour is set directly in the table, the rest through the window, so that the copy is
    // seen to take the whole type and not just what was typed.
    Type(0).m_colour = RGB(10, 20, 30);
    Enter(Spk::IDC_CONDUCTANCE, QStringLiteral("0.7"));
    TypeAndLeave(Line(Spk::IDC_DESCRIPTION), QStringLiteral("AMPA"));
    Click(Spk::IDC_COPY_TYPE);
    dlg->ChooseType(2);
    // A copy by value, since the paste overwrites the entry that Type refers to.
    const SpkType before = Type(2);
    Click(Spk::IDC_PASTE_TYPE);
    QString a, c;
    Type(0).DescribeAsText(a);
    Type(2).DescribeAsText(c);
    // The descriptions cover the type's settings as text, so one comparison stands in for checking
    // field after field.
    EXPECT_EQ(c, a);
    EXPECT_EQ(Type(2).m_colour, RGB(10, 20, 30));
    EXPECT_EQ(Type(2).m_nTypeIndex, 2) << "the letter stays its own";
    EXPECT_EQ(Line(Spk::IDC_DESCRIPTION)->text(), QStringLiteral("AMPA"));
    EXPECT_EQ(GetDlgItemAs<QListWidget>(dlg.get(), Spk::IDC_TYPES)->item(2)->text(), QStringLiteral("c: AMPA"));
    Click(Spk::IDC_REVERT);
    QString reverted, original;
    Type(2).DescribeAsText(reverted);
    before.DescribeAsText(original);
    EXPECT_EQ(reverted, original);
    // The 0.7 was typed into the first type while the third is now on display, so Revert must
    // restore all the tables and not the chosen type alone.
    EXPECT_DOUBLE_EQ(Type(0).m_dMaxG, 0.1) << "Revert goes back to the opening";
}

TEST_F(SpikingSynDlgTest, EveryEditTellsTheEditorWhichTypeChanged)
{
    dlg->ChooseType(3);
    // Clears whatever was recorded while the window opened and the type was chosen, so that the
    // count below covers the three edits alone.
    editor.edits.clear();
    Enter(Spk::IDC_DECAY, QStringLiteral("5"));
    Click(Spk::IDC_HEBBIAN);
    Choose(Spk::IDC_EQUATION_TYPE, 1);
    const std::pair<int, int> spikingD{SynapseTypeTables::KindSpiking, 3};
    // One report per edit. Choose both sets the combo box's index and emits its activation, and
    // together these must still count as a single change.
    ASSERT_EQ(editor.edits.size(), 3u);
    for (const auto& e : editor.edits)
        EXPECT_EQ(e, spikingD);
}

} // namespace
