/*
 * Carries out what setup and results views have in common: painting through a backing picture,
 * scrolling, and adding, editing, moving, locking and deleting annotations and images. A left
 * press goes first to a running drag, then to an armed click, then to the item under the pointer,
 * and last to a rubber band. Items are kept in layout coordinates and mouse points in client
 * coordinates; m_ptScroll is the difference between them. The item lists belong to the document's
 * data, so code that needs them first tests for null. Toolbar-style commands only arm
 * AddInClickMode; the next left click does the work at m_ptClick.
 */
#include "views/BaseView.h"

#include "controls/Clipboard.h"
#include "controls/FileHelpers.h"
#include "controls/GetAnnotation.h"
#include "controls/MouseTracker.h"
#include "controls/NotifyNoShowAgain.h"
#include "controls/OneValueDlgs.h"
#include "modelbase/AddIn.h"
#include "modelbase/AppState.h"
#include "modelbase/AxonettaData.h"
#include "modelbase/DocumentBase.h"
#include "platform/AppServices.h"
#include "platform/Controls.h"
#include "platform/SafeLink.h"
#include "platform/ScreenFit.h"
#include "platform/Ui.h"
#include "views/Annotation.h"
#include "views/DiagramDrags.h"
#include "views/ImageAddIn.h"
#include "views/ViewItem.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>

// One mode for the whole program, not one for each view: a command armed through one view is
// carried out by whichever view gets the next left click.
int AddInClickMode = CLICK_NONE;

namespace {
// Edges may coincide: a rectangle equal to the outer one counts as contained.
bool Contains(const CRect& outer, const CRect& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Turns the dialog's alignment number into a text format: 1 is centre, 2 is right, and any other
// value falls back to left.
UINT DrawTextAlign(int align)
{
    return align == 1 ? DT_CENTER : align == 2 ? DT_RIGHT : DT_LEFT;
}

// The setup view's and the results view's list of one kind.
std::array<CAddInList*, 2> BothLists(CAxonettaData& data, bool annotations)
{
    // The setup list comes first, the results list second. The pointers lead into data, so they
    // must not be kept longer than it.
    if (annotations)
        return {&data.m_addIns, &data.m_annotations};
    return {&data.m_addInsExtra, &data.m_images};
}

// The reverse of DrawTextAlign. It looks at the two alignment bits alone, so other flags in the
// format do no harm; if both were set, centre would win.
int AlignFromFormat(UINT format)
{
    return (format & DT_CENTER) ? 1 : (format & DT_RIGHT) ? 2 : 0;
}
} // namespace

CBaseView::CBaseView(QWidget* parent) : QWidget(parent), m_backing(this)
{
    // A form of its own: its control ids never mix with those of the frame or other views.
    MarkDlgRoot(this);
    // Without tracking, Qt sends move events only while a button is held. The hover cursor and the
    // drags that go on between clicks need them without one.
    setMouseTracking(true);
    // A plain QWidget takes no keyboard focus by default; keyPressEvent needs it for the arrows,
    // Delete and Escape.
    setFocusPolicy(Qt::ClickFocus);
    // Every exposed pixel is copied from the picture: no background to clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The lambda calls the virtual OnDraw, so a derived view's override draws the picture once
    // that view is constructed.
    m_backing.SetRenderer([this](CDC& dc) { OnDraw(dc); });
    AddCommands();
}

// Leaves the document's list of views, so that the document does not go on to update a destroyed
// view.
CBaseView::~CBaseView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

// Moves the view from one document's list to another's; null only detaches it. Setting the same
// document again does nothing, so the view is not added twice.
void CBaseView::SetDocument(CDocumentBase* doc)
{
    if (m_pDocument == doc)
        return;
    if (m_pDocument)
        m_pDocument->RemoveView(this);
    m_pDocument = doc;
    if (doc)
        doc->AddView(this);
}

// The data stays owned by the document. Null without a document or while the document holds no
// data, so callers test the result and fetch it again for each action.
CAxonettaData* CBaseView::GetData() const
{
    return m_pDocument ? m_pDocument->m_pData.get() : nullptr;
}

LRESULT CBaseView::OnMessage(UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITIALUPDATE)
        OnInitialUpdate();
    return 0;
}

// HINT_CLEAR_RESULTS is the one hint with extra work; whatever the hint, a repaint follows.
void CBaseView::OnUpdate(int hint)
{
    if (hint == HINT_CLEAR_RESULTS)
        ClearResults();
    update();
}

void CBaseView::CopyViewImage()
{
    CopyWindowRectAsBitmap(this, 0, 0, width(), height());
}

// Width and height are chosen separately: an extent of 1200 by 500 in a view of 800 by 600 gives
// 1200 by 600.
CRect CBaseView::GetLayoutRect() const
{
    // The client rectangle, or the whole extent of a view that scrolls.
    return CRect(0, 0, std::max(width(), m_sizeTotal.cx), std::max(height(), m_sizeTotal.cy));
}

// In client coordinates, unlike GetLayoutRect: callers test a raw mouse point against it to decide
// whether an item may be added there.
CRect CBaseView::GetAddRect() const
{
    return CRect(0, 0, width(), height());
}

// IsResultsView picks the list, so the same editing code serves both kinds of view, each with its
// own items. ImageList follows the same rule.
CAddInList* CBaseView::AnnotationList() const
{
    CAxonettaData* data = GetData();
    return data ? (IsResultsView() ? &data->m_annotations : &data->m_addIns) : nullptr;
}

CAddInList* CBaseView::ImageList() const
{
    CAxonettaData* data = GetData();
    return data ? (IsResultsView() ? &data->m_images : &data->m_addInsExtra) : nullptr;
}

// ---- Size and scrolling ----

