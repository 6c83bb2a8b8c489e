/*
 * Draws the scope's cursors with their readouts, finds the cursor under a point, and runs the
 * drags of lines and readouts. A cursor takes its extent from the frame of the display lent to it,
 * so LendDisplay has to come before drawing, hit-testing or dragging; without a display the frame
 * is empty. Drawing a readout measures its text and stores the size in the line, and later
 * rectangles for repainting and hit-tests are built from that stored size. Positions are layout
 * coordinates and mouse points are client coordinates; the two differ by the scroll offset.
 */
#include "scope/DatumLine.h"

#include "modelbase/AppState.h"
#include "platform/Gdi.h"
#include "scope/ScopeDisplay.h"

#include <algorithm>
#include <type_traits>

IMPLEMENT_SERIAL(CDatumLine, CViewItem, 1)
IMPLEMENT_SERIAL(CVertDatumLine, CDatumLine, 1)
IMPLEMENT_SERIAL(CHorzDatumLine, CDatumLine, 1)
IMPLEMENT_SERIAL(CMeasureCursor, CVertDatumLine, 1)
IMPLEMENT_SERIAL(CThreshCursor, CHorzDatumLine, 1)
IMPLEMENT_SERIAL(CVertDatumList, CAddInList, 1)
IMPLEMENT_SERIAL(CHorzDatumList, CAddInList, 1)

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
const CPen kTickPen(PS_SOLID, 2, kBlue);
const CPen kDragPen(PS_DOT, 1, RGB(255, 255, 255));

// Label font, alignment and transparent background for a readout, given back after.
class ReadoutText {
public:
    // Each initialiser saves the old state while setting the new one, since SetTextAlign and
    // SetBkMode return the previous setting. The font is read here, before the body selects
    // another.
    ReadoutText(CDC& dc, UINT align, const QFont* font)
        : m_dc(dc), m_font(dc.GetCurrentFont()), m_align(dc.SetTextAlign(align)), m_mode(dc.SetBkMode(TRANSPARENT))
    {
        // A null font leaves the DC's current font in use.
        if (font)
            dc.SelectObject(*font);
    }
    ~ReadoutText()
    {
        m_dc.SelectObject(m_font);
        m_dc.SetTextAlign(m_align);
        m_dc.SetBkMode(m_mode);
    }
    // A copy would restore the DC a second time, perhaps over a later setting.
    ReadoutText(const ReadoutText&) = delete;
    ReadoutText& operator=(const ReadoutText&) = delete;

private:
    CDC& m_dc;
    QFont m_font;
    UINT m_align;
    int m_mode;
};

