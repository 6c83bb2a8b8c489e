// The Wilson-Cowan results view driven as the user and the idle loop drive it: the trace
// order and names, whole and progressive runs storing the same samples, settling before
// sample 0, sweep and scroll modes, the run states and their button texts, and the
// questions and refusals of Start.
#include "ProgressCancel.h"
#include "WilCowTestSupport.h"

#include "views/ViewTestSupport.h"

#include "controls/OneValueDlgs.h"
#include "models/wilcow/WilCowResults.h"
#include "platform/Controls.h"
#include "platform/ScriptedServices.h"
#include "tooltip/RichToolTip.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <tuple>

using namespace wctest;

namespace {

// Drives a shown CWilCowResults through OnStart, OnEnd, its controls and the document's idle
// steps, and checks the global RunState, the button texts and the samples left in the traces. The
// fixture owns the document and the view; tests change the model through Data(), start a run, and
// let StepUntilStopped play the idle loop where the run is progressive. A whole run is already
// over when OnStart returns, so its samples can be read with LastSweeps at once. Tests that write
// to the data directly tell the view afterwards, by a hint or WriteForm, where the form or the
// traces depend on it.
class WilCowResultsTest : public WilCowTest {
protected:
    WilCowResultsTest() : doc(std::make_unique<CWilCowData>())
    {
        view.SetDocument(&doc);
        view.resize(900, 560);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        QCoreApplication::processEvents();
    }
    // Runs before the members are destroyed, so stimulus files left open by a failed test do not
    // reach the next one.
    ~WilCowResultsTest() override { CloseStimulusFiles(); }

    CWilCowData& Data() { return static_cast<CWilCowData&>(*doc.m_pData); }
    QString StartText() { return GetDlgItemText(&view, CScopeView::IDC_START); }
    // Text typed into an edit.
    void Type(int id, const QString& text)
    {
        auto* edit = static_cast<QLineEdit*>(GetDlgItem(&view, id));
        edit->setText(text);
        // QLineEdit::setText clears the modified flag, so it is set by hand to make the edit look
        // typed into.
        edit->setModified(true);
    }

    // Returns the number of idle calls made, counting the one that reported the end. The loop
    // stops on a changed RunState, on the limit or when IdleStep has nothing left to do; a small
    // limit therefore leaves a run standing halfway.
    int StepUntilStopped(int limit = 10000000)
    {
        int calls = 0;
        while (RunState == RUN_RUNNING && calls < limit) {
            ++calls;
            if (!doc.Run().IdleStep())
                break;
        }
        return calls;
    }

    // Copies the newest sweep of each trace, so the result outlives ClearResults. Every trace must
    // hold a sweep already, since back() is taken without a check.
    std::vector<CDatTrace::Sweep> LastSweeps()
    {
        std::vector<CDatTrace::Sweep> sweeps;
        for (const auto& trace : Data().m_traces)
            sweeps.push_back(trace->m_sweeps.back());
        return sweeps;
    }

