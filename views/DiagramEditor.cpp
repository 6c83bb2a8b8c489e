/*
 * Turns left presses on a circuit diagram into drags, and their drops into edits of the scene.
 * Press tries the layout's handle, then the items, and returns a drag whose callback runs later,
 * at the drop. Arm instead sets the mode and returns a pick that gathers its result over one or
 * two presses and hands it to the caller's done callback. Hit tests and results use layout
 * coordinates, presses and rubber lines client ones, with the host's scroll position between them.
 * The drags keep a reference or pointer to the editor, which must outlive them.
 */
#include "views/DiagramEditor.h"

#include "views/DiagramDrags.h"
#include "views/DiagramLayoutBox.h"

#include "platform/Gdi.h"

#include <Qt>
#include <algorithm>
#include <cstdlib>

namespace {

// An armed pick (DiagramMode): waits for its presses, draws its rubber line from the
// item pressed to the pointer, shows over what the pointer lies whether it can be taken.
class CArmedPick : public CAddInDrag {
public:
    CArmedPick(CDiagramEditor& editor, DiagramArm arm, std::function<void()> disarm)
        : m_editor(editor), m_arm(std::move(arm)), m_disarm(std::move(disarm))
    {
    }

    // False until an item is anchored, and throughout ConnectClicks, whose first click is followed
    // by a release that must not end the pick.
    bool EndsAtRelease() const override { return m_bAnchored && m_arm.mode != DiagramMode::ConnectClicks; }

    // Returns true when this press completes the pick, false when the pick goes on.
    bool Press(CPoint pt, bool ctrl) override
    {
        const DiagramHit hit = m_editor.HitIn(m_arm.layer, pt);
        if (m_bAnchored) { // the second click of ConnectClicks
            m_pick.to = hit;
            m_pick.release = m_editor.ToLayout(pt);
            // A second click that misses keeps the pick waiting, with the line still anchored.
            return bool(hit);
        }
        m_pick.press = m_editor.ToLayout(pt);
        m_pick.from = hit;
        m_pick.ctrl = ctrl;
        const DiagramMode mode = m_arm.mode;
        if (mode == DiagramMode::Place || mode == DiagramMode::Pick)
            return true;
        // A miss ends Connect and Line with an empty `from`, which the done callback has to
        // expect; ConnectClicks waits for another click.
        if (!hit)
            return mode != DiagramMode::ConnectClicks;
        // The line runs from the centre of the item pressed.
        const CPoint centre = hit.item->GetCentre();
        const CPoint scroll = m_editor.Host().ScrollPos();
        // Both ends start at the centre, so the line has no length until the pointer moves.
        m_anchor = m_end = CPoint(centre.x - scroll.x, centre.y - scroll.y);
        m_bAnchored = true;
        return false;
    }

    CRect MoveTo(CPoint pt) override
    {
        const CRect before = Line();
        m_end = pt;
        // Place, and the free end of Line, need no item, so the hit test is skipped and the cursor
        // stays a cross.
        const bool place = m_arm.mode == DiagramMode::Place || (m_bAnchored && m_arm.mode == DiagramMode::Line);
        const DiagramHit hit = place ? DiagramHit() : m_editor.HitIn(m_arm.layer, pt);
        const bool over = bool(hit);
        // Once set, this stays set even if the pointer comes back, so a drag out and back can be
        // told from a plain click.
        if (m_bAnchored && (hit.item != m_pick.from.item))
            m_pick.leftFrom = true;
        m_editor.Host().ShowModeCursor(over ? Qt::PointingHandCursor : Qt::CrossCursor);
        return Union(before, Line());
    }

    // At the press that ended the pick, or at the release of Connect and Line.
    CRect Drop(CPoint pt) override
    {
        // Taken before the callback runs, with the end point of the last move, which is where the
        // line was last drawn.
        const CRect line = Line();
        if (EndsAtRelease()) {
            m_pick.release = m_editor.ToLayout(pt);
            if (m_arm.mode == DiagramMode::Connect)
                m_pick.to = m_editor.HitIn(m_arm.layer, pt);
        }
        // Must come before done: if done calls Arm, a later reset would put the new pick's mode
        // back to Move.
        End();
        // The answer may arm the next pick.
        if (m_arm.done)
            m_arm.done(m_pick);
        return line;
    }

    CRect Cancel() override
    {
        End();
        if (m_arm.cancelled)
            m_arm.cancelled();
        return Line();
    }

    void DrawFeedback(CDC& dc) const override
    {
        if (!m_bAnchored)
            return;
        const int rop = dc.SetROP2(R2_NOT);
        dc.MoveTo(m_anchor);
        dc.LineTo(m_end);
        dc.SetROP2(rop);
    }

    bool DropChanged() const override { return false; } // the answer marks what it changes

private:
    CRect Line() const
    {
        if (!m_bAnchored)
            return CRect();
        // A line from (10, 20) to (10, 50) gives (8, 18, 13, 53), so an upright line still has an
        // area to repaint.
        return CRect(std::min(m_anchor.x, m_end.x) - 2, std::min(m_anchor.y, m_end.y) - 2,
                     std::max(m_anchor.x, m_end.x) + 3, std::max(m_anchor.y, m_end.y) + 3);
    }
    void End()
    {
        m_disarm();
        m_editor.Host().ShowModeCursor(Qt::ArrowCursor);
    }

