// The channel editor driven through its controls: gates added, deleted and re-formed,
// channels switched with and without changes, the lock and the run state, the kinetics
// graph and its text, and the reversal potentials against hand-worked values.
#include "membrane/MembraneTestSupport.h"

#include "controls/ControlMessages.h"
#include "controls/Label.h"
#include "controls/NumericEditWithSpin.h"
#include "graphs/ChannelReversal.h"
#include "graphs/GateParamDlgs.h"
#include "graphs/VoltDepChanProps.h"
#include "graphs/XYGraph.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Messages.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <cmath>

namespace {

using namespace membranetest;
using P = CVoltDepChanProps;

// Each test starts with the dialog on channel 0, which has two gates (m, h), while channel 1 has a
// single n gate. The dialog edits the fixture's neuron directly, so a test drives a control and
// then reads the result from Channel(i). The owner callbacks only count or record, which lets a
// test check that a change was reported as well as made.
class ChanPropsTest : public MembraneTest {
protected:
    explicit ChanPropsTest(bool network = false)
    {
        // Clearing first makes the channel indices certain: whatever a new neuron holds, the two
        // channels added below are 0 and 1.
        neuron.DeleteAllChannels();
        neuron.AddFastNaChannel(); // m, h
        // The second channel begins as another fast Na channel, so its gates must be deleted
        // before the n gate is added. That leaves it at the minimum of one gate, which the
        // deletion test relies on.
        CVoltDepChan* k = neuron.AddFastNaChannel();
        k->m_strDescription = QStringLiteral("Delayed rectifier K");
        k->DeleteGates();
        k->AddGate()->SetStandardHHn();
        P::Owner owner;
        owner.refreshList = [this] { ++refreshes; };
        owner.selectRow = [this](int row) { rows.push_back(row); };
        owner.runOnChange = [this] { ++runs; };
        owner.gatesChanged = [this] { ++gateChanges; };
        // The flag is read at the time of the call, so a test can start or stop a "run" by setting
        // running after the dialog has been built.
        owner.canChangeChannels = [this] { return !running; };
        owner.close = [this] { ++closes; };
        dialog = std::make_unique<P>(neuron, network, std::move(owner));
        dialog->InitDialog();
        dialog->SelectChannel(0);
    }

    CVoltDepChan& Channel(int i) { return neuron.Channel(i); }
    QWidget* Item(int id) { return dialog->GetDlgItem(id); }
    void Click(int id) { dialog->ClickButton(id); }
    // The id must belong to a numeric edit; for another kind of control the cast gives null.
    CNumericEditWithSpin* Edit(int id) { return dynamic_cast<CNumericEditWithSpin*>(Item(id)); }
    QString Text(int id) { return dialog->GetDlgItemText(id); }

