// The network model in the headless runner: the whole run of the network alone, with no
// view, in the file's display and run mode. The dump is every neuron's shown potential
// ("N%d (mV)": the spike peak on a spike step, 0 while zapped), then its spike flag
// ("N%d spike"), one row per sample after a sample index column "k"; sample 0 is the
// state after run preparation.
#include "RunAdapter.h"

#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkResultsRun.h"

#include <memory>

namespace {

class CNetworkRunAdapter : public CRunAdapter {
public:
    void Prepare(CDocumentBase& doc, CAxonettaData& data, bool) override
    {
        auto* network = dynamic_cast<CNetworkData*>(&data);
        m_pDoc = &doc;
        if (!network)
            return;
        network->m_nSlowDown = 0;
        network->m_bProgressive = 0;
        m_pRun = std::make_unique<CNetworkResultsRun>(*network, nullptr);
        m_pRun->SetRunRecord(&m_record);
    }
    void Clear(CAxonettaData&) override
    {
        // Each run starts from empty results, as the first run after loading does.
        if (m_pRun && RunState == RUN_STOPPED) {
            m_pRun->ClearData();
            m_pDoc->Run().SetState(RUN_NONE);
        }
    }
    long RunOnce(CAxonettaData&) override
    {
        m_record.rows.clear();
        if (!m_pRun)
            return 0;
        CRunAlone alone(*m_pDoc, *m_pRun);
        m_pDoc->Run().Start();
        return RunState == RUN_STOPPED && !m_record.rows.empty() ? long(m_record.rows.size()) - 1 : 0;
    }
    CRunTable Table(CAxonettaData& data) override
    {
        const auto& network = dynamic_cast<CNetworkData&>(data);
        CRunTable table;
        table.names << QStringLiteral("k");
        for (int i = 0; i < network.m_circuit.NeuronCount(); ++i)
            table.names << QString::asprintf("N%d (mV)", i + 1);
        for (int i = 0; i < network.m_circuit.NeuronCount(); ++i)
            table.names << QString::asprintf("N%d spike", i + 1);
        table.rows = m_record.rows;
        return table;
    }
    CRunExtent Extent(CAxonettaData& data) override
    {
        return {m_record.rows.size(), qsizetype(2 * dynamic_cast<CNetworkData&>(data).m_circuit.NeuronCount())};
    }

private:
    CDocumentBase* m_pDoc = nullptr;
    std::unique_ptr<CNetworkResultsRun> m_pRun;
    NetworkRunRecord m_record;
};

REGISTER_RUN_ADAPTER(3, CNetworkRunAdapter)

} // namespace
