/*
 * Counts dwell times into bins and draws them as bars, either one bar at a time during a run or as
 * a whole picture. AddValue is the live path: it bins a value, then paints that one bar through
 * Live() or, when the ceiling has to grow, asks for a full repaint. Rebin counts the bound list
 * from scratch. Draw is the renderer of the backing image, and BarRect gives both paths the same
 * geometry. Changes to the two axis edits arrive through OnMessage or eventFilter and end in
 * OnRangeLeft and OnCeilingLeft, which write to the bound data.
 */
#include "models/patch/RuntimeHist.h"

#include "controls/ControlMessages.h"
#include "controls/EditEnter.h"
#include "modelbase/AppState.h"
#include "models/patch/PatchEditValue.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "tooltip/RichToolTip.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <climits>
#include <cmath>

namespace {

constexpr int kTick = 5;
constexpr int kRightMargin = 10;
constexpr int kBottomMargin = 50;
constexpr int kAxisGap = 2;
constexpr int kYAxisX = 38;
constexpr COLORREF kBarColour = RGB(0, 128, 128);

void Line(CDC& dc, int x0, int y0, int x1, int y1)
{
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

} // namespace

CRuntimeHist::CRuntimeHist(QWidget* parent) : QWidget(parent), m_backing(this)
{
    // Qt then does not clear the window before a paint, which works because Draw fills the whole
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The pointers start at the widget's own values, because LoadControls below already reads
    // through them before Bind is called.
    m_pCeiling = &m_nOwnCeiling;
    m_pRange = &m_fOwnRange;
    m_backing.SetRenderer([this](CDC& dc) { Draw(dc); });
    m_pRangeEdit = NewControl<CAxisEdit>(this, IDC_RANGE);
    m_pRangeEdit->setAlignment(Qt::AlignRight);
    AddToolTip(m_pRangeEdit, QStringLiteral("Time range of the histogram (ms)"));
    m_pCeilingEdit = NewControl<CAxisEdit>(this, IDC_CEILING);
    m_pCeilingEdit->setGeometry(2, kPlotTop + 4, 35, 18);
    AddToolTip(m_pCeilingEdit, QStringLiteral("Count at the top of the histogram"));
    for (CAxisEdit* edit : {m_pRangeEdit, m_pCeilingEdit}) {
        QFont small = edit->font();
        small.setPointSize(7);
        edit->setFont(small);
        edit->installEventFilter(this);
    }
    m_pRangeEdit->setGeometry(0, 0, 35, 18);
    SetRangeReadOnly(false);
    LoadControls();
}

// The ceiling and range must not be null, as LoadControls reads them at once; a null dwell list is
// allowed and makes Rebin leave the bins empty. The counts stay as they are until Rebin or Reset.
void CRuntimeHist::Bind(std::int32_t* ceiling, float* range, const std::vector<double>* dwells)
{
    m_pCeiling = ceiling;
    m_pRange = range;
    m_pDwells = dwells;
    LoadControls();
}

void CRuntimeHist::LoadControls()
{
    m_pRangeEdit->setText(FormatC("%g", double(*m_pRange)));
    m_pCeilingEdit->setText(FormatC("%d", *m_pCeiling));
    m_pRangeEdit->setModified(false);
    m_pCeilingEdit->setModified(false);
}

// With a range of 4 ms, 1 ms gives 40 * 1 / 4 = bin 10, and 3.95 ms gives 39.5, which goes to the
// last bin, 39.
int CRuntimeHist::BinOf(double ms) const
{
    // A range below 1 ms cannot be set; the last bin takes everything beyond it.
    const double scaled = kBins * ms / std::max(double(*m_pRange), 1e-9);
    // The negated test also sends a NaN to the last bin, so it does not reach the cast to int.
    if (!(scaled < kBins - 1))
        return kBins - 1;
    return scaled > 0.0 ? int(scaled) : 0;
}

void CRuntimeHist::Reset(bool drawBars)
{
    std::fill(m_counts.begin(), m_counts.end(), 0);
    *m_pCeiling = 150;
    m_dMeanSojourn = 0.0;
    m_bDrawBars = drawBars;
    LoadControls();
    update();
}

CDC& CRuntimeHist::Live()
{
    if (CDC* dc = m_backing.LiveDC())
        return *dc;
    return *m_backing.BeginLive(CPoint(0, 0), CRect(0, 0, width(), height()));
}

// In a window 250 wide and 252 high the plot runs from x 40 to 240 and y 30 to 200, so a bin is 5
// pixels wide. Bin 3 starts at 55 and ends at 59, leaving a one pixel gap; a count of 75 under a
// ceiling of 150 is 85 pixels high.
CRect CRuntimeHist::BarRect(int bin) const
{
    const double w = double(m_nPlotRight - kPlotLeft) / kBins;
    const int x = Nint(bin * w) + kPlotLeft;
    // The ceiling is at least 100 (its edit and the file's check): never a division by 0.
    const int height = Nint(double(m_nPlotBottom - kPlotTop) * m_counts[size_t(bin)] / std::max(*m_pCeiling, 1));
    return CRect(x, m_nPlotBottom - height, x + int(w - 1), m_nPlotBottom);
}

void CRuntimeHist::AddValue(double ms)
{
    const int b = BinOf(ms);
    int& count = m_counts[size_t(b)];
    ++count;
    // A new ceiling changes the height of the other bars too, so the whole picture is drawn again
    // instead of one bar. A count that reaches 150 makes the ceiling 300, and the doubling stops
    // at INT_MAX instead of overflowing.
    if (count >= *m_pCeiling) {
        *m_pCeiling = *m_pCeiling > INT_MAX / 2 ? INT_MAX : *m_pCeiling * 2;
        LoadControls();
        update();
        return;
    }
    if (m_bDrawBars)
        Live().FillSolidRect(BarRect(b), kBarColour);
}

void CRuntimeHist::Rebin()
{
    std::fill(m_counts.begin(), m_counts.end(), 0);
    if (m_pDwells)
        for (double v : *m_pDwells)
            ++m_counts[size_t(BinOf(v))];
    update();
}

void CRuntimeHist::SetDrawBars(bool on)
{
    m_bDrawBars = on;
    update();
}

void CRuntimeHist::SetRangeReadOnly(bool readOnly)
{
    m_pRangeEdit->setReadOnly(readOnly);
    for (CAxisEdit* edit : {m_pRangeEdit, m_pCeilingEdit}) {
        QPalette p = edit->palette();
        p.setColor(QPalette::Text, edit->isReadOnly() ? Qt::black : Qt::red);
        p.setColor(QPalette::Base, Qt::white);
        edit->setPalette(p);
    }
}

void CRuntimeHist::OnRangeLeft()
{
    if (m_pRangeEdit->isReadOnly() || !m_pRangeEdit->isModified())
        return;
    // Cleared before the value is read, so a second call for the same text, from Enter and then
    // the focus loss, ends at the test above.
    m_pRangeEdit->setModified(false);
    double range = 0.0;
    if (!ReadEditValue(m_pRangeEdit, 1.0, 9999.0, range)) {
        LoadControls();
        return;
    }
    if (std::fabs(float(range) - *m_pRange) < 1e-7f)
        return;
    *m_pRange = float(range);
    Rebin();
}

void CRuntimeHist::OnCeilingLeft()
{
    if (!m_pCeilingEdit->isModified())
        return;
    m_pCeilingEdit->setModified(false);
    int ceiling = 0;
    if (!ReadEditValue(m_pCeilingEdit, 100, INT_MAX, ceiling)) {
        LoadControls();
        return;
    }
    // The counts do not depend on the ceiling, so a repaint is enough and nothing is binned again.
    if (ceiling != *m_pCeiling) {
        *m_pCeiling = ceiling;
        update();
    }
}

LRESULT CRuntimeHist::OnMessage(UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_EDIT_TABENTER)
        return 0;
    if (lParam == IDC_RANGE)
        OnRangeLeft();
    else if (lParam == IDC_CEILING)
        OnCeilingLeft();
    // Taking the focus from the edit sends it a FocusOut, and eventFilter calls the same handler
    // again; the cleared modified flag makes that call do nothing.
    setFocus();
    return 0;
}

