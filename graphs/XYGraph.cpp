/*
 * Draws curves held as pointers into caller arrays and keeps axis limits, limit boxes and pixel
 * scales in step. Limits stay in data units throughout; logarithms are taken only where a value is
 * drawn, shown in a box or reported to the owner. Autoscaling or a typed entry changes the limits,
 * UpdateData carries them to or from the boxes, and the next paint settles the log flags, computes
 * the scales and then draws. X is settled before Y, because the Y range is taken from the points
 * inside the X limits. ValueToPoint depends on the scales of the last ComputeScales, while
 * PointToValue works from the limits and the present size.
 */
#include "graphs/XYGraph.h"

#include "graphs/GraphFrame.h"

#include "controls/Clipboard.h"
#include "controls/ControlMessages.h"
#include "controls/EditEnter.h"
#include "controls/EditSupport.h"
#include "controls/FileHelpers.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Ui.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// The distance, in data units, that the lower bound for a typed maximum keeps above the current
// minimum: with a minimum of 0 the bound is 0.00001.
constexpr double kMinBoxGap = 0.00001;

} // namespace

// The automatic bounds start at the ends of the double range, so the min and max against them
// change nothing until an owner narrows them.
CXYGraph::CXYGraph(QWidget* parent)
    : CLimitBoxGraph(parent, QSize(55, 17)), m_xAutoMax(DBL_MAX), m_xAutoMin(-DBL_MAX), m_yAutoMax(DBL_MAX),
      m_yAutoMin(-DBL_MAX)
{
    for (int id : {int(IDC_YMAX), int(IDC_YMIN), int(IDC_XMIN), int(IDC_XMAX)})
        connect(LimitBox(id), &QLineEdit::textChanged, this, [this] { update(); });
    PlaceBoxes();
    UpdateData(false);
    ShowBoxState();
}

CXYGraph::~CXYGraph() = default;

void CXYGraph::Create(QWidget* parent, const QRect& rect, int id)
{
    setParent(parent);
    SetDlgCtrlID(this, id);
    setGeometry(rect);
    show();
}

// ---- Curves and scaling ----

int CXYGraph::AddCurve(const double* x, const double* y, int count, COLORREF colour, int symbol, int joined)
{
    // Null arrays or a count below 1 add nothing, yet the autoscale still runs and the unchanged
    // count is returned. DrawCurve relies on this test when it reads point 0 of a joined curve.
    if (x && y && count >= 1) {
        auto curve = std::make_unique<XYCurve>();
        *curve = XYCurve{x, y, count, colour, symbol, joined};
        // Each curve has its own heap block, so a reference from Curve(i) stays valid while more
        // curves are added, until DeleteAllCurves.
        m_curves.push_back(std::move(curve));
    }
    // Passing the stored flags applies the last choice again to the enlarged set of curves. X goes
    // first because the Y range depends on it.
    AutoscaleX(m_bAutoscaleX);
    AutoscaleY(m_bAutoscaleY);
    update();
    return int(m_curves.size());
}

void CXYGraph::DeleteAllCurves()
{
    // Frees only the curve records. The limits and boxes keep their values, and no repaint is
    // asked for here.
    m_curves.clear();
}

void CXYGraph::AutoscaleX(BOOL on)
{
    m_bAutoscaleX = on ? 1 : 0;
    ShowBoxState();
    if (!m_bAutoscaleX || m_curves.empty())
        return;
    // The range starts inside out, so the first finite value replaces both ends; if it is still
    // inside out after the loop, no finite value was found.
    double lo = DBL_MAX, hi = -DBL_MAX;
    for (const auto& curve : m_curves)
        for (int i = 0; i < curve->count; ++i)
            if (std::isfinite(curve->x[i])) {
                lo = std::min(lo, curve->x[i]);
                hi = std::max(hi, curve->x[i]);
            }
    if (lo > hi)
        return; // no finite x: the limits stay
    m_xMax = std::min(NiceUpperLimit(hi), m_xAutoMax);
    m_xMin = std::max(NiceLowerLimit(lo), m_xAutoMin);
    // The automatic bounds can push the limits past each other: with a lower limit of 20 and
    // m_xAutoMax at 10 the pair would be 20 to 10, and the swap makes it 10 to 20.
    if (m_xMax < m_xMin)
        std::swap(m_xMin, m_xMax);
    if (m_xMax - m_xMin < kGraphMinSpan) {
        m_xMin -= kGraphMinSpan;
        m_xMax += kGraphMinSpan;
    }
    // New X limits let different points into view, so an autoscaled Y range has to be worked out
    // again before the boxes are loaded.
    if (m_bAutoscaleY)
        ComputeYRange();
    UpdateData(false);
    update();
}

