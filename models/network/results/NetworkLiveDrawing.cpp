#include "models/network/results/NetworkLiveDrawing.h"

#include "models/network/core/NetworkData.h"
#include "models/network/editor/NetworkPainters.h"
#include "models/network/results/NetworkResultsRun.h"
#include "platform/Gdi.h"
#include "scope/ScrollingScopeView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr COLORREF kNetGrey = RGB(196, 196, 196);

int Nearest(double v)
{
    return int(std::lround(v));
}

// Whether the live DC holds drawing that the screen has not copied yet (the copy takes
// the DC's dirty rectangle): looked at, and left as it was.
bool AwaitsCopy(CDC& dc)
{
    const CRect pending = dc.TakeDirtyRect();
    dc.MarkDrawn(pending);
    return !pending.IsRectEmpty();
}

} // namespace

void DrawRasterMark(CDC& dc, const CNetworkData& d, int rowHeight, int row, int neuron, int x, bool grey)
{
    const int top = rowHeight * row + 10;
    const int margin = rowHeight / 10;
    const COLORREF colour = grey                                       ? kNetGrey
                            : d.m_traceChoice.m_nResultsWordsA[0] == 1 ? d.m_circuit.Neuron(neuron)->m_fillColour
                                                                       : RGB(0, 0, 0);
    const CPen oldPen = dc.SelectObject(CPen(PS_SOLID, 1, colour));
    if (d.m_traceChoice.m_nResultsWordsA[1]) {
        const CBrush oldBrush = dc.SelectObject(CBrush(colour));
        const int r = d.m_traceChoice.m_nResultsWordsA[2];
        const int cy = top + rowHeight / 2;
        dc.Ellipse(CRect(x - r, cy - r, x + r, cy + r));
        dc.SelectObject(oldBrush);
    } else {
        dc.MoveTo(x, top + margin);
        dc.LineTo(x, top + rowHeight - margin);
    }
    dc.SelectObject(oldPen);
}

// ---- A run starts ----

void CNetworkLiveDrawing::Begin(const CRect& frame)
{
    CNetworkData& d = m_data;
    m_nWidth = frame.Width();
    const auto rows = d.m_traceChoice.m_displayList.size();
    m_nRowHeight = (frame.Height() - 20) / std::max(1, int(rows));
    m_marksDrawn.assign(rows, 0);
    m_due.resize(m_run.Sources().size());
    m_dScrollRemainder = 0.0;
    CatchUp();
    const int display = m_run.DisplayMode();
    if (display != CNetworkResultsRun::kVoltageVsNeuron && m_run.RunMode() != CNetworkResultsRun::kTriggered)
        d.m_runState.m_monitorTrace.m_nBarY =
            Nearest(frame.Height() * double(d.m_runState.m_monitorTrace.m_fYFraction));
    if (display != CNetworkResultsRun::kVoltageVsNeuron)
        return;
    const int count = m_run.ShownCount();
    m_barTops.assign(size_t(count), kNoBar);
    m_barWanted.assign(size_t(count), kNoBar);
    m_bVoltagesDue = false;
    const double s = double(m_nWidth) / count;
    for (auto& line : m_lines) {
        line.resize(size_t(count));
        for (int i = 0; i < count; ++i)
            line[size_t(i)] = CPoint(Nearest(i * s + s / 2), kNoBar);
    }
}

// What is recorded now counts as drawn.
void CNetworkLiveDrawing::CatchUp()
{
    m_nStepsDrawn = m_run.StepCounter();
    const CDatTrace::Sweep* samples = m_data.m_traces.empty() ? nullptr : m_data.Trace(0)->CurrentSweep();
    m_nSamplesDrawn = samples ? int(samples->size()) : 0;
    const auto* raster = m_run.RecordingRaster();
    for (size_t r = 0; r < m_marksDrawn.size(); ++r)
        m_marksDrawn[r] = raster && r < raster->size() ? int((*raster)[r].size()) : 0;
}

void CNetworkLiveDrawing::SweepStarted()
{
    // A sweep's first sample is where its line starts.
    m_nSamplesDrawn = 1;
    std::fill(m_marksDrawn.begin(), m_marksDrawn.end(), 0);
}

