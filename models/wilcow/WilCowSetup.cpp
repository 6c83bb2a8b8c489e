/*
 * Shows the circuit as a layered diagram and turns presses, drags, double clicks and nudges into
 * changes of the model's data. BindScene ties the scene's layers to the lists of the present data,
 * and drawing, hit tests and nudging call it before they use the scene. Drags end in callbacks
 * that look their item up again, because the data can change while the button is held. OnUpdate
 * sorts the document's hints: activity goes through a timer, run state switches editing on or off,
 * and the others refresh the layout box and the tooltips.
 */
#include "models/wilcow/WilCowSetup.h"

#include "modelbase/AppState.h"
#include "modelbase/RunController.h"
#include "models/wilcow/WilCowControl.h"
#include "models/wilcow/WilCowData.h"
#include "models/wilcow/WilCowUnitProps.h"
#include "platform/Gdi.h"
#include "platform/Ui.h"
#include "tooltip/RichToolTip.h"
#include "views/Annotation.h"
#include "views/DiagramDrags.h"
#include "views/ViewItem.h"

#include <QByteArray>
#include <QCursor>
#include <QHideEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <memory>
#include <vector>

namespace {
const char kWcNotes[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs20 {\\b\\fs24 Help}\\par "
    "Rest the mouse on a control to see what it does.\\par "
    "{\\b\\fs24 Wilson-Cowan model}\\par "
    "Each unit is a population of excitatory (E) and inhibitory (I) neurons whose mean activity follows the "
    "Wilson-Cowan equations (Wilson and Cowan, Biophysical Journal 12, 1972). Drag units to move them, Ctrl-drag "
    "to copy them, drag a connexion's letter to another unit to re-target it, and drag a stimulus marker to "
    "another unit part to move it. The default experiment is one unit of E and I parts; press Start to see its "
    "activity on the results screen.\\par}";

const QString kWcSameSubUnit = QStringLiteral("You cannot duplicate a stimulus onto the same sub-unit. Add a new "
                                              "stimulus if that is what you want.");
} // namespace

CWilCowSetup::CWilCowSetup(QWidget* parent) : CDiagramSetup(kLayoutGrowth, parent)
{
    AddCircuitCommands();
    AddConnexionCommands();
    AddOptionCommands();
    m_editor.SetLayoutBox(&m_layoutBox);
    // A single shot leaves the timer at rest until the next activity hint starts it. Hints at 0,
    // 5, 10 and 15 ms share one repaint, since the first starts the 16 ms and the others find the
    // timer active.
    m_activityTimer.setSingleShot(true);
    m_activityTimer.setInterval(kActivityRefreshMs);
    connect(&m_activityTimer, &QTimer::timeout, this, &CWilCowSetup::RepaintActivity);
}

CWilCowSetup::~CWilCowSetup()
{
    CloseWeights();
    // The QPointer is null once the window is gone, and deleting null does nothing.
    delete m_pUnitProps.data();
    delete m_pControlPane.data();
}

void CWilCowSetup::OpenUnitProps(int unit)
{
    // An open window stays on its unit: a call for another unit does nothing until it is closed.
    if (m_pUnitProps || !Data() || unit < 0 || unit >= Data()->UnitCount())
        return;
    m_pUnitProps = new CWilCowUnitPropsDlg(this, GetDocument(), unit, this);
    m_pUnitProps->InitDialog();
    m_pUnitProps->show();
}

CWilCowUnitPropsDlg* CWilCowSetup::UnitProps() const
{
    return m_pUnitProps.data();
}

// The window may be closing itself: it goes when its handler has returned.
void CWilCowSetup::CloseUnitProps()
{
    if (!m_pUnitProps)
        return;
    // Hidden at once, because deleteLater waits for the event loop. Clearing the pointer lets
    // OpenUnitProps make a new window in the meantime.
    m_pUnitProps->hide();
    m_pUnitProps->deleteLater();
    m_pUnitProps = nullptr;
}

// A unit's properties, else a connexion's dialog; a pick waiting for its clicks takes the
// click as a press.
void CWilCowSetup::mouseDoubleClickEvent(QMouseEvent* event)
{
    const CWilCowData* data = Data();
    if (data && !IsDragging() && event->button() == Qt::LeftButton) {
        const CPoint client = CPoint::From(event->position().toPoint());
        const DiagramHit hit = CircuitHitAt(client);
        // When unit properties are not allowed, a hit on a unit falls through to the connexion
        // test and then to the base class.
        if (hit && hit.layer == WC_LAYER_UNITS && data->m_bAllowUnitProps) {
            OpenUnitProps(hit.index);
            return;
        }
        if (const int i = EditableConnexionAt(client); i >= 0) {
            EditConnexion(i);
            return;
        }
    }
    CBaseSetup::mouseDoubleClickEvent(event);
}

DiagramHit CWilCowSetup::CircuitHitAt(CPoint client)
{
    BindScene();
    // The layers are tried in the order listed, so where a marker lies over a unit the marker is
    // found.
    return m_scene.HitInOrder(ToLayout(client), {WC_LAYER_MARKERS, WC_LAYER_CXS, WC_LAYER_UNITS});
}

CFormPane* CWilCowSetup::NewControlPane(QWidget* frame)
{
    return new CWilCowControlPane(GetDocument(), this, frame);
}

CWilCowControlDlg* CWilCowSetup::ControlDlg() const
{
    // The static_cast relies on NewControlPane making no other type of pane; change the two
    // together.
    return m_pControlPane ? static_cast<CWilCowControlPane*>(m_pControlPane.data())->Dialog() : nullptr;
}

CWilCowData* CWilCowSetup::Data() const
{
    // Null when there is no data or it belongs to another model, which is why callers test the
    // result.
    return dynamic_cast<CWilCowData*>(GetData());
}

void CWilCowSetup::OnInitialUpdate()
{
    CWilCowData* data = Data();
    if (!data)
        return;
    // The help text goes into the notes at the first update only, so later updates leave the notes
    // as they are.
    if (!m_bInitialised && GetDocument())
        GetDocument()->SetNotesRtf(QByteArray(kWcNotes));
    m_bInitialised = true;
    if (!m_pControlPane && GetDocument())
        CreateControlPane();
    ActiveObjectCount = data->UnitCount();
    UpdateScrollBars();
    PlaceLayoutBox();
    SnapAllUnits();
    // Tooltips are placed by the units' rectangles, so they come after the snapping that may move
    // the units.
    RebuildTooltips();
    update();
}

void CWilCowSetup::OnUpdate(int hint)
{
    CWilCowData* data = Data();
    if (!data)
        return;
    if (hint == WC_HINT_ACTIVITY) {
        // A run steps far faster than the screen refreshes: one repaint per refresh.
        if (!m_activityTimer.isActive())
            m_activityTimer.start();
        return;
    }
    // New or loaded data: the weights' window edits the table it was opened on.
    if (hint == 0 || hint == 1)
        CloseWeights();
    switch (hint) {
    case HINT_RUN_STATE:
        // A change of run state alters no geometry, so this case returns before the layout box and
        // tooltips are renewed.
        setEnabled(RunState == RUN_NONE || RunState == RUN_STOPPED);
        if (m_pUnitProps)
            m_pUnitProps->EnableEditing(RunState == RUN_NONE || RunState == RUN_STOPPED);
        return;
    case WC_HINT_UNITS:
        // The window was opened on a unit's index, which may mean another unit once units have
        // been added or deleted.
        CloseUnitProps();
        SetDocumentModified();
        ActiveObjectCount = data->UnitCount();
        break;
    case HINT_LAYOUT_SIZE:
    default:
        UpdateScrollBars();
        break;
    }
    PlaceLayoutBox();
    RebuildTooltips();
    CBaseSetup::OnUpdate(hint);
}

// ---- The diagram ----

void CWilCowSetup::BindScene()
{
    CWilCowData* data = Data();
    // Only the address of the data is compared: the layers are rebuilt when the data object is
    // replaced, not when its lists change. Null is remembered too, and leaves the scene without
    // layers.
    if (data == m_pBound)
        return;
    m_pBound = data;
    m_scene.ClearLayers();
    if (!data)
        return;
    // The last argument parts two kinds of layer: units, notes and pictures are selected and
    // dragged as items, while markers and connexions get drags of their own from PressOn.
    const auto layer = [](CAddInList* list, int role, int depth, bool items) {
        DiagramLayer l;
        l.list = list;
        l.role = role;
        l.depth = depth;
        l.selectable = l.dragged = items;
        // A press offers markers and connexion ends from the first in the list on.
        l.firstFromStart = !items;
        return l;
    };
    DiagramLayer cxs = layer(&data->m_cxs, WC_LAYER_CXS, 3, false);
    // The shown and locked tests ask Data() at each call, so a changed option takes effect without
    // binding the scene again.
    cxs.shown = [this] { return Data() && Data()->m_bShowCx; };
    DiagramLayer notes = layer(AnnotationList(), WC_LAYER_NOTES, 5, true);
    notes.locked = [this] { return Data() && Data()->m_bLockAnnotations; };
    DiagramLayer images = layer(ImageList(), WC_LAYER_IMAGES, 0, true);
    images.locked = [this] { return Data() && Data()->m_bLockImages; };
    // Layers are added in the order of the Layer enum, because a layer's role is also its index.
    m_scene.AddLayer(layer(&data->m_markers, WC_LAYER_MARKERS, 4, false));
    m_scene.AddLayer(std::move(cxs));
    m_scene.AddLayer(layer(&data->m_units, WC_LAYER_UNITS, 2, true));
    m_scene.AddLayer(std::move(notes));
    m_scene.AddLayer(std::move(images));
}

void CWilCowSetup::OnDraw(CDC& dc)
{
    // The background is filled before the origin moves, so it covers the whole widget wherever the
    // view is scrolled.
    dc.FillSolidRect(CRect(0, 0, width(), height()), FromQColor(palette().color(QPalette::Window)));
    CWilCowData* data = Data();
    if (!data)
        return;
    BindScene();
    const CPoint scroll = GetScrollPosition();
    // From here until the origin is restored, drawing uses layout coordinates: scrolled by 100,
    // layout x 150 lands at client x 50.
    const CPoint origin = dc.SetViewportOrg(-scroll.x, -scroll.y);
    const CRect layout = GetLayoutRect();
    dc.Rectangle(layout);
    PlaceLayoutBox();
    m_layoutBox.Draw(dc, 0);
    const CRect clip = dc.GetClipBox();
    // The scene is drawn in two passes with the grid between them: pictures, at depth 0, lie under
    // the grid lines, and everything from depth 1 up lies over them.
    m_scene.Draw(dc, clip, 0, 0);
    m_grid.margin = data->m_nLayoutMargin;
    m_grid.spacing = data->m_nGridSpacing;
    // Zeroed at each drawing, so a hidden grid keeps no line counts from an earlier one.
    m_grid.linesX = m_grid.linesY = 0;
    if (data->m_bShowGrid)
        m_grid.Draw(dc, layout);
    dc.SetBkMode(TRANSPARENT);
    m_scene.Draw(dc, clip, 1);
    dc.SetViewportOrg(origin.x, origin.y);
}

// Units coloured by their activity are drawn again from the backing image's renderer.
void CWilCowSetup::RepaintActivity()
{
    const CWilCowData* data = Data();
    // Fixed colours do not follow the activity, so there is nothing to repaint.
    if (!data || data->m_bFixedColours)
        return;
    CRect units;
    for (const auto& unit : data->m_units)
        units = Union(units, unit->GetRect());
    if (!units.IsRectEmpty())
        InvalidateLayoutRect(units);
}

// ---- Snapping and the layout's extent ----

void CWilCowSetup::SnapAllUnits()
{
    CWilCowData* data = Data();
    if (!data || !data->m_bSnapGrid)
        return;
    // Set here as well as in OnDraw, because OnInitialUpdate snaps the units before the view need
    // have been drawn, and the settings may have changed since the last drawing.
    m_grid.margin = data->m_nLayoutMargin;
    m_grid.spacing = data->m_nGridSpacing;
    bool moved = false;
    for (const auto& unit : data->m_units) {
        const CPoint centre = unit->GetCentre();
        const CPoint snapped = m_grid.Snap(centre);
        if (snapped == centre)
            continue;
        unit->MoveCentreTo(snapped.x, snapped.y);
        moved = true;
    }
    if (moved)
        update();
}

int CWilCowSetup::Margin() const
{
    return Data() ? Data()->m_nLayoutMargin : 0;
}

CPoint CWilCowSetup::Extent() const
{
    return Data() ? Data()->GetUnitsExtent() : CPoint();
}

void CWilCowSetup::RebuildTooltips()
{
    // The old tools go even when there is no data, so no tip remains for a unit that is gone.
    if (CRichToolTip* tip = CRichToolTip::Of(this))
        tip->RemoveAllTools();
    const CWilCowData* data = Data();
    if (!data)
        return;
    const CPoint scroll = GetScrollPosition();
    for (const auto& unit : data->m_units) {
        if (unit->name.isEmpty())
            continue;
        // Tool rectangles are in client coordinates: a unit at layout x 300 in a view scrolled by
        // 120 gets its tip at 180. They hold only for the present scroll position.
        const QRect r = Shifted(unit->GetRect(), CPoint(-scroll.x, -scroll.y)).ToQRect();
        AddToolTip(this, unit->name, &r);
    }
}

// ---- Selection, duplication, deletion ----

// Units with their connexions, and notes; pictures are not copied.
void CWilCowSetup::Duplicate(const std::vector<DiagramHit>& items, CSize offset)
{
    std::vector<int> units, notes;
    for (const DiagramHit& hit : items) {
        if (hit.layer == WC_LAYER_UNITS)
            units.push_back(hit.index);
        else if (hit.layer == WC_LAYER_NOTES && dynamic_cast<CAnnotation*>(hit.item))
            notes.push_back(hit.index);
    }
    if (!units.empty() || !notes.empty())
        DuplicateUnits(units, notes, offset);
}

void CWilCowSetup::DuplicateUnits(const std::vector<int>& units, const std::vector<int>& notes, CSize offset)
{
    CWilCowData* data = Data();
    data->DuplicateUnits(units, offset);
    // The open properties window stays on its unit and is only told the new count.
    if (m_pUnitProps)
        m_pUnitProps->SetUnitCount(data->UnitCount());
    // The offset need not be a multiple of the grid spacing, so the copies may lie between grid
    // nodes until they are snapped.
    SnapAllUnits();
    // While annotations are locked in place no notes are copied, though the units still are.
    if (!data->m_bLockAnnotations) {
        CAddInList& annotations = *AnnotationList();
        for (int i : notes) {
            auto* note = dynamic_cast<CAnnotation*>(annotations.GetAt(i));
            if (!note)
                continue;
            auto copy = std::make_unique<CAnnotation>(*note);
            copy->Offset(offset.cx, offset.cy);
            // A copied note starts unselected, whatever the state of its original.
            copy->selected = 0;
            annotations.Add(std::move(copy));
        }
    }
    RebuildTooltips();
    update();
    SetDocumentModified();
}

std::vector<int> CWilCowSetup::SelectedNotes() const
{
    std::vector<int> notes;
    for (int i : AnnotationList()->GetSelectedIndices())
        if (dynamic_cast<CAnnotation*>(AnnotationList()->GetAt(i)))
            notes.push_back(i);
    return notes;
}

void CWilCowSetup::DeleteSelection()
{
    CWilCowData* data = Data();
    bool unitsGone = false;
    // Runs from the last unit down, since a deletion shifts only the units after it. With 1 and 3
    // selected, 3 goes first and index 1 still means the same unit.
    for (int i = data->UnitCount() - 1; i >= 0; --i)
        if (data->Unit(i).selected && data->DeleteUnit(i))
            unitsGone = true;
    DeleteSelectedItems(*AnnotationList(), this, GetScrollPosition());
    DeleteSelectedItems(*ImageList(), this, GetScrollPosition());
    if (GetDocument()) {
        // This hint makes OnUpdate close the properties window, mark the document modified and
        // count the units again. It is sent even when only notes or pictures went, whereas the
        // automatic run needs a deleted unit.
        GetDocument()->UpdateAllViews(WC_HINT_UNITS);
        if (unitsGone)
            GetDocument()->Run().RunIfAutoRun();
    }
    update();
}

// ---- Mouse ----

bool CWilCowSetup::Pressable(const DiagramLayer& layer) const
{
    // Markers can be pressed even when changes to the circuit are not allowed; the other layers
    // cannot.
    return layer.role == WC_LAYER_MARKERS || (Data() && Data()->m_bAllowChangeCircuit);
}

bool CWilCowSetup::CanBand() const
{
    return Data() && Data()->m_bAllowChangeCircuit;
}

DiagramPress CWilCowSetup::PressOn(const DiagramHit& hit, CPoint client, bool ctrl)
{
    if (hit.layer == WC_LAYER_MARKERS)
        return DiagramPress::Taken(MarkerDrag(hit.item, client, ctrl));
    if (hit.layer == WC_LAYER_CXS)
        return DiagramPress::Taken(ConnexionEndDrag(hit.item, client, ctrl));
    // An empty answer claims nothing, which leaves units, notes and pictures to the shared editor.
    return {};
}

void CWilCowSetup::PlaceLayoutBox()
{
    const CRect layout = GetLayoutRect();
    m_layoutBox.x = layout.right;
    m_layoutBox.y = layout.bottom;
}

std::unique_ptr<CAddInDrag> CWilCowSetup::MarkerDrag(CAddIn* marker, CPoint client, bool ctrl)
{
    CWilCowData* data = Data();
    // The callback keeps the data the drag began with, so that DropMarker can tell whether it is
    // still the present data.
    return m_editor.MoveRect(client, marker->GetRect(), [this, data, marker, client, ctrl](CSize moved) {
        DropMarker(data, marker, client, moved, ctrl);
        return CRect();
    });
}

// The marker may have gone while the button was held (a key deleted its unit, a file
// was opened): then nothing happens.
void CWilCowSetup::DropMarker(CWilCowData* data, CAddIn* marker, CPoint press, CSize moved, bool ctrl)
{
    // The pointer is only compared with the list's entries until it is found there, so a deleted
    // marker is not dereferenced.
    const int i = Data() == data ? data->m_markers.IndexOf(marker) : -1;
    if (i < 0)
        return;
    // Taken before the drop, because the index i may no longer mean this marker afterwards.
    CStim* stim = data->Marker(i).m_pStim;
    // A press without movement changes nothing in the circuit and only selects the marker's
    // stimulus. A refused drop returns early and leaves the selection as it was.
    if (moved.cx != 0 || moved.cy != 0) {
        if (data->DropMarker(i, ToLayout(press + moved), ctrl) == CWilCowData::MarkerDrop::Refused) {
            AfxMessageBox(kWcSameSubUnit, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        SetDocumentModified();
    }
    data->m_nSelectedStim = data->StimIndex(stim);
    update();
}

std::unique_ptr<CAddInDrag> CWilCowSetup::ConnexionEndDrag(CAddIn* item, CPoint client, bool ctrl)
{
    CWilCowData* data = Data();
    const auto& cx = static_cast<const CWilCowCx&>(*item);
    const CPoint scroll = GetScrollPosition();
    // The anchor is in layout coordinates but the rubber line runs in client ones, so the scroll
    // is taken off: an anchor at x 400 scrolled by 150 starts the line at 250.
    const CPoint source = data->Unit(cx.m_nSource).Anchor(cx.m_nSourcePart) - CSize(scroll.x, scroll.y);
    return std::make_unique<CRubberLineDrag>(source, client, [this, data, item, ctrl](CPoint end) {
        // The connexion may have gone while the button was held.
        const int i = Data() == data ? data->m_cxs.IndexOf(item) : -1;
        // A drop that the data does not accept leaves the document unmodified and starts no
        // automatic run.
        if (i < 0 || !data->DropConnexionEnd(i, ToLayout(end), ctrl))
            return CRect();
        SetDocumentModified();
        update();
        if (GetDocument())
            GetDocument()->Run().RunIfAutoRun();
        return CRect();
    });
}

void CWilCowSetup::mouseMoveEvent(QMouseEvent* event)
{
    const CWilCowData* data = Data();
    if (IsDragging() || !data || !data->m_bAllowChangeCircuit) {
        CBaseSetup::mouseMoveEvent(event);
        return;
    }
    const CPoint client = CPoint::From(event->position().toPoint());
    // The arrow marks what a press can take hold of: a marker, a connexion, a unit or the layout's
    // resize box.
    if (CircuitHitAt(client) || m_layoutBox.GetRect().PtInRect(ToLayout(client)))
        setCursor(Qt::UpArrowCursor);
    else
        CBaseSetup::mouseMoveEvent(event);
}

// ---- Keys ----

bool CWilCowSetup::NudgeSelection(int direction)
{
    // With snapping on, a nudge is one whole grid spacing, so a unit on a grid node moves to the
    // next; a single pixel would leave it off the grid.
    const int step = Data()->m_bSnapGrid ? Data()->m_nGridSpacing : 1;
    BindScene();
    bool any = false;
    // The nudge stands to the left of ||, so it runs for each selectable, unlocked layer even
    // after an earlier one has moved something.
    for (const DiagramLayer& layer : m_scene.Layers())
        if (layer.selectable && !layer.IsLocked())
            any = NudgeSelectedItems(*layer.list, this, direction, step, GetScrollPosition()) || any;
    return any;
}

IMPLEMENT_VIEW(CWilCowSetup)
