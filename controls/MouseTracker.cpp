#include "controls/MouseTracker.h"

#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <functional>

namespace {

enum class Step { Press, Move, Release, Cancel };

// Draws the feedback of a loop above the window's children; takes no mouse input.
class TrackerOverlay : public QWidget {
public:
    explicit TrackerOverlay(QWidget* window) : QWidget(window)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(window->rect());
        raise();
        show();
    }
    void ShowRect(const CRect& r)
    {
        m_rect = r;
        m_line = false;
        update();
    }
    void ShowLine(CPoint a, CPoint b)
    {
        m_a = a;
        m_b = b;
        m_line = true;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(Qt::white, 1, m_line ? Qt::SolidLine : Qt::DotLine));
        if (m_line)
            p.drawLine(m_a.ToQPoint(), m_b.ToQPoint());
        else if (!m_rect.IsRectEmpty())
            p.drawRect(m_rect.ToQRect().adjusted(0, 0, -1, -1));
    }

private:
    CRect m_rect;
    CPoint m_a, m_b;
    bool m_line = false;
};

// The feedback of one loop. The overlay is a child of the window, so it goes with the
// window should that be destroyed during the drag.
class Feedback {
public:
    explicit Feedback(QWidget* window) : m_overlay(new TrackerOverlay(window)) {}
    ~Feedback() { delete m_overlay; }
    Feedback(const Feedback&) = delete;
    Feedback& operator=(const Feedback&) = delete;

    void ShowRect(const CRect& r)
    {
        if (m_overlay)
            m_overlay->ShowRect(r);
    }
    void ShowLine(CPoint a, CPoint b)
    {
        if (m_overlay)
            m_overlay->ShowLine(a, b);
    }

private:
    QPointer<TrackerOverlay> m_overlay;
};

// One capture loop: turns mouse and key input into steps for handler until it returns true.
class CaptureLoop : public QObject {
public:
    using Handler = std::function<bool(Step, CPoint)>;

    CaptureLoop(QWidget* window, const CRect& clamp, Handler handler)
        : m_window(window), m_clamp(clamp), m_handler(std::move(handler))
    {
    }

    // The grabs send all mouse and key input to the window, so watching the window alone
    // sees it all.
    void Run(const QCursor& cursor)
    {
        connect(m_window, &QObject::destroyed, &m_loop, &QEventLoop::quit);
        m_window->grabMouse(cursor);
        m_window->grabKeyboard();
        m_window->installEventFilter(this);
        m_loop.exec();
        if (!m_window)
            return;
        m_window->removeEventFilter(this);
        m_window->releaseKeyboard();
        m_window->releaseMouse();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::MouseButtonDblClick:
            Feed(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                Deliver(Step::Cancel, CPoint());
            return true;
        default:
            return false;
        }
    }

private:
    void Feed(QMouseEvent* e)
    {
        const QPoint local = e->position().toPoint();
        const CPoint pt(std::clamp(local.x(), m_clamp.left, std::max(m_clamp.left, m_clamp.right - 1)),
                        std::clamp(local.y(), m_clamp.top, std::max(m_clamp.top, m_clamp.bottom - 1)));
        if (e->type() == QEvent::MouseMove)
            Deliver(Step::Move, pt);
        else if (e->button() == Qt::RightButton)
            Deliver(Step::Cancel, pt);
        else if (e->button() == Qt::LeftButton)
            Deliver(e->type() == QEvent::MouseButtonRelease ? Step::Release : Step::Press, pt);
    }

    void Deliver(Step step, CPoint pt)
    {
        if (!m_done && m_handler(step, pt)) {
            m_done = true;
            m_loop.quit();
        }
    }

    QPointer<QWidget> m_window;
    CRect m_clamp;
    Handler m_handler;
    QEventLoop m_loop;
    bool m_done = false;
};

bool AnotherHoldsMouse(QWidget* window)
{
    QWidget* grabber = QWidget::mouseGrabber();
    return !window || (grabber && grabber != window);
}

CRect BoundsIn(QWidget* window, const CRect& bounds)
{
    if (bounds.left == 0 && bounds.top == 0 && bounds.right == 0 && bounds.bottom == 0)
        return CRect::From(window->rect());
    return bounds;
}

CPoint PointerIn(QWidget* window)
{
    return CPoint::From(window->mapFromGlobal(QCursor::pos()));
}

void Loop(QWidget* window, const CRect& clamp, Qt::CursorShape cursor, CaptureLoop::Handler handler)
{
    CaptureLoop loop(window, clamp, std::move(handler));
    loop.Run(QCursor(cursor));
}

CRect Ordered(CRect r)
{
    r.NormalizeRect();
    return r;
}

} // namespace

