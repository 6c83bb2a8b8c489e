// The network run with no view: a whole run of the network alone, as the headless runner
// makes it, records and stores what the results view's run of the same network does, in
// every display and run mode.
#include "modelbase/BaseTestSupport.h"
#include "views/ViewTestSupport.h"

#include "membrane/UserEquations.h"
#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkResults.h"
#include "models/network/results/NetworkResultsRun.h"
#include "platform/Controls.h"
#include "platform/ScriptedServices.h"

#include <QCoreApplication>

using namespace basetest;

namespace {

std::unique_ptr<CNetworkData> ShortNetwork(int display, int run)
{
    auto data = std::make_unique<CNetworkData>();
    data->CreateDefaultNetwork();
    data->m_nDisplayMode = display;
    data->m_nScrollMode = run;
    data->m_bProgressive = 0;
    // Two screens of scrolling, and a trigger that fires within them.
    data->m_dMaxScrollTime = 2 * data->m_dSweepDuration;
    data->m_traceChoice.m_nFollowedNeuron = 1;
    data->m_bAutoClear = 1;
    return data;
}

// What a run leaves in the data: the traces' sweeps, the raster's sweeps, the bar records.
struct Stored {
    std::vector<std::vector<CDatTrace::Sweep>> traces;
    std::vector<std::vector<std::vector<std::int32_t>>> raster;
    std::vector<CDatTrace::Sweep> bars;
    bool operator==(const Stored&) const = default;
};

Stored StoredOf(const CNetworkData& d)
{
    Stored s;
    for (const auto& trace : d.m_traces)
        s.traces.push_back(trace->m_sweeps);
    s.raster = d.m_runState.m_eventLists;
    s.bars = d.m_auxTrace.m_sweeps;
    return s;
}

struct Mode {
    int display;
    int run;
};

class NetworkResultsRunTest : public BaseTest, public ::testing::WithParamInterface<Mode> {
protected:
    ScriptedServices services;
};

TEST_P(NetworkResultsRunTest, RunsAloneAsTheResultsViewRunsIt)
{
    const Mode mode = GetParam();
    // Through the results view.
    viewtest::TestDocument shownDoc(ShortNetwork(mode.display, mode.run));
    CNetworkResults view;
    view.SetDocument(&shownDoc);
    view.resize(900, 600);
    view.show();
    SendMessage(&view, WM_INITIALUPDATE);
    QCoreApplication::processEvents();
    NetworkRunRecord shownRecord;
    view.Run()->SetRunRecord(&shownRecord);
    SeedRandomDraws(1);
    view.OnStart();
    ASSERT_EQ(RunState, RUN_STOPPED);
    ASSERT_GT(shownRecord.rows.size(), 1u);

    // The network alone, as the headless runner runs it.
    viewtest::TestDocument aloneDoc(ShortNetwork(mode.display, mode.run));
    auto& data = aloneDoc.DataOf<CNetworkData>();
    CNetworkResultsRun run(data, nullptr);
    NetworkRunRecord aloneRecord;
    run.SetRunRecord(&aloneRecord);
    aloneDoc.Run().SetState(RUN_NONE);
    aloneDoc.Run().SetRunnable(&run);
    SeedRandomDraws(1);
    aloneDoc.Run().Start();
    aloneDoc.Run().SetRunnable(nullptr);
    ASSERT_EQ(RunState, RUN_STOPPED);

    EXPECT_EQ(aloneRecord.rows, shownRecord.rows);
    EXPECT_TRUE(StoredOf(data) == StoredOf(shownDoc.DataOf<CNetworkData>()));
    EXPECT_EQ(run.StepCounter(), view.Run()->StepCounter());
    EXPECT_EQ(run.StoredSweeps(), view.Run()->StoredSweeps());
    EXPECT_GT(run.StoredSweeps(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, NetworkResultsRunTest,
                         ::testing::Values(Mode{0, 0}, Mode{0, 1}, Mode{0, 2}, Mode{1, 0}, Mode{1, 1}, Mode{1, 2},
                                           Mode{2, 0}, Mode{2, 1}, Mode{2, 2}));

} // namespace
