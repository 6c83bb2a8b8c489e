// The network results view driven as the user and the idle loop drive it: the traces it
// records against the network's own steps, whole and progressive runs storing the same
// samples, the run states and their buttons, each run mode, the raster rows and the
// refusals of Start.
#include "modelbase/BaseTestSupport.h"
#include "views/ViewTestSupport.h"

#include "controls/InterruptProg.h"
#include "membrane/Stim.h"
#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkResults.h"
#include "models/network/results/NetworkSpikeFreqDlg.h"
#include "platform/Archive.h"
#include "platform/Controls.h"
#include "platform/ScriptedServices.h"
#include "tooltip/RichToolTip.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <functional>

using namespace basetest;

namespace {

const QString kNoTraces = QStringLiteral("There are no visible traces. Click the Traces button to adjust.");

std::unique_ptr<CNetworkData> DefaultNetwork()
{
    auto data = std::make_unique<CNetworkData>();
    data->CreateDefaultNetwork();
    return data;
}

// The view, counting how often its plot is drawn from the data (not copied from its
// picture), in part or whole.
class CountingNetworkResults : public CNetworkResults {
public:
    int renders = 0;

protected:
    void DrawTraces(CDC& dc) override
    {
        CRect plot;
        if (plot.IntersectRect(m_rcFrame, dc.GetClipBox()))
            ++renders;
        CNetworkResults::DrawTraces(dc);
    }
};

class NetworkResultsTest : public BaseTest {
protected:
    NetworkResultsTest() : doc(DefaultNetwork())
    {
        view.SetDocument(&doc);
        view.resize(900, 600);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        QCoreApplication::processEvents();
    }

    CNetworkData& Data() { return doc.DataOf<CNetworkData>(); }
    QString StartText() { return GetDlgItemText(&view, CScopeView::IDC_START); }
    void Click(int id) { static_cast<QRadioButton*>(GetDlgItem(&view, id))->click(); }
    void Type(int id, const QString& text)
    {
        auto* edit = static_cast<QLineEdit*>(GetDlgItem(&view, id));
        edit->setText(text);
        edit->setModified(true);
        view.ReadForm();
    }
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
    std::vector<CDatTrace::Sweep> LastSweeps()
    {
        std::vector<CDatTrace::Sweep> sweeps;
        for (const auto& trace : Data().m_traces)
            sweeps.push_back(trace->m_sweeps.back());
        return sweeps;
    }
    void RunWhole()
    {
        Data().m_bProgressive = 0;
        view.OnStart();
        ASSERT_EQ(RunState, RUN_STOPPED);
    }

    ScriptedServices services;
    viewtest::TestDocument doc;
    CountingNetworkResults view;
};

TEST_F(NetworkResultsTest, DefaultTracesRecordWhatTheNetworkShowsAtEachStep)
{
    EXPECT_EQ(view.GetMeasureHeadings(), (QStringList{"Sweep", "Time (ms)", "N1 (mV)", "N2 (mV)", "N1 stim (nA)"}));
    RunWhole();
    const auto sweeps = LastSweeps();
    ASSERT_EQ(sweeps.size(), 3u);
    ASSERT_EQ(sweeps[0].size(), 501u) << "250 ms at 0.5 ms and sample 0";
    // The same network stepped on its own.
    auto ref = DefaultNetwork();
    ASSERT_TRUE(ref->m_runControl.PrepareRun(true));
    bool spiked = false;
    for (size_t k = 0; k < sweeps[0].size(); ++k) {
        if (k > 0) {
            ASSERT_TRUE(ref->m_runControl.Step());
        }
        ASSERT_EQ(sweeps[0][k], float(ref->m_runControl.DisplayedPotential(0))) << k;
        ASSERT_EQ(sweeps[1][k], float(ref->m_runControl.DisplayedPotential(1))) << k;
        ASSERT_EQ(sweeps[2][k], float(ref->m_circuit.Neuron(0)->m_display.externalCurrent)) << k;
        spiked = spiked || ref->m_runControl.SpikedInStep(0);
    }
    ref->m_runControl.ClearSpikeQueues();
    EXPECT_TRUE(spiked) << "the default stimulus makes the first neuron fire";
}

TEST_F(NetworkResultsTest, WholeAndProgressiveRunsStoreTheSameSamples)
{
    RunWhole();
    const auto whole = LastSweeps();
    view.ClearResults();
    Data().m_bProgressive = 1;
    view.OnStart();
    ASSERT_EQ(RunState, RUN_RUNNING);
    EXPECT_EQ(StartText(), QStringLiteral("&Pause"));
    StepUntilStopped(100);
    view.OnStart();
    EXPECT_EQ(RunState, RUN_PAUSED);
    EXPECT_EQ(StartText(), QStringLiteral("&Continue"));
    const int step = view.Run()->StepCounter();
    EXPECT_FALSE(doc.Run().IdleStep());
    EXPECT_EQ(view.Run()->StepCounter(), step) << "no step while paused";
    view.OnStart();
    StepUntilStopped();
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(StartText(), QStringLiteral("&Start"));
    EXPECT_EQ(LastSweeps(), whole);
    EXPECT_EQ(Data().Trace(0)->GetSweepCount(), 1);
}

TEST_F(NetworkResultsTest, ManualSweepsAddUpUnlessAutoClear)
{
    RunWhole();
    view.OnStart();
    EXPECT_EQ(Data().Trace(0)->GetSweepCount(), 2);
    EXPECT_EQ(view.Run()->SweepNumber(), 2);
    Data().m_bAutoClear = 1;
    view.WriteForm();
    view.OnStart();
    EXPECT_EQ(Data().Trace(0)->GetSweepCount(), 1);
}

TEST_F(NetworkResultsTest, TriggerModeGroupHoldsTheRunModesAndTheSweepCountFollowsTheSweeps)
{
    auto* group = GetDlgItemAs<QGroupBox>(&view, CNetworkResults::IDC_TRIGGER_GROUP);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QStringLiteral("Trigger mode"));
    for (int id :
         {CNetworkResults::IDC_SWEEP_MODE, CNetworkResults::IDC_SCROLL_MODE, CNetworkResults::IDC_TRIGGER_MODE})
        EXPECT_TRUE(group->isAncestorOf(GetDlgItem(&view, id))) << id;
    EXPECT_EQ(GetDlgItemText(&view, CNetworkResults::IDC_SWEEP_COUNT_LABEL), QStringLiteral("Sweep"));
    auto* count = GetDlgItemAs<QLineEdit>(&view, CScopeView::IDC_SWEEP_COUNT);
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->isReadOnly());
    EXPECT_EQ(ToolTipText(count), QStringLiteral("Shows the number of sweeps superimposed on the screen (read only)"));
    EXPECT_EQ(count->text(), QStringLiteral("0"));

    // A triggered run counts each sweep as its trigger comes, not only at the end.
    CNetworkData& d = Data();
    Click(CNetworkResults::IDC_TRIGGER_MODE);
    d.m_dMaxScrollTime = 250.0;
    d.m_dSweepDuration = 10.0;
    d.m_traceChoice.m_fResultsFloat = 0.0f;
    view.WriteForm();
    d.m_bProgressive = 1;
    view.OnStart();
    while (RunState == RUN_RUNNING && view.Run()->SweepNumber() == 0)
        doc.Run().IdleStep();
    ASSERT_EQ(RunState, RUN_RUNNING);
    EXPECT_EQ(count->text(), QStringLiteral("1"));
    StepUntilStopped();
    EXPECT_EQ(count->text(), QString::number(d.Trace(0)->GetSweepCount()));
    view.ClearResults();
    EXPECT_EQ(count->text(), QStringLiteral("0"));
    Click(CNetworkResults::IDC_SWEEP_MODE);
    RunWhole();
    view.OnStart();
    EXPECT_EQ(count->text(), QStringLiteral("2"));
}

