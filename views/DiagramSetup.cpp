#include "views/DiagramSetup.h"

#include "modelbase/AxonettaData.h"
#include "platform/Gdi.h"
#include "platform/Menu.h"

#include <algorithm>

CDiagramSetup::CDiagramSetup(int growStep, QWidget* parent)
    : CBaseSetup(parent), m_editor(m_scene, *this, growStep), m_nGrowStep(growStep)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    AddCommand(ID_LAYOUT_HV, [this] { GrowLayout(true, true); });
    AddCommand(ID_LAYOUT_H, [this] { GrowLayout(true, false); });
    AddCommand(ID_LAYOUT_V, [this] { GrowLayout(false, true); });
    AddCommand(ID_LAYOUT_RESET, [this] { ResetLayoutArea(); });
}

MenuItem CDiagramSetup::LayoutAreaPopup()
{
    return MenuPopup("Circuit area",
                     {MenuCommand(ID_LAYOUT_HV, "Increase Layout H + V"), MenuCommand(ID_LAYOUT_H, "Increase Layout H"),
                      MenuCommand(ID_LAYOUT_V, "Increase Layout V"),
                      MenuCommand(ID_LAYOUT_RESET, "Reset Layout Area")});
}

// ---- Presses and picks ----

void CDiagramSetup::PressDiagram(CPoint client, bool ctrl)
{
    if (ExecuteArmedClick(client))
        return;
    BindScene();
    DiagramPress press = m_editor.Press(client, ctrl);
    if (!press.drag)
        return;
    const CRect start = press.drag->MoveTo(client);
    StartDrag(std::move(press.drag));
    InvalidateRect(this, start);
}

// The keys must reach the view for Escape to give the pick up.
void CDiagramSetup::ArmPick(DiagramMode mode, int layer, std::function<void(const DiagramPick&)> done,
                            std::function<void()> cancelled)
{
    BindScene();
    CancelDrag();
    StartDrag(m_editor.Arm({mode, layer, std::move(done), std::move(cancelled)}));
    setFocus();
}

void CDiagramSetup::PickItem(const CAddInList& list, std::function<void(int)> picked)
{
    BindScene();
    ArmPick(DiagramMode::Pick, m_scene.LayerOf(&list), [picked = std::move(picked)](const DiagramPick& pick) {
        if (pick.from)
            picked(pick.from.index);
    });
}

void CDiagramSetup::PlaceAtNextClick(std::function<void(CPoint, bool)> place)
{
    ArmPick(DiagramMode::Place, -1,
            [place = std::move(place)](const DiagramPick& pick) { place(pick.press, pick.ctrl); });
}

// Placing a note or a picture takes the next press anywhere; the others pick the item
// under it (the action finds it again). Escape and the right button give them up like
// every pick, and no other view takes them.
void CDiagramSetup::ArmAddInClick(int mode)
{
    AddInClickMode = CLICK_NONE;
    BindScene();
    const bool place = mode == CLICK_ADD_ANNOTATION || mode == CLICK_ADD_IMAGE;
    const bool image = mode == CLICK_DELETE_IMAGE || mode == CLICK_SAVE_IMAGE;
    const int layer = place ? -1 : m_scene.LayerOf(image ? ImageList() : AnnotationList());
    ArmPick(place ? DiagramMode::Place : DiagramMode::Pick, layer, [this, mode](const DiagramPick& pick) {
        const CPoint scroll = GetScrollPosition();
        RunAddInClick(mode, CPoint(pick.press.x - scroll.x, pick.press.y - scroll.y));
    });
}

void CDiagramSetup::ShowModeCursor(Qt::CursorShape shape)
{
    if (shape == Qt::ArrowCursor)
        unsetCursor();
    else
        setCursor(shape);
}

// ---- The layout ----

CRect CDiagramSetup::ClientBounds() const
{
    return CRect::From(rect());
}

void CDiagramSetup::Repaint(const CRect& layout)
{
    if (layout.IsRectEmpty())
        update();
    else
        InvalidateLayoutRect(layout);
}

CSize CDiagramSetup::LayoutSize() const
{
    const CAxonettaData* data = GetData();
    return data ? CSize(data->m_nLayoutWidth, data->m_nLayoutHeight) : CSize();
}

// The other views follow the new size.
void CDiagramSetup::SetLayoutSize(CSize size)
{
    CAxonettaData* data = GetData();
    if (!data)
        return;
    data->m_nLayoutWidth = size.cx;
    data->m_nLayoutHeight = size.cy;
    SetScrollSizes(size);
    if (GetDocument())
        GetDocument()->UpdateAllViews(kLayoutSizeHint);
}

void CDiagramSetup::GrowLayout(bool wider, bool higher)
{
    const CSize now = LayoutSize();
    SetLayoutSize(CSize(now.cx + (wider ? m_nGrowStep : 0), now.cy + (higher ? m_nGrowStep : 0)));
    update();
}

void CDiagramSetup::ResetLayoutArea()
{
    const CPoint extent = Extent();
    SetLayoutSize(CSize(std::max(int(extent.x), m_nClientWidth), std::max(int(extent.y), m_nClientHeight)));
    update();
}
