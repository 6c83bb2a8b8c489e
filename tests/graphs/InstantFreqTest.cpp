// The timing analysis window on a stopped run of a scope view, with a fake model behind
// it: what it plots and counts, its measure table, seconds, sweeps laid end to end, the
// threshold lines on the view (each on its own trace's axis), the choice of traces per
// model with its notices, zoom, copy, and closing.
#include "graphs/InstantFreq.h"

#include "WidgetDriving.h"
#include "controls/ClrButton.h"
#include "controls/EditEnter.h"
#include "controls/NotifyNoShowAgain.h"
#include "graphs/XYGraph.h"
#include "platform/CFormat.h"
#include "scope/DatumLine.h"
#include "scope/ScopeViewFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace viewtest;

namespace {

// Stands in for the network model behind the window. How many neurons have traces, which are
// listed as shown, and their spikes are plain fields, so a test sets up its case before opening
// the window and can change it while the window is open.
class FakeNetwork : public INetworkTimingSource {
public:
    int NeuronCount() const override { return 3; }
    // Neurons with traces are the lowest ones, and the trace index equals the neuron index. With
    // shownTraces = 2, neuron 1 gives 1 and neuron 2 gives -1, meaning no trace; shownTraces = 0
    // leaves no neuron with a trace.
    int FindNeuronTrace(int neuron) const override { return neuron < shownTraces ? neuron : -1; }
    bool IsNeuronShown(int neuron, bool) const override { return neuron < shownTraces; }
    const std::vector<int>& ShownNeurons() const override { return shown; }
    int SpikeSweepCount() const override { return int(spikes.size()); }
    // The place is a position in the shown list, not a neuron index: with shown = {1, 0}, place 0
    // holds the spikes of neuron 1. The span borrows from spikes, so it is valid only until that
    // vector is changed.
    std::span<const std::int32_t> StoredSpikes(int sweep, int place) const override
    {
        // A sweep or place beyond what the test filled in gives an empty span, so spikes can stay
        // empty in tests that work on sampled potentials.
        if (sweep >= int(spikes.size()) || place >= int(spikes[size_t(sweep)].size()))
            return {};
        return spikes[size_t(sweep)][size_t(place)];
    }
    int shownTraces = 2; // neurons 0 and 1 show their potentials as traces 0 and 1
    std::vector<int> shown{1, 0};
    // Indexed by sweep, then by place in the shown list; the innermost values are sample indices,
    // not milliseconds.
    std::vector<std::vector<std::vector<std::int32_t>>> spikes;
};

class FakeAdvHH : public IAdvHHTimingSource {
public:
    bool AdaptiveStep() const override { return adaptive; }
    // The same times serve for whichever sweep is asked for. They matter to the tests with an
    // adaptive step, which fill in one time in ms for each of the 1500 stored samples.
    std::span<const float> SampleTimes(int) const override { return times; }
    bool MembranePotentialShown() const override { return shown; }
    bool adaptive = false;
    bool shown = true;
    std::vector<float> times;
};

class FakeWilCow : public IWilCowTimingSource {
public:
    int UnitCount() const override { return 2; }
    // The position of a unit's pair in shown is its trace index, so the order of that list decides
    // the result: with the default list, unit 0 excitatory is found at 1 and unit 0 inhibitory
    // gives -1.
    int FindTraceIndex(int unit, bool excitatory) const override
    {
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i] == std::pair{unit, excitatory})
                return int(i);
        return -1;
    }
    std::vector<std::pair<int, bool>> shown{{1, false}, {0, true}}; // traces 0 and 1
};

// Trace 0 on an axis from -80 to 40: pulses at samples [100,120), [350,370), [700,720),
// [1200,1220) of 1500 at 0.1 ms. Trace 1 on an axis from 0 to 30: pulses at 150, 450, 800.
class InstantFreqTest : public ScopeTest {
protected:
    // Builds a stopped run of one sweep: 1500 samples at 0.1 ms fill the 150 ms window. The traces
    // are allocated before they are given axes, and the data are recorded before any test opens
    // the timing window. Tests that need other data call Record again before opening.
    InstantFreqTest() : doc(std::make_unique<CScopeData>())
    {
        CScopeData& d = Data();
        d.m_dStep = 0.1;
        d.m_dSweepDuration = 150.0;
        d.m_dWindowStart = 0.0;
        d.m_dWindowEnd = 150.0;
        d.m_nSamplesPerSweep = 1500;
        d.AllocateTraces(2);
        view.SetDocument(&doc);
        CreateTwoAxes(d, &view);
        // Each trace gets its own axis, so equal pixel heights mean different values on the two
        // traces. The threshold line tests depend on this.
        for (int i = 0; i < 2; ++i)
            d.Trace(i)->m_pAxis = &d.m_axes[i];
        services.resultsView = &view;
        services.activeObjectCount = 3;
        view.resize(700, 420);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        QCoreApplication::processEvents();
        Record(1);
        RunState = RUN_STOPPED;
    }
    // The window is closed here, before the members go. It reads the model through pointers to the
    // fakes, which are declared after the view and so are destroyed before it.
    ~InstantFreqTest() override
    {
        view.CloseInstantFreq();
        QCoreApplication::processEvents();
    }

