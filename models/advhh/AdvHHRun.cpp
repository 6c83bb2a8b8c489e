/*
 * Steps the model and stores its samples for the three display modes, leaving the drawing to the
 * view. PrepareSweep comes first: it fixes the mode, clears old results where needed and reads the
 * starting values; StepRun is then called until it returns false, and EndRun closes the run. In
 * manual and scroll mode the data records its own samples. In triggered mode the steps are taken
 * without recording, the latest values wait in a ring for each trace, and a potential above the
 * level moves them into a new sweep.
 */
#include "models/advhh/AdvHHRun.h"

#include "modelbase/AppState.h"
#include "models/advhh/AdvHHData.h"
#include "platform/Ui.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kScrollClear = QStringLiteral(
    "In Scroll mode you have to start from a cleared screen. Clear now?\n(Consider setting Auto clear.)");

} // namespace

CAdvHHRun::CAdvHHRun(CAdvHHData& data) : CScopeRun(data), m_data(data) {}

CAdvHHRun::~CAdvHHRun() = default;

int CAdvHHRun::DisplayModeOf(const CAdvHHData& data)
{
    if (data.Mode() == CAdvHHData::VOLTAGE_CLAMP)
        return MODE_MANUAL_SWEEP;
    // A stored number outside the three modes goes to the nearest one, so 7 becomes 2.
    return std::clamp(int(data.m_nScrollMode), 0, 2);
}

bool CAdvHHRun::PrepareSweep()
{
    CAdvHHData& d = m_data;
    const int mode = DisplayMode();
    d.m_nScrollMode = mode;
    // Refusing to clear for a scroll run refuses the run. Triggered mode clears nothing here; with
    // auto clear on, StartTriggeredSweep does it, so the old sweeps stay until a trigger comes.
    if (RunState == RUN_STOPPED) {
        if (mode == MODE_SCROLL && !d.m_bAutoClear) {
            if (AfxMessageBox(kScrollClear, MB_YESNO | MB_ICONQUESTION) != IDYES)
                return false;
            ClearResults();
        } else if (mode != MODE_TRIGGERED && d.m_bAutoClear) {
            ClearResults();
        }
    }
    if (!d.BeginSweep(mode != MODE_TRIGGERED))
        return false;
    d.CheckMemoryEstimate();
    m_bRecorded = false;
    m_values.assign(d.m_traces.size(), 0.0);
    ReadValues();
    if (mode == MODE_TRIGGERED)
        BeginTriggeredRun();
    return true;
}

void CAdvHHRun::BeginTriggeredRun()
{
    const CAdvHHData& d = m_data;
    // No more samples before the trigger than a sweep holds: the memory check counted
    // those.
    const double wanted = d.m_dStep > 0 ? std::round(d.m_dPreTrigger / d.m_dStep) : 0.0;
    // With 2 ms at a step of 0.01 ms, 200 samples are wanted; a sweep of 150 limits them to 149,
    // which leaves one to record after the trigger. Clamping before the cast keeps a huge quotient
    // from overflowing the int.
    m_nPreTrigger = int(std::clamp(wanted, 0.0, double(std::max(0, d.m_nSamplesPerSweep - 1))));
    m_preTrigger.assign(d.m_traces.size(), boost::circular_buffer<float>(size_t(m_nPreTrigger)));
    m_bInTriggeredSweep = false;
    m_nSweepSample = 0;
    // Triggered sweeps add to those already recorded.
    m_nTriggeredSweeps = d.m_traces.empty() ? 0 : d.Trace(0)->GetSweepCount();
}

void CAdvHHRun::ReadValues()
{
    const auto& sources = m_data.m_traceSource;
    for (size_t i = 0; i < m_values.size() && i < sources.size(); ++i)
        m_values[i] = *sources[i];
}

bool CAdvHHRun::RunGoesOn() const
{
    return !m_data.SweepComplete();
}

bool CAdvHHRun::StepRun()
{
    return DisplayMode() == MODE_TRIGGERED ? StepTriggered() : StepSweep();
}

bool CAdvHHRun::StepSweep()
{
    m_bRecorded = m_data.StepAndRecord();
    if (!m_bRecorded)
        return false;
    ReadValues();
    return RunGoesOn();
}

bool CAdvHHRun::StepTriggered()
{
    CAdvHHData& d = m_data;
    if (!d.StepFixed() || !d.m_bExpressionOk)
        return false;
    ReadValues();
    if (m_bInTriggeredSweep) {
        for (size_t i = 0; i < d.m_traces.size(); ++i)
            d.m_traces[i]->AddPoint(m_values[i]);
        if (++m_nSweepSample >= d.m_nSamplesPerSweep) {
            // The rings start again empty, so the next sweep cannot begin with samples from before
            // this one. The sample count stays, as the view still needs it.
            m_bInTriggeredSweep = false;
            for (auto& ring : m_preTrigger)
                ring.clear();
        }
        return RunGoesOn();
    }
    if (m_nPreTrigger > 0 && !m_preTrigger.empty()) {
        for (size_t i = 0; i < m_preTrigger.size(); ++i)
            m_preTrigger[i].push_back(float(m_values[i]));
        // The level is not looked at until the ring is full, so StartTriggeredSweep can count on
        // m_nPreTrigger samples.
        if (!m_preTrigger[0].full())
            return RunGoesOn();
    }
    // A level, not an edge: a potential still above it starts the next sweep at once.
    if (d.m_neuron.m_dV > d.m_dTriggerLevel)
        StartTriggeredSweep();
    return RunGoesOn();
}

void CAdvHHRun::StartTriggeredSweep()
{
    CAdvHHData& d = m_data;
    m_bInTriggeredSweep = true;
    if (d.m_bAutoClear) {
        m_nTriggeredSweeps = 0;
        for (const auto& trace : d.m_traces)
            trace->ClearSweeps();
    }
    ++m_nTriggeredSweeps;
    const bool buffered = m_nPreTrigger > 0 && !m_preTrigger.empty();
    // The whole sweep's room at its start: the steps that record it allocate nothing.
    const size_t room = CAdvHHData::SweepReserve(d.m_nSamplesPerSweep);
    for (size_t i = 0; i < d.m_traces.size(); ++i) {
        CDatTrace& trace = *d.m_traces[i];
        // The value of the triggering step is already the newest in the ring, so it is not added
        // again.
        trace.StartSweep(buffered ? double(m_preTrigger[i].front()) : m_values[i]);
        trace.CurrentSweep()->reserve(room);
        if (buffered)
            for (int j = 1; j < m_nPreTrigger; ++j)
                trace.AddPoint(m_preTrigger[i][size_t(j)]);
    }
    m_nSweepSample = buffered ? m_nPreTrigger : 1;
}

void CAdvHHRun::RunWholeSweep()
{
    if (DisplayMode() == MODE_MANUAL_SWEEP) {
        m_data.RunSweep();
        return;
    }
    while (StepRun()) {
    }
}

void CAdvHHRun::EndRun()
{
    // A scroll run is longer than the screen: the position bar and paging cover it all.
    if (DisplayMode() == MODE_TRIGGERED)
        m_bInTriggeredSweep = false;
    else
        m_data.m_dRecordedEnd = std::max(m_data.m_dRecordedEnd, m_data.m_dTime);
}
