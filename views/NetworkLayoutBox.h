// The small square handle at the lower-right corner of a circuit's layout, by which the
// user resizes the layout area. Its position is the square's lower-right corner.
#pragma once

#include "views/ViewItem.h"

class QWidget;

class CNetworkLayoutBox : public CViewItem {
public:
    CNetworkLayoutBox() = default;

    CRect GetRect() const override { return CRect(x - size, y - size, x, y); }
    // A rectangle in the DC's present pen and brush.
    void Draw(CDC& dc, int index) override;
    // When the client point lies on the box, moves it with the mouse, its corner kept
    // within limits (client coordinates), and returns true with the box at its new
    // place if it moved. False, and nothing moved, when the point missed it or the move
    // was cancelled.
    bool Track(QWidget* view, CPoint client, const CRect& limits, CPoint scroll);

    std::int32_t size = 10;
};