    CScopeData& Data() { return static_cast<CScopeData&>(*doc.m_pData); }

    // Replaces the data with the given number of identical sweeps. The pairs shape trace 0 only,
    // as start and one-past-end samples; trace 1 keeps its three pulses of 5 samples. The sweep
    // count on the view is set to match, because the analysis goes by that count and not by the
    // stored vectors.
    void Record(int sweeps, std::vector<std::pair<int, int>> first = {{100, 120}, {350, 370}, {700, 720}, {1200, 1220}})
    {
        for (int t = 0; t < 2; ++t)
            Data().Trace(t)->m_sweeps.clear();
        for (int s = 0; s < sweeps; ++s) {
            // The levels lie well to either side of the opening thresholds for the network: -60
            // and 20 around 0 on trace 0, and 0 and 25 around 20 on trace 1.
            CDatTrace::Sweep v0(1500, -60.0f), v1(1500, 0.0f);
            for (auto [a, b] : first)
                std::fill(v0.begin() + a, v0.begin() + b, 20.0f);
            for (int at : {150, 450, 800})
                std::fill(v1.begin() + at, v1.begin() + at + 5, 25.0f);
            Data().Trace(0)->m_sweeps.push_back(v0);
            Data().Trace(1)->m_sweeps.push_back(v1);
        }
        view.m_nCompletedSweeps = sweeps;
    }

    // Toggle opens the window only if none is open; a second call would close it. The result can
    // be null, and a window that has refused its data may be about to close, so only a visible one
    // is activated.
    CInstantFreq* Open(const CTimingSources& sources)
    {
        CInstantFreq::Toggle(&view, sources);
        auto* w = dynamic_cast<CInstantFreq*>(view.m_pTimingAnalysis.get());
        if (w && w->isVisible())
            ShowActive(w); // so that focus moves as a user's do
        return w;
    }
    // The model is chosen by which of the three source pointers is set; the other two stay null.
    CInstantFreq* OpenNetwork() { return Open(CTimingSources{&network, nullptr, nullptr}); }
    // Answers the next notice, keeping its text.
    void ExpectNotice()
    {
        ui.ScriptDialog([this](CDialog& d) {
            notices << static_cast<CNotifyNoShowAgain&>(d).m_strText;
            return IDOK;
        });
    }
    static void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected)
    {
        // A difference in length ends this helper before the loop can read past the shorter
        // vector. It does not end the calling test, which goes on to its next check.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-9) << i;
    }
    static QString Text(CInstantFreq* w, int id) { return GetDlgItemAs<QLineEdit>(w, id)->text(); }
    static bool Enabled(CInstantFreq* w, int id) { return w->GetDlgItem(id)->isEnabled(); }
    void Choose(CInstantFreq* w, int parameter) { w->ClickButton(CInstantFreq::ParameterId(parameter)); }

    ScriptedServices services;
    TestDocument doc;
    WaveResults view;
    FakeNetwork network;
    FakeAdvHH advHH;
    FakeWilCow wilCow;
    QStringList notices;
};

