/*
 * Joins a scrolled diagram view to its editor: presses, keys and armed picks go in, and drags,
 * repaints and layout sizes come out. Before a press or a pick the scene is bound to the present
 * data, since the editor works on the scene it was given at construction. A press that yields a
 * drag, like an armed pick, is handed to StartDrag and then runs through the view's mouse events.
 * The layout's size is kept in the data, so the scroll bars are updated after it is written. The
 * control pane is docked in the main window and found again through its parent.
 */
#include "views/DiagramSetup.h"

#include "controls/FormPane.h"
#include "modelbase/AxonettaData.h"
#include "platform/Gdi.h"
#include "platform/Menu.h"
#include "views/FlagsDialog.h"
#include "views/FormScrollBars.h"

#include <QHideEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <algorithm>

CDiagramSetup::CDiagramSetup(int growStep, QWidget* parent)
    : CBaseSetup(parent), m_editor(m_scene, *this, growStep), m_nGrowStep(growStep)
{
    // The scroll bars ask for the size through a callback, so they see whatever data the view has
    // at that moment.
    m_pScrollBars = new CFormScrollBars(
        this, [this] { return LayoutSize(); }, [this] { RebuildTooltips(); });
    // Without tracking, Qt sends moves only while a button is down, and an armed pick would not
    // see the mouse before its click.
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

// ---- Presses, keys and picks ----

void CDiagramSetup::mousePressEvent(QMouseEvent* event)
{
    if (IsDragging() || event->button() != Qt::LeftButton || !GetData()) {
        CBaseSetup::mousePressEvent(event);
        return;
    }
    PressDiagram(CPoint::From(event->position().toPoint()), event->modifiers().testFlag(Qt::ControlModifier));
}

void CDiagramSetup::PressDiagram(CPoint client, bool ctrl)
{
    // A click armed elsewhere uses up the press, so it neither selects nor starts a drag here.
    if (ExecuteArmedClick(client))
        return;
    BindScene();
    DiagramPress press = m_editor.Press(client, ctrl);
    if (!press.drag)
        return;
    // A press changes nothing yet: the outline goes over the picture as it is.
    const CRect start = press.drag->MoveTo(client);
    StartDrag(std::move(press.drag));
    m_backing.RepaintAsIs(start);
}

bool CDiagramSetup::PreTranslateKey(int key)
{
    if (!GetData() || !KeysEdit())
        return CBaseSetup::PreTranslateKey(key);
    // The editor has first claim on a key; only what it refuses can become a nudge or go on to the
    // base class.
    if (m_editor.Key(key))
        return true;
    const int direction = key == Qt::Key_Up      ? 1
                          : key == Qt::Key_Down  ? 2
                          : key == Qt::Key_Left  ? 3
                          : key == Qt::Key_Right ? 4
                                                 : 0;
    if (direction == 0)
        return CBaseSetup::PreTranslateKey(key);
    // An arrow that moved nothing returns false, leaving the document unmarked and the picture as
    // it was.
    if (!NudgeSelection(direction))
        return false;
    RebuildTooltips();
    update();
    SetDocumentModified();
    return true;
}

// The keys must reach the view for Escape to give the pick up.
void CDiagramSetup::ArmPick(DiagramMode mode, int layer, std::function<void(const DiagramPick&)> done,
                            std::function<void()> cancelled)
{
    BindScene();
    // The drag or pick under way is ended before the new one is armed, so its ending runs first.
    CancelDrag();
    StartDrag(m_editor.Arm({mode, layer, std::move(done), std::move(cancelled)}));
    setFocus();
}

void CDiagramSetup::PickItem(const CAddInList& list, std::function<void(int)> picked)
{
    // Bound before the lookup, because LayerOf compares list addresses and must see the present
    // data's lists.
    BindScene();
    ArmPick(DiagramMode::Pick, m_scene.LayerOf(&list), [picked = std::move(picked)](const DiagramPick& pick) {
        // A pick that ended on no item has an empty hit, which tests false, so the callback is not
        // run with index -1.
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
        // The pick reports a layout point but RunAddInClick is given a client one: (500, 300)
        // under a scroll of (120, 40) becomes (380, 260). The scroll is read at the click, so
        // scrolling after arming is allowed for.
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

// ---- The control pane ----

void CDiagramSetup::CreateControlPane()
{
    // The window is a QMainWindow only once the view sits in one; otherwise the pane is made
    // without a parent and not docked.
    auto* frame = qobject_cast<QMainWindow*>(window());
    m_pControlPane = NewControlPane(frame);
    if (!frame)
        return;
    frame->addDockWidget(Qt::LeftDockWidgetArea, m_pControlPane);
    m_pControlPane->show();
}

// The next view's pane would otherwise dock beside this one until this view is deleted,
// and the window would grow for both.
void CDiagramSetup::RemoveControlPane()
{
    if (!m_pControlPane)
        return;
    // Qt takes the dock out of the layout without deleting it, and its parent stays the frame,
    // which lets PlaceControlPane dock it again.
    if (auto* frame = qobject_cast<QMainWindow*>(m_pControlPane->parentWidget()))
        frame->removeDockWidget(m_pControlPane);
    m_pControlPane->hide();
}

void CDiagramSetup::PlaceControlPane()
{
    auto* frame = m_pControlPane ? qobject_cast<QMainWindow*>(m_pControlPane->parentWidget()) : nullptr;
    if (!frame)
        return;
    // A floating pane is brought back before docking, and the width is set last, once the dock has
    // its place in the layout.
    m_pControlPane->setFloating(false);
    frame->addDockWidget(Qt::LeftDockWidgetArea, m_pControlPane);
    m_pControlPane->show();
    frame->resizeDocks({m_pControlPane}, {m_pControlPane->TemplateWidth()}, Qt::Horizontal);
}

// A view taken out of the main window (a model switch, a file opened) takes its pane out
// at once.
void CDiagramSetup::hideEvent(QHideEvent* event)
{
    CBaseSetup::hideEvent(event);
    // Spontaneous hides come from the window system, such as minimising, and keep the pane; so
    // does a hide while the view still has a document.
    if (!event->spontaneous() && !GetDocument())
        RemoveControlPane();
}

// ---- Configure and Puzzle ----

void CDiagramSetup::AddFlagsCommands(FlagsCommands options)
{
    AddCommand(
        options.configure,
        [this, make = options.configureDialog, accepted = options.accepted] {
            // The commands outlive this call, so the makers are captured by copy. The dialog is
            // made anew at each run, after the data check, and a cancelled one skips accepted and
            // the repaint.
            if (!GetData())
                return;
            const std::unique_ptr<CFlagsDialog> dlg = make();
            if (!RunFlagsDialog(*dlg, GetDocument()))
                return;
            if (accepted)
                accepted();
            RebuildTooltips();
            update();
        },
        options.configureUpdate);
    AddCommand(options.puzzle, [this, make = options.puzzleDialog] {
        if (!GetData() || !WarnNoPuzzlePassword())
            return;
        const std::unique_ptr<CFlagsDialog> dlg = make();
        if (RunFlagsDialog(*dlg, GetDocument()))
            update();
    });
}

// ---- The layout ----

CRect CDiagramSetup::GetLayoutRect() const
{
    if (!GetData())
        return CBaseSetup::GetLayoutRect();
    const int m = Margin();
    const CSize size = LayoutSize();
    // A layout of 800 by 600 with margin 20 gives (20, 20, 780, 580).
    return CRect(m, m, size.cx - m, size.cy - m);
}

CRect CDiagramSetup::ClientBounds() const
{
    return m_pScrollBars->Client();
}

void CDiagramSetup::Repaint(const CRect& layout)
{
    // An empty rectangle stands for the whole view.
    if (layout.IsRectEmpty()) {
        m_backing.ForgetAsIs();
        update();
    } else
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
    // Must follow the two writes above, since the scroll bars read the size back through
    // LayoutSize.
    UpdateScrollBars();
    if (GetDocument())
        GetDocument()->UpdateAllViews(kLayoutSizeHint);
}

void CDiagramSetup::UpdateScrollBars()
{
    m_pScrollBars->Update();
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
    // Each axis takes the larger value on its own: an extent of 700 by 900 in a client of 1000 by
    // 600 gives 1000 by 900.
    SetLayoutSize(CSize(std::max(int(extent.x), m_nClientWidth), std::max(int(extent.y), m_nClientHeight)));
    update();
}