void CBaseView::UpdateClientSize()
{
    // Makes the client size the layout extent, in the data as well, which resizeEvent deliberately
    // does not do. The scroll extent then equals the view, so the position goes back to 0, 0.
    m_nClientWidth = width();
    m_nClientHeight = height();
    if (CAxonettaData* data = GetData()) {
        data->m_nLayoutWidth = m_nClientWidth;
        data->m_nLayoutHeight = m_nClientHeight;
    }
    SetScrollSizes(CSize(m_nClientWidth, m_nClientHeight));
}

// The part of the layout that is on screen, in client coordinates. With a layout 1200 wide in a
// view 800 wide, scrolled by 300, the shifted rectangle runs from -300 to 900 and is cut to 0 to
// 800.
CRect CBaseView::GetVisibleLayoutRect() const
{
    CRect r = Shifted(GetLayoutRect(), CPoint(-m_ptScroll.x, -m_ptScroll.y));
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, width());
    r.bottom = std::min(r.bottom, height());
    return r;
}

void CBaseView::SetScrollSizes(CSize total)
{
    m_sizeTotal = total;
    ScrollToPosition(m_ptScroll); // a smaller extent may leave less to scroll over
}

void CBaseView::ScrollToPosition(CPoint position)
{
    // An extent of 1200 in a view of 800 can be scrolled from 0 to 400. The max keeps the limit at
    // 0 when the extent is the smaller one, since std::clamp needs a lower bound that does not
    // exceed the upper.
    const CPoint limit(std::max(0, m_sizeTotal.cx - width()), std::max(0, m_sizeTotal.cy - height()));
    const CPoint to(std::clamp(position.x, 0, limit.x), std::clamp(position.y, 0, limit.y));
    if (to == m_ptScroll)
        return;
    // Old minus new: scrolling 30 to the right gives dx = -30, which moves the children left along
    // with the picture.
    const int dx = m_ptScroll.x - to.x;
    const int dy = m_ptScroll.y - to.y;
    m_ptScroll = to;
    // The form's controls move with what they lie on.
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // Direct children only: a nested control moves with its parent and would otherwise be shifted
    // twice.
    for (QWidget* child : children)
        child->move(child->pos() + QPoint(dx, dy));
    // The picture changes as a whole, so the copy that a drag step repaints "as is" no longer
    // holds.
    m_backing.ForgetAsIs();
    update();
}

void CBaseView::wheelEvent(QWheelEvent* event)
{
    // Down, or across with Shift or a sideways wheel, where the form is larger than the view.
    const bool across = m_sizeTotal.cx > width();
    const bool down = m_sizeTotal.cy > height();
    const QPoint pixels = WheelScrollPixels(event);
    // When neither direction has both room to scroll and wheel movement, the base class gets the
    // event; it ignores it, so that a parent widget can use it.
    if ((!across || pixels.x() == 0) && (!down || pixels.y() == 0)) {
        QWidget::wheelEvent(event);
        return;
    }
    // Both amounts can be passed on unchecked, because ScrollToPosition clamps: a direction that
    // fits the view has the limit 0 and stays there.
    ScrollToPosition(CPoint(m_ptScroll.x + pixels.x(), m_ptScroll.y + pixels.y()));
}

void CBaseView::resizeEvent(QResizeEvent*)
{
    m_backing.Resize(size());
    // The layout extent stays as the data has it (a file's, or grown by the model's
    // drawing); the application writes the client size into it when it makes the view.
    m_nClientWidth = width();
    m_nClientHeight = height();
    // The extent is unchanged, but the position must be clamped again because a larger view leaves
    // less to scroll. With an extent of 1200 scrolled to 400, widening the view from 800 to 1000
    // brings the position back to 200.
    SetScrollSizes(m_sizeTotal);
}

// Takes over the position only, not the size. Positions are relative to the parent widget, so the
// two line up when window has the same parent as the placeholder.
void CBaseView::MoveToPlaceholder(QWidget* window)
{
    if (QWidget* placeholder = GetDlgItem(this, IDC_PLACEHOLDER); placeholder && window)
        window->move(placeholder->pos());
}

// ---- Drawing ----

void CBaseView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The drag's feedback is drawn on the widget after the picture and does not become part of it,
    // so copying the picture back is enough to erase it.
    m_backing.Paint(painter, event->region());
    if (m_pDrag) {
        CDC dc(painter);
        m_pDrag->DrawFeedback(dc);
    }
}

// Takes ownership of the drag. One still in progress is replaced without its Cancel or Drop being
// called.
void CBaseView::StartDrag(std::unique_ptr<CAddInDrag> drag)
{
    m_pDrag = std::move(drag);
}

void CBaseView::OnDraw(CDC& dc)
{
    // The whole client area must be filled, since WA_OpaquePaintEvent tells Qt that the view
    // clears its own background.
    dc.FillSolidRect(CRect(0, 0, width(), height()), FromQColor(palette().color(QPalette::Window)));
    DrawAddIns(dc);
}

void CBaseView::DrawAddIns(CDC& dc)
{
    CAddInList* images = ImageList();
    CAddInList* annotations = AnnotationList();
    if (!images || !annotations)
        return;
    // Items draw themselves in layout coordinates; moving the origin by the scroll position puts
    // them in the right place on screen. The old origin is put back below, so that later drawing
    // on the same dc is not shifted.
    const CPoint origin = dc.SetViewportOrg(-m_ptScroll.x, -m_ptScroll.y);
    // Images go first so that annotations lie on top of them. The mouse code tests in the opposite
    // order, annotations before images, so a press hits what is seen in front.
    DrawItems(dc, *images);
    DrawItems(dc, *annotations);
    dc.SetViewportOrg(origin.x, origin.y);
}

