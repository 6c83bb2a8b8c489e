// End and Pause clicked while a large network runs with its setup and results views shown:
// the run stops, and the windows show it, soon after the click.
#include "modelbase/BaseTestSupport.h"
#include "views/ViewTestSupport.h"

#include "membrane/Stim.h"
#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/editor/NetworkSetup.h"
#include "models/network/results/NetworkResults.h"
#include "platform/Controls.h"
#include "platform/Messages.h"
#include "platform/ScriptedServices.h"
#include "tests/ClickIntoRun.h"

#include <QCoreApplication>
#include <QPushButton>

#include <chrono>
#include <thread>

using namespace basetest;

namespace {

constexpr int kLargeColumns = 60;
constexpr int kLargeNeurons = 3000;
constexpr int kLargeFanOut = 50;

// 3,000 neurons on a grid wider than the view, each driving the next 50 (150,000
// connexions), the first 60 given a pulse from 5 ms on; a sweep long enough to be going
// on when the click comes.
std::unique_ptr<CNetworkData> LargeNetwork()
{
    auto data = std::make_unique<CNetworkData>();
    data->m_nLayoutWidth = kLargeColumns * 50 + 100;
    data->m_nLayoutHeight = (kLargeNeurons / kLargeColumns) * 50 + 100;
    data->m_layout.m_bSnapToGrid = 0;
    for (int i = 0; i < kLargeNeurons; ++i)
        data->m_editing.AddNeuron(0, 0)->MoveCentreTo(60 + 50 * (i % kLargeColumns), 60 + 50 * (i / kLargeColumns));
    for (int i = 0; i < kLargeNeurons; ++i)
        for (int k = 1; k <= kLargeFanOut; ++k)
            data->m_editing.AddConnexion(i, (i + k) % kLargeNeurons);
    const QString equation = CStim().equation;
    for (int i = 0; i < kLargeColumns; ++i)
        data->m_editing.AddStimulus(
            i, std::make_unique<CStim>(1.0, 10.0, 0, 5.0, 100.0, 10.0, 0, 50.0, 100.0, 0.0, equation, QString()), 0,
            -3);
    data->m_traceChoice.m_traceKinds[0].neurons = {0};
    data->m_traceChoice.m_traceKinds[1].neurons = {1};
    data->m_traceChoice.m_displayList = {0, 1};
    data->m_traceChoice.m_indexRange = {1, kLargeNeurons};
    data->m_nSlowDown = 0;
    data->m_dSweepDuration = data->m_dWindowEnd = 100000.0;
    return data;
}

class NetworkLiveEndTest : public BaseTest {
protected:
    NetworkLiveEndTest() : doc(LargeNetwork())
    {
        setup.SetDocument(&doc);
        results.SetDocument(&doc);
        setup.setGeometry(0, 0, 1366, 440);
        results.setGeometry(0, 440, 1366, 328);
        setup.show();
        results.show();
        SendMessage(&setup, WM_INITIALUPDATE);
        SendMessage(&results, WM_INITIALUPDATE);
        QCoreApplication::processEvents();
    }
    ~NetworkLiveEndTest() override { RunState = RUN_NONE; }

    // Starts the run, clicks the button `afterMs` into it, and gives the time from the
    // click posted to the run no longer running and the windows' repaints done.
    double ClickInto(int button, int afterMs)
    {
        QPushButton* target = GetDlgItemAs<QPushButton>(&results, button);
        EXPECT_NE(target, nullptr);
        const ClickTiming timing = ClickIntoRun(doc, target, afterMs, [this] { results.OnStart(); });
        EXPECT_TRUE(timing.clicked);
        EXPECT_GT(results.Run()->StepCounter(), 1); // the run went on until the click
        return timing.settledMs;
    }

