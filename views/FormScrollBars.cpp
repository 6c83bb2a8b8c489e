/*
 * Keeps two scroll bars at the edges of a view and the view's scroll position in step with them. A
 * resize, or a call from the owner, runs Update, which decides which bars are needed and sets the
 * scroll sizes and ranges. A drag or a wheel turn changes a bar's value, and the valueChanged
 * handler then scrolls the view, puts the bars back and calls the owner's callback.
 */
#include "views/FormScrollBars.h"

#include "views/BaseView.h"

#include "platform/ScreenFit.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QWheelEvent>

CFormScrollBars::CFormScrollBars(CBaseView* view, std::function<CSize()> form, std::function<void()> onScrolled)
    : QObject(view), m_pView(view), m_form(std::move(form)), m_onScrolled(std::move(onScrolled))
{
    m_pHorizontal = new QScrollBar(Qt::Horizontal, view);
    m_pVertical = new QScrollBar(Qt::Vertical, view);
    for (QScrollBar* bar : {m_pHorizontal, m_pVertical}) {
        bar->hide();
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            m_pView->ScrollToPosition(CPoint(m_pHorizontal->value(), m_pVertical->value()));
            Place();
            if (m_onScrolled)
                m_onScrolled();
        });
    }
    view->installEventFilter(this);
}

// A resize is passed on so that the view still handles it; a wheel event is held back from the
// view only when Wheel reports it used.
bool CFormScrollBars::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pView && event->type() == QEvent::Resize)
        Update();
    else if (watched == m_pView && event->type() == QEvent::Wheel)
        return Wheel(static_cast<QWheelEvent*>(event));
    return false;
}

CRect CFormScrollBars::Client() const
{
    const int thickness = m_pView->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // isVisibleTo tells whether the bar would show along with the view, so the answer holds even
    // while the view itself is not yet on screen.
    const int hBar = m_pHorizontal->isVisibleTo(m_pView) ? thickness : 0;
    const int vBar = m_pVertical->isVisibleTo(m_pView) ? thickness : 0;
    return CRect(0, 0, m_pView->width() - vBar, m_pView->height() - hBar);
}

void CFormScrollBars::Update()
{
    const CSize form = m_form();
    const int thickness = m_pView->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int width = m_pView->width();
    const int height = m_pView->height();
    // Each bar takes room from the other direction.
    bool horizontal = form.cx > width;
    const bool vertical = form.cy > height - (horizontal ? thickness : 0);
    // The width is tested again because the vertical bar may have narrowed the view. With bars of
    // 16, a 400 x 300 view and a 390 x 310 form, the width fits at first, the height does not, and
    // 390 > 384 then calls for the horizontal bar too.
    horizontal = form.cx > width - (vertical ? thickness : 0);
    // The total includes the bars' own thickness, so a whole view side can serve as the page: in
    // that example the total is 406 x 326 and the ranges end at 6 and 26.
    const CSize total(form.cx + (vertical ? thickness : 0), form.cy + (horizontal ? thickness : 0));
    m_pView->SetScrollSizes(total);
    const auto setUp = [](QScrollBar* bar, bool needed, int extent, int page) {
        // Changing the range can clamp the value and emit valueChanged, which would scroll the
        // view while the bars are only half set up.
        const QSignalBlocker quiet(bar);
        bar->setVisible(needed);
        bar->setRange(0, needed ? extent - page : 0);
        bar->setPageStep(page);
        bar->setSingleStep(20);
    };
    setUp(m_pHorizontal, horizontal, total.cx, width);
    setUp(m_pVertical, vertical, total.cy, height);
    m_pHorizontal->setValue(m_pView->GetScrollPosition().x);
    m_pVertical->setValue(m_pView->GetScrollPosition().y);
    Place();
}

bool CFormScrollBars::Wheel(QWheelEvent* event)
{
    const bool across = m_pHorizontal->isVisibleTo(m_pView);
    const bool down = m_pVertical->isVisibleTo(m_pView);
    QPoint pixels = WheelScrollPixels(event);
    // A form that scrolls only across takes the plain wheel across.
    if (!down && pixels.x() == 0)
        pixels = QPoint(pixels.y(), 0);
    // This looks at the turn and the bars shown, not at whether a value changes, so a wheel turned
    // at the end of the range still counts as used.
    const bool used = (across && pixels.x() != 0) || (down && pixels.y() != 0);
    if (across)
        m_pHorizontal->setValue(m_pHorizontal->value() + pixels.x());
    if (down)
        m_pVertical->setValue(m_pVertical->value() + pixels.y());
    return used;
}

void CFormScrollBars::Place()
{
    // Scrolling moves every child of the view, these too: they go back to the edges.
    const int thickness = m_pView->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The bars end where Client ends, which leaves the corner free when both show; a single bar
    // takes its full edge.
    const CRect client = Client();
    m_pHorizontal->setGeometry(0, m_pView->height() - thickness, client.right, thickness);
    m_pVertical->setGeometry(m_pView->width() - thickness, 0, thickness, client.bottom);
    m_pHorizontal->raise();
    m_pVertical->raise();
}
