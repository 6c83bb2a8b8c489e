#include "scope/DatumLine.h"

#include "platform/Gdi.h"
#include "scope/ScopeDisplay.h"

#include <algorithm>
#include <type_traits>

IMPLEMENT_SERIAL(CDatumLine, CAddIn, 1)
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
    ReadoutText(CDC& dc, UINT align)
        : m_dc(dc), m_font(dc.GetCurrentFont()), m_align(dc.SetTextAlign(align)), m_mode(dc.SetBkMode(TRANSPARENT))
    {
        if (ScopeLabelFont)
            dc.SelectObject(*ScopeLabelFont);
    }
    ~ReadoutText()
    {
        m_dc.SelectObject(m_font);
        m_dc.SetTextAlign(m_align);
        m_dc.SetBkMode(m_mode);
    }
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
    return CPoint(std::clamp(p.x, clip.left, std::max(clip.left, clip.right - 1)),
                  std::clamp(p.y, clip.top, std::max(clip.top, clip.bottom - 1)));
}

template <class Line> int FirstLine(const CAddInList& list, CPoint layout, bool byLabel)
{
    for (int i = 0; i < list.GetSize(); ++i) {
        const auto* line = dynamic_cast<const Line*>(list.GetAt(i));
        if (line && (byLabel ? line->GetLabelRect().PtInRect(layout) : line->HitTest(layout.x, layout.y)))
            return i;
    }
    return -1;
}

// A line dragged across the frame, shown as a dotted line until the drop.
class CLineDrag : public CAddInDrag {
public:
    CLineDrag(CAddInList& list, CAddIn* line, bool vertical, bool moveAll, CPoint press, const CRect& clip,
              CSize scroll)
        : m_list(list), m_line(line), m_vertical(vertical), m_moveAll(moveAll), m_press(press), m_clip(clip),
          m_scroll(scroll)
    {
        m_start = vertical ? line->x - scroll.cx + 3 : line->y - scroll.cy + 3;
        m_pos = m_start;
    }

    CRect MoveTo(CPoint pt) override
    {
        const CRect before = FeedbackRect();
        m_pos = m_start + Shift(Clamped(pt, m_clip));
        return Union(before, FeedbackRect());
    }

    CRect Drop(CPoint pt) override
    {
        const CRect feedback = FeedbackRect();
        if (m_list.IndexOf(m_line) < 0)
            return feedback;
        const int d = Shift(Clamped(pt, m_clip));
        CRect changed = Shifted(ScopeFrame, -m_scroll.cx, -m_scroll.cy);
        for (const auto& item : m_list) {
            if (item.get() != m_line && !m_moveAll)
                continue;
            changed = Union(changed, Shifted(item->GetRect(), -m_scroll.cx, -m_scroll.cy));
            item->Offset(m_vertical ? d : 0, m_vertical ? 0 : d);
            changed = Union(changed, Shifted(item->GetRect(), -m_scroll.cx, -m_scroll.cy));
        }
        return Union(changed, feedback);
    }

    CRect Cancel() override { return FeedbackRect(); }

    void DrawFeedback(CDC& dc) const override
    {
        if (m_vertical)
            DragLine(dc, m_pos, ScopeFrame.top - m_scroll.cy, m_pos, ScopeFrame.bottom - m_scroll.cy);
        else
            DragLine(dc, ScopeFrame.left - m_scroll.cx, m_pos, ScopeFrame.right - m_scroll.cx, m_pos);
    }

private:
    int Shift(CPoint pt) const { return m_vertical ? pt.x - m_press.x : pt.y - m_press.y; }
    CRect FeedbackRect() const
    {
        return m_vertical ? CRect(m_pos, ScopeFrame.top - m_scroll.cy, m_pos + 1, ScopeFrame.bottom - m_scroll.cy)
                          : CRect(ScopeFrame.left - m_scroll.cx, m_pos, ScopeFrame.right - m_scroll.cx, m_pos + 1);
    }

