// The Hodgkin-Huxley model in the headless runner: the model's run alone, with its 23
// traces all recorded when they are to be written out.
#include "RunAdapter.h"

#include "models/hh/HHData.h"
#include "models/hh/HHRun.h"

namespace {

class CHHRunAdapter : public CScopeRunAdapter {
protected:
    // Hidden traces are recorded without being shown: showing the patch traces would
    // switch the stochastic channels on, which a run of the file never computes.
    void RecordAllTraces(CScopeData& data) override { data.m_bRecordHidden = true; }
    std::unique_ptr<CScopeRun> MakeRun(CAxonettaData& data) override
    {
        return std::make_unique<CHHRun>(dynamic_cast<CHHData&>(data));
    }
};

REGISTER_RUN_ADAPTER(0, CHHRunAdapter)

} // namespace
