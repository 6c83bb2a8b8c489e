// The network results view's answers to the measurement window, the pointer readouts,
// the autoscale of the bars' axis and the phase plot, one per display mode.
#include "models/network/results/NetworkResultsMeasure.h"

#include "models/network/results/NetworkResults.h"

#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "platform/CFormat.h"
#include "platform/Ui.h"
#include "views/MeasureWindow.h"

#include <algorithm>
#include <cmath>

namespace {

// Halves away from zero, as every pixel position of the view.
int MeasureNearest(double v)
{
    return int(std::lround(v));
}

} // namespace

int NetworkBarAtLine(const CRect& frame, int count, int line)
{
    const double w = float(frame.Width()) / float(std::max(count, 1));
    int k = 1;
    while (k < count && MeasureNearest(k * w) + frame.left <= line)
        ++k;
    return k - 1;
}

int NetworkBarIndexAt(const CRect& frame, int count, int x)
{
    if (count <= 0 || frame.Width() <= 0)
        return -1;
    const int index = int(std::lround(double(count) * (x - frame.left) / frame.Width()));
    // The right edge rounds to one past the last bar: it is the last bar's.
    return std::clamp(index, 0, count - 1);
}

QStringList CNetworkResultsMeasure::Headings() const
{
    switch (m_view.DisplayMode()) {
    case CNetworkResults::kSpikeVsTime:
        return {QStringLiteral("     "), QStringLiteral("Time (ms)")};
    case CNetworkResults::kVoltageVsNeuron:
        return {QStringLiteral("Sweep"), QStringLiteral("Neuron"), QStringLiteral("mem pot (mV)")};
    default:
        break;
    }
    QStringList headings{QStringLiteral("Sweep"), QStringLiteral("Time (ms)")};
    for (const NetworkTraceSource& source : m_view.Sources())
        headings << source.label;
    return headings;
}

void CNetworkResultsMeasure::AddTraceRows(std::vector<QStringList>& rows, int sweep) const
{
    const auto row = [](const QString& label, double time, const std::vector<float>& values) {
        QStringList cells{label, FormatC("%lf", time)};
        for (float v : values)
            cells << FormatC("%f", double(v));
        return cells;
    };
    const QString number = QString::number(sweep + 1);
    double redTime = 0;
    const std::vector<float> red = m_view.MeasureSamples(sweep, 0, &redTime);
    if (m_view.m_measureCursors.GetSize() < 2) {
        rows.push_back(row(number, redTime, red));
        return;
    }
    double blueTime = 0;
    const std::vector<float> blue = m_view.MeasureSamples(sweep, 1, &blueTime);
    if (!(m_view.MeasureWindow() && m_view.MeasureWindow()->m_bDifferencesOnly)) {
        rows.push_back(row(number + QStringLiteral(" red"), redTime, red));
        rows.push_back(row(number + QStringLiteral(" blue"), blueTime, blue));
    }
    QStringList diff{number + QStringLiteral(" red-blue"), FormatC("%.5g", double(float(redTime - blueTime)))};
    for (size_t i = 0; i < red.size(); ++i)
        diff << FormatC("%.5g", double(red[i] - blue[i]));
    rows.push_back(diff);
}

void CNetworkResultsMeasure::AddBarRows(std::vector<QStringList>& rows, int sweep) const
{
    const CNetworkData& d = *m_view.m_pNetData;
    const CAddInList& cursors = m_view.m_measureCursors;
    const CDatTrace::Sweep& values = d.m_auxTrace.GetSweep(sweep);
    struct Reading {
        int neuron;
        float value;
    };
    const auto read = [&](int cursor) {
        const int bar = NetworkBarAtLine(m_view.m_rcFrame, m_view.Run()->ShownCount(), cursors.GetAt(cursor)->x + 3);
        return Reading{d.m_traceChoice.m_indexRange[0] + bar, size_t(bar) < values.size() ? values[size_t(bar)] : 0.0f};
    };
    const QString number = QString::number(sweep + 1);
    const auto row = [](const QString& label, const Reading& r) {
        return QStringList{label, FormatC("%d", r.neuron), FormatC("%f", double(r.value))};
    };
    const Reading red = read(0);
    if (cursors.GetSize() < 2) {
        rows.push_back(row(number, red));
        return;
    }
    const Reading blue = read(1);
    if (!(m_view.MeasureWindow() && m_view.MeasureWindow()->m_bDifferencesOnly)) {
        rows.push_back(row(number + QStringLiteral(" red"), red));
        rows.push_back(row(number + QStringLiteral(" blue"), blue));
    }
    rows.push_back({number + QStringLiteral(" red-blue"), FormatC("%.5g", double(float(red.neuron - blue.neuron))),
                    FormatC("%.5g", double(red.value - blue.value))});
}