// ---- After the steps ----

void CNetworkLiveDrawing::DrawRecorded(CScrollingScopeView& view, const CVertAxis* voltageAxis)
{
    CDC* dc = view.m_display.LiveDrawDC;
    if (!dc) {
        CatchUp();
        return;
    }
    if (m_run.DisplayMode() == CNetworkResultsRun::kVoltageVsNeuron) {
        if (m_nStepsDrawn == m_run.StepCounter())
            return;
        m_nStepsDrawn = m_run.StepCounter();
        if (!voltageAxis)
            return;
        ReadVoltagePixels(*voltageAxis);
        // At most one drawing a screen refresh: while the last one waits to be copied to the
        // screen, the newer steps wait too, and the first step after the copy draws.
        if (!AwaitsCopy(*dc))
            DrawDueVoltages(*dc);
    } else if (m_run.RunMode() == CNetworkResultsRun::kTriggered) {
        DrawTriggered(*dc);
    } else if (DrawsOncePerFrame()) {
        // Many steps make a pixel: the steps between two screen refreshes are drawn together.
        if (!AwaitsCopy(*dc))
            DrawDueSamples(*dc);
    } else {
        DrawTimedSteps(view, *dc);
    }
}

// A sweep or a scroll run: each step recorded at most one sample of every trace, or the
// marks of the neurons that spiked, and the drug bar's state.
void CNetworkLiveDrawing::DrawTimedSteps(CScrollingScopeView& view, CDC& dc)
{
    const bool traces = m_run.DisplayMode() == CNetworkResultsRun::kNeuronVsTime;
    for (int step = m_nStepsDrawn; step < m_run.StepCounter(); ++step) {
        const int x = StepColumn(view, step);
        if (traces)
            DrawSample(dc, step, x);
        else
            DrawNewMarks(dc, x);
        DrawMonitorPoint(m_data.m_runState.m_monitorTrace, dc, x);
    }
    m_nStepsDrawn = m_run.StepCounter();
}

// The traces of a sweep without the drug bar wait for the screen: their samples are drawn
// in the order and at the pixels that drawing each step at once would give them.
bool CNetworkLiveDrawing::DrawsOncePerFrame() const
{
    return m_run.DisplayMode() == CNetworkResultsRun::kNeuronVsTime &&
           m_run.RunMode() == CNetworkResultsRun::kManualSweep && !m_data.m_runState.m_monitorTrace.m_bVisible;
}

void CNetworkLiveDrawing::DrawDueSamples(CDC& dc)
{
    if (!DrawsOncePerFrame() || m_nStepsDrawn >= m_run.StepCounter())
        return;
    CNetworkData& d = m_data;
    const int end = m_run.StepCounter();
    const size_t traces = std::min(m_run.Sources().size(), m_due.size());
    size_t n = 0;
    for (size_t i = 0; i < traces; ++i) {
        CDatTrace& trace = *d.Trace(int(i));
        const CDatTrace::Sweep* sweep = trace.CurrentSweep();
        if (trace.m_bActive && sweep)
            m_due[n++] = {&trace, sweep->data(), int(sweep->size()), trace.PixelScale()};
    }
    for (int step = m_nStepsDrawn; step < end; ++step) {
        const int x = XAt(step * d.m_dStep);
        for (size_t i = 0; i < n; ++i)
            if (step < m_due[i].count)
                m_due[i].trace->DrawSample(dc, x, m_due[i].samples[step], m_due[i].scale);
    }
    // The hidden drug bar only follows the columns.
    CMonitorTrace& bar = d.m_runState.m_monitorTrace;
    if (bar.m_nCurrentSweep >= 0 && bar.m_nCurrentSweep < int(bar.m_sweeps.size()) && bar.m_pFlag)
        bar.m_nLastX = XAt((end - 1) * d.m_dStep);
    m_nStepsDrawn = end;
}

