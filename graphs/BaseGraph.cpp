/*
 * Keeps a graph's axis limits in step with four edit boxes, converts mouse positions to axis
 * values and draws the frame around the plot. The setters clamp to hard bounds, then refresh boxes
 * and picture. Mouse events are passed to the parent window as messages and not interpreted here.
 * Layout sets the plot rectangle on which Draw bases its clipping and its pixel scales, so it has
 * to run before painting.
 */
#include "graphs/BaseGraph.h"

#include "controls/Clipboard.h"
#include "controls/EditEnter.h"
#include "controls/EditSupport.h"
#include "controls/FileHelpers.h"
#include "controls/Rounding.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cfloat>

namespace {

// A maximum lies at least this far above its minimum when typed.
constexpr double kMinTypedGap = 1e-7;

} // namespace

// The hard bounds start at the widest range a double has, so the setters cut nothing off until
// narrower ones are set. Layout is called by hand because no resize event has arrived yet.
CBaseGraph::CBaseGraph(QWidget* parent)
    : CLimitBoxGraph(parent, QSize(50, 17), LimitBoxIds{IDC_YMAX, IDC_YMIN, IDC_XMIN, IDC_XMAX},
                     LimitBoxTabOrder::OutOfTheGraph),
      m_dHardXMax(DBL_MAX), m_dHardXMin(-DBL_MAX), m_dHardYMax(DBL_MAX), m_dHardYMin(-DBL_MAX)
{
    LimitBox(IDC_XMIN)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Layout();
    UpdateEdits();
}

void CBaseGraph::Create(QWidget* parent, const QRect& rect, int id)
{
    setParent(parent);
    SetDlgCtrlID(this, id);
    setGeometry(rect);
    // QWidget's setParent hides the widget, so it must be shown again.
    show();
}

// ---- Limits ----

void CBaseGraph::SetXMin(double v)
{
    // Clamped against the hard bound alone: with a hard minimum of 0, -5 becomes 0. The maximum is
    // not consulted, so the two limits can be set in either order, and Draw copes with an empty
    // range in between.
    m_dXMin = std::max(v, m_dHardXMin);
    UpdateEdits();
    update();
}

void CBaseGraph::SetXMax(double v)
{
    m_dXMax = std::min(v, m_dHardXMax);
    UpdateEdits();
    update();
}

void CBaseGraph::SetYMin(double v)
{
    m_dYMin = std::max(v, m_dHardYMin);
    UpdateEdits();
    update();
}

void CBaseGraph::SetYMax(double v)
{
    m_dYMax = std::min(v, m_dHardYMax);
    UpdateEdits();
    update();
}

// Scales first, then locks the Y boxes, as their values are computed while autoscaling is on.
// Switching it off keeps the last limits and makes them editable.
void CBaseGraph::SetAutoScaleY(bool on)
{
    m_bAutoScaleY = on ? 1 : 0;
    if (on)
        AutoScaleY();
    SetBoxesReadOnly(false, on);
}

void CBaseGraph::SetBoxesReadOnly(bool xAxis, bool on)
{
    for (int id : {xAxis ? int(IDC_XMIN) : int(IDC_YMIN), xAxis ? int(IDC_XMAX) : int(IDC_YMAX)}) {
        CDoubleEdit* box = LimitBox(id);
        box->setReadOnly(on);
        QPalette palette = box->palette();
        // Red text marks a limit that can be typed over, black one that is fixed.
        palette.setColor(QPalette::Text, on ? QColor(0, 0, 0) : QColor(255, 0, 0));
        box->setPalette(palette);
    }
}

// A negative decimals setting means that the number of places is chosen from the value itself.
void CBaseGraph::LoadLimit(int id, double value, int decimals)
{
    LoadBoxText(id, FormatC("%.*lf", decimals >= 0 ? decimals : DecimalPlacesFor(value), value));
}

void CBaseGraph::UpdateEdits()
{
    LoadLimit(IDC_XMAX, m_dXMax, m_nXDecimals);
    LoadLimit(IDC_XMIN, m_dXMin, m_nXDecimals);
    LoadLimit(IDC_YMAX, m_dYMax, m_nYDecimals);
    LoadLimit(IDC_YMIN, m_dYMin, m_nYDecimals);
}

bool CBaseGraph::ReadEdits(double& xMin, double& xMax, double& yMin, double& yMax)
{
    // Each check takes the limits already read.
    xMin = m_dXMin;
    xMax = m_dXMax;
    yMin = m_dYMin;
    yMax = m_dYMax;
    // Lives until the function returns and so spans the four reads.
    EntryCheckScope checking;
    // Each maximum is read before its minimum, which is then checked against the new maximum. From
    // 0 to 10, typing 15 and 20 works: 20 lies above 0, then 15 lies below 20. Reading stops at
    // the first box that fails, so the results count only when true is returned.
    return ReadBox(IDC_XMAX, m_dXMax, std::max(m_dHardXMin, xMin + kMinTypedGap), m_dHardXMax, xMax) &&
           ReadBox(IDC_XMIN, m_dXMin, m_dHardXMin, std::min(m_dHardXMax, xMax - kMinTypedGap), xMin) &&
           ReadBox(IDC_YMAX, m_dYMax, std::max(m_dHardYMin, yMin + kMinTypedGap), m_dHardYMax, yMax) &&
           ReadBox(IDC_YMIN, m_dYMin, m_dHardYMin, std::min(m_dHardYMax, yMax - kMinTypedGap), yMin);
}

// ---- Mouse ----