    CBaseNeuron neuron;
    int refreshes = 0, runs = 0, gateChanges = 0, closes = 0;
    std::vector<int> rows;
    bool running = false;
    // Declared last, so destroyed first: the neuron and the counters that the dialog and its
    // callbacks refer to still exist while it is torn down.
    std::unique_ptr<P> dialog;
};

// The limits of five gates and one gate are met from both sides. Channel 0 goes from 2 to 5 gates
// in three clicks and refuses the fourth click; channel 1 already has the minimum and refuses the
// deletion.
TEST_F(ChanPropsTest, GateListShowsLettersAndTheSixthAddAndLastDelAreRefused)
{
    ASSERT_EQ(Channel(0).GateCount(), 2);
    Click(P::IDC_ADD_GATE);
    Click(P::IDC_ADD_GATE);
    Click(P::IDC_ADD_GATE);
    ASSERT_EQ(Channel(0).GateCount(), 5);
    EXPECT_EQ(Channel(0).Gate(4).m_strDescription, QStringLiteral("another m gate"));
    EXPECT_EQ(Channel(0).Gate(4).m_nForm, ChanGateParams::kHHm);
    EXPECT_EQ(dialog->GetGateIndex(), 4); // the new gate is edited
    EXPECT_EQ(runs, 3);

    // Expected messages are scripted before the click, because the message is answered while the
    // click is still being handled.
    ui.ExpectMessage(QStringLiteral("You cannot add more than 5 gate types to a voltage-dependent channel."));
    Click(P::IDC_ADD_GATE);
    EXPECT_EQ(Channel(0).GateCount(), 5);

    // The three added gates make channel 0 differ from its backup, so leaving it asks. Yes keeps
    // the gates and lets the switch to channel 1 go on.
    ui.ExpectMessage(QStringLiteral("Click Yes to apply changes to previous channel, No to revert changes."), IDYES);
    dialog->SelectChannel(1);
    ASSERT_EQ(dialog->GetChannelIndex(), 1);
    ui.ExpectMessage(QStringLiteral("Each voltage-dependent channel must have at least 1 gate type."));
    Click(P::IDC_DELETE_GATE);
    EXPECT_EQ(Channel(1).GateCount(), 1);
}

// Traces name gates by index, so removing gate 1 has to renumber them. In {0, 1, 2} the 0 stays,
// the 1 goes with its gate and the 2 becomes 1, giving {0, 1}; {2} becomes {1}.
TEST_F(ChanPropsTest, DeletingAGateKeepsTheTracedGatesPointingAtTheSameGates)
{
    CVoltDepChan& na = Channel(0);
    Click(P::IDC_ADD_GATE); // gates m, h, m2
    na.m_vcGateTraces = {0, 1, 2};
    na.m_ccGateTraces = {2};
    auto* list = dynamic_cast<QListWidget*>(Item(P::IDC_GATE_LIST));
    // Adding a gate selects the new one, so row 1 (h) must be chosen again, or the delete would
    // take the gate just added.
    list->setCurrentRow(1);
    Click(P::IDC_DELETE_GATE);
    ASSERT_EQ(na.GateCount(), 2);
    EXPECT_EQ(na.Gate(1).m_strDescription, QStringLiteral("another m gate"));
    EXPECT_EQ(na.m_vcGateTraces, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(na.m_ccGateTraces, (std::vector<std::int32_t>{1}));
    // The add and the delete together make one gatesChanged call.
    EXPECT_EQ(gateChanges, 1);
    // The letter comes from the gate's place in the list, not from the gate itself, so the third
    // gate is relabelled b when it moves up.
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("b: another m gate"));
}

// Radio button, form page and IDC_FORM_FIRST offset share one index. Choosing the form in use must
// be a no-op, because loading a form overwrites the gate's parameters with that form's settings.
TEST_F(ChanPropsTest, TheFormAlreadyInUseChangesNothingAndAnotherLoadsItsSettings)
{
    CChanGate& m = Channel(0).Gate(0);
    m.m_dAlphaABC[0] = 7; // not the standard value, so a reload would show
    Click(P::IDC_FORM_FIRST + 0);
    EXPECT_EQ(m.m_dAlphaABC[0], 7);
    EXPECT_EQ(runs, 0);

    Click(P::IDC_FORM_FIRST + 2);
    EXPECT_EQ(m.m_nForm, ChanGateParams::kHHn);
    EXPECT_EQ(m.m_nExponent, 4);
    EXPECT_EQ(runs, 1);
    // isVisibleTo asks whether the page would show if the dialog did, so the check does not depend
    // on the dialog being on screen.
    EXPECT_TRUE(dialog->Page(2)->isVisibleTo(dialog.get()));
    EXPECT_FALSE(dialog->Page(0)->isVisibleTo(dialog.get()));

    Click(P::IDC_FORM_FIRST + 3);
    EXPECT_EQ(m.m_nForm, ChanGateParams::kSigmoidInfTau);
    EXPECT_TRUE(dialog->Page(3)->isVisibleTo(dialog.get()));
    EXPECT_TRUE(Item(P::IDC_EXPONENT)->isEnabled());
}

// The backup is taken per channel on selection. The edits cover a plain value, a gate's form and
// the number of gates, so answering No must bring back the whole gate list and not just the
// numbers.
TEST_F(ChanPropsTest, SwitchingChannelsAsksOnlyAfterAChangeAndNoRestoresItExactly)
{
    // A copy made before the edits, so the later comparison is with the real starting state and
    // not with the dialog's own backup.
    const CVoltDepChan before(Channel(0));
    dialog->SelectChannel(1); // nothing changed: nothing asked
    dialog->SelectChannel(0);

    Edit(P::IDC_MAX_COND)->Set(55, true);
    Click(P::IDC_FORM_FIRST + 5);
    Click(P::IDC_ADD_GATE);
    // Guards the test itself: if the three edits had not reached the channel, the restored state
    // would match without a restore.
    ASSERT_FALSE(Channel(0).IsEqual(before));
    ui.ExpectMessage(QStringLiteral("Click Yes to apply changes to previous channel, No to revert changes."), IDNO);
    dialog->SelectChannel(1);
    EXPECT_TRUE(Channel(0).IsEqual(before));
    EXPECT_EQ(Channel(0).GateCount(), 2);
    EXPECT_EQ(Channel(0).Gate(0).m_nForm, ChanGateParams::kHHm);
    EXPECT_EQ(dialog->GetChannelIndex(), 1);
    EXPECT_EQ(rows.back(), 1);
}

// Apply moves the point that Revert and Cancel return to. After 55 is applied, both must undo the
// 10 and land on 55, not on the value the fixture started with.
TEST_F(ChanPropsTest, RevertAndCancelGoBackToTheLastApply)
{
    Edit(P::IDC_MAX_COND)->Set(55, true);
    // The area is 7853.98 um^2 and 55 mS/cm2 equals 0.55 nS/um^2, so the product is 4319.69 nS.
    EXPECT_EQ(Text(P::IDC_ABS_COND), QStringLiteral("4319.69")); // pi 50^2 um^2 x 55 mS/cm2
    Click(P::IDC_APPLY);
    Edit(P::IDC_MAX_COND)->Set(10, true);
    Click(P::IDC_REVERT);
    EXPECT_EQ(Channel(0).m_dMeanMaxCond, 55);
    EXPECT_EQ(Edit(P::IDC_MAX_COND)->Value(), 55);
    Edit(P::IDC_MAX_COND)->Set(10, true);
    dialog->OnCancel();
    EXPECT_EQ(Channel(0).m_dMeanMaxCond, 55);
    // The close callback only counts here, so the dialog still exists after OnCancel and its
    // channel can be checked.
    EXPECT_EQ(closes, 1);
}

// The lock is held by two barriers: the controls are disabled, and the handlers themselves refuse.
// Both are checked, since a handler can be reached without its control.
TEST_F(ChanPropsTest, TheLockKeepsEveryKineticEditorFromChangingTheGate)
{
    Click(P::IDC_LOCK);
    ASSERT_EQ(Channel(0).m_bLocked, 1);
    for (int form = 0; form < 8; ++form)
        EXPECT_FALSE(Item(P::IDC_FORM_FIRST + form)->isEnabled()) << form;
    EXPECT_FALSE(Item(P::IDC_ADD_GATE)->isEnabled());
    EXPECT_FALSE(Item(P::IDC_DELETE_GATE)->isEnabled());
    EXPECT_TRUE(dynamic_cast<QLineEdit*>(Item(P::IDC_GATE_DESCRIPTION))->isReadOnly());
    // Even a handler called past the disabled controls leaves the gates alone.
    dialog->OnAddGate();
    dialog->OnFormRadio(4);
    EXPECT_EQ(Channel(0).GateCount(), 2);
    EXPECT_EQ(Channel(0).Gate(0).m_nForm, ChanGateParams::kHHm);
    // A second click unlocks, which shows that the lock was what disabled the button.
    Click(P::IDC_LOCK);
    EXPECT_TRUE(Item(P::IDC_ADD_GATE)->isEnabled());
}

// A run blocks the same structural changes as the lock, but through the owner's canChangeChannels.
// Adding or deleting a gate, or changing its form, would alter the gates while the run is using
// them.
TEST_F(ChanPropsTest, GatesAreNotAddedDeletedOrReformedDuringARun)
{
    running = true;
    // The dialog does not watch the flag; the controls follow it only when EnableControls asks
    // again, so each change of running is followed by this call.
    dialog->EnableControls();
    EXPECT_FALSE(Item(P::IDC_ADD_GATE)->isEnabled());
    EXPECT_FALSE(Item(P::IDC_DELETE_GATE)->isEnabled());
    EXPECT_FALSE(Item(P::IDC_FORM_FIRST + 4)->isEnabled());
    dialog->OnAddGate();
    dialog->OnDeleteGate();
    dialog->OnFormRadio(4);
    EXPECT_EQ(Channel(0).GateCount(), 2);
    EXPECT_EQ(Channel(0).Gate(0).m_nForm, ChanGateParams::kHHm);
    running = false;
    dialog->EnableControls();
    EXPECT_TRUE(Item(P::IDC_ADD_GATE)->isEnabled());
}

// Changes made in one control must reach three places: the channel's data, the owner's list and
// the dialog's own list and legend.
TEST_F(ChanPropsTest, IdColourAndGateDescriptionReachTheChannelAndTheOwnersList)
{
    // The ID edit posts its new 0-based ID: the owner's row follows, then the editor.
    SendMessage(dialog.get(), WM_EDIT_IDCHANGED, 0, 1);
    EXPECT_EQ(dialog->GetChannelIndex(), 1);
    EXPECT_EQ(rows.back(), 1);
    SendMessage(dialog.get(), WM_EDIT_IDCHANGED, 0, 7); // no such channel
    EXPECT_EQ(dialog->GetChannelIndex(), 1);

    // The colour is scripted before the click, since the chooser is answered inside the click.
    ui.AnswerColour(RGB(1, 2, 3));
    const int before = refreshes;
    Click(P::IDC_COLOUR);
    EXPECT_EQ(Channel(1).m_colour, RGB(1, 2, 3));
    EXPECT_EQ(refreshes, before + 1);

    auto* description = dynamic_cast<QLineEdit*>(Item(P::IDC_GATE_DESCRIPTION));
    description->setText(QStringLiteral("slow n"));
    // setText does not emit editingFinished, so the signal is sent by hand to stand for the user
    // leaving the box.
    emit description->editingFinished();
    EXPECT_EQ(Channel(1).Gate(0).m_strDescription, QStringLiteral("slow n"));
    EXPECT_EQ(dynamic_cast<QListWidget*>(Item(P::IDC_GATE_LIST))->item(0)->text(), QStringLiteral("a: slow n"));
    EXPECT_EQ(dialog->Legend(0)->GetText(), QStringLiteral("slow n"));
}

// The text is mended rather than refused: both spaces of "fast Na 2" are replaced, and one message
// covers them together.
TEST_F(ChanPropsTest, ShortNameSpacesBecomeUnderscores)
{
    auto* edit = dynamic_cast<QLineEdit*>(Item(P::IDC_SHORT_NAME));
    edit->setText(QStringLiteral("fast Na 2"));
    ui.ExpectMessage(QStringLiteral("Spaces are not allowed in brief names. One or more space characters have been "
                                    "replaced by the underscore character '_'"));
    emit edit->editingFinished();
    EXPECT_EQ(Channel(0).m_strShortName, QStringLiteral("fast_Na_2"));
}

// The Na and Ca shares may not sum to more than 1, and GHK also needs a single carrier. The first
// half checks the sum under the Ohmic rule, the second what GHK adds to it.
TEST_F(ChanPropsTest, FractionsStayConsistentWithAndWithoutGhk)
{
    Edit(P::IDC_FRACTION_CA)->Set(0.7, true);
    ui.ExpectMessage(QStringLiteral("The total fractional current carried by Na and Ca cannot exceed 1. Adjusting."));
    // 0.7 + 0.6 is 1.3, so the share just typed is cut to what is left, 1 - 0.7 = 0.3, and the Ca
    // share stays. The tolerance is there because that subtraction is not exact in binary.
    Edit(P::IDC_FRACTION_NA)->Set(0.6, true);
    EXPECT_NEAR(Channel(0).m_dFractionNa, 0.3, 1e-12);

    // GHK with a mixed carrier is refused.
    ui.ExpectMessage(QStringLiteral("When using the GHK equation in Axonetta, there can only be a single carrier ion "
                                    "(Na, Ca or unspecified). Returning to Ohmic rule."));
    Click(P::IDC_USE_GHK);
    EXPECT_EQ(Channel(0).m_bUseGHK, 0);
    EXPECT_FALSE(dynamic_cast<QAbstractButton*>(Item(P::IDC_USE_GHK))->isChecked());

    // With both shares at 0 the carrier is unspecified, which counts as a single carrier, so GHK
    // is accepted this time.
    Edit(P::IDC_FRACTION_CA)->Set(0, true);
    Edit(P::IDC_FRACTION_NA)->Set(0, true);
    Click(P::IDC_USE_GHK);
    ASSERT_EQ(Channel(0).m_bUseGHK, 1);
    // Under GHK the channel is sized by its permeability, so the conductance edit gives way to the
    // permeability edit.
    EXPECT_FALSE(Item(P::IDC_MAX_COND)->isEnabled());
    EXPECT_TRUE(Item(P::IDC_PERMEABILITY)->isEnabled());
    ui.ExpectMessage(QStringLiteral("When using the GHK equation in Axonetta, there can only be a single carrier ion "
                                    "(Na, Ca or unspecified). Adjusting."));
    // 0.4 would leave a mixed carrier, so the share is raised to 1 and Na becomes the single one.
    // GHK stays on; only the number is adjusted.
    Edit(P::IDC_FRACTION_NA)->Set(0.4, true);
    EXPECT_EQ(Channel(0).m_dFractionNa, 1);
}

TEST_F(ChanPropsTest, GhkPotentialFollowsTheCarrierAndAValencyOf0IsRefused)
{
    CVoltDepChan& c = Channel(0);
    // Set directly in the channel so that the carrier is unspecified and the typed inner and outer
    // concentrations decide the potential.
    c.m_dFractionNa = 0;
    Click(P::IDC_USE_GHK);
    ASSERT_EQ(c.m_bUseGHK, 1);
    Edit(P::IDC_INNER)->Set(1, true);
    Edit(P::IDC_OUTER)->Set(100, true);
    // 25.33496 ln 100 = 116.67 mV for z = 1, half of it for z = 2.
    EXPECT_EQ(Text(P::IDC_EFFECTIVE), QStringLiteral("116.7"));
    Edit(P::IDC_VALENCY)->Set(2, true);
    EXPECT_EQ(Text(P::IDC_EFFECTIVE), QStringLiteral("58.3"));
    // With no Na or Ca share the effective potential is the channel's own equilibrium, so the two
    // boxes agree.
    EXPECT_EQ(Text(P::IDC_EQUILIBRIUM), QStringLiteral("58.3"));

    ui.ExpectMessage(QStringLiteral("The valency (charge) of the carrier ion cannot be 0."));
    // The valency divides the potential, so 0 has no meaning there. The edit is refused, and the
    // stored 2 and the shown potential remain.
    Edit(P::IDC_VALENCY)->Set(0, true);
    EXPECT_EQ(c.m_nGHKValency, 2);
    EXPECT_EQ(Text(P::IDC_EFFECTIVE), QStringLiteral("58.3"));
}

TEST_F(ChanPropsTest, GraphHasACurveAndALabelPerGateAndItsTextAHundredAndOneLines)
{
    Click(P::IDC_ADD_GATE); // three gates
    dialog->DrawKineticsGraph();
    EXPECT_EQ(dialog->Graph()->GetCurveCount(), 3);
    // Counts the labels that would show rather than LegendCount, so a hidden spare label does not
    // count as a gate's.
    int shown = 0;
    for (int i = 0; i < dialog->LegendCount(); ++i)
        shown += dialog->Legend(i)->isVisibleTo(dialog.get()) ? 1 : 0;
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(dialog->Legend(1)->GetText(), QStringLiteral("Na: h (inactivation)"));
    EXPECT_EQ(dialog->Graph()->Curve(2).colour, RGB(255, 128, 0));
    EXPECT_EQ(dialog->Graph()->m_yLabel, QStringLiteral("prob"));

    const QStringList lines = dialog->GraphDataAsText().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 101);
    EXPECT_EQ(lines[0], QStringLiteral("mV\tNa: m (activation)\tNa: h (inactivation)\tanother m gate\t"));
    // Four columns: the voltage and three gates. Lines end with a tab, so the empty last part is
    // skipped.
    EXPECT_EQ(lines[1].split(u'\t', Qt::SkipEmptyParts).size(), 4);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("-100.000000\t")));
    EXPECT_TRUE(lines[100].startsWith(QStringLiteral("50.000000\t")));
    // m at -100 mV: alpha / (alpha + beta) of the HH rates, worked out by hand.
    const double a = -0.1 * (-55) / (std::exp(-55 / -10.0) - 1);
    // a is about 0.02257 and b about 21.18, so m is about 0.001065. The text has six decimals,
    // hence the tolerance of 1e-6.
    const double b = 4 * std::exp(-30 / -18.0);
    EXPECT_NEAR(lines[1].split(u'\t')[1].toDouble(), a / (a + b), 1e-6);
}

