// The results view drives the model's runs: the run-state machine of the buttons, the
// progressive and whole-sweep runs, the hints it sends and answers, the exports and the
// measurement headings.
#include "HHViewFixture.h"

#include "models/hh/HHResults.h"
#include "platform/Controls.h"
#include "platform/IdleDriver.h"
#include "platform/ScriptedServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>

namespace {

using namespace hhtest;
using viewtest::StateOf;
using viewtest::TestDocument;
using HHView = ResultsView;

class HHResultsTest : public HHTest {
protected:
    ScriptedServices services;
};

// Makes the patch traces shown in current clamp, so that runs use the random generator.
void ShowPatchTraces(CHHData& d, int channels)
{
    for (int axis : {5, 6, 7, 8})
        d.m_bAxisShown[CHHData::CURRENT_CLAMP][axis] = 1;
    for (int trace : {HH_NA_OPEN, HH_K_OPEN, HH_NA_PATCH_I, HH_K_PATCH_I})
        d.m_bTraceSelected[CHHData::CURRENT_CLAMP][trace] = 1;
    d.m_nPatchChannels = channels;
    d.ApplyClampAxes();
}

TEST_F(HHResultsTest, StartPausesContinuesAndEndStopsTheSweep)
{
    HHView v;
    CHHData& d = v.Data();
    EXPECT_EQ(v.StartText(), QStringLiteral("&Start"));

    v.view.OnStart();
    EXPECT_EQ(RunState, RUN_RUNNING);
    QCoreApplication::processEvents(); // a started run's controls follow after the turn it asked for
    EXPECT_EQ(v.StartText(), QStringLiteral("&Pause"));
    EXPECT_EQ(v.doc.hints, (std::vector<int>{HH_HINT_RUN_STATE}));
    constexpr int kCalls = 10;
    constexpr int kReached = 1 + kCalls * CRunController::kStepsPerIdle;
    static_assert(kReached < 1000, "the pause falls inside the sweep");
    for (int i = 0; i < kCalls; ++i)
        ASSERT_TRUE(v.doc.Run().IdleStep());
    EXPECT_EQ(d.m_nSampleIndex, kReached);

    v.view.OnStart();
    EXPECT_EQ(RunState, RUN_PAUSED);
    EXPECT_EQ(v.StartText(), QStringLiteral("&Continue"));
    EXPECT_FALSE(v.doc.Run().IdleStep()) << "a paused run takes no steps";
    EXPECT_EQ(d.m_nSampleIndex, kReached);

    // Continuing does not prepare anew: the sweep goes on where it stopped.
    v.view.OnStart();
    EXPECT_EQ(RunState, RUN_RUNNING);
    EXPECT_EQ(d.m_nSampleIndex, kReached);
    EXPECT_EQ(d.Trace(HH_VOLT)->GetSweepCount(), 1);
    EXPECT_EQ(v.doc.hints, (std::vector<int>{HH_HINT_RUN_STATE, HH_HINT_RUN_STATE, HH_HINT_RUN_STATE}));

    v.doc.hints.clear();
    v.view.OnEnd();
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(v.StartText(), QStringLiteral("&Start"));
    EXPECT_EQ(v.view.m_nCompletedSweeps, 1);
    EXPECT_EQ(v.doc.hints, (std::vector<int>{HH_HINT_RUN_STATE, HH_HINT_SWEEP_ENDED}));
    EXPECT_EQ(d.Trace(HH_VOLT)->GetSweep(0).size(), size_t(kReached)) << "an ended sweep keeps what it recorded";

    // The next Start prepares a new sweep.
    v.view.OnStart();
    EXPECT_EQ(RunState, RUN_RUNNING);
    EXPECT_EQ(d.m_nSampleIndex, 1);
    EXPECT_EQ(d.Trace(HH_VOLT)->GetSweepCount(), 2);
    EXPECT_EQ(v.StepToEnd(), IdleCallsFor(1000));
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(d.Trace(HH_VOLT)->GetSweep(1).size(), 1001u);
    EXPECT_EQ(v.view.m_nCompletedSweeps, 2);
}

TEST_F(HHResultsTest, ButtonsFollowTheRunState)
{
    HHView v;
    struct Row {
        int state;
        bool end, clear;
    };
    const auto check = [&](const Row& r) {
        EXPECT_EQ(RunState, r.state);
        EXPECT_EQ(v.Item(CScopeView::IDC_END)->isEnabled(), r.end) << r.state;
        EXPECT_EQ(v.Item(CScopeView::IDC_CLEAR)->isEnabled(), r.clear) << r.state;
        EXPECT_EQ(v.Item(CScopeView::IDC_TRACES)->isEnabled(), r.state == RUN_NONE || r.state == RUN_STOPPED)
            << r.state;
        EXPECT_TRUE(v.Item(CHHResults::IDC_GATE_CARTOON)->isEnabled()) << r.state;
        EXPECT_EQ(StateOf(v.view, CHHResults::ID_PHASE_PLOT).enabled, r.state == RUN_NONE || r.state == RUN_STOPPED)
            << r.state;
        const bool stopped = r.state == RUN_STOPPED;
        EXPECT_EQ(StateOf(v.view, CHHResults::ID_COPY_RESULTS_TEXT).enabled, stopped) << r.state;
        EXPECT_EQ(StateOf(v.view, CHHResults::ID_SAVE_RESULTS_TEXT).enabled, stopped) << r.state;
    };
    check({RUN_NONE, false, false});
    v.view.OnStart();
    QCoreApplication::processEvents(); // a started run's controls follow after the turn it asked for
    check({RUN_RUNNING, true, false});
    v.view.OnStart();
    check({RUN_PAUSED, true, false});
    v.view.OnEnd();
    check({RUN_STOPPED, false, true});
    static_cast<QAbstractButton*>(v.Item(CScopeView::IDC_CLEAR))->click();
    check({RUN_NONE, false, false});
    EXPECT_FALSE(v.Data().HasData(CHHData::kTraces));
}

// Counts the events of one type that reach each watched widget.
class EventCounts : public QObject {
public:
    EventCounts(QEvent::Type type, std::initializer_list<QWidget*> widgets) : m_type(type)
    {
        for (QWidget* w : widgets) {
            counts[w] = 0;
            w->installEventFilter(this);
        }
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == m_type)
            ++counts[watched];
        return false;
    }
    std::map<QObject*, int> counts;

private:
    QEvent::Type m_type;
};

