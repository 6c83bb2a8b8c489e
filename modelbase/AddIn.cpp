#include "modelbase/AddIn.h"

#include "controls/CaptureLoop.h"
#include "modelbase/ArchiveState.h"
#include "platform/Archive.h"
#include "platform/Gdi.h"
#include "platform/ObArray.h"

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <stdexcept>

IMPLEMENT_SERIAL(CAddIn, CObject, 1)
IMPLEMENT_SERIAL(CAddInList, CObject, 1)

namespace {
// Positions are stored in dialog units of fixed base units, so files are the same on
// every screen.
constexpr int kBaseX = 8;
constexpr int kBaseY = 16;

// Pixels to dialog units: the product in 32 bits, as files were always written, of a
// position kept within the range every reader accepts.
float ToDialogUnits(int pixels, int factor, int base, int limit)
{
    const std::int32_t product = std::clamp(pixels, -limit, limit) * factor;
    return float(product) / float(base);
}

// Dialog units from a file to pixels, truncated toward zero. A value that is no number
// or beyond twice the writer's limit (which rounding never reaches) marks a damaged file.
int ToPixels(float dialogUnits, int base, float scale, int limit)
{
    const float pixels = dialogUnits * float(base) * scale;
    if (!(std::fabs(pixels) < 2.0f * float(limit)))
        throw CArchiveException::BadValue("position of an annotation or picture (dialog units)", dialogUnits,
                                          QStringLiteral("lies beyond any view"));
    return int(pixels);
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

// The drag of one item: it follows the mouse through its TrackDrag feedback, and the
// drop puts a corner of its hit rectangle (or rectangle) where the mouse moved it.
class CItemDrag : public CAddInDrag {
public:
    CItemDrag(const CAddInList* list, CAddIn* item, CPoint press, const CRect& clip, CSize scroll, bool byHitRect)
        : m_list(list), m_item(item), m_press(press), m_clip(clip), m_scroll(scroll), m_byHitRect(byHitRect)
    {
        m_item->TrackDrag(press.x, press.y, TRUE, scroll.cx, scroll.cy);
        m_feedback = m_item->DragFeedbackRect();
    }

    CRect MoveTo(CPoint pt) override
    {
        if (Gone())
            return m_feedback;
        const CRect before = m_feedback;
        pt = Clamped(pt, m_clip);
        m_item->TrackDrag(pt.x, pt.y, FALSE, m_scroll.cx, m_scroll.cy);
        m_feedback = m_item->DragFeedbackRect();
        return Union(before, m_feedback);
    }

    CRect Drop(CPoint pt) override
    {
        const CRect feedback = m_feedback;
        if (Gone())
            return feedback;
        pt = Clamped(pt, m_clip);
        m_item->TrackDrag(m_press.x, m_press.y, FALSE, m_scroll.cx, m_scroll.cy);
        const CRect old = m_item->GetRect();
        const CRect corner = m_byHitRect ? m_item->GetHitRect() : old;
        m_item->SetPos(corner.left + pt.x - m_press.x, corner.top + pt.y - m_press.y);
        const CRect changed = Shifted(Union(old, m_item->GetRect()), -m_scroll.cx, -m_scroll.cy);
        return Union(changed, feedback);
    }

    CRect Cancel() override { return m_feedback; }
    void DrawFeedback(CDC& dc) const override
    {
        if (!Gone())
            m_item->DrawDragFeedback(dc);
    }

private:
    // The item left its list while the drag ran.
    bool Gone() const { return m_list && m_list->IndexOf(m_item) < 0; }

    const CAddInList* m_list; // not owned; checked before the drop
    CAddIn* m_item;           // not owned
    CPoint m_press;
    CRect m_clip;
    CSize m_scroll;
    bool m_byHitRect;
    CRect m_feedback; // where the feedback was last painted
};

QCursor CursorFor(bool overItem)
{
    return QCursor(overItem ? Qt::SizeAllCursor : Qt::UpArrowCursor);
}

} // namespace

void CAddIn::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << std::int32_t(1);
        ar << ToDialogUnits(x, 4, kBaseX, kMaxStoredX);
        ar << ToDialogUnits(y, 8, kBaseY, kMaxStoredY);
        ar << name << std::int32_t(tag) << std::int32_t(param) << std::int32_t(1234);
        return;
    }
    float fx = 0;
    float fy = 0;
    if (IsOldLayout()) {
        ar >> fx >> fy;
        x = ToPixels(fx, kBaseX, 0.25f, kMaxStoredX);
        y = ToPixels(fy, kBaseY, 0.125f, kMaxStoredY);
        ar.ReadInt();
        return;
    }
    const int version = ar.ReadInt();
    CArchive::CheckVersion(version, 1, "CAddIn::Serialize");
    ar >> fx >> fy;
    x = ToPixels(fx, kBaseX, 0.25f, kMaxStoredX);
    y = ToPixels(fy, kBaseY, 0.125f, kMaxStoredY);
    ar >> name;
    tag = ar.ReadInt();
    if (version >= 1)
        param = ar.ReadInt();
    ar.ReadInt();
}