void Line(CDC& dc, int x0, int y0, int x1, int y1)
{
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

void SelectionTick(CDC& dc, int x0, int y0, int x1, int y1)
{
    const CPen old = dc.SelectObject(kTickPen);
    Line(dc, x0, y0, x1, y1);
    dc.SelectObject(old);
}

// The dotted line that follows a dragged cursor, inverting what lies under it.
void DragLine(CDC& dc, int x0, int y0, int x1, int y1)
{
    // XOR with white flips the bits of the colour below, so drawing the same line again brings the
    // old pixels back.
    const int rop = dc.SetROP2(R2_XORPEN);
    const CPen old = dc.SelectObject(kDragPen);
    Line(dc, x0, y0, x1, y1);
    dc.SelectObject(old);
    dc.SetROP2(rop);
}

CRect Shifted(CRect r, int dx, int dy)
{
    r.OffsetRect(dx, dy);
    return r;
}

CPoint Clamped(CPoint p, const CRect& clip)
{
    // The right and bottom edges of a rectangle lie outside it, hence the -1. The inner max keeps
    // the upper bound from falling below the lower one, which std::clamp requires: a clip from 0
    // to 0 gives the bounds 0 and 0, not 0 and -1.
    return CPoint(std::clamp(p.x, clip.left, std::max(clip.left, clip.right - 1)),
                  std::clamp(p.y, clip.top, std::max(clip.top, clip.bottom - 1)));
}

CRect FrameOf(const CAddIn* item)
{
    const auto* line = dynamic_cast<const CDatumLine*>(item);
    return line ? line->Frame() : CRect();
}

// The lowest index wins where lines overlap. Items of another type are skipped but still counted,
// so the result is an index into the whole list. The point must already include the scroll offset.
template <class Line> int FirstLine(const CAddInList& list, CPoint layout, bool byLabel)
{
    for (int i = 0; i < list.GetSize(); ++i) {
        const auto* line = dynamic_cast<const Line*>(list.GetAt(i));
        if (line && (byLabel ? line->GetLabelRect().PtInRect(layout) : line->HitTest(layout.x, layout.y)))
            return i;
    }
    return -1;
}

// A line dragged across the frame, shown as its dotted line until the drop, which moves
// it (or every line of its list) across.
class CLineDrag : public CViewItemDrag {
public:
    CLineDrag(const CAddInList& list, CDatumLine* line, bool vertical, bool moveAll, CPoint press, const CRect& clip,
              CPoint scroll)
        : CViewItemDrag(list, line, press, clip, scroll), m_frame(line->Frame()), m_vertical(vertical),
          m_moveAll(moveAll)
    {
    }

protected:
    // Carries out the move and returns the client area to repaint. Only the part of the movement
    // across the line counts: a vertical line ignores moved.cy.
    CRect Apply(CSize moved) override
    {
        const int d = m_vertical ? moved.cx : moved.cy;
        const CPoint scroll = Scroll();
        // Starting from the whole frame and adding each item's rectangle before and after its move
        // also covers readouts that stick out of the frame.
        CRect changed = Shifted(m_frame, -scroll.x, -scroll.y);
        for (const auto& item : List()) {
            if (item.get() != Item() && !m_moveAll)
                continue;
            changed = Union(changed, Shifted(item->GetRect(), -scroll.x, -scroll.y));
            item->Offset(m_vertical ? d : 0, m_vertical ? 0 : d);
            changed = Union(changed, Shifted(item->GetRect(), -scroll.x, -scroll.y));
        }
        return changed;
    }

private:
    CRect m_frame;
    bool m_vertical;
    bool m_moveAll;
};

// A readout slid along its line, shown as a focus rectangle kept within the frame.
class CLabelDrag : public CAddInDrag {
public:
    CLabelDrag(CAddInList& list, CAddIn* line, bool vertical, const CRect& label, CPoint press, const CRect& clip)
        : m_list(list), m_line(line), m_frame(FrameOf(line)), m_vertical(vertical), m_rect(label), m_last(press),
          m_clip(clip)
    {
    }

    CRect MoveTo(CPoint pt) override
    {
        const CRect before = m_rect;
        // m_last takes the clamped pointer even when the frame's edge stopped the readout, so the
        // readout moves again as soon as the mouse turns back.
        pt = Clamped(pt, m_clip);
        if (m_vertical) {
            m_rect.OffsetRect(0, pt.y - m_last.y);
            // Pushes the readout back inside after the move: with the frame from 20 to 300, a top
            // of 15 moves down 5 and a bottom of 310 moves up 10. The second correction wins if
            // the readout is taller than the frame.
            m_rect.OffsetRect(0, std::max(0, m_frame.top - m_rect.top));
            m_rect.OffsetRect(0, std::min(0, m_frame.bottom - m_rect.bottom));
        } else {
            m_rect.OffsetRect(pt.x - m_last.x, 0);
            m_rect.OffsetRect(std::max(0, m_frame.left - m_rect.left), 0);
            m_rect.OffsetRect(std::min(0, m_frame.right - m_rect.right), 0);
        }
        m_last = pt;
        return Union(before, m_rect);
    }

    CRect Drop(CPoint pt) override
    {
        MoveTo(pt);
        // The line may have left the list during the drag, so it is looked up before the pointer
        // is used.
        if (m_list.IndexOf(m_line) < 0)
            return m_rect;
        m_line->param = m_vertical ? m_rect.top - m_frame.top : m_rect.left - m_frame.left;
        return Union(m_frame, m_rect);
    }

    // Leaves param alone; the returned rectangle is where the feedback was last shown.
    CRect Cancel() override { return m_rect; }
    void DrawFeedback(CDC& dc) const override { dc.DrawFocusRect(m_rect); }

private:
    CAddInList& m_list;
    CAddIn* m_line; // not owned; checked before the drop
    CRect m_frame;
    bool m_vertical;
    CRect m_rect; // client coordinates
    CPoint m_last;
    CRect m_clip;
};

} // namespace

CRect CVertDatumLine::GetRect() const
{
    // Covers the line at x + 3 and the tick from x to x + 7. The readout may stand on either side,
    // so both sides grow: a labelWidth of 100 gives x - 104 to x + 112.
    CRect r(x - 1, Frame().top, x + 9, Frame().bottom);
    if (ShowTimeFlag)
        r.InflateRect(labelWidth + 3, 0);
    return r;
}

CRect CVertDatumLine::GetHitRect() const
{
    // A band of 7 pixels with the line in its middle column, so the line can be caught 3 pixels to
    // either side.
    return CRect(x, Frame().top, x + 7, Frame().bottom);
}

void CVertDatumLine::GetMargins(int& top, int& bottom, int& left, int& right) const
{
    top = bottom = 0;
    left = right = 3;
}

