// The patch run with no view: the model's run over its data alone, as the headless runner
// runs it, records the same sojourns and sums as the results view's run of the same data,
// in fast and animated mode, for the plain channel and the one with a free agonist.
#include "PatchResultsFixture.h"

#include "modelbase/AppState.h"
#include "models/patch/PatchRun.h"

#include <string>

namespace {

struct PatchRunCase {
    bool fast;
    std::int32_t modelType;
    const char* name;
};

void ConfigurePatchRun(CPatchData& d, const PatchRunCase& c)
{
    d.m_bFastMode = c.fast ? 1 : 0;
    d.m_nModelType = c.modelType;
    d.m_nOpenLimit = CPatchData::kMinLimit;
    d.m_nSlowDown = 0;
}

// Start, then idle steps until the run ends.
void RunPatchToEnd(CDocumentBase& doc)
{
    RandomEngine().seed(11);
    doc.Run().Start();
    while (RunState == RUN_RUNNING)
        doc.Run().IdleStep();
}

class PatchResultsRunTest : public patchtest::PatchResultsTest, public ::testing::WithParamInterface<PatchRunCase> {
protected:
    PatchResultsRunTest() : PatchResultsTest(11, QSize(900, 600)) {}
};

TEST_P(PatchResultsRunTest, RunsAloneAsTheResultsViewRunsIt)
{
    const PatchRunCase c = GetParam();
    ConfigurePatchRun(Data(), c);
    results->OnUpdate(0);
    RunPatchToEnd(doc);
    ASSERT_EQ(RunState, RUN_STOPPED);
    const CPatchRun& shown = results->Run();

    patchtest::PatchDocument aloneDoc;
    auto& data = static_cast<CPatchData&>(*aloneDoc.m_pData);
    ConfigurePatchRun(data, c);
    CPatchModelRun run(&data);
    aloneDoc.Run().SetState(RUN_NONE);
    aloneDoc.Run().SetRunnable(&run);
    RunPatchToEnd(aloneDoc);
    aloneDoc.Run().SetRunnable(nullptr);
    ASSERT_EQ(RunState, RUN_STOPPED);

    EXPECT_EQ(run.m_nOpenings, CPatchData::kMinLimit);
    EXPECT_EQ(run.m_nOpenings, shown.m_nOpenings);
    EXPECT_EQ(run.m_nTransitions, shown.m_nTransitions);
    EXPECT_EQ(run.m_dElapsed, shown.m_dElapsed);
    EXPECT_EQ(run.m_dMeanOpen, shown.m_dMeanOpen);
    EXPECT_EQ(run.m_dMeanClosed, shown.m_dMeanClosed);
    EXPECT_GT(run.m_dMeanOpen, 0.0);
    EXPECT_EQ(data.m_openDwells, Data().m_openDwells);
    EXPECT_EQ(data.m_closedDwells, Data().m_closedDwells);
}

INSTANTIATE_TEST_SUITE_P(FastAndAnimated, PatchResultsRunTest,
                         ::testing::Values(PatchRunCase{true, CPatchData::SIMPLE, "FastSimple"},
                                           PatchRunCase{false, CPatchData::SIMPLE, "AnimatedSimple"},
                                           PatchRunCase{true, CPatchData::AGONIST, "FastAgonist"},
                                           PatchRunCase{false, CPatchData::AGONIST, "AnimatedAgonist"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