// The onsets at samples 100, 350, 700 and 1200 are 10, 35, 70 and 120 ms. Their intervals of 25,
// 35 and 50 ms give 1000/25 = 40, 28.57 and 20 Hz, each plotted at the earlier onset, so four
// events make three points.
TEST_F(InstantFreqTest, FrequencyOfTheTrainWithItsCountCurveAndText)
{
    CInstantFreq* w = OpenNetwork();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Frequency etc. vs Time"));
    // Thresholds two thirds of the way up each trace's axis.
    EXPECT_FLOAT_EQ(w->m_fN1Threshold, 0.0f);
    EXPECT_FLOAT_EQ(w->m_fN2Threshold, 20.0f);
    ExpectNear(w->m_x, {10, 35, 70});
    ExpectNear(w->m_y, {40, 1000.0 / 35, 20});
    EXPECT_EQ(Text(w, CInstantFreq::IDC_N1_COUNT), QStringLiteral("4"));
    // N2's count stays blank while the measure uses one train only.
    EXPECT_EQ(Text(w, CInstantFreq::IDC_N2_COUNT), QString());
    CXYGraph* g = w->Graph();
    ASSERT_EQ(g->GetCurveCount(), 1);
    EXPECT_EQ(g->Curve(0).colour, RGB(0, 0, 0));
    EXPECT_EQ(g->Curve(0).symbol, 1);
    EXPECT_EQ(g->Curve(0).joined, 0);
    EXPECT_EQ(g->m_symbolSize, 2);
    EXPECT_EQ(g->m_title, QString());
    EXPECT_EQ(g->m_yLabel, QStringLiteral("Freq (Hz)"));
    EXPECT_EQ(g->m_xLabel, QStringLiteral("time (ms)"));
    // The axis ends at the time of the last sample, 1499 * 0.1 = 149.9 ms, not at the sweep
    // duration of 150 ms.
    EXPECT_DOUBLE_EQ(g->m_xMax, 1499 * 0.1);
    EXPECT_EQ(g->m_yMax, 250);

    const QString text = QStringLiteral("time (ms)\tFreq (Hz)\n10\t40.000000\n35\t28.571429\n70\t20.000000\n");
    EXPECT_EQ(w->FormatResultsText(), text);
    w->OnCopyCommand(CInstantFreq::ID_COPY_TEXT);
    EXPECT_EQ(QApplication::clipboard()->text(), text);
    ui.AnswerFile(QString());
    w->OnCopyCommand(CInstantFreq::ID_SAVE_TEXT);
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    EXPECT_EQ(ui.fileRequests[0].title, QStringLiteral("Save data as text"));
}

// Two separate conditions block the analysis: a run that is not stopped, even with a recorded
// sweep, and a stopped run with no completed sweep, even though the traces still hold samples.
TEST_F(InstantFreqTest, NothingIsAnalysedUntilTheRunHasStopped)
{
    RunState = RUN_RUNNING;
    CInstantFreq* w = OpenNetwork();
    EXPECT_TRUE(w->m_x.empty());
    EXPECT_EQ(w->Graph()->m_title, QStringLiteral("No appropriate data"));
    EXPECT_EQ(w->Graph()->GetCurveCount(), 0);
    EXPECT_EQ(Text(w, CInstantFreq::IDC_N1_COUNT), QString());
    RunState = RUN_STOPPED;
    view.m_nCompletedSweeps = 0; // a stopped run without a sweep
    w->Analyse();
    EXPECT_EQ(w->Graph()->m_title, QStringLiteral("No appropriate data"));
}

// A frequency needs two onsets, but a duration needs only one event: samples 100 to 130 give 30 *
// 0.1 = 3 ms. The event is counted even when the graph has nothing to plot.
TEST_F(InstantFreqTest, OneEventIsNotEnoughForAFrequencyButGivesADuration)
{
    Record(1, {{100, 130}});
    CInstantFreq* w = OpenNetwork();
    EXPECT_EQ(w->Graph()->m_title, QStringLiteral("Not enough events per sweep for analysis"));
    EXPECT_EQ(Text(w, CInstantFreq::IDC_N1_COUNT), QStringLiteral("1"));
    Choose(w, kTimingDuration);
    ExpectNear(w->m_y, {3.0});
    EXPECT_EQ(w->Graph()->m_title, QString());
}

