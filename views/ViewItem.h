// What a view draws and lets the user pick and drag. Every kind of add-in a view shows
// (annotations, images, trace labels, cursors, the elements of the circuit diagrams) is
// a CViewItem: its stored record (modelbase/AddIn.h) plus its drawing and its drag
// feedback. The functions below are a view's side of a list of them; a view runs them
// from its own mouse and key events:
//  - DrawItems paints a list from index 0 up, so its last item lies on top; views draw
//    into their backing image (platform/BackingImage.h).
//  - ItemAt picks the top-most item under a client point.
//  - On a left press the view asks BeginItemDrag (or a drag of its own kind) for a
//    drag, hands it the mouse moves and the release (or Escape), repaints what the drag
//    reports and paints its feedback over its picture in its paint event.
//  - The selection keys deselect, delete or nudge the selected items and repaint.
// A view's armed picks (place, pick, connect) are drags of the same kind that outlive
// the button (views/DiagramEditor.h).
//
// Items lie in layout coordinates; "client" points are what the user sees in the view,
// scrolled to `scroll` (layout = client + scroll).
#pragma once

#include "modelbase/AddIn.h"
#include "platform/Types.h"

#include <memory>

class CDC;
class QWidget;

// The program's move cursor, shown over items that can be dragged.
constexpr int IDC_MOVE_ADDIN = 359;

class CViewItem : public CAddIn {
    DECLARE_DYNAMIC(CViewItem)
public:
    // Paints the item; index is its place in its list. Nothing by default.
    virtual void Draw(CDC& dc, int index);
    // Where the feedback of a drag that has moved the item by `moved` lies (client
    // coordinates): by default its rectangle, moved.
    virtual CRect DragFeedbackRect(CSize moved, CPoint scroll) const;
    // Paints that feedback over the view: by default a focus rectangle.
    virtual void DrawDragFeedback(CDC& dc, const CRect& feedback) const;
    // The drop of a drag that moved the item by `moved`: by default the top-left corner
    // of its hit rectangle goes where the mouse moved it.
    virtual void DropBy(CSize moved);
};

// One drag run by a view's mouse events. Points are client coordinates.
class CAddInDrag {
public:
    virtual ~CAddInDrag() = default;
    // The pointer moved. Returns where the feedback changed (to repaint from the view's
    // picture as it is; the picture itself did not change).
    virtual CRect MoveTo(CPoint pt) = 0;
    // The left button went up: the drag is applied. Returns what changed (to draw
    // again), the feedback included.
    virtual CRect Drop(CPoint pt) = 0;
    // Escape, the right button or a lost capture: nothing moves. Returns where the
    // feedback was.
    virtual CRect Cancel() = 0;
    // Paints the feedback over the view.
    virtual void DrawFeedback(CDC& dc) const = 0;
    // Whether the drop changed what the document stores (the view then marks it modified).
    virtual bool DropChanged() const { return true; }
    // Whether the left button's release ends the drag. A drag that outlives its button (an
    // armed pick waiting for its clicks) is handed the left presses instead, and ends at
    // the one Press accepts: the view then drops it there.
    virtual bool EndsAtRelease() const { return true; }
    virtual bool Press(CPoint /*pt*/, bool /*ctrl*/) { return false; }
    int CursorId() const { return IDC_MOVE_ADDIN; }
};

// The drag of one item: its feedback follows the mouse, clamped to the clip rectangle,
// and the drop applies the mouse's movement. Should the item leave its list during the
// drag, nothing moves and the feedback goes.
class CViewItemDrag : public CAddInDrag {
public:
    CViewItemDrag(const CAddInList& list, CViewItem* item, CPoint press, const CRect& clip, CPoint scroll);
    CRect MoveTo(CPoint pt) override;
    CRect Drop(CPoint pt) override;
    CRect Cancel() override { return m_feedback; }
    void DrawFeedback(CDC& dc) const override;

protected:
    // Moves what the drag moves (the item's DropBy here); returns what changed.
    virtual CRect Apply(CSize moved);
    const CAddInList& List() const { return m_list; }
    CViewItem* Item() const { return m_item; }
    CPoint Scroll() const { return m_scroll; }

private:
    bool Gone() const { return m_list.IndexOf(m_item) < 0; }

    const CAddInList& m_list;
    CViewItem* m_item; // not owned; checked before it is used
    CPoint m_press;
    CRect m_clip;
    CPoint m_scroll;
    CRect m_feedback; // where the feedback was last painted
};

// A rectangle moved by an offset (a layout rectangle into client coordinates and back).
CRect Shifted(CRect r, CPoint by);
// The nearest point inside clip (right and bottom exclusive); its top-left corner when
// clip is empty.
CPoint ClampedTo(CPoint p, const CRect& clip);

// Paints the list's view items from index 0 up; other records show nothing.
void DrawItems(CDC& dc, const CAddInList& list);

// The top-most item whose hit rectangle holds the client point, and its index (when
// asked); null, index untouched, when none.
CAddIn* ItemAt(const CAddInList& list, CPoint client, CPoint scroll, int* index = nullptr);

// Starts dragging the first view item (from index 0) that the press hits: it follows the
// mouse, clamped to the clip rectangle, with its feedback; the drop moves it by the
// mouse's movement. Null when the press misses. The item may leave the list during the
// drag: the drop then does nothing.
std::unique_ptr<CAddInDrag> BeginItemDrag(const CAddInList& list, CPoint press, const CRect& clip, CPoint scroll);

// The selection on a view; each repaints what changed (a null view repaints nothing)
// and returns whether any item was selected.
bool DeselectItems(CAddInList& list, QWidget* view, CPoint scroll);
bool DeleteSelectedItems(CAddInList& list, QWidget* view, CPoint scroll);
// Direction 1 up, 2 down, 3 left, 4 right.
bool NudgeSelectedItems(CAddInList& list, QWidget* view, int direction, int step, CPoint scroll);