// A paused run keeps none of the view's timers going, so that the program is idle until the
// run goes on; going on starts them again.
TEST_F(NetworkResultsTest, APausedRunLeavesNoTimerGoing)
{
    Data().m_bProgressive = 1;
    view.OnStart();
    for (int k = 0; k < 5; ++k)
        ASSERT_TRUE(doc.Run().IdleStep());
    const auto going = [this] {
        int n = 0;
        for (const QTimer* timer : view.findChildren<QTimer*>())
            n += timer->isActive() ? 1 : 0;
        return n;
    };
    EXPECT_GT(going(), 0);
    doc.Run().Start();
    ASSERT_EQ(RunState, RUN_PAUSED);
    // The last copies of the picture to the screen are single shots, done within two
    // seconds even on a loaded machine; a timer left going stays active all along.
    EXPECT_TRUE(QTest::qWaitFor([&] { return going() == 0; }, 2000));
    doc.Run().Start();
    ASSERT_EQ(RunState, RUN_RUNNING);
    EXPECT_GT(going(), 0);
    StepUntilStopped();
    EXPECT_EQ(RunState, RUN_STOPPED);
}

TEST_F(NetworkResultsTest, StartWithNothingShownRefusesAndChangesNothing)
{
    for (int a = 0; a < 3; ++a)
        Data().m_axes[a].m_bVisible = 0;
    ui.ExpectMessage(kNoTraces);
    view.OnStart();
    EXPECT_EQ(RunState, RUN_NONE);
    EXPECT_EQ(StartText(), QStringLiteral("&Start"));
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONEXCLAMATION));
}

TEST_F(NetworkResultsTest, RasterWithNoListedNeuronIsRefused)
{
    Click(CNetworkResults::IDC_DISPLAY_RASTER);
    ASSERT_EQ(Data().m_nDisplayMode, 1);
    Data().m_traceChoice.m_displayList.clear();
    ui.ExpectMessage(kNoTraces);
    view.OnStart();
    EXPECT_EQ(RunState, RUN_NONE);
}

TEST_F(NetworkResultsTest, ScrollModeAsksToClearBeforeAnotherRun)
{
    Click(CNetworkResults::IDC_SCROLL_MODE);
    ASSERT_EQ(Data().m_nScrollMode, 1);
    Type(CNetworkResults::IDC_MAX_TIME, QStringLiteral("0.5")); // seconds
    EXPECT_DOUBLE_EQ(Data().m_dMaxScrollTime, 500.0);
    RunWhole();
    EXPECT_EQ(Data().Trace(0)->m_sweeps.back().size(), 1001u) << "500 ms at 0.5 ms";
    const QString question = QStringLiteral(
        "In Scroll mode you have to start from a cleared screen. Clear now?\n(Consider setting Auto clear.)");
    ui.ExpectMessage(question, IDNO);
    view.OnStart();
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(StartText(), QStringLiteral("&Start"));
    ui.ExpectMessage(question, IDYES);
    view.OnStart();
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(Data().Trace(0)->GetSweepCount(), 1) << "cleared, then one new run";
}

TEST_F(NetworkResultsTest, ProgressiveScrollStoresTheWholeRunSamples)
{
    CNetworkData& d = Data();
    d.m_nScrollMode = 1;
    d.m_dMaxScrollTime = 400.0; // longer than the 250 ms screen: it scrolls
    d.m_bAutoClear = 1;
    view.WriteForm();
    RunWhole();
    const auto whole = LastSweeps();
    ASSERT_EQ(whole[0].size(), 801u);
    d.m_bProgressive = 1;
    view.OnStart();
    StepUntilStopped();
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(LastSweeps(), whole);
    EXPECT_DOUBLE_EQ(d.m_dWindowEnd, 400.0) << "the window shows the end of the run";
}

TEST_F(NetworkResultsTest, WholeRunBeyondTheMemoryEstimateIsRefused)
{
    CNetworkData& d = Data();
    d.m_nScrollMode = 1;
    d.m_dStep = 0.001;
    d.m_dMaxScrollTime = 1e6;
    d.m_bAutoClear = 1;
    view.WriteForm();
    d.m_bProgressive = 0;
    ui.AnswerMessage(IDOK);
    view.OnStart();
    EXPECT_EQ(RunState, RUN_NONE);
    EXPECT_TRUE(ui.LastMessage().startsWith(QStringLiteral("This run would need about 12000 MB")))
        << ui.LastMessage().toStdString();
}

