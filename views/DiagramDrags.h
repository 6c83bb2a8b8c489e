// The drags of a diagram, each run by the view's own mouse events (CAddInDrag,
// views/ViewItem.h): the view starts one on a left press, hands it the moves and the
// release, and Escape, the right button or a lost capture cancel it. Nothing changes
// until the drop; a cancelled drag leaves everything where it was. Client coordinates.
#pragma once

#include "views/ViewItem.h"

#include <functional>

// A dotted rectangle (what a drag moves: an item, the selection, the layout's handle)
// follows the mouse, kept wholly within the bounds; the drop hands the movement to
// `drop`, which returns what it changed (empty when nothing). Cancelled, it drops a
// movement of nothing: a click, which selects the pressed item and moves nothing.
class CMoveRectDrag : public CAddInDrag {
public:
    using DropBy = std::function<CRect(CSize)>;
    CMoveRectDrag(CPoint press, const CRect& start, const CRect& bounds, DropBy drop);
    CRect MoveTo(CPoint pt) override;
    CRect Drop(CPoint pt) override;
    CRect Cancel() override { return Finish(CSize()); }
    void DrawFeedback(CDC& dc) const override;
    bool DropChanged() const override { return m_bChanged; }

private:
    CRect Finish(CSize moved);
    CSize Moved(CPoint pt) const;

    CPoint m_press;
    CRect m_start;
    CRect m_feedback; // where the rectangle was last painted
    DropBy m_drop;
    CRect m_confine; // where the pointer may go
    bool m_bChanged = false;
};

// A rubber band from the press to the pointer, kept within the bounds; the drop hands
// the band (normalised) to `drop`.
class CRubberBandDrag : public CAddInDrag {
public:
    using DropBand = std::function<CRect(const CRect&)>;
    CRubberBandDrag(CPoint press, const CRect& bounds, DropBand drop);
    CRect MoveTo(CPoint pt) override;
    CRect Drop(CPoint pt) override;
    CRect Cancel() override { return Outline(m_band); }
    void DrawFeedback(CDC& dc) const override;
    bool DropChanged() const override { return false; } // a selection is not stored

private:
    CRect BandTo(CPoint pt) const;
    static CRect Outline(const CRect& band);

    CPoint m_press;
    CRect m_bounds;
    CRect m_band;
    DropBand m_drop;
};

// A rubber line from an anchor to the pointer (a connexion's end on its way to another
// element); the drop hands the end point to `drop`, which returns what it changed.
class CRubberLineDrag : public CAddInDrag {
public:
    using DropAt = std::function<CRect(CPoint)>;
    CRubberLineDrag(CPoint anchor, CPoint press, DropAt drop);
    CRect MoveTo(CPoint pt) override;
    CRect Drop(CPoint pt) override;
    CRect Cancel() override { return Feedback(); }
    void DrawFeedback(CDC& dc) const override;
    bool DropChanged() const override { return m_bChanged; }

private:
    CRect Feedback() const;

    CPoint m_anchor;
    CPoint m_end;
    DropAt m_drop;
    bool m_bChanged = false;
};
