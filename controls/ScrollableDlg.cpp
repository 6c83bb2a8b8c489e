/*
 * Scrolls a dialog's child controls inside a window made smaller than its opening size.
 * InitScrolling fixes the content size and turns scrolling on; until then the bars stay hidden and
 * UpdateScrollBars does nothing. After that a resize refits page and position, while the bars and
 * the wheel go through ScrollVert and ScrollHorz. Both paths store the new position first and then
 * move the children by the opposite of the change.
 */
#include "controls/ScrollableDlg.h"

#include "platform/ScreenFit.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

namespace {
// The desktop's "one screen per notch" setting; Qt has none, so it never matches.
constexpr int kWheelPageScroll = -1;
} // namespace

CScrollableDlg::CScrollableDlg(int templateId, QWidget* parent)
    : CExTooltipDialog(templateId, parent), m_pHorzBar(new QScrollBar(Qt::Horizontal, this)),
      m_pVertBar(new QScrollBar(Qt::Vertical, this))
{
    for (QScrollBar* bar : {m_pHorzBar, m_pVertBar}) {
        MarkWindowFurniture(bar);
        bar->setSingleStep(kLinePixels);
        bar->setRange(0, 0);
        bar->setEnabled(false);
        bar->hide();
    }
    connect(m_pHorzBar, &QScrollBar::valueChanged, this, [this](int v) { OnBarMoved(false, v); });
    connect(m_pVertBar, &QScrollBar::valueChanged, this, [this](int v) { OnBarMoved(true, v); });
}

// Room for both bars is taken off even when one is disabled, so the extent in one direction does
// not depend on whether the other needs its bar.
QSize CScrollableDlg::ClientSize() const
{
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return {std::max(0, width() - bar), std::max(0, height() - bar)};
}

void CScrollableDlg::InitScrolling()
{
    SettleOpeningSize();
    FreezeLayout();
    if (m_nMaxWidth == -1) {
        // The bars take their room beside the content rather than over it.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        // For an opening size of 500 x 400 and 16-pixel bars the window becomes 516 x 416, and
        // ClientSize below gives back 500 x 400 as the content.
        resize(width() + bar, height() + bar);
        m_nMaxWidth = width();
        m_nMaxHeight = height();
    }
    setMaximumSize(m_nMaxWidth, m_nMaxHeight);
    const QSize client = ClientSize();
    m_nContentWidth = client.width();
    m_nContentHeight = client.height();
    m_bScrolling = true;
    LayoutBars();
    UpdateScrollBars();
}

int CScrollableDlg::FitDirection(int extent, int content, int& page, int& pos)
{
    const int oldPos = pos;
    if (extent >= content) {
        page = 0;
        pos = 0;
    } else {
        // The position keeps its proportion to the page: page 400 at position 300 cut to an extent
        // of 200 gives 300 * 200 / 400 = 150. The product is 64-bit so that it cannot overflow an
        // int.
        if (page > 0 && pos > 0)
            pos = int(qint64(pos) * extent / page);
        page = extent;
        pos = std::clamp(pos, 0, content - extent - 1);
    }
    return pos - oldPos;
}

void CScrollableDlg::SetBar(QScrollBar* bar, int content, int page, int pos)
{
    // FitDirection has already set the position, so a valueChanged caused by the new range would
    // send a passing value through OnBarMoved and scroll a second time.
    const QSignalBlocker block(bar);
    // A bar that is not needed stays in place, disabled.
    bar->setEnabled(page > 0);
    bar->setRange(0, page > 0 ? content - page : 0);
    bar->setPageStep(std::max(page, 1));
    bar->setValue(pos);
}

void CScrollableDlg::UpdateScrollBars()
{
    if (!m_bScrolling)
        return;
    const QSize client = ClientSize();
    const int dx = FitDirection(client.width(), m_nContentWidth, m_nHorzPage, m_nHorzPos);
    const int dy = FitDirection(client.height(), m_nContentHeight, m_nVertPage, m_nVertPos);
    SetBar(m_pHorzBar, m_nContentWidth, m_nHorzPage, m_nHorzPos);
    SetBar(m_pVertBar, m_nContentHeight, m_nVertPage, m_nVertPos);
    ScrollChildren(-dx, -dy);
}

void CScrollableDlg::ScrollVert(int pixels)
{
    const int pos = std::clamp(m_nVertPos + pixels, 0, std::max(0, m_nContentHeight - m_nVertPage));
    const int change = pos - m_nVertPos;
    if (change == 0)
        return;
    m_nVertPos = pos;
    const QSignalBlocker block(m_pVertBar);
    m_pVertBar->setValue(pos);
    ScrollChildren(0, -change);
}

void CScrollableDlg::ScrollHorz(int pixels)
{
    const int pos = std::clamp(m_nHorzPos + pixels, 0, std::max(0, m_nContentWidth - m_nHorzPage));
    const int change = pos - m_nHorzPos;
    if (change == 0)
        return;
    m_nHorzPos = pos;
    const QSignalBlocker block(m_pHorzBar);
    m_pHorzBar->setValue(pos);
    ScrollChildren(-change, 0);
}

void CScrollableDlg::OnBarMoved(bool vertical, int value)
{
    if (vertical)
        ScrollVert(value - m_nVertPos);
    else
        ScrollHorz(value - m_nHorzPos);
}

int CScrollableDlg::WheelPixels(int delta, int linesPerNotch) const
{
    const int direction = delta <= 0 ? 1 : -1;
    if (linesPerNotch == kWheelPageScroll)
        return direction * m_nVertPage;
    // Only whole notches count, but a smaller turn still scrolls one line. At 3 lines per notch,
    // 120 gives n = 3 and one line, 60 pixels; 360 gives n = 9 and 3 lines, 180 pixels.
    const int n = (std::abs(delta) / 120) * linesPerNotch;
    const int lines = n < 6 ? 1 : n / 3;
    return direction * lines * kLinePixels;
}

void CScrollableDlg::wheelEvent(QWheelEvent* event)
{
    // Page 0 means that the full height fits. ScrollVert takes its limit from the page, so it must
    // not be called then.
    if (m_nVertPage == 0) {
        event->ignore();
        return;
    }
    ScrollVert(WheelPixels(event->angleDelta().y(), QApplication::wheelScrollLines()));
    event->accept();
}

void CScrollableDlg::ScrollChildren(int dx, int dy)
{
    MoveContent(this, QPoint(dx, dy));
}

void CScrollableDlg::LayoutBars()
{
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    m_pVertBar->setGeometry(width() - bar, 0, bar, height() - bar);
    m_pHorzBar->setGeometry(0, height() - bar, width() - bar, bar);
    m_pVertBar->setVisible(m_bScrolling);
    m_pHorzBar->setVisible(m_bScrolling);
    m_pVertBar->raise();
    m_pHorzBar->raise();
}

void CScrollableDlg::resizeEvent(QResizeEvent* event)
{
    CExTooltipDialog::resizeEvent(event);
    LayoutBars();
    UpdateScrollBars();
}
