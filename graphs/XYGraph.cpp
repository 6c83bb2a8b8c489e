#include "graphs/XYGraph.h"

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

constexpr double kMinSpan = 0.001;
constexpr double kMinBoxGap = 0.00001;
// Pixels beyond this distance are all off the plot; keeps the int conversion defined.
constexpr double kFarPixel = 1.0e7;

// The power of ten that leaves two significant digits of v in front of the point.
int NiceExponent(double v)
{
    return int(std::trunc(std::log10(std::fabs(v)) + 1.0)) - 2;
}

// Rounds v to a multiple of 10^exponent with the rounding given; scaling by an exact
// power of ten keeps 5 from becoming 4.9.
double RoundToPowerOfTen(double v, int exponent, double (*round)(double))
{
    if (exponent >= 0) {
        const double step = std::pow(10.0, exponent);
        return round(v / step) * step;
    }
    const double scale = std::pow(10.0, -exponent);
    return round(v * scale) / scale;
}

int TruncatedPixel(double offset)
{
    return int(std::trunc(std::clamp(offset, -kFarPixel, kFarPixel)));
}

const char* const kShownText = "graphShownText";

} // namespace

double NiceLowerLimit(double v)
{
    if (v == 0.0 || !std::isfinite(v))
        return v;
    return RoundToPowerOfTen(v, NiceExponent(v), std::floor);
}

double NiceUpperLimit(double v)
{
    if (v == 0.0 || !std::isfinite(v))
        return v;
    return RoundToPowerOfTen(v, NiceExponent(v), std::ceil);
}

CXYGraph::CXYGraph(QWidget* parent)
    : QWidget(parent), m_xAutoMax(DBL_MAX), m_xAutoMin(-DBL_MAX), m_yAutoMax(DBL_MAX), m_yAutoMin(-DBL_MAX)
{
    // The limit boxes keep their ids to the graph, as children of a window of their own.
    MarkDlgRoot(this);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    CreateBoxes();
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

void CXYGraph::CreateBoxes()
{
    // Created in the order of the focus cycle.
    for (auto [box, id] : {std::pair{&m_pYMaxBox, int(IDC_YMAX)},
                           {&m_pYMinBox, int(IDC_YMIN)},
                           {&m_pXMinBox, int(IDC_XMIN)},
                           {&m_pXMaxBox, int(IDC_XMAX)}}) {
        auto* edit = new CDoubleEdit(this);
        SetDlgCtrlID(edit, id);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->setFixedSize(55, 17);
        edit->setTextMargins(0, 0, 0, 0);
        edit->setFrame(true);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [this] { update(); });
        *box = edit;
    }
    PlaceBoxes();
}

CDoubleEdit* CXYGraph::LimitBox(int id) const
{
    switch (id) {
    case IDC_YMAX:
        return m_pYMaxBox;
    case IDC_YMIN:
        return m_pYMinBox;
    case IDC_XMIN:
        return m_pXMinBox;
    case IDC_XMAX:
        return m_pXMaxBox;
    default:
        return nullptr;
    }
}

// ---- Curves and scaling ----

int CXYGraph::AddCurve(const double* x, const double* y, int count, COLORREF colour, int symbol, int joined)
{
    if (x && y && count >= 1) {
        auto curve = std::make_unique<XYCurve>();
        *curve = XYCurve{x, y, count, colour, symbol, joined};
        m_curves.push_back(std::move(curve));
    }
    AutoscaleX(m_bAutoscaleX);
    AutoscaleY(m_bAutoscaleY);
    update();
    return int(m_curves.size());
}

void CXYGraph::DeleteAllCurves()
{
    m_curves.clear();
}