void CBaseGraph::PixelToValue(CPoint point, double& x, double& y) const
{
    // Positions outside the plot give the nearest limit, so the result stays within the axis
    // range. Halfway across an axis from 0 to 100 gives 50. The vertical formula measures up from
    // the bottom because pixel rows count downwards.
    const int w = width(), h = height();
    const int right = w - kRightGap, bottom = h - kBottomGap;
    // A window too small for a plot has no values in between.
    if (point.x < kLeft || right <= kLeft)
        x = m_dXMin;
    else if (point.x > right)
        x = m_dXMax;
    else
        x = m_dXMin + (m_dXMax - m_dXMin) * (point.x - kLeft) / double(right - kLeft);
    if (point.y > bottom || bottom <= kTop)
        y = m_dYMin;
    else if (point.y < kTop)
        y = m_dYMax;
    else
        y = m_dYMin + (m_dYMax - m_dYMin) * (bottom - point.y) / double(bottom - kTop);
}

void CBaseGraph::Notify(UINT message, QPoint at)
{
    // The message carries the address of this local. SendMessage returns after the parent has
    // handled it, so the pointer is good during the call and must not be kept.
    CPoint point = CPoint::From(at);
    SendMessage(parentWidget(), message, WPARAM(this), LPARAM(&point));
}

void CBaseGraph::mouseMoveEvent(QMouseEvent* event)
{
    Notify(WM_GRAPH_MOUSEMOVE, event->position().toPoint());
}

void CBaseGraph::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Notify(WM_GRAPH_LBUTTONDOWN, event->position().toPoint());
    else if (event->button() == Qt::RightButton)
        Notify(WM_GRAPH_RBUTTONDOWN, event->position().toPoint());
    CLimitBoxGraph::mousePressEvent(event);
}

void CBaseGraph::leaveEvent(QEvent* event)
{
    CLimitBoxGraph::leaveEvent(event);
    // No position goes with this message: the last argument is 0, not a pointer to a point as in
    // Notify.
    SendMessage(parentWidget(), WM_GRAPH_MOUSELEAVE, WPARAM(this), 0);
}

// ---- Pictures ----

void CBaseGraph::SaveImage()
{
    SaveWindowImage(this, QStringLiteral("Save image"), 1, 1, width() + 1, height() + 1);
}

void CBaseGraph::CopyImage()
{
    CopyWindowRectAsBitmap(this, 1, 1, width() + 1, height() + 1);
}

// ---- Layout and drawing ----

void CBaseGraph::Layout()
{
    const int cx = width(), cy = height();
    m_plotRect = GraphPlotRect(cx, cy);
    const CRect& r = m_plotRect;
    LimitBox(IDC_XMIN)->move(r.left, r.bottom + 20);
    // The offset equals the 50 pixel box width passed in the constructor, so the box ends flush
    // with the plot's right edge. The Y boxes below, at 68, leave 18 pixels between themselves and
    // the axis.
    LimitBox(IDC_XMAX)->move(r.right - 50, r.bottom + 20);
    LimitBox(IDC_YMAX)->move(r.left - 68, r.top + 6);
    LimitBox(IDC_YMIN)->move(r.left - 68, r.bottom - 19);
    m_xTitleAnchor = CPoint((r.left + r.right) / 2, r.bottom + 25);
    m_yTitleAnchor = CPoint(r.left - 45, r.top + (r.bottom - r.top) / 2 - 5);
}

void CBaseGraph::resizeEvent(QResizeEvent* event)
{
    CLimitBoxGraph::resizeEvent(event);
    Layout();
}

void CBaseGraph::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(0, 0, 0));
    // A one pixel outline covers one pixel more than the given size, hence the minus 1 to keep the
    // right and bottom lines inside the widget.
    p.drawRect(0, 0, width() - 1, height() - 1); // the window's border
    Draw(p);
}

void CBaseGraph::Draw(QPainter& p)
{
    const CRect& r = m_plotRect;
    DrawGraphFrame(p, width(), height(), r, m_strXTitle, m_strYTitle, m_bGrid ? m_nGridLines : 0, m_xTitleAnchor);
    if (!m_strCentreMessage.isEmpty()) {
        p.save();
        QFont big = font();
        big.setPointSize(12);
        big.setBold(true);
        big.setItalic(true);
        p.setFont(big);
        p.setPen(QColor(255, 0, 0));
        // At least 200 pixels wide, centred on the plot, so a narrow graph does not squeeze the
        // message's box.
        const int wide = std::max(width(), 200);
        p.drawText(QRect((r.left + r.right) / 2 - wide / 2, (r.top + r.bottom) / 2, wide, p.fontMetrics().height()),
                   Qt::AlignHCenter | Qt::AlignTop, m_strCentreMessage);
        p.restore();
    }
    // Set after the frame and the message, which may reach beyond the plot. The extra pixel at the
    // bottom keeps a curve visible when it runs along the minimum.
    p.setClipRect(QRect(r.left, r.top, r.right - r.left, r.bottom + 1 - r.top));
    // Widens copies, so equal limits cannot cause a division by zero below while the stored limits
    // and the boxes stay as set.
    double xLow = m_dXMin, xHigh = m_dXMax, yLow = m_dYMin, yHigh = m_dYMax;
    WidenEmptyRange(xLow, xHigh);
    WidenEmptyRange(yLow, yHigh);
    m_dDrawnXMin = xLow;
    m_dDrawnYMin = yLow;
    // Pixels per axis unit: a plot 400 pixels wide over 0 to 100 gives 4. Together with the drawn
    // minimum this turns a value into a position.
    m_dPixelsPerX = (r.right - r.left) / (xHigh - xLow);
    m_dPixelsPerY = (r.bottom - r.top) / (yHigh - yLow);
}