// Services whose WakeIdle wakes an idle driver, as the program's do.
struct WakingServices : ScriptedServices {
    explicit WakingServices(CIdleDriver& d) : driver(d) {}
    void WakeIdle() override { driver.Wake(); }
    CIdleDriver& driver;
};

// Start, then the idle loop with turns of budgetUs until the sweep ends, and the repaints;
// onCall sees each idle call's count first.
void RunThroughTheIdleLoop(HHView& v, int budgetUs, const std::function<void(long)>& onCall)
{
    QEventLoop loop;
    CIdleDriver driver([&](long count) {
        onCall(count);
        const bool more = v.doc.Run().IdleStep();
        if (!more)
            loop.quit();
        return more;
    });
    driver.SetTurnBudget(budgetUs);
    const WakingServices waking(driver);
    v.view.OnStart();
    loop.exec();
    QCoreApplication::processEvents();
}

// The default sweep ends within the idle loop's first turn: its controls change only as its
// end sets them, as a whole sweep's do (End, Traces and the scales are neither changed nor
// painted for the moment of the run). A sweep over many turns shows Pause, End and its
// disabled scales from its second turn on.
TEST_F(HHResultsTest, ARunWithinOneTurnChangesAndPaintsOnlyWhatItsEndChanges)
{
    HHView v;
    QCoreApplication::processEvents();
    QWidget* end = v.Item(CScopeView::IDC_END);
    QWidget* traces = v.Item(CScopeView::IDC_TRACES);
    QWidget* clear = v.Item(CScopeView::IDC_CLEAR);
    QWidget* axis = v.Data().m_axes[0].GetWindow();
    ASSERT_TRUE(axis && axis->isVisible());
    EventCounts enabling(QEvent::EnabledChange, {end, traces, clear, axis});
    EventCounts paints(QEvent::Paint, {end, axis});

    RunThroughTheIdleLoop(v, 600'000'000, [](long) {});
    ASSERT_EQ(RunState, RUN_STOPPED);
    ASSERT_EQ(v.Data().Trace(HH_VOLT)->GetSweep(0).size(), 1001u);
    EXPECT_EQ(enabling.counts[clear], 1) << "enabled by the stopped run";
    for (QWidget* w : {end, traces, axis})
        EXPECT_EQ(enabling.counts[w], 0) << w->metaObject()->className();
    EXPECT_EQ(paints.counts[end], 0);
    EXPECT_EQ(paints.counts[axis], 0);
    EXPECT_EQ(v.StartText(), QStringLiteral("&Start"));

    // One idle call a turn: the controls are the running ones from the second turn.
    QString caption;
    bool endEnabled = false, axisEnabled = true;
    RunThroughTheIdleLoop(v, 0, [&](long count) {
        if (count != 1)
            return;
        caption = v.StartText();
        endEnabled = end->isEnabled();
        axisEnabled = axis->isEnabled();
    });
    ASSERT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(caption, QStringLiteral("&Pause"));
    EXPECT_TRUE(endEnabled);
    EXPECT_FALSE(axisEnabled);
    EXPECT_EQ(v.StartText(), QStringLiteral("&Start"));
    EXPECT_FALSE(end->isEnabled());
    EXPECT_TRUE(axis->isEnabled());
}