    ScriptedServices services;
    // The view points at the document, so it is declared after it and destroyed first.
    viewtest::TestDocument doc;
    CWilCowResults view;
};

TEST_F(WilCowResultsTest, TracesFollowTheAxesListsInOrder)
{
    CWilCowData& d = Data();
    d.AddUnit(NewUnit(100, 200));
    d.AddUnit(NewUnit(100, 300));
    d.m_axes[2].m_bVisible = 1;
    d.m_traceLists[WC_E][2] = WilCowTraceList{0, {2, 0}};
    d.m_traceLists[WC_I][2] = WilCowTraceList{1, {1}};
    d.m_traceLists[WC_E][5] = WilCowTraceList{0, {1}}; // a hidden axis shows nothing
    // The lists were changed behind the view's back; the hint makes it take them up before
    // headings and traces are read.
    doc.UpdateAllViews(WC_HINT_UNITS);
    const QStringList names = view.GetMeasureHeadings();
    EXPECT_EQ(names, (QStringList{"Sweep", "Time (ms)", "WC E1", "WC I1", "WC E3", "WC E1", "WC I2 stim"}));
    // Index 4 is the I2 drive: E1 and I1 of the first axis are 0 and 1, E3 and E1 of the third are
    // 2 and 3.
    EXPECT_EQ(d.Trace(4)->m_pAxis, &d.m_axes[2]);
    EXPECT_EQ(d.Trace(4)->GetColour(), d.Unit(1).m_crLine[WC_I]);
    // Compares addresses: the trace must read the unit's own drive field, not a copy of its value.
    EXPECT_EQ(d.TraceSources()[4].value, &d.Unit(1).m_dDrive[WC_I]);
    // The second argument is 1 for E and 0 for I.
    EXPECT_EQ(d.FindTraceIndex(2, 1), 2);
    EXPECT_EQ(d.FindTraceIndex(1, 0), -1) << "unit 2's I shows its drive, not its activity";
}

TEST_F(WilCowResultsTest, WholeAndProgressiveRunsStoreTheSameSamples)
{
    CWilCowData& d = Data();
    d.m_bProgressive = 0;
    view.OnStart();
    ASSERT_EQ(RunState, RUN_STOPPED);
    const auto whole = LastSweeps();
    ASSERT_EQ(whole.size(), 2u);
    ASSERT_EQ(whole[0].size(), 4001u) << "200 ms at 0.05 ms and sample 0";
    EXPECT_FLOAT_EQ(whole[0][0], 0.2f);
    EXPECT_FLOAT_EQ(whole[1][0], 0.11f);
    EXPECT_FLOAT_EQ(whole[0][4000], 0.25301986688908773f);
    EXPECT_FLOAT_EQ(whole[1][4000], 0.14204175421977464f);
    // The copy in whole stays valid; clearing makes the progressive run start from the same empty
    // state.
    view.ClearResults();

    d.m_bProgressive = 1;
    view.OnStart();
    ASSERT_EQ(RunState, RUN_RUNNING);
    EXPECT_EQ(StartText(), QStringLiteral("&Pause"));
    // Stops after 1000 idle calls with the run unfinished, so that the next OnStart pauses it.
    // Once the run had ended, the same button would start another.
    StepUntilStopped(1000);
    view.OnStart();
    EXPECT_EQ(RunState, RUN_PAUSED);
    EXPECT_EQ(StartText(), QStringLiteral("&Continue"));
    // A paused run must refuse idle steps, or it would go on recording behind the Continue button.
    EXPECT_FALSE(doc.Run().IdleStep());
    view.OnStart();
    EXPECT_EQ(RunState, RUN_RUNNING);
    StepUntilStopped();
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(StartText(), QStringLiteral("&Start"));
    // Exact equality, not a tolerance: pausing and splitting the run into idle steps must not
    // change a single stored float.
    EXPECT_EQ(LastSweeps(), whole);
}

TEST_F(WilCowResultsTest, SampleZeroIsTakenAfterSettlingWithTimeStillZero)
{
    CWilCowData& d = Data();
    d.m_bProgressive = 0;
    d.m_dStep = 1.0;
    d.m_dSweepDuration = 2.0;
    // Not a whole number of 1 ms steps: 2.5 is rounded up to three, which the reference below
    // repeats by hand.
    d.m_dSettleTime = 2.5;
    view.OnStart();
    ASSERT_EQ(RunState, RUN_STOPPED);
    // Three settling steps of 1 ms from (0.2, 0.11), then two steps of the run.
    CWilCowData ref;
    ref.m_dStep = 1.0;
    ref.InitRun();
    for (int i = 0; i < 3; ++i)
        ref.Step(true);
    // Step(true) moves the activities but not the clock, so the recorded run still begins at time
    // 0.
    EXPECT_EQ(ref.m_dTime, 0.0);
    const auto sweeps = LastSweeps();
    ASSERT_EQ(sweeps[0].size(), 3u);
    // The sweeps hold floats and the model doubles, so the reference is narrowed before the exact
    // comparison.
    EXPECT_EQ(sweeps[0][0], float(ref.Unit(0).m_dAct[WC_E]));
    EXPECT_EQ(sweeps[1][0], float(ref.Unit(0).m_dAct[WC_I]));
    ref.Step(false);
    EXPECT_EQ(sweeps[0][1], float(ref.Unit(0).m_dAct[WC_E]));
    EXPECT_EQ(d.m_dTime, 2.0);
}

TEST_F(WilCowResultsTest, StartWithNothingShownRefusesAndChangesNothing)
{
    // The first axis is the one shown by default; hiding it leaves no trace to record.
    Data().m_axes[0].m_bVisible = 0;
    ui.ExpectMessage(QStringLiteral("There are no visible traces. Click the Traces button to adjust."));
    view.OnStart();
    EXPECT_EQ(RunState, RUN_NONE);
    EXPECT_EQ(StartText(), QStringLiteral("&Start"));
}

TEST_F(WilCowResultsTest, ScrollModeAsksToClearBeforeAnotherRun)
{
    CWilCowData& d = Data();
    d.m_bProgressive = 0;
    // Clicked rather than set in the data, to check that the button itself carries the mode over.
    static_cast<QRadioButton*>(GetDlgItem(&view, CWilCowResults::IDC_SCROLL_MODE))->click();
    ASSERT_EQ(d.m_nScrollMode, 1);
    d.m_dMaxScrollTime = 50.0;
    view.OnStart();
    ASSERT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(d.Trace(0)->m_sweeps.back().size(), 1001u) << "50 ms at 0.05 ms";
    const QString question = QStringLiteral(
        "In Scroll mode you have to start from a cleared screen. Clear now?\n(Consider setting Auto clear.)");
    // Answering No must leave the stopped run and its single sweep as they were.
    ui.ExpectMessage(question, IDNO);
    view.OnStart();
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(d.Trace(0)->GetSweepCount(), 1);
    ui.ExpectMessage(question, IDYES);
    view.OnStart();
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(d.Trace(0)->GetSweepCount(), 1) << "cleared, then one new run";
}

TEST_F(WilCowResultsTest, ProgressiveScrollRunStoresTheWholeRunSamples)
{
    CWilCowData& d = Data();
    d.m_nScrollMode = 1;
    d.m_dMaxScrollTime = 300.0; // longer than the 200 ms screen: it scrolls
    // Lets the second OnStart clear by itself; without it the question would come up and no answer
    // is scripted here.
    d.m_bAutoClear = 1;
    view.WriteForm();
    d.m_bProgressive = 0;
    view.OnStart();
    const auto whole = LastSweeps();
    // 300 ms / 0.05 ms + sample 0, half as long again as the 200 ms screen: samples that scrolled
    // out of view are kept.
    ASSERT_EQ(whole[0].size(), 6001u);
    d.m_bProgressive = 1;
    view.OnStart();
    StepUntilStopped();
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(LastSweeps(), whole);
}

TEST_F(WilCowResultsTest, StimButtonQueuesWhileRunning)
{
    CWilCowData& d = Data();
    auto* stim = static_cast<QPushButton*>(GetDlgItem(&view, CWilCowResults::IDC_STIM));
    EXPECT_FALSE(stim->isEnabled());
    view.OnStart();
    ASSERT_EQ(RunState, RUN_RUNNING);
    EXPECT_TRUE(stim->isEnabled());
    Type(CWilCowResults::IDC_AMP, QStringLiteral("2"));
    Type(CWilCowResults::IDC_DUR, QStringLiteral("0.1"));
    static_cast<QRadioButton*>(GetDlgItem(&view, CWilCowResults::IDC_PART_I))->click();
    stim->click();
    // The click queues the stimulus without touching the unit; the next idle step takes it from
    // the queue and applies it.
    ASSERT_EQ(d.m_pending.size(), 1u);
    EXPECT_EQ(d.m_pending[0].amplitude, 2.0);
    EXPECT_EQ(d.m_pending[0].setting, WC_I);
    // A single step, because a pulse of 0.1 ms lasts just two integration steps of 0.05 ms before
    // the drive falls back.
    doc.Run().IdleStep();
    EXPECT_EQ(d.Unit(0).m_dDrive[WC_I], 2.0);
    view.OnEnd();
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_FALSE(stim->isEnabled());
}

} // namespace

