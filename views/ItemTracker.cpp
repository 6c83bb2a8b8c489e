/*
 * Runs a modal loop in which mouse moves only change the cursor, and a left press records the item
 * under it and ends the pick. The callback returns true to end the loop; a cancel does so with the
 * result still at its defaults.
 */
#include "views/ItemTracker.h"

#include "controls/CaptureLoop.h"

#include <QWidget>

namespace {
QCursor CursorFor(bool overItem)
{
    return QCursor(overItem ? Qt::SizeAllCursor : Qt::UpArrowCursor);
}
} // namespace

ItemTrackResult TrackItems(QWidget* view, const CAddInList& list, const CRect& clip, CPoint scroll)
{
    ItemTrackResult result;
    if (CCaptureLoop::AnotherHoldsMouse(view))
        return result;
    // Items are stored in unscrolled coordinates: client y = 40 with a scroll of 200 is tested at
    // 240.
    auto hit = [&](CPoint pt) { return list.FirstAt(CPoint(pt.x + scroll.x, pt.y + scroll.y)); };
    CCaptureLoop* running = nullptr;
    CCaptureLoop loop(view, clip, [&](CaptureStep step, CPoint pt) {
        switch (step) {
        case CaptureStep::Press:
            result.done = true;
            result.press = pt;
            result.from = hit(pt);
            result.ctrl = result.from >= 0 && running->Modifiers().testFlag(Qt::ControlModifier);
            return true;
        case CaptureStep::Move:
            view->grabMouse(CursorFor(hit(pt) >= 0));
            return false;
        case CaptureStep::Release:
            return false;
        case CaptureStep::Cancel:
            return true;
        }
        return false;
    });
    // The press step reads the modifiers through this pointer, so it has to be set before Run.
    running = &loop;
    loop.Run(CursorFor(false));
    return result;
}
