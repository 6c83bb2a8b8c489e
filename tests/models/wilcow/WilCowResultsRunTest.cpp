// The Wilson-Cowan run with no view: the model's run over its data alone, as the headless
// runner runs it, records what the results view's run of the same data does, in sweep
// and scroll mode, progressive or whole, over two runs.
#include "WilCowTestSupport.h"

#include "views/ViewTestSupport.h"

#include "models/wilcow/WilCowResults.h"
#include "models/wilcow/WilCowRun.h"
#include "platform/ScriptedServices.h"

#include <QCoreApplication>

#include <string>

using namespace wctest;

namespace {

// Runs equal Wilson-Cowan data twice through a shown CWilCowResults and twice through a bare
// CWilCowRun, then compares what the traces recorded. WilCowRunCase picks the mode, WilCowRunData
// builds the data for either document from it, RunWilCowTwice starts a document and steps it to
// its end, and WilCowRecorded copies the sweeps out so that they can be compared exactly. Both
// documents work on the one global RunState, so it has to be reset between them.
struct WilCowRunCase {
    int runMode; // 1 scroll
    bool progressive;
    const char* name;
};

std::unique_ptr<CWilCowData> WilCowRunData(const WilCowRunCase& c)
{
    auto d = std::make_unique<CWilCowData>();
    d->m_nScrollMode = c.runMode;
    d->m_dMaxScrollTime = 300.0; // longer than the 200 ms screen: it scrolls
    // With auto clear on, the second scroll run replaces the first instead of stopping at the
    // question whether to clear.
    d->m_bAutoClear = c.runMode == 1 ? 1 : 0;
    d->m_bProgressive = c.progressive ? 1 : 0;
    d->m_nSlowDown = 0;
    d->AddStim(0, 1, Pulse(0.5, 20.0, 30.0), 0, -2);
    return d;
}

std::vector<std::vector<CDatTrace::Sweep>> WilCowRecorded(const CWilCowData& d)
{
    std::vector<std::vector<CDatTrace::Sweep>> sweeps;
    for (const auto& trace : d.m_traces)
        sweeps.push_back(trace->m_sweeps);
    return sweeps;
}

void RunWilCowTwice(CDocumentBase& doc)
{
    for (int run = 0; run < 2; ++run) {
        doc.Run().Start();
        while (doc.Run().IdleStep()) {
        }
        // A failed ASSERT returns from this helper alone; the test that called it goes on to its
        // own checks.
        ASSERT_EQ(RunState, RUN_STOPPED);
    }
}

class WilCowResultsRunTest : public WilCowTest, public ::testing::WithParamInterface<WilCowRunCase> {
protected:
    ~WilCowResultsRunTest() override { CloseStimulusFiles(); }
    ScriptedServices services;
};

TEST_P(WilCowResultsRunTest, RunsAloneAsTheResultsViewRunsIt)
{
    const WilCowRunCase c = GetParam();
    viewtest::TestDocument shownDoc(WilCowRunData(c));
    CWilCowResults view;
    view.SetDocument(&shownDoc);
    view.resize(900, 560);
    view.show();
    SendMessage(&view, WM_INITIALUPDATE);
    view.WriteForm();
    QCoreApplication::processEvents();
    RunWilCowTwice(shownDoc);

    viewtest::TestDocument aloneDoc(WilCowRunData(c));
    auto& data = static_cast<CWilCowData&>(*aloneDoc.m_pData);
    CWilCowRun run(data);
    // RunState still says stopped from the first document's runs, and the second document has to
    // begin like a fresh one.
    aloneDoc.Run().SetState(RUN_NONE);
    aloneDoc.Run().SetRunnable(&run);
    RunWilCowTwice(aloneDoc);
    // The run object was declared after the document and is destroyed before it, so the document
    // must let go of the pointer here.
    aloneDoc.Run().SetRunnable(nullptr);

    const auto alone = WilCowRecorded(data);
    EXPECT_EQ(alone, WilCowRecorded(static_cast<CWilCowData&>(*shownDoc.m_pData)));
    ASSERT_EQ(alone.size(), 2u);
    // Sweep mode keeps both runs, scroll mode just the second. The lengths are 200 / 0.05 + 1 =
    // 4001 and 300 / 0.05 + 1 = 6001 samples.
    ASSERT_EQ(alone[0].size(), c.runMode == 1 ? 1u : 2u);
    EXPECT_EQ(alone[0].back().size(), c.runMode == 1 ? 6001u : 4001u);
    EXPECT_EQ(data.m_dTime, static_cast<CWilCowData&>(*shownDoc.m_pData).m_dTime);
}

INSTANTIATE_TEST_SUITE_P(SweepAndScroll, WilCowResultsRunTest,
                         ::testing::Values(WilCowRunCase{0, true, "SweepProgressive"},
                                           WilCowRunCase{0, false, "SweepWhole"},
                                           WilCowRunCase{1, true, "ScrollProgressive"},
                                           WilCowRunCase{1, false, "ScrollWhole"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