// Runs through the measures in one window, so each also has to undo the state left by the one
// before. Frequency comes last because the window opens with it, and this way switching back to it
// is tested too.
TEST_F(InstantFreqTest, EachMeasureSetsItsTitleScaleLinesAndN2Controls)
{
    CInstantFreq* w = OpenNetwork();
    struct Case {
        int parameter;
        const char* title;
        double yMax;
        // Number of threshold lines on the view: one for measures of N1 alone, two for those that
        // relate N2 to N1.
        int lines;
        std::vector<double> y;
    };
    // Duty cycle is duration over interval in percent: 2 ms of 25 gives 8. For phase and latency,
    // N2's onsets are 15, 45 and 80 ms. The first comes 5 ms after N1's onset at 10, which is the
    // latency, and 5 of the 25 ms interval is a phase of 20. The second gives 10 ms and 10/35, or
    // 28.57.
    const Case cases[] = {
        {kTimingInterval, "Int (ms)", 250, 1, {25, 35, 50}},
        {kTimingDuration, "Dur (ms)", 250, 1, {2, 2, 2, 2}},
        {kTimingDutyCycle, "Duty cycle", 100, 1, {8, 200.0 / 35, 4}},
        {kTimingPhase, "Phase", 100, 2, {20, 100.0 / 3.5, 20}},
        {kTimingLatency, "Lat (ms)", 250, 2, {5, 10, 10}},
        {kTimingFrequency, "Freq (Hz)", 250, 1, {40, 1000.0 / 35, 20}},
    };
    for (const Case& c : cases) {
        Choose(w, c.parameter);
        SCOPED_TRACE(c.title);
        EXPECT_EQ(w->Graph()->m_yLabel, QString::fromLatin1(c.title));
        EXPECT_EQ(w->Graph()->m_yMax, c.yMax);
        EXPECT_EQ(view.m_thresholdLines.GetSize(), c.lines);
        const bool pair = c.lines == 2;
        EXPECT_EQ(Enabled(w, CInstantFreq::IDC_N2), pair);
        EXPECT_EQ(Enabled(w, CInstantFreq::IDC_N2_THRESHOLD), pair);
        EXPECT_EQ(Enabled(w, CInstantFreq::IDC_N2_COLOUR), pair);
        ExpectNear(w->m_y, c.y);
        if (pair) {
            ExpectNear(w->m_x, {15, 45, 80}); // at N2's events
            EXPECT_EQ(Text(w, CInstantFreq::IDC_N2_COUNT), QStringLiteral("3"));
            auto* second = dynamic_cast<CThreshCursor*>(view.m_thresholdLines.GetAt(1));
            ASSERT_NE(second, nullptr);
            EXPECT_EQ(second->colour, RGB(0, 0, 255));
        }
    }
}

// With a factor of 1000, N2's first event at 15 ms appears as 0.015 and its latency of 5 ms as
// 0.005000. The graph label is shortened to Lat, while the copied text has the full word Latency.
TEST_F(InstantFreqTest, SecondsDivideTimesAndShowThreeDecimals)
{
    Data().m_nTimeUnitFactor = 1000;
    CInstantFreq* w = OpenNetwork();
    EXPECT_EQ(w->Graph()->m_xLabel, QStringLiteral("time (s)"));
    EXPECT_EQ(GetDlgItemText(w, CInstantFreq::IDC_BIN_SIZE_LABEL), QStringLiteral("Bin size (s)"));
    Choose(w, kTimingLatency);
    EXPECT_EQ(w->Graph()->m_yLabel, QStringLiteral("Lat (s)"));
    EXPECT_EQ(w->FormatResultsText(),
              QStringLiteral("time (s)\tLatency (s)\n0.015\t0.005000\n0.045\t0.010000\n0.080\t0.010000\n"));
    double x = 0.0123, y = 4.56789;
    // The message carries the addresses of the two doubles. These locals are enough because
    // SendMessage returns only after the message has been handled.
    SendMessage(w, WM_GRAPH_MOUSEMOVE, WPARAM(&x), LPARAM(&y));
    EXPECT_EQ(Text(w, CInstantFreq::IDC_READ_X), QStringLiteral("0.012"));
    EXPECT_EQ(Text(w, CInstantFreq::IDC_READ_Y), QStringLiteral("4.568"));
}

TEST_F(InstantFreqTest, MediansPerSweepAndSweepsEndToEnd)
{
    Record(2);
    CInstantFreq* w = OpenNetwork();
    w->ClickButton(CInstantFreq::IDC_MEDIAN);
    ExpectNear(w->m_x, {74.95});
    EXPECT_EQ(w->Graph()->Curve(0).symbol, 4);
    EXPECT_EQ(w->Graph()->m_symbolSize, 4);

    w->ClickButton(CInstantFreq::IDC_CONCAT);
    EXPECT_FALSE(Enabled(w, CInstantFreq::IDC_SWEEP));
    ExpectNear(w->m_x, {74.95, 150 + 74.95});
    EXPECT_EQ(Text(w, CInstantFreq::IDC_N1_COUNT), QStringLiteral("8"));
    EXPECT_DOUBLE_EQ(w->Graph()->m_xMax, 1499 * 0.1 * 2);

    w->ClickButton(CInstantFreq::IDC_CONCAT);
    EXPECT_TRUE(Enabled(w, CInstantFreq::IDC_SWEEP));
    view.m_nCompletedSweeps = 1; // the second sweep deleted: the chosen sweep goes back to the first
    w->m_nSweep = 1;
    w->Analyse();
    EXPECT_EQ(w->m_nSweep, 0);
    // The median is still switched on, so the one remaining sweep gives a single point.
    EXPECT_EQ(w->m_x.size(), 1u);
}

