// Modal mouse-capture loops: each grabs the mouse, runs its own event loop until the
// drag ends and returns the result. Where the cursor would be confined to a bounding
// rectangle of the window (the whole client area when all four bounds are 0), the
// tracked point is clamped to it instead. Each returns at once with an empty result
// while another window holds the mouse.
#pragma once

#include "platform/Types.h"

class QWidget;

// A band that starts where the left button goes down: mode 0 a vertical band 10 pixels
// wide, 1 a horizontal band 10 pixels high, else a free rectangle. Empty when cancelled.
CRect TrackRubberBand(QWidget* window, int mode, const CRect& bounds = {});
// A band from start to the pointer. Empty when cancelled.
CRect TrackRubberBandFrom(QWidget* window, CPoint start, const CRect& bounds = {});
// A left click gives its point (true); Escape or the right button false.
bool PickPointInRect(QWidget* window, CPoint& point, const CRect& bounds = {});
// The clicked point, or (-1, -1).
CPoint PickPointWithMouse(QWidget* window, const CRect& bounds = {});
// The rectangle follows the pointer while the left button is held: true with the moved
// rectangle on release, false (unchanged) when cancelled.
bool TrackFocusRectDrag(QWidget* window, CRect& rect, const CRect& bounds = {});
// A rubber line from anchor to the pointer: true with the end point on release.
bool TrackXorLineDrag(QWidget* window, CPoint anchor, CPoint& end, const CRect& bounds = {});
