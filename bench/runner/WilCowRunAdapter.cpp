// The Wilson-Cowan model in the headless runner: the model's run alone, one whole sweep
// in sweep mode, settling first; the dump is the traces the results view binds, in its
// order, after a sample index column "k". Nothing is switched on for the dump: what the
// axes show is what runs.
#include "RunAdapter.h"

#include "models/wilcow/WilCowData.h"
#include "models/wilcow/WilCowRun.h"

namespace {

class CWilCowRunAdapter : public CScopeRunAdapter {
public:
    void Prepare(CDocumentBase& doc, CAxonettaData& data, bool allValues) override
    {
        dynamic_cast<CWilCowData&>(data).m_nScrollMode = 0;
        CScopeRunAdapter::Prepare(doc, data, allValues);
    }
    CRunTable Table(CAxonettaData& data) override
    {
        CRunTable table = CScopeRunAdapter::Table(data);
        table.names.prepend(QStringLiteral("k"));
        return table;
    }

protected:
    void RecordAllTraces(CScopeData&) override {}
    std::unique_ptr<CScopeRun> MakeRun(CAxonettaData& data) override
    {
        return std::make_unique<CWilCowRun>(dynamic_cast<CWilCowData&>(data));
    }
};

REGISTER_RUN_ADAPTER(6, CWilCowRunAdapter)

} // namespace