namespace {

TEST_F(WilCowResultsTest, SweepsReadFromAFileShowAsAStoppedRun)
{
    Data().m_bProgressive = 0;
    view.OnStart();
    ASSERT_EQ(RunState, RUN_STOPPED);
    auto loaded = std::make_unique<CWilCowData>();
    Load(*loaded, Store(Data()));
    // RunState is global and says stopped from the run above. Resetting it proves that the second
    // view sets it from the loaded sweeps.
    RunState = RUN_NONE;
    viewtest::TestDocument other(std::move(loaded));
    CWilCowResults shown;
    shown.SetDocument(&other);
    shown.resize(900, 560);
    SendMessage(&shown, WM_INITIALUPDATE);
    auto& d = static_cast<CWilCowData&>(*other.m_pData);
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(shown.m_nCompletedSweeps, 1);
    ASSERT_EQ(d.Trace(0)->GetSweepCount(), 1);
    EXPECT_EQ(d.Trace(0)->GetSweep(0).size(), 4001u);
    // The index stands one past the last sample, as it does after a run of 4001.
    EXPECT_EQ(d.m_nSampleIndex, 4001);
}

} // namespace

namespace {

TEST_F(WilCowResultsTest, StimulusFilesCloseAtEveryRunsEndAlsoByEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("samples.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0.5\n");
    // Closed before the start, so that the number is on disk when the stimulus opens the file.
    file.close();
    auto stim = Pulse(0, 0, 1, CEventTrigger::kSampleFile);
    stim->fileName = path;
    Data().AddStim(0, 1, std::move(stim), 0, -2);
    view.OnStart();
    ASSERT_EQ(RunState, RUN_RUNNING);
    // The file is opened by the start and held open while the run goes on, which makes OnEnd
    // responsible for closing it.
    EXPECT_EQ(StimulusFileCount(), 1);
    doc.Run().IdleStep();
    view.OnEnd();
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(StimulusFileCount(), 0);
}

TEST_F(WilCowResultsTest, AStepOfZeroIsRefusedBeforeSettling)
{
    Data().m_dStep = 0.0;
    // A settling time asks for 10 / 0 steps here, so the step has to be checked before settling
    // begins.
    Data().m_dSettleTime = 10.0;
    ui.AnswerMessage(IDOK);
    view.OnStart();
    EXPECT_EQ(RunState, RUN_NONE);
    // Exactly one message: the refusal ends the start and no later check adds another.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("The simulation cannot start")));
    EXPECT_EQ(StimulusFileCount(), 0);
}

// The longest settle the dialog takes, 2 x 10^7 steps, shows its progress; Cancel ends it
// at once and the run does not start.
TEST_F(WilCowResultsTest, ALongSettleShowsItsProgressAndCanBeCancelled)
{
    Data().m_bProgressive = 0;
    Data().m_dSettleTime = CSettlingTime::kMaxMs;
    // Must exist before OnStart, which does not return until the settling is over or cancelled.
    CancelProgressWhenShown cancel;
    QElapsedTimer timer;
    timer.start();
    view.OnStart();
    EXPECT_TRUE(cancel.Shown());
    // A generous bound in real time: it tells a cancelled settle from one that ran through its
    // steps.
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_NE(RunState, RUN_RUNNING);
    EXPECT_EQ(Data().m_dTime, 0.0);
    EXPECT_EQ(StimulusFileCount(), 0);
}

} // namespace