TEST_F(HHResultsTest, AutoClearEmptiesStoredSweepsBeforeTheNextRun)
{
    for (int autoClear : {0, 1}) {
        HHView v;
        v.Data().m_bProgressive = 0;
        v.view.OnStart();
        ASSERT_EQ(RunState, RUN_STOPPED);
        if (autoClear)
            static_cast<QAbstractButton*>(v.Item(CHHResults::IDC_AUTO_CLEAR))->click();
        EXPECT_EQ(v.Data().m_bAutoClear, autoClear);
        v.view.OnStart();
        EXPECT_EQ(v.Data().Trace(HH_VOLT)->GetSweepCount(), autoClear ? 1 : 2) << autoClear;
        EXPECT_EQ(v.view.m_nCompletedSweeps, autoClear ? 1 : 2) << autoClear;
    }
}

// The same seed gives the same patch gates: the two ways of running must store the same
// floats in the same traces, and end at the same time.
TEST_F(HHResultsTest, ProgressiveAndWholeSweepRunsStoreTheSameSamples)
{
    HHView progressive;
    HHView whole;
    for (HHView* v : {&progressive, &whole}) {
        ShowPatchTraces(v->Data(), 100);
        v->Data().m_dStim1Amp = 30;
    }
    whole.Data().m_bProgressive = 0;

    CrtSrand(7);
    progressive.view.OnStart();
    ASSERT_EQ(RunState, RUN_RUNNING);
    EXPECT_EQ(progressive.StepToEnd(), IdleCallsFor(1000));
    ASSERT_EQ(RunState, RUN_STOPPED);

    CrtSrand(7);
    whole.view.OnStart();
    ASSERT_EQ(RunState, RUN_STOPPED) << "the whole sweep ran inside Start";
    EXPECT_EQ(whole.doc.hints, (std::vector<int>{HH_HINT_RUN_STATE, HH_HINT_SWEEP_ENDED}));

    const CHHData& a = progressive.Data();
    const CHHData& b = whole.Data();
    EXPECT_EQ(a.m_nSampleIndex, b.m_nSampleIndex);
    EXPECT_DOUBLE_EQ(a.m_dRecordedEnd, b.m_dRecordedEnd);
    EXPECT_NEAR(a.m_dRecordedEnd, 10.0, 1e-9);
    int patchSamplesOpen = 0;
    for (int i = 0; i < CHHData::kTraces; ++i) {
        ASSERT_EQ(a.Trace(i)->GetSweepCount(), 1) << i;
        ASSERT_EQ(b.Trace(i)->GetSweepCount(), 1) << i;
        const CDatTrace::Sweep& sa = a.Trace(i)->GetSweep(0);
        const CDatTrace::Sweep& sb = b.Trace(i)->GetSweep(0);
        EXPECT_EQ(sa.size(), a.IsTraceVisible(i) ? 1001u : 1u) << i;
        EXPECT_EQ(sa, sb) << "trace " << i;
        if (i == HH_K_OPEN)
            for (float x : sa)
                patchSamplesOpen += x > 0;
    }
    EXPECT_GT(patchSamplesOpen, 100) << "the patch traces took part";
    // The gates live only while a sweep runs.
    EXPECT_EQ(a.m_naGates.capacity(), 0u);
    EXPECT_EQ(b.m_kGates.capacity(), 0u);
}

// The live drawing of a progressive sweep stepped in batches is, pixel for pixel, the
// drawing of the same sweep stepped one sample per idle call (a slow-down level lets one
// step through at a time), with the step-drawn patch traces among the traces; and both
// store the same samples.
TEST_F(HHResultsTest, BatchedStepsDrawAndStoreWhatSingleStepsDo)
{
    HHView batched;
    HHView single;
    for (HHView* v : {&batched, &single}) {
        ShowPatchTraces(v->Data(), 100);
        v->Data().m_dStim1Amp = 30;
    }
    single.Data().m_nSlowDown = 1;
    QCoreApplication::processEvents(); // both pictures drawn whole before the runs
    std::vector<int> calls;
    for (HHView* v : {&batched, &single}) {
        CrtSrand(7);
        v->view.OnStart();
        ASSERT_EQ(RunState, RUN_RUNNING);
        calls.push_back(v->StepToEnd());
        ASSERT_EQ(RunState, RUN_STOPPED);
    }
    EXPECT_EQ(calls, (std::vector<int>{IdleCallsFor(1000), 1000}));
    const QImage& a = batched.view.Picture();
    const QImage& b = single.view.Picture();
    ASSERT_EQ(a.size(), b.size());
    int differing = 0;
    int voltInk = 0;
    const QRgb volt = ToQColor(batched.Data().Trace(HH_VOLT)->GetColour()).rgb();
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            differing += a.pixel(x, y) != b.pixel(x, y);
            voltInk += a.pixel(x, y) == volt;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(voltInk, 500) << "the sweep was drawn";
    for (int i = 0; i < CHHData::kTraces; ++i)
        EXPECT_EQ(batched.Data().Trace(i)->GetSweep(0), single.Data().Trace(i)->GetSweep(0)) << "trace " << i;
}