// Takes layout coordinates: with the view scrolled by 300, an item at x = 500 is repainted at x =
// 200. Changes to items go through here rather than straight to InvalidateRect, so that the kept
// picture is forgotten too.
void CBaseView::InvalidateLayoutRect(const CRect& rect)
{
    m_backing.ForgetAsIs();
    InvalidateRect(this, Shifted(rect, CPoint(-m_ptScroll.x, -m_ptScroll.y)));
}

void CBaseView::SetDocumentModified()
{
    if (m_pDocument)
        m_pDocument->SetModifiedFlag(true);
}

// ---- Mouse ----

CAddIn* CBaseView::AnnotationAt(CPoint client) const
{
    // The point is in client coordinates and the items are not, so ItemAt is given the scroll
    // position as well.
    CAddInList* list = AnnotationList();
    return list ? ItemAt(*list, client, m_ptScroll) : nullptr;
}

CAddIn* CBaseView::ImageAt(CPoint client) const
{
    CAddInList* list = ImageList();
    return list ? ItemAt(*list, client, m_ptScroll) : nullptr;
}

void CBaseView::CancelDrag()
{
    // m_pDrag is emptied before Cancel runs, so that the repaint finds no drag whose feedback it
    // should draw.
    std::unique_ptr<CAddInDrag> drag = std::move(m_pDrag);
    if (drag)
        InvalidateRect(this, drag->Cancel());
}

// The right button that cancels a drag opens no context menu as well.
bool CBaseView::event(QEvent* event)
{
    // The flag swallows one context menu event. Depending on the platform, Qt sends that event at
    // the press or at the release of the right button, so it cannot simply be dealt with in
    // mousePressEvent.
    if (event->type() == QEvent::ContextMenu && m_bRightCancelled) {
        m_bRightCancelled = false;
        event->accept();
        return true;
    }
    // A new press drops a flag that no context menu event has used up. This runs before
    // QWidget::event passes the press to mousePressEvent, which may set the flag again.
    if (event->type() == QEvent::MouseButtonPress)
        m_bRightCancelled = false;
    return QWidget::event(event);
}

void CBaseView::mousePressEvent(QMouseEvent* event)
{
    // A drag that does not end at release is steered by clicks: Press takes the point and the
    // state of Ctrl and returns true when this click is to drop it. For a drag that does end at
    // release, a further left press is ignored.
    if (m_pDrag && event->button() == Qt::LeftButton) {
        const CPoint pt = CPoint::From(event->position().toPoint());
        if (!m_pDrag->EndsAtRelease() && m_pDrag->Press(pt, event->modifiers().testFlag(Qt::ControlModifier)))
            DropDrag(pt);
        return;
    }
    if (m_pDrag && event->button() == Qt::RightButton) {
        CancelDrag();
        m_bRightCancelled = true;
    } else if (event->button() == Qt::LeftButton) {
        OnLButtonDown(CPoint::From(event->position().toPoint()), event->modifiers());
    } else {
        QWidget::mousePressEvent(event);
    }
}

void CBaseView::OnLButtonDown(CPoint client, Qt::KeyboardModifiers modifiers)
{
    if (ExecuteArmedClick(client))
        return;
    CAxonettaData* data = GetData();
    if (!data)
        return;
    // The lock that counts is that of the kind of item hit: an annotation lying over an image is
    // judged by m_bLockAnnotations alone.
    CAddIn* item = AnnotationAt(client);
    bool locked = data->m_bLockAnnotations;
    if (!item) {
        item = ImageAt(client);
        locked = data->m_bLockImages;
    }
    if (!item) {
        // The band comes back in client coordinates and is shifted by the scroll position to be
        // compared with items. An empty band leaves the selection as it was.
        const CRect band = TrackRubberBandFrom(this, client);
        if (!band.IsRectEmpty())
            SelectInBand(Shifted(band, m_ptScroll));
        return;
    }
    // A press on a locked item does nothing at all: it neither moves nor selects the item, nor
    // does it start a rubber band.
    if (!locked)
        StartAddInMove(item, client, modifiers & Qt::ControlModifier);
}

// Replaces the selection in both lists: items wholly inside the band, in layout coordinates,
// become selected and the others are deselected. Only items whose state flips add to the repainted
// area. Both lists must exist, which the caller makes sure of by testing the data.
void CBaseView::SelectInBand(const CRect& band)
{
    CRect changed;
    for (CAddInList* list : {AnnotationList(), ImageList()}) {
        for (const auto& item : *list) {
            const int inside = Contains(band, item->GetRect()) ? 1 : 0;
            if (item->selected != inside) {
                item->selected = inside;
                changed = Union(changed, item->GetRect());
            }
        }
    }
    if (!changed.IsRectEmpty())
        InvalidateLayoutRect(changed);
}

// Pressing a selected item drags one outline around the whole selection of both kinds; an
// unselected item is dragged alone. The drop holds a plain pointer to the item, so DropAddIns must
// look it up in the lists before using it.
void CBaseView::StartAddInMove(CAddIn* item, CPoint client, bool ctrl)
{
    const CRect start =
        item->selected ? Union(AnnotationList()->GetSelectedRect(), ImageList()->GetSelectedRect()) : item->GetRect();
    // The drag works in client coordinates, so the outline and the bounds are both taken out of
    // layout coordinates.
    const CPoint toClient(-m_ptScroll.x, -m_ptScroll.y);
    StartMoveRectDrag(client, Shifted(start, toClient), Shifted(GetLayoutRect(), toClient),
                      [this, item, ctrl](CSize moved) { return DropAddIns(item, moved, ctrl); });
}