CRect CVertDatumLine::GetLabelRect() const
{
    const int top = Frame().top + param;
    return CRect(x, top, x + labelWidth, top + labelHeight);
}

void CVertDatumLine::Draw(CDC& dc, int)
{
    DrawLineAndLabel(dc, Frame().top + param);
}

void CVertDatumLine::DrawLineAndLabel(CDC& dc, int labelTop)
{
    Line(dc, x + 3, Frame().top, x + 3, Frame().bottom);
    if (selected)
        SelectionTick(dc, x, Frame().top + 1, x + 7, Frame().top + 1);
    // The line and tick need no view, but the readout does, because the view turns the position
    // into text.
    if (!m_pDisplay || !m_pDisplay->pView || !ShowTimeFlag)
        return;
    ReadoutText text(dc, TA_LEFT | TA_TOP, m_pDisplay->ScopeLabelFont);
    const QString readout = m_pDisplay->pView->FormatCursorTime(x + 3, 0);
    const CSize extent = dc.GetTextExtent(readout);
    // Kept for GetRect and GetLabelRect. Until a first readout is drawn the height is 0, so the
    // label rectangle is empty.
    labelWidth = extent.cx;
    labelHeight = extent.cy;
    // The readout goes right of the line if it fits, else left. With the frame's right edge at 500
    // and a width of 60, x = 433 gives 499 and puts it at 439; x = 434 gives 500 and puts it at
    // 374.
    const int left = x + 3 + labelWidth + 3 < Frame().right ? x + 6 : x - labelWidth;
    dc.TextOut(left, labelTop, readout);
}

CRect CVertDatumLine::DragFeedbackRect(CSize moved, CPoint scroll) const
{
    // The line's client column after the move: x = 100, scroll 40 and a movement of 15 give 78.
    const int at = x - scroll.x + 3 + moved.cx;
    return CRect(at, Frame().top - scroll.y, at + 1, Frame().bottom - scroll.y);
}

void CVertDatumLine::DrawDragFeedback(CDC& dc, const CRect& feedback) const
{
    DragLine(dc, feedback.left, feedback.top, feedback.left, feedback.bottom);
}

CRect CHorzDatumLine::GetRect() const
{
    // The readout may stand above or below the line, so the rectangle grows both ways.
    CRect r(Frame().left, y - 1, Frame().right, y + 9);
    if (ShowValueFlag)
        r.InflateRect(0, labelHeight + 5);
    return r;
}

CRect CHorzDatumLine::GetHitRect() const
{
    return CRect(Frame().left, y, Frame().right, y + 7);
}

void CHorzDatumLine::GetMargins(int& top, int& bottom, int& left, int& right) const
{
    top = bottom = 3;
    left = right = 0;
}

CRect CHorzDatumLine::GetLabelRect() const
{
    const int left = Frame().left + param;
    return CRect(left, y - labelHeight, left + labelWidth, y);
}

void CHorzDatumLine::Draw(CDC& dc, int)
{
    Line(dc, Frame().left, y + 3, Frame().right, y + 3);
    if (selected)
        SelectionTick(dc, Frame().left + 1, y, Frame().left + 1, y + 7);
    if (!m_pDisplay || !m_pDisplay->pView || !ShowValueFlag)
        return;
    ReadoutText text(dc, TA_LEFT | TA_BOTTOM, m_pDisplay->ScopeLabelFont);
    const QString readout = m_pDisplay->pView->CopyCursorValues(y + 3, 0);
    const CSize extent = dc.GetTextExtent(readout);
    labelWidth = extent.cx;
    labelHeight = extent.cy;
    // The text hangs from its bottom edge. With the frame's top at 20 and a height of 12, y = 34
    // leaves just enough room above and gives 32; y = 33 does not, so the text goes below the line
    // with its bottom at 53.
    const int bottom = y - labelHeight - 2 >= Frame().top ? y - 2 : y + labelHeight + 8;
    dc.TextOut(Frame().left + param, bottom, readout);
}

CRect CHorzDatumLine::DragFeedbackRect(CSize moved, CPoint scroll) const
{
    const int at = y - scroll.y + 3 + moved.cy;
    return CRect(Frame().left - scroll.x, at, Frame().right - scroll.x, at + 1);
}

void CHorzDatumLine::DrawDragFeedback(CDC& dc, const CRect& feedback) const
{
    DragLine(dc, feedback.left, feedback.top, feedback.right, feedback.top);
}

