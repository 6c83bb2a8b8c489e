/*
 * Draws a scrolling state and conductance chart into a backing image, so that painting the widget
 * is just a copy. A resize fixes all the geometry and the horizontal scale; after that PlotState
 * adds one column per sample to the live picture, and DrawFrame supplies the axis, labels and grid
 * when the picture is rendered anew. The samples themselves are not stored, so a fresh frame
 * starts without a trace. The scheme chosen in the patch data decides the row labels and the
 * number of rows.
 */
#include "models/patch/StateDisplay.h"

#include "models/patch/PatchData.h"
#include "models/patch/PatchEditValue.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// DrawFrame writes this span out as a text label, so the two have to be changed together.
constexpr double kScreenMs = 30.0;
constexpr COLORREF kGridColour = RGB(192, 192, 255);
constexpr COLORREF kRasterColour = RGB(128, 128, 0);
constexpr COLORREF kConductanceColour = RGB(255, 0, 0);
constexpr int kLabelGap = 6; // between the row labels and the plot

// Indexed by ModelRow. The short rows end in null pointers, and the number of labels in each row
// must agree with kRows in Rows().
const char* const kLabels[4][5] = {
    {"shut", "open"},
    {"free/shut", "bound/shut", "bound/open"},
    {"free/shut", "free/open", "bound/block"},
    {"state 1", "state 2", "state 3", "state 4", "state 5"},
};

// Types 0 to 2 pick their own row; no data, or any other type, falls back to row 3 with its five
// numbered states.
int ModelRow(const CPatchData* d)
{
    return d && d->m_nModelType >= 0 && d->m_nModelType < 3 ? d->m_nModelType : 3;
}

} // namespace

CStateDisplay::CStateDisplay(int tick, int left, int right, int bottom, QWidget* parent)
    : QWidget(parent), m_backing(this), m_nTick(tick), m_nLeftMargin(left), m_nLeft(left), m_nRightMargin(right),
      m_nBottomMargin(bottom)
{
    // Qt no longer clears the background, so the picture has to cover the whole widget; DrawFrame
    // therefore begins by filling all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_backing.SetRenderer([this](CDC& dc) { DrawFrame(dc); });
}

// Measures the labels of all the schemes, not just the current one, so the plot's left edge stays
// put when the scheme changes. A widest label of 60 pixels gives 60 + 6 + 2 = 68, unless the given
// margin is larger.
int CStateDisplay::LabelledLeft() const
{
    // The labels end kLabelGap pixels left of the plot, in the font the picture is drawn in.
    const QFontMetrics metrics{QFont()};
    int widest = 0;
    for (const auto& row : kLabels)
        for (const char* label : row)
            if (label)
                widest = std::max(widest, metrics.horizontalAdvance(QString::fromLatin1(label)));
    return std::max(m_nLeftMargin, widest + kLabelGap + 2);
}

int CStateDisplay::Rows() const
{
    static constexpr int kRows[4] = {2, 3, 3, 5};
    return kRows[ModelRow(m_pData)];
}

// An interval of 0.05 ms gives 30 / 0.05 = 600 columns. An interval so long that the quotient
// rounds to 0 still gives one, since PlotState takes a remainder by this value.
int CStateDisplay::SamplesPerScreen() const
{
    const double interval = m_pData ? m_pData->m_dSampleInterval : 0.01;
    // A file cannot hold an interval outside the edit's range; nothing divides by 0.
    return interval > 0.0 ? std::max(1, Nint(kScreenMs / interval)) : 1;
}

void CStateDisplay::RecalcScale()
{
    m_dPixelsPerSample = double(m_nRight - m_nLeft) / double(SamplesPerScreen());
}

void CStateDisplay::ResetRun()
{
    m_nColumn = 0;
    m_nLastOpen = 0;
}

void CStateDisplay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_backing.Resize(size());
    m_nWidth = width();
    m_nLeft = LabelledLeft();
    const int h = height() - m_nBottomMargin;
    m_nRight = m_nWidth - m_nRightMargin;
    m_nBottom = h;
    // With h = 480 the shut line lies at 130 and the open line at 60. The state levels run from
    // 476 up to 476 - 342 = 134, so the raster ends 4 pixels below the shut line.
    m_nShutY = Nint(h * 13.0 / 48.0);
    m_nOpenY = Nint(h * 6.0 / 48.0);
    for (int i = 0; i < 6; ++i)
        m_levelY[i] = (h - 4) - Nint(i * double(h - m_nShutY - 8) / 5.0);
    RecalcScale();
}

