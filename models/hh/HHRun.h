// The run of the Hodgkin-Huxley model over its data alone: a sweep prepared, stepped
// sample by sample or run whole, and ended, with no widget. The headless runner and the
// tests run it as it is; the results view runs it under its live drawing, the gates
// cartoon and the phase plot.
#pragma once

#include "scope/ScopeRun.h"

class CHHData;

class CHHRun : public CScopeRun {
public:
    explicit CHHRun(CHHData& data);

    // The gates cartoon is shown: the patch gates step for it, one sample at a time.
    void SetGatesShown(bool shown) { m_bGatesShown = shown; }

    // A stopped run's results go first when "Auto clear" is on.
    bool PrepareSweep() override;
    // One sample recorded; false once the sweep is complete.
    bool StepRun() override;
    // Without the gates, the due samples run through the sweep's own loop.
    bool StepRuns(int due) override;
    void RunWholeSweep() override;
    // The gates of the patch channels live only while a sweep runs.
    void EndRun() override;

private:
    CHHData& m_data;
    bool m_bGatesShown = false;
};