void CXYGraph::AutoscaleX(BOOL on)
{
    m_bAutoscaleX = on ? 1 : 0;
    ShowBoxState();
    if (!m_bAutoscaleX || m_curves.empty())
        return;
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
    if (m_xMax < m_xMin)
        std::swap(m_xMin, m_xMax);
    if (m_xMax - m_xMin < kMinSpan) {
        m_xMin -= kMinSpan;
        m_xMax += kMinSpan;
    }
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
            if (std::isfinite(x) && std::isfinite(y)) {
                lo = std::min(lo, y);
                hi = std::max(hi, y);
            }
        }
    }
    if (lo > hi) {
        m_yMin = 0.0;
        m_yMax = 1.0;
        return;
    }
    m_yMax = std::min(NiceUpperLimit(hi), m_yAutoMax);
    m_yMin = std::max(NiceLowerLimit(lo), m_yAutoMin);
    if (m_yMax < m_yMin)
        std::swap(m_yMin, m_yMax);
    if (m_yMax - m_yMin < kMinSpan) {
        m_yMin -= kMinSpan;
        m_yMax += kMinSpan;
    }
}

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
    if (logAxis && lo > 0 && hi > 0) {
        low = LogValue(lo);
        high = LogValue(hi);
    } else {
        low = lo;
        high = hi;
    }
    if (!std::isfinite(low) || !std::isfinite(high) || !std::isfinite(high - low)) {
        low = 0.0;
        high = 1.0;
    } else if (!(high - low > 0)) {
        // Equal (or reversed) limits: widen as the autoscale does, so the scale stays finite.
        const double centre = low;
        low = centre - kMinSpan;
        high = centre + kMinSpan;
    }
}

void CXYGraph::ComputeScales()
{
    const int cx = width(), cy = height();
    m_plotRect = CRect(kPlotLeft, kPlotTop, cx - kPlotRightGap, cy - kPlotBottomGap);
    double xHigh = 0, yLow = 0;
    DrawnLimits(true, m_xFrom, xHigh);
    DrawnLimits(false, yLow, m_yTo);
    m_yFrom = yLow;
    m_xScale = (m_plotRect.right - m_plotRect.left) / (xHigh - m_xFrom);
    m_yScale = (m_plotRect.bottom - m_plotRect.top) / (m_yTo - m_yFrom);
}

