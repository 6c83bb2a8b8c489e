/*
 * Works out a position for a window next to its anchor in global coordinates, held within the
 * screen's available area.
 */
#include "graphs/ViewOwnedWindow.h"

#include <QScreen>

#include <algorithm>

void PlaceBeside(QWidget* window, const QWidget* anchor)
{
    const QRect at(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const QScreen* screen = anchor->screen();
    const QRect room = screen ? screen->availableGeometry() : at;
    const QSize size = window->frameGeometry().size();
    int x = at.left() - size.width();
    if (x < room.left())
        x = at.left() + at.width();
    // The left limit is applied last, so a window wider than the screen keeps its left edge
    // visible.
    x = std::max(room.left(), std::min(x, room.left() + room.width() - size.width()));
    const int y = std::max(room.top(), std::min(at.top(), room.top() + room.height() - size.height()));
    window->move(x, y);
}
