#include "graphs/PhasePlaneGraph.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

CPhasePlaneGraph::CPhasePlaneGraph(QWidget* parent) : CSimpleGraph(parent)
{
    m_bGrid = 0;
    m_repaintTimer.setSingleShot(true);
    m_repaintTimer.setInterval(0);
    connect(&m_repaintTimer, &QTimer::timeout, this, [this] {
        // Cleared here, not at a paint: a paint of some other part may come first.
        update(m_pendingDirty);
        m_pendingDirty = QRect();
    });
}

void CPhasePlaneGraph::SetData(const std::vector<float>* x, const std::vector<float>* y,
                               const std::vector<COLORREF>* colours, int last)
{
    m_pX = x;
    m_pY = y;
    m_pColours = colours;
    m_nLast = std::max(0, last);
    UpdatePlot();
}

void CPhasePlaneGraph::ClearData()
{
    SetData(nullptr, nullptr, nullptr, 0);
}

void CPhasePlaneGraph::SetColours(const std::vector<COLORREF>* colours)
{
    m_pColours = colours;
    UpdatePlot();
}

void CPhasePlaneGraph::DrawAxes()
{
    m_bLive = 1;
    m_bDrawing = true;
    m_nLast = 0;
    UpdatePlot();
}

void CPhasePlaneGraph::AddedPoint(int last)
{
    const int from = std::max(0, m_nLast - 1);
    m_nLast = std::max(0, last);
    if (m_nLast < 2)
        return;
    // The new segments are gathered in one rectangle and Qt is asked once per turn of
    // the event loop: asking per segment costs more than the step itself.
    m_pendingDirty |= SegmentRect(from, m_nLast - 1);
    if (!m_repaintTimer.isActive())
        m_repaintTimer.start();
}

QRect CPhasePlaneGraph::SegmentRect(int from, int to) const
{
    // The scales are those of the last paint or limit change: a step computes none.
    CPoint a, b;
    if (!m_pX || !m_pY || size_t(to) >= std::min(m_pX->size(), m_pY->size()) ||
        !ValueToPoint((*m_pX)[size_t(from)], (*m_pY)[size_t(from)], a) ||
        !ValueToPoint((*m_pX)[size_t(to)], (*m_pY)[size_t(to)], b))
        return rect();
    return QRect(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)), QPoint(std::max(a.x, b.x), std::max(a.y, b.y)))
        .adjusted(-1, -1, 1, 1);
}

void CPhasePlaneGraph::FitLimits(const std::vector<float>& values, int count, float& low, float& high)
{
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (int i = 0; i < count && size_t(i) < values.size(); ++i)
        if (std::isfinite(values[size_t(i)])) {
            lo = std::min(lo, double(values[size_t(i)]));
            hi = std::max(hi, double(values[size_t(i)]));
        }
    if (lo > hi)
        return; // nothing finite: the limits stay
    if (hi == lo) {
        // One value all through: a range around it, so the scale stays finite.
        const double margin = lo != 0.0 ? std::fabs(lo) * 0.1 : 1.0;
        lo -= margin;
        hi += margin;
    }
    low = float(NiceLowerLimit(lo));
    high = float(NiceUpperLimit(hi));
}

void CPhasePlaneGraph::ReadScale(bool xAxis, bool on)
{
    SetLimitsReadOnly(xAxis, on);
    const std::vector<float>* values = xAxis ? m_pX : m_pY;
    if (on && values && m_nLast > 0)
        FitLimits(*values, m_nLast, xAxis ? m_xMin : m_yMin, xAxis ? m_xMax : m_yMax);
    UpdateData(false);
    UpdatePlot();
}

void CPhasePlaneGraph::ReadXScale(bool on)
{
    ReadScale(true, on);
}

void CPhasePlaneGraph::ReadYScale(bool on)
{
    ReadScale(false, on);
}

namespace {

bool CloseColours(COLORREF a, COLORREF b)
{
    constexpr int kUnseen = 6; // per channel, out of 255
    return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= kUnseen &&
           std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= kUnseen &&
           std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= kUnseen;
}

// Whether the segment's bounding box meets the area.
bool Touches(const QRect& area, CPoint a, CPoint b)
{
    return std::max(a.x, b.x) >= area.left() && std::min(a.x, b.x) <= area.right() &&
           std::max(a.y, b.y) >= area.top() && std::min(a.y, b.y) <= area.bottom();
}

} // namespace

void CPhasePlaneGraph::DrawGraph(QPainter& p)
{
    const CRect& r = m_plotRect;
    if (!m_pX || !m_pY || m_nLast <= 0) {
        if (!m_bLive) {
            p.setPen(QColor(0, 0, 0));
            p.drawText(r.left, r.top + 20, QStringLiteral("Phase plane not yet calculated."));
            p.drawText(r.left, r.top + 40, QStringLiteral("Click Start."));
        }
        return;
    }
    const size_t n = std::min({size_t(m_nLast), m_pX->size(), m_pY->size()});
    const bool coloured = m_pColours && m_pColours->size() >= n;
    // Segment i runs from point i - 1 to point i in colour i. Neighbouring segments of
    // colours the eye cannot tell apart go out as one polyline in the first one's colour:
    // a pen and a line for each would cost more than the run's steps.
    COLORREF runColour = 0;
    m_run.clear();
    auto flush = [&] {
        if (m_run.size() >= 2) {
            p.setPen(ToQColor(runColour));
            p.drawPolyline(m_run.data(), int(m_run.size()));
        }
        m_run.clear();
    };
    const QRect area = PaintArea().adjusted(-1, -1, 1, 1);
    CPoint at;
    bool atOk = ValueToPoint((*m_pX)[0], (*m_pY)[0], at);
    for (size_t i = 1; i < n; ++i) {
        const CPoint from = at;
        const bool fromOk = atOk;
        atOk = ValueToPoint((*m_pX)[i], (*m_pY)[i], at);
        const COLORREF colour = coloured ? (*m_pColours)[i] : RGB(0, 0, 0);
        // While a run draws, only the newest segments are repainted: the others are skipped.
        const bool shown = fromOk && atOk && Touches(area, from, at);
        if (!shown || !CloseColours(colour, runColour))
            flush();
        if (!shown)
            continue;
        if (m_run.empty()) {
            runColour = colour;
            m_run.push_back(QPoint(from.x, from.y));
        }
        m_run.push_back(QPoint(at.x, at.y));
    }
    flush();
}