// The first pulse ends at sample 120 and the next starts at 125, a gap of 0.5 ms. A minimum gap of
// 0.6 ms joins them, while the 22 ms before the third pulse keeps that one apart.
TEST_F(InstantFreqTest, AMinimumGapMergesCloseEvents)
{
    Record(1, {{100, 120}, {125, 130}, {350, 370}});
    CInstantFreq* w = OpenNetwork();
    EXPECT_EQ(Text(w, CInstantFreq::IDC_N1_COUNT), QStringLiteral("3"));
    TypeAndLeave(GetDlgItemAs<QLineEdit>(w, CInstantFreq::IDC_MIN_GAP), QStringLiteral("0.6"));
    EXPECT_FLOAT_EQ(w->m_fMinGap, 0.6f);
    EXPECT_EQ(Text(w, CInstantFreq::IDC_N1_COUNT), QStringLiteral("2"));
}

TEST_F(InstantFreqTest, ThresholdLinesLieOnTheirOwnTracesAxes)
{
    CInstantFreq* w = OpenNetwork();
    Choose(w, kTimingPhase);
    view.repaint(); // the view places the lines before drawing them
    CScopeData& d = Data();
    // An axis converts values to pixels within its own area, so its offset has to be added to get
    // a position in the view, and taken off again when a mouse position is turned back into a
    // value.
    const int line1 = d.m_axes[0].ValueToPixel(0.0f) + d.m_axes[0].m_nPixelOffset;
    const int line2 = d.m_axes[1].ValueToPixel(20.0f) + d.m_axes[1].m_nPixelOffset;
    // A cursor's y lies 3 pixels above the line it marks, so 3 is added wherever a test compares
    // it with a position on an axis.
    EXPECT_EQ(view.m_thresholdLines.GetAt(0)->y + 3, line1);
    EXPECT_EQ(view.m_thresholdLines.GetAt(1)->y + 3, line2);
    // If both lines fell on the same pixel row, the press below could not tell which one it picked
    // up.
    ASSERT_NE(line1, line2);

    // Dragging the second line sets N2's threshold on N2's axis; N1's stays.
    const QPoint press(view.m_rcFrame.left + 40, line2);
    Press(&view, press);
    // A move carries no button of its own but reports the left one as held, which is what makes it
    // a drag; the release reports the reverse. The line travels 15 pixels down, and the new
    // threshold is read from N2's axis at that place.
    QMouseEvent move(QEvent::MouseMove, QPointF(press + QPoint(0, 15)), QPointF(view.mapToGlobal(press)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(press + QPoint(0, 15)), QPointF(view.mapToGlobal(press)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &release);
    EXPECT_FLOAT_EQ(w->m_fN2Threshold, float(d.m_axes[1].PixelToValue(line2 + 15 - d.m_axes[1].m_nPixelOffset)));
    EXPECT_FLOAT_EQ(w->m_fN1Threshold, 0.0f);
    EXPECT_EQ(Text(w, CInstantFreq::IDC_N2_THRESHOLD), FormatC("%.1f", double(w->m_fN2Threshold)));

    // Back to one trace: the second line goes.
    Choose(w, kTimingInterval);
    EXPECT_EQ(view.m_thresholdLines.GetSize(), 1);
}

// Trace 0 peaks at 20, so a threshold of 30 finds no events. Locate brings back 0, the value the
// window opened with, and analyses again without a further step, so the count returns to 4.
TEST_F(InstantFreqTest, TypedThresholdAndLocate)
{
    CInstantFreq* w = OpenNetwork();
    TypeAndLeave(GetDlgItemAs<QLineEdit>(w, CInstantFreq::IDC_N1_THRESHOLD), QStringLiteral("30"));
    EXPECT_EQ(Text(w, CInstantFreq::IDC_N1_COUNT), QStringLiteral("0"));
    EXPECT_TRUE(w->GetDlgItem(CInstantFreq::IDC_LOCATE)->isVisibleTo(w));
    w->ClickButton(CInstantFreq::IDC_LOCATE);
    EXPECT_FLOAT_EQ(w->m_fN1Threshold, 0.0f);
    EXPECT_EQ(Text(w, CInstantFreq::IDC_N1_COUNT), QStringLiteral("4"));
}

// The chooser has to start from the line's present colour, red. The answer must reach both the
// cursor on the view and the face of the button, which keep their colours separately.
TEST_F(InstantFreqTest, ColourOfALine)
{
    CInstantFreq* w = OpenNetwork();
    ui.AnswerColour(RGB(0, 160, 0));
    w->ClickButton(CInstantFreq::IDC_N1_COLOUR);
    EXPECT_EQ(ui.colourRequests, std::vector<COLORREF>{RGB(255, 0, 0)});
    EXPECT_EQ(dynamic_cast<CThreshCursor*>(view.m_thresholdLines.GetAt(0))->colour, RGB(0, 160, 0));
    EXPECT_EQ(GetDlgItemAs<CClrButton>(w, CInstantFreq::IDC_N1_COLOUR)->GetFaceColour(), RGB(0, 160, 0));
}

TEST_F(InstantFreqTest, HiddenNeuronsAreReplacedWithANotice)
{
    CInstantFreq* w = OpenNetwork();
    // Phase is chosen first, because N2's box is enabled only for measures that use two traces.
    Choose(w, kTimingPhase);
    // N2 = neuron 3 has no trace: it becomes N1.
    ExpectNotice();
    ExpectNotice(); // N1 and N2 are now the same
    TypeAndLeave(GetDlgItemAs<QLineEdit>(w, CInstantFreq::IDC_N2), QStringLiteral("3"));
    QCoreApplication::processEvents();
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[0], QStringLiteral("Selected N2 not visible. Setting to be same as N1. \r\nFor Phase or Latency "
                                         "measurements N1 and N2 should probably be different - adjust later."));
    EXPECT_EQ(notices[1],
              QStringLiteral("For Phase or Latency analysis neurons 1 and 2 should probably be different."));
    // The box counts neurons from 1 and the member from 0: typing 3 asks for index 2, which has no
    // trace, and index 0 is then shown as 1.
    EXPECT_EQ(w->m_nN2, 0);
    EXPECT_EQ(w->m_nN2Trace, 0);
    EXPECT_EQ(Text(w, CInstantFreq::IDC_N2), QStringLiteral("1"));
}

// Opening puts up the message, but the window goes only when events are next processed, so the
// view's pointer is checked after that.
TEST_F(InstantFreqTest, NoVisibleTraceClosesTheWindow)
{
    network.shownTraces = 0;
    ui.ExpectMessage(QStringLiteral("There are no visible traces suitable for Timing analysis. \r\nYou must display at "
                                    "least one neuron membrane potential or spike trace."));
    OpenNetwork();
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONEXCLAMATION));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.m_pTimingAnalysis, nullptr);
    EXPECT_TRUE(view.m_thresholdLines.IsEmpty());
}

