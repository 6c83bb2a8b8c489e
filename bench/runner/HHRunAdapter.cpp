// The Hodgkin-Huxley model in the headless runner: a scope model whose 23 traces are
// all recorded when they are to be written out.
#include "RunAdapter.h"

#include "scope/ScopeData.h"

namespace {

class CHHRunAdapter : public CScopeRunAdapter {
protected:
    // Hidden traces are recorded without being shown: showing the patch traces would
    // switch the stochastic channels on, which a run of the file never computes.
    void RecordAllTraces(CScopeData& data) override { data.m_bRecordHidden = true; }
};

REGISTER_RUN_ADAPTER(0, CHHRunAdapter)

} // namespace
