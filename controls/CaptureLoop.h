// A modal mouse-capture loop: grabs the mouse and the keyboard for one window, runs its
// own event loop and turns that window's mouse and key input into steps for a handler,
// until the handler says the drag is over. Points are in the window's client
// coordinates, clamped to a rectangle (where the cursor would have been confined). Only
// the window's own events are filtered. Tests post the input to the window before the
// loop starts.
#pragma once

#include "platform/Types.h"

#include <QCursor>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class CDC;
class QMouseEvent;

// Escape, the right button and a window that goes away all cancel.
enum class CaptureStep { Press, Move, Release, Cancel };

class CCaptureLoop : public QObject {
public:
    // Returns true when the loop is to end.
    using Handler = std::function<bool(CaptureStep, CPoint)>;

    CCaptureLoop(QWidget* window, const CRect& clamp, Handler handler);
    void Run(const QCursor& cursor);
    // The keyboard modifiers of the input last handed to the handler.
    Qt::KeyboardModifiers Modifiers() const { return m_modifiers; }

    // Whether a window other than window holds the mouse (or there is no window): the
    // loops then return at once.
    static bool AnotherHoldsMouse(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Feed(QMouseEvent* e);
    void Deliver(CaptureStep step, CPoint pt);

    QPointer<QWidget> m_window;
    CRect m_clamp;
    Handler m_handler;
    QEventLoop m_loop;
    Qt::KeyboardModifiers m_modifiers;
    bool m_done = false;
};

// Paints a loop's feedback (rubber lines, moving outlines) over the window and its
// children from the loop's own state, through a DC whose raster operations act on what
// the window shows; takes no input. Its widget is a child of the window, so it goes
// with the window should that be destroyed during the drag.
class CTrackerOverlay {
public:
    using Painter = std::function<void(CDC&)>;
    CTrackerOverlay(QWidget* window, Painter paint);
    ~CTrackerOverlay();
    CTrackerOverlay(const CTrackerOverlay&) = delete;
    CTrackerOverlay& operator=(const CTrackerOverlay&) = delete;
    // The state the painter draws from changed, within changed (client coordinates), or
    // anywhere when it is empty.
    void Update(const CRect& changed = {});

private:
    class Widget;
    QPointer<Widget> m_widget;
};
