// The electrical synapse types window: the coupling curve of fixed, linear, sigmoid and
// user-defined types, the order of threshold and saturation, the equation check, and
// Apply, Revert and Cancel.
#include "SynapseDlgFixture.h"

#include "models/network/dialogs/NetworkElecSynDlg.h"

#include <cmath>

using namespace dlgtest;

namespace {

using Elec = CNetworkElecSynDlg;

// Checks are made on both sides: the window's edits show couplings in nS and voltages in mV, while
// the network's own types hold couplings in µS, so an entered 10 is stored as 0.01.
class ElecSynDlgTest : public SynapseDlgTest<Elec> {
protected:
    // Returns a reference into the network rather than a copy, so each check sees what the window
    // has written so far, before any OK.
    CNetworkElectricalSynapse& Type(int i) { return editor.network.m_types.m_electricalTypes[size_t(i)]; }
};

TEST_F(ElecSynDlgTest, OpensShrunkOnTypeAWithTheTypesListed)
{
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Electrical Synapse Types"));
    EXPECT_EQ(dlg->CurrentType(), 0);
    EXPECT_EQ(dlg->m_bExpanded, 0);
    auto* list = GetDlgItemAs<QListWidget>(dlg.get(), Elec::IDC_TYPES);
    // One row per letter, a to z; a type without a description still has its row, with nothing
    // after the colon.
    ASSERT_EQ(list->count(), 26);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("a: non-rectifying synapse"));
    EXPECT_EQ(list->item(25)->text(), QStringLiteral("z: "));
    EXPECT_EQ(Edit(Elec::IDC_NORMAL)->Value(), 10) << "0.01 µS shown in nS";
    // Choosing a row in the list must move the whole window to that type, so the current index,
    // letter and description are all checked.
    list->setCurrentRow(1);
    EXPECT_EQ(dlg->CurrentType(), 1);
    EXPECT_EQ(Line(Elec::IDC_LETTER)->text(), QStringLiteral("b"));
    EXPECT_EQ(Line(Elec::IDC_DESCRIPTION)->text(), QStringLiteral("rectifying synapse"));
}

TEST_F(ElecSynDlgTest, ANonRectifyingTypeIsAFlatLineAndCannotShowItsGraph)
{
    EXPECT_FALSE(Item(CShrinkingDlg::IDC_EXPANDED)->isEnabled());
    for (const auto& [x, y] : Points())
        EXPECT_NEAR(y, 10, 1e-9) << x;
    EXPECT_EQ(Points().size(), 100u);
    // A rectifying type shows its graph; unticking "Make rectifying" shrinks the window again.
    dlg->ChooseType(1);
    ASSERT_TRUE(Item(CShrinkingDlg::IDC_EXPANDED)->isEnabled());
    Expand();
    ASSERT_EQ(dlg->m_bExpanded, 1);
    // The window is expanded at this point, so the click has to do three things: clear the type's
    // flag, shrink the window and disable the expand control, as a flat line has no graph to show.
    Click(Elec::IDC_RECTIFYING);
    EXPECT_EQ(Type(1).m_bRectifying, 0);
    EXPECT_EQ(dlg->m_bExpanded, 0);
    EXPECT_FALSE(Item(CShrinkingDlg::IDC_EXPANDED)->isEnabled());
    // An edit is reported as the kind of synapse and the index of the type, here 1 for type b.
    EXPECT_EQ(editor.edits.back(), std::make_pair(int(SynapseTypeTables::KindElectrical), 1));
}

TEST_F(ElecSynDlgTest, ThresholdAndSaturationKeepTheirOrder)
{
    dlg->ChooseType(1); // rectifying, linear, threshold 0, saturation 30
    // The message has to be announced before the entry, because it comes up while the value is
    // being entered.
    ui.ExpectMessage(
        QStringLiteral("NOTE: the threshold junctional voltage must be below the saturate voltage. Adjusting."));
    Enter(Elec::IDC_FIRST, QStringLiteral("40"));
    // The threshold typed as 40 is not below the saturation of 30, so it becomes 30 - 1 = 29 and
    // the saturation stays.
    EXPECT_DOUBLE_EQ(Type(1).m_dTurnOnThreshold, 29);
    EXPECT_DOUBLE_EQ(Edit(Elec::IDC_FIRST)->Value(), 29);
    ui.ExpectMessage(
        QStringLiteral("NOTE: the saturate junctional voltage must be above the threshold voltage. Adjusting."));
    // Now the saturation is the typed value: -10 lies below the threshold of 29, so it becomes 29
    // + 1 = 30.
    Enter(Elec::IDC_SECOND, QStringLiteral("-10"));
    EXPECT_DOUBLE_EQ(Type(1).m_dTurnOnSaturation, 30);
    // Typed equal: the one typed gives way too.
    ui.ExpectMessage(
        QStringLiteral("NOTE: the saturate junctional voltage must be above the threshold voltage. Adjusting."));
    Enter(Elec::IDC_SECOND, QStringLiteral("29"));
    EXPECT_DOUBLE_EQ(Type(1).m_dTurnOnSaturation, 30);
}