// In this display mode the trace index is the place in the shown list, so N1 (neuron 0) has trace
// 1. Spikes come ready made, which leaves the threshold, the minimum gap and Locate without a use.
TEST_F(InstantFreqTest, SpikeDisplayTakesTheStoredSpikes)
{
    Data().m_nDisplayMode = 1;
    // Shown list {1, 0}: neuron 0 (N1) is at place 1, neuron 1 (N2) at place 0.
    network.spikes = {{{50, 150, 250}, {0, 100, 200}}, {{}, {10}}};
    CInstantFreq* w = OpenNetwork();
    EXPECT_EQ(w->m_nN1Trace, 1);
    EXPECT_EQ(w->m_nN2Trace, 0);
    EXPECT_FALSE(w->GetDlgItem(CInstantFreq::IDC_LOCATE)->isVisibleTo(w));
    EXPECT_FALSE(Enabled(w, CInstantFreq::IDC_N1_THRESHOLD));
    EXPECT_FALSE(Enabled(w, CInstantFreq::IDC_MIN_GAP));
    // The arguments are the trace and then the sweep. A spike becomes an event one sample long,
    // whatever the threshold.
    EXPECT_EQ(w->DetectEvents(1, 0, 0.0f), (TimingEvents{{0, 1}, {100, 101}, {200, 201}}));
    ExpectNear(w->m_x, {0, 10});
    Choose(w, kTimingPhase);
    // N2's spikes at 5 and 15 ms fall halfway through N1's intervals of 0 to 10 and 10 to 20 ms,
    // giving 50 each. The spike at 25 ms has no later N1 spike to close an interval, so it gives
    // no phase.
    ExpectNear(w->m_y, {50, 50});
}