// The scope's buttons on the results bar explain themselves like the model's own.
TEST_F(WilCowResultsTest, TracesAndCopyHaveTheirTooltips)
{
    const CRichToolTip* tips = CRichToolTip::Of(&view);
    // Ends the test here if the view has no tooltips, as the pointer is used below.
    ASSERT_TRUE(tips);
    EXPECT_EQ(tips->GetToolText(GetDlgItem(&view, CScopeView::IDC_TRACES)),
              QStringLiteral("Show/hide axes and traces, set axis size"));
    EXPECT_EQ(tips->GetToolText(GetDlgItem(&view, CScopeView::IDC_COPY)),
              QStringLiteral("Copy the results as a bitmap, or as text through drop-down menu."));
}

TEST_F(WilCowResultsTest, TimeUnitsLabelAndMaxTimeFollowTheUnit)
{
    Data().m_dMaxScrollTime = 1500.0;
    Data().m_dWindowStart = 0.0;
    Data().m_dWindowEnd = 200.0;
    // The data stay in ms and the display divides by the factor: 1500 ms shows as 1.5 s and 200 ms
    // as 0.2 s. The second round goes back to ms, so a value converted in place would be caught.
    for (const auto& [factor, label, maxTime, windowEnd] :
         {std::tuple{1000, "Time units: s", 1.5, 0.2}, std::tuple{1, "Time units: ms", 1500.0, 200.0}}) {
        Data().m_nTimeUnitFactor = factor;
        view.OnUpdate(WC_HINT_TIME_UNITS);
        EXPECT_EQ(GetDlgItemText(&view, CScopeView::IDC_TIME_UNITS), QString::fromUtf8(label));
        EXPECT_DOUBLE_EQ(GetDlgItemText(&view, CWilCowResults::IDC_MAX_TIME).toDouble(), maxTime);
        // The window's edits at once, not at the next Start.
        EXPECT_DOUBLE_EQ(GetDlgItemText(&view, CScopeView::IDC_WINDOW_END).toDouble(), windowEnd);
    }
}