bool CXYGraph::ValueToPoint(double x, double y, CPoint& pixel) const
{
    if (m_bLogX) {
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
    pixel.x = TruncatedPixel((x - m_xFrom) * m_xScale) + kPlotLeft;
    pixel.y = m_plotRect.bottom - TruncatedPixel((y - m_yFrom) * m_yScale);
    return true;
}

BOOL CXYGraph::PointToValue(CPoint point, double& x, double& y) const
{
    const CRect plot(kPlotLeft, kPlotTop, width() - kPlotRightGap, height() - kPlotBottomGap);
    if (!plot.PtInRect(point))
        return FALSE;
    const double w = std::max(1, plot.right - plot.left);
    const double h = std::max(1, plot.bottom - plot.top);
    const double fx = (point.x - plot.left) / w;
    const double fy = (point.y - plot.top) / h;
    if (m_bLogX && m_xMin > 0 && m_xMax > 0)
        x = InverseLogValue(LogValue(m_xMin) + (LogValue(m_xMax) - LogValue(m_xMin)) * fx);
    else
        x = m_xMin + (m_xMax - m_xMin) * fx;
    if (m_bLogY && m_yMin > 0 && m_yMax > 0)
        y = InverseLogValue(LogValue(m_yMax) - (LogValue(m_yMax) - LogValue(m_yMin)) * fy);
    else
        y = m_yMax - (m_yMax - m_yMin) * fy;
    return TRUE;
}

// ---- Limit boxes ----

void CXYGraph::LoadBox(int id, double limit, bool logAxis)
{
    const double shown = logAxis && limit > 0 ? LogValue(limit) : limit;
    const double magnitude = std::fabs(shown);
    const int decimals = magnitude < 1 ? 4 : magnitude < 10 ? 3 : magnitude < 100 ? 2 : magnitude < 1000 ? 1 : 0;
    const QString text = FormatC("%.*lf", decimals, shown);
    CDoubleEdit* box = LimitBox(id);
    box->setText(text);
    box->setProperty(kShownText, text);
}

bool CXYGraph::ReadBox(int id, double current, bool logAxis, double low, double high, double& value)
{
    CDoubleEdit* box = LimitBox(id);
    const QString text = box->text().trimmed();
    // A limit the user did not touch stays exact, not rounded to the shown decimals.
    if (text == box->property(kShownText).toString().trimmed()) {
        value = current;
        return true;
    }
    bool ok = false;
    double typed = text.toDouble(&ok);
    if (ok && logAxis)
        typed = InverseLogValue(typed);
    if (!ok || !std::isfinite(typed)) {
        RefuseEntry(box, QStringLiteral("Please enter a number."));
        return false;
    }
    if (!(typed >= low && typed <= high)) {
        RefuseEntry(box, FormatC("Please enter a number between %g and %g.", low, high));
        return false;
    }
    value = typed;
    return true;
}

bool CXYGraph::UpdateData(bool saveAndValidate)
{
    if (!saveAndValidate) {
        LoadBox(IDC_XMAX, m_xMax, m_bLogX);
        LoadBox(IDC_XMIN, m_xMin, m_bLogX);
        LoadBox(IDC_YMAX, m_yMax, m_bLogY);
        LoadBox(IDC_YMIN, m_yMin, m_bLogY);
        return true;
    }
    // Each check uses the limits already read.
    return ReadBox(IDC_XMAX, m_xMax, m_bLogX, m_xMin + kMinBoxGap, m_xAutoMax, m_xMax) &&
           ReadBox(IDC_XMIN, m_xMin, m_bLogX, m_xAutoMin, m_xMax, m_xMin) &&
           ReadBox(IDC_YMAX, m_yMax, m_bLogY, m_yMin + kMinBoxGap, m_yAutoMax, m_yMax) &&
           ReadBox(IDC_YMIN, m_yMin, m_bLogY, m_yAutoMin, m_yMax, m_yMin);
}

void CXYGraph::ShowBoxState()
{
    for (int id : {int(IDC_YMAX), int(IDC_YMIN), int(IDC_XMIN), int(IDC_XMAX)}) {
        CDoubleEdit* box = LimitBox(id);
        const bool xBox = id == IDC_XMIN || id == IDC_XMAX;
        const bool readOnly = xBox ? m_bAutoscaleX : m_bAutoscaleY;
        box->setReadOnly(readOnly);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Text, readOnly ? QColor(0, 0, 0) : QColor(255, 0, 0));
        palette.setColor(QPalette::Base, QColor(255, 255, 255));
        box->setPalette(palette);
    }
}

void CXYGraph::OnBoxLeft(int id)
{
    CDoubleEdit* box = LimitBox(id);
    // Not while a refusal's message shows, nor when the user came back to the box.
    if (!box || EntryCheckScope::Active() || box->hasFocus())
        return;
    const double oldMin = m_xMin, oldMax = m_xMax;
    {
        EntryCheckScope checking;
        if (!UpdateData(true)) {
            update();
            return;
        }
    }
    if (m_xMin == oldMin && m_xMax == oldMax) {
        update();
        return;
    }
    if (m_bAutoscaleY) {
        ComputeYRange();
        UpdateData(false);
    }
    SendMessage(parentWidget(), WM_GRAPH_XLIMITS, 0, 0);
    update();
}

LRESULT CXYGraph::OnMessage(UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_DOUBLEEDIT_LEFT)
        OnBoxLeft(int(wParam));
    return 0;
}

