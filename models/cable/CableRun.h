// The run of the passive conduction model over its data alone: a sweep prepared, stepped
// and stored, with no widget. The headless runner and the tests run it as it is; the
// results view runs it under its live drawing of the traces or the voltage profile.
#pragma once

#include "scope/ScopeRun.h"

class CCableData;

class CCableRun : public CScopeRun {
public:
    explicit CCableRun(CCableData& data);

    // A stopped run's results go first when "Auto clear" is on.
    bool PrepareSweep() override;
    // One sampling interval; false once the sweep is complete.
    bool StepRun() override;
    void RunWholeSweep() override;
    // The sweep is stored: in the distance display its profile becomes a sweep.
    void EndRun() override;

private:
    CCableData& m_data;
};
