/*
 * Turns data values into pixels for a two-axis plot and keeps four limit boxes, the limits and the
 * scales in step. Typed limits pass through OnBoxLeft and UpdateData to UpdatePlot, which
 * recomputes the scales and asks for a repaint. paintEvent computes them again, draws the frame
 * and lets DrawGraph plot through ValueToPoint. Code that changes the limits directly has to call
 * UpdateData(false) and UpdatePlot itself.
 */
#include "graphs/SimpleGraph.h"

#include "controls/EditEnter.h"
#include "controls/EditSupport.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cfloat>
#include <cmath>

namespace {
constexpr double kMinLimitGap = 0.001; // a maximum lies at least this far above its minimum
// Wide enough for a limit such as -0.0371 (shown "-0.0371") in the graph's font.
constexpr int kBoxWidth = 48;
} // namespace

CSimpleGraph::CSimpleGraph(QWidget* parent)
    : CLimitBoxGraph(parent, QSize(kBoxWidth, 17)), m_xRangeMax(FLT_MAX), m_xRangeMin(-FLT_MAX), m_yRangeMax(FLT_MAX),
      m_yRangeMin(-FLT_MAX)
{
    PlaceBoxes();
    UpdateData(false);
}

void CSimpleGraph::SetLimitsReadOnly(bool xAxis, bool on)
{
    LimitBox(xAxis ? IDC_XMIN : IDC_YMIN)->setReadOnly(on);
    LimitBox(xAxis ? IDC_XMAX : IDC_YMAX)->setReadOnly(on);
}

// ---- Limits ----

bool CSimpleGraph::ReadFloatLimit(int id, double low, double high, float& limit)
{
    // Read into a copy, so a refused entry leaves the limit unchanged.
    double value = limit;
    if (!ReadBox(id, limit, low, high, value))
        return false;
    limit = float(value);
    return true;
}

bool CSimpleGraph::UpdateData(bool saveAndValidate)
{
    if (!saveAndValidate) {
        LoadBox(IDC_XMAX, m_xMax);
        LoadBox(IDC_XMIN, m_xMin);
        LoadBox(IDC_YMAX, m_yMax);
        LoadBox(IDC_YMIN, m_yMin);
        return true;
    }
    // Each check uses the limits already read.
    return ReadFloatLimit(IDC_XMAX, double(m_xMin) + kMinLimitGap, m_xRangeMax, m_xMax) &&
           ReadFloatLimit(IDC_XMIN, m_xRangeMin, m_xMax, m_xMin) &&
           ReadFloatLimit(IDC_YMAX, double(m_yMin) + kMinLimitGap, m_yRangeMax, m_yMax) &&
           ReadFloatLimit(IDC_YMIN, m_yRangeMin, m_yMax, m_yMin);
}

void CSimpleGraph::OnBoxLeft(int)
{
    const float oldMin = m_xMin, oldMax = m_xMax;
    {
        // The scope ends with the check, before the boxes are rewritten and the parent is told.
        EntryCheckScope checking;
        if (!UpdateData(true))
            return;
    }
    UpdateData(false); // the boxes show the limits as read
    if (m_xMin != oldMin || m_xMax != oldMax)
        SendMessage(parentWidget(), WM_GRAPH_XLIMITS, 0, 0);
    UpdatePlot();
}

// The scales are renewed at once, not at the paint, so ValueToPoint already fits the new limits
// for callers that run before it.
void CSimpleGraph::UpdatePlot()
{
    ComputeScales();
    const CRect& r = m_plotRect;
    update(QRect(QPoint(r.left - 1, r.top - 1), QPoint(r.right + 1, r.bottom + 1)));
}

// ---- Scales ----

float CSimpleGraph::ScaleFor(int pixels, float low, float high, double& from)
{
    double lo = low, hi = high;
    WidenEmptyRange(lo, hi);
    // A range too narrow for a float scale is drawn as if the limits were equal.
    if (!std::isfinite(float(pixels / (hi - lo)))) {
        // For example, 300 pixels over a range of 1e-37 need a scale of 3e39, beyond the largest
        // float.
        hi = lo;
        WidenEmptyRange(lo, hi);
    }
    // The low limit after any widening; ValueToPoint must subtract this one for its offset to
    // match the scale.
    from = lo;
    return float(pixels / (hi - lo));
}

void CSimpleGraph::ComputeScales()
{
    m_plotRect = GraphPlotRect(width(), height());
    m_xScale = ScaleFor(m_plotRect.right - m_plotRect.left, m_xMin, m_xMax, m_xFrom);
    m_yScale = ScaleFor(m_plotRect.bottom - m_plotRect.top, m_yMin, m_yMax, m_yFrom);
}

// With limits 0 to 10 over 300 pixels the scale is 30, so x = 2.5 lies 75 pixels right of the
// plot's left edge. Values outside the limits also succeed, with a pixel outside the plot.
bool CSimpleGraph::ValueToPoint(double x, double y, CPoint& pixel) const
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    pixel.x = TruncatedPixel((x - m_xFrom) * double(m_xScale)) + m_plotRect.left;
    pixel.y = m_plotRect.bottom - TruncatedPixel((y - m_yFrom) * double(m_yScale));
    return true;
}

// ---- Window ----

void CSimpleGraph::PlaceBoxes()
{
    const int cx = width(), cy = height();
    // The Y boxes end where the axis bracket begins; the X maximum ends at the bracket's end.
    LimitBox(IDC_YMAX)->move(50 - kBoxWidth, 10);
    LimitBox(IDC_YMIN)->move(50 - kBoxWidth, cy - 80);
    LimitBox(IDC_XMIN)->move(60, cy - 35);
    // In a graph 420 wide the box starts at 362 and ends at 410.
    LimitBox(IDC_XMAX)->move(cx - 10 - kBoxWidth, cy - 35);
}

void CSimpleGraph::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceBoxes();
    ComputeScales();
}

void CSimpleGraph::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bReadout)
        return;
    const QPoint at = event->position().toPoint();
    const CRect& r = m_plotRect;
    // An empty plot would make the divisions below divide by zero.
    if (!r.PtInRect(CPoint::From(at)) || r.right <= r.left || r.bottom <= r.top)
        return;
    double x = m_xMin + (double(m_xMax) - m_xMin) * (at.x() - r.left) / (r.right - r.left);
    double y = m_yMax - (double(m_yMax) - m_yMin) * (at.y() - r.top) / (r.bottom - r.top);
    // The parent gets pointers to locals, so it must read the values before this call returns.
    SendMessage(parentWidget(), WM_GRAPH_MOUSEMOVE, WPARAM(&x), LPARAM(&y));
}

void CSimpleGraph::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    SendMessage(parentWidget(), WM_GRAPH_MOUSELEAVE, WPARAM(this), 0);
}

void CSimpleGraph::paintEvent(QPaintEvent* event)
{
    // Stored before DrawGraph runs, as subclasses use it to skip what lies outside.
    m_paintArea = event->rect();
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    ComputeScales();
    DrawGraphFrame(p, width(), height(), m_plotRect, m_xTitle, m_yTitle, m_bGrid != 0);
    const CRect& r = m_plotRect;
    // The extra row keeps values at the low Y limit visible: they map exactly to r.bottom.
    p.setClipRect(QRect(r.left, r.top, r.right - r.left, r.bottom + 1 - r.top));
    DrawGraph(p);
}

void CSimpleGraph::DrawGraph(QPainter&) {}