// What a progressive sweep leaves on the screen, drawn as it ran, is pixel for pixel the
// picture a whole sweep's redraw makes of the same samples: at the default window (many
// samples to a column), at a window shorter than the sweep (several columns to a sample)
// and with the patch traces drawn among the others.
TEST_F(HHResultsTest, AProgressiveSweepDrawsWhatTheWholeSweepsRedrawDraws)
{
    struct Case {
        const char* name;
        double windowEnd; // ms; 0 keeps the sweep's duration
        int patchChannels;
    };
    const Case cases[] = {{"default", 0, 0}, {"short window", 2.5, 0}, {"patch traces", 0, 100}};
    for (const Case& c : cases) {
        HHView progressive;
        HHView whole;
        for (HHView* v : {&progressive, &whole}) {
            CHHData& d = v->Data();
            d.m_dStim1Amp = 30;
            if (c.patchChannels)
                ShowPatchTraces(d, c.patchChannels);
            if (c.windowEnd > 0) {
                d.m_dWindowEnd = c.windowEnd;
                v->view.OnUpdate(HH_HINT_NEW_DATA);
            }
            QCoreApplication::processEvents(); // the empty picture drawn before the run
        }
        whole.Data().m_bProgressive = 0;
        for (HHView* v : {&progressive, &whole}) {
            CrtSrand(7);
            RunState = RUN_NONE; // each view's first run, in the window set above
            v->view.OnStart();
            if (RunState == RUN_RUNNING)
                v->StepToEnd();
            ASSERT_EQ(RunState, RUN_STOPPED) << c.name;
            QCoreApplication::processEvents(); // the whole sweep's frame drawn again
        }
        const QImage& a = progressive.view.Picture();
        const QImage& b = whole.view.Picture();
        ASSERT_EQ(a.size(), b.size()) << c.name;
        const CRect frame = progressive.view.m_rcFrame;
        // Ink missing from one picture or added to it is a fault. Where two traces cross,
        // the one drawn last shows: the whole sweep draws trace after trace, a progressive
        // one step after step, so a crossing pixel may take either colour.
        std::map<QRgb, int> uses;
        for (int y = frame.top; y < frame.bottom; ++y)
            for (int x = frame.left; x < frame.right; ++x)
                ++uses[b.pixel(x, y)];
        const QRgb paper =
            std::max_element(uses.begin(), uses.end(), [](auto& p, auto& q) { return p.second < q.second; })->first;
        int inkDiffers = 0;
        int crossings = 0;
        int voltInk = 0;
        const QRgb volt = ToQColor(progressive.Data().Trace(HH_VOLT)->GetColour()).rgb();
        for (int y = frame.top; y < frame.bottom; ++y)
            for (int x = frame.left; x < frame.right; ++x) {
                const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
                if (pa != pb)
                    ++((pa == paper || pb == paper) ? inkDiffers : crossings);
                voltInk += pa == volt;
            }
        EXPECT_EQ(inkDiffers, 0) << c.name;
        EXPECT_LE(crossings, 8) << c.name << ": only where traces cross";
        EXPECT_GT(voltInk, 200) << c.name << ": the sweep was drawn";
    }
}

TEST_F(HHResultsTest, UpdateAfterALoadShowsStoredResultsAsAStoppedRun)
{
    HHView v;
    v.Data().m_bProgressive = 0;
    v.view.OnStart();
    v.view.OnStart();
    RunState = RUN_NONE; // as a newly made view finds it
    v.view.m_nCompletedSweeps = 0;
    v.view.OnUpdate(HH_HINT_FILE_LOADED);
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(v.view.m_nCompletedSweeps, 2);
    EXPECT_EQ(static_cast<QLineEdit*>(v.Item(CScopeView::IDC_SWEEP_COUNT))->text(), QStringLiteral("2"));
    EXPECT_TRUE(v.Item(CScopeView::IDC_CLEAR)->isEnabled());

    // Without stored results the state is left alone.
    HHView empty;
    RunState = RUN_NONE;
    empty.view.OnUpdate(HH_HINT_NEW_DATA);
    EXPECT_EQ(RunState, RUN_NONE);
}