// The two rectangles are in client coordinates. The drop function receives the distance moved and
// returns the client area to repaint.
void CBaseView::StartMoveRectDrag(CPoint press, const CRect& start, const CRect& bounds,
                                  std::function<CRect(CSize)> drop)
{
    StartDrag(std::make_unique<CMoveRectDrag>(press, start, bounds, std::move(drop)));
    // Shows the outline at once; otherwise it would first appear when the mouse moves.
    InvalidateRect(this, start);
}

CRect CBaseView::DropAddIns(CAddIn* item, CSize moved, bool ctrl)
{
    CAxonettaData* data = GetData();
    CAddInList* annotations = AnnotationList();
    CAddInList* images = ImageList();
    // The item may have gone while the button was held (a key deleted it, a file was opened).
    if (!data || !annotations || !images || (annotations->IndexOf(item) < 0 && images->IndexOf(item) < 0))
        return {};
    const int dx = moved.cx, dy = moved.cy;
    // Less than 2 pixels in both directions counts as a click: a movement of (1, -1) selects the
    // item, (2, 0) moves it. Other items stay selected, so clicks add to the selection.
    if (std::abs(dx) < 2 && std::abs(dy) < 2) {
        item->selected = 1;
        InvalidateLayoutRect(item->GetRect());
        return {};
    }
    // The old places are collected before anything moves; each move or copy then adds its new
    // place, so that one repaint covers both.
    CRect changed = item->selected ? Union(annotations->GetSelectedRect(), images->GetSelectedRect()) : item->GetRect();
    auto moveOrCopy = [&](CAddIn* it, bool copyIt) {
        if (copyIt) {
            // The cast is unchecked, so copyIt may be true only for an item already known to be a
            // CAnnotation; both callers below test that with dynamic_cast.
            auto copy = std::make_unique<CAnnotation>(*static_cast<CAnnotation*>(it));
            // The originals remain the selection; a selected copy would be carried along by the
            // next drag of it.
            copy->selected = 0;
            copy->Offset(dx, dy);
            changed = Union(changed, copy->GetRect());
            annotations->Add(std::move(copy));
        } else {
            changed = Union(changed, it->GetRect());
            it->Offset(dx, dy);
            changed = Union(changed, it->GetRect());
        }
    };
    if (!ctrl) {
        if (!item->selected) {
            moveOrCopy(item, false);
        } else {
            // The press checked only the lock of the item under the pointer. The selection may
            // hold both kinds, so each kind's lock is tested here before its items move.
            if (!data->m_bLockAnnotations)
                for (const auto& it : *annotations)
                    if (it->selected)
                        moveOrCopy(it.get(), false);
            if (!data->m_bLockImages)
                for (const auto& it : *images)
                    if (it->selected)
                        moveOrCopy(it.get(), false);
        }
    } else if (!data->m_bLockAnnotations) {
        // Copies of notes, never of pictures.
        if (!item->selected) {
            // With Ctrl held, an unselected image is left where it is: it is neither copied nor
            // moved.
            if (dynamic_cast<CAnnotation*>(item))
                moveOrCopy(item, true);
        } else {
            // The originals are gathered first because each copy is added to the very list being
            // walked, which would upset the loop over it.
            std::vector<CAddIn*> originals;
            for (const auto& it : *annotations)
                if (it->selected && dynamic_cast<CAnnotation*>(it.get()))
                    originals.push_back(it.get());
            for (CAddIn* it : originals)
                moveOrCopy(it, true);
        }
    }
    // The work above is in layout coordinates, while the drag expects a client rectangle.
    return Shifted(changed, CPoint(-m_ptScroll.x, -m_ptScroll.y));
}

void CBaseView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A drag waiting for its clicks takes the second click of a double click as a press.
    if (m_pDrag) {
        mousePressEvent(event);
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // EditAnnotation looks for its note at m_ptClick, so the point has to be stored first.
    m_ptClick = CPoint::From(event->position().toPoint());
    if (EditAnnotation())
        SetDocumentModified();
}

void CBaseView::mouseMoveEvent(QMouseEvent* event)
{
    const CPoint pt = CPoint::From(event->position().toPoint());
    // A drag step moves only its feedback: the picture under it has not changed.
    if (m_pDrag) {
        m_backing.RepaintAsIs(m_pDrag->MoveTo(pt));
        return;
    }
    SetAddInCursorAt(pt);
    QWidget::mouseMoveEvent(event);
}