// The limit of five belongs to the dialog's Add button; a channel can hold more, as built here
// through AddGate (1 + 5 = 6). Curves, labels and colours must therefore follow the gate count and
// not the limit.
TEST_F(ChanPropsTest, EveryGateOfAFileGetsItsOwnColourAndLabel)
{
    for (int i = 0; i < 5; ++i)
        Channel(1).AddGate()->SetStandardHHm();
    dialog->SelectChannel(1); // six gates, more than the dialog adds
    EXPECT_EQ(dialog->Graph()->GetCurveCount(), 6);
    EXPECT_EQ(dialog->LegendCount(), 6);
    EXPECT_TRUE(dialog->Legend(5)->isVisibleTo(dialog.get()));
    // Comparing each gate only with the earlier ones covers every pair once, 15 for six gates.
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < i; ++j)
            EXPECT_NE(P::GateColour(i), P::GateColour(j));
}

// Plotting evaluates the gates over the whole voltage range, which would overwrite the values a
// paused run needs to go on. Exact equality is meant, since the gates must not be touched.
TEST_F(ChanPropsTest, DrawingEvaluatesCopiesAndKeepsThePausedRunsGateValues)
{
    Channel(0).Gate(0).m_dValue = 0.123;
    Channel(0).Gate(0).m_dAlpha = 9;
    dialog->DrawKineticsGraph();
    EXPECT_EQ(Channel(0).Gate(0).m_dValue, 0.123);
    EXPECT_EQ(Channel(0).Gate(0).m_dAlpha, 9);
}

