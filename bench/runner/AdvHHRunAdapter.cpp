// The advanced HH model in the headless runner: the model's run alone, every trace
// recorded when the values are to be written out (every selection on, every axis shown,
// whatever the file stores), with the time of each sample in the first column.
#include "RunAdapter.h"

#include "models/advhh/AdvHHData.h"
#include "models/advhh/AdvHHRun.h"

namespace {

class CAdvHHRunAdapter : public CScopeRunAdapter {
public:
    // The dump is one manual sweep, whatever display mode the file stores.
    void Prepare(CDocumentBase& doc, CAxonettaData& data, bool allValues) override
    {
        CScopeRunAdapter::Prepare(doc, data, allValues);
        dynamic_cast<CAdvHHData&>(data).m_nScrollMode = CAdvHHRun::MODE_MANUAL_SWEEP;
    }

    long RunOnce(CAxonettaData& data) override
    {
        // Adaptive runs take as many steps as they need.
        return CScopeRunAdapter::RunOnce(data) > 0 ? dynamic_cast<CAdvHHData&>(data).m_nSteps : 0;
    }

    CRunTable Table(CAxonettaData& data) override
    {
        const auto& d = dynamic_cast<CAdvHHData&>(data);
        CRunTable table = LastSweepTable(d);
        table.names.prepend(QStringLiteral("t (ms)"));
        // The time of each sample as the run reached it: the sum of the fixed steps, or
        // the times an adaptive run records.
        const std::vector<float>* times =
            d.m_bUseAdaptive && !d.m_sampleTimes.empty() ? &d.m_sampleTimes.back() : nullptr;
        double t = 0;
        for (size_t k = 0; k < table.rows.size(); ++k) {
            const double time = times ? (k < times->size() ? double((*times)[k]) : 0.0) : t;
            table.rows[k].insert(table.rows[k].begin(), time);
            t += d.m_dStep;
        }
        return table;
    }

protected:
    void RecordAllTraces(CScopeData& data) override
    {
        auto& d = dynamic_cast<CAdvHHData&>(data);
        d.m_bRecordAll = 1;
        d.BuildTraces(false);
    }
    std::unique_ptr<CScopeRun> MakeRun(CAxonettaData& data) override
    {
        return std::make_unique<CAdvHHRun>(dynamic_cast<CAdvHHData&>(data));
    }
};

REGISTER_RUN_ADAPTER(5, CAdvHHRunAdapter)

} // namespace
