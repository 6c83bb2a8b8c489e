// The run of the Wilson-Cowan model over its data alone: the network settled, then a
// sweep or a scrolling run of samples, stepped one at a time or run whole, with no
// widget. The headless runner and the tests run it as it is; the results view runs it
// under its live drawing, scrolling and phase plot.
#pragma once

#include "scope/ScopeRun.h"

#include <cstdint>

class CWilCowData;

class CWilCowRun : public CScopeRun {
public:
    // Settling steps beyond this many show a progress window with Cancel.
    static constexpr std::int64_t kQuietSettleSteps = 200000;

    explicit CWilCowRun(CWilCowData& data);

    // Refused with no trace to record, or when the user keeps a scrolled screen; the
    // stimulus files open and the network settles (false when the user cancelled).
    bool PrepareSweep() override;
    // One sample recorded; false once the run is complete.
    bool StepRun() override;
    void RunWholeSweep() override;
    void EndRun() override;

    // Samples a run records in the present mode.
    int SampleLimit() const;

private:
    // Steps without time, stimuli or recording; false when the user cancelled.
    bool Settle();

    CWilCowData& m_data;
};
