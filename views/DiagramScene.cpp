/*
 * Paints, hits, selects and moves the items of a stack of layers, and snaps points to a grid. Hit
 * tests walk the layers in stored order and stop at the first item found, while painting sorts
 * them by depth. The selection lives in each item's own selected flag, which SelectInRect writes
 * and the other selection methods read back. The grid counts its lines as it paints, and snapping
 * relies on those counts, so it follows the last paint.
 */
#include "views/DiagramScene.h"

#include "platform/Gdi.h"
#include "views/ViewItem.h"

#include <algorithm>
#include <numeric>

namespace {
constexpr COLORREF kGridColour = RGB(192, 192, 192);

bool Inside(const CRect& band, const CRect& r)
{
    // A rectangle inside the band adds nothing to the union; one reaching 10 past the band's right
    // edge widens it and fails.
    return Union(band, r) == band;
}

int HitIn(const DiagramLayer& layer, CPoint pt)
{
    const CAddInList& list = *layer.list;
    const auto holds = [&layer, pt](const CAddIn& item) {
        return layer.hits ? layer.hits(item, pt) : item.HitTest(pt.x, pt.y);
    };
    const int n = list.GetSize();
    for (int k = 0; k < n; ++k) {
        // Draw paints a list from index 0 up, so the last item lies on top and is tried first:
        // with three items, 2, 1, 0.
        const int i = layer.firstFromStart ? k : n - 1 - k;
        if (holds(*list.GetAt(i)))
            return i;
    }
    return -1;
}
} // namespace

// ---- Grid and growth ----

int DiagramGrid::SnapCoord(int v, int margin, int spacing, int lines)
{
    if (spacing <= 0)
        return v;
    const int q = (v - margin) / spacing;
    const int r = (v - margin) % spacing;
    // With margin 20, spacing 25 and 3 lines (45, 70, 95): 60 gives q 1, r 15 and goes up to 70;
    // 55 gives r 10 and falls back to 45; 25 has q 0 and is pushed to 45, off the margin; 110 has
    // q 3, so it stays at 95.
    if (q < lines && (r > spacing / 2 || q == 0))
        return margin + (q + 1) * spacing;
    return margin + q * spacing;
}

CPoint DiagramGrid::Snap(CPoint pt) const
{
    return CPoint(SnapCoord(pt.x, margin, spacing, linesX), SnapCoord(pt.y, margin, spacing, linesY));
}

void DiagramGrid::Draw(CDC& dc, const CRect& layout)
{
    // Cleared before the spacing check, so a grid switched off leaves no old counts for Snap.
    linesX = linesY = 0;
    if (spacing <= 0)
        return;
    const CPen old = dc.SelectObject(CPen(PS_DOT, 1, kGridColour));
    // The layout's own edges get no line: from 20 to 120 in steps of 25 the lines are 45, 70 and
    // 95, and linesX ends at 3.
    for (int x = layout.left + spacing; x < layout.right; x += spacing, ++linesX) {
        dc.MoveTo(x, layout.top);
        dc.LineTo(x, layout.bottom);
    }
    for (int y = layout.top + spacing; y < layout.bottom; y += spacing, ++linesY) {
        dc.MoveTo(layout.left, y);
        dc.LineTo(layout.right, y);
    }
    dc.SelectObject(old);
}

CSize GrowToFit(CSize layout, CPoint extent, int margin, int step)
{
    // A step of zero or less would never end the loops below. With 800 wide, extent 850, margin 20
    // and step 50, the width passes 850 and stops at 900.
    if (step <= 0)
        return layout;
    while (layout.cx < extent.x + margin)
        layout.cx += step;
    while (layout.cy < extent.y + margin)
        layout.cy += step;
    return layout;
}

// ---- Layers ----

int CDiagramScene::LayerOf(const CAddInList* list) const
{
    for (size_t i = 0; i < m_layers.size(); ++i)
        if (m_layers[i].list == list)
            return int(i);
    return -1;
}