TEST_F(InstantFreqTest, WilsonCowanSearchesEveryUnitExcitatoryFirst)
{
    // Trace 0 shows unit 1 I, trace 1 unit 0 E: N1 (unit 0 E) and N2 (unit 1 I) are found.
    CInstantFreq* w = Open(CTimingSources{nullptr, nullptr, &wilCow});
    EXPECT_EQ(w->m_nN1, 0);
    EXPECT_EQ(w->m_nN1EI, 0);
    EXPECT_EQ(w->m_nN1Trace, 1);
    EXPECT_TRUE(GetDlgItemAs<QRadioButton>(w, CInstantFreq::IDC_N1_E)->isChecked());
    EXPECT_TRUE(w->GetDlgItem(CInstantFreq::IDC_N1_I)->isVisibleTo(w));
    EXPECT_FALSE(Enabled(w, CInstantFreq::IDC_N2_I));
    // For this model the opening threshold is 0.25, not two thirds of the axis, which would be 20
    // on N1's trace.
    EXPECT_FLOAT_EQ(w->m_fN1Threshold, 0.25f);
    EXPECT_EQ(w->m_nN2Trace, 0);

    // Only unit 1 I is shown: the search tries E before I for each unit, and says so.
    wilCow.shown = {{1, false}};
    ExpectNotice();
    EXPECT_TRUE(w->ValidateNeuronSelection(true));
    EXPECT_EQ(notices, QStringList{QStringLiteral("Selected sub-unit not visible. Adjusting.")});
    EXPECT_EQ(w->m_nN1, 1);
    EXPECT_EQ(w->m_nN1EI, 1);
    EXPECT_TRUE(GetDlgItemAs<QRadioButton>(w, CInstantFreq::IDC_N1_I)->isChecked());
}

TEST_F(InstantFreqTest, AdvancedHHNeedsTheMembranePotentialShown)
{
    advHH.shown = false;
    ui.ExpectMessage(QStringLiteral("For these analyses you must display the standard membrane potential as a trace."));
    Open(CTimingSources{nullptr, &advHH, nullptr});
    QCoreApplication::processEvents();
    EXPECT_EQ(view.m_pTimingAnalysis, nullptr);
}

// Stored samples are no longer evenly matched to the 0.1 ms grid, so events are reported as grid
// indices taken from the sample times. The pulse at samples 100 to 120 lies at 5 to 6 ms and
// becomes {50, 60}.
TEST_F(InstantFreqTest, AdvancedHHWithTheAdaptiveStep)
{
    // Samples stored at 0.05 ms: sample i lies on grid index round(i / 2).
    advHH.adaptive = true;
    for (int i = 0; i < 1500; ++i)
        advHH.times.push_back(0.05f * i);
    ExpectNotice();
    CInstantFreq* w = Open(CTimingSources{nullptr, &advHH, nullptr});
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0], QStringLiteral("Measurements made with an adaptive integration step (Options: Integration) "
                                         "may have limited accuracy."));
    // This model offers a single membrane potential, so N1 cannot be changed and the phase
    // measure, which needs a second trace, is hidden.
    EXPECT_FALSE(Enabled(w, CInstantFreq::IDC_N1));
    EXPECT_FALSE(w->GetDlgItem(CInstantFreq::ParameterId(kTimingPhase))->isVisibleTo(w));
    EXPECT_EQ(w->DetectEvents(0, 0, 0.0f), (TimingEvents{{50, 60}, {175, 185}, {350, 360}, {600, 610}}));
}

// Opened on a finished run, the window shows the latest sweep, and the threshold line lies
// at the threshold at once, so that the repaint the window asks for draws it there.
TEST_F(InstantFreqTest, OpenedOnAFinishedRunItShowsTheLatestSweepAndItsThresholdLine)
{
    Record(2);
    CInstantFreq* w = Open(CTimingSources{nullptr, nullptr, &wilCow});
    ASSERT_TRUE(w);
    EXPECT_EQ(w->m_nSweep, 1);
    EXPECT_EQ(Text(w, CInstantFreq::IDC_SWEEP), QStringLiteral("2"));
    const CVertAxis& axis = Data().m_axes[1]; // unit 0 E, N1's trace
    ASSERT_EQ(view.m_thresholdLines.GetSize(), 1);
    const int lineY = axis.ValueToPixel(0.25f) + axis.m_nPixelOffset;
    EXPECT_EQ(view.m_thresholdLines.GetAt(0)->y + 3, lineY);
    // The rectangle the window repaints holds the line across the frame.
    const CRect repainted = view.m_thresholdLines.GetBoundingRect();
    EXPECT_LE(repainted.top, lineY);
    EXPECT_GE(repainted.bottom, lineY);
    EXPECT_LE(repainted.left, view.m_rcFrame.left + 1);
    EXPECT_GE(repainted.right, view.m_rcFrame.right - 1);
    EXPECT_FALSE(w->m_x.empty()); // and analysed
}