// The first sample opens the live drawing over the whole widget and later ones reuse it, until
// EndLiveDrawing closes it.
CDC& CStateDisplay::Live()
{
    if (CDC* dc = m_backing.LiveDC())
        return *dc;
    return *m_backing.BeginLive(CPoint(0, 0), CRect(0, 0, width(), height()));
}

void CStateDisplay::DrawGrid(CDC& dc)
{
    const CPen old = dc.SelectObject(CPen(PS_DOT, 1, kGridColour));
    for (int y : {m_nShutY, m_nOpenY}) {
        dc.MoveTo(m_nLeft, y);
        dc.LineTo(m_nRight, y);
    }
    for (int i = 0; i <= Rows(); ++i) {
        dc.MoveTo(m_nLeft, m_levelY[i]);
        dc.LineTo(m_nRight, m_levelY[i]);
    }
    dc.SelectObject(old);
}

void CStateDisplay::PlotState(int state, int open)
{
    // A hidden general graph drops the sample without moving the column on.
    if (!m_pData ||
        (m_pData->m_nModelType == PatchParams::GENERAL && m_pData->m_showFlags[PatchParams::SHOW_GENERAL_GRAPH] == 0))
        return;
    // Keeps state + 1 within the six level lines.
    state = std::clamp(state, 0, 4);
    m_nColumn %= SamplesPerScreen();
    CDC& dc = Live();
    // Each sweep wipes the last one as it starts. The fill begins 3 pixels left of the plot and
    // stops above the axis, so the labels and the axis line survive.
    if (m_nColumn == 0) {
        dc.FillSolidRect(CRect(m_nLeft - 3, 0, m_nWidth, m_nBottom - 1), RGB(255, 255, 255));
        DrawGrid(dc);
    }
    const double pps = m_dPixelsPerSample;
    const int x = Nint(m_nColumn * pps) + m_nLeft;
    // The width is rounded up so that neighbouring bars leave no gap: 2.5 pixels per sample gives
    // a pen of 3, and 0.2 gives 1.
    const CPen old = dc.SelectObject(CPen(PS_SOLID, std::max(1, Nint(std::ceil(pps))), kRasterColour));
    dc.MoveTo(x, m_levelY[state + 1]);
    dc.LineTo(x, m_levelY[state]);
    dc.SelectObject(CPen(PS_SOLID, 1, kConductanceColour));
    const int y = ConductanceY(open != 0);
    dc.MoveTo(x, ConductanceY(m_nLastOpen != 0));
    // The vertical step is drawn only on a change of conductance; the level then runs on to where
    // the next column begins.
    if (open != m_nLastOpen)
        dc.LineTo(x, y);
    dc.LineTo(Nint((m_nColumn + 1) * pps) + m_nLeft, y);
    dc.SelectObject(old);
    ++m_nColumn;
    m_nLastOpen = open;
}

void CStateDisplay::DrawFrame(CDC& dc)
{
    ++m_nFrameDraws;
    dc.FillSolidRect(CRect(0, 0, width(), height()), RGB(255, 255, 255));
    if (!m_bVisible)
        return;
    const CPen old = dc.SelectObject(CPen(PS_SOLID, 1, RGB(0, 0, 0)));
    dc.MoveTo(m_nLeft, m_nBottom);
    dc.LineTo(m_nRight, m_nBottom);
    const int span = m_nRight - m_nLeft;
    // Ticks at thirds of the width, which is every 10 ms.
    for (int x : {m_nLeft, m_nLeft + span / 3, m_nLeft + 2 * span / 3, m_nRight}) {
        dc.MoveTo(x, m_nBottom);
        dc.LineTo(x, m_nBottom + m_nTick);
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    dc.TextOut(m_nRight, m_nBottom + 7, QStringLiteral("30 ms"));
    dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
    dc.TextOut(m_nLeft - kLabelGap, (m_nShutY + m_nOpenY) / 2 + 8, QStringLiteral("cond"));
    const int row = ModelRow(m_pData);
    for (int k = 0; k < Rows(); ++k)
        dc.TextOut(m_nLeft - kLabelGap, (m_levelY[k] + m_levelY[k + 1]) / 2 + 8, QString::fromLatin1(kLabels[row][k]));
    dc.SelectObject(old);
    DrawGrid(dc);
}

void CStateDisplay::paintEvent(QPaintEvent* event)
{
    ++m_nPaints;
    QPainter p(this);
    m_backing.Paint(p, event->rect());
}
