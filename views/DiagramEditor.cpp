#include "views/DiagramEditor.h"

#include "views/DiagramDrags.h"
#include "views/NetworkLayoutBox.h"

#include <Qt>
#include <cstdlib>

CPoint CDiagramEditor::ToLayout(CPoint client) const
{
    const CPoint s = m_host.ScrollPos();
    return CPoint(client.x + s.x, client.y + s.y);
}

CRect CDiagramEditor::ToClient(const CRect& layout) const
{
    const CPoint s = m_host.ScrollPos();
    return Shifted(layout, CPoint(-s.x, -s.y));
}

DiagramPress CDiagramEditor::Press(CPoint client, bool ctrl)
{
    if (m_mode != DiagramMode::Move) {
        const DiagramMode mode = m_mode;
        m_mode = DiagramMode::Move;
        return {m_host.ModePress(mode, client, ctrl), nullptr};
    }
    if (auto box = LayoutBoxDrag(client))
        return DiagramPress::Taken(std::move(box));
    const DiagramHit hit =
        m_scene.HitTest(ToLayout(client), [this](const DiagramLayer& layer) { return m_host.Pressable(layer); });
    if (!hit)
        return m_host.CanBand() ? DiagramPress::Taken(RubberBand(client)) : DiagramPress{};
    const DiagramLayer& layer = m_scene.Layer(hit.layer);
    if (!layer.dragged)
        return m_host.PressOn(hit, client, ctrl);
    // A locked item takes the press and stays put.
    return DiagramPress::Taken(layer.IsLocked() ? nullptr : DragItem(hit, client, ctrl));
}

// ---- Drags ----

std::unique_ptr<CAddInDrag> CDiagramEditor::MoveRect(CPoint client, const CRect& layout,
                                                     std::function<CRect(CSize)> drop) const
{
    return std::make_unique<CMoveRectDrag>(client, ToClient(layout), m_host.ClientBounds(), std::move(drop));
}

std::unique_ptr<CAddInDrag> CDiagramEditor::DragItem(const DiagramHit& hit, CPoint client, bool ctrl)
{
    CAddIn* pressed = hit.item;
    const CRect start = pressed->selected ? m_scene.SelectedRect() : pressed->GetRect();
    return MoveRect(client, start, [this, pressed, ctrl](CSize moved) {
        DropItem(pressed, moved, ctrl);
        return CRect(); // the tail repaints and marks the document
    });
}

std::unique_ptr<CAddInDrag> CDiagramEditor::RubberBand(CPoint client)
{
    return std::make_unique<CRubberBandDrag>(client, m_host.ClientBounds(), [this](const CRect& band) {
        SelectInRect(Shifted(band, m_host.ScrollPos()));
        return CRect();
    });
}

// The handle stays where every item stays inside the layout, and within the window.
std::unique_ptr<CAddInDrag> CDiagramEditor::LayoutBoxDrag(CPoint client)
{
    if (!m_pBox)
        return nullptr;
    const int m = m_host.Margin();
    const CSize size = m_host.LayoutSize();
    m_pBox->x = size.cx - m;
    m_pBox->y = size.cy - m;
    if (!m_pBox->GetRect().PtInRect(ToLayout(client)))
        return nullptr;
    const CPoint scroll = m_host.ScrollPos();
    const CPoint extent = m_host.Extent();
    const CRect window = m_host.ClientBounds();
    const CRect limits(extent.x - scroll.x, extent.y - scroll.y, window.right - m, window.bottom - m);
    return MoveRect(client, m_pBox->GetRect(), [this, limits, scroll](CSize moved) {
        if (!m_pBox->MoveBy(moved, limits, scroll))
            return CRect();
        const int margin = m_host.Margin();
        m_host.SetLayoutSize(CSize(m_pBox->x + margin, m_pBox->y + margin));
        m_host.MarkModified();
        m_host.Repaint(CRect());
        return CRect();
    });
}

// ---- Edits ----

bool CDiagramEditor::Key(int key)
{
    if (key != Qt::Key_Delete)
        return false;
    m_host.DeleteSelection();
    return true;
}

// The item may have gone while the button was held (a key deleted it, a file was read).
void CDiagramEditor::DropItem(CAddIn* pressed, CSize moved, bool ctrl)
{
    if (!m_scene.Holds(pressed))
        return;
    if (std::abs(moved.cx) < kClickSlop && std::abs(moved.cy) < kClickSlop) {
        pressed->selected = 1;
        m_host.Repaint(pressed->GetRect());
        return;
    }
    if (!ctrl) {
        if (pressed->selected)
            m_scene.MoveSelection(moved);
        else
            pressed->Offset(moved.cx, moved.cy);
    } else if (pressed->selected) {
        m_host.Duplicate(m_scene.Selection(), moved);
    } else {
        for (size_t l = 0; l < m_scene.Layers().size(); ++l)
            if (const int i = m_scene.Layers()[l].list->IndexOf(pressed); i >= 0) {
                m_host.Duplicate({DiagramHit{int(l), i, pressed}}, moved);
                break;
            }
    }
    AfterEdit();
}

void CDiagramEditor::SelectInRect(const CRect& band)
{
    const CRect changed = m_scene.SelectInRect(band);
    if (!changed.IsRectEmpty())
        m_host.Repaint(changed);
}

bool CDiagramEditor::GrowToFit()
{
    const CSize now = m_host.LayoutSize();
    const CSize grown = ::GrowToFit(now, m_host.Extent(), m_host.Margin(), m_nGrowStep);
    if (grown == now)
        return false;
    m_host.SetLayoutSize(grown);
    return true;
}

void CDiagramEditor::AfterEdit()
{
    m_host.MarkModified();
    GrowToFit();
    m_host.SnapAll();
    m_host.RebuildTooltips();
    m_host.Repaint(CRect());
}