    CDiagramEditor& m_editor;
    DiagramArm m_arm;
    std::function<void()> m_disarm; // the editor's mode back to Move
    DiagramPick m_pick;
    bool m_bAnchored = false;
    CPoint m_anchor, m_end; // the rubber line, client coordinates
};

} // namespace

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
    // The handle is tried first, so it wins over an item lying under it.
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

// ---- Armed picks ----

std::unique_ptr<CAddInDrag> CDiagramEditor::Arm(DiagramArm arm)
{
    // The mode is read here because `arm` is moved into the pick below.
    m_mode = arm.mode;
    m_host.ShowModeCursor(Qt::CrossCursor);
    return std::make_unique<CArmedPick>(*this, std::move(arm), [this] { m_mode = DiagramMode::Move; });
}

DiagramHit CDiagramEditor::HitIn(int layer, CPoint client) const
{
    // The default layer of -1, as in Place, ends here with no hit.
    if (layer < 0 || layer >= int(m_scene.Layers().size()))
        return {};
    const DiagramLayer* wanted = &m_scene.Layer(layer);
    // The layer is recognised by its address, so the filter has to be given the scene's own layer
    // objects.
    return m_scene.HitTest(ToLayout(client), [wanted](const DiagramLayer& l) { return &l == wanted; });
}

// ---- Drags ----

std::unique_ptr<CAddInDrag> CDiagramEditor::MoveRect(CPoint client, const CRect& layout,
                                                     std::function<CRect(CSize)> drop) const
{
    // Only the rectangle needs converting; a movement is a difference and is the same in both
    // coordinate systems.
    return std::make_unique<CMoveRectDrag>(client, ToClient(layout), m_host.ClientBounds(), std::move(drop));
}

std::unique_ptr<CAddInDrag> CDiagramEditor::DragItem(const DiagramHit& hit, CPoint client, bool ctrl)
{
    CAddIn* pressed = hit.item;
    // For a selected item the whole selection's rectangle is dragged, so the bounds hold back the
    // group and not just the pressed item.
    const CRect start = pressed->selected ? m_scene.SelectedRect() : pressed->GetRect();
    return MoveRect(client, start, [this, pressed, ctrl](CSize moved) {
        DropItem(pressed, moved, ctrl);
        return CRect(); // the tail repaints and marks the document
    });
}

std::unique_ptr<CAddInDrag> CDiagramEditor::RubberBand(CPoint client)
{
    return std::make_unique<CRubberBandDrag>(client, m_host.ClientBounds(), [this](const CRect& band) {
        // Uses the scroll position at the drop, not the one at the press.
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
    // The handle's place is worked out from the layout size at every press. With size 800 and
    // margin 20 it lies at 780; dragged 50 further, it gives a new size of 830 + 20 = 850.
    m_pBox->x = size.cx - m;
    m_pBox->y = size.cy - m;
    if (!m_pBox->GetRect().PtInRect(ToLayout(client)))
        return nullptr;
    const CPoint scroll = m_host.ScrollPos();
    const CPoint extent = m_host.Extent();
    const CRect window = m_host.ClientBounds();
    const CRect limits(extent.x - scroll.x, extent.y - scroll.y, window.right - m, window.bottom - m);
    return MoveRect(client, m_pBox->GetRect(), [this, limits, scroll](CSize moved) {
        // When MoveBy returns false, the size stays and the document is not marked.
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
    // Delete counts as used even when nothing is selected.
    m_host.DeleteSelection();
    return true;
}

// The item may have gone while the button was held (a key deleted it, a file was read).
void CDiagramEditor::DropItem(CAddIn* pressed, CSize moved, bool ctrl)
{
    if (!m_scene.Holds(pressed))
        return;
    // Both directions must stay below the slop: (1, 1) is a click, (2, 0) a move. A cancelled drag
    // arrives here with zero and also just selects. The return skips AfterEdit, so selecting does
    // not mark the document.
    if (std::abs(moved.cx) < kClickSlop && std::abs(moved.cy) < kClickSlop) {
        pressed->selected = 1;
        m_host.Repaint(pressed->GetRect());
        return;
    }
    if (!ctrl) {
        // An unselected item moves alone and leaves the selection where it is.
        if (pressed->selected)
            m_scene.MoveSelection(moved);
        else
            pressed->Offset(moved.cx, moved.cy);
    } else if (pressed->selected) {
        m_host.Duplicate(m_scene.Selection(), moved);
    } else {
        // Duplicate needs the layer and index as well as the item, so the layers are searched for
        // the one that holds it.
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
    // The check matters because Repaint takes an empty rectangle to mean everything.
    if (!changed.IsRectEmpty())
        m_host.Repaint(changed);
}

bool CDiagramEditor::GrowToFit()
{
    const CSize now = m_host.LayoutSize();
    // The `::` is needed to reach the free function, which this method's name hides.
    const CSize grown = ::GrowToFit(now, m_host.Extent(), m_host.Margin(), m_nGrowStep);
    if (grown == now)
        return false;
    m_host.SetLayoutSize(grown);
    return true;
}

void CDiagramEditor::AfterEdit()
{
    m_host.MarkModified();
    // The result can be ignored, as everything is repainted below. Tooltips are rebuilt after
    // growing and snapping so that they match the final layout.
    GrowToFit();
    m_host.SnapAll();
    m_host.RebuildTooltips();
    m_host.Repaint(CRect());
}
