/*
 * Draws a layout's resize handle and lets the mouse drag it. Track works in client coordinates and
 * adds the scroll back only when it stores the new corner, so x and y stay as they were on every
 * false return.
 */
#include "views/NetworkLayoutBox.h"

#include "controls/MouseTracker.h"
#include "platform/Gdi.h"

#include <algorithm>

void CNetworkLayoutBox::Draw(CDC& dc, int)
{
    dc.Rectangle(GetRect());
}

bool CNetworkLayoutBox::Track(QWidget* view, CPoint client, const CRect& limits, CPoint scroll)
{
    const CRect start = Shifted(GetRect(), CPoint(-scroll.x, -scroll.y));
    if (!start.PtInRect(client))
        return false;
    CRect rect = start;
    CPoint anchor = client;
    if (!TrackMoveRect(view, anchor, rect, IDC_MOVE_ADDIN, 2) || rect == start)
        return false;
    // std::clamp needs a low bound no greater than the high one; limits from 50 to 30 are
    // therefore treated as 50 to 50.
    const int right = std::clamp(rect.right, limits.left, std::max(limits.left, limits.right));
    const int bottom = std::clamp(rect.bottom, limits.top, std::max(limits.top, limits.bottom));
    if (right == start.right && bottom == start.bottom)
        return false;
    x = right + scroll.x;
    y = bottom + scroll.y;
    return true;
}