// A constant 1.5 is out of range for a probability at every plotted voltage, so without a guard
// one redraw would raise a notice per point.
TEST_F(ChanPropsTest, ARedrawShowsARangeNoticeOnceNotOncePerPoint)
{
    CChanGate& g = Channel(0).Gate(0);
    // The form is chosen before the equations are set, because changing the form loads that form's
    // own settings.
    Click(P::IDC_FORM_FIRST + 6);
    g.m_strInfEqn = QStringLiteral("1.5");
    g.m_strTauEqn = QStringLiteral("1");
    // The strings were written past the page, so they must be compiled here before the graph can
    // use them.
    g.CompileEquations();
    ui.ScriptDialog([](CDialog&) { return IDOK; });
    dialog->DrawKineticsGraph();
    EXPECT_EQ(Notices(), 1);
}

TEST_F(ChanPropsTest, AutoscaleOffKeepsTheUsersTopButProbabilityAlwaysSetsOne)
{
    // The graph's controls work once the graph is shown.
    Click(P::IDC_PROBABILITY + 1);
    // The click above came before the graph was expanded, so the display has not changed.
    EXPECT_EQ(dialog->m_nDisplay, P::DISPLAY_PROBABILITY);
    Click(CShrinkingDlg::IDC_EXPANDED);
    ASSERT_EQ(dialog->m_bExpanded, 1);
    Click(P::IDC_PROBABILITY + 1); // tau, autoscaled: h peaks near 8.5 ms, rounded to 10
    EXPECT_EQ(dialog->Graph()->m_yLabel, QStringLiteral("tau (ms)"));
    EXPECT_EQ(dialog->Graph()->m_yMax, 10);
    Click(P::IDC_AUTOSCALE_Y);
    ASSERT_EQ(dialog->m_bAutoscaleY, 0);
    // Stands for a top chosen by the user. With autoscaling off, the switch to alpha must keep the
    // 3.
    dialog->Graph()->m_yMax = 3;
    Click(P::IDC_PROBABILITY + 2);
    EXPECT_EQ(dialog->Graph()->m_yLabel, QStringLiteral("alpha (/ms)"));
    EXPECT_EQ(dialog->Graph()->m_yMax, 3);
    // A probability has a fixed range, so its top goes to 1 even with autoscaling off, and the
    // user's 3 is replaced.
    Click(P::IDC_PROBABILITY);
    EXPECT_EQ(dialog->Graph()->m_yMax, 1);
}

