// The cable results view's runs: progressive and whole sweeps in both displays, pause and
// continue, automatic clear, the distance display's sweep, runs refused before anything
// is allocated, and the guards that keep bad values away from traces and pixels.
#include "CableResultsFixture.h"

#include "controls/OneValueDlgs.h"

#include <QCursor>
#include <QGuiApplication>
#include <cmath>

using namespace cabletest;

namespace {

// The sweeps are copied, so the result keeps its samples after OnClear has emptied the traces.
// back() needs at least one stored sweep on every trace, so call this only after a run.
std::vector<CDatTrace::Sweep> LastSweeps(CCableData& d)
{
    std::vector<CDatTrace::Sweep> sweeps;
    for (int i = 0; i < CCableData::kTraces; ++i)
        sweeps.push_back(d.Trace(i)->m_sweeps.back());
    return sweeps;
}

int Count(const std::vector<int>& hints, int hint)
{
    return int(std::count(hints.begin(), hints.end(), hint));
}

// A setup view that counts the updates it is sent.
class SetupProbe : public CBaseView {
public:
    // Hints are kept in the order they arrive and nothing is dropped, so a test can count how
    // often each one was sent.
    void OnUpdate(int hint) override { hints.push_back(hint); }
    std::vector<int> hints;
};

// The whole sweep is the reference. The second run is cut into three parts by two pauses and must
// give exactly the same floats, so a pause may neither repeat nor skip a step.
TEST_F(CableResultsTest, ProgressiveRunWithPausesGivesTheWholeSweepsSamples)
{
    SetupProbe setup;
    setup.SetDocument(&doc);
    Data().m_bProgressive = 0;
    view.OnStart();
    ASSERT_EQ(RunState, RUN_STOPPED) << "the whole sweep runs inside Start";
    const std::vector<CDatTrace::Sweep> whole = LastSweeps(Data());
    // One sample from before the first step and one for each of the 1000 steps make 1001; the
    // first is the resting value, 0.
    ASSERT_EQ(whole[0].size(), 1001u);
    EXPECT_EQ(whole[0][0], 0.0f);
    view.OnClear();

    Data().m_bProgressive = 1;
    // Cleared so that the count of run states at the end covers the progressive run alone. The
    // setup view's hints are not cleared and cover both runs.
    doc.hints.clear();
    view.OnStart();
    ASSERT_EQ(RunState, RUN_RUNNING);
    int calls = StepUntilStopped(300);
    view.OnStart(); // pause
    EXPECT_EQ(RunState, RUN_PAUSED);
    EXPECT_FALSE(doc.Run().IdleStep()) << "a paused run does not step";
    // The index names the next step to take: it begins at 1, so after 300 steps it stands at 301.
    EXPECT_EQ(Data().m_nSampleIndex, 301);
    view.OnStart(); // continue
    EXPECT_EQ(RunState, RUN_RUNNING);
    calls += StepUntilStopped(400);
    // Pauses and continues again at once. By now 300 + 400 steps are done, which leaves 300 for
    // the last call.
    view.OnStart();
    view.OnStart();
    calls += StepUntilStopped();
    EXPECT_EQ(calls, 1000) << "steps 1 to 1000, each once";
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(LastSweeps(Data()), whole);
    EXPECT_EQ(view.m_nCompletedSweeps, 1);
    EXPECT_EQ(Text(CScopeView::IDC_SWEEP_COUNT), QStringLiteral("1"));
    // The setup view hears of every step drawn and of each change of the run state.
    EXPECT_EQ(Count(setup.hints, CCableResults::HINT_RUN_STEP), 999);
    // Start, pause, continue, pause, continue and the stop at the end make six changes.
    EXPECT_EQ(Count(doc.hints, CCableResults::HINT_RUN_STATE), 6);
}

TEST_F(CableResultsTest, DistanceRunsStepByStepAndWholeStoreTheSameSymmetricSweep)
{
    SetMode(CCableData::kDistanceMode);
    ASSERT_TRUE(Data().m_symmetric);
    Data().m_bProgressive = 0;
    view.OnStart();
    ASSERT_EQ(Data().m_auxTrace.GetSweepCount(), 1);
    // A copy, because OnClear below empties the trace before the second run is compared with it.
    const CDatTrace::Sweep whole = Data().m_auxTrace.m_sweeps[0];
    // 100 ms at 0.1 ms: 1000 samples, steps 1 to 999, the last profile at 99.9 ms.
    EXPECT_EQ(Data().m_nSamplesPerSweep, 1000);
    EXPECT_EQ(Text(CCableResults::IDC_ELAPSED), QStringLiteral("99.9"));
    ASSERT_EQ(whole.size(), 99u);
    // Points k and 98 - k lie at equal distances on either side of index 49, the middle of the 99,
    // where the stimulus is. The comparison is exact, so both halves have to come from the same
    // computed values.
    for (int k = 0; k < 99; ++k)
        EXPECT_EQ(whole[size_t(k)], whole[size_t(98 - k)]) << k;
    EXPECT_GT(whole[49], whole[0]);

    view.OnClear();
    EXPECT_EQ(Text(CCableResults::IDC_ELAPSED), QString());
    Data().m_bProgressive = 1;
    view.OnStart();
    EXPECT_FALSE(GetDlgItem(&view, CCableResults::IDC_VOLT_TIME)->isEnabled()) << "the mode is fixed while running";
    EXPECT_FALSE(GetDlgItem(&view, CCableResults::IDC_SYMMETRIC)->isEnabled());
    // 50 steps of 0.1 ms are 5.0 ms, the first time at which the elapsed time is expected to show.
    EXPECT_EQ(StepUntilStopped(50), 50);
    EXPECT_EQ(Text(CCableResults::IDC_ELAPSED), QStringLiteral("5.0")) << "shown every 50 steps";
    // 50 + 949 are the 999 steps of the sweep.
    EXPECT_EQ(StepUntilStopped(), 949);
    EXPECT_EQ(Data().m_auxTrace.m_sweeps.back(), whole);
    EXPECT_EQ(Data().Trace(0)->GetSweepCount(), 0) << "the electrodes record nothing against distance";
    // The profile last drawn is forgotten when the run ends, so nothing is left over to be erased
    // over the finished picture.
    EXPECT_TRUE(view.m_oldProfile.empty());
    view.OnClear();
    EXPECT_TRUE(GetDlgItem(&view, CCableResults::IDC_SYMMETRIC)->isEnabled());
}

TEST_F(CableResultsTest, ProgressiveDisplayOffRunsTheSweepInsideStartWithoutSlowingDown)
{
    // Set to something other than 0, so that the reset made by switching the progressive display
    // off can be seen.
    Data().m_nSlowDown = 4;
    EXPECT_EQ(viewtest::StateOf(view, CScopeView::ID_PROGRESSIVE).check, 1);
    view.OnCmdMsg(CScopeView::ID_PROGRESSIVE, nullptr);
    EXPECT_EQ(Data().m_bProgressive, 0);
    EXPECT_EQ(Data().m_nSlowDown, 0);
    // The services are told once of the new level, besides the change in the data.
    EXPECT_EQ(services.slowDownLevels, std::vector<int>{0});
    EXPECT_EQ(viewtest::StateOf(view, CScopeView::ID_PROGRESSIVE).check, 0);
    view.OnStart();
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(Data().Trace(0)->m_sweeps.back().size(), 1001u);
    // No step of the whole sweep may wait, since the slowing down went with the progressive
    // display.
    EXPECT_TRUE(ui.sleeps.empty());
    view.OnCmdMsg(CScopeView::ID_PROGRESSIVE, nullptr);
    EXPECT_EQ(Data().m_bProgressive, 1);
    EXPECT_EQ(Data().m_nSlowDown, 0) << "switching it on changes nothing else";
}

TEST_F(CableResultsTest, StartAfterASweepAddsOneOrClearsFirstWithAutoClear)
{
    Data().m_bProgressive = 0;
    view.OnStart();
    view.OnStart();
    EXPECT_EQ(Data().Trace(0)->GetSweepCount(), 2);
    EXPECT_EQ(view.m_nCompletedSweeps, 2);
    // Clicking the box, rather than setting the data, runs the view's own handler, which has to
    // store the choice.
    static_cast<QCheckBox*>(GetDlgItem(&view, CCableResults::IDC_AUTO_CLEAR))->click();
    EXPECT_EQ(Data().m_autoClear, 1);
    view.OnStart();
    // The two earlier sweeps go before the new one is added: one sweep is left, not three, and the
    // completed count starts again with it.
    EXPECT_EQ(Data().Trace(0)->GetSweepCount(), 1);
    EXPECT_EQ(view.m_nCompletedSweeps, 1);
    EXPECT_EQ(RunState, RUN_STOPPED);
}

TEST_F(CableResultsTest, ModesShowTheirOwnAxesAndLabels)
{
    CCableData& d = Data();
    EXPECT_TRUE(d.m_axes[0].GetWindow()->isVisible());
    EXPECT_TRUE(d.m_axes[CCableData::kStimAxis].GetWindow()->isVisible());
    EXPECT_FALSE(d.m_axes[1].GetWindow()->isVisible());
    EXPECT_FALSE(d.m_extraAxis.GetWindow()->isVisible());
    // The user hides the stimulus axis; the distance display and back keep that choice.
    d.m_axes[CCableData::kStimAxis].m_bVisible = 0;
    static_cast<QRadioButton*>(GetDlgItem(&view, CCableResults::IDC_VOLT_DIST))->click();
    EXPECT_EQ(d.m_nDisplayMode, CCableData::kDistanceMode);
    EXPECT_TRUE(d.m_extraAxis.GetWindow()->isVisible());
    for (int i = 0; i < CCableData::kTraces; ++i)
        EXPECT_FALSE(d.m_axes[i].GetWindow()->isVisible()) << i;
    EXPECT_FALSE(GetDlgItem(&view, CScopeView::IDC_WINDOW_END)->isVisible());
    EXPECT_TRUE(GetDlgItem(&view, CCableResults::IDC_MAX_TIME)->isVisible());
    // The cable is 5 mm long. The symmetric display mirrors it about the stimulus, so it runs from
    // -5.0 to 5.0 with 0 in the middle.
    EXPECT_EQ(Text(CCableResults::IDC_DIST_START), QStringLiteral("-5.0"));
    EXPECT_EQ(Text(CCableResults::IDC_DIST_MID), QStringLiteral("0 mm"));
    EXPECT_EQ(Text(CCableResults::IDC_DIST_END), QStringLiteral("5.0"));
    static_cast<QCheckBox*>(GetDlgItem(&view, CCableResults::IDC_SYMMETRIC))->click();
    EXPECT_EQ(d.m_symmetric, 0);
    // Without the mirrored half the display runs from 0 to 5, which puts 2.5 mm in the middle.
    EXPECT_EQ(Text(CCableResults::IDC_DIST_START), QStringLiteral("0"));
    EXPECT_EQ(Text(CCableResults::IDC_DIST_MID), QStringLiteral("2.5 mm"));
    static_cast<QRadioButton*>(GetDlgItem(&view, CCableResults::IDC_VOLT_TIME))->click();
    EXPECT_EQ(d.m_nDisplayMode, 0);
    EXPECT_FALSE(d.m_extraAxis.GetWindow()->isVisible());
    EXPECT_EQ(d.m_axes[CCableData::kStimAxis].m_bVisible, 0);
    EXPECT_TRUE(d.m_axes[0].GetWindow()->isVisible());
}

TEST_F(CableResultsTest, MaxTimeOutsideItsLimitsStartsNothing)
{
    SetMode(CCableData::kDistanceMode);
    // One value lies just below the lower limit of 1 and the other just above the upper limit of
    // 9999.
    for (const char* text : {"0.5", "10000"}) {
        static_cast<QLineEdit*>(GetDlgItem(&view, CCableResults::IDC_MAX_TIME))->setText(QString::fromLatin1(text));
        ui.ExpectMessage(QStringLiteral("Please enter a number between 1 and 9999."));
        view.OnStart();
        // The number is checked before the run state changes, so a refused start leaves a clean
        // screen and not a stopped run.
        EXPECT_EQ(RunState, RUN_NONE) << text;
    }
    // The rejected text is not stored; the last good value stays in the data.
    EXPECT_DOUBLE_EQ(Data().m_distMaxTime, 100.0);
}

TEST_F(CableResultsTest, AFileReadCountsTheStoredSweepsOfItsDisplay)
{
    CCableData& d = Data();
    // The data is filled in directly, as a file would leave it, and the view learns of it only
    // through the hint below.
    d.m_nDisplayMode = CCableData::kDistanceMode;
    d.m_separateAxes = 1;
    for (int s = 0; s < 3; ++s)
        d.m_auxTrace.m_sweeps.push_back(CDatTrace::Sweep(99, float(s)));
    doc.UpdateAllViews(CCableResults::HINT_FILE_READ);
    // In the distance display the count comes from the auxiliary trace, which holds three sweeps;
    // the electrode traces were given none.
    EXPECT_EQ(view.m_nCompletedSweeps, 3);
    EXPECT_TRUE(GetDlgItem(&view, CScopeView::IDC_SWEEP)->isEnabled());
    EXPECT_TRUE(static_cast<QRadioButton*>(GetDlgItem(&view, CCableResults::IDC_VOLT_DIST))->isChecked());
    EXPECT_TRUE(d.m_extraAxis.GetWindow()->isVisible());
    EXPECT_EQ(d.m_axes[0].m_strCaption, QStringLiteral("E1 (mV)"));
    // The stored sweeps are a stopped run's, so they can be cleared.
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_TRUE(GetDlgItem(&view, CScopeView::IDC_CLEAR)->isEnabled());
}

// A drag on the distance display's sweeps moves their scale, so that they follow the
// mouse; Escape or the right button during the drag leaves the scale and the picture as
// they were.
TEST_F(CableResultsTest, DraggingTheDistanceSweepsMovesTheirScaleUnlessCancelled)
{
    CCableData& d = Data();
    d.m_nDisplayMode = CCableData::kDistanceMode;
    CVertAxis& axis = d.m_extraAxis;
    // The middle of the scale, so that the flat sweep lies well inside the frame and leaves room
    // to drag it 40 pixels down.
    const float value = float((axis.m_dTop + axis.m_dBottom) / 2);
    // A sweep with the same value at every point is a level line, so a press in the middle of the
    // frame is sure to land on it.
    d.m_auxTrace.m_sweeps.push_back(CDatTrace::Sweep(size_t(d.DistancePointCount()), value));
    doc.UpdateAllViews(CCableResults::HINT_FILE_READ);
    ASSERT_EQ(RunState, RUN_STOPPED);
    const CRect frame = view.m_rcFrame;
    // ValueToPixel counts from the top of the frame, so the frame's top is added to get a point on
    // the view.
    const QPoint press((frame.left + frame.right) / 2, frame.top + axis.ValueToPixel(value));
    const QPoint drop = press + QPoint(0, 40);
    const std::pair<double, double> scale(axis.m_dTop, axis.m_dBottom);
    auto scaleNow = [&] { return std::make_pair(axis.m_dTop, axis.m_dBottom); };
    // Pixels of the row 20 above the drop point (the dotted top edge of the outline) that differ.
    auto outlineRow = [&](const QImage& before, const QImage& after) {
        int changed = 0;
        // 31 pixels are compared, centred on the mouse's column.
        for (int x = press.x() - 15; x <= press.x() + 15; ++x)
            changed += before.pixel(x, drop.y() - 20) != after.pixel(x, drop.y() - 20);
        return changed;
    };
    // Taken before the first press, so both passes of the loop compare with a picture that has no
    // outline.
    const QImage before = view.grab().toImage();

    for (const char* cancel : {"Escape", "right button"}) {
        viewtest::SendMouse(&view, QEvent::MouseButtonPress, press);
        ASSERT_TRUE(view.IsDragging()) << cancel;
        viewtest::SendMouse(&view, QEvent::MouseMove, drop);
        // The edge is dotted, so only some of the 31 pixels change; more than 5 is enough to show
        // that it is there.
        EXPECT_GT(outlineRow(before, view.grab().toImage()), 5) << cancel << ": the outline follows the mouse";
        EXPECT_EQ(scaleNow(), scale) << cancel << ": nothing moves before the drop";
        if (std::string(cancel) == "Escape")
            viewtest::SendKey(&view, Qt::Key_Escape);
        else
            viewtest::SendMouse(&view, QEvent::MouseButtonPress, drop, Qt::NoModifier, Qt::RightButton);
        EXPECT_FALSE(view.IsDragging()) << cancel;
        // The left button is still down when the drag is cancelled. Its later release must not
        // count as a drop.
        viewtest::SendMouse(&view, QEvent::MouseButtonRelease, drop);
        EXPECT_EQ(scaleNow(), scale) << cancel;
        EXPECT_EQ(outlineRow(before, view.grab().toImage()), 0) << cancel << ": the outline goes";
    }

    viewtest::Drag(&view, press, drop);
    EXPECT_FALSE(view.IsDragging());
    EXPECT_NE(scaleNow(), scale);
    // The sweep's value now lies under the drop point, within a pixel.
    EXPECT_NEAR(frame.top + axis.ValueToPixel(value), drop.y(), 1);
    // The drag shifts the scale and does not stretch it: top and bottom move by the same amount,
    // to within rounding.
    EXPECT_NEAR(axis.m_dTop - axis.m_dBottom, scale.first - scale.second, 1e-4 * std::abs(scale.first));
}

TEST_F(CableResultsTest, TheSamplingIntervalIsEditableOnlyOnACleanScreen)
{
    for (int state : {RUN_NONE, RUN_STOPPED}) {
        RunState = state;
        // The script is queued before OnIntegration opens the dialog. It captures the state by
        // value and checks the edit from inside the dialog.
        ui.ScriptDialog([state](CDialog& d) {
            auto* edit = static_cast<QLineEdit*>(d.GetDlgItem(CIntegStep::IDC_STEP));
            EXPECT_EQ(edit->isReadOnly(), state != RUN_NONE);
            if (state == RUN_NONE)
                edit->setText(QStringLiteral("0.05"));
            d.ClickButton(IDOK);
            return IDOK;
        });
        view.OnIntegration();
    }
    // Stored by the first pass. The second pass also closes with OK, but with its edit read only
    // it must leave the value alone.
    EXPECT_DOUBLE_EQ(Data().m_dStep, 0.05);
    EXPECT_TRUE(doc.modified);
}

// ---- Faults mended ----

TEST_F(CableResultsTest, AStepWithoutAPreparedSweepEndsTheRunWithoutCountingASweep)
{
    // The state is set by hand without OnStart, so the run claims to be going while no sweep has
    // been prepared for it.
    RunState = RUN_RUNNING;
    EXPECT_FALSE(doc.Run().IdleStep());
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(view.m_nCompletedSweeps, 0);
    EXPECT_EQ(Data().m_auxTrace.GetSweepCount() + Data().Trace(0)->GetSweepCount(), 0);
}

TEST_F(CableResultsTest, ADistanceSweepTooShortToStepStoresItsProfileWithoutComputing)
{
    // 1 ms at 0.6 ms is one sample: step 1 has no place in the sweep and is never solved.
    SetMode(CCableData::kDistanceMode);
    Data().m_dStep = 0.6;
    static_cast<QLineEdit*>(GetDlgItem(&view, CCableResults::IDC_MAX_TIME))->setText(QStringLiteral("1"));
    view.OnStart();
    ASSERT_EQ(RunState, RUN_RUNNING);
    EXPECT_EQ(Data().m_nSamplesPerSweep, 1);
    EXPECT_FALSE(doc.Run().IdleStep());
    EXPECT_EQ(RunState, RUN_STOPPED);
    ASSERT_EQ(Data().m_auxTrace.GetSweepCount(), 1);
    // The stored profile is the cable at rest, 0 at all 99 points of the symmetric display.
    EXPECT_EQ(Data().m_auxTrace.m_sweeps[0], CDatTrace::Sweep(99, 0.0f));
    EXPECT_EQ(Data().m_nSampleIndex, 1);
}

TEST_F(CableResultsTest, FarAlongAThinCableNoValueIsNotANumber)
{
    // 5 um: a space constant of 1.118 mm, so the far profile points lie near 877 of them,
    // where e^X overflows.
    CCableData& d = Data();
    d.m_diameter = 5.0;
    d.m_cableLength = 1000.0;
    // The last electrode sits at the far end, about 894 space constants from the stimulus. A
    // double overflows beyond about e^709, so a plain exponential of that distance would be
    // infinite.
    d.m_electrodePos[4] = 1000.0;
    d.m_dStep = 1.0;
    Data().m_bProgressive = 1;
    view.OnStart();
    StepUntilStopped();
    // The expected value is exactly 0, which also rules out NaN, as NaN equals nothing.
    for (float v : d.Trace(4)->m_sweeps.back())
        EXPECT_EQ(v, 0.0f);
    SetMode(CCableData::kDistanceMode);
    view.OnClear();
    view.OnStart();
    int steps = 0;
    // Stepped by hand so that the drawn points can be checked after each step. An infinite or NaN
    // voltage turned into a pixel would give a huge or meaningless coordinate.
    while (RunState == RUN_RUNNING && doc.Run().IdleStep()) {
        for (const CPoint& p : view.m_oldProfile)
            ASSERT_LT(std::abs(p.y), 100000) << "step " << steps;
        ++steps;
    }
    for (float v : d.m_auxTrace.m_sweeps.back())
        EXPECT_TRUE(std::isfinite(v));
    // Also draws the stored sweep once through the ordinary paint path.
    view.repaint();
}

// Every reading of the clock moves it on by 100 ms, so a run seems slow without the test having to
// wait.
class SlowClock : public ScriptedServices {
public:
    qint64 TickCount() override { return now += 100; }
};

TEST_F(CableResultsTest, AWholeSweepThatTakesAWhileShowsTheBusyCursor)
{
    // The sweep is stored and the views told while the busy cursor shows.
    bool busyAtEnd = false;
    // The cursor has to be looked at from inside the hint, because it is put back before OnStart
    // returns.
    doc.onHint = [&busyAtEnd](int hint) {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        if (hint == CCableResults::HINT_RUN_STATE && RunState == RUN_STOPPED)
            busyAtEnd = cursor && cursor->shape() == Qt::WaitCursor;
    };
    Data().m_bProgressive = 0;
    view.OnStart();
    EXPECT_FALSE(busyAtEnd) << "a sweep that takes no time shows no busy cursor";
    {
        SlowClock clock;
        // At about nine readings of 100 ms each the sweep seems to take most of a second.
        Data().m_dStep = 0.01; // 10,000 steps: the clock is read every 1024
        view.OnStart();
    }
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_TRUE(busyAtEnd);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "and puts it back";
}

TEST_F(CableResultsTest, ARunTooLargeForMemoryIsRefusedBeforeAnythingIsAllocated)
{
    // 10 s at 10 ns: 10^9 samples of six traces and 55 unit responses.
    Data().m_dStep = 1e-5;
    Data().m_dSweepDuration = 10000.0;
    ui.ExpectMessage(kMemoryText);
    view.OnStart();
    EXPECT_EQ(RunState, RUN_NONE);
    EXPECT_EQ(Data().Trace(0)->GetSweepCount(), 0);
    // The capacity is checked and not the size, so that even memory reserved but not filled would
    // show. The samples of the six traces alone would need about 24 GB as floats.
    EXPECT_EQ(Data().m_unitRespPool.capacity(), 0u);
    EXPECT_EQ(GetDlgItemText(&view, CScopeView::IDC_START), QStringLiteral("&Start"));
}

} // namespace