void CXYGraph::AutoscaleY(BOOL on)
{
    m_bAutoscaleY = on ? 1 : 0;
    ShowBoxState();
    if (!m_bAutoscaleY || m_curves.empty())
        return;
    ComputeYRange();
    UpdateData(false);
    update();
}

void CXYGraph::ComputeYRange()
{
    double lo = DBL_MAX, hi = -DBL_MAX;
    for (const auto& curve : m_curves) {
        for (int i = 0; i < curve->count; ++i) {
            const double x = curve->x[i];
            if (x < m_xMin)
                continue;
            if (x > m_xMax)
                break; // curves run ascending in x
            const double y = curve->y[i];
            // A NaN x fails both comparisons above and so gets this far; the test keeps it, and
            // any non-finite y, out of the range.
            if (std::isfinite(x) && std::isfinite(y)) {
                lo = std::min(lo, y);
                hi = std::max(hi, y);
            }
        }
    }
    // With no drawable point inside the X limits, Y falls back to 0 to 1, whereas AutoscaleX keeps
    // its old limits in the like case.
    if (lo > hi) {
        m_yMin = 0.0;
        m_yMax = 1.0;
        return;
    }
    m_yMax = std::min(NiceUpperLimit(hi), m_yAutoMax);
    m_yMin = std::max(NiceLowerLimit(lo), m_yAutoMin);
    if (m_yMax < m_yMin)
        std::swap(m_yMin, m_yMax);
    if (m_yMax - m_yMin < kGraphMinSpan) {
        m_yMin -= kGraphMinSpan;
        m_yMax += kGraphMinSpan;
    }
}

// Makes no check of its own: zero gives minus infinity and a negative value NaN, so ValueToPoint
// and DrawnLimits test the sign first. InverseLogValue undoes it only while m_bNaturalLog is
// unchanged.
double CXYGraph::LogValue(double v) const
{
    return m_bNaturalLog ? std::log(v) : std::log10(v);
}

double CXYGraph::InverseLogValue(double v) const
{
    return m_bNaturalLog ? std::exp(v) : std::pow(10.0, v);
}

void CXYGraph::DrawnLimits(bool xAxis, double& low, double& high) const
{
    const bool logAxis = xAxis ? m_bLogX : m_bLogY;
    const double lo = xAxis ? m_xMin : m_yMin;
    const double hi = xAxis ? m_xMax : m_yMax;
    // Logs are used only when both limits are positive, so calling ComputeScales outside a paint
    // still gives finite ends. In base 10, limits of 1 and 1000 become 0 and 3.
    if (logAxis && lo > 0 && hi > 0) {
        low = LogValue(lo);
        high = LogValue(hi);
    } else {
        low = lo;
        high = hi;
    }
    WidenEmptyRange(low, high); // as the autoscale widens, so the scale stays finite
}

void CXYGraph::ComputeScales()
{
    m_plotRect = GraphPlotRect(width(), height());
    double xHigh = 0, yLow = 0;
    DrawnLimits(true, m_xFrom, xHigh);
    DrawnLimits(false, yLow, m_yTo);
    m_yFrom = yLow;
    // Pixels per axis unit: a plot 300 pixels wide over 1 to 1000 on a base 10 axis gets 300 / 3 =
    // 100 pixels per decade.
    m_xScale = (m_plotRect.right - m_plotRect.left) / (xHigh - m_xFrom);
    m_yScale = (m_plotRect.bottom - m_plotRect.top) / (m_yTo - m_yFrom);
}