// Text reaches the gate only if it differs from the stored equation and then parses. Otherwise the
// gate keeps its equation and no run is started.
TEST_F(ChanPropsTest, UserEquationPagesTestBeforeStoringAndIgnoreAnUnchangedText)
{
    CChanGate& g = Channel(0).Gate(0);
    Click(P::IDC_FORM_FIRST + 6);
    auto* page = dynamic_cast<CGateEquationsDlg*>(dialog->Page(6));
    ASSERT_TRUE(page);
    auto* first = dynamic_cast<QLineEdit*>(page->GetDlgItem(CGateEquationsDlg::IDC_FIRST));
    // Read after the form click, which counts as a change and starts a run of its own.
    const int before = runs;
    page->ApplyEquation(CGateEquationsDlg::IDC_FIRST); // unchanged: nothing happens
    EXPECT_EQ(runs, before);

    const QString old = g.m_strInfEqn;
    first->setText(QStringLiteral("1/(1+exp(("));
    ui.AnswerMessage(IDOK); // the parser's own message
    // The text is parsed before it is stored, so a failure leaves the gate as it was and puts the
    // old equation back into the box.
    page->ApplyEquation(CGateEquationsDlg::IDC_FIRST);
    EXPECT_EQ(g.m_strInfEqn, old);
    EXPECT_EQ(first->text(), old);
    EXPECT_EQ(runs, before);

    first->setText(QStringLiteral("1/(1+exp((-40-v)/5))"));
    page->ApplyEquation(CGateEquationsDlg::IDC_FIRST);
    EXPECT_EQ(g.m_strInfEqn, QStringLiteral("1/(1+exp((-40-v)/5))"));
    EXPECT_EQ(runs, before + 1);
}