TEST_F(NetworkResultsTest, LongWholeRunShowsProgressAndCanBeCancelled)
{
    CNetworkData& d = Data();
    d.m_dStep = 0.001; // 250000 steps
    d.m_bProgressive = 0;
    bool seen = false;
    // Cancel as soon as the progress window shows.
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = dynamic_cast<CInterruptProg*>(w); progress && progress->isVisible()) {
                seen = true;
                progress->OnCancel();
            }
    });
    cancel.start(0);
    view.OnStart();
    EXPECT_TRUE(seen);
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_LT(view.Run()->StepCounter(), d.m_nSamplesPerSweep);
    EXPECT_EQ(Data().Trace(0)->GetSweep(0).size(), size_t(view.Run()->StepCounter())) << "what ran is kept";
}

TEST_F(NetworkResultsTest, RasterRecordsTheSpikeStepsOfEachListedNeuron)
{
    Click(CNetworkResults::IDC_DISPLAY_RASTER);
    RunWhole();
    const CNetworkData& d = Data();
    ASSERT_EQ(d.m_runState.m_eventLists.size(), 1u);
    ASSERT_EQ(d.m_runState.m_eventLists[0].size(), 2u);
    EXPECT_EQ(view.Live()->RowHeight(), (view.m_rcFrame.Height() - 20) / 2);
    // The spike steps against the network stepped on its own.
    auto ref = DefaultNetwork();
    ASSERT_TRUE(ref->m_runControl.PrepareRun(true));
    std::vector<std::int32_t> expected[2];
    for (int step = 0; step < d.m_nSamplesPerSweep; ++step) {
        ASSERT_TRUE(ref->m_runControl.Step());
        for (int r = 0; r < 2; ++r)
            if (ref->m_runControl.SpikedInStep(r))
                expected[r].push_back(step);
    }
    ref->m_runControl.ClearSpikeQueues();
    EXPECT_FALSE(expected[0].empty());
    EXPECT_EQ(d.m_runState.m_eventLists[0][0], expected[0]);
    EXPECT_EQ(d.m_runState.m_eventLists[0][1], expected[1]);
    // The display-mode radios stay off until Clear.
    EXPECT_FALSE(GetDlgItem(&view, CNetworkResults::IDC_DISPLAY_TRACES)->isEnabled());
    view.ClearResults();
    EXPECT_TRUE(GetDlgItem(&view, CNetworkResults::IDC_DISPLAY_TRACES)->isEnabled());
    EXPECT_TRUE(d.m_runState.m_eventLists.empty());
}

TEST_F(NetworkResultsTest, TriggeredSweepsStartWhenTheTriggerNeuronFires)
{
    CNetworkData& d = Data();
    Click(CNetworkResults::IDC_TRIGGER_MODE);
    d.m_dMaxScrollTime = 250.0;
    d.m_dSweepDuration = 10.0;
    d.m_traceChoice.m_nFollowedNeuron = 1;
    d.m_traceChoice.m_fResultsFloat = 0.0f;
    view.WriteForm();
    RunWhole();
    // The first spike of neuron 1 in a run of its own.
    auto ref = DefaultNetwork();
    ASSERT_TRUE(ref->m_runControl.PrepareRun(true));
    std::vector<float> potential{float(ref->m_runControl.DisplayedPotential(0))};
    int first = -1;
    for (int step = 1; step < 501; ++step) {
        ASSERT_TRUE(ref->m_runControl.Step());
        potential.push_back(float(ref->m_runControl.DisplayedPotential(0)));
        if (first < 0 && ref->m_runControl.SpikedInStep(0))
            first = step;
    }
    ref->m_runControl.ClearSpikeQueues();
    ASSERT_GT(first, 0);
    ASSERT_GE(d.Trace(0)->GetSweepCount(), 1);
    // The sweep starts at the trigger step's value, one sweep length long.
    const auto& sweep = d.Trace(0)->GetSweep(0);
    ASSERT_EQ(sweep.size(), 21u);
    for (size_t k = 0; k < sweep.size(); ++k)
        EXPECT_EQ(sweep[k], potential[size_t(first) + k]) << k;
}

TEST_F(NetworkResultsTest, PreTriggerRingsFillBeforeATrigger)
{
    CNetworkData& d = Data();
    Click(CNetworkResults::IDC_TRIGGER_MODE);
    d.m_dMaxScrollTime = 250.0;
    d.m_dSweepDuration = 10.0;
    d.m_traceChoice.m_fResultsFloat = 2.0f; // four steps before the trigger
    view.WriteForm();
    RunWhole();
    auto ref = DefaultNetwork();
    ASSERT_TRUE(ref->m_runControl.PrepareRun(true));
    std::vector<float> potential{float(ref->m_runControl.DisplayedPotential(0))};
    int first = -1;
    for (int step = 1; step < 501; ++step) {
        ASSERT_TRUE(ref->m_runControl.Step());
        potential.push_back(float(ref->m_runControl.DisplayedPotential(0)));
        if (first < 0 && step >= 4 && ref->m_runControl.SpikedInStep(0))
            first = step;
    }
    ref->m_runControl.ClearSpikeQueues();
    ASSERT_GT(first, 0);
    const auto& sweep = d.Trace(0)->GetSweep(0);
    ASSERT_EQ(sweep.size(), 21u);
    // Four ring samples up to the trigger step, then the rest of the sweep.
    for (size_t k = 0; k < sweep.size(); ++k)
        EXPECT_EQ(sweep[k], potential[size_t(first) - 3 + k]) << k;
}

TEST_F(NetworkResultsTest, ZappedTriggerNeuronNeverTriggers)
{
    CNetworkData& d = Data();
    Click(CNetworkResults::IDC_TRIGGER_MODE);
    d.m_dMaxScrollTime = 250.0;
    d.m_circuit.Neuron(0)->m_bZapped = 1;
    view.WriteForm();
    RunWhole();
    EXPECT_EQ(d.Trace(0)->GetSweepCount(), 0);
    EXPECT_EQ(view.Run()->StepCounter(), 501) << "armed to the maximum steps";
}

TEST_F(NetworkResultsTest, TriggerNeuronBeyondTheNetworkIsRefused)
{
    Click(CNetworkResults::IDC_TRIGGER_MODE);
    Type(CNetworkResults::IDC_TRIG_NEURON, QStringLiteral("5"));
    ui.ExpectMessage(QStringLiteral("The trigger neuron 5 does not exist: the network has 2 neurons."));
    view.OnStart();
    EXPECT_EQ(RunState, RUN_NONE);
}

