// The advanced HH run with no view: the model's run over its data alone, as the headless
// runner runs it, records what the results view's run of the same data does, in each
// display mode, progressive or whole, over two runs; triggered sweeps begin with their
// samples from before the trigger. Its steps allocate nothing but a triggered sweep's
// start.
#include "AdvHHTestSupport.h"
#include "views/ViewTestSupport.h"

#include "modelbase/AppState.h"
#include "models/advhh/AdvHHResults.h"
#include "models/advhh/AdvHHRun.h"
#include "platform/ScriptedServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace advhhtest;

namespace {

struct AdvHHRunCase {
    int mode; // CAdvHHRun::DisplayMode
    bool progressive;
    bool adaptive;
    bool autoClear;
    double triggerLevel;
    double preTrigger;
    const char* name;
};

// Triggered sweeps of 5 ms within 20 ms runs; a scroll run of 15 ms past a 10 ms screen.
std::unique_ptr<CAdvHHData> AdvHHRunData(const AdvHHRunCase& c)
{
    auto d = std::make_unique<CAdvHHData>();
    d->m_nSlowDown = 0;
    d->m_nScrollMode = c.mode;
    d->m_bProgressive = c.progressive ? 1 : 0;
    d->m_bAdaptive = c.adaptive ? 1 : 0;
    d->m_bAutoClear = c.autoClear ? 1 : 0;
    d->m_dTriggerLevel = c.triggerLevel;
    d->m_dPreTrigger = c.preTrigger;
    d->m_dSweepDuration = d->m_dWindowEnd = c.mode == CAdvHHRun::MODE_TRIGGERED ? 5 : 10;
    d->m_dMaxScrollTime = c.mode == CAdvHHRun::MODE_TRIGGERED ? 20 : 15;
    return d;
}

struct AdvHHRecord {
    std::vector<std::vector<CDatTrace::Sweep>> sweeps;
    CDatTrace::SampleTimes times;
    int steps;
    double time;
    double recordedEnd;
    bool operator==(const AdvHHRecord&) const = default;
};

AdvHHRecord AdvHHRecorded(const CAdvHHData& d)
{
    AdvHHRecord record{{}, d.m_sampleTimes, d.m_nSteps, d.m_dTime, d.m_dRecordedEnd};
    for (const auto& trace : d.m_traces)
        record.sweeps.push_back(trace->m_sweeps);
    return record;
}

void RunAdvHHTwice(CDocumentBase& doc)
{
    for (int run = 0; run < 2; ++run) {
        doc.Run().Start();
        while (doc.Run().IdleStep()) {
        }
        ASSERT_EQ(RunState, RUN_STOPPED);
    }
}

class AdvHHResultsRunTest : public AdvHHTest, public ::testing::WithParamInterface<AdvHHRunCase> {
protected:
    ScriptedServices services;
};

TEST_P(AdvHHResultsRunTest, RunsAloneAsTheResultsViewRunsIt)
{
    const AdvHHRunCase c = GetParam();
    viewtest::TestDocument shownDoc(AdvHHRunData(c));
    CAdvHHResults view;
    view.SetDocument(&shownDoc);
    view.resize(900, 600);
    view.show();
    SendMessage(&view, WM_INITIALUPDATE);
    RunAdvHHTwice(shownDoc);
    const auto& shown = static_cast<const CAdvHHData&>(*shownDoc.m_pData);

    viewtest::TestDocument aloneDoc(AdvHHRunData(c));
    auto& data = static_cast<CAdvHHData&>(*aloneDoc.m_pData);
    CAdvHHRun run(data);
    aloneDoc.Run().SetState(RUN_NONE);
    aloneDoc.Run().SetRunnable(&run);
    RunAdvHHTwice(aloneDoc);
    aloneDoc.Run().SetRunnable(nullptr);

    const AdvHHRecord alone = AdvHHRecorded(data);
    EXPECT_TRUE(alone == AdvHHRecorded(shown));
    ASSERT_FALSE(alone.sweeps.empty());
    const std::vector<CDatTrace::Sweep>& potential = alone.sweeps[0];
    // An adaptive run's sample times, one list per sweep.
    EXPECT_EQ(alone.times.size(), c.adaptive ? potential.size() : 0u);
    if (c.mode != CAdvHHRun::MODE_TRIGGERED) {
        // Each run records one sweep up to its end; a sweep cleared by "Auto clear" goes.
        EXPECT_EQ(potential.size(), c.autoClear ? 1u : 2u);
        EXPECT_EQ(alone.recordedEnd, alone.time);
        return;
    }
    EXPECT_EQ(run.TriggeredSweeps(), int(potential.size()));
    EXPECT_EQ(view.m_nCompletedSweeps, int(potential.size()));
    EXPECT_EQ(run.PreTriggerSamples(), view.Run()->PreTriggerSamples());
    ASSERT_FALSE(potential.empty());
    for (const CDatTrace::Sweep& sweep : potential)
        EXPECT_LE(sweep.size(), 501u);
    if (c.triggerLevel < 0)
        return;
    // One spike a run: each sweep's first sample above the level comes after those
    // from before the trigger, which stay below it.
    ASSERT_EQ(potential.size(), 2u);
    const int before = run.PreTriggerSamples();
    ASSERT_EQ(before, 20);
    for (const CDatTrace::Sweep& sweep : potential) {
        EXPECT_GT(sweep[size_t(before) - 1], c.triggerLevel);
        for (int k = 0; k + 1 < before; ++k)
            EXPECT_LE(sweep[size_t(k)], c.triggerLevel) << k;
    }
}

using R = CAdvHHRun;
INSTANTIATE_TEST_SUITE_P(
    EveryMode, AdvHHResultsRunTest,
    ::testing::Values(AdvHHRunCase{R::MODE_MANUAL_SWEEP, true, false, false, 0, 0, "SweepProgressive"},
                      AdvHHRunCase{R::MODE_MANUAL_SWEEP, false, false, false, 0, 0, "SweepWhole"},
                      AdvHHRunCase{R::MODE_MANUAL_SWEEP, true, true, false, 0, 0, "AdaptiveProgressive"},
                      AdvHHRunCase{R::MODE_MANUAL_SWEEP, false, true, true, 0, 0, "AdaptiveWholeAutoClear"},
                      AdvHHRunCase{R::MODE_SCROLL, true, false, true, 0, 0, "ScrollProgressive"},
                      AdvHHRunCase{R::MODE_SCROLL, false, true, true, 0, 0, "ScrollAdaptiveWhole"},
                      AdvHHRunCase{R::MODE_TRIGGERED, true, false, false, 0, 0.2, "TriggeredPreTrigger"},
                      AdvHHRunCase{R::MODE_TRIGGERED, false, false, false, 0, 0.2, "TriggeredPreTriggerWhole"},
                      AdvHHRunCase{R::MODE_TRIGGERED, true, false, false, -100, 0.05, "TriggeredAlways"},
                      AdvHHRunCase{R::MODE_TRIGGERED, true, false, true, -100, 0.5, "TriggeredAlwaysAutoClear"},
                      AdvHHRunCase{R::MODE_TRIGGERED, false, false, false, -100, 0, "TriggeredNoPreTriggerWhole"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// ---- Allocations while a run goes on ----

// The address sanitizer of the test build reports every allocation of the process to a
// hook: Qt's and the libraries' as well as operator new. ADV_ALLOC_TRACE=1 prints where
// each counted one comes from.
#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
extern "C" void __sanitizer_print_stack_trace();

namespace {

long g_advAllocations = 0;
bool g_advCounting = false;

void AdvCountAllocation(const volatile void*, size_t)
{
    if (g_advCounting) {
        ++g_advAllocations;
        if (std::getenv("ADV_ALLOC_TRACE")) {
            g_advCounting = false;
            __sanitizer_print_stack_trace();
            g_advCounting = true;
        }
    }
}

void AdvIgnoreFree(const volatile void*) {}

class AdvHHRunAllocationTest : public AdvHHTest {
protected:
    ScriptedServices services;
};

// Every step of a run alone; a step that starts a triggered sweep records the sweep's
// room and pens, and is left out.
TEST_F(AdvHHRunAllocationTest, StepsAllocateNothingButTheStartOfATriggeredSweep)
{
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(AdvCountAllocation, AdvIgnoreFree) != 0;
    ASSERT_TRUE(hooked);
    for (const AdvHHRunCase& c : {AdvHHRunCase{R::MODE_MANUAL_SWEEP, true, false, false, 0, 0, "Sweep"},
                                  AdvHHRunCase{R::MODE_SCROLL, true, false, true, 0, 0, "Scroll"},
                                  AdvHHRunCase{R::MODE_TRIGGERED, true, false, false, -100, 0.2, "Triggered"}}) {
        SCOPED_TRACE(c.name);
        RunState = RUN_NONE;
        const auto data = AdvHHRunData(c);
        // Triggered sweeps longer than a trace's first room for samples.
        if (c.mode == CAdvHHRun::MODE_TRIGGERED) {
            data->m_dSweepDuration = data->m_dWindowEnd = 15;
            data->m_dMaxScrollTime = 40;
        }
        CAdvHHRun run(*data);
        ASSERT_TRUE(run.PrepareRun());
        long allocations = 0;
        int steps = 0;
        int starts = 0;
        for (bool more = true; more; ++steps) {
            const bool waiting = !run.InTriggeredSweep();
            g_advAllocations = 0;
            g_advCounting = true;
            more = run.StepRun();
            g_advCounting = false;
            if (waiting && run.InTriggeredSweep())
                ++starts;
            else
                allocations += g_advAllocations;
        }
        run.EndRun();
        EXPECT_EQ(allocations, 0);
        EXPECT_GE(steps, 1000);
        EXPECT_EQ(starts, c.mode == CAdvHHRun::MODE_TRIGGERED ? 3 : 0);
    }
    RunState = RUN_NONE;
}

} // namespace
#endif