// The three pages are read while the gate still has form 0, so their constants must be filled in
// without the page being chosen first.
TEST_F(ChanPropsTest, HHPagesShowTheFixedConstants)
{
    EXPECT_EQ(dialog->Page(1)->GetDlgItemText(1151), QStringLiteral("0.07"));
    EXPECT_EQ(dialog->Page(2)->GetDlgItemText(1155), QStringLiteral("0.125"));
    EXPECT_EQ(dialog->Page(0)->GetDlgItemText(1158), QStringLiteral("2"));
    // A rate edit of the HH-type page edits the gate and redraws.
    Click(P::IDC_FORM_FIRST + 4);
    auto* alphaA = dynamic_cast<CNumericEditWithSpin*>(dialog->Page(4)->GetDlgItem(cAlphaBeta::IDC_ALPHA_A));
    ASSERT_TRUE(alphaA);
    const int before = runs;
    alphaA->Set(-0.2, true);
    EXPECT_EQ(Channel(0).Gate(0).m_dAlphaABC[0], -0.2);
    EXPECT_EQ(runs, before + 1);
}

// The same fixture with the network flag set, so the same neuron and callbacks are used and only
// the dialog's mode differs.
class NetworkChanPropsTest : public ChanPropsTest {
protected:
    NetworkChanPropsTest() : ChanPropsTest(true) {}
};

