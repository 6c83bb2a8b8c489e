// The synapse properties dialog, opened from the setup view's "Props": the adjustments of
// fractions, unblock potentials and the interval, the effective equilibrium potential,
// the equation's checks, Cancel restoring every type, and the conductance graph.
#include "AdvHHSetupFixture.h"

#include "controls/NotifyNoShowAgain.h"
#include "controls/NumericEditWithSpin.h"
#include "graphs/XYGraph.h"
#include "membrane/AdvHHIntraCa.h"
#include "models/advhh/SynapseProps.h"

#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

using namespace advhhtest;

namespace {

using Props = CSynapseProps;

// Opens the properties dialog through the view's button, so each test begins with a dialog wired
// to its view. The dialog stays open while the test works on it, and changes reach the model as
// they are made.
class SynapsePropsTest : public AdvHHSetupTest {
protected:
    SynapsePropsTest()
    {
        // Suppressed notices are remembered outside the test; one suppressed earlier would not
        // appear and the script waiting for it would go unanswered.
        CNotifyNoShowAgain::ClearSuppressed();
        GetDlgItemAs<QAbstractButton>(&view, CAdvHHSetup::IDC_SYNAPSE_PROPS)->click();
        // Taken once and not updated when the dialog closes; tests that close it ask the view
        // again instead of using this pointer.
        dlg = view.GetSynapseDialog();
    }
    CNumericEditWithSpin* Edit(int id) { return GetDlgItemAs<CNumericEditWithSpin>(dlg, id); }
    // Answers the information notice that an adjustment shows.
    void ExpectNotice(const char* text)
    {
        // Must be called before the edit that causes the notice. The lambda keeps the pointer and
        // not a copy of the text, so the argument has to outlive the call, as a string literal
        // does.
        ui.ScriptDialog([text](CDialog& notice) {
            EXPECT_EQ(notice.GetDlgItemText(CNotifyNoShowAgain::IDC_TEXT), QString::fromUtf8(text));
            notice.ClickButton(IDOK);
            return IDOK;
        });
    }
    void Click(int id) { GetDlgItemAs<QAbstractButton>(dlg, id)->click(); }
    // A reference into the live data, so a check sees at once what an edit has stored.
    CSynapse& Type(int i) { return Data().m_synapses[i]; }

    Props* dlg = nullptr;
};

// List, letter buttons and dialog share one current type, and a change in one place has to show in
// the others.
TEST_F(SynapsePropsTest, OpensOnTheFirstActiveTypeAndTogglesWithTheButton)
{
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->CurrentType(), 0) << "type A is the only active one";
    EXPECT_TRUE(GetDlgItemAs<QAbstractButton>(&view, CAdvHHSetup::IDC_SYNAPSE_PROPS)->isChecked());
    EXPECT_EQ(dlg->GetDlgItemText(Props::IDC_DESCRIPTION), QStringLiteral("Nicotinic ACh"));
    // The list's selection moves the dialog, and the dialog's letter the list.
    ItemAs<CColorListBox>(CAdvHHSetup::IDC_SYNAPSE_LIST)->setCurrentRow(2);
    EXPECT_EQ(dlg->CurrentType(), 2);
    // The letter buttons have consecutive ids, so IDC_TYPE_A + 1 is type B, row 1 of the list.
    Click(Props::IDC_TYPE_A + 1);
    EXPECT_EQ(ItemAs<CColorListBox>(CAdvHHSetup::IDC_SYNAPSE_LIST)->currentRow(), 1);
    // The second click on the same button closes the dialog and releases the button.
    GetDlgItemAs<QAbstractButton>(&view, CAdvHHSetup::IDC_SYNAPSE_PROPS)->click();
    EXPECT_EQ(view.GetSynapseDialog(), nullptr);
    EXPECT_FALSE(GetDlgItemAs<QAbstractButton>(&view, CAdvHHSetup::IDC_SYNAPSE_PROPS)->isChecked());
}