    CAddInList& m_list;
    CAddIn* m_line; // not owned; checked before the drop
    bool m_vertical;
    bool m_moveAll;
    CPoint m_press;
    CRect m_clip;
    CSize m_scroll;
    int m_start;
    int m_pos;
};

// A readout slid along its line, shown as a focus rectangle kept within the frame.
class CLabelDrag : public CAddInDrag {
public:
    CLabelDrag(CAddInList& list, CAddIn* line, bool vertical, const CRect& label, CPoint press, const CRect& clip)
        : m_list(list), m_line(line), m_vertical(vertical), m_rect(label), m_last(press), m_clip(clip)
    {
    }

    CRect MoveTo(CPoint pt) override
    {
        const CRect before = m_rect;
        pt = Clamped(pt, m_clip);
        if (m_vertical) {
            m_rect.OffsetRect(0, pt.y - m_last.y);
            m_rect.OffsetRect(0, std::max(0, ScopeFrame.top - m_rect.top));
            m_rect.OffsetRect(0, std::min(0, ScopeFrame.bottom - m_rect.bottom));
        } else {
            m_rect.OffsetRect(pt.x - m_last.x, 0);
            m_rect.OffsetRect(std::max(0, ScopeFrame.left - m_rect.left), 0);
            m_rect.OffsetRect(std::min(0, ScopeFrame.right - m_rect.right), 0);
        }
        m_last = pt;
        return Union(before, m_rect);
    }

    CRect Drop(CPoint pt) override
    {
        MoveTo(pt);
        if (m_list.IndexOf(m_line) < 0)
            return m_rect;
        m_line->param = m_vertical ? m_rect.top - ScopeFrame.top : m_rect.left - ScopeFrame.left;
        return Union(ScopeFrame, m_rect);
    }

    CRect Cancel() override { return m_rect; }
    void DrawFeedback(CDC& dc) const override { dc.DrawFocusRect(m_rect); }

private:
    CAddInList& m_list;
    CAddIn* m_line; // not owned; checked before the drop
    bool m_vertical;
    CRect m_rect; // client coordinates
    CPoint m_last;
    CRect m_clip;
};

} // namespace

CRect CVertDatumLine::GetRect() const
{
    CRect r(x - 1, ScopeFrame.top, x + 9, ScopeFrame.bottom);
    if (ShowTimeFlag)
        r.InflateRect(labelWidth + 3, 0);
    return r;
}

CRect CVertDatumLine::GetHitRect() const
{
    return CRect(x, ScopeFrame.top, x + 7, ScopeFrame.bottom);
}

void CVertDatumLine::GetMargins(int& top, int& bottom, int& left, int& right) const
{
    top = bottom = 0;
    left = right = 3;
}

CRect CVertDatumLine::GetLabelRect() const
{
    const int top = ScopeFrame.top + param;
    return CRect(x, top, x + labelWidth, top + labelHeight);
}

void CVertDatumLine::Draw(CDC& dc, int)
{
    DrawLineAndLabel(dc, ScopeFrame.top + param);
}

void CVertDatumLine::DrawLineAndLabel(CDC& dc, int labelTop)
{
    Line(dc, x + 3, ScopeFrame.top, x + 3, ScopeFrame.bottom);
    if (selected)
        SelectionTick(dc, x, ScopeFrame.top + 1, x + 7, ScopeFrame.top + 1);
    if (!CurrentScopeView || !ShowTimeFlag)
        return;
    ReadoutText text(dc, TA_LEFT | TA_TOP);
    const QString readout = CurrentScopeView->FormatCursorTime(x + 3, 0);
    const CSize extent = dc.GetTextExtent(readout);
    labelWidth = extent.cx;
    labelHeight = extent.cy;
    const int left = x + 3 + labelWidth + 3 < ScopeFrame.right ? x + 6 : x - labelWidth;
    dc.TextOut(left, labelTop, readout);
}