TEST_F(HHResultsTest, ClampModeHintShowsTheModesAxes)
{
    HHView v;
    CHHData& d = v.Data();
    EXPECT_TRUE(d.m_axes[1].m_bVisible) << "the stimulus axis in current clamp";
    EXPECT_TRUE(d.m_axes[1].GetWindow()->isVisible());
    for (int a = 4; a < CHHData::kHHAxes; ++a)
        EXPECT_FALSE(d.m_axes[a].GetWindow()->isVisible()) << "a hidden axis covers nothing: " << a;
    d.m_nClampMode = CHHData::VOLTAGE_CLAMP;
    v.view.OnUpdate(HH_HINT_CLAMP_MODE);
    EXPECT_FALSE(d.m_axes[1].m_bVisible);
    EXPECT_FALSE(d.m_axes[1].GetWindow()->isVisible());
    EXPECT_DOUBLE_EQ(d.m_axes[0].m_dTop, 20);
    EXPECT_DOUBLE_EQ(d.m_axes[0].m_dBottom, -100);
    EXPECT_EQ(v.view.m_nTotalAxisWeight, 3);
}

TEST_F(HHResultsTest, AnAxisEditIsKeptForTheClampModeAndRevertGivesTheDefaults)
{
    HHView v;
    CHHData& d = v.Data();
    ASSERT_TRUE(d.m_axes[0].SetRange(60, -90));
    SendMessage(&v.view, WM_AXIS_SCALECHANGED, CScopeData::kFirstAxisId, 0);
    EXPECT_DOUBLE_EQ(d.m_dRanges[0], 60);
    EXPECT_DOUBLE_EQ(d.m_dRanges[1], -90);
    v.view.OnCmdMsg(CHHResults::ID_REVERT_SCALES, nullptr);
    EXPECT_DOUBLE_EQ(d.m_axes[0].m_dTop, 40);
    EXPECT_DOUBLE_EQ(d.m_axes[0].m_dBottom, -80);
}

TEST_F(HHResultsTest, MeasurementHeadingsFollowTheVisibleTraces)
{
    HHView v;
    const QStringList currentClamp{QStringLiteral("Sweep"),         QStringLiteral("Time (ms)"),
                                   QStringLiteral("Voltage (mV)"),  QStringLiteral("Stim (µA/cm²)"),
                                   QStringLiteral("I Na (µA/cm²)"), QStringLiteral("I K (µA/cm²)"),
                                   QStringLiteral("G Na (mS/cm²)"), QStringLiteral("G K (mS/cm²)")};
    EXPECT_EQ(v.view.GetMeasureHeadings(), currentClamp);

    v.Data().m_nClampMode = CHHData::VOLTAGE_CLAMP;
    v.view.OnUpdate(HH_HINT_CLAMP_MODE);
    QStringList voltageClamp = currentClamp;
    voltageClamp.removeAt(3);
    EXPECT_EQ(v.view.GetMeasureHeadings(), voltageClamp);

    // A trace the puzzle hides is not measured.
    v.Data().m_bPuzzleTrace[HH_I_K] = 0;
    voltageClamp.removeAll(QStringLiteral("I K (µA/cm²)"));
    EXPECT_EQ(v.view.GetMeasureHeadings(), voltageClamp);
}

class HHExportTest : public HHResultsTest {
protected:
    HHExportTest()
    {
        v.Data().m_bProgressive = 0;
        v.view.OnStart();
    }
    QStringList Lines(const QString& text) { return text.split(QLatin1Char('\n')); }

    HHView v;
    QTemporaryDir dir;
};

TEST_F(HHExportTest, TextHoldsTheWindowOfEachVisibleTrace)
{
    v.view.OnCmdMsg(CHHResults::ID_COPY_RESULTS_TEXT, nullptr);
    const QStringList lines = Lines(QGuiApplication::clipboard()->text());
    ASSERT_EQ(lines.size(), 1 + 1001 + 1); // heading, samples, the empty rest after the last line feed
    EXPECT_EQ(lines[0], QStringLiteral("Time (ms)\tVoltage (mV)\tStim (µA/cm²)\tI Na (µA/cm²)\tI K (µA/cm²)\tG Na "
                                       "(mS/cm²)\tG K (mS/cm²)\t"));
    // Sample 0: the resting membrane, -70 mV, no stimulus; gNa = 120 m^3 h and gK = 36 n^4
    // with the gates at rest (m 0.0529325, h 0.596121, n 0.317677; see HHRunTest).
    const QStringList first = lines[1].split(QLatin1Char('\t'));
    ASSERT_EQ(first.size(), 8);
    EXPECT_EQ(first[0], QStringLiteral("0.000000"));
    EXPECT_EQ(first[1], QStringLiteral("-70.000000"));
    EXPECT_EQ(first[2], QStringLiteral("0.000000"));
    EXPECT_NEAR(first[5].toDouble(), 120 * std::pow(0.0529324853, 3) * 0.596120754, 1e-6);
    EXPECT_NEAR(first[6].toDouble(), 36 * std::pow(0.317676914, 4), 1e-6);
    EXPECT_EQ(first[7], QString());
    // The stimulus of the first pulse: 50 uA/cm2 from 0.5 ms for 0.25 ms.
    EXPECT_EQ(lines[1 + 60].split(QLatin1Char('\t'))[0], QStringLiteral("0.600000"));
    EXPECT_EQ(lines[1 + 60].split(QLatin1Char('\t'))[2], QStringLiteral("50.000000"));
    EXPECT_EQ(lines[1001].split(QLatin1Char('\t'))[0], QStringLiteral("10.000000"));
}

