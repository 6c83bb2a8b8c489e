#include "modelbase/RunController.h"

#include "modelbase/AppState.h"
#include "modelbase/AxonettaData.h"
#include "modelbase/DocumentBase.h"
#include "platform/AppServices.h"
#include "platform/VectorState.h"

#include <QString>

void CRunController::Release(IRunnable* runnable)
{
    if (m_pRunnable == runnable)
        m_pRunnable = nullptr;
}

std::int32_t CRunController::State() const
{
    return RunState;
}

bool CRunController::IsRunning() const
{
    return RunState == RUN_RUNNING;
}

bool CRunController::IsActive() const
{
    return RunState == RUN_RUNNING || RunState == RUN_PAUSED;
}

bool CRunController::CanStart() const
{
    return RunState == RUN_NONE || RunState == RUN_STOPPED;
}

void CRunController::Start()
{
    if (!m_pRunnable)
        return;
    switch (RunState) {
    case RUN_RUNNING:
        Changed(RUN_PAUSED);
        m_pRunnable->OnRunPaused();
        return;
    case RUN_PAUSED:
        Changed(RUN_RUNNING);
        m_pRunnable->OnRunStarted(true);
        IAppServices::Get().WakeIdle();
        return;
    default:
        break;
    }
    if (!m_pRunnable->PrepareRun())
        return;
    if (!m_pRunnable->IsProgressive()) {
        // Running only inside Start: the views hear of the stopped run it leaves.
        RunState = RUN_RUNNING;
        ClearUpperVectorState();
        m_pRunnable->RunWholeSweep();
        EndSweep();
        return;
    }
    // The first turn of steps is asked for before the views hear of the run, so that what
    // they put off until after that turn comes after it.
    RunState = RUN_RUNNING;
    IAppServices::Get().WakeIdle();
    Changed(RUN_RUNNING);
    m_pRunnable->OnRunStarted(false);
}

void CRunController::End()
{
    if (IsActive())
        EndSweep();
}

bool CRunController::RunIfAutoRun()
{
    // Every parameter change of every model comes this way.
    m_doc.SetModifiedFlag(true);
    if (!m_doc.m_pData || !m_doc.m_pData->m_bAutoRun || !CanStart())
        return false;
    Start();
    return RunState == RUN_RUNNING || RunState == RUN_STOPPED;
}

void CRunController::SetState(std::int32_t state)
{
    Changed(state);
    if (state == RUN_RUNNING)
        IAppServices::Get().WakeIdle();
}

bool CRunController::IdleStep()
{
    if (RunState != RUN_RUNNING)
        return false;
    if (!m_pRunnable) {
        // Nothing to step (a model without a run): the run ends.
        Changed(RUN_STOPPED);
        return false;
    }
    CAxonettaData* data = m_doc.m_pData.get();
    const bool throttled = data && m_pRunnable->ThrottlesSteps() && data->m_nSlowDown > 0;
    if (throttled)
        data->SlowDown();
    // The event loop ran since the last step.
    ClearUpperVectorState();
    const bool more = m_pRunnable->StepRuns(throttled ? 1 : kStepsPerIdle);
    // The step may have ended or paused the run itself.
    if (RunState != RUN_RUNNING)
        return false;
    if (more)
        return !m_pRunnable->WaitsForFrame();
    EndSweep();
    return false;
}

void CRunController::EndSweep()
{
    // The sweep is stored before the views hear that the run stopped.
    RunState = RUN_STOPPED;
    if (m_pRunnable)
        m_pRunnable->EndRun();
    m_doc.UpdateAllViews(HINT_RUN_STATE);
    if (m_pRunnable)
        m_pRunnable->AfterRun();
}

void CRunController::Changed(std::int32_t state)
{
    RunState = state;
    m_doc.UpdateAllViews(HINT_RUN_STATE);
}

QString StartButtonText(std::int32_t runState)
{
    return runState == RUN_RUNNING  ? QStringLiteral("&Pause")
           : runState == RUN_PAUSED ? QStringLiteral("&Continue")
                                    : QStringLiteral("&Start");
}