bool CXYGraph::ValueToPoint(double x, double y, CPoint& pixel) const
{
    if (m_bLogX) {
        // Written as a negation so that NaN is refused together with zero and negative values. On
        // every false return the pixel is left untouched.
        if (!(x > 0))
            return false;
        x = LogValue(x);
    }
    if (m_bLogY) {
        if (!(y > 0))
            return false;
        y = LogValue(y);
    }
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    pixel.x = TruncatedPixel((x - m_xFrom) * m_xScale) + kGraphPlotLeft;
    // Pixel rows grow downwards, so the height above the low limit is taken off the bottom edge.
    pixel.y = m_plotRect.bottom - TruncatedPixel((y - m_yFrom) * m_yScale);
    return true;
}

BOOL CXYGraph::PointToValue(CPoint point, double& x, double& y) const
{
    const CRect plot = GraphPlotRect(width(), height());
    if (!plot.PtInRect(point))
        return FALSE;
    const double w = std::max(1, plot.right - plot.left);
    const double h = std::max(1, plot.bottom - plot.top);
    const double fx = (point.x - plot.left) / w;
    const double fy = (point.y - plot.top) / h;
    // Interpolates between the logs of the limits, to match the spacing drawn: halfway across 1 to
    // 1000 in base 10 is log 1.5, about 31.6, not 500.5.
    if (m_bLogX && m_xMin > 0 && m_xMax > 0)
        x = InverseLogValue(LogValue(m_xMin) + (LogValue(m_xMax) - LogValue(m_xMin)) * fx);
    else
        x = m_xMin + (m_xMax - m_xMin) * fx;
    // The fraction fy runs from the top edge, so Y starts at the maximum and falls.
    if (m_bLogY && m_yMin > 0 && m_yMax > 0)
        y = InverseLogValue(LogValue(m_yMax) - (LogValue(m_yMax) - LogValue(m_yMin)) * fy);
    else
        y = m_yMax - (m_yMax - m_yMin) * fy;
    return TRUE;
}

// ---- Limit boxes ----

void CXYGraph::LoadLimit(int id, double limit, bool logAxis)
{
    // A log axis shows the logarithm of its limit, so 1000 appears as 3 in base 10; a limit of 0
    // or less is shown unchanged.
    LoadBox(id, logAxis && limit > 0 ? LogValue(limit) : limit);
}

bool CXYGraph::ReadLimit(int id, double current, bool logAxis, double low, double high, double& value)
{
    if (!logAxis)
        return ReadBox(id, current, low, high, value);
    // The bounds are passed in data units although the box shows a log, and the converter brings a
    // typed entry to the same units: 3 stands for 1000 in base 10.
    return ReadBox(id, current, low, high, value, [this](double shown) { return InverseLogValue(shown); });
}

// When reading, the chain stops at the first refused box, so a false return can leave earlier
// limits already changed. The maximum is checked against the old minimum, then the minimum against
// the new maximum.
bool CXYGraph::UpdateData(bool saveAndValidate)
{
    if (!saveAndValidate) {
        LoadLimit(IDC_XMAX, m_xMax, m_bLogX);
        LoadLimit(IDC_XMIN, m_xMin, m_bLogX);
        LoadLimit(IDC_YMAX, m_yMax, m_bLogY);
        LoadLimit(IDC_YMIN, m_yMin, m_bLogY);
        return true;
    }
    // Each check uses the limits already read.
    return ReadLimit(IDC_XMAX, m_xMax, m_bLogX, m_xMin + kMinBoxGap, m_xAutoMax, m_xMax) &&
           ReadLimit(IDC_XMIN, m_xMin, m_bLogX, m_xAutoMin, m_xMax, m_xMin) &&
           ReadLimit(IDC_YMAX, m_yMax, m_bLogY, m_yMin + kMinBoxGap, m_yAutoMax, m_yMax) &&
           ReadLimit(IDC_YMIN, m_yMin, m_bLogY, m_yAutoMin, m_yMax, m_yMin);
}

void CXYGraph::ShowBoxState()
{
    for (int id : {int(IDC_YMAX), int(IDC_YMIN), int(IDC_XMIN), int(IDC_XMAX)}) {
        CDoubleEdit* box = LimitBox(id);
        const bool xBox = id == IDC_XMIN || id == IDC_XMAX;
        const bool readOnly = xBox ? m_bAutoscaleX : m_bAutoscaleY;
        box->setReadOnly(readOnly);
        QPalette palette = box->palette();
        // Red text marks a limit the user can type, black one that autoscaling controls.
        palette.setColor(QPalette::Text, readOnly ? QColor(0, 0, 0) : QColor(255, 0, 0));
        palette.setColor(QPalette::Base, QColor(255, 255, 255));
        box->setPalette(palette);
    }
}

