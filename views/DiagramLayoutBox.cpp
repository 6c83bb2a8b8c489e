/*
 * Draws a square and moves it by a drag, clamping its corner in client coordinates and storing it
 * in layout coordinates.
 */
#include "views/DiagramLayoutBox.h"

#include "platform/Gdi.h"

#include <algorithm>

void CDiagramLayoutBox::Draw(CDC& dc, int)
{
    dc.Rectangle(GetRect());
}

bool CDiagramLayoutBox::MoveBy(CSize moved, const CRect& limits, CPoint scroll)
{
    if (moved.cx == 0 && moved.cy == 0)
        return false;
    const CRect start = Shifted(GetRect(), CPoint(-scroll.x, -scroll.y));
    // std::clamp needs ordered bounds, so inverted limits collapse to the left edge; 290 moved by
    // 25 under a limit of 300 gives 300.
    const int right = std::clamp(start.right + moved.cx, limits.left, std::max(limits.left, limits.right));
    const int bottom = std::clamp(start.bottom + moved.cy, limits.top, std::max(limits.top, limits.bottom));
    if (right == start.right && bottom == start.bottom)
        return false;
    x = right + scroll.x;
    y = bottom + scroll.y;
    return true;
}