// A spike-triggered run: the samples or marks of the sweep since the last call, each at its
// time in the sweep (a trigger brings those of the pre-trigger time at once).
void CNetworkLiveDrawing::DrawTriggered(CDC& dc)
{
    const CNetworkData& d = m_data;
    if (m_run.DisplayMode() == CNetworkResultsRun::kNeuronVsTime) {
        const CDatTrace::Sweep* first = d.m_traces.empty() ? nullptr : d.Trace(0)->CurrentSweep();
        const int end = first ? int(first->size()) : 0;
        // Trace by trace, as each trace's line is drawn on.
        for (size_t i = 0; i < m_run.Sources().size(); ++i) {
            CDatTrace& trace = *d.Trace(int(i));
            const CDatTrace::Sweep* sweep = trace.CurrentSweep();
            if (!trace.m_bActive || !sweep)
                continue;
            const CPixelScale scale = trace.PixelScale();
            for (int k = m_nSamplesDrawn; k < end && k < int(sweep->size()); ++k)
                trace.DrawSample(dc, XAt(k * d.m_dStep), (*sweep)[size_t(k)], scale);
        }
        m_nSamplesDrawn = std::max(m_nSamplesDrawn, end);
        return;
    }
    const auto* raster = m_run.RecordingRaster();
    if (!raster)
        return;
    for (size_t r = 0; r < m_marksDrawn.size() && r < raster->size(); ++r) {
        const std::vector<std::int32_t>& marks = (*raster)[r];
        for (size_t i = size_t(m_marksDrawn[r]); i < marks.size(); ++i)
            DrawRasterMark(dc, d, m_nRowHeight, int(r), d.m_traceChoice.m_displayList[r], XAt(marks[i] * d.m_dStep),
                           false);
        m_marksDrawn[r] = int(marks.size());
    }
}

// The column of a step of a sweep or scroll run. Past the first screen of a scroll run the
// picture moves left by the whole pixels the step's time makes up, and the step is drawn
// at the right edge.
int CNetworkLiveDrawing::StepColumn(CScrollingScopeView& view, int step)
{
    CNetworkData& d = m_data;
    const double dt = d.m_dStep;
    if (m_run.RunMode() != CNetworkResultsRun::kScroll)
        return XAt(step * dt);
    const double length = std::max(d.m_dSweepDuration, dt);
    if (step < m_run.StepsPerSweep())
        return m_run.DisplayMode() == CNetworkResultsRun::kNeuronVsTime ? Nearest(m_nWidth * step * dt / length)
                                                                        : XAt(step * dt);
    if (step == m_run.StepsPerSweep())
        m_dScrollRemainder = 0.0;
    const double p = m_nWidth / length;
    m_dScrollRemainder += dt;
    const int n = int(m_dScrollRemainder * p);
    if (n >= 1) {
        view.ScrollFrame(n);
        d.m_runState.m_monitorTrace.m_nLastX -= n; // its bar scrolls with the picture
        m_dScrollRemainder -= n / p;
    }
    return int((length - dt) * p);
}

int CNetworkLiveDrawing::XAt(double ms) const
{
    const double end = m_data.m_dWindowEnd;
    return end > 0 ? Nearest(m_nWidth * ms / end) : 0;
}

// Sample k of every active trace's current sweep, from the point its line reached.
void CNetworkLiveDrawing::DrawSample(CDC& dc, int k, int x)
{
    for (size_t i = 0; i < m_run.Sources().size(); ++i) {
        CDatTrace& trace = *m_data.Trace(int(i));
        const CDatTrace::Sweep* sweep = trace.CurrentSweep();
        if (trace.m_bActive && sweep && k < int(sweep->size()))
            trace.DrawSample(dc, x, (*sweep)[size_t(k)], trace.PixelScale());
    }
}

// The raster's marks recorded since the last call, all of the same step, at column x.
void CNetworkLiveDrawing::DrawNewMarks(CDC& dc, int x)
{
    const auto* raster = m_run.RecordingRaster();
    if (!raster)
        return;
    for (size_t r = 0; r < m_marksDrawn.size() && r < raster->size(); ++r) {
        const int recorded = int((*raster)[r].size());
        for (int i = m_marksDrawn[r]; i < recorded; ++i)
            DrawRasterMark(dc, m_data, m_nRowHeight, int(r), m_data.m_traceChoice.m_displayList[r], x, false);
        m_marksDrawn[r] = recorded;
    }
}

