// The network model in the headless runner: the whole run through the results view's
// Start, in the file's display and run mode. The dump is every neuron's shown potential
// ("N%d (mV)": the spike peak on a spike step, 0 while zapped), then its spike flag
// ("N%d spike"), one row per sample after a sample index column "k"; sample 0 is the
// state after run preparation.
#include "RunAdapter.h"

#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkResults.h"

namespace {

class CNetworkRunAdapter : public CScopeRunAdapter {
public:
    void Prepare(CBaseResults& view, CAxonettaData& data, bool allValues) override
    {
        CScopeRunAdapter::Prepare(view, data, allValues);
        if (auto* results = dynamic_cast<CNetworkResults*>(&view)) {
            results->SetRunRecord(&m_record);
            results->WriteForm();
        }
    }
    long RunOnce(CBaseResults& view, CAxonettaData& data) override
    {
        m_record.rows.clear();
        auto* results = dynamic_cast<CNetworkResults*>(&view);
        if (!results || !dynamic_cast<CNetworkData*>(&data))
            return 0;
        results->OnStart();
        return RunState == RUN_STOPPED && !m_record.rows.empty() ? long(m_record.rows.size()) - 1 : 0;
    }
    CRunTable Table(CAxonettaData& data) override
    {
        const auto& network = dynamic_cast<CNetworkData&>(data);
        CRunTable table;
        table.names << QStringLiteral("k");
        for (int i = 0; i < network.NeuronCount(); ++i)
            table.names << QString::asprintf("N%d (mV)", i + 1);
        for (int i = 0; i < network.NeuronCount(); ++i)
            table.names << QString::asprintf("N%d spike", i + 1);
        table.rows = m_record.rows;
        return table;
    }
    CRunExtent Extent(CAxonettaData& data) override
    {
        return {m_record.rows.size(), qsizetype(2 * dynamic_cast<CNetworkData&>(data).NeuronCount())};
    }

protected:
    void RecordAllTraces(CScopeData&) override {}

private:
    NetworkRunRecord m_record;
};

REGISTER_RUN_ADAPTER(3, CNetworkRunAdapter)

} // namespace
