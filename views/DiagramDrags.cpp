/*
 * Follows the pointer with a dotted rectangle, a band or a line and runs a callback at the drop.
 * MoveTo, Drop and Cancel return a client rectangle to repaint that covers where the feedback was
 * last drawn, so no trace of it stays. These classes change only their own state; edits happen
 * inside the callback, and the rectangle it returns joins the repaint area.
 */
#include "views/DiagramDrags.h"

#include "platform/Gdi.h"

#include <algorithm>

// With bounds from 0 to 100 and a rectangle from 20 to 40 pressed at 25, the limits become 5 and
// 86: at 5 the left edge reaches 0, at 85 the right edge reaches 100.
CMoveRectDrag::CMoveRectDrag(CPoint press, const CRect& start, const CRect& bounds, DropBy drop)
    : m_press(press), m_start(start), m_feedback(start), m_drop(std::move(drop)),
      // The pointer may go only where the whole rectangle stays within the bounds.
      m_confine(bounds.left + (press.x - start.left), bounds.top + (press.y - start.top),
                bounds.right - (start.right - press.x) + 1, bounds.bottom - (start.bottom - press.y) + 1)
{
}

CSize CMoveRectDrag::Moved(CPoint pt) const
{
    return ClampedTo(pt, m_confine) - m_press;
}

CRect CMoveRectDrag::MoveTo(CPoint pt)
{
    const CRect before = m_feedback;
    // Shifted from the start by the whole movement, so steps do not add up.
    m_feedback = Shifted(m_start, CPoint() + Moved(pt));
    return Union(before, m_feedback);
}

CRect CMoveRectDrag::Drop(CPoint pt)
{
    return Finish(Moved(pt));
}

// Drop and Cancel both end here, so the callback also runs on a cancel, with a zero movement.
CRect CMoveRectDrag::Finish(CSize moved)
{
    const CRect changed = m_drop(moved);
    m_bChanged = !changed.IsRectEmpty();
    return Union(changed, m_feedback);
}

void CMoveRectDrag::DrawFeedback(CDC& dc) const
{
    dc.DrawFocusRect(m_feedback);
}

// ---- Rubber band ----

CRubberBandDrag::CRubberBandDrag(CPoint press, const CRect& bounds, DropBand drop)
    : m_press(press), m_bounds(bounds), m_band(press.x, press.y, press.x, press.y), m_drop(std::move(drop))
{
}

CRect CRubberBandDrag::BandTo(CPoint pt) const
{
    const CPoint end = m_bounds.IsRectEmpty() ? pt : ClampedTo(pt, m_bounds);
    CRect band(m_press.x, m_press.y, end.x, end.y);
    band.NormalizeRect();
    return band;
}

// The focus rectangle's pixels lie on the band's edges, right and bottom included.
CRect CRubberBandDrag::Outline(const CRect& band)
{
    return CRect(band.left - 1, band.top - 1, band.right + 2, band.bottom + 2);
}

CRect CRubberBandDrag::MoveTo(CPoint pt)
{
    const CRect before = m_band;
    m_band = BandTo(pt);
    return Union(Outline(before), Outline(m_band));
}

CRect CRubberBandDrag::Drop(CPoint pt)
{
    const CRect before = m_band;
    m_band = BandTo(pt);
    // A band without width or height never reaches the callback.
    const CRect changed = m_band.IsRectEmpty() ? CRect() : m_drop(m_band);
    return Union(changed, Union(Outline(before), Outline(m_band)));
}

void CRubberBandDrag::DrawFeedback(CDC& dc) const
{
    if (!m_band.IsRectEmpty())
        dc.DrawFocusRect(m_band);
}

// ---- Rubber line ----

CRubberLineDrag::CRubberLineDrag(CPoint anchor, CPoint press, DropAt drop)
    : m_anchor(anchor), m_end(press), m_drop(std::move(drop))
{
}

CRect CRubberLineDrag::Feedback() const
{
    CRect r(std::min(m_anchor.x, m_end.x), std::min(m_anchor.y, m_end.y), std::max(m_anchor.x, m_end.x),
            std::max(m_anchor.y, m_end.y));
    // The padding gives even a vertical or horizontal line an area to repaint.
    return CRect(r.left - 2, r.top - 2, r.right + 3, r.bottom + 3);
}

CRect CRubberLineDrag::MoveTo(CPoint pt)
{
    const CRect before = Feedback();
    m_end = pt;
    return Union(before, Feedback());
}

CRect CRubberLineDrag::Drop(CPoint pt)
{
    const CRect before = Feedback();
    m_end = pt;
    const CRect changed = m_drop(pt);
    m_bChanged = !changed.IsRectEmpty();
    return Union(changed, Union(before, Feedback()));
}

// The line inverts what lies under it, so it shows on any colour.
void CRubberLineDrag::DrawFeedback(CDC& dc) const
{
    const int rop = dc.SetROP2(R2_NOT);
    dc.MoveTo(m_anchor);
    dc.LineTo(m_end);
    dc.SetROP2(rop);
}