// In network mode edits are final: with nothing to go back to, Apply, Revert and Cancel are
// hidden, and even OnCancel only closes.
TEST_F(NetworkChanPropsTest, NetworkModeHasOnlyCloseAndLeavesTheEditsInPlace)
{
    EXPECT_EQ(Text(IDOK), QStringLiteral("Close"));
    // The casts give the list a single element type, without which the loop could not deduce it.
    for (int id : {int(IDCANCEL), int(P::IDC_APPLY), int(P::IDC_REVERT)})
        EXPECT_FALSE(Item(id)->isVisibleTo(dialog.get())) << id;
    Edit(P::IDC_MAX_COND)->Set(55, true);
    dialog->SelectChannel(1); // no backup: nothing asked
    dialog->OnCancel();
    EXPECT_EQ(Channel(0).m_dMeanMaxCond, 55);
    EXPECT_EQ(closes, 1);
}

// ---- The reversal potentials, worked out by hand ----

TEST(ChannelReversalTest, EffectivePotentialWeighsTheIonsByTheirShares)
{
    CVoltDepChan c;
    c.m_dEquilibrium = -20;
    const double eNa = 50, eCa = 120;
    struct Case {
        double fCa, fNa, expected;
        bool editable;
    };
    // The potential is fCa * eCa + fNa * eNa + (1 - fCa - fNa) * own. For shares of 0.25 each that
    // is 30 + 12.5 - 10 = 32.5. The own potential is editable only while some share is left for
    // it, so not when the two sum to 1.
    for (const Case& k : {Case{0, 0, -20, true}, Case{0, 1, 50, false}, Case{1, 0, 120, false},
                          Case{0.5, 0.5, 85, false}, Case{0.25, 0.25, (50 + 120 - 40) / 4.0, true}}) {
        c.m_dFractionCa = k.fCa;
        c.m_dFractionNa = k.fNa;
        for (double g : {36.0, 0.0}) { // a channel without conductance still has its potential
            c.m_dMeanMaxCond = c.m_dMaxCond = g;
            const ChannelReversal r = EffectiveReversal(c, eNa, eCa);
            EXPECT_NEAR(r.potential, k.expected, 1e-9) << k.fCa << " " << k.fNa;
            EXPECT_EQ(r.ownEditable, k.editable);
        }
    }
}

