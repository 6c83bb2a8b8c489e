// The advanced HH results view's display modes (scroll, triggered with samples from
// before the trigger), the manual stimulus, the time unit, settling and the analysis
// windows, driven through the view's controls and commands.
#include "AdvHHTestSupport.h"
#include "views/ViewTestSupport.h"

#include "controls/NumericEditWithSpin.h"
#include "controls/OneValueDlgs.h"
#include "graphs/PhasePlot.h"
#include "modelbase/AppState.h"
#include "models/advhh/AdvHHResults.h"
#include "models/advhh/AdvHHRun.h"
#include "platform/Controls.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace advhhtest;

namespace {

// The results view on its own document, with helpers that work its controls as a user would, so
// that the view's own handlers carry each entry into the data.
struct AdvHHModeView {
    AdvHHModeView() : doc(std::make_unique<CAdvHHData>())
    {
        view.SetDocument(&doc);
        view.resize(1000, 600);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        doc.hints.clear();
    }
    CAdvHHData& Data() { return static_cast<CAdvHHData&>(*doc.m_pData); }
    void StepToEnd()
    {
        // Tests also call this after a run that ended inside OnStart(); IdleStep() must then
        // return false without taking another step, or the step counts checked afterwards would be
        // off.
        while (doc.Run().IdleStep()) {
        }
    }
    void Click(int id) { GetDlgItemAs<QAbstractButton>(&view, id)->click(); }
    void Type(int id, const QString& text)
    {
        // The order matters: QLineEdit::setText() resets the modified flag, so it is set
        // afterwards. The signal is emitted by hand because no key press or loss of focus ends the
        // entry here.
        auto* edit = GetDlgItemAs<QLineEdit>(&view, id);
        edit->setText(text);
        edit->setModified(true);
        emit edit->editingFinished();
    }
    // Every trace's sweeps.
    std::vector<std::vector<CDatTrace::Sweep>> Sweeps()
    {
        // Indexed by trace, then by sweep. The samples are copied, so a result does not change
        // with a later run.
        std::vector<std::vector<CDatTrace::Sweep>> all;
        for (const auto& trace : Data().m_traces)
            all.push_back(trace->m_sweeps);
        return all;
    }

    // Declared before the view so that it outlives it; the view holds a pointer to it.
    viewtest::TestDocument doc;
    CAdvHHResults view;
};

// The steps a run of fixed steps takes to reach end: time accumulated by adding the step.
int StepsToReach(double end, double step)
{
    int n = 0;
    for (double t = 0; t < end; t += step)
        ++n;
    return n;
}

class AdvHHRunModesTest : public AdvHHTest {};

} // namespace

TEST_F(AdvHHRunModesTest, ScrollRunRecordsOneSweepUpToMaxTimeWholeOrProgressive)
{
    AdvHHModeView progressive;
    AdvHHModeView whole;
    // Set before OnStart(), which reads it to choose between running the whole sweep at once and
    // leaving the steps to the idle loop.
    whole.Data().m_bProgressive = 0;
    for (AdvHHModeView* v : {&whole, &progressive}) {
        v->view.ClearResults(); // the display mode is chosen on a cleared screen
        v->Click(CAdvHHResults::IDC_SCROLL);
        v->Type(CAdvHHResults::IDC_MAX_TIME, QStringLiteral("45"));
        ASSERT_EQ(v->Data().m_nScrollMode, 1);
        ASSERT_DOUBLE_EQ(v->Data().m_dMaxScrollTime, 45.0);
        v->view.OnStart();
        v->StepToEnd();
        // RunState is shared, so each view's run must have stopped before the next view starts.
        ASSERT_EQ(RunState, RUN_STOPPED);
    }
    const int steps = StepsToReach(45.0, 0.01);
    for (AdvHHModeView* v : {&progressive, &whole}) {
        const CAdvHHData& d = v->Data();
        EXPECT_EQ(d.m_nSteps, steps);
        ASSERT_FALSE(d.m_traces.empty());
        // The run is longer than one screen, yet scrolling moves the window over a single sweep
        // and does not begin another.
        ASSERT_EQ(d.Trace(0)->GetSweepCount(), 1);
        EXPECT_EQ(d.Trace(0)->GetSweep(0).size(), size_t(steps) + 1);
        EXPECT_EQ(v->view.m_nCompletedSweeps, 1);
        // The run ends showing its last screen.
        EXPECT_NEAR(d.m_dWindowEnd, 45.0, 0.011);
    }
    EXPECT_EQ(progressive.Sweeps(), whole.Sweeps());
}