TEST_F(HHExportTest, TextStartsAtTheWindowAndMarksSweeps)
{
    v.view.OnStart(); // a second sweep
    CHHData& d = v.Data();
    d.m_dWindowStart = 5.0;
    d.m_dWindowEnd = 6.0;
    const QStringList lines = Lines(v.view.GetTracesAsText());
    // Heading, then per sweep its line and samples 500 to 600.
    ASSERT_EQ(lines.size(), 1 + 2 * (1 + 101) + 1);
    EXPECT_EQ(lines[1], QStringLiteral("Sweep: 1"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("5.000000\t"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[102].startsWith(QStringLiteral("6.000000\t"))) << lines[102].toStdString();
    EXPECT_EQ(lines[103], QStringLiteral("Sweep: 2"));
    const float v500 = d.Trace(HH_VOLT)->GetSweep(1)[500];
    EXPECT_EQ(lines[104].split(QLatin1Char('\t'))[1], QString::asprintf("%f", double(v500)));
}

TEST_F(HHExportTest, CopyImageCopiesTheScopeArea)
{
    QGuiApplication::clipboard()->clear();
    v.view.OnCmdMsg(CHHResults::ID_COPY_RESULTS_IMAGE, nullptr);
    const QImage image = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(image.isNull());
    const CRect area = v.view.CopyArea();
    EXPECT_NEAR(image.width(), area.Width(), 2);
    EXPECT_NEAR(image.height(), area.Height(), 2);
}

TEST_F(HHExportTest, SaveTextWritesWhatCopyCopies)
{
    const QString path = dir.filePath(QStringLiteral("results.txt"));
    ui.AnswerFile(path);
    v.view.OnCmdMsg(CHHResults::ID_SAVE_DISPLAY_TEXT, nullptr);
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    EXPECT_EQ(ui.fileRequests[0].title, QStringLiteral("Save data as text"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), v.view.GetTracesAsText());
}

TEST_F(HHExportTest, SaveImageWritesTheScopeArea)
{
    const QString path = dir.filePath(QStringLiteral("results.png"));
    ui.AnswerFile(path);
    v.view.OnCmdMsg(CHHResults::ID_SAVE_DISPLAY_IMAGE, nullptr);
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    EXPECT_EQ(ui.fileRequests[0].title, QStringLiteral("Save Results image"));
    EXPECT_EQ(ui.fileRequests[0].initialPath, QStringLiteral("Results"));
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    const CRect area = v.view.CopyArea();
    EXPECT_NEAR(image.width(), area.Width(), 2);
    EXPECT_NEAR(image.height(), area.Height(), 2);
}

TEST_F(HHResultsTest, AWindowEndOfZeroOrBeforeTheStartIsRefused)
{
    HHView v;
    auto* end = static_cast<QLineEdit*>(v.Item(CScopeView::IDC_WINDOW_END));
    ui.ExpectMessage(QStringLiteral("Please enter a number between 0.1 and 1e+06."));
    end->setText(QStringLiteral("0"));
    end->setModified(true);
    v.view.OnTimeWindowEdited();
    EXPECT_DOUBLE_EQ(v.Data().m_dWindowEnd, 10.0);
    EXPECT_EQ(end->text(), QStringLiteral("10.0"));
    // A window of no length (as no edit lets it become) still draws and records.
    v.Data().m_dWindowStart = v.Data().m_dWindowEnd = 0.0;
    v.view.OnStart();
    EXPECT_EQ(v.StepToEnd(), IdleCallsFor(1000));
    v.view.repaint();
    EXPECT_EQ(v.Data().Trace(HH_VOLT)->GetSweep(0).size(), 1001u);
}

TEST_F(HHResultsTest, ARunWhoseSamplesWouldNotFitIsRefused)
{
    HHView v;
    v.Data().m_dSweepDuration = 1e12; // 1e14 samples at 0.01 ms
    ui.AnswerMessage(IDOK);
    v.view.OnStart();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("The simulation cannot start")));
    EXPECT_EQ(RunState, RUN_NONE);
    EXPECT_EQ(v.Data().Trace(HH_VOLT)->GetSweepCount(), 0);
    EXPECT_TRUE(v.doc.hints.empty());
}