void CAddIn::Draw(CDC&, int) {}

void CAddIn::GetMargins(int&, int&, int&, int&) const {}

CPoint CAddIn::GetCentre() const
{
    const CRect r = GetRect();
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void CAddIn::MoveCentreTo(int px, int py)
{
    const CPoint c = GetCentre();
    Offset(px - c.x, py - c.y);
}

void CAddIn::SetPos(int px, int py)
{
    x = px;
    y = py;
}

void CAddIn::Offset(int dx, int dy)
{
    x += dx;
    y += dy;
}

void CAddIn::TrackDrag(int mx, int my, BOOL begin, int scrollX, int scrollY)
{
    if (begin) {
        const CRect r = Shifted(GetRect(), -scrollX, -scrollY);
        dragState[0] = r.left - mx;
        dragState[1] = r.top - my;
        dragState[4] = r.Width();
        dragState[5] = r.Height();
    }
    dragState[2] = mx;
    dragState[3] = my;
}

CRect CAddIn::DragFeedbackRect() const
{
    const CPoint corner(dragState[2] + dragState[0], dragState[3] + dragState[1]);
    return CRect(corner, CSize(dragState[4], dragState[5]));
}

void CAddIn::DrawDragFeedback(CDC& dc) const
{
    dc.DrawFocusRect(DragFeedbackRect());
}

bool CAddIn::IsEqual(const CAddIn& other) const
{
    return x == other.x && y == other.y && tag == other.tag && param == other.param && name == other.name;
}

std::unique_ptr<CAddInDrag> CAddIn::BeginTrack(int px, int py, const CRect& clipRect, int scrollX, int scrollY)
{
    if (!HitTest(px + scrollX, py + scrollY))
        return nullptr;
    return std::make_unique<CItemDrag>(nullptr, this, CPoint(px, py), clipRect, CSize(scrollX, scrollY), false);
}

CAddInList::CAddInList() = default;
CAddInList::~CAddInList() = default;

CAddIn* CAddInList::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        throw std::out_of_range("add-in index");
    return m_items[size_t(index)].get();
}

int CAddInList::IndexOf(const CAddIn* item) const
{
    for (int i = 0; i < GetSize(); ++i)
        if (m_items[size_t(i)].get() == item)
            return i;
    return -1;
}

void CAddInList::RemoveAt(int index)
{
    if (index >= 0 && index < GetSize())
        m_items.erase(m_items.begin() + index);
}

void CAddInList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << std::int32_t(0);
        WriteObArray(ar, m_items);
        ar << std::int32_t(1234);
        return;
    }
    if (!IsOldLayout())
        CArchive::CheckVersion(ar.ReadInt(), 0, "CAddInList::Serialize");
    m_items.clear();
    // Taken only once the marker after them is read too: a failed read leaves no items.
    std::vector<std::unique_ptr<CAddIn>> read;
    ReadObArray(ar, read);
    ar.ReadInt();
    m_items = std::move(read);
}

void CAddInList::DrawAll(CDC& dc)
{
    for (int i = 0; i < GetSize(); ++i)
        m_items[size_t(i)]->Draw(dc, i);
}

CAddIn* CAddInList::HitTest(int& index, int px, int py, int scrollX, int scrollY) const
{
    for (int i = GetSize() - 1; i >= 0; --i) {
        if (m_items[size_t(i)]->HitTest(px + scrollX, py + scrollY)) {
            index = i;
            return m_items[size_t(i)].get();
        }
    }
    return nullptr;
}

int CAddInList::FirstHit(CPoint pt, int scrollX, int scrollY) const
{
    for (int i = 0; i < GetSize(); ++i)
        if (m_items[size_t(i)]->HitTest(pt.x + scrollX, pt.y + scrollY))
            return i;
    return -1;
}

