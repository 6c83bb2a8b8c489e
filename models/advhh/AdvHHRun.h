// The run of the advanced HH model over its data alone, with no widget: a manual sweep, a
// scroll up to "Max time", or sweeps triggered by the membrane potential that begin with
// the samples from before the trigger, stepped one at a time or run whole. The headless
// runner and the tests run it as it is; the results view runs it under its live drawing,
// scrolling and phase plot, drawing what each step recorded.
#pragma once

#include "scope/ScopeRun.h"

#include <boost/circular_buffer.hpp>
#include <vector>

class CAdvHHData;

class CAdvHHRun : public CScopeRun {
public:
    enum DisplayMode { MODE_MANUAL_SWEEP = 0, MODE_SCROLL = 1, MODE_TRIGGERED = 2 };
    // The display mode the data runs in: voltage clamp records manual sweeps only.
    static int DisplayModeOf(const CAdvHHData& data);

    explicit CAdvHHRun(CAdvHHData& data);
    ~CAdvHHRun() override;

    int DisplayMode() const { return DisplayModeOf(m_data); }

    // A stopped run's results go first when "Auto clear" is on (a scroll run asks without
    // it); the sweep begins, or in triggered mode the wait for a trigger.
    bool PrepareSweep() override;
    // One step of the display mode; false once the run is complete or a step failed.
    bool StepRun() override;
    // A manual sweep runs through the sweep's own loop.
    void RunWholeSweep() override;
    void EndRun() override;

    // The last step of a manual sweep or scroll run recorded its sample.
    bool Recorded() const { return m_bRecorded; }
    // The traces' present values, read at the start and after each recorded step.
    const double* Values() const { return m_values.data(); }

    // Triggered mode: the samples from before the trigger that begin each sweep; whether a
    // triggered sweep is recording and how many samples it holds so far; the sweeps
    // recorded, counted as they start.
    int PreTriggerSamples() const { return m_nPreTrigger; }
    bool InTriggeredSweep() const { return m_bInTriggeredSweep; }
    int SweepSample() const { return m_nSweepSample; }
    int TriggeredSweeps() const { return m_nTriggeredSweeps; }

private:
    bool StepSweep();
    bool StepTriggered();
    void BeginTriggeredRun();
    void StartTriggeredSweep();
    void ReadValues();
    bool RunGoesOn() const;

    CAdvHHData& m_data;
    bool m_bRecorded = false;
    bool m_bInTriggeredSweep = false;
    int m_nPreTrigger = 0;
    int m_nSweepSample = 0;
    int m_nTriggeredSweeps = 0;
    // One ring of the latest samples per trace, while waiting for a trigger.
    std::vector<boost::circular_buffer<float>> m_preTrigger;
    std::vector<double> m_values;
};
