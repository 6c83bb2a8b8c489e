// The non-spiking chemical synapse types window: the control-factor edits bound by
// dependency and equation type, the transmitter stage and its graphs, the block equation's
// range check and the order of the linear pairs.
#include "SynapseDlgFixture.h"

#include "models/network/dialogs/NetworkNonSpikingSynDlg.h"
#include "platform/CFormat.h"

#include <QRadioButton>
#include <cmath>

using namespace dlgtest;

namespace {

using Graded = CNetworkNonSpikingSynDlg;

// Drives the window through its widgets and checks what reaches the network's type tables, the
// labels, the enabled state and the graph's text. The fixture opens a new window on a network of
// its own before each test, so every test starts from the default values of the first type. Clicks
// and typed edits go into the window, and the results are read back through Type, which refers
// straight into the editor's tables. A message box opens inside the edit that provokes it, so
// ExpectMessage has to be queued before that edit.
class NonSpikingSynDlgTest : public SynapseDlgTest<Graded> {
protected:
    CNetworkNonSpikingSynapse& Type(int i) { return editor.network.m_types.m_nonSpikingTypes[size_t(i)]; }
    QString Text(int id) { return dlg->GetDlgItemText(id); }
};

TEST_F(NonSpikingSynDlgTest, TheControlFactorEditsFollowDependencyAndEquationType)
{
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Non-Spiking Chemical Synapse Types"));
    EXPECT_EQ(Text(Graded::IDC_CONTROL_FIRST_LABEL), QStringLiteral("Pre-syn thresh (mV)"));
    EXPECT_DOUBLE_EQ(Edit(Graded::IDC_CONTROL_FIRST)->Value(), -65);
    // Each radio group numbers its buttons upwards from its first id, so + 1 is the second button
    // and stores 1 in the field.
    Click(Graded::IDC_MEM_POT + 1);
    EXPECT_EQ(Type(0).m_nDependency, 1);
    EXPECT_EQ(Text(Graded::IDC_CONTROL_FIRST_LABEL), QStringLiteral("Pre-syn thresh ([Ca])"));
    EXPECT_EQ(Text(Graded::IDC_CONTROL_SECOND_LABEL), QStringLiteral("Pre-syn saturate ([Ca])"));
    EXPECT_DOUBLE_EQ(Edit(Graded::IDC_CONTROL_FIRST)->Value(), 100);
    EXPECT_DOUBLE_EQ(Edit(Graded::IDC_CONTROL_SECOND)->Value(), 150);
    Choose(Graded::IDC_TRANSFER_TYPE, 1);
    EXPECT_EQ(Text(Graded::IDC_CONTROL_FIRST_LABEL), QStringLiteral("Mid-point ([Ca])"));
    EXPECT_EQ(Text(Graded::IDC_CONTROL_SECOND_LABEL), QStringLiteral("Inverse slope"));
    // The same two edits now write the sigmoid's pair. The linear pair for [Ca], 100 and 150, has
    // to stay as it was, as the threshold check below shows.
    Enter(Graded::IDC_CONTROL_FIRST, QStringLiteral("120"));
    Enter(Graded::IDC_CONTROL_SECOND, QStringLiteral("7"));
    EXPECT_DOUBLE_EQ(Type(0).m_dCaMid, 120);
    EXPECT_DOUBLE_EQ(Type(0).m_dCaInvSlope, 7);
    EXPECT_DOUBLE_EQ(Type(0).m_dCaThreshold, 100);
    EXPECT_DOUBLE_EQ(Type(0).m_dPreThreshold, -65) << "the membrane-potential fields keep their values";
    EXPECT_DOUBLE_EQ(Type(0).m_dPreSaturation, -20);
    // The [Ca] graph runs over 0 to 200 nM; its text still heads its columns "mV" and "Cond".
    Expand();
    Click(Graded::IDC_TRANSFER_GRAPH);
    EXPECT_DOUBLE_EQ(dlg->Graph().m_xMax, 200);
    EXPECT_EQ(Text(Graded::IDC_GRAPH_TITLE), QStringLiteral("Post-Syn Cond vs Pre-Syn [Ca]in (v = -70 mV)"));
    EXPECT_TRUE(dlg->GraphDataAsText().startsWith(QStringLiteral("mV\tCond\n")));
}

TEST_F(NonSpikingSynDlgTest, DirectDisablesTheTransmitterStage)
{
    // The type starts as direct, so the three edits of the stage are disabled as soon as the
    // window opens.
    for (int id : {int(Graded::IDC_CLEARANCE), int(Graded::IDC_MAX_RELEASE), int(Graded::IDC_BINDING_SLOPE)})
        EXPECT_FALSE(Edit(id)->isEnabled()) << id;
    Expand();
    Click(Graded::IDC_DIRECT + 1);
    ASSERT_EQ(Type(0).m_nModelType, 1);
    for (int id : {int(Graded::IDC_CLEARANCE), int(Graded::IDC_MAX_RELEASE), int(Graded::IDC_BINDING_SLOPE)})
        EXPECT_TRUE(Edit(id)->isEnabled()) << id;
    // Kinds 1 to 3 show quantities of the transmitter stage. Kind 2 is chosen here so that going
    // back to direct takes away the graph on display.
    Click(Graded::IDC_STEADY_STATE + 2);
    EXPECT_EQ(dlg->m_nGraphKind, 2);
    EXPECT_EQ(Text(Graded::IDC_GRAPH_TITLE),
              QStringLiteral("Steady-State [Transmitter] vs Pre-Syn Mem Pot (Ca = 100 nM)"));
    Click(Graded::IDC_DIRECT);
    EXPECT_EQ(dlg->m_nGraphKind, 0) << "a kind of the stage falls back to the conductance";
    EXPECT_TRUE(GetDlgItemAs<QRadioButton>(dlg.get(), Graded::IDC_STEADY_STATE)->isChecked());
    // Kind 0, the conductance, is left out of the loop because it stays available without the
    // stage.
    for (int k = 1; k < 4; ++k)
        EXPECT_FALSE(Item(Graded::IDC_STEADY_STATE + k)->isEnabled()) << k;
    EXPECT_FALSE(Edit(Graded::IDC_CLEARANCE)->isEnabled());
}

TEST_F(NonSpikingSynDlgTest, TheStagesDrawWhatTheirLawsGive)
{
    Expand();
    Click(Graded::IDC_DIRECT + 1);
    CNetworkNonSpikingSynapse& t = Type(0); // linear -65 to -20 mV, G 0.5, release 1, clearance 5, slope 0.25
    // Steady state at -42.5 mV, half-way up the ramp: release 0.5, transmitter 2.5.
    GraphOver(-42.5, 56.5);
    const double g = t.m_dMaxG;
    // The ramp gives (-42.5 + 65) / 45 = 0.5, and clearance 5 turns that into 2.5 of transmitter.
    // The binding law then yields about 0.99991 g, short of g by some 4.5e-5 when g is 0.5, so a
    // tolerance of 1e-6 still tells the two apart. front() is the value at -42.5 mV because the
    // axis starts there.
    EXPECT_NEAR(Points().front().second, 2 * g / (1 + std::exp(-2.5 / 0.25)) - g, 1e-6);
    Click(Graded::IDC_STEADY_STATE + 1);
    // The limits are set again after each change of kind, so the first point is at -42.5 mV
    // whatever range the new kind brings with it.
    GraphOver(-42.5, 56.5);
    EXPECT_NEAR(Points().front().second, 0.5, 1e-6);
    EXPECT_EQ(Text(Graded::IDC_GRAPH_TITLE), QStringLiteral("Pre-Syn Release Rate vs Pre-Syn Mem Pot (Ca = 100 nM)"));
    Click(Graded::IDC_STEADY_STATE + 2);
    GraphOver(-42.5, 56.5);
    EXPECT_NEAR(Points().front().second, 2.5, 1e-6);
}

TEST_F(NonSpikingSynDlgTest, CondAgainstTransmitterSpansSixBindingSlopes)
{
    Expand();
    Click(Graded::IDC_DIRECT + 1);
    // Six slopes of 0.5 make 3, which the axis rounds up to 5, the next value in the 1-2-5 series.
    Enter(Graded::IDC_BINDING_SLOPE, QStringLiteral("0.5"));
    Click(Graded::IDC_STEADY_STATE + 3);
    EXPECT_DOUBLE_EQ(dlg->Graph().m_xMin, 0);
    EXPECT_DOUBLE_EQ(dlg->Graph().m_xMax, 5) << "the 1-2-5 value not below 3";
    EXPECT_EQ(Text(Graded::IDC_GRAPH_TITLE), QStringLiteral("Steady-State Post-Syn Cond vs [Transmitter]"));
    const auto points = Points();
    const double g = Type(0).m_dMaxG;
    // With no transmitter the law gives 2g / (1 + 1) - g = 0, hence an exact comparison.
    EXPECT_DOUBLE_EQ(points.front().second, 0);
    for (size_t k = 1; k < points.size(); ++k)
        EXPECT_GT(points[k].second, points[k - 1].second) << k;
    // At 5 the exponent is -5 / 0.5 = -10, which leaves the curve about 9e-5 of g below its limit:
    // inside the tolerance, yet still strictly below g in the text's decimals.
    EXPECT_NEAR(points.back().second, g, 1e-3 * g);
    EXPECT_LT(points.back().second, g);
}

TEST_F(NonSpikingSynDlgTest, ABlockEquationMustStayWithinZeroAndOne)
{
    // The block has to be switched on and its type set to the user equation before the equation's
    // edit is enabled.
    Click(Graded::IDC_VOLT_DEP);
    Choose(Graded::IDC_BLOCK_TYPE, 2);
    ASSERT_TRUE(Line(Graded::IDC_BLOCK_EQUATION)->isEnabled());
    const QString standard = QStringLiteral("1/(1 + 0.05 * exp(-0.08 * v))");
    // A constant is a valid equation: it need not mention v, and 0.5 lies within the range
    // everywhere.
    TypeAndLeave(Line(Graded::IDC_BLOCK_EQUATION), QStringLiteral("0.5"));
    EXPECT_EQ(Type(0).m_strVoltDepEqn, QStringLiteral("0.5"));
    // The standard equation goes back in first, so that the reset after the refusal below has a
    // known text to return to.
    TypeAndLeave(Line(Graded::IDC_BLOCK_EQUATION), standard);
    EXPECT_EQ(Type(0).m_strVoltDepEqn, standard);
    // 1.2 / (1 + exp(-v / 10)) first passes 1 at the whole potential 17 mV.
    ui.ExpectMessage(FormatC("User equation generates a block factor %g at %d mV, which is outside the 0 - 1 "
                             "permitted range. Resetting equation.",
                             1.2 / (1 + std::exp(-1.7)), 17));
    // At 16 mV the factor is still about 0.998 and at 17 mV about 1.015, so 17 is the potential
    // the message names.
    TypeAndLeave(Line(Graded::IDC_BLOCK_EQUATION), QStringLiteral("1.2 / (1 + exp(-v / 10))"));
    EXPECT_EQ(Type(0).m_strVoltDepEqn, standard);
    EXPECT_EQ(Line(Graded::IDC_BLOCK_EQUATION)->text(), standard);
    // The text and its compiled form are checked separately. At 0 mV the standard equation gives 1
    // / (1 + 0.05), while the refused one would give 1.2 / 2 = 0.6.
    EXPECT_DOUBLE_EQ(Type(0).PostSynapticFactor(0), 1 / 1.05) << "the old equation compiled again";
}

TEST_F(NonSpikingSynDlgTest, LinearPairsKeepTheirOrder)
{
    Click(Graded::IDC_VOLT_DEP);
    // The value just typed is the one that gives way, landing one unit to the proper side of its
    // partner, which does not move. With the upper end at -20, a threshold of -10 becomes -21.
    Enter(Graded::IDC_FULL_UNBLOCK, QStringLiteral("-20"));
    ui.ExpectMessage(
        QStringLiteral("NOTE: the threshold post-synaptic voltage must be below the saturate voltage. Adjusting."));
    Enter(Graded::IDC_THRESHOLD_UNBLOCK, QStringLiteral("-10"));
    EXPECT_DOUBLE_EQ(Type(0).m_dPostThreshold, -21);
    EXPECT_DOUBLE_EQ(Edit(Graded::IDC_THRESHOLD_UNBLOCK)->Value(), -21);
    ui.ExpectMessage(
        QStringLiteral("NOTE: the maximum post-synaptic voltage must be above the threshold voltage. Adjusting."));
    // Now the upper end is typed too low: -30 is under the threshold of -21, so it becomes -20.
    Enter(Graded::IDC_FULL_UNBLOCK, QStringLiteral("-30"));
    EXPECT_DOUBLE_EQ(Type(0).m_dPostSaturation, -20);
    // The control factor's pair, on [Ca].
    Click(Graded::IDC_MEM_POT + 1);
    ui.ExpectMessage(QStringLiteral("NOTE: the saturate pre-synaptic control factor must be above the threshold "
                                    "control factor. Adjusting."));
    // The [Ca] threshold is 100, so 50 is raised to 101. The threshold of 200 typed next is then
    // brought down to 101 - 1 = 100.
    Enter(Graded::IDC_CONTROL_SECOND, QStringLiteral("50"));
    EXPECT_DOUBLE_EQ(Type(0).m_dCaSaturation, 101);
    ui.ExpectMessage(QStringLiteral("NOTE: the threshold pre-synaptic control factor must be below the saturate "
                                    "control factor. Adjusting."));
    Enter(Graded::IDC_CONTROL_FIRST, QStringLiteral("200"));
    EXPECT_DOUBLE_EQ(Type(0).m_dCaThreshold, 100);
}

TEST_F(NonSpikingSynDlgTest, TheBlockGraphNeedsTheBlock)
{
    Expand();
    EXPECT_FALSE(Item(Graded::IDC_TRANSFER_GRAPH + 1)->isEnabled());
    Click(Graded::IDC_VOLT_DEP);
    // This button could not be clicked before the dependence was switched on, so the order of the
    // two clicks matters.
    Click(Graded::IDC_TRANSFER_GRAPH + 1);
    EXPECT_EQ(Text(Graded::IDC_GRAPH_TITLE), QStringLiteral("Fractional Block vs Post-Synaptic Membrane Potential"));
    EXPECT_DOUBLE_EQ(dlg->Graph().m_xMin, -80);
    EXPECT_FALSE(Item(Graded::IDC_STEADY_STATE)->isEnabled());
    const auto points = Points();
    EXPECT_DOUBLE_EQ(points.front().second, 0) << "fully blocked at -80 mV (linear from -65)";
    EXPECT_DOUBLE_EQ(points.back().second, 1);
    // Switching the dependence off while its graph is on display must bring back graph type 0, and
    // with it the choice of kinds that the block graph had disabled.
    Click(Graded::IDC_VOLT_DEP);
    EXPECT_EQ(dlg->m_nGraphType, 0);
    EXPECT_TRUE(Item(Graded::IDC_STEADY_STATE)->isEnabled());
}

} // namespace