TEST_F(NetworkResultsTest, VoltageVsNeuronRunsToTheMaximumTime)
{
    CNetworkData& d = Data();
    Click(CNetworkResults::IDC_DISPLAY_VOLTAGES);
    EXPECT_TRUE(GetDlgItem(&view, CNetworkResults::IDC_FIRST_N)->isVisible());
    EXPECT_FALSE(GetDlgItem(&view, CNetworkResults::IDC_TRIG_NEURON)->isVisible());
    EXPECT_FALSE(GetDlgItem(&view, CNetworkResults::IDC_TRIGGER_GROUP)->isVisible());
    d.m_dMaxScrollTime = 100.0;
    d.m_traceChoice.m_indexRange = {1, 2};
    view.WriteForm();
    d.m_bProgressive = 1;
    view.OnStart();
    StepUntilStopped();
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(view.Run()->StepCounter(), 201);
}

// A new network shows every neuron in "Voltage vs Neuron", not one flat line.
TEST_F(NetworkResultsTest, VoltageVsNeuronStartsWithEveryNeuron)
{
    Click(CNetworkResults::IDC_DISPLAY_VOLTAGES);
    EXPECT_EQ(GetDlgItemText(&view, CNetworkResults::IDC_FIRST_N), QStringLiteral("1"));
    EXPECT_EQ(GetDlgItemText(&view, CNetworkResults::IDC_LAST_N), QStringLiteral("2"));
    EXPECT_EQ(Data().m_traceChoice.m_indexRange, (std::vector<std::int32_t>{1, 2}));
}

// "First N" and "Last N" behave alike: greyed while a run goes on or is paused, taking
// input again as soon as it ends. A range changed with records on the screen asks before
// it clears them; No keeps both the records and the range.
TEST_F(NetworkResultsTest, TheRangeEditsTakeInputWheneverNoRunGoesOn)
{
    CNetworkData& d = Data();
    Click(CNetworkResults::IDC_DISPLAY_VOLTAGES);
    d.m_dMaxScrollTime = 100.0;
    auto* first = GetDlgItemAs<QLineEdit>(&view, CNetworkResults::IDC_FIRST_N);
    auto* last = GetDlgItemAs<QLineEdit>(&view, CNetworkResults::IDC_LAST_N);
    const auto typeIn = [](QLineEdit* edit, const char* text) {
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
        emit edit->editingFinished();
    };
    const auto takeInput = [first, last] {
        return std::vector<bool>{first->isEnabled() && !first->isReadOnly(), last->isEnabled() && !last->isReadOnly()};
    };
    EXPECT_EQ(takeInput(), std::vector<bool>(2, true));
    d.m_bProgressive = 1;
    view.OnStart();
    ASSERT_EQ(RunState, RUN_RUNNING);
    EXPECT_EQ(takeInput(), std::vector<bool>(2, false));
    view.OnStart();
    ASSERT_EQ(RunState, RUN_PAUSED);
    EXPECT_EQ(takeInput(), std::vector<bool>(2, false));
    view.OnStart();
    StepUntilStopped();
    ASSERT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(takeInput(), std::vector<bool>(2, true));
    ASSERT_EQ(view.Run()->StoredSweeps(), 1);

    const QString question =
        QStringLiteral("The results on the screen show neurons 1 to 2. Clear them to show neurons 1 to 1?");
    ui.ExpectMessage(question, IDNO);
    typeIn(last, "1");
    EXPECT_EQ(d.m_traceChoice.m_indexRange, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(last->text(), QStringLiteral("2"));
    EXPECT_EQ(view.Run()->StoredSweeps(), 1);

    ui.ExpectMessage(question, IDYES);
    typeIn(last, "1");
    EXPECT_EQ(d.m_traceChoice.m_indexRange, (std::vector<std::int32_t>{1, 1}));
    EXPECT_EQ(view.Run()->StoredSweeps(), 0);
    EXPECT_EQ(RunState, RUN_NONE);
    // With the screen clear, nothing is asked.
    typeIn(first, "2");
    EXPECT_EQ(d.m_traceChoice.m_indexRange, (std::vector<std::int32_t>{2, 2}));
}

} // namespace

// ---- "Voltage vs Neuron": the records of ended runs and their drawing ----

class NetworkVoltageRecordTest : public NetworkResultsTest {
protected:
    static constexpr COLORREF kSecondColour = RGB(0, 0, 255);

    NetworkVoltageRecordTest()
    {
        CNetworkData& d = Data();
        d.m_circuit.Neuron(1)->m_fillColour = kSecondColour;
        Click(CNetworkResults::IDC_DISPLAY_VOLTAGES);
        d.m_dMaxScrollTime = 100.0;
        d.m_traceChoice.m_indexRange = {1, 2};
        view.WriteForm();
    }
    void Run(bool progressive)
    {
        Data().m_bProgressive = progressive ? 1 : 0;
        view.OnStart();
        StepUntilStopped();
        ASSERT_EQ(RunState, RUN_STOPPED);
    }
    // The network stepped on its own as often as the view stepped it: each neuron's
    // potential at the end.
    std::vector<float> ReferencePotentials()
    {
        auto ref = DefaultNetwork();
        ref->m_circuit.Neuron(1)->m_bZapped = Data().m_circuit.Neuron(1)->m_bZapped;
        EXPECT_TRUE(ref->m_runControl.PrepareRun(true));
        for (int k = 0; k < view.Run()->StepCounter(); ++k)
            EXPECT_TRUE(ref->m_runControl.Step());
        std::vector<float> v{float(ref->m_runControl.DisplayedPotential(0)),
                             float(ref->m_runControl.DisplayedPotential(1))};
        ref->m_runControl.ClearSpikeQueues();
        return v;
    }
    COLORREF PixelAt(const QImage& picture, int x, int y) { return FromQColor(picture.pixelColor(x, y)); }
    // Whether some pixel within one of (x, y) has the colour.
    bool NearColour(const QImage& picture, int x, int y, COLORREF colour)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (PixelAt(picture, x + dx, y + dy) == colour)
                    return true;
        return false;
    }
    // Neuron i's value of the last record as the picture shows it: bars in the neuron's
    // colour across its category, a black line through its middle.
    void ExpectDrawn(const QImage& picture, bool bars)
    {
        const CDatTrace::Sweep& record = Data().m_auxTrace.m_sweeps.back();
        const CRect frame = view.m_rcFrame;
        const double slot = double(frame.Width()) / 2;
        for (int i = 0; i < 2; ++i) {
            const int y = frame.top + Data().Axis(-1)->ValueToPixel(record[size_t(i)]);
            const int x = frame.left + int(std::lround(i * slot + slot / 2));
            const COLORREF colour =
                bars ? (i == 0 ? Data().m_circuit.Neuron(0)->m_fillColour : kSecondColour) : RGB(0, 0, 0);
            EXPECT_TRUE(NearColour(picture, x, y, colour)) << "neuron " << i + 1 << " at " << x << ", " << y;
            EXPECT_EQ(PixelAt(picture, x, frame.top + 2), RGB(255, 255, 255)) << "nothing else in the column";
        }
    }
};