// The readout's place is fixed from the frame's top and ignores param: with a labelHeight of 14,
// red sits at 20 and blue at 34.
void CMeasureCursor::Draw(CDC& dc, int)
{
    const CPen old = dc.SelectObject(CPen(PS_SOLID, 1, colour));
    // The blue cursor's readout sits a line lower, so that the two do not overlap.
    DrawLineAndLabel(dc, Frame().top + 20 + (colour == kBlue ? labelHeight : 0));
    dc.SelectObject(old);
}

// Does not call the base Draw, so there is no selection tick and no readout size is measured.
void CThreshCursor::Draw(CDC& dc, int)
{
    const CPen old = dc.SelectObject(CPen(PS_SOLID, 1, colour));
    Line(dc, Frame().left, y + 3, Frame().right, y + 3);
    dc.SelectObject(old);
}

CAddIn* HitTestVertAddIns(const CAddInList& list, int& index, int px, int py, int scrollX, int scrollY)
{
    // On a miss, index keeps the caller's value.
    const int i = FirstLine<CVertDatumLine>(list, CPoint(px + scrollX, py + scrollY), true);
    if (i < 0)
        return nullptr;
    index = i;
    return list.GetAt(i);
}

CAddIn* HitTestHorzAddIns(const CAddInList& list, int& index, int px, int py, int scrollX, int scrollY)
{
    const int i = FirstLine<CHorzDatumLine>(list, CPoint(px + scrollX, py + scrollY), true);
    if (i < 0)
        return nullptr;
    index = i;
    return list.GetAt(i);
}

namespace {
template <class Line>
std::unique_ptr<CAddInDrag> StartLineDrag(CAddInList& list, int* index, BOOL moveAll, int px, int py,
                                          const CRect& clipRect, int scrollX, int scrollY)
{
    const int i = FirstLine<Line>(list, CPoint(px + scrollX, py + scrollY), false);
    if (i < 0)
        return nullptr;
    if (index)
        *index = i;
    constexpr bool vertical = std::is_base_of_v<CVertDatumLine, Line>;
    // The cast holds because FirstLine has already matched the item's type.
    return std::make_unique<CLineDrag>(list, static_cast<Line*>(list.GetAt(i)), vertical, moveAll != 0, CPoint(px, py),
                                       clipRect, CPoint(scrollX, scrollY));
}

template <class Line>
std::unique_ptr<CAddInDrag> StartLabelDrag(CAddInList& list, int px, int py, const CRect& clipRect, int scrollX,
                                           int scrollY)
{
    const int i = FirstLine<Line>(list, CPoint(px + scrollX, py + scrollY), true);
    if (i < 0)
        return nullptr;
    auto* line = static_cast<Line*>(list.GetAt(i));
    constexpr bool vertical = std::is_base_of_v<CVertDatumLine, Line>;
    return std::make_unique<CLabelDrag>(list, line, vertical, Shifted(line->GetLabelRect(), -scrollX, -scrollY),
                                        CPoint(px, py), clipRect);
}
} // namespace

std::unique_ptr<CAddInDrag> DragVertAddInXor(CAddInList& list, int* index, BOOL moveAll, int px, int py,
                                             const CRect& clipRect, int scrollX, int scrollY)
{
    return StartLineDrag<CVertDatumLine>(list, index, moveAll, px, py, clipRect, scrollX, scrollY);
}

std::unique_ptr<CAddInDrag> DragHorzAddInXor(CAddInList& list, int* index, BOOL moveAll, int px, int py,
                                             const CRect& clipRect, int scrollX, int scrollY)
{
    return StartLineDrag<CHorzDatumLine>(list, index, moveAll, px, py, clipRect, scrollX, scrollY);
}

std::unique_ptr<CAddInDrag> DragVertAddInFocus(CAddInList& list, int px, int py, const CRect& clipRect, int scrollX,
                                               int scrollY)
{
    return StartLabelDrag<CVertDatumLine>(list, px, py, clipRect, scrollX, scrollY);
}

std::unique_ptr<CAddInDrag> DragHorzAddInFocus(CAddInList& list, int px, int py, const CRect& clipRect, int scrollX,
                                               int scrollY)
{
    return StartLabelDrag<CHorzDatumLine>(list, px, py, clipRect, scrollX, scrollY);
}

CRect CDatumLine::Frame() const
{
    // Read through the pointer on each call, so a new layout of the view reaches its lines without
    // updating them.
    return m_pDisplay ? m_pDisplay->ScopeFrame : CRect();
}

void LendDisplay(const CAddInList& list, const CScopeDisplay* display)
{
    // The items keep the bare pointer, so the display must outlive the loan or be taken back with
    // null first.
    for (const auto& item : list)
        if (auto* user = dynamic_cast<CScopeDisplayUser*>(item.get()))
            user->m_pDisplay = display;
}