void CXYGraph::MoveFocusInCycle(int fromId, bool backwards)
{
    static constexpr int kCycle[] = {IDC_YMAX, IDC_YMIN, IDC_XMIN, IDC_XMAX};
    const auto at = std::find(std::begin(kCycle), std::end(kCycle), fromId) - std::begin(kCycle);
    const auto next = (at + (backwards ? 3 : 1)) % 4;
    LimitBox(kCycle[next])->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

bool CXYGraph::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab || IsEnterKey(key)) {
            const bool shift = key->modifiers().testFlag(Qt::ShiftModifier) || key->key() == Qt::Key_Backtab;
            MoveFocusInCycle(GetDlgCtrlID(static_cast<QWidget*>(watched)), shift);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CXYGraph::focusInEvent(QFocusEvent* event)
{
    // The graph passes the focus on to a box: the last one when reached backwards.
    LimitBox(event->reason() == Qt::BacktabFocusReason ? IDC_XMAX : IDC_YMAX)->setFocus(event->reason());
}

// ---- Window ----

void CXYGraph::PlaceBoxes()
{
    const int cx = width(), cy = height();
    m_pYMaxBox->move(2, 12);
    m_pYMinBox->move(2, cy - 80);
    m_pXMinBox->move(50, cy - 35);
    m_pXMaxBox->move(cx - 62, cy - 35);
    m_xLabelPoint = CPoint((cx - 70) / 2 + 60, cy - 30);
    m_yLabelPoint = CPoint(25, (cy - 55) / 2);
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
    SendMessage(parentWidget(), WM_GRAPH_MOUSEMOVE, WPARAM(&x), LPARAM(&y));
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
    if (badX)
        m_bLogX = 0;
    if (badY)
        m_bLogY = 0;
    const int messages = int(badX) + int(badY);
    if (messages == 0)
        return;
    // A message box cannot open inside a paint: it follows once the paint is done.
    QPointer<CXYGraph> self(this);
    QTimer::singleShot(0, this, [self, messages] {
        for (int i = 0; self && i < messages; ++i)
            AfxMessageBox(QStringLiteral("You can't take the log of 0 or less"), MB_OK | MB_ICONERROR);
    });
}

void CXYGraph::paintEvent(QPaintEvent*)
{
    CheckLogAxes();
    ComputeScales();
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(0, 0, 0));
    p.drawRect(0, 0, width() - 1, height() - 1);
    DrawFrame(p);
    const CRect& r = m_plotRect;
    p.save();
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

void CXYGraph::DrawFrame(QPainter& p)
{
    const int cx = width(), cy = height();
    const int textWidth = std::max(cx, 200);
    const int textHeight = fontMetrics().height();
    p.setPen(QColor(0, 0, 0));
    p.drawText(QRect(m_xLabelPoint.x - textWidth / 2, m_xLabelPoint.y, textWidth, textHeight),
               Qt::AlignHCenter | Qt::AlignTop, m_xLabel);
    p.drawText(QRect(m_yLabelPoint.x - textWidth / 2, m_yLabelPoint.y, textWidth, textHeight),
               Qt::AlignHCenter | Qt::AlignTop, m_yLabel);

    // The axis brackets with their middle ticks.
    const int yTick = (cy - 65) / 2 + 10;
    p.drawPolyline(QPolygon({QPoint(50, 10), QPoint(60, 10), QPoint(60, cy - 55), QPoint(50, cy - 55)}));
    p.drawLine(50, yTick, 60, yTick);
    const int xTick = (cx - 80) / 2 + 70;
    p.drawPolyline(
        QPolygon({QPoint(70, cy - 35), QPoint(70, cy - 45), QPoint(cx - 10, cy - 45), QPoint(cx - 10, cy - 35)}));
    p.drawLine(xTick, cy - 35, xTick, cy - 45);

    if (!m_bGrid)
        return;
    const CRect& r = m_plotRect;
    p.setPen(QPen(QColor(128, 128, 128), 1, Qt::DotLine));
    for (int i = 0; i <= 4; ++i) {
        const int x = r.left + (r.right - r.left) * i / 4;
        const int y = r.top + (r.bottom - r.top) * i / 4;
        p.drawLine(x, r.top, x, r.bottom);
        p.drawLine(r.left, y, r.right, y);
    }
}

void CXYGraph::DrawSymbol(QPainter& p, CPoint at, int symbol)
{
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
    const CRect grown(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1);
    CPoint at;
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
        const int px = TruncatedPixel((v - m_xFrom) * m_xScale) + kPlotLeft;
        p.drawLine(px, r.top, px, r.bottom);
    }
    for (double y : m_horzLines) {
        if (m_bLogY && !(y > 0))
            continue;
        const double v = m_bLogY ? LogValue(y) : y;
        const int py = int(std::lround(std::clamp((m_yTo - v) * m_yScale, -kFarPixel, kFarPixel))) + kPlotTop;
        p.drawLine(r.left, py, r.right, py);
    }
}