TEST_F(NetworkVoltageRecordTest, EachEndedRunKeepsThePotentialsOfTheShownNeurons)
{
    struct Case {
        int runMode;
        bool progressive;
    };
    for (const Case c : {Case{0, false}, Case{0, true}, Case{1, false}, Case{1, true}, Case{2, false}, Case{2, true}}) {
        SCOPED_TRACE(testing::Message() << "run mode " << c.runMode << (c.progressive ? ", progressive" : ", whole"));
        view.ClearResults();
        Data().m_nScrollMode = c.runMode;
        view.WriteForm();
        Run(c.progressive);
        ASSERT_EQ(Data().m_auxTrace.GetSweepCount(), 1);
        EXPECT_EQ(Data().m_auxTrace.m_nCurrentSweep, 0);
        EXPECT_EQ(Data().m_auxTrace.m_sweeps[0], ReferencePotentials());
        EXPECT_EQ(view.m_nCompletedSweeps, 1);
    }
    // A second run adds its record; a zapped neuron shows 0.
    Data().m_circuit.Neuron(1)->m_bZapped = 1;
    Data().m_nScrollMode = 0;
    view.WriteForm();
    Run(false);
    ASSERT_EQ(Data().m_auxTrace.GetSweepCount(), 2);
    EXPECT_EQ(Data().m_auxTrace.m_nCurrentSweep, 1);
    EXPECT_EQ(Data().m_auxTrace.m_sweeps[1], ReferencePotentials());
    EXPECT_EQ(Data().m_auxTrace.m_sweeps[1][1], 0.0f);
    view.ClearResults();
    EXPECT_EQ(Data().m_auxTrace.GetSweepCount(), 0);
}

TEST_F(NetworkVoltageRecordTest, StoppedRunDrawsItsRecordThroughRepaintsResizesAndPaging)
{
    for (const bool bars : {true, false}) {
        SCOPED_TRACE(bars ? "bars" : "line");
        view.ClearResults();
        Data().m_traceChoice.m_nResultsWordsB[1] = bars ? 2 : 1;
        Run(true);
        ExpectDrawn(view.grab().toImage(), bars);
        view.resize(700, 500);
        QCoreApplication::processEvents();
        ExpectDrawn(view.grab().toImage(), bars);
        view.Page(CScopeView::ID_PAGE_LATER);
        QCoreApplication::processEvents();
        ExpectDrawn(view.grab().toImage(), bars);
        view.resize(900, 600);
        QCoreApplication::processEvents();
    }
}

TEST_F(NetworkVoltageRecordTest, LoadedRecordsCountAsAStoppedRun)
{
    Run(false);
    const CDatTrace::Sweep record = Data().m_auxTrace.m_sweeps[0];
    view.OnUpdate(1);
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(view.m_nCompletedSweeps, 1);
    EXPECT_EQ(Data().m_auxTrace.m_sweeps[0], record);
    ExpectDrawn(view.grab().toImage(), true);
}

// ---- "Voltage vs Neuron" of more neurons than pixels ----

// Thousands of neurons on a plot some hundreds of pixels wide: each column shows the
// neurons it holds, the bars one pixel each and the line through their values, and
// nothing else: no band of merged category ticks or of overlapping markers.
class NetworkManyVoltagesTest : public NetworkResultsTest {
protected:
    static constexpr int kMany = 10000;
    static constexpr COLORREF kBlue = RGB(0, 0, 255);

    NetworkManyVoltagesTest()
    {
        CNetworkData& d = Data();
        while (d.m_circuit.NeuronCount() < kMany) {
            const int n = d.m_circuit.NeuronCount();
            d.m_editing.AddNeuron(60 + 10 * (n % 100), 60 + 10 * (n / 100));
        }
        for (int n = 0; n < kMany; ++n)
            d.m_circuit.Neuron(n)->m_fillColour = kBlue;
        Click(CNetworkResults::IDC_DISPLAY_VOLTAGES);
        d.m_dMaxScrollTime = 2.0;
        d.m_traceChoice.m_indexRange = {1, kMany};
        view.WriteForm();
    }
    void Prepare(int style, bool progressive)
    {
        view.ClearResults();
        Data().m_traceChoice.m_nResultsWordsB[1] = style;
        Data().m_bProgressive = progressive ? 1 : 0;
    }
    // The frame's columns, each with its first neuron's pixel row and the rows that are
    // not white inside the plot.
    struct Column {
        int y;
        int inked;
        bool blueAtY;
        bool blackNearY;
    };
    std::vector<Column> Columns(const QImage& picture, const std::function<float(int)>& value)
    {
        const CRect frame = view.m_rcFrame;
        const CVertAxis& axis = *Data().Axis(-1);
        std::vector<Column> columns;
        int neuron = 0;
        for (int x = 0; x < frame.Width(); ++x) {
            while (neuron < kMany && CNetworkLiveDrawing::DenseBarColumn(neuron, kMany, frame.Width()) < x)
                ++neuron;
            Column c{frame.top + axis.ValueToPixel(value(neuron)), 0, false, false};
            for (int y = frame.top; y < frame.bottom; ++y)
                c.inked += picture.pixelColor(frame.left + x, y) != QColor(Qt::white) ? 1 : 0;
            c.blueAtY = FromQColor(picture.pixelColor(frame.left + x, c.y)) == kBlue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    c.blackNearY |= FromQColor(picture.pixelColor(frame.left + x + dx, c.y + dy)) == RGB(0, 0, 0);
            columns.push_back(c);
        }
        return columns;
    }
};

