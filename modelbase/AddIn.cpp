/*
 * Stores, loads and moves the items drawn on a view, and gives the list that owns them its
 * picking, measuring and aligning. Positions go to the archive in dialog units and come back to
 * pixels through the addinrecord helpers. The list asks items for their geometry through virtual
 * calls, so a subclass is picked and measured by its own rectangles. Changes of content or order
 * raise m_nChanges; moving or aligning items does not.
 */
#include "modelbase/AddIn.h"

#include "modelbase/AddInListRead.h"
#include "modelbase/AddInRecord.h"
#include "modelbase/ArchiveState.h"
#include "platform/Archive.h"
#include "platform/ObArray.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

IMPLEMENT_SERIAL(CAddIn, CObject, 1)
IMPLEMENT_SERIAL(CAddInList, CObject, 1)

namespace {
using addinrecord::kBaseX;
using addinrecord::kBaseY;

// Pixels to dialog units: the product in 32 bits, as files were always written, of a
// position kept within the range every reader accepts.
float ToDialogUnits(int pixels, int factor, int base, int limit)
{
    // At the limits the product is 2^28 * 4 or 2^27 * 8, both 2^30, so it fits in 32 bits. For x =
    // 100 the result is 100 * 4 / 8 = 50.0, and ToPixels gives back 50 * 8 * 0.25 = 100.
    const std::int32_t product = std::clamp(pixels, -limit, limit) * factor;
    return float(product) / float(base);
}
} // namespace

[[noreturn]] void addinrecord::RefusePosition(float dialogUnits)
{
    throw CArchiveException::BadValue("position of an annotation or picture (dialog units)", dialogUnits,
                                      QStringLiteral("lies beyond any view"));
}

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
    // The old layout holds just the position and a closing word, so name, tag and param keep the
    // values they had.
    if (IsOldLayout()) {
        ar >> fx >> fy;
        addinrecord::ReadPosition(*this, fx, fy);
        ar.ReadInt();
        return;
    }
    const int version = ar.ReadInt();
    CArchive::CheckVersion(version, 1, "CAddIn::Serialize");
    ar >> fx >> fy;
    addinrecord::ReadPosition(*this, fx, fy);
    ar >> name;
    tag = ar.ReadInt();
    // A record of version 0 has no second word, and param stays as it was.
    if (version >= 1)
        param = ar.ReadInt();
    ar.ReadInt();
}

void CAddIn::GetMargins(int&, int&, int&, int&) const {}

CPoint CAddIn::GetCentre() const
{
    const CRect r = GetRect();
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Moves by the difference between the wanted and the present centre, so that overrides of GetRect
// and Offset take part.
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

// The selection flag is left out: items that differ in it alone are equal.
bool CAddIn::IsEqual(const CAddIn& other) const
{
    return x == other.x && y == other.y && tag == other.tag && param == other.param && name == other.name;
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
    ++m_nChanges;
}

void CAddInList::PutBack(int appended, Taken taken)
{
    // A negative count removes nothing and one above the size empties the list, so the unsigned
    // subtraction cannot wrap round.
    m_items.resize(m_items.size() - std::min(m_items.size(), size_t(std::max(appended, 0))));
    const size_t total = m_items.size() + taken.items.size();
    std::vector<std::unique_ptr<CAddIn>> merged;
    merged.reserve(total);
    size_t kept = 0, back = 0;
    while (merged.size() < total) {
        // A taken item is due once the merged list has grown to its old index, or when no kept
        // item is left. With A and C kept, and B and D taken from 1 and 3, the order becomes A, B,
        // C, D. This needs taken.at to be ascending.
        const bool due =
            back < taken.items.size() && (kept == m_items.size() || size_t(taken.at[back]) <= merged.size());
        merged.push_back(std::move(due ? taken.items[back++] : m_items[kept++]));
    }
    m_items = std::move(merged);
    ++m_nChanges;
}

void CAddInList::MoveItem(int from, int to)
{
    const int n = GetSize();
    if (from < 0 || from >= n || to < 0 || to >= n)
        throw std::out_of_range("add-in index");
    auto item = std::move(m_items[size_t(from)]);
    m_items.erase(m_items.begin() + from);
    // The index counts after the removal: in A B C D, moving 0 to 2 gives B C A D.
    m_items.insert(m_items.begin() + to, std::move(item));
    ++m_nChanges;
}

void CAddInList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << std::int32_t(0);
        WriteObArray(ar, m_items);
        ar << std::int32_t(1234);
        return;
    }
    Read(ar, [](const CAddIn&) {});
}

int CAddInList::TopMostAt(CPoint layout) const
{
    for (int i = GetSize() - 1; i >= 0; --i)
        if (m_items[size_t(i)]->HitTest(layout.x, layout.y))
            return i;
    return -1;
}

int CAddInList::FirstAt(CPoint layout) const
{
    for (int i = 0; i < GetSize(); ++i)
        if (m_items[size_t(i)]->HitTest(layout.x, layout.y))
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

// Writes y directly, without SetPos or Offset. Of selected items at (30, 5) and (10, 8) the second
// is left-most, so both get y = 8.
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
    // The strict comparison below keeps the first in list order when tops are equal.
    const CAddIn* topMost = GetAt(chosen.front());
    for (int i : chosen)
        if (GetAt(i)->y < topMost->y)
            topMost = GetAt(i);
    const int left = topMost->x;
    for (int i : chosen)
        GetAt(i)->x = left;
}
