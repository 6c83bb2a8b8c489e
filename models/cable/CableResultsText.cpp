// The cable results view's measurements between the red and blue cursors and its text
// exports: the electrode and stimulus traces against time in the voltage-time display,
// the stored distance sweeps in the distance display.
#include "controls/Clipboard.h"
#include "controls/FileHelpers.h"
#include "modelbase/AppState.h"
#include "models/cable/CableData.h"
#include "models/cable/CableResults.h"
#include "platform/CFormat.h"
#include "platform/Ui.h"
#include "views/MeasureWindow.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

constexpr float kHidden = std::numeric_limits<float>::quiet_NaN();

int CableTextNearest(double v)
{
    return int(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

// What one cursor reads in one sweep: its place (time or distance) and one value per
// column, NaN for a column that is not shown.
struct CableReading {
    double where = 0;
    std::vector<float> values;
};

QString CableCell(const char* format, float v)
{
    return std::isnan(v) ? QString() : FormatC(format, double(v));
}

// The rows of one sweep: one cursor gives one row with the values as "%f"; two give a
// red and a blue row (left out for the differences only) with the values in pairFormat,
// and the red-minus-blue row, where a hidden value leaves its cell empty.
void CableAddRows(std::vector<QStringList>& rows, int sweep, const std::vector<CableReading>& readings,
                  const char* pairFormat, bool differencesOnly)
{
    const QString number = QString::number(sweep + 1);
    if (readings.size() == 1) {
        QStringList row{number, FormatC("%lf", readings[0].where)};
        for (float v : readings[0].values)
            row << CableCell("%f", v);
        rows.push_back(row);
        return;
    }
    const CableReading& red = readings[0];
    const CableReading& blue = readings[1];
    if (!differencesOnly)
        for (const auto& [reading, colour] : {std::pair{&red, " red"}, {&blue, " blue"}}) {
            QStringList row{number + QLatin1String(colour), FormatC("%lf", reading->where)};
            for (float v : reading->values)
                row << CableCell(pairFormat, v);
            rows.push_back(row);
        }
    QStringList diff{number + QLatin1String(" red-blue"),
                     FormatC("%.5g", double(float(red.where) - float(blue.where)))};
    for (size_t c = 0; c < red.values.size(); ++c)
        diff << CableCell("%.5g", red.values[c] - blue.values[c]);
    rows.push_back(diff);
}

// The sample of a sweep of a trace, 0 where the sweep or the sample does not exist.
float CableSample(const CDatTrace& trace, int sweep, int index)
{
    if (sweep < 0 || sweep >= trace.GetSweepCount() || index < 0)
        return 0.0f;
    const CDatTrace::Sweep& s = trace.GetSweep(sweep);
    return index < int(s.size()) ? s[size_t(index)] : 0.0f;
}

// The voltage-time columns after the time: E1 to E5 and the stimulus, or E1 and the
// stimulus with one electrode.
std::vector<int> CableTimeColumns(const CCableData& d)
{
    if (d.m_oneElectrode)
        return {0, CCableData::kStimTrace};
    std::vector<int> columns(CCableData::kTraces);
    for (int i = 0; i < CCableData::kTraces; ++i)
        columns[size_t(i)] = i;
    return columns;
}

} // namespace

QStringList CCableResults::GetMeasureHeadings()
{
    const CCableData* d = Data();
    if (!d)
        return {};
    if (d->m_nDisplayMode == CCableData::kDistanceMode)
        return {QStringLiteral("Sweep"), QStringLiteral("Distance (mm)"), QStringLiteral("Voltage (mV)")};
    if (d->m_nDisplayMode != 0)
        return {};
    QStringList headings{QStringLiteral("Sweep"), QStringLiteral("Time (ms)")};
    for (int i = 1; i <= (d->m_oneElectrode ? 1 : CCableData::kElectrodes); ++i)
        headings << FormatC("E%d (mV)", i);
    headings << QStringLiteral("Stim (nA)");
    return headings;
}

std::vector<QStringList> CCableResults::GetMeasurements()
{
    const CCableData* d = Data();
    if (RunState != RUN_STOPPED || !d) {
        AfxMessageBox(QStringLiteral("You need at least one completed sweep of data to make a measurement."),
                      MB_OK | MB_ICONEXCLAMATION);
        return {QStringList()};
    }
    // A cursor measures 3 pixels right of its stored place, where its line is drawn.
    std::vector<int> xs;
    for (int i = 0; i < std::min(2, m_measureCursors.GetSize()); ++i)
        xs.push_back(m_measureCursors.GetAt(i)->x + 3);
    if (xs.empty())
        return {};
    return d->m_nDisplayMode == CCableData::kDistanceMode ? DistanceMeasurements(xs) : TimeMeasurements(xs);
}

std::vector<int> CCableResults::MeasuredSweeps(int count) const
{
    const int selected = SelectedSweep();
    if (selected >= 0 && selected < count)
        return {selected};
    std::vector<int> sweeps(size_t(std::max(count, 0)));
    for (int s = 0; s < count; ++s)
        sweeps[size_t(s)] = s;
    return sweeps;
}

bool CCableResults::DifferencesOnly() const
{
    return MeasureWindow() && MeasureWindow()->m_bDifferencesOnly;
}

std::vector<QStringList> CCableResults::TimeMeasurements(const std::vector<int>& cursorXs)
{
    const CCableData& d = *Data();
    const std::vector<int> columns = CableTimeColumns(d);
    int sweeps = 0;
    for (const auto& trace : d.m_traces)
        sweeps = std::max(sweeps, trace->GetSweepCount());
    std::vector<QStringList> rows;
    for (int sweep : MeasuredSweeps(sweeps)) {
        std::vector<CableReading> readings;
        for (int x : cursorXs) {
            CableReading r;
            r.where = TimeAtX(x);
            const int index = d.m_dStep > 0 ? CableTextNearest(r.where / d.m_dStep) : 0;
            for (int trace : columns) {
                const bool shown = d.m_oneElectrode || d.IsTraceVisible(trace);
                r.values.push_back(shown ? CableSample(*d.Trace(trace), sweep, index) : kHidden);
            }
            readings.push_back(std::move(r));
        }
        CableAddRows(rows, sweep, readings, d.m_oneElectrode ? "%f" : "%.5g", DifferencesOnly());
    }
    return rows;
}

int CCableResults::DistancePointAt(int x, int points) const
{
    const CCableData* d = Data();
    const bool symmetric = d && d->m_symmetric;
    const int count = symmetric ? 2 * CCableData::kProfilePoints - 1 : CCableData::kProfilePoints;
    const int index = CableTextNearest(double(x) * count / std::max(1, m_rcFrame.Width()));
    // A cursor beyond either end of the scope reads the end point of the sweep it has.
    return std::clamp(index, 0, std::max(0, std::min(count, points) - 1));
}

std::vector<QStringList> CCableResults::DistanceMeasurements(const std::vector<int>& cursorXs)
{
    const CCableData& d = *Data();
    const CDatTrace& distance = d.m_auxTrace;
    std::vector<QStringList> rows;
    for (int sweep : MeasuredSweeps(distance.GetSweepCount())) {
        const int points = int(distance.GetSweep(sweep).size());
        std::vector<CableReading> readings;
        for (int x : cursorXs) {
            CableReading r;
            r.where = DistanceAt(x);
            r.values.push_back(CableSample(distance, sweep, DistancePointAt(x - m_rcFrame.left, points)));
            readings.push_back(std::move(r));
        }
        CableAddRows(rows, sweep, readings, "%f", DifferencesOnly());
    }
    return rows;
}

// ---- Text exports ----

QString CCableResults::DistanceText() const
{
    const CCableData* d = Data();
    if (!d)
        return {};
    const std::vector<CDatTrace::Sweep>& sweeps = d->m_auxTrace.m_sweeps;
    size_t points = 0;
    for (const CDatTrace::Sweep& s : sweeps)
        points = std::max(points, s.size());
    if (sweeps.empty() || points == 0)
        return {};
    const double length = d->m_cableLength;
    const double span = d->m_symmetric ? 2 * length : length;
    const double steps = points > 1 ? double(points - 1) : 1.0;
    const double x0 = d->m_symmetric ? -length : 0.0;
    QString text = QStringLiteral("mm\t");
    for (size_t s = 0; s < sweeps.size(); ++s)
        text +=
            FormatC("Swp %d (mV)", int(s + 1)) + (s + 1 < sweeps.size() ? QStringLiteral("\t") : QStringLiteral("\n"));
    for (size_t j = 0; j < points; ++j) {
        text += FormatC("%lg\t", x0 + span * double(j) / steps);
        for (size_t s = 0; s < sweeps.size(); ++s) {
            const float v = j < sweeps[s].size() ? sweeps[s][j] : 0.0f;
            text += FormatC("%f", double(v)) + (s + 1 < sweeps.size() ? QStringLiteral("\t") : QStringLiteral("\n"));
        }
    }
    return text;
}

QString CCableResults::TimeTracesText()
{
    const CCableData* d = Data();
    if (!d || !(d->m_dStep > 0))
        return {};
    const QStringList headings = GetMeasureHeadings();
    QString text;
    for (qsizetype i = 1; i < headings.size(); ++i)
        text += headings[i] + QLatin1Char('\t');
    text += QLatin1Char('\n');
    const std::vector<int> columns = CableTimeColumns(*d);
    const int first = CableTextNearest(d->m_dWindowStart / d->m_dStep);
    const int last = CableTextNearest(d->m_dWindowEnd / d->m_dStep);
    int sweeps = 0;
    for (const auto& trace : d->m_traces)
        sweeps = std::max(sweeps, trace->GetSweepCount());
    // The rows follow the first trace shown; a hidden trace leaves its column empty.
    const auto shown = [&](int trace) { return d->m_oneElectrode || d->IsTraceVisible(trace); };
    const auto lead = std::find_if(columns.begin(), columns.end(), shown);
    for (int sweep = 0; sweep < sweeps; ++sweep) {
        if (sweeps > 1)
            text += FormatC("Sweep: %d\n", sweep + 1);
        int rows = 0;
        if (lead != columns.end() && sweep < d->Trace(*lead)->GetSweepCount())
            rows = int(d->Trace(*lead)->GetSweep(sweep).size());
        rows = std::min(rows, last + 1);
        for (int k = std::max(first, 0); k < rows; ++k) {
            text += FormatC("%lf\t", d->m_dWindowStart + (k - first) * d->m_dStep);
            for (int trace : columns) {
                const CDatTrace& t = *d->Trace(trace);
                const bool has = shown(trace) && sweep < t.GetSweepCount() && k < int(t.GetSweep(sweep).size());
                text += has ? FormatC("%f\t", double(t.GetSweep(sweep)[size_t(k)])) : QStringLiteral("\t");
            }
            text += QLatin1Char('\n');
        }
    }
    return text;
}

// The text the copy and save commands give; empty when there is nothing to give.
static QString CableExportText(CCableResults& view)
{
    const CCableData* d = view.Data();
    if (!d)
        return {};
    if (d->m_nDisplayMode == CCableData::kDistanceMode)
        return d->m_auxTrace.GetSweepCount() > 0 ? view.DistanceText() : QString();
    if (d->m_nDisplayMode != 0)
        return {};
    const bool any = std::any_of(d->m_traces.begin(), d->m_traces.end(),
                                 [](const auto& trace) { return trace->GetSweepCount() > 0; });
    return any ? view.TimeTracesText() : QString();
}

void CCableResults::OnCopyResultsText()
{
    const QString text = CableExportText(*this);
    CopyTextToClipboard(this, text.isEmpty() ? QStringLiteral("No visible data\n") : text);
}

void CCableResults::OnSaveResultsText()
{
    const QString text = CableExportText(*this);
    if (text.isEmpty()) {
        AfxMessageBox(QStringLiteral("No visible data\n"), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    SaveTextToFile(text, {}, QStringLiteral("Save data as text"));
}
