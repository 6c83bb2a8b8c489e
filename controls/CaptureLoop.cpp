/*
 * Runs a drag as one blocking call: Run grabs the input and enters a nested event loop,
 * eventFilter and Feed turn events into steps, and Deliver hands them to the handler until it
 * returns true. The done flag is never reset, so each loop object serves a single Run.
 */
#include "controls/CaptureLoop.h"

#include "platform/Gdi.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

CCaptureLoop::CCaptureLoop(QWidget* window, const CRect& clamp, Handler handler)
    : m_window(window), m_clamp(clamp), m_handler(std::move(handler))
{
}

void CCaptureLoop::Run(const QCursor& cursor)
{
    if (!m_window)
        return;
    // The grabs send all mouse and key input to the window, so watching the window alone
    // sees it all.
    connect(m_window, &QObject::destroyed, &m_loop, &QEventLoop::quit);
    m_window->installEventFilter(this);
    m_window->grabMouse(cursor);
    m_window->grabKeyboard();
    m_loop.exec();
    // The window may have been destroyed inside the nested loop, in which case the guarded pointer
    // is null and there is nothing to release.
    if (m_window) {
        m_window->releaseKeyboard();
        m_window->releaseMouse();
        m_window->removeEventFilter(this);
    }
}

bool CCaptureLoop::AnotherHoldsMouse(QWidget* window)
{
    QWidget* grabber = QWidget::mouseGrabber();
    return !window || (grabber && grabber != window);
}

bool CCaptureLoop::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::MouseButtonDblClick:
        Feed(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Stored before Deliver, so the handler can read Modifiers() for the very input it is
        // given.
        m_modifiers = key->modifiers();
        if (key->key() == Qt::Key_Escape)
            Deliver(CaptureStep::Cancel, CPoint());
        return true;
    }
    case QEvent::KeyRelease:
        return true;
    case QEvent::Hide:
        // The capture is lost: the drag ends whatever the handler says.
        Deliver(CaptureStep::Cancel, CPoint());
        if (!m_done) {
            m_done = true;
            m_loop.quit();
        }
        // The event is passed on, unlike mouse and key input, because the window still has its own
        // hiding to handle.
        return false;
    default:
        return false;
    }
}

void CCaptureLoop::Feed(QMouseEvent* e)
{
    m_modifiers = e->modifiers();
    const QPoint at = e->position().toPoint();
    // Right and bottom are exclusive: left 10 and right 20 allow x from 10 to 19. The inner max
    // keeps the upper bound from falling below the lower one, which std::clamp does not permit; an
    // empty rectangle yields its left or top edge.
    const CPoint pt(std::clamp(at.x(), m_clamp.left, std::max(m_clamp.left, m_clamp.right - 1)),
                    std::clamp(at.y(), m_clamp.top, std::max(m_clamp.top, m_clamp.bottom - 1)));
    // A left double-click counts as a Press, while a right release and the other buttons produce
    // no step.
    if (e->type() == QEvent::MouseMove)
        Deliver(CaptureStep::Move, pt);
    else if (e->button() == Qt::RightButton && e->type() != QEvent::MouseButtonRelease)
        Deliver(CaptureStep::Cancel, pt);
    else if (e->button() == Qt::LeftButton)
        Deliver(e->type() == QEvent::MouseButtonRelease ? CaptureStep::Release : CaptureStep::Press, pt);
}

void CCaptureLoop::Deliver(CaptureStep step, CPoint pt)
{
    if (!m_done && m_handler(step, pt)) {
        m_done = true;
        m_loop.quit();
    }
}

class CTrackerOverlay::Widget : public QWidget {
public:
    Widget(QWidget* window, Painter paint) : QWidget(window), m_paint(std::move(paint))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(window->rect());
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        CDC dc(painter);
        m_paint(dc);
    }

private:
    Painter m_paint;
};

CTrackerOverlay::CTrackerOverlay(QWidget* window, Painter paint) : m_widget(new Widget(window, std::move(paint))) {}

CTrackerOverlay::~CTrackerOverlay()
{
    // If the window has already deleted its child, the pointer is null and the delete does
    // nothing.
    delete m_widget.data();
}

void CTrackerOverlay::Update(const CRect& changed)
{
    if (!m_widget)
        return;
    if (changed.IsRectEmpty())
        m_widget->update();
    else
        m_widget->update(changed.ToQRect());
}