// The typed value, named by moveLow, normally gives way by 1 to the other one. At an end of the
// range it cannot: with both at -500 the low value would have to be -501, so the high one moves to
// -499 instead, and with both at 500 the low one moves to 499.
TEST(KeepBelowTest, MovesTheTypedValueAndStaysInTheRange)
{
    struct Case {
        double low, high;
        bool moveLow;
        double wantLow, wantHigh;
        bool moved;
    };
    const Case cases[] = {
        {0, 30, true, 0, 30, false},          {40, 30, true, 29, 30, true},      {40, 30, false, 40, 41, true},
        {-500, -500, true, -500, -499, true}, {500, 500, false, 499, 500, true},
    };
    for (const Case& c : cases) {
        // KeepBelow changes its first two arguments in place, so it works on copies of the
        // constant case.
        double low = c.low, high = c.high;
        EXPECT_EQ(KeepBelow(low, high, c.moveLow, -500, 500), c.moved);
        EXPECT_EQ(low, c.wantLow);
        EXPECT_EQ(high, c.wantHigh);
    }
}

TEST_F(ElecSynDlgTest, ASigmoidTypeIsHalfWayAtItsMidPointAndTheEquationDrawsTheSame)
{
    dlg->ChooseType(2);
    Click(Elec::IDC_RECTIFYING);
    Choose(Elec::IDC_EQUATION_TYPE, 1);
    EXPECT_EQ(dlg->GetDlgItemText(Elec::IDC_FIRST_LABEL), QStringLiteral("Mid-point (mV)"));
    EXPECT_EQ(dlg->GetDlgItemText(Elec::IDC_SECOND_LABEL), QStringLiteral("Inverse slope"));
    Enter(Elec::IDC_LOW, QStringLiteral("1"));
    Enter(Elec::IDC_NORMAL, QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(Type(2).m_dLowCoupling, 0.001);
    EXPECT_DOUBLE_EQ(Edit(Elec::IDC_FIRST)->Value(), 15);
    EXPECT_DOUBLE_EQ(Edit(Elec::IDC_SECOND)->Value(), 4);
    Expand();
    // Starting the graph at the mid-point makes the first sample the half-way value, 1 + 9 / 2 =
    // 5.5 nS; samples are 1 mV apart, so index 25 is 40 mV.
    GraphOver(15, 114);
    const auto sigmoid = Points();
    // The graph's text has six decimals.
    EXPECT_NEAR(sigmoid.front().second, 5.5, 1e-6);
    // 1 + 9 / (1 + exp(-25 / 4)) at 40 mV.
    EXPECT_NEAR(sigmoid[25].second, 1 + 9 / (1 + std::exp(-25.0 / 4)), 1e-6);
    // The user-defined type's default equation is the same curve.
    Choose(Elec::IDC_EQUATION_TYPE, 2);
    EXPECT_TRUE(Line(Elec::IDC_EQUATION)->isEnabled());
    EXPECT_FALSE(Edit(Elec::IDC_LOW)->isEnabled());
    // Taken over the same voltages as the sigmoid's points, so the two curves can be compared
    // index by index.
    const auto user = Points();
    for (size_t k = 0; k < user.size(); ++k)
        EXPECT_NEAR(user[k].second, sigmoid[k].second, 1e-6) << k;
}

TEST_F(ElecSynDlgTest, AnEquationThatDoesNotParseGivesWayToThePreviousOne)
{
    dlg->ChooseType(1);
    Choose(Elec::IDC_EQUATION_TYPE, 2);
    // A copy, not a reference, since the type's own string may change during the entry.
    const QString old = Type(1).m_strEquation;
    ui.AnswerMessage(IDOK);
    TypeAndLeave(Line(Elec::IDC_EQUATION), QStringLiteral("1 + (v"));
    ASSERT_EQ(ui.messages.size(), 1u) << "the parser's message";
    EXPECT_EQ(Type(1).m_strEquation, old);
    EXPECT_EQ(Line(Elec::IDC_EQUATION)->text(), old);
    TypeAndLeave(Line(Elec::IDC_EQUATION), QStringLiteral("g / 2"));
    EXPECT_EQ(Type(1).m_strEquation, QStringLiteral("g / 2"));
    // The equation works in nS: g is 10, the result 5, stored as 0.005 µS. It does not use v, so
    // the voltage passed does not matter.
    EXPECT_DOUBLE_EQ(Type(1).GetCoupling(0), 0.005) << "half the normal coupling, back in µS";
}

TEST_F(ElecSynDlgTest, APointWithoutAValueIsDrawnAtZero)
{
    dlg->ChooseType(1);
    Choose(Elec::IDC_EQUATION_TYPE, 2);
    TypeAndLeave(Line(Elec::IDC_EQUATION), QStringLiteral("1 / (v - 10)"));
    // The equation must be accepted in spite of its pole; otherwise the points below would belong
    // to the previous equation.
    ASSERT_EQ(Type(1).m_strEquation, QStringLiteral("1 / (v - 10)"));
    Expand();
    GraphOver(10, 109); // the first point is the pole
    const auto points = Points();
    EXPECT_EQ(points.front().second, 0);
    // One step past the pole, at 11 mV, the value is 1 / (11 - 10) = 1.
    EXPECT_NEAR(points[1].second, 1, 1e-6);
    EXPECT_TRUE(std::isfinite(dlg->Graph().m_yMax));
}

TEST_F(ElecSynDlgTest, CancelAfterApplyReturnsToTheApply)
{
    Enter(Elec::IDC_NORMAL, QStringLiteral("20"));
    Click(Elec::IDC_APPLY);
    Enter(Elec::IDC_NORMAL, QStringLiteral("30"));
    TypeAndLeave(Line(Elec::IDC_DESCRIPTION), QStringLiteral("renamed"));
    EXPECT_EQ(GetDlgItemAs<QListWidget>(dlg.get(), Elec::IDC_TYPES)->item(0)->text(), QStringLiteral("a: renamed"));
    EXPECT_EQ(editor.circuitChanges, 1);
    // Cancel is pressed while type e is shown, so the edits to type a must be undone although it
    // is no longer the current type.
    dlg->ChooseType(4);
    Click(IDCANCEL);
    // The 20 nS that Apply locked in, neither the later 30 nS nor the 10 nS the window opened
    // with.
    EXPECT_DOUBLE_EQ(Type(0).m_dNormalCoupling, 0.02);
    EXPECT_EQ(Type(0).m_strDescription, QStringLiteral("non-rectifying synapse"));
    ASSERT_EQ(editor.closed.size(), 1u);
    EXPECT_EQ(editor.closed[0], dlg.get());
    // After Cancel the report carries -1 in place of the index of a single type.
    EXPECT_EQ(editor.edits.back(), std::make_pair(int(SynapseTypeTables::KindElectrical), -1));
}

// No Apply is pressed here: OK alone must keep the 30 nS, stored as 0.03 µS.
TEST_F(ElecSynDlgTest, OkKeepsTheEdits)
{
    Enter(Elec::IDC_NORMAL, QStringLiteral("30"));
    Click(IDOK);
    EXPECT_DOUBLE_EQ(Type(0).m_dNormalCoupling, 0.03);
    EXPECT_EQ(editor.closed.size(), 1u);
}

// The sigmoid divides by the inverse slope, so a zero would leave points without a finite value.
// The entry must leave the stored slope positive and the whole curve finite.
TEST_F(ElecSynDlgTest, TheInverseSlopeCannotBeZero)
{
    dlg->ChooseType(1);
    Choose(Elec::IDC_EQUATION_TYPE, 1);
    ui.AnswerAllMessages(IDOK);
    Enter(Elec::IDC_SECOND, QStringLiteral("0"));
    EXPECT_GT(Type(1).m_dSlope, 0);
    for (const auto& [x, y] : Points())
        EXPECT_TRUE(std::isfinite(y)) << x;
}

} // namespace