void CBaseView::mouseReleaseEvent(QMouseEvent* event)
{
    // For a drag steered by clicks the release is used up without effect, since its presses decide
    // when it ends.
    if (m_pDrag && event->button() == Qt::LeftButton) {
        if (m_pDrag->EndsAtRelease())
            DropDrag(CPoint::From(event->position().toPoint()));
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// The drop may start the next drag (an armed pick arming the next).
void CBaseView::DropDrag(CPoint pt)
{
    // m_pDrag has to be empty before Drop runs: if Drop starts another drag, clearing the member
    // afterwards would destroy the new one. The local pointer keeps the old drag alive until
    // DropChanged has been asked.
    std::unique_ptr<CAddInDrag> drag = std::move(m_pDrag);
    InvalidateRect(this, drag->Drop(pt));
    if (drag->DropChanged())
        SetDocumentModified();
}

// The cases are tried in order: an armed add, an armed pick with a fitting item under the pointer,
// then an item that can be moved. With an add armed, a point outside the add area shows the arrow
// even over a movable item; with an annotation pick armed, an unlocked image still shows the up
// arrow.
void CBaseView::SetAddInCursorAt(CPoint client)
{
    CAxonettaData* data = GetData();
    if (!data)
        return;
    const bool inAddRect = GetAddRect().PtInRect(client);
    CAddIn* annotation = AnnotationAt(client);
    CAddIn* image = ImageAt(client);
    const int mode = AddInClickMode;
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (mode == CLICK_ADD_ANNOTATION || mode == CLICK_ADD_IMAGE)
        shape = inAddRect ? Qt::UpArrowCursor : Qt::ArrowCursor;
    else if (((mode == CLICK_DELETE_ANNOTATION || mode == CLICK_EDIT_ANNOTATION) && annotation) ||
             ((mode == CLICK_DELETE_IMAGE || mode == CLICK_SAVE_IMAGE) && image))
        shape = Qt::PointingHandCursor; // the program's own pick cursor
    else if ((annotation && !data->m_bLockAnnotations) || (image && !data->m_bLockImages))
        shape = Qt::UpArrowCursor;
    setCursor(shape);
}

// ---- Keys ----

void CBaseView::keyPressEvent(QKeyEvent* event)
{
    // Escape goes to a running drag before anything else. Keys that PreTranslateKey does not use
    // are passed to the base class, so that a parent widget can have them.
    if (m_pDrag && event->key() == Qt::Key_Escape) {
        CancelDrag();
        return;
    }
    if (PreTranslateKey(event->key()))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

bool CBaseView::PreTranslateKey(int key)
{
    CAddInList* annotations = AnnotationList();
    CAddInList* images = ImageList();
    if (!annotations || !images)
        return false;
    // The direction numbers handed to NudgeSelectedItems: 1 up, 2 down, 3 left, 4 right.
    int direction = 0;
    switch (key) {
    case Qt::Key_Left:
        direction = 3;
        break;
    case Qt::Key_Up:
        direction = 1;
        break;
    case Qt::Key_Right:
        direction = 4;
        break;
    case Qt::Key_Down:
        direction = 2;
        break;
    case Qt::Key_Delete: {
        // Both calls are made before the results are combined; written as one || expression, a
        // deletion among the annotations would skip the images. The nudging below is split for the
        // same reason.
        const bool a = DeleteSelectedItems(*annotations, this, m_ptScroll);
        const bool b = DeleteSelectedItems(*images, this, m_ptScroll);
        if (a || b)
            SetDocumentModified();
        return a || b;
    }
    default:
        return false;
    }
    const bool a = NudgeSelectedItems(*annotations, this, direction, 1, m_ptScroll);
    const bool b = NudgeSelectedItems(*images, this, direction, 1, m_ptScroll);
    return a || b;
}

// ---- The add-in actions ----

void CBaseView::ArmAddInClick(int mode)
{
    AddInClickMode = mode;
}

// True means the click is used up, even when the action found nothing to act on, so OnLButtonDown
// starts no drag or rubber band from it.
bool CBaseView::ExecuteArmedClick(CPoint client)
{
    m_ptClick = client;
    const int mode = AddInClickMode;
    if (mode == CLICK_NONE)
        return false;
    // Disarmed first: a dialog of the action may let other clicks through.
    AddInClickMode = CLICK_NONE;
    RunAddInClick(mode, client);
    return true;
}

void CBaseView::RunAddInClick(int mode, CPoint client)
{
    m_ptClick = client;
    switch (mode) {
    case CLICK_ADD_ANNOTATION:
        // Only adding is limited to the add area. The other actions look for an item at the point
        // and do nothing when there is none.
        if (GetAddRect().PtInRect(client))
            AddAnnotation();
        break;
    case CLICK_DELETE_ANNOTATION:
        DeleteAnnotation();
        break;
    case CLICK_EDIT_ANNOTATION:
        EditAnnotation();
        break;
    case CLICK_ADD_IMAGE:
        if (GetAddRect().PtInRect(client))
            AddImage();
        break;
    case CLICK_DELETE_IMAGE:
        DeleteImage();
        break;
    case CLICK_SAVE_IMAGE:
        SaveImage();
        break;
    default:
        break;
    }
}

bool CBaseView::AddAnnotation()
{
    CAddInList* list = AnnotationList();
    if (!list)
        return false;
    CGetAnnotation dlg(this);
    if (!list->IsEmpty()) {
        // The dialog starts with the text and style of the last item in the list, provided that it
        // is a CAnnotation; otherwise it keeps its own defaults.
        if (auto* last = dynamic_cast<CAnnotation*>(list->GetAt(list->GetSize() - 1))) {
            dlg.m_strText = last->name;
            dlg.m_font = FontFromLogFont(last->font);
            dlg.m_crText = last->textColour;
            dlg.m_nAlign = AlignFromFormat(last->format);
        }
    }
    // Confirming an empty text adds nothing, whereas in EditAnnotation it removes the note.
    if (dlg.DoModal() != IDOK || dlg.m_strText.isEmpty())
        return false;
    auto note = std::make_unique<CAnnotation>(dlg.m_strText, LogFontFromFont(dlg.m_font), dlg.m_crText,
                                              DrawTextAlign(dlg.m_nAlign));
    int top = 0, bottom = 0, left = 0, right = 0;
    note->GetMargins(top, bottom, left, right);
    // Subtracting the margins puts the content, not the outer edge, at the click. A click at x =
    // 100 in a view scrolled by 50, with a left margin of 4, gives 100 + 50 - 4 = 146.
    note->SetPos(m_ptClick.x + m_ptScroll.x - left, m_ptClick.y + m_ptScroll.y - top);
    // The rectangle has to be read before the next line, which moves the note into the list and
    // leaves the local pointer empty.
    InvalidateLayoutRect(note->GetRect());
    list->Add(std::move(note));
    SetDocumentModified();
    return true;
}

// Works on the note at m_ptClick. False means nothing was changed: no data, a locked list, no note
// at the point, or a cancelled dialog. True covers both a changed and a removed note.
bool CBaseView::EditAnnotation()
{
    CAxonettaData* data = GetData();
    CAddInList* list = AnnotationList();
    if (!data || !list || data->m_bLockAnnotations)
        return false;
    int index = -1;
    auto* note = dynamic_cast<CAnnotation*>(ItemAt(*list, m_ptClick, m_ptScroll, &index));
    if (!note)
        return false;
    CGetAnnotation dlg(this);
    dlg.m_strText = note->name;
    dlg.m_font = FontFromLogFont(note->font);
    dlg.m_crText = note->textColour;
    dlg.m_nAlign = AlignFromFormat(note->format);
    if (dlg.DoModal() != IDOK)
        return false;
    // The old area is taken before the change, because the new text or font may give another size
    // and a removed note can no longer be asked.
    CRect changed = note->GetRect();
    if (dlg.m_strText.isEmpty()) {
        list->RemoveAt(index);
    } else {
        note->SetFont(dlg.m_strText, LogFontFromFont(dlg.m_font), dlg.m_crText, DrawTextAlign(dlg.m_nAlign));
        changed = Union(changed, note->GetRect());
    }
    InvalidateLayoutRect(changed);
    return true;
}

bool CBaseView::DeleteAnnotation()
{
    return DeleteItemAtClick(AnnotationList());
}

bool CBaseView::DeleteItemAtClick(CAddInList* list)
{
    int index = -1;
    CAddIn* item = list ? ItemAt(*list, m_ptClick, m_ptScroll, &index) : nullptr;
    if (!item)
        return false;
    // The area is read while the item still exists; after RemoveAt the pointer must not be used.
    InvalidateLayoutRect(item->GetRect());
    list->RemoveAt(index);
    SetDocumentModified();
    return true;
}

bool CBaseView::DeleteImage()
{
    return DeleteItemAtClick(ImageList());
}

bool CBaseView::AddImage()
{
    CAddInList* list = ImageList();
    if (!list)
        return false;
    const QString path =
        AskOpenFileName({}, QStringLiteral("img files (bmp,png,jpg,gif,tif) | *.bmp;*.png;*.jpg;*.gif;*.tif;*.jpeg||"));
    if (path.isEmpty())
        return false;
    QString tooLarge;
    const QImage picture = ReadPictureFile(path, tooLarge);
    // A null picture means failure. If ReadPictureFile has filled tooLarge, that text is shown as
    // the reason, otherwise the general message.
    if (picture.isNull()) {
        AfxMessageBox(tooLarge.isEmpty() ? QStringLiteral("Failed to load image file") : tooLarge, MB_OK | MB_ICONSTOP);
        return false;
    }
    auto item = std::make_unique<CImageAddIn>(picture);
    int top = 0, bottom = 0, left = 0, right = 0;
    item->GetMargins(top, bottom, left, right);
    // Placed as in AddAnnotation, with the margins taken off the click point.
    item->SetPos(m_ptClick.x + m_ptScroll.x - left, m_ptClick.y + m_ptScroll.y - top);
    InvalidateLayoutRect(item->GetRect());
    list->Add(std::move(item));
    SetDocumentModified();
    return true;
}

void CBaseView::SaveImage()
{
    auto* item = dynamic_cast<CImageAddIn*>(ImageAt(m_ptClick));
    if (!item || !item->image)
        return;
    const QString path =
        AskSaveFileName({}, QStringLiteral("png"), QStringLiteral("image (.png)|*.png|all files|*.*||"));
    if (path.isEmpty())
        return;
    SavePngSafely(path, *item->image, QStringLiteral("Unable to save image."));
}

void CBaseView::ShowPopupMenu(const MenuItem& menu, const QPoint& global, bool wait)
{
    // Nothing is shown for an empty menu, which is what BuildAddInMenu returns without data or
    // outside the add area.
    if (menu.items.empty())
        return;
    QMenu* popup = BuildPopup(
        menu, [this](UINT id, CCmdUI* ui) { return OnCmdMsg(id, ui); }, this);
    // With wait, exec runs until the menu closes and the popup is deleted here. Without it, popup
    // returns at once, so the menu must delete itself when it closes.
    if (wait) {
        popup->exec(global);
        delete popup;
        return;
    }
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->popup(global);
}

MenuItem CBaseView::BuildAddInMenu(CPoint client)
{
    // Remembers where the menu was opened: the chosen command acts on this point, not on where the
    // pointer is when the entry is picked.
    m_ptClick = client;
    MenuItem menu;
    CAxonettaData* data = GetData();
    if (!data || !GetAddRect().PtInRect(client))
        return menu;
    auto item = [](UINT id, const char* text) { return MenuItem{id, QString::fromLatin1(text), {}, {}}; };
    // A locked kind contributes no entries. The edit and delete entries need an item under the
    // pointer, and deleting all needs a setup list that is not empty.
    if (!data->m_bLockAnnotations) {
        menu.items.push_back(item(CBaseSetup::ID_ADD_ANNOTATION, "Add annotation"));
        if (!data->m_addIns.IsEmpty()) {
            if (AnnotationAt(client)) {
                menu.items.push_back(item(CBaseSetup::ID_EDIT_ANNOTATION, "Edit annotation"));
                menu.items.push_back(item(CBaseSetup::ID_DEL_ANNOTATION, "Del annotation"));
            }
            menu.items.push_back(Separator());
            menu.items.push_back(item(ID_ANNOTATION_DELETE_ALL, "Del all annotation"));
        }
    }
    if (!data->m_bLockImages) {
        menu.items.push_back(item(CBaseSetup::ID_ADD_IMAGE, "Add image"));
        if (!data->m_addInsExtra.IsEmpty()) {
            if (ImageAt(client)) {
                menu.items.push_back(item(CBaseSetup::ID_SAVE_IMAGE, "Save image"));
                menu.items.push_back(item(CBaseSetup::ID_DEL_IMAGE, "Del image"));
            }
            menu.items.push_back(Separator());
            menu.items.push_back(item(ID_IMAGE_DELETE_ALL, "Del all image"));
        }
    }
    return menu;
}

// True when the caller may go on. Result 1 of CheckPassword passes directly; 2 offers to set a
// password and passes whatever the user answers. Any other result, or no document, refuses.
bool CBaseView::WarnNoPuzzlePassword()
{
    if (!m_pDocument)
        return false;
    switch (m_pDocument->CheckPassword()) {
    case 1:
        return true;
    case 2: {
        CNotifyNoShowAgain notice(
            QStringLiteral("NOTE: there is no password. Do you want to set one to protect your selection?"), 0,
            QStringLiteral("Information"), 1, this);
        if (notice.AskUnlessSuppressed(QStringLiteral("NoPassword"), 0))
            m_pDocument->OnSetPassword();
        return true;
    }
    default:
        return false;
    }
}

// ---- Commands ----

void CBaseView::AddCommands()
{
    // Looks the data up whenever a command runs or is updated: this function is called by the
    // constructor, before the view has a document. The lambdas capture by value because they
    // outlive this call.
    auto data = [this] { return GetData(); };
    auto annotationsFree = [data] { return data() && !data()->m_bLockAnnotations; };
    auto imagesFree = [data] { return data() && !data()->m_bLockImages; };
    auto anyAnnotation = [data] { return data() && (!data()->m_addIns.IsEmpty() || !data()->m_annotations.IsEmpty()); };
    auto anyImage = [data] { return data() && (!data()->m_addInsExtra.IsEmpty() || !data()->m_images.IsEmpty()); };
    auto arm = [this](int mode) { return [this, mode] { ArmAddInClick(mode); }; };
    auto enableWhen = [](std::function<bool()> test) { return [test](CCmdUI* ui) { ui->Enable(test()); }; };
    // Enabled by a selection in either the setup or the results list, since Align works on both.
    // The lock of that kind and m_bLockSetup must both be off.
    auto alignable = [data](bool annotations) {
        return [data, annotations](CCmdUI* ui) {
            CAxonettaData* d = data();
            const bool free = d && !(annotations ? d->m_bLockAnnotations : d->m_bLockImages) && !d->m_bLockSetup;
            const bool selection = d && (annotations ? d->m_addIns.HasSelection() || d->m_annotations.HasSelection()
                                                     : d->m_addInsExtra.HasSelection() || d->m_images.HasSelection());
            ui->Enable(free && selection);
        };
    };
    // The check mark shows the lock of that kind; while m_bLockSetup is on, it is still shown but
    // cannot be changed.
    auto lockState = [data](bool annotations) {
        return [data, annotations](CCmdUI* ui) {
            CAxonettaData* d = data();
            ui->Enable(d && !d->m_bLockSetup);
            ui->SetCheck(d && (annotations ? d->m_bLockAnnotations : d->m_bLockImages) ? 1 : 0);
        };
    };
    auto editable = [annotationsFree, anyAnnotation] { return annotationsFree() && anyAnnotation(); };
    auto deletable = [imagesFree, anyImage] { return imagesFree() && anyImage(); };

    // Commands made with arm only set the mode and wait for a click. Deleting all, aligning and
    // locking act at once.
    AddCommand(ID_ANNOTATION_ADD, arm(CLICK_ADD_ANNOTATION), enableWhen(annotationsFree));
    AddCommand(ID_ANNOTATION_EDIT, arm(CLICK_EDIT_ANNOTATION), enableWhen(editable));
    AddCommand(ID_ANNOTATION_DELETE, arm(CLICK_DELETE_ANNOTATION), enableWhen(editable));
    AddCommand(
        ID_ANNOTATION_DELETE_ALL, [this] { DeleteAll(true); }, enableWhen(editable));
    AddCommand(
        ID_ANNOTATION_ALIGN_VERT, [this] { Align(true, true); }, alignable(true));
    AddCommand(
        ID_ANNOTATION_ALIGN_HORZ, [this] { Align(true, false); }, alignable(true));
    AddCommand(
        ID_ANNOTATION_LOCK, [this] { ToggleLock(true); }, lockState(true));
    AddCommand(ID_IMAGE_ADD, arm(CLICK_ADD_IMAGE), enableWhen(imagesFree));
    AddCommand(ID_IMAGE_DELETE, arm(CLICK_DELETE_IMAGE), enableWhen(deletable));
    AddCommand(
        ID_IMAGE_DELETE_ALL, [this] { DeleteAll(false); }, enableWhen(deletable));
    // Saving only reads the picture, so unlike the other image commands it is not disabled by the
    // lock.
    AddCommand(ID_IMAGE_SAVE, arm(CLICK_SAVE_IMAGE), enableWhen(anyImage));
    AddCommand(
        ID_IMAGE_ALIGN_VERT, [this] { Align(false, true); }, alignable(false));
    AddCommand(
        ID_IMAGE_ALIGN_HORZ, [this] { Align(false, false); }, alignable(false));
    AddCommand(
        ID_IMAGE_LOCK, [this] { ToggleLock(false); }, lockState(false));
    AddCommand(
        ID_TUTORIAL_OPEN, [this] { OnOpenTutorial(); },
        [data](CCmdUI* ui) { ui->Enable(data() && !data()->m_strTutorialURL.isEmpty()); });
    // Has no enable test; OnSetTutorialUrl itself returns when there is no data or the password
    // check refuses.
    AddCommand(ID_TUTORIAL_SET_URL, [this] { OnSetTutorialUrl(); });
}

void CBaseView::DeleteAll(bool annotations)
{
    CAxonettaData* data = GetData();
    if (!data)
        return;
    // Empties the setup and the results list of this kind, whichever view the command came from
    // and whatever is selected.
    for (CAddInList* list : BothLists(*data, annotations))
        list->RemoveAll();
    SetDocumentModified();
    if (m_pDocument)
        m_pDocument->UpdateAllViews(HINT_ADDINS_DELETED);
    else
        update();
}

void CBaseView::Align(bool annotations, bool lefts)
{
    CAxonettaData* data = GetData();
    if (!data)
        return;
    // Each list is aligned by itself, so selected items of the setup view do not affect the
    // positions of those in the results view.
    for (CAddInList* list : BothLists(*data, annotations)) {
        if (lefts)
            list->AlignSelectedLefts();
        else
            list->AlignSelectedTops();
    }
    RepaintSetupAndResults();
}

void CBaseView::ToggleLock(bool annotations)
{
    CAxonettaData* data = GetData();
    if (!data)
        return;
    std::int32_t& lock = annotations ? data->m_bLockAnnotations : data->m_bLockImages;
    lock = lock ? 0 : 1;
    // Locking also clears the selection of that kind in both lists, and unlocking does not bring
    // it back. No widget is passed to DeselectItems, because the lists belong to two views; both
    // are repainted afterwards.
    if (lock) {
        for (CAddInList* list : BothLists(*data, annotations))
            DeselectItems(*list, nullptr, CPoint());
        RepaintSetupAndResults();
    }
}

void CBaseView::RepaintSetupAndResults()
{
    // Needed for a view without a document, which UpdateAllViews cannot reach.
    update();
    if (m_pDocument)
        m_pDocument->UpdateAllViews(HINT_ADDINS_DELETED);
}

void CBaseView::OnOpenTutorial()
{
    CAxonettaData* data = GetData();
    if (!data || data->m_strTutorialURL.isEmpty())
        return;
    // The address may come from anybody's file: programs are never started from it.
    if (IsSafeToOpen(LinkAddress(data->m_strTutorialURL)))
        Ui::Get().ShellOpen(LinkAddress(data->m_strTutorialURL));
    else
        AfxMessageBox(QStringLiteral("The tutorial link \"%1\" is not a web address or a document, so it is not "
                                     "opened.")
                          .arg(data->m_strTutorialURL),
                      MB_OK | MB_ICONEXCLAMATION);
}

void CBaseView::OnSetTutorialUrl()
{
    CAxonettaData* data = GetData();
    // The password check comes before the dialog, so a refusal leaves the user nothing to fill in.
    if (!data || !WarnNoPuzzlePassword())
        return;
    CSingleEdit dlg(this);
    dlg.m_strCaption = QStringLiteral("Tutorial URL");
    dlg.m_strLabel = QStringLiteral("The web page or document that Tutorial > Open tutorial opens:");
    dlg.m_strText = data->m_strTutorialURL;
    if (dlg.DoModal() == IDOK) {
        // An empty text is accepted: it removes the link, and the command to open the tutorial is
        // then disabled.
        data->m_strTutorialURL = dlg.m_strText;
        SetDocumentModified();
    }
}

// ---- The setup view ----

CBaseSetup::CBaseSetup(QWidget* parent) : CBaseView(parent)
{
    // These commands act at once at m_ptClick, which BuildAddInMenu has set, whereas the
    // ID_ANNOTATION_ and ID_IMAGE_ commands for single items wait for a click.
    AddCommand(ID_ADD_ANNOTATION, [this] { AddAnnotation(); });
    AddCommand(ID_EDIT_ANNOTATION, [this] {
        // EditAnnotation does not mark the document as modified itself, while adding and deleting
        // do.
        if (EditAnnotation())
            SetDocumentModified();
    });
    AddCommand(ID_DEL_ANNOTATION, [this] { DeleteAnnotation(); });
    AddCommand(ID_ADD_IMAGE, [this] { AddImage(); });
    AddCommand(ID_DEL_IMAGE, [this] { DeleteImage(); });
    AddCommand(ID_SAVE_IMAGE, [this] { SaveImage(); });
    AddCommand(ID_SAVE_SETUP_IMAGE,
               [this] { SaveWindowImage(this, QStringLiteral("Save Setup image"), 0, 0, width(), height()); });
    AddCommand(ID_COPY_SETUP_IMAGE, [this] { CopyViewImage(); });
}

void CBaseSetup::OnUpdateConfigureView(CCmdUI* pCmdUI)
{
    const CAxonettaData* data = GetData();
    // Configuring needs data and an unlocked setup, and is allowed only before a run or after it
    // has stopped.
    pCmdUI->Enable(data && !data->m_bLockSetup && (RunState == RUN_NONE || RunState == RUN_STOPPED));
}

void CBaseSetup::contextMenuEvent(QContextMenuEvent* event)
{
    ShowPopupMenu(BuildContextMenu(CPoint::From(event->pos())), event->globalPos());
}

// ---- Views made by name ----

namespace {
// The map is created at the first call, so views can be registered from static initialisers of
// other source files, whatever order those run in. The std::string keys copy the names, so the
// caller's text need not last.
std::map<std::string, ViewFactory>& ViewClasses()
{
    static std::map<std::string, ViewFactory> classes;
    return classes;
}
} // namespace

// Registering a name a second time replaces its earlier factory.
void RegisterViewClass(const char* name, ViewFactory factory)
{
    ViewClasses()[name] = factory;
}

// Null for a name that was not registered; the comparison is exact, including case. The name
// itself must not be null, because a std::string is made from it for the search.
CBaseView* CreateViewByName(const char* name)
{
    const auto it = ViewClasses().find(name);
    return it == ViewClasses().end() ? nullptr : it->second();
}