// ---- "Voltage vs Neuron" ----

// The pixels of the step's potentials: the bar tops, or the points of the line.
void CNetworkLiveDrawing::ReadVoltagePixels(const CVertAxis& axis)
{
    const CNetworkData& d = m_data;
    const int count = m_run.ShownCount();
    const bool bars = m_run.BarStyle();
    if (int(m_barWanted.size()) != count || int(m_lines[1].size()) != count)
        return;
    for (int i = 0; i < count; ++i) {
        const int neuron = d.m_traceChoice.m_indexRange[0] - 1 + i;
        if (neuron < 0 || neuron >= d.m_circuit.NeuronCount())
            continue;
        const int y = axis.ValueToPixel(m_run.ShownPotential(neuron));
        if (bars)
            m_barWanted[size_t(i)] = y;
        else
            m_lines[1][size_t(i)].y = y;
    }
    m_bVoltagesDue = true;
}

void CNetworkLiveDrawing::DrawDueVoltages(CDC& dc)
{
    if (!m_bVoltagesDue)
        return;
    m_bVoltagesDue = false;
    const CNetworkData& d = m_data;
    const int count = m_run.ShownCount();
    const int width = m_nWidth;
    if (!m_run.BarStyle()) {
        // A line that has not moved is left as it is.
        if (std::equal(m_lines[0].begin(), m_lines[0].end(), m_lines[1].begin(), m_lines[1].end()))
            return;
        dc.SelectStockObject(WHITE_PEN);
        dc.Polyline(m_lines[0].data(), count);
        dc.SelectStockObject(BLACK_PEN);
        dc.Polyline(m_lines[1].data(), count);
        std::swap(m_lines[0], m_lines[1]);
        return;
    }
    const int barWidth = width / count;
    if (barWidth == 0) {
        DrawDenseBars(dc);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const int y = m_barWanted[size_t(i)];
        int& top = m_barTops[size_t(i)];
        if (y == top)
            continue;
        const int neuron = d.m_traceChoice.m_indexRange[0] - 1 + i;
        const int x = Nearest(double(i) * width / count);
        dc.SelectStockObject(WHITE_PEN);
        dc.MoveTo(x, top);
        dc.LineTo(x + barWidth, top);
        top = y;
        dc.SelectObject(CPen(PS_SOLID, 1, d.m_circuit.Neuron(neuron)->m_fillColour));
        dc.MoveTo(x, y);
        dc.LineTo(x + barWidth, y);
    }
    dc.SelectStockObject(BLACK_PEN);
}

// More neurons than pixels: the neurons of a column share it, so a column where any bar
// moved has all its old tops erased and all its new ones drawn.
void CNetworkLiveDrawing::DrawDenseBars(CDC& dc)
{
    const CNetworkData& d = m_data;
    const int count = m_run.ShownCount();
    const int width = m_nWidth;
    const int first = d.m_traceChoice.m_indexRange[0] - 1;
    for (int i = 0; i < count;) {
        const int x = DenseBarColumn(i, count, width);
        int end = i + 1;
        while (end < count && DenseBarColumn(end, count, width) == x)
            ++end;
        if (!std::equal(m_barWanted.begin() + i, m_barWanted.begin() + end, m_barTops.begin() + i)) {
            dc.SelectStockObject(WHITE_PEN);
            for (int k = i; k < end; ++k) {
                dc.MoveTo(x, m_barTops[size_t(k)]);
                dc.LineTo(x + 1, m_barTops[size_t(k)]);
            }
            for (int k = i; k < end; ++k) {
                const int neuron = first + k;
                const int y = m_barTops[size_t(k)] = m_barWanted[size_t(k)];
                if (neuron < 0 || neuron >= d.m_circuit.NeuronCount())
                    continue;
                dc.SelectObject(CPen(PS_SOLID, 1, d.m_circuit.Neuron(neuron)->m_fillColour));
                dc.MoveTo(x, y);
                dc.LineTo(x + 1, y);
            }
        }
        i = end;
    }
    dc.SelectStockObject(BLACK_PEN);
}
