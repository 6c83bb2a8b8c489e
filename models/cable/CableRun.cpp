/*
 * Hands each stage of a run to the cable data, clearing a stopped run's results before the next
 * sweep is prepared if asked.
 */
#include "models/cable/CableRun.h"

#include "modelbase/AppState.h"
#include "models/cable/CableData.h"

CCableRun::CCableRun(CCableData& data) : CScopeRun(data), m_data(data) {}

bool CCableRun::PrepareSweep()
{
    if (RunState == RUN_STOPPED && m_data.m_autoClear)
        ClearResults();
    return m_data.PrepareRun();
}

bool CCableRun::StepRun()
{
    return m_data.Step();
}

void CCableRun::RunWholeSweep()
{
    m_data.RunSweep();
}

void CCableRun::EndRun()
{
    m_data.StoreSweep();
}
