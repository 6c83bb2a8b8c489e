/*
 * Takes the model's data through a sweep: PrepareSweep sets it up, StepRun computes, stores and
 * then advances one sample, StepRuns batches samples when no gates are shown, and EndRun frees the
 * patch arrays.
 */
#include "models/hh/HHRun.h"

#include "modelbase/AppState.h"
#include "models/hh/HHData.h"

CHHRun::CHHRun(CHHData& data) : CScopeRun(data), m_data(data) {}

bool CHHRun::PrepareSweep()
{
    if (RunState == RUN_STOPPED && m_data.m_bAutoClear)
        ClearResults();
    return m_data.PrepareRun(m_bGatesShown ? 1 : 0);
}

bool CHHRun::StepRun()
{
    m_data.Step(m_bGatesShown ? 1 : 0);
    m_data.AppendValues();
    return m_data.AdvanceSample();
}

bool CHHRun::StepRuns(int due)
{
    if (due <= 1 || m_bGatesShown)
        return StepRun();
    return m_data.RunSamples(due);
}

void CHHRun::RunWholeSweep()
{
    m_data.RunSweep();
}

void CHHRun::EndRun()
{
    m_data.FreePatchArrays();
}
