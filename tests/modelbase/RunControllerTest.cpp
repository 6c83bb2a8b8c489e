// The run of a model: Start, Pause, Continue and End, the idle step with its throttle,
// the run on change, and what the views hear of each change through the document.
#include "BaseTestSupport.h"

#include "modelbase/AxonettaData.h"
#include "modelbase/DocumentBase.h"
#include "modelbase/RunController.h"
#include "platform/ScriptedServices.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

using namespace basetest;

namespace {

// A document that records its hints and the run state each view heard with them.
class RunDocument : public CDocumentBase {
public:
    RunDocument() { m_pData = std::make_unique<CAxonettaData>(); }
    void UpdateAllViews(int hint) override
    {
        hints.push_back(hint);
        states.push_back(RunState);
        CDocumentBase::UpdateAllViews(hint);
    }
    int CheckPassword() override { return 2; }
    const QString& GetTitle() const override { return title; }
    const QString& GetPathName() const override { return title; }
    void SetNotesRtf(const QByteArray&) override {}
    void OnSetPassword() override {}

    std::vector<int> hints;
    std::vector<int> states;
    QString title;
};

// A sweep of a given number of steps; records the calls it gets in order.
class Sweep : public IRunnable {
public:
    explicit Sweep(int steps) : length(steps) {}
    bool PrepareRun() override
    {
        calls += "prepare ";
        done = 0;
        return accept;
    }
    void OnRunStarted(bool resumed) override { calls += resumed ? "resumed " : "started "; }
    void OnRunPaused() override { calls += "paused "; }
    bool StepRun() override
    {
        ++done;
        return done < length;
    }
    bool IsProgressive() const override { return progressive; }
    bool ThrottlesSteps() const override { return throttled; }
    void EndRun() override { calls += "end(" + std::to_string(done) + ") "; }
    void AfterRun() override { calls += "after "; }

    int length;
    int done = 0;
    bool accept = true;
    bool progressive = true;
    bool throttled = true;
    std::string calls;
};

class RunControllerTest : public BaseTest {
protected:
    RunControllerTest() { doc.Run().SetRunnable(&sweep); }