CRect CAddInList::GetSelectedRect() const
{
    CRect r;
    for (const auto& item : m_items)
        if (item->selected)
            r.UnionRect(r, item->GetRect());
    return r;
}

CRect CAddInList::GetBoundingRect() const
{
    CRect r;
    for (const auto& item : m_items)
        r.UnionRect(r, item->GetRect());
    return r;
}

bool CAddInList::DeselectAll(QWidget* view, int scrollX, int scrollY)
{
    const CRect changed = GetSelectedRect();
    const bool any = HasSelection();
    for (const auto& item : m_items)
        item->selected = 0;
    InvalidateRect(view, Shifted(changed, -scrollX, -scrollY));
    return any;
}

bool CAddInList::DeleteSelected(QWidget* view, int scrollX, int scrollY)
{
    CRect changed;
    bool any = false;
    for (int i = GetSize() - 1; i >= 0; --i) {
        if (m_items[size_t(i)]->selected) {
            changed.UnionRect(changed, m_items[size_t(i)]->GetRect());
            m_items.erase(m_items.begin() + i);
            any = true;
        }
    }
    InvalidateRect(view, Shifted(changed, -scrollX, -scrollY));
    return any;
}

bool CAddInList::NudgeSelected(QWidget* view, int direction, int step, int scrollX, int scrollY)
{
    const int dx = direction == 3 ? -step : direction == 4 ? step : 0;
    const int dy = direction == 1 ? -step : direction == 2 ? step : 0;
    bool any = false;
    for (const auto& item : m_items) {
        if (!item->selected)
            continue;
        any = true;
        const CRect old = item->GetRect();
        item->Offset(dx, dy);
        InvalidateRect(view, Shifted(Union(old, item->GetRect()), -scrollX, -scrollY));
    }
    return any;
}

std::vector<int> CAddInList::GetSelectedIndices() const
{
    std::vector<int> indices;
    for (int i = 0; i < GetSize(); ++i)
        if (m_items[size_t(i)]->selected)
            indices.push_back(i);
    return indices;
}

bool CAddInList::HasSelection() const
{
    return std::any_of(m_items.begin(), m_items.end(), [](const auto& item) { return item->selected != 0; });
}

void CAddInList::AlignSelectedTops()
{
    const std::vector<int> chosen = GetSelectedIndices();
    if (chosen.size() < 2)
        return;
    // The top of the left-most item; the first in list order on a tie.
    const CAddIn* leftMost = GetAt(chosen.front());
    for (int i : chosen)
        if (GetAt(i)->x < leftMost->x)
            leftMost = GetAt(i);
    const int top = leftMost->y;
    for (int i : chosen)
        GetAt(i)->y = top;
}

void CAddInList::AlignSelectedLefts()
{
    const std::vector<int> chosen = GetSelectedIndices();
    if (chosen.size() < 2)
        return;
    const CAddIn* topMost = GetAt(chosen.front());
    for (int i : chosen)
        if (GetAt(i)->y < topMost->y)
            topMost = GetAt(i);
    const int left = topMost->x;
    for (int i : chosen)
        GetAt(i)->x = left;
}

std::unique_ptr<CAddInDrag> CAddInList::BeginDragSelection(int px, int py, const CRect& clipRect, int scrollX,
                                                           int scrollY)
{
    const int i = FirstHit(CPoint(px, py), scrollX, scrollY);
    if (i < 0)
        return nullptr;
    return std::make_unique<CItemDrag>(this, GetAt(i), CPoint(px, py), clipRect, CSize(scrollX, scrollY), true);
}

int CAddInList::TrackDragItem(std::unique_ptr<CAddIn> item, QWidget* view, const CRect& clipRect, int scrollX,
                              int scrollY)
{
    if (!item || CCaptureLoop::AnotherHoldsMouse(view))
        return 0;
    int top = 0, bottom = 0, left = 0, right = 0;
    item->GetMargins(top, bottom, left, right);
    // The whole item stays inside the clip.
    const CRect clip(clipRect.left + left, clipRect.top + top, clipRect.right - right, clipRect.bottom - bottom);
    int placed = 0;
    CCaptureLoop loop(view, clip, [&](CaptureStep step, CPoint pt) {
        if (step == CaptureStep::Press) {
            item->SetPos(pt.x + scrollX - left, pt.y + scrollY - top);
            InvalidateRect(view, Shifted(item->GetRect(), -scrollX, -scrollY));
            Add(std::move(item));
            placed = 1;
        }
        return step == CaptureStep::Press || step == CaptureStep::Cancel;
    });
    loop.Run(CursorFor(false));
    return placed;
}

