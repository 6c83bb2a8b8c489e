// The Hodgkin-Huxley model in the headless runner: a scope model whose 23 traces are
// all recorded when they are to be written out.
#include "RunAdapter.h"

#include "models/hh/HHData.h"

#include <algorithm>

namespace {

class CHHRunAdapter : public CScopeRunAdapter {
protected:
    void RecordAllTraces(CScopeData& data) override
    {
        auto& hh = dynamic_cast<CHHData&>(data);
        const int mode = hh.m_nClampMode == CHHData::VOLTAGE_CLAMP ? 1 : 0;
        std::fill(std::begin(hh.m_bPuzzleTrace), std::end(hh.m_bPuzzleTrace), 1);
        std::fill(std::begin(hh.m_bTraceSelected[mode]), std::end(hh.m_bTraceSelected[mode]), 1);
        std::fill(std::begin(hh.m_bAxisShown[mode]), std::end(hh.m_bAxisShown[mode]), 1);
        hh.ApplyClampAxes();
    }
};

REGISTER_RUN_ADAPTER(0, CHHRunAdapter)

} // namespace