TEST_F(AdvHHRunModesTest, ScrollModeAsksToClearAStoppedScreen)
{
    AdvHHModeView v;
    v.Data().m_bProgressive = 0;
    v.view.OnStart();
    ASSERT_EQ(RunState, RUN_STOPPED);
    ASSERT_EQ(v.Data().Trace(0)->GetSweepCount(), 1);
    // The mode is set in the data and not by a click, because results are still on the screen;
    // WriteRunControls() then brings the controls into line with the data before OnStart().
    v.Data().m_nScrollMode = 1;
    v.Data().m_dMaxScrollTime = 40;
    v.view.WriteRunControls();
    const QString question = QStringLiteral(
        "In Scroll mode you have to start from a cleared screen. Clear now?\n(Consider setting Auto clear.)");
    // Refusing must leave everything as it was: the old sweep, the stopped state and the step
    // count of 3000 from the first run.
    ui.ExpectMessage(question, IDNO);
    v.view.OnStart();
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(v.Data().Trace(0)->GetSweepCount(), 1);
    EXPECT_EQ(v.Data().m_nSteps, 3000) << "nothing ran";
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONQUESTION));

    // Accepting clears the old sweep and goes on to run within the same OnStart(), so there is
    // again one sweep, now of 40 ms.
    ui.ExpectMessage(question, IDYES);
    v.view.OnStart();
    EXPECT_EQ(RunState, RUN_STOPPED);
    ASSERT_EQ(v.Data().Trace(0)->GetSweepCount(), 1);
    EXPECT_EQ(v.Data().Trace(0)->GetSweep(0).size(), size_t(StepsToReach(40, 0.01)) + 1);
}

// A level of -100 mV lies below the resting potential: every step is above it, so each
// sweep starts as soon as the last one ended and its pre-trigger samples are buffered.
// The neuron runs as in a manual sweep, so each triggered sweep is a stretch of that one.
TEST_F(AdvHHRunModesTest, TriggeredSweepsAreStretchesOfTheRunWithTheirPreTriggerSamples)
{
    AdvHHModeView manual;
    manual.Data().m_bRecordAll = 1;
    manual.view.OnUpdate(ADVHH_HINT_GENERAL);
    manual.Data().m_bProgressive = 0;
    manual.view.OnStart();
    // A reference into the manual view's data, which must therefore stay alive and not be run
    // again while the cases below are compared with it. Its index 0 is the starting state and
    // index n the state after step n.
    const CDatTrace::Sweep& reference = manual.Data().Trace(0)->GetSweep(0);
    ASSERT_EQ(reference.size(), 3001u);

    struct Case {
        const char* preTrigger;
        int buffered;
        bool progressive;
    };
    // A pre-trigger time of 0.05 ms at 0.01 ms a step buffers 5 samples. Buffered samples count
    // towards the length of a sweep, so the three cases expect the same three stretches.
    for (const Case& c : {Case{"0", 0, true}, Case{"0.05", 5, true}, Case{"0.05", 5, false}}) {
        SCOPED_TRACE(testing::Message() << c.preTrigger << (c.progressive ? " progressive" : " whole"));
        AdvHHModeView v;
        CAdvHHData& d = v.Data();
        d.m_bRecordAll = 1;
        // 10 ms at 0.01 ms a step makes 1000 steps, so a full sweep holds 1001 samples. The window
        // is set to the same length.
        d.m_dSweepDuration = d.m_dWindowEnd = 10;
        d.m_bProgressive = c.progressive;
        v.view.OnUpdate(ADVHH_HINT_GENERAL);
        v.view.ClearResults();
        v.Click(CAdvHHResults::IDC_TRIGGERED);
        v.Type(CAdvHHResults::IDC_MAX_TIME, QStringLiteral("30"));
        v.Type(CAdvHHResults::IDC_TRIGGER_LEVEL, QStringLiteral("-100"));
        v.Type(CAdvHHResults::IDC_PRE_TRIGGER, QString::fromLatin1(c.preTrigger));
        v.view.OnStart();
        v.StepToEnd();
        ASSERT_EQ(RunState, RUN_STOPPED);
        EXPECT_EQ(v.view.Run()->PreTriggerSamples(), c.buffered);
        EXPECT_EQ(d.m_nSteps, 3000);
        // Samples 1 to 1001 of the run, then the next 1001 (the buffer refilled from 1002).
        const int first[3] = {1, 1002, 2003};
        const CDatTrace& trace = *d.Trace(0);
        ASSERT_EQ(trace.GetSweepCount(), 3);
        EXPECT_EQ(v.view.m_nCompletedSweeps, 3);
        for (int s = 0; s < 3; ++s) {
            const CDatTrace::Sweep& sweep = trace.GetSweep(s);
            // The third sweep is cut off by the end of the run: it begins at sample 2003 and the
            // last one is 3000, which leaves 998 samples.
            const size_t expected = s < 2 ? 1001u : size_t(3001 - first[2]);
            ASSERT_EQ(sweep.size(), expected) << s;
            // Every 97th sample is enough to show a shift. The last index, 1000 or 997, is no
            // multiple of 97, so the last sample is checked separately below.
            for (size_t k = 0; k < sweep.size(); k += 97)
                EXPECT_EQ(sweep[k], reference[size_t(first[s]) + k]) << s << " " << k;
            EXPECT_EQ(sweep.back(), reference[size_t(first[s]) + sweep.size() - 1]);
        }
    }
}