void CXYGraph::OnBoxLeft(int)
{
    // Kept to tell whether the entry moved X, since only then is Y rescaled and the owner told.
    const double oldMin = m_xMin, oldMax = m_xMax;
    {
        // The scope object covers the reading alone; it is gone before the boxes are reloaded and
        // the owner is called.
        EntryCheckScope checking;
        if (!UpdateData(true)) {
            update();
            return;
        }
    }
    if (m_bAutoscaleY && (m_xMin != oldMin || m_xMax != oldMax))
        ComputeYRange();
    UpdateData(false); // the boxes show the limits as read
    if (m_xMin == oldMin && m_xMax == oldMax) {
        update();
        return;
    }
    SendMessage(GraphOwner(this), WM_GRAPH_XLIMITS, 0, 0);
    update();
}

// ---- Window ----

void CXYGraph::PlaceBoxes()
{
    // The minimum boxes and the X maximum box are placed from the bottom or right edge, so they
    // must be moved again after each resize.
    const int cx = width(), cy = height();
    LimitBox(IDC_YMAX)->move(2, 12);
    LimitBox(IDC_YMIN)->move(2, cy - 80);
    LimitBox(IDC_XMIN)->move(50, cy - 35);
    LimitBox(IDC_XMAX)->move(cx - 62, cy - 35);
}

void CXYGraph::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceBoxes();
}

void CXYGraph::mouseMoveEvent(QMouseEvent* event)
{
    double x = 0, y = 0;
    if (!PointToValue(CPoint::From(event->position().toPoint()), x, y))
        return;
    // The readout shows logarithms on log axes.
    if (m_bLogX)
        x = LogValue(x);
    if (m_bLogY)
        y = LogValue(y);
    // The message carries the addresses of two locals, so the receiver must read them before it
    // returns and must not keep the pointers.
    SendMessage(GraphOwner(this), WM_GRAPH_MOUSEMOVE, WPARAM(&x), LPARAM(&y));
}

void CXYGraph::CopyImageToClipboard()
{
    CopyWindowRectAsBitmap(this, 1, 1, width() + 1, height() + 1);
}

void CXYGraph::SaveImage()
{
    SaveWindowImage(this, QStringLiteral("Save image"), 1, 1, width() + 1, height() + 1);
}

// ---- Painting ----

void CXYGraph::CheckLogAxes()
{
    const bool badX = m_bLogX && (m_xMax <= 0 || m_xMin <= 0);
    const bool badY = m_bLogY && (m_yMax <= 0 || m_yMin <= 0);
    // The flags are cleared at once, so this paint already uses a linear axis and later paints do
    // not queue the message again.
    if (badX)
        m_bLogX = 0;
    if (badY)
        m_bLogY = 0;
    const int messages = int(badX) + int(badY);
    if (messages == 0)
        return;
    // A message box cannot open inside a paint: it follows once the paint is done.
    QPointer<CXYGraph> self(this);
    // The graph may be destroyed while a message box is open, so the guarded pointer is tested
    // before each one; giving this as context drops the timer if the graph goes first.
    QTimer::singleShot(0, this, [self, messages] {
        for (int i = 0; self && i < messages; ++i)
            AfxMessageBox(QStringLiteral("You can't take the log of 0 or less"), MB_OK | MB_ICONERROR);
    });
}

