// The cursors of the scope: vertical (time) and horizontal (value) datum lines with their
// readouts, the red and blue measurement cursors, and the threshold cursor. Their
// position x (or y) is 3 pixels left of (above) the line itself; the readout sits
// `param` pixels along the line from the frame's edge. They span the frame of the view
// that shows them, which lends them its display (LendDisplay) with its readouts and
// label font; the show flags are the program's (modelbase/AppState.h).
//
// Besides the item interface (views/ViewItem.h), the scope view hit-tests readouts and
// starts the drags of lines and readouts with the functions at the end.
#pragma once

#include "scope/ScopeDisplay.h"
#include "views/ViewItem.h"

#include <memory>

class CDatumLine : public CViewItem, public CScopeDisplayUser {
    DECLARE_SERIAL(CDatumLine)
public:
    CDatumLine() { param = 10; }
    // The frame of the view that shows the line; empty while no view does.
    CRect Frame() const;
};

class CVertDatumLine : public CDatumLine {
    DECLARE_SERIAL(CVertDatumLine)
public:
    CVertDatumLine() = default;
    void Draw(CDC& dc, int index) override;
    CRect GetRect() const override;
    CRect GetHitRect() const override;
    void GetMargins(int& top, int& bottom, int& left, int& right) const override;
    // A dragged line shows as a dotted line across the frame.
    CRect DragFeedbackRect(CSize moved, CPoint scroll) const override;
    void DrawDragFeedback(CDC& dc, const CRect& feedback) const override;
    // Where the readout lies (layout coordinates), as hit-tests take it.
    CRect GetLabelRect() const;

    int labelWidth = 100;
    int labelHeight = 0;

protected:
    // The line and its selection tick; the readout when the view shows times.
    void DrawLineAndLabel(CDC& dc, int labelTop);
};

class CHorzDatumLine : public CDatumLine {
    DECLARE_SERIAL(CHorzDatumLine)
public:
    CHorzDatumLine() = default;
    void Draw(CDC& dc, int index) override;
    CRect GetRect() const override;
    CRect GetHitRect() const override;
    void GetMargins(int& top, int& bottom, int& left, int& right) const override;
    CRect DragFeedbackRect(CSize moved, CPoint scroll) const override;
    void DrawDragFeedback(CDC& dc, const CRect& feedback) const override;
    CRect GetLabelRect() const;

    int labelWidth = 0;
    int labelHeight = 0;
};

// The red or blue cursor of the measurement window: a vertical line in its own colour,
// with its readout near the top of the frame (the blue one's a line lower).
class CMeasureCursor : public CVertDatumLine {
    DECLARE_SERIAL(CMeasureCursor)
public:
    CMeasureCursor() = default;
    void Draw(CDC& dc, int index) override;
    COLORREF colour = 0;
};

// The threshold level of the timing analysis: a horizontal line, no readout.
class CThreshCursor : public CHorzDatumLine {
    DECLARE_SERIAL(CThreshCursor)
public:
    CThreshCursor() = default;
    void Draw(CDC& dc, int index) override;
    COLORREF colour = 0;
};

// The scope data's two lists of cursors.
class CVertDatumList : public CAddInList {
    DECLARE_SERIAL(CVertDatumList)
public:
    CVertDatumList() = default;
};

class CHorzDatumList : public CAddInList {
    DECLARE_SERIAL(CHorzDatumList)
public:
    CHorzDatumList() = default;
};

// Lends a view's display to every cursor and label of a list (null takes it back): a
// view does so whenever it lays itself out or adds to the list.
void LendDisplay(const CAddInList& list, const CScopeDisplay* display);

// The first line (from index 0) whose readout holds the point plus scroll, and its index;
// null when none. Items that are not lines of the kind are passed over.
CAddIn* HitTestVertAddIns(const CAddInList& list, int& index, int px, int py, int scrollX, int scrollY);
CAddIn* HitTestHorzAddIns(const CAddInList& list, int& index, int px, int py, int scrollX, int scrollY);

// Drags of a line across the frame: the first line whose hit rectangle holds the press
// is taken (index tells which); the drop moves it, or with moveAll every line of the
// list, by the mouse's movement, and reports the frame for repainting. Null when the
// press misses.
std::unique_ptr<CAddInDrag> DragVertAddInXor(CAddInList& list, int* index, BOOL moveAll, int px, int py,
                                             const CRect& clipRect, int scrollX, int scrollY);
std::unique_ptr<CAddInDrag> DragHorzAddInXor(CAddInList& list, int* index, BOOL moveAll, int px, int py,
                                             const CRect& clipRect, int scrollX, int scrollY);
// Drags of a readout along its line, kept within the frame; the drop sets the line's
// readout offset (param). Null when the press misses every readout.
std::unique_ptr<CAddInDrag> DragVertAddInFocus(CAddInList& list, int px, int py, const CRect& clipRect, int scrollX,
                                               int scrollY);
std::unique_ptr<CAddInDrag> DragHorzAddInFocus(CAddInList& list, int px, int py, const CRect& clipRect, int scrollX,
                                               int scrollY);