TEST_F(AdvHHRunModesTest, TriggerWaitsForThePotentialAboveTheLevelAndAutoClearKeepsTheLastSweep)
{
    AdvHHModeView v;
    CAdvHHData& d = v.Data();
    // 500 steps of 0.01 ms, so a full sweep has 501 samples.
    d.m_dSweepDuration = d.m_dWindowEnd = 5;
    d.m_bProgressive = 0;
    d.m_bAutoClear = 1;
    v.view.OnUpdate(ADVHH_HINT_GENERAL);
    v.view.ClearResults();
    v.Click(CAdvHHResults::IDC_TRIGGERED);
    v.Type(CAdvHHResults::IDC_MAX_TIME, QStringLiteral("30"));
    v.Type(CAdvHHResults::IDC_TRIGGER_LEVEL, QStringLiteral("0"));
    // 0.2 ms is 20 samples, and the sample that fires the trigger is the last of them, at index
    // 19.
    v.Type(CAdvHHResults::IDC_PRE_TRIGGER, QStringLiteral("0.2"));
    v.view.OnStart();
    ASSERT_EQ(RunState, RUN_STOPPED);
    // The pulse at 1 ms fires one spike: one sweep, whose 20th sample is the first above 0.
    const CDatTrace& trace = *d.Trace(0);
    ASSERT_EQ(trace.GetSweepCount(), 1);
    const CDatTrace::Sweep& sweep = trace.GetSweep(0);
    ASSERT_EQ(sweep.size(), 501u);
    EXPECT_GT(sweep[19], 0.0f);
    EXPECT_LE(sweep[18], 0.0f);
    EXPECT_LE(sweep[0], 0.0f);
    EXPECT_EQ(v.view.m_nCompletedSweeps, 1);

    // Always above: sweeps of 501 samples from steps 1, 502, ... 2506; each trigger
    // clears the screen, leaving the last one (steps 2506 to 3000).
    v.Type(CAdvHHResults::IDC_TRIGGER_LEVEL, QStringLiteral("-100"));
    v.view.OnStart();
    ASSERT_EQ(RunState, RUN_STOPPED);
    // The trace is still the object taken after the first run: starting again clears its sweeps
    // but must not replace it.
    ASSERT_EQ(trace.GetSweepCount(), 1);
    EXPECT_EQ(trace.GetSweep(0).size(), 495u);
    // Six sweeps were triggered, at steps 1, 502, 1003, 1504, 2005 and 2506. The count is still 1,
    // because it follows the sweeps left on the screen.
    EXPECT_EQ(v.view.m_nCompletedSweeps, 1);
}