TEST(ChannelReversalTest, IonAndGhkPotentials)
{
    CBaseNeuron n;
    // The outer concentrations are globals shared by the whole program, so they are saved here and
    // put back at the end for the tests that follow.
    const double savedCa = ExtracellularCa, savedNa = ExtracellularNa;
    ExtracellularCa = 2;
    n.m_dCaInitial = 100;
    // The outer 2 is a million times the unit of the inner 100, hence 2e6 / 100 = 20000; ln 20000
    // is 9.9035, which gives 125.45 mV. The factor is half of 25.335 because Ca carries two
    // charges.
    EXPECT_NEAR(NeuronECa(n), 12.667479895119946 * std::log(2e6 / 100), 1e-9);
    EXPECT_EQ(FormatC("%.*lf", 1, NeuronECa(n)), QStringLiteral("125.5"));
    ExtracellularNa = 50;
    n.m_dNaInitial = 50;
    // Equal concentrations give ln 1, which is exactly 0, so no tolerance is needed.
    EXPECT_EQ(NeuronENa(n), 0.0);
    EXPECT_NEAR(GhkEquilibrium(1, 100, 1), 116.6718, 1e-4);
    EXPECT_NEAR(GhkEquilibrium(1, 100, 2), 58.3359, 1e-4);
    // A valency or concentration of 0 would mean a division by zero or the log of an infinite
    // ratio; both give a plain 0 instead.
    EXPECT_EQ(GhkEquilibrium(1, 100, 0), 0.0);
    EXPECT_EQ(GhkEquilibrium(0, 100, 1), 0.0);
    ExtracellularCa = savedCa;
    ExtracellularNa = savedNa;
}

} // namespace
