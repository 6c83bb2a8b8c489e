// The Goldman model in the headless runner: no sweep, one calculation of the membrane
// potential and the three equilibrium potentials, written out as one line.
#include "RunAdapter.h"

#include "models/goldman/GoldmanData.h"

namespace {

class CGoldmanRunAdapter : public CRunAdapter {
public:
    void Prepare(CDocumentBase&, CAxonettaData& data, bool) override { data.m_nSlowDown = 0; }
    long RunOnce(CAxonettaData& data) override
    {
        auto& goldman = dynamic_cast<CGoldmanData&>(data);
        goldman.Calculate();
        goldman.IdleStep();
        return 1;
    }
    CRunTable Table(CAxonettaData& data) override
    {
        const auto& goldman = dynamic_cast<CGoldmanData&>(data);
        CRunTable table;
        table.names =
            QStringList{QStringLiteral("Vm"), QStringLiteral("ENa"), QStringLiteral("EK"), QStringLiteral("ECl")};
        table.rows.push_back({goldman.m_Vm, goldman.m_ENa, goldman.m_EK, goldman.m_ECl});
        return table;
    }
};

REGISTER_RUN_ADAPTER(4, CGoldmanRunAdapter)

} // namespace