TEST_F(AdvHHRunModesTest, StimButtonQueuesTheFormsStimulusDuringARun)
{
    AdvHHModeView v;
    CAdvHHData& d = v.Data();
    auto* stim = GetDlgItemAs<QAbstractButton>(&v.view, CAdvHHResults::IDC_STIM);
    EXPECT_FALSE(stim->isEnabled());
    // The amplitude and duration are entered before the run; the button takes them from the form
    // when it is clicked.
    GetDlgItemAs<CNumericEditWithSpin>(&v.view, CAdvHHResults::IDC_AMP)->Set(3.0, true);
    GetDlgItemAs<CNumericEditWithSpin>(&v.view, CAdvHHResults::IDC_DUR)->Set(0.05, true);
    // Progressive display is on, so the run stays open after OnStart() and the test can take its
    // steps one by one.
    v.view.OnStart();
    for (int k = 0; k < 1500; ++k)
        d.StepAndRecord(); // past the protocol's pulse at 1 ms
    ASSERT_TRUE(stim->isEnabled());
    stim->click();
    ASSERT_EQ(d.m_pending.size(), 1u);
    EXPECT_DOUBLE_EQ(d.m_pending.front().amplitude, 3.0);
    EXPECT_DOUBLE_EQ(d.m_pending.front().duration, 0.05);
    const int stimTrace = 1;
    ASSERT_EQ(d.Trace(stimTrace)->m_strName, QStringLiteral("Stim (nA)"));
    std::vector<float> stimulus;
    // Eight steps cover the whole pulse and a little after it: 0.05 ms lasts 5 steps, starting
    // with the first step after the click, and the remaining 3 show that it ends.
    for (int k = 0; k < 8; ++k) {
        ASSERT_TRUE(d.StepAndRecord());
        stimulus.push_back(d.Trace(stimTrace)->GetSweep(0).back());
    }
    EXPECT_EQ(stimulus, (std::vector<float>{3, 3, 3, 3, 3, 0, 0, 0}));
    // The run is ended by hand, well before its time is up, which must disable the button again.
    v.view.OnEnd();
    EXPECT_FALSE(stim->isEnabled());
}

TEST_F(AdvHHRunModesTest, SecondsShowMaxTimeAndDurationInSeconds)
{
    AdvHHModeView v;
    CAdvHHData& d = v.Data();
    // The data hold milliseconds whichever unit is shown. Only the controls are scaled: 60000
    // reads as 60, and 250 as 0.25.
    d.m_dMaxScrollTime = 60000;
    d.m_dStimDuration = 250;
    v.view.OnCmdMsg(CAdvHHResults::ID_TIME_UNITS_S, nullptr);
    EXPECT_EQ(d.m_nTimeUnitFactor, 1000);
    EXPECT_EQ(GetDlgItemText(&v.view, CAdvHHResults::IDC_TIME_UNITS), QStringLiteral("Time units: s"));
    EXPECT_EQ(GetDlgItemText(&v.view, CAdvHHResults::IDC_MAX_TIME), QStringLiteral("60"));
    EXPECT_EQ(GetDlgItemAs<CNumericEditWithSpin>(&v.view, CAdvHHResults::IDC_DUR)->text().toDouble(), 0.25);
    // Typed in seconds, so it is multiplied by the factor of 1000 on its way into the data.
    v.Type(CAdvHHResults::IDC_MAX_TIME, QStringLiteral("2.5"));
    EXPECT_DOUBLE_EQ(d.m_dMaxScrollTime, 2500.0);
    // Going back to milliseconds rewrites the control from the data, so 2.5 becomes 2500 and the
    // value itself does not change.
    v.view.OnCmdMsg(CAdvHHResults::ID_TIME_UNITS_MS, nullptr);
    EXPECT_EQ(GetDlgItemText(&v.view, CAdvHHResults::IDC_TIME_UNITS), QStringLiteral("Time units: ms"));
    EXPECT_EQ(GetDlgItemText(&v.view, CAdvHHResults::IDC_MAX_TIME), QStringLiteral("2500"));
}

TEST_F(AdvHHRunModesTest, OutOfRangeEntriesAreRefusedAndKeepTheirValue)
{
    AdvHHModeView v;
    CAdvHHData& d = v.Data();
    const double maxTime = d.m_dMaxScrollTime;
    const struct {
        int id;
        const char* text;
        const char* message;
    } cases[] = {
        {CAdvHHResults::IDC_MAX_TIME, "0.001", "Please enter a number between 0.01 and 1e+06."},
        {CAdvHHResults::IDC_TRIGGER_LEVEL, "250", "Please enter a number between -200 and 200."},
        {CAdvHHResults::IDC_PRE_TRIGGER, "-1", "Please enter a number between 0 and 999999."},
    };
    for (const auto& c : cases) {
        // Scripted before the text is typed, as the message appears while the entry is being
        // finished.
        ui.ExpectMessage(QString::fromLatin1(c.message));
        v.Type(c.id, QString::fromLatin1(c.text));
    }
    EXPECT_DOUBLE_EQ(d.m_dMaxScrollTime, maxTime);
    // The control must go back to the old value as well, or it would show a number that the data
    // do not hold.
    EXPECT_EQ(GetDlgItemText(&v.view, CAdvHHResults::IDC_MAX_TIME), QString::number(maxTime));
    EXPECT_DOUBLE_EQ(d.m_dTriggerLevel, 0.0);
    EXPECT_DOUBLE_EQ(d.m_dPreTrigger, 1.0);
}

