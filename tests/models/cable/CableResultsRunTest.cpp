// The cable run with no view: the model's run over its data alone, as the headless runner
// runs it, records and stores what the results view's run of the same data does, in both
// displays, progressive or whole, over two runs with and without "Auto clear".
#include "CableResultsFixture.h"

#include "models/cable/CableRun.h"
#include "platform/ScriptedServices.h"

#include <string>

using namespace cabletest;

namespace {

struct CableRunCase {
    int display;
    bool progressive;
    bool autoClear;
    const char* name;
};

std::unique_ptr<CCableData> CableRunData(const CableRunCase& c)
{
    auto d = std::make_unique<CCableData>();
    d->m_nDisplayMode = c.display;
    d->m_bProgressive = c.progressive ? 1 : 0;
    d->m_autoClear = c.autoClear ? 1 : 0;
    d->m_nSlowDown = 0;
    return d;
}

struct CableStored {
    std::vector<std::vector<CDatTrace::Sweep>> traces;
    std::vector<CDatTrace::Sweep> profiles;
    bool operator==(const CableStored&) const = default;
};

CableStored CableStoredOf(const CCableData& d)
{
    CableStored s;
    for (const auto& trace : d.m_traces)
        s.traces.push_back(trace->m_sweeps);
    s.profiles = d.m_auxTrace.m_sweeps;
    return s;
}

// Two runs, each from Start through the idle loop to its end.
void RunCableTwice(CDocumentBase& doc)
{
    for (int run = 0; run < 2; ++run) {
        doc.Run().Start();
        while (doc.Run().IdleStep()) {
        }
        ASSERT_EQ(RunState, RUN_STOPPED);
    }
}

class CableResultsRunTest : public CableTest, public ::testing::WithParamInterface<CableRunCase> {
protected:
    ScriptedServices services;
};

TEST_P(CableResultsRunTest, RunsAloneAsTheResultsViewRunsIt)
{
    const CableRunCase c = GetParam();
    CableTestDocument shownDoc(CableRunData(c));
    CCableResults view;
    view.SetDocument(&shownDoc);
    view.resize(900, 520);
    view.show();
    SendMessage(&view, WM_INITIALUPDATE);
    view.WriteCableControls();
    QCoreApplication::processEvents();
    RunCableTwice(shownDoc);

    viewtest::TestDocument aloneDoc(CableRunData(c));
    auto& data = static_cast<CCableData&>(*aloneDoc.m_pData);
    CCableRun run(data);
    aloneDoc.Run().SetState(RUN_NONE);
    aloneDoc.Run().SetRunnable(&run);
    RunCableTwice(aloneDoc);
    aloneDoc.Run().SetRunnable(nullptr);

    const CableStored alone = CableStoredOf(data);
    EXPECT_TRUE(alone == CableStoredOf(static_cast<CCableData&>(*shownDoc.m_pData)));
    const int sweeps = c.autoClear ? 1 : 2;
    if (c.display == CCableData::kDistanceMode) {
        EXPECT_EQ(int(alone.profiles.size()), sweeps);
    } else {
        ASSERT_EQ(int(alone.traces[0].size()), sweeps);
        EXPECT_GT(alone.traces[0].back().size(), 1u);
    }
    EXPECT_FALSE(data.IsSweepOpen());
}

INSTANTIATE_TEST_SUITE_P(BothDisplays, CableResultsRunTest,
                         ::testing::Values(CableRunCase{0, true, false, "TimeProgressive"},
                                           CableRunCase{0, false, true, "TimeWhole"},
                                           CableRunCase{CCableData::kDistanceMode, true, true, "DistanceProgressive"},
                                           CableRunCase{CCableData::kDistanceMode, false, false, "DistanceWhole"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