TEST_F(HHResultsTest, PatchGatesAreFreedWhenAPausedRunEndsAndBeforeANewRun)
{
    HHView v;
    CHHData& d = v.Data();
    ShowPatchTraces(d, 1000);
    v.view.OnStart();
    v.doc.Run().IdleStep();
    v.view.OnStart(); // paused
    ASSERT_EQ(d.m_naGates.size(), 4000u);
    // A new preparation (a run started afresh on this data) does not keep the old gates.
    d.m_nPatchChannels = 2;
    ASSERT_TRUE(d.PrepareRun(0));
    EXPECT_EQ(d.m_naGates.capacity(), 8u);
    EXPECT_EQ(d.m_kGates.capacity(), 8u);
    v.view.OnEnd();
    EXPECT_EQ(d.m_naGates.capacity(), 0u);
    EXPECT_EQ(d.m_kGates.capacity(), 0u);
}

TEST_F(HHResultsTest, RunOnChangeStartsOnlyWhenAskedAndIdle)
{
    HHView v;
    v.Data().m_bProgressive = 0;
    EXPECT_FALSE(v.doc.Run().RunIfAutoRun());
    EXPECT_EQ(RunState, RUN_NONE);
    v.Data().m_bAutoRun = 1;
    EXPECT_TRUE(v.doc.Run().RunIfAutoRun());
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_TRUE(v.doc.Run().RunIfAutoRun()) << "a stopped run runs again";
    EXPECT_EQ(v.view.m_nCompletedSweeps, 2);
    v.Data().m_bProgressive = 1;
    v.view.OnStart();
    ASSERT_EQ(RunState, RUN_RUNNING);
    EXPECT_FALSE(v.doc.Run().RunIfAutoRun());
    EXPECT_EQ(RunState, RUN_RUNNING);
}

TEST_F(HHResultsTest, TraceLabelsSitInTwoColumnsAndAlignUnderTheTopmostVisible)
{
    HHView v;
    const int top = v.view.m_traceLabels.GetAt(0)->y;
    const int left = v.view.m_rcFrame.left; // right of the axis panes
    for (int i = 0; i < CHHData::kTraces; ++i) {
        const CAddIn& label = *v.view.m_traceLabels.GetAt(i);
        EXPECT_EQ(label.x, left + (i % 2 == 0 ? 5 : 35)) << i;
        EXPECT_EQ(label.y, top + 15 * (i / 2)) << i;
    }
    // Visible by default in current clamp: 0, 3, 4, 5, 8, 9; the topmost is label 0 at x 5.
    v.view.OnCmdMsg(CHHResults::ID_TRACE_IDS_ALIGN, nullptr);
    for (int i = 0; i < CHHData::kTraces; ++i) {
        const bool visible = i == 0 || i == 3 || i == 4 || i == 5 || i == 8 || i == 9;
        EXPECT_EQ(v.view.m_traceLabels.GetAt(i)->x, left + (visible || i % 2 == 0 ? 5 : 35)) << i;
    }
    v.view.OnCmdMsg(CHHResults::ID_TRACE_IDS_RESET, nullptr);
    EXPECT_EQ(v.view.m_traceLabels.GetAt(3)->x, left + 35);
}

// Shown, the labels of the visible traces stand below every control of the results bar and
// clear of the axis panes, inside the plot: placed before the view was first shown (as the
// program makes it), and again after "Reset Positions".
TEST_F(HHResultsTest, ShownTraceLabelsStandClearOfTheBarAndTheAxisPanes)
{
    TestDocument doc(std::make_unique<CHHData>());
    CHHResults view;
    view.SetDocument(&doc);
    view.resize(800, 600);
    SendMessage(&view, WM_INITIALUPDATE);
    view.show();
    QCoreApplication::processEvents();
    auto& data = static_cast<CHHData&>(*doc.m_pData);
    data.m_bTraceIDs = 1;
    view.OnCmdMsg(CScopeView::ID_TRACE_IDS_SHOW, nullptr);
    ASSERT_EQ(data.m_bShowTraceIDs, 1);
    const QWidget* bar = GetDlgItem(&view, CScopeView::IDC_START)->parentWidget();
    const auto expectClear = [&](const char* when) {
        view.grab(); // the labels measure themselves as they are drawn
        int shown = 0;
        for (int i = 0; i < CHHData::kTraces; ++i) {
            if (!data.IsTraceVisible(i))
                continue;
            ++shown;
            const QRect label = view.m_traceLabels.GetAt(i)->GetRect().ToQRect();
            EXPECT_FALSE(label.isEmpty()) << when << i;
            EXPECT_TRUE(view.m_rcFrame.ToQRect().contains(label)) << when << i;
            for (const QWidget* control : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                const bool meets =
                    control->isVisibleTo(&view) && control->geometry().translated(bar->pos()).intersects(label);
                EXPECT_FALSE(meets) << when << i << " " << control->objectName().toStdString();
            }
            for (int a = 0; a < data.m_nAxisCount; ++a) {
                const CVertAxis& axis = data.m_axes[a];
                const bool meets = axis.HasWindow() && axis.GetWindow()->isVisibleTo(&view) &&
                                   axis.GetWindow()->geometry().intersects(label);
                EXPECT_FALSE(meets) << when << i << " axis " << a;
            }
        }
        EXPECT_GE(shown, 4) << when;
    };
    expectClear("placed first: ");
    view.OnCmdMsg(CHHResults::ID_TRACE_IDS_RESET, nullptr);
    expectClear("reset: ");
}

