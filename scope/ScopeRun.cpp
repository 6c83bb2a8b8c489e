/*
 * Puts the time window back to zero through the sweep duration ahead of a stopped run's
 * PrepareSweep, and clears results through the installed callback or, without one, directly in the
 * data.
 */
#include "scope/ScopeRun.h"

#include "modelbase/AppState.h"
#include "scope/ScopeData.h"

void RestartScopeWindow(CScopeData& data)
{
    data.m_dWindowStart = 0.0;
    data.m_dWindowEnd = data.m_dSweepDuration;
}

void ClearScopeRecording(CScopeData& data)
{
    data.m_auxTrace.ClearSweeps();
    for (const auto& trace : data.m_traces)
        trace->ClearSweeps();
    data.m_sampleTimes.clear();
    RestartScopeWindow(data);
}

bool CScopeRun::PrepareRun()
{
    if (RunState == RUN_STOPPED)
        RestartScopeWindow(m_scope);
    return PrepareSweep();
}

bool CScopeRun::IsProgressive() const
{
    return m_scope.m_bProgressive != 0;
}

void CScopeRun::ClearResults()
{
    if (m_clear)
        m_clear();
    else
        ClearScopeRecording(m_scope);
}