// The fraction being edited is the one that gives way: it is cut to 1 minus the other, and the
// other stays as it was.
TEST_F(SynapsePropsTest, FractionsAboveOneAreAdjustedAndTheEffectivePotentialFollows)
{
    // No notice is scripted, because 0.5 with a Ca fraction of 0 stays within 1.
    Edit(Props::IDC_FRACTION_NA)->Set(0.5, true);
    ExpectNotice("NOTE: the fractional Ca current plus fractional Na current cannot be greater than 1. Adjusting "
                 "fractional Ca current.");
    // 0.7 + 0.5 = 1.2 is too much, so Ca is cut to 1 - 0.5 = 0.5, in the data and in the edit.
    Edit(Props::IDC_FRACTION_CA)->Set(0.7, true);
    EXPECT_DOUBLE_EQ(Type(0).m_dFractionCa, 0.5);
    EXPECT_DOUBLE_EQ(Edit(Props::IDC_FRACTION_CA)->text().toDouble(), 0.5);
    // gX = 0: the mean of E Ca and E Na weighted by their equal conductances.
    const double eCa = 12.667479895119946 * std::log(ExtracellularCa * 1e6 / Data().m_neuron.m_dCa);
    // The Nernst factor is divided by the ion's charge, so the one for Na is twice the one for
    // doubly charged Ca. Inside and outside Na share a unit; for Ca the factor 1e6 above brings
    // the outside value to the inside one's.
    const double eNa = 25.334959790239893 * std::log(ExtracellularNa / Data().m_neuron.m_dNa);
    // The text has one decimal, so rounding alone can move it by 0.05; the tolerance is just above
    // that.
    EXPECT_NEAR(dlg->GetDlgItemText(Props::IDC_EFFECTIVE).toDouble(), (eCa + eNa) / 2, 0.051);
    EXPECT_FALSE(Edit(Props::IDC_REVERSAL)->isEnabled());

    ExpectNotice("NOTE: the fractional Na current plus fractional Ca current cannot be greater than 1. Adjusting "
                 "fractional Na current.");
    // 0.9 + 0.5 = 1.4, so this time Na is cut back to 0.5.
    Edit(Props::IDC_FRACTION_NA)->Set(0.9, true);
    EXPECT_DOUBLE_EQ(Type(0).m_dFractionNa, 0.5);

    // With both fractions at 0 the typed reversal potential counts again, and the effective
    // potential equals it: 0 for type A.
    Edit(Props::IDC_FRACTION_NA)->Set(0.0, true);
    Edit(Props::IDC_FRACTION_CA)->Set(0.0, true);
    EXPECT_TRUE(Edit(Props::IDC_REVERSAL)->isEnabled());
    EXPECT_EQ(dlg->GetDlgItemText(Props::IDC_EFFECTIVE), QStringLiteral("0.0"));
}

TEST_F(SynapsePropsTest, ADurationAtOrAboveTheIntervalRaisesTheInterval)
{
    // Written straight to the model, so RefreshAll has to bring it into the controls before an
    // edit is compared with it.
    Type(0).m_dInterval = 20;
    dlg->RefreshAll();
    ExpectNotice("Interval between synapse repetitions must be greater than synaptic duration. Increasing interval.");
    // 25 exceeds the interval of 20, which is raised to the duration plus 1, so 26.
    Edit(Props::IDC_DURATION)->Set(25, true);
    EXPECT_DOUBLE_EQ(Type(0).m_dInterval, 26);
    EXPECT_DOUBLE_EQ(Edit(Props::IDC_INTERVAL_ROW)->text().toDouble(), 26);
    // An interval typed under the duration is raised again.
    ExpectNotice("Interval between synapse repetitions must be greater than synaptic duration. Increasing interval.");
    Edit(Props::IDC_INTERVAL_ROW)->Set(10, true);
    EXPECT_DOUBLE_EQ(Type(0).m_dInterval, 26);
}

// The two potentials must stay 1 mV apart at least, and again the one being edited is moved, not
// its partner.
TEST_F(SynapsePropsTest, UnblockPotentialsKeepTheirOrder)
{
    Click(Props::IDC_VOLT_DEP);
    ASSERT_EQ(Type(0).m_bVoltDep, 1);
    ExpectNotice("NOTE: the full unblock potential must be above the threshold unblock potential. Adjusting.");
    // -70 lies below the threshold of -60, so the full unblock potential becomes -60 + 1 = -59.
    Edit(Props::IDC_FULL_UNBLOCK)->Set(-70, true);
    EXPECT_DOUBLE_EQ(Type(0).m_dFullUnblockV, -59);
    ExpectNotice("NOTE: the threshold unblock potential must be below the full unblock potential. Adjusting.");
    // Measured against the -59 from the step before: -50 is above it, so the threshold becomes -59
    // - 1 = -60.
    Edit(Props::IDC_THRESHOLD_UNBLOCK)->Set(-50, true);
    EXPECT_DOUBLE_EQ(Type(0).m_dThresholdUnblockV, -60);
}