void CXYGraph::paintEvent(QPaintEvent*)
{
    // Must come before ComputeScales, which reads the log flags, and both must come before any
    // drawing that maps values to pixels.
    CheckLogAxes();
    ComputeScales();
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(0, 0, 0));
    p.drawRect(0, 0, width() - 1, height() - 1);
    DrawGraphFrame(p, width(), height(), m_plotRect, m_xLabel, m_yLabel, m_bGrid != 0);
    const CRect& r = m_plotRect;
    p.save();
    // The clip takes in the bottom row itself, because a value equal to the low Y limit maps
    // exactly to r.bottom.
    p.setClipRect(QRect(r.left, r.top, r.right - r.left, r.bottom + 1 - r.top));
    for (const auto& curve : m_curves)
        DrawCurve(p, *curve);
    DrawReferenceLines(p);
    p.restore();
    if (!m_title.isEmpty()) {
        p.setPen(QColor(0, 0, 0));
        p.drawText(QRect(r.left + 10, r.top + 10, std::max(0, r.right - r.left - 10), 2 * fontMetrics().height()),
                   Qt::AlignLeft | Qt::AlignTop, m_title);
    }
}

void CXYGraph::DrawSymbol(QPainter& p, CPoint at, int symbol)
{
    // A half width: at the default of 2 the circle's box is 4 pixels wide, and the bar of symbol 4
    // reaches 6 pixels to each side.
    const int s = m_symbolSize;
    switch (symbol) {
    case 0:
        p.drawPoint(at.x, at.y);
        break;
    case 1:
        p.drawEllipse(QRect(at.x - s, at.y - s, 2 * s, 2 * s));
        break;
    case 2:
        p.drawLine(at.x, at.y - s, at.x, at.y + s);
        p.drawLine(at.x - s, at.y, at.x + s, at.y);
        break;
    case 3:
        p.drawLine(at.x - s, at.y - s, at.x + s, at.y + s);
        p.drawLine(at.x - s, at.y + s, at.x + s, at.y - s);
        break;
    case 4:
        p.drawEllipse(QRect(at.x - s, at.y - s, 2 * s, 2 * s));
        p.drawLine(at.x - 3 * s, at.y, at.x + 3 * s, at.y);
        break;
    default:
        break;
    }
}

void CXYGraph::DrawCurve(QPainter& p, const XYCurve& curve)
{
    p.setPen(QPen(ToQColor(curve.colour), 1));
    p.setBrush(Qt::NoBrush);
    const CRect& r = m_plotRect;
    // One pixel larger on each side, so that points lying on the plot's edges count as inside.
    const CRect grown(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1);
    CPoint at;
    // Single pixels would vanish under the joining line, so they are skipped for a joined curve.
    if (!(curve.symbol == 0 && curve.joined == 1))
        for (int i = 0; i < curve.count; ++i)
            if (ValueToPoint(curve.x[i], curve.y[i], at) && grown.PtInRect(at))
                DrawSymbol(p, at, curve.symbol);
    if (curve.joined != 1)
        return;
    // Pen up across points outside the plot, and across points that cannot be drawn.
    bool penDown = ValueToPoint(curve.x[0], curve.y[0], at);
    CPoint current = at;
    for (int i = 1; i < curve.count; ++i) {
        if (!ValueToPoint(curve.x[i], curve.y[i], at)) {
            penDown = false;
            continue;
        }
        if (penDown && grown.PtInRect(at))
            p.drawLine(current.x, current.y, at.x, at.y);
        // Moves on even when no segment was drawn, so the next one starts from this point, and the
        // clip trims any part outside the plot.
        current = at;
        penDown = true;
    }
}

void CXYGraph::DrawReferenceLines(QPainter& p)
{
    p.setPen(QPen(QColor(0, 0, 0), 1, Qt::DotLine));
    const CRect& r = m_plotRect;
    for (double x : m_vertLines) {
        if (m_bLogX && !(x > 0))
            continue; // no such value on a log axis
        const double v = m_bLogX ? LogValue(x) : x;
        const int px = TruncatedPixel((v - m_xFrom) * m_xScale) + kGraphPlotLeft;
        p.drawLine(px, r.top, px, r.bottom);
    }
    for (double y : m_horzLines) {
        if (m_bLogY && !(y > 0))
            continue;
        const double v = m_bLogY ? LogValue(y) : y;
        // Measured down from the high limit and clamped before rounding, so a line far outside the
        // limits cannot overflow the integer; the clip set in paintEvent then hides it.
        const int py =
            int(std::lround(std::clamp((m_yTo - v) * m_yScale, -kGraphFarPixel, kGraphFarPixel))) + kGraphPlotTop;
        p.drawLine(r.left, py, r.right, py);
    }
}
