#include "views/ItemTracker.h"

#include "controls/CaptureLoop.h"
#include "platform/Gdi.h"

#include <QWidget>
#include <optional>

namespace {
QCursor CursorFor(bool overItem)
{
    return QCursor(overItem ? Qt::SizeAllCursor : Qt::UpArrowCursor);
}

// The rubber line of a connection: it inverts what lies under it.
struct RubberLine {
    bool shown = false;
    CPoint from, to;
    void Paint(CDC& dc) const
    {
        if (!shown)
            return;
        dc.SetROP2(R2_NOT);
        dc.MoveTo(from);
        dc.LineTo(to);
    }
};
} // namespace

ItemTrackResult TrackItems(QWidget* view, const CAddInList& list, ItemTrackMode mode, const CRect& clip, CPoint scroll)
{
    ItemTrackResult result;
    if (CCaptureLoop::AnotherHoldsMouse(view))
        return result;
    const bool clicks = mode == ItemTrackMode::ConnectClicks;
    const bool rubber = mode == ItemTrackMode::Connect || mode == ItemTrackMode::Line || clicks;
    auto hit = [&](CPoint pt) { return list.FirstAt(CPoint(pt.x + scroll.x, pt.y + scroll.y)); };
    RubberLine line;
    std::optional<CTrackerOverlay> overlay;
    if (rubber)
        overlay.emplace(view, [&line](CDC& dc) { line.Paint(dc); });
    bool pressed = false;
    CCaptureLoop* running = nullptr;
    CCaptureLoop loop(view, clip, [&](CaptureStep step, CPoint pt) {
        if (clicks && step == CaptureStep::Press) {
            const int item = hit(pt);
            if (item < 0)
                return false;
            if (!pressed) {
                pressed = true;
                result.from = item;
                result.press = pt;
                line.from = list.GetAt(item)->GetCentre() - CSize(scroll.x, scroll.y);
                return false;
            }
            result.done = true;
            result.to = item;
            result.release = pt;
            return true;
        }
        switch (step) {
        case CaptureStep::Press:
            result.done = true;
            result.press = pt;
            if (mode == ItemTrackMode::Place)
                return true;
            result.from = hit(pt);
            if (mode == ItemTrackMode::Pick || result.from < 0) {
                result.ctrl = result.from >= 0 && running->Modifiers().testFlag(Qt::ControlModifier);
                return true;
            }
            result.done = false;
            pressed = true;
            line.from = list.GetAt(result.from)->GetCentre() - CSize(scroll.x, scroll.y);
            return false;
        case CaptureStep::Move:
            if (pressed) {
                line.to = pt;
                line.shown = true;
                overlay->Update();
            }
            if ((!pressed && mode != ItemTrackMode::Place) || clicks)
                view->grabMouse(CursorFor(hit(pt) >= 0));
            return false;
        case CaptureStep::Release:
            if (!pressed || clicks)
                return false;
            result.done = true;
            result.release = pt;
            if (mode == ItemTrackMode::Connect)
                result.to = hit(pt);
            else
                result.extent = pt - line.from;
            return true;
        case CaptureStep::Cancel:
            return true;
        }
        return false;
    });
    running = &loop;
    loop.Run(CursorFor(false));
    return result;
}

bool PlaceItem(CAddInList& list, std::unique_ptr<CAddIn> item, QWidget* view, const CRect& clip, CPoint scroll)
{
    if (!item)
        return false;
    int top = 0, bottom = 0, left = 0, right = 0;
    item->GetMargins(top, bottom, left, right);
    // The whole item stays inside the clip.
    const CRect inner(clip.left + left, clip.top + top, clip.right - right, clip.bottom - bottom);
    const ItemTrackResult placed = TrackItems(view, list, ItemTrackMode::Place, inner, scroll);
    if (!placed.done)
        return false;
    item->SetPos(placed.press.x + scroll.x - left, placed.press.y + scroll.y - top);
    CRect r = item->GetRect();
    r.OffsetRect(-scroll.x, -scroll.y);
    InvalidateRect(view, r);
    list.Add(std::move(item));
    return true;
}