TEST_F(SynapsePropsTest, AnEquationGivingANegativeConductanceIsRefused)
{
    Click(Props::IDC_VOLT_DEP);
    Click(Props::IDC_USER_DEFINED);
    auto* equation = GetDlgItemAs<QLineEdit>(dlg, Props::IDC_EQUATION);
    ASSERT_TRUE(equation->isEnabled());
    // A copy, so it still holds the old text after the type's own string has been changed.
    const QString old = Type(0).m_strEquation;
    // QLineEdit::setText does not emit editingFinished(), so the signal is emitted by hand below.
    // With g positive, g * v is negative at any negative potential.
    equation->setText(QStringLiteral("g * v"));
    ui.ExpectMessage(
        QStringLiteral("User equation generates a negative conductance, which is not realistic. Resetting equation."));
    emit equation->editingFinished();
    EXPECT_EQ(Type(0).m_strEquation, old);
    EXPECT_EQ(equation->text(), old);

    // Not negative from -200 mV upwards, so this one is accepted.
    equation->setText(QStringLiteral("g * (v + 200)"));
    emit equation->editingFinished();
    EXPECT_EQ(Type(0).m_strEquation, QStringLiteral("g * (v + 200)"));
    double g = 1;
    // g is passed in and scaled in place: 1 * (-70 + 200) = 130.
    Type(0).ApplyVoltageDependence(g, -70);
    EXPECT_DOUBLE_EQ(g, 130) << "the type's parser holds the new equation";
}

TEST_F(SynapsePropsTest, DecreaseWarnsAndLocksWhatItIgnores)
{
    // A facilitation other than 1 is one of the settings that a conductance decrease ignores,
    // which gives the warning something to report.
    Type(0).m_dFacilitation = 1.3;
    dlg->RefreshAll();
    ui.ExpectMessage(QStringLiteral("NOTE: conductance decrease synapses cannot facilitate, be voltage dependent, or "
                                    "show quantal release in this simulation. These settings will be ignored."));
    Click(Props::IDC_DECREASE);
    EXPECT_EQ(Type(0).m_bDecrease, 1);
    for (int id :
         {int(Props::IDC_VOLT_DEP), int(Props::IDC_FACILITATION), int(Props::IDC_FACIL_TAU), int(Props::IDC_QUANTAL)})
        EXPECT_FALSE(dlg->GetDlgItem(id)->isEnabled()) << id;
}

// Cancel must undo edits to types other than the one on show, and also the calcium ceiling, which
// belongs to the model and not to a type.
TEST_F(SynapsePropsTest, CancelRestoresEveryTypeAndTheCalciumSettings)
{
    const double conductance = Type(0).m_dCondDensity;
    const double ceiling = Data().m_caSettings.m_dCeiling;
    Edit(Props::IDC_CONDUCTANCE)->Set(0.7, true);
    // Moves to type D after editing type A, so a Cancel that restored the current type alone would
    // leave A at 0.7.
    Click(Props::IDC_TYPE_A + 3);
    Click(Props::IDC_ACTIVE_ROW + 3);
    EXPECT_EQ(Type(3).m_bActive, 1);
    Edit(Props::IDC_CA_CEILING)->Set(8, true);
    EXPECT_DOUBLE_EQ(Data().m_caSettings.m_dCeiling, 8);
    dlg->ClickButton(IDCANCEL);
    EXPECT_DOUBLE_EQ(Type(0).m_dCondDensity, conductance);
    EXPECT_EQ(Type(3).m_bActive, 0);
    EXPECT_DOUBLE_EQ(Data().m_caSettings.m_dCeiling, ceiling);
    EXPECT_EQ(view.GetSynapseDialog(), nullptr);
}

