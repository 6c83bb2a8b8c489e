// The small square handle at the lower-right corner of a circuit's layout, by which the
// user resizes the layout area. Its position is the square's lower-right corner.
#pragma once

#include "views/ViewItem.h"

class CDiagramLayoutBox : public CViewItem {
public:
    CDiagramLayoutBox() = default;

    CRect GetRect() const override { return CRect(x - size, y - size, x, y); }
    // A rectangle in the DC's present pen and brush.
    void Draw(CDC& dc, int index) override;
    // Moves the box by a drag's movement, its corner kept within limits (client
    // coordinates of a view scrolled to scroll); false when that leaves it where it was.
    bool MoveBy(CSize moved, const CRect& limits, CPoint scroll);

    std::int32_t size = 10;
};