    ScriptedServices services;
    viewtest::TestDocument doc;
    CNetworkSetup setup;
    CNetworkResults results;
};

// Generous for a sanitised build on a busy machine; the windows once took many seconds,
// drawing the whole circuit again as the run ended.
constexpr double kBoundMs = 1500;

TEST_F(NetworkLiveEndTest, EndStopsTheRunAndTheWindowsShowItSoonAfterTheClick)
{
    const double ms = ClickInto(CScopeView::IDC_END, 300);
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_LT(ms, kBoundMs);
}

TEST_F(NetworkLiveEndTest, PauseStopsTheRunSoonAfterTheClick)
{
    const double ms = ClickInto(CScopeView::IDC_START, 300);
    EXPECT_EQ(RunState, RUN_PAUSED);
    EXPECT_LT(ms, kBoundMs);
    doc.Run().End();
}

// What the End button showed the first time it was painted enabled.
struct FirstEnabledPaint : QObject {
    explicit FirstEnabledPaint(const CNetworkData& data) : data(data) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* button = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && button->isEnabled() && !painted) {
            painted = true;
            runTime = data.m_runControl.RunTime();
        }
        return false;
    }
    const CNetworkData& data;
    bool painted = false;
    double runTime = 0;
};

// A click on Start of a large network shows the run going on (End painted enabled) before
// the network's long preparation: a time the preparation would set back to 0 is still
// there when End is painted.
TEST_F(NetworkLiveEndTest, StartShowsTheRunGoingOnBeforeTheNetworkIsPrepared)
{
    constexpr double kUnprepared = 1234.5;
    CNetworkData& data = doc.DataOf<CNetworkData>();
    data.m_runState.m_dRunTime = kUnprepared;
    auto* start = GetDlgItemAs<QPushButton>(&results, CScopeView::IDC_START);
    auto* end = GetDlgItemAs<QPushButton>(&results, CScopeView::IDC_END);
    ASSERT_NE(start, nullptr);
    ASSERT_NE(end, nullptr);
    FirstEnabledPaint watcher(data);
    end->installEventFilter(&watcher);
    PostClick(start);
    QCoreApplication::processEvents();
    end->removeEventFilter(&watcher);
    ASSERT_EQ(RunState, RUN_RUNNING);
    EXPECT_TRUE(watcher.painted);
    EXPECT_EQ(watcher.runTime, kUnprepared);
    EXPECT_EQ(start->text(), StartButtonText(RUN_RUNNING));
    EXPECT_EQ(data.m_runControl.RunTime(), 0.0); // prepared since
    doc.Run().End();
}

// The monotonic clock in ms, as the window system stamps its input.
quint64 NowMs()
{
    using namespace std::chrono;
    return quint64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A click on End made while End was greyed reaches the button only once the program is
// free again; the run started meanwhile has enabled End by then. The click must not end
// that run; one made after End was enabled does.
TEST(NetworkGreyedEndTest, OnlyAClickMadeOnceEndWasEnabledEndsTheRun)
{
    const struct {
        bool clickBeforeStart;
        std::int32_t expected;
    } cases[] = {{true, RUN_RUNNING}, {false, RUN_STOPPED}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clickBeforeStart ? "made while greyed" : "made once enabled");
        ScriptedServices services;
        viewtest::TestDocument doc(std::make_unique<CNetworkData>());
        doc.DataOf<CNetworkData>().CreateDefaultNetwork();
        CNetworkResults results;
        results.SetDocument(&doc);
        results.setGeometry(0, 440, 1366, 328);
        results.show();
        SendMessage(&results, WM_INITIALUPDATE);
        QCoreApplication::processEvents();
        auto* end = GetDlgItemAs<QPushButton>(&results, CScopeView::IDC_END);
        ASSERT_NE(end, nullptr);
        ASSERT_FALSE(end->isEnabled());
        // The start keeps the program busy past the click's moment.
        const auto busy = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
        if (c.clickBeforeStart) {
            PostClick(end, NowMs());
            busy();
            results.OnStart();
        } else {
            results.OnStart();
            busy();
            PostClick(end, NowMs());
        }
        ASSERT_TRUE(end->isEnabled());
        QCoreApplication::processEvents();
        EXPECT_EQ(RunState, c.expected);
        doc.Run().End();
        RunState = RUN_NONE;
    }
}

} // namespace