bool CRuntimeHist::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A message box taking the focus is not the user leaving the edit.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == m_pRangeEdit)
                OnRangeLeft();
            else if (watched == m_pCeilingEdit)
                OnCeilingLeft();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CRuntimeHist::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_backing.Resize(size());
    m_nPlotRight = width() - kRightMargin;
    m_nPlotBottom = height() - kBottomMargin - kAxisGap;
    m_pRangeEdit->setGeometry(m_nPlotRight - 38, height() - 43, 35, 18);
}

void CRuntimeHist::Draw(CDC& dc)
{
    ++m_nWholeDraws;
    dc.FillSolidRect(CRect(0, 0, width(), height()), RGB(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    QFont title = font();
    title.setBold(true);
    const QFont oldFont = dc.SelectObject(title);
    dc.TextOut(5, 5, m_strTitle);
    QFont label = font();
    label.setPointSize(7);
    dc.SelectObject(label);

    const CPen oldPen = dc.SelectObject(CPen(PS_SOLID, 1, RGB(0, 0, 0)));
    const int left = kPlotLeft;
    const int right = m_nPlotRight;
    const int top = kPlotTop;
    const int bottom = m_nPlotBottom;
    const int axisY = bottom + kAxisGap;
    const int middle = (left + right) / 2;
    Line(dc, left, axisY, right, axisY);
    for (int x : {left, middle, right})
        Line(dc, x, axisY, x, axisY + kTick);
    dc.TextOut(left, axisY + 7, QStringLiteral("0 ms"));
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    dc.TextOut(middle, axisY + 7, FormatC("%3.0lf", double(*m_pRange) / 2.0));
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(right, axisY + 7, QStringLiteral("+"));

    Line(dc, kYAxisX, bottom, kYAxisX, top);
    const int midY = (top + bottom) / 2;
    for (int y : {top, midY, bottom})
        Line(dc, kYAxisX, y, kYAxisX - kTick, y);
    dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
    dc.TextOut(31, bottom, QStringLiteral("0"));
    dc.TextOut(31, bottom - 20, QStringLiteral("count"));
    dc.SetTextAlign(TA_RIGHT | TA_TOP);
    dc.TextOut(31, midY - 6, FormatC("%d", *m_pCeiling / 2));

    // The grid in fifths; a plot too small for a step of a pixel has none.
    dc.SelectObject(CPen(PS_DOT, 1, RGB(128, 128, 128)));
    // The division drops the remainder: a height of 173 gives a step of 34, and the last line
    // falls 3 pixels short of the bottom. A step of 0 would keep the loops below running for ever,
    // hence the tests.
    const int stepY = (bottom - top) / 5;
    const int stepX = (right - left) / 5;
    if (stepY > 0)
        for (int y = top; y <= bottom; y += stepY)
            Line(dc, left, y, right, y);
    if (stepX > 0)
        for (int x = left; x <= right; x += stepX)
            Line(dc, x, top, x, bottom);
    dc.SelectObject(oldPen);

    // Bars come after the grid and cover it, as the bars drawn live do.
    if (m_bDrawBars)
        for (int b = 0; b < kBins; ++b)
            if (m_counts[size_t(b)] > 0)
                dc.FillSolidRect(BarRect(b), kBarColour);
    if (RunState == RUN_STOPPED) {
        dc.SetTextAlign(TA_LEFT | TA_BOTTOM);
        dc.TextOut(3, height() - 3, FormatC("Mean sojourn = %.3lf ms", m_dMeanSojourn));
    }
    dc.SelectObject(oldFont);
}

void CRuntimeHist::paintEvent(QPaintEvent* event)
{
    ++m_nPaints;
    QPainter p(this);
    m_backing.Paint(p, event->rect());
}

void CRuntimeHist::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && RunState == RUN_STOPPED && m_onAnalyse)
        m_onAnalyse();
}