TEST_F(AdvHHRunModesTest, SettlingTimeDialogEditsTheSettlingTime)
{
    AdvHHModeView v;
    // The function stands in for the user while the dialog is open. The cast to a reference throws
    // if another kind of dialog comes up, and returning IDOK makes the view take the new value.
    ui.ScriptDialog([](CDialog& dialog) {
        auto& dlg = dynamic_cast<CSettlingTime&>(dialog);
        EXPECT_DOUBLE_EQ(dlg.m_dValue, 0.0);
        dlg.m_dValue = 20.0;
        return IDOK;
    });
    v.view.OnCmdMsg(CAdvHHResults::ID_SETTLING_TIME, nullptr);
    EXPECT_DOUBLE_EQ(v.Data().m_dSettling, 20.0);
}

TEST_F(AdvHHRunModesTest, PhasePlotIsFedLiveAndTimingOpensOnAStoppedRun)
{
    AdvHHModeView v;
    v.view.OnCmdMsg(CScopeView::ID_PHASE_PLOT, nullptr);
    // The view owns the plot and closes it when triggered mode is chosen below, so this pointer
    // must not be used after that.
    auto* plot = dynamic_cast<CPhasePlot*>(v.view.m_pPhasePlot.get());
    ASSERT_NE(plot, nullptr);
    v.view.OnStart();
    ASSERT_TRUE(v.view.m_bPhasePlotLive);
    v.StepToEnd();
    // The plot gets the starting state and then one point for each step.
    EXPECT_EQ(plot->PointCount(), v.Data().m_nSteps + 1);

    // The same command opens the timing analysis and, given again, closes it.
    EXPECT_EQ(v.view.m_pTimingAnalysis, nullptr);
    v.view.OnCmdMsg(CAdvHHResults::ID_TIMING, nullptr);
    EXPECT_NE(v.view.m_pTimingAnalysis, nullptr);
    v.view.OnCmdMsg(CAdvHHResults::ID_TIMING, nullptr);
    EXPECT_EQ(v.view.m_pTimingAnalysis, nullptr);

    // Sweeps started by a trigger are not the phase plot's.
    v.Click(CScopeView::IDC_CLEAR);
    // The screen was cleared first because the display mode is chosen on a cleared screen.
    v.Click(CAdvHHResults::IDC_TRIGGERED);
    EXPECT_EQ(v.view.m_pPhasePlot, nullptr);
}

TEST_F(AdvHHRunModesTest, TheTriggerModeGroupHoldsTheModeControlsAndHidesInVoltageClamp)
{
    AdvHHModeView v;
    auto* group = GetDlgItemAs<QGroupBox>(&v.view, CAdvHHResults::IDC_TRIGGER_GROUP);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QStringLiteral("Trigger mode"));
    for (int id : {CAdvHHResults::IDC_MANUAL_SWEEP, CAdvHHResults::IDC_SCROLL, CAdvHHResults::IDC_TRIGGERED,
                   CAdvHHResults::IDC_MAX_TIME, CAdvHHResults::IDC_TRIGGER_LEVEL, CAdvHHResults::IDC_PRE_TRIGGER})
        EXPECT_TRUE(group->isAncestorOf(GetDlgItem(&v.view, id))) << id;
    // isVisibleTo() asks whether the group would show whenever the view does, so the answer does
    // not depend on the state of the window on the desktop.
    EXPECT_TRUE(group->isVisibleTo(&v.view));

    v.Data().m_nClampMode = CAdvHHData::VOLTAGE_CLAMP;
    // Setting the clamp mode in the data changes nothing on the form until the controls are
    // written again.
    v.view.WriteRunControls();
    EXPECT_FALSE(group->isVisibleTo(&v.view));
    // The button sits inside the group, so hiding the group hides it too.
    EXPECT_FALSE(GetDlgItem(&v.view, CAdvHHResults::IDC_TRIGGERED)->isVisibleTo(&v.view));

    v.Data().m_nClampMode = CAdvHHData::CURRENT_CLAMP;
    v.view.WriteRunControls();
    EXPECT_TRUE(GetDlgItem(&v.view, CAdvHHResults::IDC_TRIGGERED)->isVisibleTo(&v.view));
}