// The accuracy notice of the adaptive step comes once a window, not at each analysis or
// each drag of a threshold line.
TEST_F(InstantFreqTest, TheAdaptiveStepsAccuracyNoticeComesOnceAWindow)
{
    advHH.adaptive = true;
    for (int i = 0; i < 1500; ++i)
        advHH.times.push_back(0.1f * i);
    ExpectNotice();
    CInstantFreq* w = Open(CTimingSources{nullptr, &advHH, nullptr});
    ASSERT_TRUE(w);
    ASSERT_EQ(notices.size(), 1);
    for (int i = 0; i < 3; ++i) {
        w->Analyse();
        // Adding i moves the line by 0, 1 and 2 pixels, so both an unmoved line and a real drag
        // are covered.
        w->OnThresholdLineMoved(0, view.m_thresholdLines.GetAt(0)->y + 3 + i);
    }
    EXPECT_EQ(notices.size(), 1);
}

TEST_F(InstantFreqTest, ZoomToADraggedBandAndBack)
{
    CInstantFreq* w = OpenNetwork();
    CXYGraph* g = w->Graph();
    const CRect plot = GraphPlotRect(g->width(), g->height());
    const QPoint a(plot.left + 40, plot.top + 30), b(plot.left + 200, plot.top + 130);
    // The events are posted, not sent, so that they wait in the queue until the click on Zoom,
    // which takes the drag in before it returns. The queue owns each posted event and deletes it,
    // hence the new.
    const auto post = [g](QEvent::Type type, QPoint p) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QCoreApplication::postEvent(
            g, new QMouseEvent(type, QPointF(p), QPointF(g->mapToGlobal(p)), button, held, Qt::NoModifier));
    };
    post(QEvent::MouseButtonPress, a);
    post(QEvent::MouseMove, b);
    post(QEvent::MouseButtonRelease, b);
    double x0, y0, x1, y1;
    // The values are read before the click because zooming changes the scale that PointToValue
    // uses. Pixel rows grow downwards, so the lower limits come from a's column and b's row, and
    // the upper limits from b's column and a's row.
    ASSERT_TRUE(g->PointToValue(CPoint(a.x(), b.y()), x0, y0));
    ASSERT_TRUE(g->PointToValue(CPoint(b.x(), a.y()), x1, y1));
    w->ClickButton(CInstantFreq::IDC_ZOOM);
    EXPECT_DOUBLE_EQ(g->m_xMin, x0);
    EXPECT_DOUBLE_EQ(g->m_xMax, x1);
    EXPECT_DOUBLE_EQ(g->m_yMin, y0);
    EXPECT_DOUBLE_EQ(g->m_yMax, y1);

    // The measure is changed while zoomed, so unzooming must go to the full scale of the present
    // measure, 100 for duty cycle, and not back to the 250 of the frequency.
    Choose(w, kTimingDutyCycle);
    w->ClickButton(CInstantFreq::IDC_UNZOOM);
    EXPECT_EQ(g->m_xMin, 0);
    EXPECT_DOUBLE_EQ(g->m_xMax, 149.9);
    EXPECT_EQ(g->m_yMin, 0);
    EXPECT_EQ(g->m_yMax, 100);

    // Both axes automatic: no zooming.
    w->ClickButton(CInstantFreq::IDC_AUTO_X);
    w->ClickButton(CInstantFreq::IDC_AUTO_Y);
    EXPECT_FALSE(Enabled(w, CInstantFreq::IDC_ZOOM));
    EXPECT_FALSE(Enabled(w, CInstantFreq::IDC_UNZOOM));
}

// Escape only asks for the window to be closed, and the view lets go of it when events are next
// processed. Toggle, called from outside the window, closes it at once, so no events are processed
// before the last check.
TEST_F(InstantFreqTest, CloseRemovesTheLinesFromTheView)
{
    CInstantFreq* w = OpenNetwork();
    EXPECT_EQ(w->GetToolTip().GetToolText(w->GetDlgItem(CInstantFreq::ParameterId(kTimingLatency))),
              QStringLiteral("Plot delay (latency) of N2 from previous N1 (ie t(N2) -t(N1)) against time"));
    EXPECT_EQ(GetDlgItemAs<QAbstractButton>(w, CInstantFreq::ParameterId(kTimingLatency))->text(),
              QStringLiteral("Latency (2  - 1)"));
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_NE(view.m_pTimingAnalysis, nullptr); // not inside its own event
    QCoreApplication::processEvents();
    EXPECT_EQ(view.m_pTimingAnalysis, nullptr);
    EXPECT_TRUE(view.m_thresholdLines.IsEmpty());

    // The command opens it again, and closes it.
    CInstantFreq::Toggle(&view, CTimingSources{&network, nullptr, nullptr});
    EXPECT_NE(view.m_pTimingAnalysis, nullptr);
    CInstantFreq::Toggle(&view, CTimingSources{&network, nullptr, nullptr});
    EXPECT_EQ(view.m_pTimingAnalysis, nullptr);
}

} // namespace
