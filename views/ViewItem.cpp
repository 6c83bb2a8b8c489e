/*
 * Draws, picks, drags and edits the items of a view's list. Items keep layout coordinates, so
 * client points have the scroll added before a hit test, and changed rectangles have it subtracted
 * before a repaint. BeginItemDrag makes a CViewItemDrag, which moves only its feedback until Drop
 * applies the whole movement through the item's DropBy.
 */
#include "views/ViewItem.h"

#include "platform/Gdi.h"

#include <QWidget>
#include <algorithm>

IMPLEMENT_DYNAMIC(CViewItem, CAddIn)

CRect Shifted(CRect r, CPoint by)
{
    r.OffsetRect(by.x, by.y);
    return r;
}

CPoint ClampedTo(CPoint p, const CRect& clip)
{
    // The inner max keeps the upper bound from falling below the lower, which std::clamp requires.
    // A clip from 0 to 100 gives at most 99; an empty one from 10 to 10 gives 10.
    return CPoint(std::clamp(p.x, clip.left, std::max(clip.left, clip.right - 1)),
                  std::clamp(p.y, clip.top, std::max(clip.top, clip.bottom - 1)));
}

// The list is held by reference and must outlive the drag, since it is searched for the item
// before each use.
CViewItemDrag::CViewItemDrag(const CAddInList& list, CViewItem* item, CPoint press, const CRect& clip, CPoint scroll)
    : m_list(list), m_item(item), m_press(press), m_clip(clip), m_scroll(scroll),
      m_feedback(item->DragFeedbackRect(CSize(), scroll))
{
}

CRect CViewItemDrag::MoveTo(CPoint pt)
{
    if (Gone())
        return m_feedback;
    const CRect before = m_feedback;
    m_feedback = m_item->DragFeedbackRect(ClampedTo(pt, m_clip) - m_press, m_scroll);
    // Covers the old place as well as the new, so the old feedback is wiped.
    return Union(before, m_feedback);
}

CRect CViewItemDrag::Drop(CPoint pt)
{
    if (Gone())
        return m_feedback;
    return Union(Apply(ClampedTo(pt, m_clip) - m_press), m_feedback);
}

void CViewItemDrag::DrawFeedback(CDC& dc) const
{
    if (!Gone())
        m_item->DrawDragFeedback(dc, m_feedback);
}

CRect CViewItemDrag::Apply(CSize moved)
{
    // Taken before DropBy moves the item, or its old place would not be redrawn.
    const CRect old = m_item->GetRect();
    m_item->DropBy(moved);
    return Shifted(Union(old, m_item->GetRect()), CPoint(-m_scroll.x, -m_scroll.y));
}

void CViewItem::Draw(CDC&, int) {}

CRect CViewItem::DragFeedbackRect(CSize moved, CPoint scroll) const
{
    CRect r = GetRect();
    r.OffsetRect(moved.cx - scroll.x, moved.cy - scroll.y);
    return r;
}

void CViewItem::DrawDragFeedback(CDC& dc, const CRect& feedback) const
{
    dc.DrawFocusRect(feedback);
}

void CViewItem::DropBy(CSize moved)
{
    const CRect corner = GetHitRect();
    SetPos(corner.left + moved.cx, corner.top + moved.cy);
}

void DrawItems(CDC& dc, const CAddInList& list)
{
    for (int i = 0; i < list.GetSize(); ++i)
        if (auto* item = dynamic_cast<CViewItem*>(list.GetAt(i)))
            item->Draw(dc, i);
}

CAddIn* ItemAt(const CAddInList& list, CPoint client, CPoint scroll, int* index)
{
    const int i = list.TopMostAt(CPoint(client.x + scroll.x, client.y + scroll.y));
    if (i < 0)
        return nullptr;
    if (index)
        *index = i;
    return list.GetAt(i);
}

std::unique_ptr<CAddInDrag> BeginItemDrag(const CAddInList& list, CPoint press, const CRect& clip, CPoint scroll)
{
    // FirstAt searches from index 0, whereas ItemAt takes the top-most, so among overlapping items
    // the two can differ.
    const int i = list.FirstAt(CPoint(press.x + scroll.x, press.y + scroll.y));
    auto* item = i < 0 ? nullptr : dynamic_cast<CViewItem*>(list.GetAt(i));
    if (!item)
        return nullptr;
    return std::make_unique<CViewItemDrag>(list, item, press, clip, scroll);
}

bool DeselectItems(CAddInList& list, QWidget* view, CPoint scroll)
{
    // Read before the flags are cleared, while the selection still exists.
    const CRect changed = list.GetSelectedRect();
    const bool any = list.HasSelection();
    for (const auto& item : list)
        item->selected = 0;
    InvalidateRect(view, Shifted(changed, CPoint(-scroll.x, -scroll.y)));
    return any;
}

bool DeleteSelectedItems(CAddInList& list, QWidget* view, CPoint scroll)
{
    const std::vector<int> chosen = list.GetSelectedIndices();
    const CRect changed = list.GetSelectedRect();
    // Highest index first: with 1 and 3 chosen, removing 1 first would shift item 3 to index 2.
    for (auto i = chosen.rbegin(); i != chosen.rend(); ++i)
        list.RemoveAt(*i);
    InvalidateRect(view, Shifted(changed, CPoint(-scroll.x, -scroll.y)));
    return !chosen.empty();
}

bool NudgeSelectedItems(CAddInList& list, QWidget* view, int direction, int step, CPoint scroll)
{
    // Any other direction gives no movement, yet the result still tells whether something was
    // selected.
    const int dx = direction == 3 ? -step : direction == 4 ? step : 0;
    const int dy = direction == 1 ? -step : direction == 2 ? step : 0;
    bool any = false;
    for (const auto& item : list) {
        if (!item->selected)
            continue;
        any = true;
        const CRect old = item->GetRect();
        item->Offset(dx, dy);
        InvalidateRect(view, Shifted(Union(old, item->GetRect()), CPoint(-scroll.x, -scroll.y)));
    }
    return any;
}
