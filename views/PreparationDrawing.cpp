/*
 * Draws the bath and electrode shapes with whatever device context the caller passes.
 */
#include "views/PreparationDrawing.h"

void DrawBath(CDC& dc, const CRect& bath, COLORREF water)
{
    dc.SelectObject(CPen());
    dc.SelectObject(CBrush(water));
    dc.Rectangle(bath);
    const int rise = bath.Height() / 6;
    // This pen stays selected on return, so a DrawElectrode that follows directly draws in 3 px
    // black.
    dc.SelectObject(CPen(PS_SOLID, 3, RGB(0, 0, 0)));
    dc.MoveTo(bath.left, bath.top - rise);
    dc.LineTo(bath.left, bath.bottom);
    dc.LineTo(bath.right, bath.bottom);
    dc.LineTo(bath.right, bath.top - rise);
}

void DrawElectrode(CDC& dc, const CRect& frame)
{
    dc.MoveTo(frame.left, frame.top);
    dc.LineTo((frame.left + frame.right) / 2, frame.bottom);
    dc.LineTo(frame.right, frame.top);
}