std::vector<QStringList> CNetworkResultsMeasure::Rows() const
{
    if (RunState != RUN_STOPPED) {
        AfxMessageBox(QStringLiteral("You need at least one completed sweep of data to make a measurement."),
                      MB_OK | MB_ICONEXCLAMATION);
        return {QStringList()};
    }
    std::vector<QStringList> rows;
    const CAddInList& cursors = m_view.m_measureCursors;
    if (!m_view.m_pNetData || cursors.IsEmpty())
        return rows;
    const int mode = m_view.DisplayMode();
    if (mode == CNetworkResults::kSpikeVsTime) {
        const double red = m_view.TimeAtX(cursors.GetAt(0)->x + 3);
        if (cursors.GetSize() < 2)
            return {{QString(), FormatC("%lf", red)}};
        const double blue = m_view.TimeAtX(cursors.GetAt(1)->x + 3);
        if (!(m_view.MeasureWindow() && m_view.MeasureWindow()->m_bDifferencesOnly)) {
            rows.push_back({QStringLiteral("red"), FormatC("%lf", red)});
            rows.push_back({QStringLiteral("blue"), FormatC("%lf", blue)});
        }
        rows.push_back({QStringLiteral("red-blue"), FormatC("%lf", red - blue)});
        return rows;
    }
    const bool bars = mode == CNetworkResults::kVoltageVsNeuron;
    const int sweeps = bars ? m_view.m_pNetData->m_auxTrace.GetSweepCount() : m_view.m_nCompletedSweeps;
    const auto add = [&](int s) {
        if (bars)
            AddBarRows(rows, s);
        else
            AddTraceRows(rows, s);
    };
    const int selected = m_view.SelectedSweep();
    if (selected >= 0 && selected < sweeps) {
        add(selected);
        return rows;
    }
    for (int s = 0; s < sweeps; ++s)
        add(s);
    return rows;
}

QStringList CNetworkResults::GetMeasureHeadings()
{
    return CNetworkResultsMeasure(*this).Headings();
}

std::vector<QStringList> CNetworkResults::GetMeasurements()
{
    return CNetworkResultsMeasure(*this).Rows();
}

void CNetworkResults::GetAxisDataRange(int axis)
{
    if (axis != -1 || !m_pNetData || !m_pVoltageAxis) {
        CScrollingScopeView::GetAxisDataRange(axis);
        return;
    }
    const CDatTrace& record = m_pNetData->m_auxTrace;
    float lo = 0;
    float hi = 0;
    bool any = false;
    for (const CDatTrace::Sweep& sweep : record.m_sweeps)
        for (size_t k = 0; k < sweep.size() && int(k) < m_pRun->ShownCount(); ++k) {
            lo = any ? std::min(lo, sweep[k]) : sweep[k];
            hi = any ? std::max(hi, sweep[k]) : sweep[k];
            any = true;
        }
    double minimum = lo;
    double maximum = hi;
    if (!any || maximum - minimum < 1e-7) {
        // An empty or flat range still spans something.
        minimum = !any ? 0.0 : minimum - 0.5;
        maximum = minimum + 1.0;
    }
    CVertAxis& a = *m_pVoltageAxis;
    if (std::fabs(a.m_dBottom - minimum) >= 1e-7 || std::fabs(a.m_dTop - maximum) >= 1e-7) {
        a.m_dBottom = minimum;
        a.m_dTop = maximum;
        a.RecalcPixelsPerUnit();
        a.UpdateEdits();
    }
}

PlotVariables CNetworkResults::GetPlotVariables()
{
    PlotVariables variables;
    for (size_t i = 0; i < Sources().size(); ++i) {
        const QString& name = Sources()[i].label;
        if (name.contains(QStringLiteral("mem pot (mV)")))
            variables.emplace_back(int(i), QStringLiteral("dV/dt (mV/ms)"));
        variables.emplace_back(int(i), name);
    }
    return variables;
}

QString CNetworkResults::FormatCursorTime(int x, int form)
{
    if (!m_pNetData || DisplayMode() != kVoltageVsNeuron || m_rcFrame.Width() <= 0)
        return CScrollingScopeView::FormatCursorTime(x, form);
    const float n = float(m_pRun->ShownCount());
    const int neuron =
        m_pNetData->m_traceChoice.m_indexRange[0] + int(n * float(x - m_rcFrame.left) / float(m_rcFrame.Width()));
    return form == 0 ? FormatC("N %d", neuron) : FormatC("N\t%d", neuron);
}

QString CNetworkResults::CopyCursorValues(int y, int form)
{
    if (!m_pNetData || DisplayMode() != kSpikeVsTime || m_pNetData->m_traceChoice.m_displayList.empty())
        return CScrollingScopeView::CopyCursorValues(y, form);
    const int rows = int(m_pNetData->m_traceChoice.m_displayList.size());
    const int row = m_pLive->RowHeight() > 0 ? (y - m_rcFrame.top - 10) / m_pLive->RowHeight() : 0;
    const int neuron = m_pNetData->m_traceChoice.m_displayList[size_t(std::clamp(row, 0, rows - 1))] + 1;
    return form == 0 ? FormatC("N%d", neuron) : FormatC("\tN\t%d\r\n", neuron);
}
