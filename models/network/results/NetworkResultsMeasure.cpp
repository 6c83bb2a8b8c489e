// The network results view's answers to the measurement window, the pointer readouts,
// the autoscale of the bars' axis and the phase plot, one per display mode.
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

QStringList CNetworkResults::GetMeasureHeadings()
{
    switch (DisplayMode()) {
    case kSpikeVsTime:
        return {QStringLiteral("     "), QStringLiteral("Time (ms)")};
    case kVoltageVsNeuron:
        return {QStringLiteral("Sweep"), QStringLiteral("Neuron"), QStringLiteral("mem pot (mV)")};
    default:
        break;
    }
    QStringList headings{QStringLiteral("Sweep"), QStringLiteral("Time (ms)")};
    for (const NetworkTraceSource& source : Sources())
        headings << source.label;
    return headings;
}

void CNetworkResults::AddMeasureRowsOfSweep(std::vector<QStringList>& rows, int sweep)
{
    const auto row = [](const QString& label, double time, const std::vector<float>& values) {
        QStringList cells{label, FormatC("%lf", time)};
        for (float v : values)
            cells << FormatC("%f", double(v));
        return cells;
    };
    const QString number = QString::number(sweep + 1);
    double redTime = 0;
    const std::vector<float> red = MeasureSamples(sweep, 0, &redTime);
    if (m_measureCursors.GetSize() < 2) {
        rows.push_back(row(number, redTime, red));
        return;
    }
    double blueTime = 0;
    const std::vector<float> blue = MeasureSamples(sweep, 1, &blueTime);
    if (!(MeasureWindow() && MeasureWindow()->m_bDifferencesOnly)) {
        rows.push_back(row(number + QStringLiteral(" red"), redTime, red));
        rows.push_back(row(number + QStringLiteral(" blue"), blueTime, blue));
    }
    QStringList diff{number + QStringLiteral(" red-blue"), FormatC("%.5g", double(float(redTime - blueTime)))};
    for (size_t i = 0; i < red.size(); ++i)
        diff << FormatC("%.5g", double(red[i] - blue[i]));
    rows.push_back(diff);
}

int CNetworkResults::BarAtLine(int line) const
{
    const int n = m_pRun->ShownCount();
    const double w = float(m_rcFrame.Width()) / float(std::max(n, 1));
    int k = 1;
    while (k < n && MeasureNearest(k * w) + m_rcFrame.left <= line)
        ++k;
    return k - 1;
}

void CNetworkResults::AddBarMeasureRows(std::vector<QStringList>& rows, int sweep)
{
    const CNetworkData& d = *m_pNetData;
    const CDatTrace::Sweep& values = d.m_auxTrace.GetSweep(sweep);
    struct Reading {
        int neuron;
        float value;
    };
    const auto read = [&](int cursor) {
        const int bar = BarAtLine(m_measureCursors.GetAt(cursor)->x + 3);
        return Reading{d.m_indexRange[0] + bar, size_t(bar) < values.size() ? values[size_t(bar)] : 0.0f};
    };
    const QString number = QString::number(sweep + 1);
    const auto row = [](const QString& label, const Reading& r) {
        return QStringList{label, FormatC("%d", r.neuron), FormatC("%f", double(r.value))};
    };
    const Reading red = read(0);
    if (m_measureCursors.GetSize() < 2) {
        rows.push_back(row(number, red));
        return;
    }
    const Reading blue = read(1);
    if (!(MeasureWindow() && MeasureWindow()->m_bDifferencesOnly)) {
        rows.push_back(row(number + QStringLiteral(" red"), red));
        rows.push_back(row(number + QStringLiteral(" blue"), blue));
    }
    rows.push_back({number + QStringLiteral(" red-blue"), FormatC("%.5g", double(float(red.neuron - blue.neuron))),
                    FormatC("%.5g", double(red.value - blue.value))});
}

std::vector<QStringList> CNetworkResults::GetMeasurements()
{
    if (RunState != RUN_STOPPED) {
        AfxMessageBox(QStringLiteral("You need at least one completed sweep of data to make a measurement."),
                      MB_OK | MB_ICONEXCLAMATION);
        return {QStringList()};
    }
    std::vector<QStringList> rows;
    if (!m_pNetData || m_measureCursors.IsEmpty())
        return rows;
    const int mode = DisplayMode();
    if (mode == kSpikeVsTime) {
        const double red = TimeAtX(m_measureCursors.GetAt(0)->x + 3);
        if (m_measureCursors.GetSize() < 2)
            return {{QString(), FormatC("%lf", red)}};
        const double blue = TimeAtX(m_measureCursors.GetAt(1)->x + 3);
        if (!(MeasureWindow() && MeasureWindow()->m_bDifferencesOnly)) {
            rows.push_back({QStringLiteral("red"), FormatC("%lf", red)});
            rows.push_back({QStringLiteral("blue"), FormatC("%lf", blue)});
        }
        rows.push_back({QStringLiteral("red-blue"), FormatC("%lf", red - blue)});
        return rows;
    }
    const int sweeps = mode == kVoltageVsNeuron ? m_pNetData->m_auxTrace.GetSweepCount() : m_nCompletedSweeps;
    const auto add = [&](int s) {
        if (mode == kVoltageVsNeuron)
            AddBarMeasureRows(rows, s);
        else
            AddMeasureRowsOfSweep(rows, s);
    };
    const int selected = SelectedSweep();
    if (selected >= 0 && selected < sweeps) {
        add(selected);
        return rows;
    }
    for (int s = 0; s < sweeps; ++s)
        add(s);
    return rows;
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
    const int neuron = m_pNetData->m_indexRange[0] + int(n * float(x - m_rcFrame.left) / float(m_rcFrame.Width()));
    return form == 0 ? FormatC("N %d", neuron) : FormatC("N\t%d", neuron);
}

QString CNetworkResults::CopyCursorValues(int y, int form)
{
    if (!m_pNetData || DisplayMode() != kSpikeVsTime || m_pNetData->m_displayList.empty())
        return CScrollingScopeView::CopyCursorValues(y, form);
    const int rows = int(m_pNetData->m_displayList.size());
    const int row = m_pRun->RowHeight() > 0 ? (y - m_rcFrame.top - 10) / m_pRun->RowHeight() : 0;
    const int neuron = m_pNetData->m_displayList[size_t(std::clamp(row, 0, rows - 1))] + 1;
    return form == 0 ? FormatC("N%d", neuron) : FormatC("\tN\t%d\r\n", neuron);
}