bool TrackMoveRect(QWidget* window, CPoint& anchor, CRect& rect, int cursorId, int mode, const CRect& bounds)
{
    if (AnotherHoldsMouse(window))
        return false;
    const CRect b = BoundsIn(window, bounds);
    // The pointer may go only where the whole rectangle stays within the bounds.
    const CRect confine(b.left + (anchor.x - rect.left), b.top + (anchor.y - rect.top),
                        b.right - (rect.right - anchor.x) + 1, b.bottom - (rect.bottom - anchor.y) + 1);
    Qt::CursorShape shape = mode == 0 ? Qt::SizeVerCursor : mode == 1 ? Qt::SizeHorCursor : Qt::SizeAllCursor;
    if (cursorId != 0)
        shape = cursorId == IDC_CROSSHAIR ? Qt::CrossCursor : Qt::ArrowCursor;
    const CPoint startAnchor = anchor;
    const CRect startRect = rect;
    Feedback overlay(window);
    overlay.ShowRect(rect);
    bool moved = false;
    Loop(window, confine, shape, [&](Step step, CPoint pt) {
        switch (step) {
        case Step::Move: {
            const int dx = mode == 0 ? 0 : pt.x - anchor.x;
            const int dy = mode == 1 ? 0 : pt.y - anchor.y;
            rect.OffsetRect(dx, dy);
            anchor.Offset(dx, dy);
            overlay.ShowRect(rect);
            return false;
        }
        case Step::Release:
            moved = true;
            return true;
        case Step::Cancel:
            return true;
        case Step::Press:
            return false;
        }
        return false;
    });
    if (!moved) {
        anchor = startAnchor;
        rect = startRect;
    }
    return moved;
}

namespace {
CRect Band(int mode, CPoint start, CPoint pt)
{
    if (mode == 0)
        return Ordered(CRect(start.x - 5, start.y, start.x + 5, pt.y));
    if (mode == 1)
        return Ordered(CRect(start.x, start.y - 5, pt.x, start.y + 5));
    return Ordered(CRect(start.x, start.y, pt.x, pt.y));
}

CRect RunBand(QWidget* window, int mode, bool started, CPoint start, const CRect& bounds, Qt::CursorShape cursor)
{
    Feedback overlay(window);
    CRect band;
    bool done = false;
    Loop(window, BoundsIn(window, bounds), cursor, [&](Step step, CPoint pt) {
        switch (step) {
        case Step::Press:
            if (!started) {
                started = true;
                start = pt;
                band = Band(mode, start, pt);
                overlay.ShowRect(band);
            }
            return false;
        case Step::Move:
            if (started) {
                band = Band(mode, start, pt);
                overlay.ShowRect(band);
            }
            return false;
        case Step::Release:
            if (!started)
                return false;
            band = Band(mode, start, pt);
            done = true;
            return true;
        case Step::Cancel:
            return true;
        }
        return false;
    });
    return done ? band : CRect();
}
} // namespace

CRect TrackRubberBand(QWidget* window, int mode, const CRect& bounds)
{
    if (AnotherHoldsMouse(window))
        return {};
    return RunBand(window, mode, false, CPoint(), bounds, Qt::CrossCursor);
}

CRect TrackRubberBandFrom(QWidget* window, CPoint start, const CRect& bounds)
{
    if (AnotherHoldsMouse(window))
        return {};
    return RunBand(window, 2, true, start, bounds, Qt::CrossCursor);
}

bool PickPointInRect(QWidget* window, CPoint& point, const CRect& bounds)
{
    if (AnotherHoldsMouse(window))
        return false;
    bool picked = false;
    Loop(window, BoundsIn(window, bounds), Qt::UpArrowCursor, [&](Step step, CPoint pt) {
        if (step == Step::Press) {
            point = pt;
            picked = true;
        }
        return step == Step::Press || step == Step::Cancel;
    });
    return picked;
}

CPoint PickPointWithMouse(QWidget* window, const CRect& bounds)
{
    CPoint pt;
    return PickPointInRect(window, pt, bounds) ? pt : CPoint(-1, -1);
}

bool TrackFocusRectDrag(QWidget* window, CRect& rect, const CRect& bounds)
{
    if (AnotherHoldsMouse(window))
        return false;
    const CRect b = BoundsIn(window, bounds);
    CPoint last = PointerIn(window);
    last = CPoint(std::clamp(last.x, b.left, b.right - 1), std::clamp(last.y, b.top, b.bottom - 1));
    CRect moving = rect;
    Feedback overlay(window);
    overlay.ShowRect(moving);
    bool dropped = false;
    Loop(window, b, Qt::ArrowCursor, [&](Step step, CPoint pt) {
        if (step == Step::Move || step == Step::Release) {
            moving.OffsetRect(pt.x - last.x, pt.y - last.y);
            last = pt;
            overlay.ShowRect(moving);
        }
        dropped = step == Step::Release;
        return step == Step::Release || step == Step::Cancel;
    });
    if (dropped)
        rect = moving;
    return dropped;
}

bool TrackXorLineDrag(QWidget* window, CPoint anchor, CPoint& end, const CRect& bounds)
{
    if (AnotherHoldsMouse(window))
        return false;
    Feedback overlay(window);
    bool dropped = false;
    Loop(window, BoundsIn(window, bounds), Qt::CrossCursor, [&](Step step, CPoint pt) {
        if (step == Step::Move)
            overlay.ShowLine(anchor, pt);
        if (step == Step::Release) {
            end = pt;
            dropped = true;
        }
        return step == Step::Release || step == Step::Cancel;
    });
    return dropped;
}
