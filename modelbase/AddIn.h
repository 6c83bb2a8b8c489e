// Movable objects drawn on views (annotations, datum lines, cursors, trace labels,
// images, the elements of the network and Wilson-Cowan diagrams) and the owning list
// that keeps them in drawing order.
//
// The interface every view uses. Positions and rectangles are in layout coordinates:
// client pixels plus the view's scroll offset (scrollX, scrollY arguments); a
// rectangle handed back for repainting is in client coordinates.
//  - Draw(dc, index): paints the item; a list paints from index 0 up, so its last item
//    lies on top. Views draw into their backing image (platform/BackingImage.h).
//  - GetRect(): where the item is drawn; GetHitRect(): where a click takes it;
//    HitTest(px, py); the list's HitTest finds the top-most item under a point.
//  - selected: the selection flag. The list deselects, deletes, nudges and aligns the
//    selected items; its operations that take a view ask it to repaint what changed.
//  - SetPos / Offset / MoveCentreTo move an item.
//  - Drags run from the view's own mouse events: on a left-button press the view asks
//    for a drag (CAddInList::BeginDragSelection, CAddIn::BeginTrack, the datum-line drags
//    of the scope); it hands the drag the mouse moves and the release, repaints what the
//    drag reports, and paints DrawFeedback over its picture in its paint event.
//  - Picks whose result the caller needs before it goes on (placing a new item, picking
//    one, connecting two) run a modal capture loop: TrackDragItem, TrackClick,
//    TrackConnection, TrackLine.
#pragma once

#include "platform/Object.h"
#include "platform/Types.h"

#include <QString>
#include <memory>
#include <vector>

class CDC;
class QWidget;

// The program's move cursor, shown over items that can be dragged.
constexpr int IDC_MOVE_ADDIN = 359;

class CAddIn : public CObject {
    DECLARE_SERIAL(CAddIn)
public:
    CAddIn() = default;
    CAddIn(const CAddIn& other) = default;
    explicit CAddIn(const CAddIn* other) : CAddIn(*other) {}
    CAddIn& operator=(const CAddIn& other) = default;
    void Serialize(CArchive& ar) override;

    // Drawing and geometry; the defaults suit an item that shows nothing.
    virtual void Draw(CDC& dc, int index);
    virtual CRect GetRect() const { return CRect(1, 1, 1, 1); }
    virtual CSize GetSize() const { return CSize(1, 1); }
    // How far the item reaches above, below, left and right of the point where the user
    // places it; the default leaves the outputs as they are.
    virtual void GetMargins(int& top, int& bottom, int& left, int& right) const;
    virtual CRect GetDrawRect() const { return GetRect(); }
    virtual CRect GetHitRect() const { return GetRect(); }
    virtual CPoint GetCentre() const;
    virtual void MoveCentreTo(int px, int py);
    virtual void SetPos(int px, int py);
    virtual void Offset(int dx, int dy);

    // Drag feedback, kept in dragState. begin: the item is taken at the mouse point
    // (client coordinates); later calls follow the mouse. The default follows with the
    // item's rectangle.
    virtual void TrackDrag(int mx, int my, BOOL begin, int scrollX, int scrollY);
    // Paints the feedback of the drag so far (client coordinates), over the view.
    virtual void DrawDragFeedback(CDC& dc) const;
    // Where that feedback lies (client coordinates).
    virtual CRect DragFeedbackRect() const;

    bool IsEqual(const CAddIn& other) const;
    bool HitTest(int px, int py) const { return GetHitRect().PtInRect(CPoint(px, py)); }

    // Starts dragging this item when the press (client coordinates) hits it: the item
    // follows the mouse, and the drop moves the top-left corner of its rectangle by the
    // mouse's movement. Null when the press misses.
    std::unique_ptr<class CAddInDrag> BeginTrack(int px, int py, const CRect& clipRect, int scrollX, int scrollY);

    int selected = 0;
    int x = 0;
    int y = 0;
    QString name;  // annotations keep their text here
    int tag = -1;  // a spare word of the owning model
    int param = 0; // a spare word of the subclass
    int dragState[6] = {};

    // Positions stored in files are limited so that the writer's arithmetic (pixels
    // times 4 or 8 in 32 bits) holds for every position read; far beyond any view.
    static constexpr int kMaxStoredX = 1 << 28;
    static constexpr int kMaxStoredY = 1 << 27;
};

// One drag of add-ins, run by the view's mouse events. Points are client coordinates,
// clamped to the drag's clip rectangle.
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
    int CursorId() const { return IDC_MOVE_ADDIN; }
};

class CAddInList : public CObject {
    DECLARE_SERIAL(CAddInList)
public:
    CAddInList();
    ~CAddInList() override;
    void Serialize(CArchive& ar) override;

    int GetSize() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    CAddIn* GetAt(int index) const;        // throws std::out_of_range for a bad index
    int IndexOf(const CAddIn* item) const; // -1 when not held
    void Add(std::unique_ptr<CAddIn> item) { m_items.push_back(std::move(item)); }
    void RemoveAt(int index); // deletes the item; a bad index does nothing
    void RemoveAll() { m_items.clear(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    void DrawAll(CDC& dc);
    // The top-most item whose hit rectangle holds the point plus the scroll offset, and
    // its index; null (index untouched) when none.
    CAddIn* HitTest(int& index, int px, int py, int scrollX, int scrollY) const;
    CRect GetSelectedRect() const;
    CRect GetBoundingRect() const;
    bool DeselectAll(QWidget* view, int scrollX, int scrollY);
    bool DeleteSelected(QWidget* view, int scrollX, int scrollY);
    // Direction 1 up, 2 down, 3 left, 4 right.
    bool NudgeSelected(QWidget* view, int direction, int step, int scrollX, int scrollY);
    std::vector<int> GetSelectedIndices() const;
    bool HasSelection() const;
    void AlignSelectedTops();
    void AlignSelectedLefts();

    // Starts dragging the first item (from index 0) that the press hits; null when none.
    std::unique_ptr<CAddInDrag> BeginDragSelection(int px, int py, const CRect& clipRect, int scrollX, int scrollY);

    // Modal loops (they return at once with their empty result while another window
    // holds the mouse). Points and clip rectangles are client coordinates.
    // Places a new item where the left button goes down, so that it lies wholly within
    // the clip; 1 when placed, 0 (and the item is dropped) on Escape or the right button.
    int TrackDragItem(std::unique_ptr<CAddIn> item, QWidget* view, const CRect& clipRect, int scrollX, int scrollY);
    // The index of the first item a left click hits, -1 for empty space, Escape or the
    // right button; ctrlDown (when given) tells whether Ctrl was held.
    int TrackClick(QWidget* view, const CRect& clipRect, int scrollX, int scrollY, BOOL* ctrlDown = nullptr);
    // A rubber line from one item to another: 1 when both ends are set.
    int TrackConnection(QWidget* view, int* from, int* to, const CRect& clipRect, int scrollX, int scrollY);
    // A rubber line from an item: the item's index; offset gets the line's extent when
    // the button is released. -1 when the press missed.
    int TrackLine(QWidget* view, CSize* offset, const CRect& clipRect, int scrollX, int scrollY);

private:
    int FirstHit(CPoint pt, int scrollX, int scrollY) const;

    std::vector<std::unique_ptr<CAddIn>> m_items;
};
