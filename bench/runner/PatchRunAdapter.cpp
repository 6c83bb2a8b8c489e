// The membrane patch model in the headless runner: the model's run alone, started in
// fast mode, then idle steps through the document's run until the run ends; the values are the completed sojourns
// in the order they occurred, rebuilt from the two dwell lists, which alternate from the
// level of state 1 (the run itself records nothing more).
#include "RunAdapter.h"

#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "models/patch/PatchData.h"
#include "models/patch/PatchRun.h"

#include <algorithm>
#include <memory>

namespace {

class CPatchRunAdapter : public CRunAdapter {
public:
    void Prepare(CDocumentBase& doc, CAxonettaData& data, bool) override
    {
        auto& patch = dynamic_cast<CPatchData&>(data);
        patch.m_nSlowDown = 0;
        patch.m_bFastMode = 1;
        m_pDoc = &doc;
        m_pRun = std::make_unique<CPatchModelRun>(&patch);
    }

    void Clear(CAxonettaData& data) override
    {
        // Each run starts from no results, as the first run after loading does.
        if (RunState == RUN_STOPPED) {
            m_pRun->Reset();
            dynamic_cast<CPatchData&>(data).DeleteContents();
            m_pDoc->Run().SetState(RUN_NONE);
        }
    }

    long RunOnce(CAxonettaData&) override
    {
        if (!m_pDoc)
            return 0;
        {
            CRunAlone alone(*m_pDoc, *m_pRun);
            m_pDoc->Run().Start();
            while (RunState == RUN_RUNNING)
                m_pDoc->Run().IdleStep();
        }
        m_last = *m_pRun;
        // A run that ended at once (the channel could never open) still ran.
        return std::max(1L, m_last.m_nTransitions);
    }

    CRunTable Table(CAxonettaData& data) override
    {
        const auto& patch = dynamic_cast<CPatchData&>(data);
        CRunTable table;
        table.names = QStringList{QStringLiteral("k"), QStringLiteral("level"), QStringLiteral("duration (ms)")};
        const std::vector<double>* lists[2] = {&patch.m_closedDwells, &patch.m_openDwells};
        int level = patch.BuildScheme().open[0];
        size_t next[2] = {0, 0};
        while (next[level] < lists[level]->size()) {
            table.rows.push_back({double(level), (*lists[level])[next[level]]});
            ++next[level];
            level = 1 - level;
        }
        return table;
    }

    QString Summary(int model, CRunExtent extent, double nsPerStep) override
    {
        return QString::asprintf("model=%d samples=%zu traces=2 ns_per_step=%.3f openings=%d mean_open=%.9g "
                                 "mean_closed=%.9g fraction_open=%.9g elapsed=%.9g",
                                 model, extent.samples, nsPerStep, int(m_last.m_nOpenings), m_last.m_dMeanOpen,
                                 m_last.m_dMeanClosed, m_last.FractionOpen(), m_last.m_dElapsed);
    }

private:
    CDocumentBase* m_pDoc = nullptr;
    std::unique_ptr<CPatchModelRun> m_pRun;
    CPatchRun m_last;
};

REGISTER_RUN_ADAPTER(1, CPatchRunAdapter)

} // namespace
