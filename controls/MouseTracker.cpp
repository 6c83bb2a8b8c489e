/*
 * Runs modal mouse drags that yield a band, a point, a moved rectangle or the end of a line.
 * Unless the mouse is held elsewhere, a handler goes to Loop; it receives the capture steps with
 * their points and returns true to finish. Results collect in locals captured by reference, which
 * must stay alive until Loop returns. Feedback draws the interim shape through an overlay and is
 * told of each new shape by the handlers.
 */
#include "controls/MouseTracker.h"

#include "controls/CaptureLoop.h"
#include "platform/Gdi.h"

#include <QCursor>
#include <QWidget>
#include <algorithm>

namespace {

using Step = CaptureStep;

// The dotted frame or the line of a loop, drawn by XOR over the window.
class Feedback {
public:
    explicit Feedback(QWidget* window) : m_overlay(window, [this](CDC& dc) { Paint(dc); }) {}

    void ShowRect(const CRect& r)
    {
        const CRect before = Extent();
        m_rect = r;
        m_line = false;
        Repaint(before);
    }
    void ShowLine(CPoint a, CPoint b)
    {
        const CRect before = Extent();
        m_a = a;
        m_b = b;
        m_line = true;
        Repaint(before);
    }

private:
    // Where the feedback lies; only there does the window need painting again.
    CRect Extent() const
    {
        // A line may run in any direction, so its ends are sorted; the +1 takes in the last pixel,
        // as right and bottom are exclusive. A line from (8,3) to (2,9) gives (2,3,9,10), and
        // (1,2,10,11) after inflating.
        CRect r = m_line ? CRect(std::min(m_a.x, m_b.x), std::min(m_a.y, m_b.y), std::max(m_a.x, m_b.x) + 1,
                                 std::max(m_a.y, m_b.y) + 1)
                         : m_rect;
        r.NormalizeRect();
        r.InflateRect(1, 1);
        return r;
    }
    void Repaint(const CRect& before)
    {
        CRect both;
        // The old area is included so that the previous shape is wiped when the new one is drawn.
        both.UnionRect(before, Extent());
        m_overlay.Update(both);
    }

    void Paint(CDC& dc) const
    {
        // XOR with white inverts the pixels below, so the outline shows on black as well as on
        // white; the hollow brush leaves the inside alone.
        dc.SetROP2(R2_XORPEN);
        dc.SelectObject(CPen(m_line ? PS_SOLID : PS_DOT, 1, RGB(255, 255, 255)));
        dc.SelectObject(CBrush::Hollow());
        if (m_line) {
            dc.MoveTo(m_a);
            dc.LineTo(m_b);
        } else if (!m_rect.IsRectEmpty()) {
            dc.Rectangle(m_rect);
        }
    }

    CRect m_rect;
    CPoint m_a, m_b;
    bool m_line = false;
    // Declared last, so that the shape members read by its paint callback are built before it and
    // destroyed after it.
    CTrackerOverlay m_overlay;
};

bool AnotherHoldsMouse(QWidget* window)
{
    return CCaptureLoop::AnotherHoldsMouse(window);
}

CRect BoundsIn(QWidget* window, const CRect& bounds)
{
    // Only four zeros mean the whole client area; any other rectangle, even an empty one, is
    // passed on as it is.
    if (bounds.left == 0 && bounds.top == 0 && bounds.right == 0 && bounds.bottom == 0)
        return CRect::From(window->rect());
    return bounds;
}

CPoint PointerIn(QWidget* window)
{
    return CPoint::From(window->mapFromGlobal(QCursor::pos()));
}

void Loop(QWidget* window, const CRect& clamp, Qt::CursorShape cursor, CCaptureLoop::Handler handler)
{
    CCaptureLoop loop(window, clamp, std::move(handler));
    loop.Run(QCursor(cursor));
}

CRect Ordered(CRect r)
{
    r.NormalizeRect();
    return r;
}

} // namespace

namespace {
// Start (100,20) and pointer (140,80) give (95,20,105,80) in mode 0, where the pointer's x is
// ignored, and (100,15,140,25) in mode 1, where its y is. Ordering the result lets the drag go up
// or left.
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
            // Without a given start the band waits for a press, and moves or releases before it
            // are ignored. With one, a press changes nothing.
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
    // Only a release sets done, so a cancelled drag drops the band already drawn.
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
        // The press itself ends the pick, without waiting for the release. On cancel the caller's
        // point keeps its value.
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
    // The loop reports clamped points, so the starting point is clamped alike; otherwise a pointer
    // outside the bounds would make the rectangle jump at the first move. The bounds must be at
    // least one pixel wide and high for std::clamp.
    last = CPoint(std::clamp(last.x, b.left, b.right - 1), std::clamp(last.y, b.top, b.bottom - 1));
    CRect moving = rect;
    Feedback overlay(window);
    overlay.ShowRect(moving);
    bool dropped = false;
    Loop(window, b, Qt::ArrowCursor, [&](Step step, CPoint pt) {
        if (step == Step::Move || step == Step::Release) {
            // The rectangle moves by the pointer's change since the last step: (20,20) to (25,18)
            // shifts it by (5,-2). Only the pointer is kept in bounds, so the rectangle may reach
            // past them.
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
        // The end point is written on release alone; a cancelled drag leaves the caller's point as
        // it was.
        if (step == Step::Release) {
            end = pt;
            dropped = true;
        }
        return step == Step::Release || step == Step::Cancel;
    });
    return dropped;
}
