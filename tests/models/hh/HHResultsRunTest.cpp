// The HH run with no view: the model's run over its data alone, as the headless runner
// runs it, records what the results view's run of the same data does, whether the view
// draws each sample, steps batches of them or runs the sweep whole, with and without the
// stochastic patch channels.
#include "HHViewFixture.h"

#include "membrane/UserEquations.h"
#include "models/hh/HHRun.h"
#include "platform/ScriptedServices.h"

#include <string>

namespace {

using namespace hhtest;

struct HHRunCase {
    bool progressive;
    int slowDown; // 1: one sample per idle call, drawn by the view's own step
    bool patches;
    const char* name;
};

void ConfigureHHRun(CHHData& d, const HHRunCase& c)
{
    d.m_bProgressive = c.progressive ? 1 : 0;
    d.m_nSlowDown = c.slowDown;
    if (!c.patches)
        return;
    for (int axis : {5, 6, 7, 8})
        d.m_bAxisShown[CHHData::CURRENT_CLAMP][axis] = 1;
    for (int trace : {HH_NA_OPEN, HH_K_OPEN, HH_NA_PATCH_I, HH_K_PATCH_I})
        d.m_bTraceSelected[CHHData::CURRENT_CLAMP][trace] = 1;
    d.m_nPatchChannels = 20;
    d.ApplyClampAxes();
}

std::vector<std::vector<CDatTrace::Sweep>> HHRecorded(const CHHData& d)
{
    std::vector<std::vector<CDatTrace::Sweep>> sweeps;
    for (const auto& trace : d.m_traces)
        sweeps.push_back(trace->m_sweeps);
    return sweeps;
}

// Start, then the idle loop until the sweep ends.
void RunHHToEnd(CDocumentBase& doc)
{
    CrtSrand(7);
    SeedRandomDraws(7);
    doc.Run().Start();
    while (doc.Run().IdleStep()) {
    }
}

class HHResultsRunTest : public HHTest, public ::testing::WithParamInterface<HHRunCase> {
protected:
    ScriptedServices services;
};

TEST_P(HHResultsRunTest, RunsAloneAsTheResultsViewRunsIt)
{
    const HHRunCase c = GetParam();
    ResultsView shown;
    ConfigureHHRun(shown.Data(), c);
    RunHHToEnd(shown.doc);
    ASSERT_EQ(RunState, RUN_STOPPED);

    TestDocument aloneDoc(std::make_unique<CHHData>());
    auto& data = static_cast<CHHData&>(*aloneDoc.m_pData);
    ConfigureHHRun(data, c);
    CHHRun run(data);
    aloneDoc.Run().SetState(RUN_NONE);
    aloneDoc.Run().SetRunnable(&run);
    RunHHToEnd(aloneDoc);
    aloneDoc.Run().SetRunnable(nullptr);
    ASSERT_EQ(RunState, RUN_STOPPED);

    EXPECT_EQ(data.m_nSampleIndex, shown.Data().m_nSampleIndex);
    ASSERT_EQ(data.Trace(HH_VOLT)->GetSweepCount(), 1);
    EXPECT_EQ(data.Trace(HH_VOLT)->GetSweep(0).size(), size_t(data.m_nSamplesPerSweep));
    EXPECT_TRUE(HHRecorded(data) == HHRecorded(shown.Data()));
    EXPECT_TRUE(data.m_naGates.empty()) << "the patch gates go with the sweep";
}

INSTANTIATE_TEST_SUITE_P(EveryWay, HHResultsRunTest,
                         ::testing::Values(HHRunCase{false, 0, false, "Whole"}, HHRunCase{true, 0, false, "Batches"},
                                           HHRunCase{true, 1, false, "EachSample"},
                                           HHRunCase{false, 0, true, "WholeWithPatches"},
                                           HHRunCase{true, 0, true, "BatchesWithPatches"},
                                           HHRunCase{true, 1, true, "EachSampleWithPatches"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