TEST_F(NetworkManyVoltagesTest, EveryColumnShowsItsNeuronsAndNoBand)
{
    ASSERT_LT(view.m_rcFrame.Width(), kMany / 4);
    const CVertAxis& axis = *Data().Axis(-1);
    // A ramp across the neurons, within the axis.
    const auto ramp = [&axis](int i) {
        return float(axis.m_dBottom + (axis.m_dTop - axis.m_dBottom) * (0.2 + 0.6 * i / (kMany - 1)));
    };
    for (const int style : {2, 0, 1}) {
        SCOPED_TRACE(style == 2 ? "bars" : style == 0 ? "line with markers" : "line");
        Prepare(style, false);
        view.OnStart();
        ASSERT_EQ(RunState, RUN_STOPPED);
        CDatTrace::Sweep& record = Data().m_auxTrace.m_sweeps.back();
        ASSERT_EQ(int(record.size()), kMany);
        for (int i = 0; i < kMany; ++i)
            record[size_t(i)] = ramp(i);
        view.update();
        const std::vector<Column> columns = Columns(view.grab().toImage(), ramp);
        int missing = 0, banded = 0;
        for (const Column& c : columns) {
            missing += (style == 2 ? c.blueAtY : c.blackNearY) ? 0 : 1;
            banded += c.inked > 4 ? 1 : 0;
        }
        EXPECT_EQ(missing, 0) << "columns that do not show their neurons";
        EXPECT_EQ(banded, 0) << "columns inked beyond their neurons' few pixels";
    }
}

// The live bars, as a pause shows them: every column in its neurons' colour at their
// potential.
TEST_F(NetworkManyVoltagesTest, LiveBarsShowInEveryColumn)
{
    Prepare(2, true);
    view.OnStart();
    ASSERT_EQ(RunState, RUN_RUNNING);
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(doc.Run().IdleStep());
    doc.Run().Start();
    ASSERT_EQ(RunState, RUN_PAUSED);
    const std::vector<Column> columns =
        Columns(view.grab().toImage(), [this](int i) { return view.Run()->ShownPotential(i); });
    int missing = 0;
    for (const Column& c : columns)
        missing += c.blueAtY ? 0 : 1;
    EXPECT_EQ(missing, 0) << "columns that do not show their neurons";
    doc.Run().End();
}

// ---- Allocations while a run goes on ----

// The address sanitizer of the test build reports every allocation of the process to a
// hook: Qt's and the libraries' as well as operator new.
#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
extern "C" void __sanitizer_print_stack_trace();