int CAddInList::TrackClick(QWidget* view, const CRect& clipRect, int scrollX, int scrollY, BOOL* ctrlDown)
{
    if (CCaptureLoop::AnotherHoldsMouse(view))
        return -1;
    int picked = -1;
    CCaptureLoop* running = nullptr;
    CCaptureLoop loop(view, clipRect, [&](CaptureStep step, CPoint pt) {
        switch (step) {
        case CaptureStep::Move:
            view->grabMouse(CursorFor(FirstHit(pt, scrollX, scrollY) >= 0));
            return false;
        case CaptureStep::Press:
            picked = FirstHit(pt, scrollX, scrollY);
            if (picked >= 0 && ctrlDown)
                *ctrlDown = running->Modifiers().testFlag(Qt::ControlModifier) ? TRUE : FALSE;
            return true;
        case CaptureStep::Release:
            return false;
        case CaptureStep::Cancel:
            return true;
        }
        return false;
    });
    running = &loop;
    loop.Run(CursorFor(false));
    return picked;
}

namespace {
// The rubber line of the connection loops: it inverts what lies under it.
struct RubberLine {
    bool shown = false;
    CPoint from, to;
    void Paint(CDC& dc) const
    {
        if (!shown)
            return;
        dc.SetROP2(R2_NOT);
        dc.MoveTo(from);
        dc.LineTo(to);
    }
};
} // namespace

int CAddInList::TrackConnection(QWidget* view, int* from, int* to, const CRect& clipRect, int scrollX, int scrollY)
{
    int start = -1;
    int end = -1;
    if (from)
        *from = -1;
    if (to)
        *to = -1;
    if (CCaptureLoop::AnotherHoldsMouse(view))
        return 0;
    RubberLine line;
    CTrackerOverlay overlay(view, [&line](CDC& dc) { line.Paint(dc); });
    CCaptureLoop loop(view, clipRect, [&](CaptureStep step, CPoint pt) {
        switch (step) {
        case CaptureStep::Press:
            start = FirstHit(pt, scrollX, scrollY);
            if (start < 0)
                return true;
            line.from = Shifted(CRect(GetAt(start)->GetCentre(), CSize()), -scrollX, -scrollY).TopLeft();
            return false;
        case CaptureStep::Move:
            if (start >= 0) {
                line.to = pt;
                line.shown = true;
                overlay.Update();
            } else {
                view->grabMouse(CursorFor(FirstHit(pt, scrollX, scrollY) >= 0));
            }
            return false;
        case CaptureStep::Release:
            if (start < 0)
                return false;
            end = FirstHit(pt, scrollX, scrollY);
            return true;
        case CaptureStep::Cancel:
            return true;
        }
        return false;
    });
    loop.Run(CursorFor(false));
    if (from)
        *from = start;
    if (to)
        *to = end;
    return start >= 0 && end >= 0 ? 1 : 0;
}

int CAddInList::TrackLine(QWidget* view, CSize* offset, const CRect& clipRect, int scrollX, int scrollY)
{
    if (CCaptureLoop::AnotherHoldsMouse(view))
        return -1;
    int pressed = -1;
    RubberLine line;
    CTrackerOverlay overlay(view, [&line](CDC& dc) { line.Paint(dc); });
    CCaptureLoop loop(view, clipRect, [&](CaptureStep step, CPoint pt) {
        switch (step) {
        case CaptureStep::Press:
            pressed = FirstHit(pt, scrollX, scrollY);
            if (pressed < 0)
                return true;
            line.from = Shifted(CRect(GetAt(pressed)->GetCentre(), CSize()), -scrollX, -scrollY).TopLeft();
            return false;
        case CaptureStep::Move:
            if (pressed >= 0) {
                line.to = pt;
                line.shown = true;
                overlay.Update();
            }
            return false;
        case CaptureStep::Release:
            if (pressed < 0)
                return false;
            if (offset)
                *offset = pt - line.from;
            return true;
        case CaptureStep::Cancel:
            return true;
        }
        return false;
    });
    loop.Run(CursorFor(false));
    return pressed;
}