    ScriptedServices services;
    RunDocument doc;
    Sweep sweep{5};
    CRunController& run = doc.Run();
};

TEST_F(RunControllerTest, StartPauseContinueAndTheLastStepEndTheSweep)
{
    run.Start();
    EXPECT_EQ(RunState, RUN_RUNNING);
    EXPECT_EQ(services.wakes, 1);
    EXPECT_TRUE(run.IdleStep());
    EXPECT_TRUE(run.IdleStep());
    run.Start(); // pause
    EXPECT_EQ(RunState, RUN_PAUSED);
    EXPECT_FALSE(run.IdleStep()) << "a paused run takes no step";
    EXPECT_EQ(sweep.done, 2);
    run.Start(); // continue, without preparing anew
    EXPECT_EQ(RunState, RUN_RUNNING);
    EXPECT_EQ(services.wakes, 2);
    EXPECT_TRUE(run.IdleStep());
    EXPECT_TRUE(run.IdleStep());
    EXPECT_FALSE(run.IdleStep()) << "the fifth step was the last";
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_FALSE(run.IdleStep());
    EXPECT_EQ(sweep.calls, "prepare started paused resumed end(5) after ");
    // Every change is told with the run-state hint, the stopped one after the sweep ended.
    EXPECT_EQ(doc.hints, std::vector<int>(4, HINT_RUN_STATE));
    EXPECT_EQ(doc.states, (std::vector<int>{RUN_RUNNING, RUN_PAUSED, RUN_RUNNING, RUN_STOPPED}));
}

TEST_F(RunControllerTest, EndStopsARunningOrPausedSweepOnly)
{
    run.End();
    EXPECT_EQ(RunState, RUN_NONE);
    run.Start();
    run.IdleStep();
    run.Start(); // pause
    run.End();
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(sweep.calls, "prepare started paused end(1) after ");
    run.End();
    EXPECT_EQ(sweep.calls, "prepare started paused end(1) after ");
    // A stopped run starts afresh.
    run.Start();
    EXPECT_EQ(RunState, RUN_RUNNING);
    EXPECT_EQ(sweep.done, 0);
}

TEST_F(RunControllerTest, ARefusedRunChangesNothing)
{
    sweep.accept = false;
    run.Start();
    EXPECT_EQ(RunState, RUN_NONE);
    EXPECT_TRUE(doc.hints.empty());
    EXPECT_EQ(services.wakes, 0);
    EXPECT_EQ(sweep.calls, "prepare ");
}

TEST_F(RunControllerTest, AWholeSweepRunsInsideStartAndTellsOnlyItsEnd)
{
    sweep.progressive = false;
    run.Start();
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(sweep.done, 5);
    EXPECT_EQ(sweep.calls, "prepare end(5) after ");
    EXPECT_EQ(doc.hints, std::vector<int>{HINT_RUN_STATE});
    EXPECT_EQ(services.wakes, 0) << "nothing is left for the idle loop";
}

TEST_F(RunControllerTest, EachStepIsThrottledByTheSlowDownLevel)
{
    doc.m_pData->m_nSlowDown = 8; // 2 ms every step
    run.Start();
    run.IdleStep();
    run.IdleStep();
    EXPECT_EQ(ui.sleeps, (std::vector<int>{2, 2}));
    // A runnable in a mode that ignores the throttle (a fast mode) is never slowed.
    sweep.throttled = false;
    run.IdleStep();
    EXPECT_EQ(ui.sleeps.size(), 2u);
    EXPECT_EQ(sweep.done, 3);
}

// A sweep that takes in one call as many steps as the controller says are due.
class BatchSweep : public Sweep {
public:
    using Sweep::Sweep;
    bool StepRuns(int due) override
    {
        dues.push_back(due);
        bool more = true;
        for (int i = 0; i < due && more; ++i)
            more = StepRun();
        return more;
    }
    std::vector<int> dues;
};

TEST_F(RunControllerTest, UnthrottledStepsComeInBatchesAndThrottledOnesOneAtATime)
{
    constexpr int kBatch = CRunController::kStepsPerIdle;
    BatchSweep batch(2 * kBatch + 10);
    run.SetRunnable(&batch);
    run.Start();
    EXPECT_TRUE(run.IdleStep());
    EXPECT_EQ(batch.done, kBatch);
    doc.m_pData->m_nSlowDown = 8; // 2 ms every step
    EXPECT_TRUE(run.IdleStep());
    EXPECT_EQ(batch.done, kBatch + 1);
    EXPECT_EQ(ui.sleeps, std::vector<int>{2});
    // A runnable in a mode that ignores the throttle is never slowed.
    batch.throttled = false;
    EXPECT_TRUE(run.IdleStep());
    EXPECT_EQ(batch.done, 2 * kBatch + 1);
    batch.throttled = true;
    doc.m_pData->m_nSlowDown = 0;
    EXPECT_FALSE(run.IdleStep()) << "the rest of the sweep was due";
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(batch.dues, (std::vector<int>{kBatch, 1, kBatch, kBatch}));
    EXPECT_EQ(batch.calls, "prepare started end(" + std::to_string(2 * kBatch + 10) + ") after ");
    EXPECT_EQ(ui.sleeps.size(), 1u);
    run.SetRunnable(&sweep);
}

TEST_F(RunControllerTest, RunOnChangeStartsOnlyWhenAskedAndNoRunIsOn)
{
    EXPECT_FALSE(run.RunIfAutoRun());
    EXPECT_EQ(RunState, RUN_NONE);
    doc.m_pData->m_bAutoRun = 1;
    EXPECT_TRUE(run.RunIfAutoRun());
    EXPECT_EQ(RunState, RUN_RUNNING);
    EXPECT_FALSE(run.RunIfAutoRun()) << "not while one runs";
    run.Start();
    EXPECT_FALSE(run.RunIfAutoRun()) << "nor while one is paused";
    run.End();
    EXPECT_TRUE(run.RunIfAutoRun()) << "a stopped run runs again";
}

TEST_F(RunControllerTest, AStepThatPausesOrEndsTheRunItselfIsNotEndedAgain)
{
    class SelfEnding : public Sweep {
    public:
        SelfEnding(CRunController& run) : Sweep(100), owner(run) {}
        bool StepRun() override
        {
            Sweep::StepRun();
            if (done == 2)
                owner.End();
            return true;
        }
        CRunController& owner;
    } selfEnding(run);
    run.SetRunnable(&selfEnding);
    run.Start();
    EXPECT_TRUE(run.IdleStep());
    EXPECT_FALSE(run.IdleStep());
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(selfEnding.calls, "prepare started end(2) after ");
}

TEST_F(RunControllerTest, WithoutARunnableARunEndsAndAGoneOneIsNeverStepped)
{
    run.Start();
    run.Release(&sweep);
    EXPECT_EQ(run.Runnable(), nullptr);
    EXPECT_FALSE(run.IdleStep());
    EXPECT_EQ(RunState, RUN_STOPPED);
    // Releasing another runnable leaves the present one.
    Sweep other(3);
    run.SetRunnable(&other);
    run.Release(&sweep);
    EXPECT_EQ(run.Runnable(), &other);
}

TEST_F(RunControllerTest, SetStateTellsTheViewsAndWakesARunningModel)
{
    run.SetState(RUN_RUNNING);
    EXPECT_EQ(services.wakes, 1);
    run.SetState(RUN_NONE);
    EXPECT_EQ(doc.hints, (std::vector<int>{HINT_RUN_STATE, HINT_RUN_STATE}));
    EXPECT_EQ(doc.states, (std::vector<int>{RUN_RUNNING, RUN_NONE}));
}

// Every model's run button reads the same for the same state.
TEST(StartButtonTextTest, FollowsTheRunState)
{
    EXPECT_EQ(StartButtonText(RUN_NONE), QStringLiteral("&Start"));
    EXPECT_EQ(StartButtonText(RUN_RUNNING), QStringLiteral("&Pause"));
    EXPECT_EQ(StartButtonText(RUN_PAUSED), QStringLiteral("&Continue"));
    EXPECT_EQ(StartButtonText(RUN_STOPPED), QStringLiteral("&Start"));
}

} // namespace