// The plot menu's items for a right click at a client point ("-" for a separator), and
// whether it would be shown.
QStringList HHPlotMenu(CHHResults& view, CPoint at, bool& shown)
{
    QMenu menu;
    shown = view.BuildContextMenu(menu, at);
    QStringList texts;
    for (QAction* action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

TEST_F(HHResultsTest, ThePlotMenuOffersTheScopesGroupsOnlyInsideThePlot)
{
    HHView v;
    const CRect frame = v.view.m_rcFrame;
    ASSERT_FALSE(frame.IsRectEmpty());
    const CPoint inside(frame.left + 100, frame.top + 20);
    const QString values = QStringLiteral("Copy values at mouse position");
    const QStringList cursors = {"-", "Add vert cursor", "Add horz cursor"};
    const struct {
        const char* what;
        CPoint at;
        int runState;
        int lockAnnotations, lockImages;
        QStringList texts; // empty: no menu
    } cases[] = {
        {"left of the plot", CPoint(frame.left - 1, inside.y), RUN_STOPPED, 0, 0, {}},
        {"below the plot", CPoint(inside.x, frame.bottom), RUN_STOPPED, 0, 0, {}},
        // The image items follow the annotation items without a separator.
        {"running", inside, RUN_RUNNING, 0, 0,
         QStringList{values} + cursors + QStringList{"-", "Add annotation", "Add image"}},
        {"stopped", inside, RUN_STOPPED, 0, 0,
         QStringList{values, "Copy Results as image", "Copy Results as text"} + cursors +
             QStringList{"-", "Add annotation", "Add image"}},
        {"annotations locked", inside, RUN_RUNNING, 1, 0,
         QStringList{values} + cursors + QStringList{"-", "Add image"}},
        {"images locked", inside, RUN_RUNNING, 0, 1,
         QStringList{values} + cursors + QStringList{"-", "Add annotation"}},
        {"both locked", inside, RUN_RUNNING, 1, 1, QStringList{values} + cursors},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunState = c.runState;
        v.Data().m_bLockAnnotations = c.lockAnnotations;
        v.Data().m_bLockImages = c.lockImages;
        bool shown = true;
        EXPECT_EQ(HHPlotMenu(v.view, c.at, shown), c.texts);
        EXPECT_EQ(shown, !c.texts.isEmpty());
    }
    RunState = RUN_NONE;
}

TEST_F(HHResultsTest, ThePlotMenuOffersTheCursorsAtThePointAndItsItemsReachTheView)
{
    HHView v;
    const CPoint inside(v.view.m_rcFrame.left + 100, v.view.m_rcFrame.top + 20);
    v.view.AddVertCursor(inside.x);
    v.view.AddVertCursor(inside.x + 100);
    bool shown = false;
    const QStringList texts = HHPlotMenu(v.view, inside, shown);
    EXPECT_TRUE(shown);
    EXPECT_EQ(texts.mid(1, 6), (QStringList{"-", "Add vert cursor", "Del vert cursor", "Del all vert cursors",
                                            "Add horz cursor", "Couple cursors"}));

    // A right click on the plot opens the menu there; "Add horz cursor" adds one at the click.
    QStringList opened;
    QTimer::singleShot(0, [&opened] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup)
            return;
        for (QAction* action : popup->actions())
            if (action->text() == QStringLiteral("Add horz cursor")) {
                opened << action->text();
                action->trigger();
            }
        popup->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside.ToQPoint(), v.view.mapToGlobal(inside.ToQPoint()));
    QApplication::sendEvent(&v.view, &event);
    EXPECT_EQ(opened, QStringList{"Add horz cursor"});
    EXPECT_EQ(v.Data().m_horzDatumLines.GetSize(), 1);

    // Outside the plot nothing opens.
    bool awayOpened = false;
    QTimer::singleShot(0, [&awayOpened] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            awayOpened = true;
            popup->close();
        }
    });
    const CPoint outside(v.view.m_rcFrame.left - 1, inside.y);
    QContextMenuEvent away(QContextMenuEvent::Mouse, outside.ToQPoint(), v.view.mapToGlobal(outside.ToQPoint()));
    QApplication::sendEvent(&v.view, &away);
    QCoreApplication::processEvents();
    EXPECT_FALSE(awayOpened);
}

} // namespace