void CVertDatumLine::TrackDrag(int mx, int my, BOOL begin, int scrollX, int scrollY)
{
    if (begin) {
        dragState[0] = mx - (x - scrollX);
        dragState[1] = my - (y - scrollY);
        dragState[3] = scrollY;
    }
    dragState[2] = mx - dragState[0] + 3;
}

void CVertDatumLine::DrawDragFeedback(CDC& dc) const
{
    DragLine(dc, dragState[2], ScopeFrame.top - dragState[3], dragState[2], ScopeFrame.bottom - dragState[3]);
}

CRect CVertDatumLine::DragFeedbackRect() const
{
    return CRect(dragState[2], ScopeFrame.top - dragState[3], dragState[2] + 1, ScopeFrame.bottom - dragState[3]);
}

CRect CHorzDatumLine::GetRect() const
{
    CRect r(ScopeFrame.left, y - 1, ScopeFrame.right, y + 9);
    if (ShowValueFlag)
        r.InflateRect(0, labelHeight + 5);
    return r;
}

CRect CHorzDatumLine::GetHitRect() const
{
    return CRect(ScopeFrame.left, y, ScopeFrame.right, y + 7);
}

void CHorzDatumLine::GetMargins(int& top, int& bottom, int& left, int& right) const
{
    top = bottom = 3;
    left = right = 0;
}

CRect CHorzDatumLine::GetLabelRect() const
{
    const int left = ScopeFrame.left + param;
    return CRect(left, y - labelHeight, left + labelWidth, y);
}

void CHorzDatumLine::Draw(CDC& dc, int)
{
    Line(dc, ScopeFrame.left, y + 3, ScopeFrame.right, y + 3);
    if (selected)
        SelectionTick(dc, ScopeFrame.left + 1, y, ScopeFrame.left + 1, y + 7);
    if (!CurrentScopeView || !ShowValueFlag)
        return;
    ReadoutText text(dc, TA_LEFT | TA_BOTTOM);
    const QString readout = CurrentScopeView->CopyCursorValues(y + 3, 0);
    const CSize extent = dc.GetTextExtent(readout);
    labelWidth = extent.cx;
    labelHeight = extent.cy;
    const int bottom = y - labelHeight - 2 >= ScopeFrame.top ? y - 2 : y + labelHeight + 8;
    dc.TextOut(ScopeFrame.left + param, bottom, readout);
}

void CHorzDatumLine::TrackDrag(int mx, int my, BOOL begin, int scrollX, int scrollY)
{
    if (begin) {
        dragState[0] = mx - (x - scrollX);
        dragState[1] = my - (y - scrollY);
        dragState[3] = scrollX;
    }
    dragState[2] = my - dragState[1] + 3;
}

void CHorzDatumLine::DrawDragFeedback(CDC& dc) const
{
    DragLine(dc, ScopeFrame.left - dragState[3], dragState[2], ScopeFrame.right - dragState[3], dragState[2]);
}

CRect CHorzDatumLine::DragFeedbackRect() const
{
    return CRect(ScopeFrame.left - dragState[3], dragState[2], ScopeFrame.right - dragState[3], dragState[2] + 1);
}

void CMeasureCursor::Draw(CDC& dc, int)
{
    const CPen old = dc.SelectObject(CPen(PS_SOLID, 1, colour));
    // The blue cursor's readout sits a line lower, so that the two do not overlap.
    DrawLineAndLabel(dc, ScopeFrame.top + 20 + (colour == kBlue ? labelHeight : 0));
    dc.SelectObject(old);
}

void CThreshCursor::Draw(CDC& dc, int)
{
    const CPen old = dc.SelectObject(CPen(PS_SOLID, 1, colour));
    Line(dc, ScopeFrame.left, y + 3, ScopeFrame.right, y + 3);
    dc.SelectObject(old);
}

CAddIn* HitTestVertAddIns(const CAddInList& list, int& index, int px, int py, int scrollX, int scrollY)
{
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
    return std::make_unique<CLineDrag>(list, list.GetAt(i), vertical, moveAll != 0, CPoint(px, py), clipRect,
                                       CSize(scrollX, scrollY));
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
