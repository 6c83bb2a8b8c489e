// The Passive conduction model in the headless runner: the model's run alone, with its
// five electrode traces and stimulus trace all recorded when they are to be written out.
// In the distance display a run leaves one voltage profile along the cable, written as
// one row per point with its distance from the stimulus site.
#include "RunAdapter.h"

#include "models/cable/CableData.h"
#include "models/cable/CableRun.h"

#include <algorithm>

namespace {

class CCableRunAdapter : public CScopeRunAdapter {
public:
    CRunTable Table(CAxonettaData& data) override
    {
        auto& cable = dynamic_cast<CCableData&>(data);
        if (cable.m_nDisplayMode != CCableData::kDistanceMode)
            return CScopeRunAdapter::Table(data);
        CRunTable table;
        table.names = QStringList{QStringLiteral("x (mm)"), QStringLiteral("V (mV)")};
        const int sweeps = cable.m_auxTrace.GetSweepCount();
        if (sweeps == 0)
            return table;
        const CDatTrace::Sweep& sweep = cable.m_auxTrace.GetSweep(sweeps - 1);
        // Points lie length / 50 apart; a symmetric profile starts at the far end on the left.
        const int first = cable.m_symmetric ? 1 - CCableData::kProfilePoints : 0;
        const double spacing = cable.m_cableLength / CCableData::kProfilePoints;
        for (size_t k = 0; k < sweep.size(); ++k)
            table.rows.push_back({(first + int(k)) * spacing, double(sweep[k])});
        return table;
    }
    CRunExtent Extent(CAxonettaData& data) override
    {
        // The profile is short; the electrodes' sweeps may be long.
        if (dynamic_cast<CCableData&>(data).m_nDisplayMode == CCableData::kDistanceMode)
            return CRunAdapter::Extent(data);
        return CScopeRunAdapter::Extent(data);
    }

protected:
    std::unique_ptr<CScopeRun> MakeRun(CAxonettaData& data) override
    {
        return std::make_unique<CCableRun>(dynamic_cast<CCableData&>(data));
    }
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