namespace {

long g_netAllocations = 0;
bool g_netCounting = false;

void NetCountAllocation(const volatile void*, size_t)
{
    if (!g_netCounting)
        return;
    ++g_netAllocations;
    if (std::getenv("NET_ALLOC_TRACE")) {
        g_netCounting = false;
        __sanitizer_print_stack_trace();
        g_netCounting = true;
    }
}

void NetIgnoreFree(const volatile void*) {}

class NetworkLiveAllocationTest : public NetworkResultsTest {
protected:
    // A progressive run to its end, the screen catching up every 50 steps: the
    // allocations of the steps before the one that ends it.
    static void CountAllocations()
    {
        static const bool hooked = __sanitizer_install_malloc_and_free_hooks(NetCountAllocation, NetIgnoreFree) != 0;
        EXPECT_TRUE(hooked);
    }
    long AllocationsWhileGoing()
    {
        CountAllocations();
        Data().m_bProgressive = 1;
        view.OnStart();
        long allocations = 0;
        for (int step = 1; RunState == RUN_RUNNING; ++step) {
            g_netAllocations = 0;
            g_netCounting = true;
            const bool more = doc.Run().IdleStep();
            g_netCounting = false;
            if (!more)
                break;
            allocations += g_netAllocations;
            if (step % 50 == 0)
                QTest::qWait(20);
        }
        EXPECT_EQ(RunState, RUN_STOPPED);
        return allocations;
    }
};

TEST_F(NetworkLiveAllocationTest, StepsAndTheirDrawingAllocateNothing)
{
    struct Case {
        int display;
        int run;
        int style;
    };
    // The connexions' spike queues grow to what the network needs in its first run.
    RunWhole();
    for (const Case c : {Case{0, 0, 2}, Case{0, 1, 2}, Case{1, 0, 2}, Case{1, 1, 2}, Case{2, 0, 2}, Case{2, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << "display " << c.display << ", run " << c.run << ", style " << c.style);
        view.ClearResults();
        CNetworkData& d = Data();
        d.m_nDisplayMode = c.display;
        d.m_nScrollMode = c.run;
        d.m_traceChoice.m_nResultsWordsB[1] = c.style;
        d.m_dMaxScrollTime = 1500.0; // scrolls past the 250 ms screen, with elapsed-time labels
        d.m_traceChoice.m_indexRange = {1, 2};
        view.WriteForm();
        view.ApplyDisplayMode();
        EXPECT_EQ(AllocationsWhileGoing(), 0);
    }
}

// A run's end gives the connexions' and neurons' working values back to their objects
// and keeps no copy of them for an edit that may never come: it allocates nothing, with
// many connexions and spikes in transit.
TEST_F(NetworkLiveAllocationTest, EndingARunCopiesNothing)
{
    CNetworkData& d = Data();
    const int neurons = d.m_circuit.NeuronCount();
    ASSERT_GE(neurons, 2);
    for (int k = 0; k < 200; ++k)
        d.m_editing.AddConnexion(k % neurons, (k + 1) % neurons, CX_SPIKING, 0, 20.0);
    d.m_bProgressive = 1;
    view.OnStart();
    for (int step = 0; step < 200 && RunState == RUN_RUNNING; ++step)
        doc.Run().IdleStep();
    ASSERT_EQ(RunState, RUN_RUNNING);
    ASSERT_GT(d.m_runControl.ConnexionsFromRecords(), 0u);
    CountAllocations();
    g_netAllocations = 0;
    g_netCounting = true;
    d.m_runControl.ClearSpikeQueues();
    g_netCounting = false;
    EXPECT_EQ(g_netAllocations, 0);
    EXPECT_EQ(d.m_runControl.ConnexionsFromRecords(), 0u);
    doc.Run().End();
}

// A stimulus's parser is made when first needed: an equation stimulus has it made
// before the run's first step.
TEST_F(NetworkLiveAllocationTest, AnEquationStimulusIsReadyBeforeTheSteps)
{
    RunWhole(); // the pulses of the default network make no parser
    Data().m_circuit.m_stimuli[0]->trigger.kind = CEventTrigger::kEquation;
    view.ClearResults();
    EXPECT_EQ(AllocationsWhileGoing(), 0);
}

// Spontaneous input of types that no connexion brings takes room in the neurons' records:
// the room is made with the run, not in its first step.
TEST_F(NetworkLiveAllocationTest, SpontaneousInputOfItsOwnTypesAllocatesNothing)
{
    RunWhole();
    for (const int i : {0, 1}) {
        Data().m_circuit.Neuron(i)->m_dSpontInterval[2] = 3;
        Data().m_circuit.Neuron(i)->m_dSpontInterval[5] = 4;
    }
    view.ClearResults();
    EXPECT_EQ(AllocationsWhileGoing(), 0);
}

// The spike-frequency graph counts every step and is handed its rates as they come.
TEST_F(NetworkLiveAllocationTest, SpikeFrequencyCountingAllocatesNothing)
{
    CNetworkData& d = Data();
    d.m_traceChoice.m_fFreqTime = 5.0f; // every 10 steps
    d.m_traceChoice.m_bFreqReset = 1;
    d.m_traceChoice.m_fFreqResetInterval = 20.0f;
    static_cast<QAbstractButton*>(GetDlgItem(&view, CNetworkResults::IDC_SPIKE_FREQ_GRAPH))->click();
    ASSERT_NE(view.SpikeFreqGraph(), nullptr);
    EXPECT_EQ(AllocationsWhileGoing(), 0);
    EXPECT_GE(view.SpikeFreqGraph()->Frequencies()[0], 0.0f) << "the rates came";
}

} // namespace
#endif

// ---- Live drawing paints only what changed ----

class NetworkLiveDrawingTest : public NetworkResultsTest {
protected:
    void Prepare(int display, int run, int style)
    {
        view.ClearResults();
        CNetworkData& d = Data();
        d.m_nDisplayMode = display;
        d.m_nScrollMode = run;
        d.m_traceChoice.m_nResultsWordsB[1] = style;
        d.m_dMaxScrollTime = 1000.0;
        d.m_traceChoice.m_indexRange = {1, 2};
        d.m_bProgressive = 1;
        view.WriteForm();
        view.ApplyDisplayMode();
        QCoreApplication::processEvents();
    }
};

TEST_F(NetworkLiveDrawingTest, TheScreenCopiesThePictureAndNeverDrawsThePlotAgain)
{
    struct Case {
        int display;
        int run;
        int style;
    };
    for (const Case c : {Case{0, 0, 2}, Case{0, 1, 2}, Case{1, 0, 2}, Case{1, 1, 2}, Case{2, 0, 2}, Case{2, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << "display " << c.display << ", run " << c.run << ", style " << c.style);
        Prepare(c.display, c.run, c.style);
        view.OnStart();
        QTest::qWait(20);
        view.renders = 0;
        for (int step = 1; RunState == RUN_RUNNING && doc.Run().IdleStep(); ++step)
            if (step % 50 == 0)
                QTest::qWait(20);
        EXPECT_EQ(view.renders, 0) << "the plot drawn again while the run went on";
    }
}

TEST_F(NetworkLiveDrawingTest, EachStepDrawsOnlyItsNewPiece)
{
    Prepare(0, 0, 2);
    view.OnStart();
    CDC* dc = view.m_display.LiveDrawDC;
    ASSERT_NE(dc, nullptr);
    dc->TakeDirtyRect();
    // Each step's segments span the columns from the last sample to the new one.
    const int perStep = (view.m_rcFrame.Width() + Data().m_nSamplesPerSweep - 2) / (Data().m_nSamplesPerSweep - 1);
    int widest = 0;
    while (RunState == RUN_RUNNING && doc.Run().IdleStep())
        widest = std::max(widest, dc->TakeDirtyRect().Width());
    EXPECT_GT(widest, 0);
    EXPECT_LE(widest, perStep + 3);
}

// "Voltage vs Neuron" redraws every bar or the whole line: it draws at most once a screen
// refresh. Steps taken while the last drawing waits to be copied to the screen draw
// nothing; the first step after the copy draws the newest potentials, and so does a pause.
TEST_F(NetworkLiveDrawingTest, VoltagesAreDrawnAtMostOnceAScreenRefreshAndAPauseShowsTheLastStep)
{
    for (const int style : {2, 1}) {
        SCOPED_TRACE(style == 2 ? "bars" : "line");
        Prepare(2, 0, style);
        view.OnStart();
        CDC* dc = view.m_display.LiveDrawDC;
        ASSERT_NE(dc, nullptr);
        CNetworkResultsRun& run = *view.Run();
        const CNetworkLiveDrawing& live = *view.Live();
        const auto drawn = [&] {
            std::vector<int> ys = live.BarTops();
            if (style != 2) {
                ys.clear();
                for (const CPoint& p : live.LiveLine())
                    ys.push_back(p.y);
            }
            return ys;
        };
        const auto newest = [&] {
            std::vector<int> ys;
            for (int i = 0; i < 2; ++i)
                ys.push_back(Data().Axis(-1)->ValueToPixel(run.ShownPotential(i)));
            return ys;
        };
        const auto step = [&](int n) {
            for (int k = 0; k < n; ++k)
                ASSERT_TRUE(doc.Run().IdleStep());
        };
        dc->TakeDirtyRect(); // the screen has copied what the start drew
        step(1);
        EXPECT_EQ(drawn(), newest());
        const std::vector<int> first = drawn();
        step(80); // 40 ms with no copy to the screen, the stimulus among them
        EXPECT_NE(newest(), first) << "the potentials moved";
        EXPECT_EQ(drawn(), first) << "drawn again before the screen had copied the last drawing";
        dc->TakeDirtyRect();
        step(1);
        EXPECT_EQ(drawn(), newest());
        step(10);
        doc.Run().Start();
        ASSERT_EQ(RunState, RUN_PAUSED);
        EXPECT_EQ(drawn(), newest()) << "a pause shows the last step";
        doc.Run().End();
    }
}

// ---- The monitor bar and the zero lines of "Neuron vs Time" ----

class NetworkMonitorTest : public NetworkResultsTest {
protected:
    static constexpr COLORREF kMagenta = 0xFF00FF;

    NetworkMonitorTest()
    {
        CNetworkData& d = Data();
        d.m_params.m_cd.timed = 1; // Cd from 10 ms for 20 ms: steps 20 to 60 at 0.5 ms
        d.m_params.m_cd.onTime = 10.0;
        d.m_params.m_cd.duration = 20.0;
        d.m_runState.m_monitorTrace.m_bVisible = 1;
        d.m_bProgressive = 1;
        view.WriteForm();
    }
    COLORREF PixelAt(const QImage& picture, int x, int y) { return FromQColor(picture.pixelColor(x, y)); }
    int StepX(int step)
    {
        const CNetworkData& d = Data();
        return view.m_rcFrame.left + int(std::lround(view.m_rcFrame.Width() * step * d.m_dStep / d.m_dSweepDuration));
    }
    // Whether the bar covers the step's column, in any of the pen's rows.
    bool BarAt(const QImage& picture, int step)
    {
        const int y = view.m_rcFrame.top + Data().m_runState.m_monitorTrace.m_nBarY;
        for (int dy = -1; dy <= 1; ++dy)
            if (PixelAt(picture, StepX(step), y + dy) == kMagenta)
                return true;
        return false;
    }
};

TEST_F(NetworkMonitorTest, TheDrugBarIsDrawnLiveAndAgainFromTheRecord)
{
    ASSERT_DOUBLE_EQ(Data().m_dStep, 0.5);
    view.OnStart();
    for (int calls = 0; calls < 100 && RunState == RUN_RUNNING; ++calls)
        doc.Run().IdleStep();
    QCoreApplication::processEvents();
    const QImage live = view.grab().toImage();
    EXPECT_TRUE(BarAt(live, 40));
    EXPECT_FALSE(BarAt(live, 10));
    EXPECT_FALSE(BarAt(live, 80));
    StepUntilStopped();
    ASSERT_EQ(RunState, RUN_STOPPED);
    const std::vector<std::int32_t> changes = Data().m_runState.m_monitorTrace.m_sweeps.back();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_NEAR(changes[0], 20, 1);
    EXPECT_NEAR(changes[1], 60, 1);
    // A resize draws the plot again from the data.
    view.resize(800, 560);
    QCoreApplication::processEvents();
    const QImage redrawn = view.grab().toImage();
    EXPECT_TRUE(BarAt(redrawn, 40));
    EXPECT_FALSE(BarAt(redrawn, 10));
    EXPECT_FALSE(BarAt(redrawn, 80));
}

TEST_F(NetworkMonitorTest, ZeroLineOfThePotentialAxisWhenSwitchedOn)
{
    CNetworkData& d = Data();
    d.m_runState.m_monitorTrace.m_bVisible = 0;
    // The potential axis of the monitored kinds, shown beside the neurons' own axes.
    CVertAxis& potential = d.m_axes[16];
    potential.m_bVisible = 1;
    potential.SetRange(50.0, -100.0);
    view.RelayoutAxes();
    // The grey pixels of the row at 0 mV across the plot.
    const auto greyInZeroRow = [&] {
        const QImage picture = view.grab().toImage();
        const int y = view.m_rcFrame.top + potential.ValueToPixel(0.0f);
        int grey = 0;
        for (int x = view.m_rcFrame.left; x < view.m_rcFrame.right; ++x)
            grey += PixelAt(picture, x, y) == RGB(192, 192, 192) ? 1 : 0;
        return grey;
    };
    EXPECT_EQ(greyInZeroRow(), 0);
    d.m_nDisplayFlags[1] = 1;
    view.resize(880, 590); // drawn again from the data
    QCoreApplication::processEvents();
    EXPECT_GT(greyInZeroRow(), view.m_rcFrame.Width() * 9 / 10);
}

namespace {

// A network read from a file, in a view of its own as the program makes one for the file.
struct ReopenedNetwork {
    explicit ReopenedNetwork(CNetworkData& saved) : doc(Reloaded(saved))
    {
        view.SetDocument(&doc);
        view.resize(900, 600);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        doc.UpdateAllViews(1);
    }
    static std::unique_ptr<CNetworkData> Reloaded(CNetworkData& saved)
    {
        CArchive out;
        saved.Serialize(out);
        auto loaded = std::make_unique<CNetworkData>();
        CArchive in(out.Buffer());
        loaded->Serialize(in);
        return loaded;
    }
    CNetworkData& Data() { return doc.DataOf<CNetworkData>(); }

    viewtest::TestDocument doc;
    CNetworkResults view;
};

// Every trace's sweeps, as the traces hold them.
std::vector<std::vector<CDatTrace::Sweep>> TraceSweeps(const CNetworkData& d)
{
    std::vector<std::vector<CDatTrace::Sweep>> sweeps;
    for (const auto& trace : d.m_traces)
        sweeps.push_back(trace->m_sweeps);
    return sweeps;
}

TEST_F(NetworkResultsTest, AReopenedFileShowsTheResultsItWasSavedWith)
{
    for (const int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        view.ClearResults();
        Data().m_nDisplayMode = mode;
        Data().m_dMaxScrollTime = 100.0;
        view.OnUpdate(1);
        RunWhole();
        const auto traces = TraceSweeps(Data());
        const auto rasters = Data().m_runState.m_eventLists;
        const auto records = Data().m_auxTrace.m_sweeps;
        ASSERT_EQ(view.Run()->StoredSweeps(), 1);

        ReopenedNetwork reopened(Data());
        EXPECT_EQ(reopened.view.Run()->StoredSweeps(), 1);
        EXPECT_EQ(RunState, RUN_STOPPED);
        EXPECT_EQ(reopened.view.Run()->SweepNumber(), 1);
        EXPECT_EQ(TraceSweeps(reopened.Data()), traces);
        EXPECT_EQ(reopened.Data().m_runState.m_eventLists, rasters);
        EXPECT_EQ(reopened.Data().m_auxTrace.m_sweeps, records);
    }
}

} // namespace
