/*
 * Holds the adapters by model index and gives the sweep-based models their common run cycle and
 * text output. Prepare comes first, since it stores the document and builds the run that Clear and
 * RunOnce use. RunOnce lends that run to the document through CRunAlone, and Table and Extent then
 * read the last sweeps from the data's traces.
 */
#include "RunAdapter.h"

#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "scope/ScopeData.h"
#include "scope/ScopeRun.h"

#include <clocale>
#include <cmath>
#include <limits>
#include <map>

namespace {
// Being a local static, the map is built on first use, so registrars in other source files can
// fill it whatever order their statics are initialised in.
std::map<int, std::unique_ptr<CRunAdapter>>& Adapters()
{
    static std::map<int, std::unique_ptr<CRunAdapter>> adapters;
    return adapters;
}
} // namespace

CRunAdapter* FindRunAdapter(int model)
{
    const auto it = Adapters().find(model);
    return it == Adapters().end() ? nullptr : it->second.get();
}

// A second adapter for the same index replaces and destroys the first, so pointers already
// returned by FindRunAdapter for it would dangle.
void RegisterRunAdapter(int model, std::unique_ptr<CRunAdapter> adapter)
{
    Adapters()[model] = std::move(adapter);
}

CRunExtent CRunAdapter::Extent(CAxonettaData& data)
{
    const CRunTable table = Table(data);
    return {table.rows.size(), table.names.size()};
}

QString CRunAdapter::Summary(int model, CRunExtent extent, double nsPerStep)
{
    return RunSummary(model, extent, nsPerStep);
}

// The current runnable is saved before the body replaces it. The given run is not owned and must
// outlive this object.
CRunAlone::CRunAlone(CDocumentBase& doc, IRunnable& run) : m_doc(doc), m_pShown(doc.Run().Runnable())
{
    doc.Run().SetRunnable(&run);
}

CRunAlone::~CRunAlone()
{
    m_doc.Run().SetRunnable(m_pShown);
}

// ---- Scope models ----

CScopeRunAdapter::CScopeRunAdapter() = default;
CScopeRunAdapter::~CScopeRunAdapter() = default;

void CScopeRunAdapter::Prepare(CDocumentBase& doc, CAxonettaData& data, bool allValues)
{
    data.m_nSlowDown = 0;
    if (auto* scope = dynamic_cast<CScopeData*>(&data)) {
        scope->m_bProgressive = 0;
        // Recording is set up before MakeRun, so the run is built over data already prepared for
        // it.
        if (allValues)
            RecordAllTraces(*scope);
    }
    m_pDoc = &doc;
    m_pRun = MakeRun(data);
}

void CScopeRunAdapter::Clear(CAxonettaData& data)
{
    // Each run starts from empty traces, as the first run after loading does.
    if (RunState != RUN_STOPPED || !m_pRun)
        return;
    ClearScopeRecording(dynamic_cast<CScopeData&>(data));
    m_pDoc->Run().SetState(RUN_NONE);
}

long CScopeRunAdapter::RunOnce(CAxonettaData& data)
{
    const auto* scope = dynamic_cast<CScopeData*>(&data);
    if (!scope || !m_pRun)
        return 0;
    CRunAlone alone(*m_pDoc, *m_pRun);
    m_pDoc->Run().Start();
    // Samples include the starting state, so 1001 samples mean 1000 steps.
    return RunState == RUN_STOPPED ? long(scope->m_nSamplesPerSweep) - 1 : 0;
}

CRunTable CScopeRunAdapter::Table(CAxonettaData& data)
{
    return LastSweepTable(dynamic_cast<CScopeData&>(data));
}

namespace {
// Sweeps may differ in length, so the longest counts: 500 and 501 give 501. With no sweeps at all
// the result is 0.
size_t LastSweepLength(const CScopeData& data)
{
    size_t samples = 0;
    for (int i = 0; i < int(data.m_traces.size()); ++i) {
        const CDatTrace& trace = *data.Trace(i);
        if (trace.GetSweepCount() > 0)
            samples = std::max(samples, trace.GetSweep(trace.GetSweepCount() - 1).size());
    }
    return samples;
}
} // namespace

CRunExtent CScopeRunAdapter::Extent(CAxonettaData& data)
{
    const auto& scope = dynamic_cast<CScopeData&>(data);
    return {LastSweepLength(scope), qsizetype(scope.m_traces.size())};
}

CRunTable LastSweepTable(const CScopeData& data)
{
    CRunTable table;
    for (int i = 0; i < int(data.m_traces.size()); ++i)
        table.names << data.Trace(i)->m_strName;
    // Rows match the longest sweep, so the copy below stays in range and cells it does not reach
    // remain NaN.
    table.rows.assign(LastSweepLength(data),
                      std::vector<double>(data.m_traces.size(), std::numeric_limits<double>::quiet_NaN()));
    for (int i = 0; i < int(data.m_traces.size()); ++i) {
        const CDatTrace& trace = *data.Trace(i);
        if (trace.GetSweepCount() == 0)
            continue;
        const CDatTrace::Sweep& sweep = trace.GetSweep(trace.GetSweepCount() - 1);
        for (size_t k = 0; k < sweep.size(); ++k)
            table.rows[k][size_t(i)] = sweep[k];
    }
    return table;
}

// ---- Output ----

void WriteRunTable(const CRunTable& table, std::FILE* out)
{
    // Numbers are written the same whatever the user's locale.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // The old name was copied to a string first, because a later setlocale call may overwrite the
    // buffer it came from.
    std::setlocale(LC_NUMERIC, "C");
    const QByteArray header = table.names.join(QLatin1Char('\t')).toUtf8();
    std::fprintf(out, "%s\n", header.constData());
    for (size_t k = 0; k < table.rows.size(); ++k) {
        std::fprintf(out, "%zu", k);
        for (double v : table.rows[k]) {
            // A lone tab keeps later columns in place: row 7 with 1.5, NaN and 2 has an empty
            // field between 1.5 and 2.
            if (std::isnan(v))
                std::fputs("\t", out);
            else
                std::fprintf(out, "\t%.9g", v);
        }
        std::fputc('\n', out);
    }
    std::setlocale(LC_NUMERIC, previous.c_str());
}

QString RunSummary(int model, CRunExtent extent, double nsPerStep)
{
    // The width of qsizetype depends on the platform, so the cast makes it match %lld.
    return QString::asprintf("model=%d samples=%zu traces=%lld ns_per_step=%.3f", model, extent.samples,
                             static_cast<long long>(extent.values), nsPerStep);
}