// Apply moves the point that Revert goes back to: the second edit is dropped, but the result is
// the applied 0.7 and not the value at opening.
TEST_F(SynapsePropsTest, ApplyKeepsWhatRevertReturnsTo)
{
    Edit(Props::IDC_CONDUCTANCE)->Set(0.7, true);
    dlg->ClickButton(Props::IDC_APPLY);
    Edit(Props::IDC_CONDUCTANCE)->Set(0.9, true);
    dlg->ClickButton(Props::IDC_REVERT);
    EXPECT_DOUBLE_EQ(Type(0).m_dCondDensity, 0.7);
    EXPECT_DOUBLE_EQ(Edit(Props::IDC_CONDUCTANCE)->text().toDouble(), 0.7);
}

TEST_F(SynapsePropsTest, TheDualExponentialProfilePeaksAtTheConductance)
{
    Click(CShrinkingDlg::IDC_EXPANDED);
    Click(Props::IDC_SQUARE + 2);
    // The time axis runs from 1 ms before the start to 1 ms after the end of the duration, hence
    // -1 to 15 below.
    Type(0).m_dDuration = 14;
    dlg->RefreshAll();
    const CXYGraph& graph = dlg->Graph();
    ASSERT_EQ(graph.GetCurveCount(), 1);
    EXPECT_EQ(dlg->GetDlgItemText(Props::IDC_GRAPH_TITLE), QStringLiteral("Conductance vs Time"));
    EXPECT_DOUBLE_EQ(graph.m_xMin, -1);
    EXPECT_DOUBLE_EQ(graph.m_xMax, 15);
    // The peak of the dual exponential, tau 2 and 1 ms, lies at 2 ln 2 ms; the sampled
    // maximum is within the curvature of one step (16/99 ms) of it.
    const QStringList lines = dlg->GraphDataAsText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A heading and 100 samples; the trailing line break adds no entry because empty parts are
    // skipped.
    ASSERT_EQ(lines.size(), 101);
    EXPECT_EQ(lines[0], QStringLiteral("ms\tCond"));
    double top = 0;
    for (int k = 1; k < lines.size(); ++k)
        top = std::max(top, lines[k].split(QLatin1Char('\t'))[1].toDouble());
    // A sample lies at most half a step, 0.081 ms, from the peak. With a second derivative of -0.5
    // there, that costs 0.25 * 0.081 squared, about 0.0016 of the peak, well inside the 1 %
    // allowed.
    EXPECT_NEAR(top, Type(0).m_dCondDensity, 0.01 * Type(0).m_dCondDensity);
    // The tiny excess allows for rounding in the text; beyond it no sample may exceed the set
    // conductance.
    EXPECT_LE(top, Type(0).m_dCondDensity * (1 + 1e-6));
    EXPECT_DOUBLE_EQ(graph.m_yMax, 0.1) << "the 1-2-5 ceiling of the peak";
    // Tests the function without the sampling. At 2 ln 2 the two exponentials are 1/2 and 1/4, so
    // their difference of 1/4 has to be scaled by 4 to peak at 1.
    EXPECT_NEAR(SynapseTimeCourse(Type(0), 2 * std::log(2.0)), 1.0, 1e-12);
}

TEST_F(SynapsePropsTest, TheVoltageGraphFollowsTheDependence)
{
    Click(CShrinkingDlg::IDC_EXPANDED);
    // The order matters: the voltage graph's button is disabled while the type has no voltage
    // dependence.
    Click(Props::IDC_VOLT_DEP);
    Click(Props::IDC_VOLTAGE_GRAPH);
    EXPECT_EQ(dlg->m_nGraphType, 1);
    EXPECT_EQ(dlg->GetDlgItemText(Props::IDC_GRAPH_TITLE),
              QStringLiteral("Conductance vs Post-Synaptic Membrane Potential"));
    EXPECT_TRUE(dlg->GraphDataAsText().startsWith(QStringLiteral("mV\tCond\n")));
    // Switching the dependence off takes the graph back to the profile.
    Click(Props::IDC_VOLT_DEP);
    EXPECT_EQ(dlg->m_nGraphType, 0);
    EXPECT_FALSE(dlg->GetDlgItem(Props::IDC_VOLTAGE_GRAPH)->isEnabled());
}

} // namespace
