// What the headless runner needs of each model: how to run one whole sweep of the model's
// run alone, with no widget, and which values to write out. One small adapter per model
// registers itself by model index (REGISTER_RUN_ADAPTER in its own file).
#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>
#include <memory>
#include <vector>

class CAxonettaData;
class CDocumentBase;
class CScopeData;
class CScopeRun;
class IRunnable;

// The values of a run: column names, then one row per sample.
struct CRunTable {
    QStringList names;
    std::vector<std::vector<double>> rows;
};

// How many samples and values a run's table holds, without building it.
struct CRunExtent {
    size_t samples = 0;
    qsizetype values = 0;
};

class CRunAdapter {
public:
    virtual ~CRunAdapter() = default;
    // Makes the loaded model of the document ready for whole runs without drawing; with
    // allValues every value the table holds is recorded by the runs.
    virtual void Prepare(CDocumentBase& doc, CAxonettaData& data, bool allValues) = 0;
    // Clears what an earlier run left, before the next run is timed.
    virtual void Clear(CAxonettaData& /*data*/) {}
    // One whole run; the integration steps taken, 0 when it was refused.
    virtual long RunOnce(CAxonettaData& data) = 0;
    // The values of the last run.
    virtual CRunTable Table(CAxonettaData& data) = 0;
    // The size of that table; a model whose table may be large counts it instead.
    virtual CRunExtent Extent(CAxonettaData& data);
    // The line printed after the runs.
    virtual QString Summary(int model, CRunExtent extent, double nsPerStep);
};

// The adapter of a model; null when the model has none yet.
CRunAdapter* FindRunAdapter(int model);
void RegisterRunAdapter(int model, std::unique_ptr<CRunAdapter> adapter);

struct CRunAdapterRegistrar {
    CRunAdapterRegistrar(int model, std::unique_ptr<CRunAdapter> adapter)
    {
        RegisterRunAdapter(model, std::move(adapter));
    }
};
#define REGISTER_RUN_ADAPTER(model, cls)                                                                               \
    static const CRunAdapterRegistrar s_runAdapter##cls(model, std::make_unique<cls>());

// A model's own run object stands in for its view's as the document's runnable, for as
// long as this lives: the runs it drives need no view.
class CRunAlone {
public:
    CRunAlone(CDocumentBase& doc, IRunnable& run);
    ~CRunAlone();
    CRunAlone(const CRunAlone&) = delete;
    CRunAlone& operator=(const CRunAlone&) = delete;

private:
    CDocumentBase& m_doc;
    IRunnable* m_pShown; // the view's, put back
};

// The models whose results view is a scope of sweeps: a run is Start with progressive
// display off, of the model's run object alone, and the table is the last sweep of every
// trace.
class CScopeRunAdapter : public CRunAdapter {
public:
    CScopeRunAdapter();
    ~CScopeRunAdapter() override;
    void Prepare(CDocumentBase& doc, CAxonettaData& data, bool allValues) override;
    void Clear(CAxonettaData& data) override;
    long RunOnce(CAxonettaData& data) override;
    CRunTable Table(CAxonettaData& data) override;
    CRunExtent Extent(CAxonettaData& data) override;

protected:
    // Makes every trace recorded by the next runs.
    virtual void RecordAllTraces(CScopeData& data) = 0;
    // The model's run over its data alone.
    virtual std::unique_ptr<CScopeRun> MakeRun(CAxonettaData& data) = 0;

private:
    CDocumentBase* m_pDoc = nullptr;
    std::unique_ptr<CScopeRun> m_pRun;
};

// The last sweep of every trace in trace order; a trace with fewer samples leaves its
// later cells empty (not a number).
CRunTable LastSweepTable(const CScopeData& data);

// The table as tab-separated text: the names, then per row its index and its values
// written "%.9g" in the C locale.
void WriteRunTable(const CRunTable& table, std::FILE* out);

// The one line the runner prints after its runs.
QString RunSummary(int model, CRunExtent extent, double nsPerStep);
