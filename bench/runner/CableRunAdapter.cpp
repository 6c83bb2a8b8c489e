// The Passive conduction model in the headless runner: a scope model whose five
// electrode traces and stimulus trace are all recorded when they are to be written out.
#include "RunAdapter.h"

#include "models/cable/CableData.h"

#include <algorithm>

namespace {

class CCableRunAdapter : public CScopeRunAdapter {
protected:
    void RecordAllTraces(CScopeData& data) override
    {
        auto& cable = dynamic_cast<CCableData&>(data);
        // Every electrode switched on and every axis shown: nothing hides a trace.
        cable.m_oneElectrode = 0;
        std::fill(std::begin(cable.m_electrodeOn), std::end(cable.m_electrodeOn), 1);
        for (int i = 0; i < CCableData::kTraces; ++i)
            cable.m_axes[i].m_bVisible = 1;
    }
};

REGISTER_RUN_ADAPTER(2, CCableRunAdapter)

} // namespace