DiagramHit CDiagramScene::HitTest(CPoint pt, const std::function<bool(const DiagramLayer&)>& wanted) const
{
    for (size_t l = 0; l < m_layers.size(); ++l) {
        const DiagramLayer& layer = m_layers[l];
        if (!layer.list || !layer.IsShown() || (wanted && !wanted(layer)))
            continue;
        if (const int i = HitIn(layer, pt); i >= 0)
            return DiagramHit{int(l), i, layer.list->GetAt(i)};
    }
    return {};
}

DiagramHit CDiagramScene::HitInOrder(CPoint pt, std::initializer_list<int> roles) const
{
    // Each role gets a full pass over the layers, so an earlier role wins even when an item of a
    // later role lies above it.
    for (const int role : roles)
        if (const DiagramHit hit = HitTest(pt, [role](const DiagramLayer& layer) { return layer.role == role; }))
            return hit;
    return {};
}

bool CDiagramScene::Holds(const CAddIn* item) const
{
    return std::any_of(m_layers.begin(), m_layers.end(),
                       [item](const DiagramLayer& layer) { return layer.list && layer.list->IndexOf(item) >= 0; });
}

void CDiagramScene::Draw(CDC& dc, const CRect& clip, int from, int to) const
{
    std::vector<size_t> order(m_layers.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // The deepest first; of equal depth, the one hit last is painted first.
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return m_layers[a].depth < m_layers[b].depth; });
    CRect meet;
    for (size_t l : order) {
        const DiagramLayer& layer = m_layers[l];
        if (!layer.list || !layer.IsShown() || layer.depth < from || layer.depth > to)
            continue;
        for (int i = 0; i < layer.list->GetSize(); ++i) {
            CAddIn* item = layer.list->GetAt(i);
            // The clip is tested against the draw rectangle, whereas selection uses GetRect.
            if (!meet.IntersectRect(item->GetDrawRect(), clip))
                continue;
            // The layer's own painter comes first; an item that has none and is no CViewItem is
            // passed over.
            if (layer.draw)
                layer.draw(dc, *item, i);
            else if (auto* viewItem = dynamic_cast<CViewItem*>(item))
                viewItem->Draw(dc, i);
        }
    }
}

// ---- Selection ----

CRect CDiagramScene::SelectInRect(const CRect& band) const
{
    CRect changed;
    for (const DiagramLayer& layer : m_layers) {
        if (!layer.selectable || !layer.list)
            continue;
        for (const auto& item : *layer.list) {
            const int inside = Inside(band, item->GetRect()) ? 1 : 0;
            // Only items whose flag flips join the result, deselected ones included, so an
            // unchanged selection returns an empty rectangle.
            if (item->selected != inside) {
                item->selected = inside;
                changed = Union(changed, item->GetRect());
            }
        }
    }
    return changed;
}

CRect CDiagramScene::SelectedRect() const
{
    CRect r;
    for (const DiagramLayer& layer : m_layers)
        if (layer.selectable && layer.list)
            r = Union(r, layer.list->GetSelectedRect());
    return r;
}

std::vector<DiagramHit> CDiagramScene::Selection() const
{
    std::vector<DiagramHit> selected;
    for (size_t l = 0; l < m_layers.size(); ++l) {
        const DiagramLayer& layer = m_layers[l];
        if (!layer.selectable || !layer.list)
            continue;
        for (int i : layer.list->GetSelectedIndices())
            selected.push_back(DiagramHit{int(l), i, layer.list->GetAt(i)});
    }
    return selected;
}

void CDiagramScene::MoveSelection(CSize by) const
{
    for (const DiagramLayer& layer : m_layers) {
        // The lock is asked once per layer; a locked layer's items stay selected and still count
        // in SelectedRect and Selection.
        if (!layer.selectable || !layer.list || layer.IsLocked())
            continue;
        for (const auto& item : *layer.list)
            if (item->selected)
                item->Offset(by.cx, by.cy);
    }
}
