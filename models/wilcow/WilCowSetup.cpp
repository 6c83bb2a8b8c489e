#include "models/wilcow/WilCowSetup.h"

#include "controls/MouseTracker.h"
#include "modelbase/AppState.h"
#include "modelbase/RunController.h"
#include "models/wilcow/WilCowControl.h"
#include "models/wilcow/WilCowData.h"
#include "models/wilcow/WilCowUnitProps.h"
#include "platform/Gdi.h"
#include "platform/Ui.h"
#include "tooltip/RichToolTip.h"
#include "views/Annotation.h"
#include "views/ViewItem.h"

#include <QByteArray>
#include <QCursor>
#include <QHideEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <algorithm>
#include <cstdlib>

namespace {
const char kWcNotes[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs20 {\\b\\fs24 Help}\\par "
    "Rest the mouse on a control to see what it does; F1 gives more.\\par "
    "{\\b\\fs24 Wilson-Cowan model}\\par "
    "Each unit is a population of excitatory (E) and inhibitory (I) neurons whose mean activity follows the "
    "Wilson-Cowan equations (Wilson and Cowan, Biophysical Journal 12, 1972). Drag units to move them, Ctrl-drag "
    "to copy them, drag a connexion's letter to another unit to re-target it, and drag a stimulus marker to "
    "another unit part to move it. The default experiment is one unit of E and I parts; press Start to see its "
    "activity on the results screen.\\par}";

const QString kWcSameSubUnit = QStringLiteral("You cannot duplicate a stimulus onto the same sub-unit. Add a new "
                                              "stimulus if that is what you want.");

constexpr COLORREF kWcGridColour = RGB(192, 192, 192);

// Draws only what meets the part being painted: a drag repaints a small rectangle of a
// circuit that may hold hundreds of units.
void WcDrawMeeting(CDC& dc, const CAddInList& list, const CRect& clip)
{
    CRect meet;
    for (int i = 0; i < list.GetSize(); ++i)
        if (auto* item = dynamic_cast<CViewItem*>(list.GetAt(i)); item && meet.IntersectRect(item->GetDrawRect(), clip))
            item->Draw(dc, i);
}
} // namespace

CWilCowSetup::CWilCowSetup(QWidget* parent) : CBaseSetup(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    AddCircuitCommands();
    AddConnexionCommands();
    AddOptionCommands();
}

CWilCowSetup::~CWilCowSetup()
{
    CloseWeights();
    delete m_pUnitProps.data();
    delete m_pControlPane.data();
}

void CWilCowSetup::OpenUnitProps(int unit)
{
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
    m_pUnitProps->hide();
    m_pUnitProps->deleteLater();
    m_pUnitProps = nullptr;
}

void CWilCowSetup::mouseDoubleClickEvent(QMouseEvent* event)
{
    const CWilCowData* data = Data();
    if (data && event->button() == Qt::LeftButton && data->m_bAllowUnitProps) {
        const int u = data->m_units.TopMostAt(ToLayout(CPoint::From(event->position().toPoint())));
        if (u >= 0) {
            OpenUnitProps(u);
            return;
        }
    }
    if (event->button() == Qt::LeftButton) {
        if (const int i = EditableConnexionAt(CPoint::From(event->position().toPoint())); i >= 0) {
            EditConnexion(i);
            return;
        }
    }
    CBaseSetup::mouseDoubleClickEvent(event);
}

// The pane lives with the view; the frame, when there is one, docks it on its left.
void CWilCowSetup::CreateControlPane()
{
    auto* frame = qobject_cast<QMainWindow*>(window());
    m_pControlPane = new CWilCowControlPane(GetDocument(), this, frame);
    if (!frame)
        return;
    frame->addDockWidget(Qt::LeftDockWidgetArea, m_pControlPane);
    m_pControlPane->show();
}

// A view taken out of the main window (a model switch, a file opened) takes its pane out
// at once: the next view's pane would dock beside it until this view is deleted, and the
// window would grow for both.
void CWilCowSetup::hideEvent(QHideEvent* event)
{
    CBaseSetup::hideEvent(event);
    if (event->spontaneous() || GetDocument() || !m_pControlPane)
        return;
    if (auto* frame = qobject_cast<QMainWindow*>(m_pControlPane->parentWidget()))
        frame->removeDockWidget(m_pControlPane);
    m_pControlPane->hide();
}

CWilCowControlDlg* CWilCowSetup::ControlDlg() const
{
    return m_pControlPane ? m_pControlPane->Dialog() : nullptr;
}

CWilCowData* CWilCowSetup::Data() const
{
    return dynamic_cast<CWilCowData*>(GetData());
}

CPoint CWilCowSetup::ToLayout(CPoint client) const
{
    const CPoint s = GetScrollPosition();
    return CPoint(client.x + s.x, client.y + s.y);
}

void CWilCowSetup::OnInitialUpdate()
{
    CWilCowData* data = Data();
    if (!data)
        return;
    if (!m_bInitialised && GetDocument())
        GetDocument()->SetNotesRtf(QByteArray(kWcNotes));
    m_bInitialised = true;
    if (!m_pControlPane && GetDocument())
        CreateControlPane();
    ActiveObjectCount = data->UnitCount();
    SetScrollSizes(CSize(data->m_nLayoutWidth, data->m_nLayoutHeight));
    PlaceLayoutBox();
    SnapAllUnits();
    RebuildTooltips();
    update();
}

void CWilCowSetup::OnUpdate(int hint)
{
    CWilCowData* data = Data();
    if (!data)
        return;
    // New or loaded data: the weights' window edits the table it was opened on.
    if (hint == 0 || hint == 1)
        CloseWeights();
    switch (hint) {
    case HINT_RUN_STATE:
        setEnabled(RunState == RUN_NONE || RunState == RUN_STOPPED);
        if (m_pUnitProps)
            m_pUnitProps->EnableEditing(RunState == RUN_NONE || RunState == RUN_STOPPED);
        return;
    case WC_HINT_UNITS:
        CloseUnitProps();
        SetDocumentModified();
        ActiveObjectCount = data->UnitCount();
        break;
    case HINT_LAYOUT_SIZE:
    default:
        SetScrollSizes(CSize(data->m_nLayoutWidth, data->m_nLayoutHeight));
        break;
    }
    PlaceLayoutBox();
    RebuildTooltips();
    CBaseSetup::OnUpdate(hint);
}

CRect CWilCowSetup::GetLayoutRect() const
{
    const CWilCowData* data = Data();
    if (!data)
        return CBaseSetup::GetLayoutRect();
    const int m = data->m_nLayoutMargin;
    return CRect(m, m, data->m_nLayoutWidth - m, data->m_nLayoutHeight - m);
}

// ---- Drawing ----

void CWilCowSetup::OnDraw(CDC& dc)
{
    dc.FillSolidRect(CRect(0, 0, width(), height()), FromQColor(palette().color(QPalette::Window)));
    CWilCowData* data = Data();
    if (!data)
        return;
    const CPoint scroll = GetScrollPosition();
    const CPoint origin = dc.SetViewportOrg(-scroll.x, -scroll.y);
    const CRect layout = GetLayoutRect();
    dc.Rectangle(layout);
    PlaceLayoutBox();
    m_layoutBox.Draw(dc, 0);
    DrawItems(dc, *ImageList());
    m_nGridX = m_nGridY = 0;
    if (data->m_bShowGrid)
        DrawGrid(dc, layout);
    dc.SetBkMode(TRANSPARENT);
    const CRect clip = dc.GetClipBox();
    WcDrawMeeting(dc, data->m_units, clip);
    if (data->m_bShowCx)
        WcDrawMeeting(dc, data->m_cxs, clip);
    WcDrawMeeting(dc, data->m_markers, clip);
    DrawItems(dc, *AnnotationList());
    dc.SetViewportOrg(origin.x, origin.y);
}

void CWilCowSetup::DrawGrid(CDC& dc, const CRect& layout)
{
    const int s = Data()->m_nGridSpacing;
    if (s <= 0)
        return;
    const CPen old = dc.SelectObject(CPen(PS_DOT, 1, kWcGridColour));
    for (int x = layout.left + s; x < layout.right; x += s, ++m_nGridX) {
        dc.MoveTo(x, layout.top);
        dc.LineTo(x, layout.bottom);
    }
    for (int y = layout.top + s; y < layout.bottom; y += s, ++m_nGridY) {
        dc.MoveTo(layout.left, y);
        dc.LineTo(layout.right, y);
    }
    dc.SelectObject(old);
}

// ---- Snapping and the layout's extent ----

int CWilCowSetup::SnapCoord(int v, int m, int s, int lines)
{
    if (s <= 0)
        return v;
    const int q = (v - m) / s;
    const int r = (v - m) % s;
    if (q < lines && (r > s / 2 || q == 0))
        return m + (q + 1) * s;
    return m + q * s;
}

CPoint CWilCowSetup::SnapPoint(CPoint pt) const
{
    const CWilCowData* data = Data();
    const int m = data->m_nLayoutMargin;
    const int s = data->m_nGridSpacing;
    return CPoint(SnapCoord(pt.x, m, s, m_nGridX), SnapCoord(pt.y, m, s, m_nGridY));
}

void CWilCowSetup::SnapAllUnits()
{
    CWilCowData* data = Data();
    if (!data || !data->m_bSnapGrid)
        return;
    for (const auto& unit : data->m_units) {
        const CPoint centre = unit->GetCentre();
        const CPoint snapped = SnapPoint(centre);
        if (snapped == centre)
            continue;
        const int index = data->m_units.IndexOf(unit.get());
        const CRect old = UnitsDrawRect({index});
        unit->MoveCentreTo(snapped.x, snapped.y);
        InvalidateLayoutRect(Union(old, UnitsDrawRect({index})));
    }
}

bool CWilCowSetup::GrowLayoutToUnits()
{
    CWilCowData* data = Data();
    const CPoint extent = data->GetUnitsExtent();
    const int m = data->m_nLayoutMargin;
    int w = data->m_nLayoutWidth;
    int h = data->m_nLayoutHeight;
    while (w < extent.x + m)
        w += kLayoutGrowth;
    while (h < extent.y + m)
        h += kLayoutGrowth;
    if (w == data->m_nLayoutWidth && h == data->m_nLayoutHeight)
        return false;
    data->m_nLayoutWidth = w;
    data->m_nLayoutHeight = h;
    SetScrollSizes(CSize(w, h));
    if (GetDocument())
        GetDocument()->UpdateAllViews(HINT_LAYOUT_SIZE);
    return true;
}

void CWilCowSetup::RebuildTooltips()
{
    if (CRichToolTip* tip = CRichToolTip::Of(this))
        tip->RemoveAllTools();
    const CWilCowData* data = Data();
    if (!data)
        return;
    const CPoint scroll = GetScrollPosition();
    for (const auto& unit : data->m_units) {
        if (unit->name.isEmpty())
            continue;
        const QRect r = Shifted(unit->GetRect(), CPoint(-scroll.x, -scroll.y)).ToQRect();
        AddToolTip(this, unit->name, &r);
    }
}

// ---- Selection, duplication, deletion ----

void CWilCowSetup::SelectInRect(const CRect& rect)
{
    CRect changed;
    for (CAddInList* list : {&Data()->m_units, AnnotationList(), ImageList()})
        for (const auto& item : *list) {
            const int inside = Union(rect, item->GetRect()) == rect ? 1 : 0;
            if (item->selected != inside) {
                item->selected = inside;
                changed = Union(changed, item->GetRect());
            }
        }
    if (!changed.IsRectEmpty())
        InvalidateLayoutRect(changed);
}

void CWilCowSetup::DuplicateUnits(const std::vector<int>& units, const std::vector<int>& notes, CSize offset)
{
    CWilCowData* data = Data();
    data->DuplicateUnits(units, offset);
    if (m_pUnitProps)
        m_pUnitProps->SetUnitCount(data->UnitCount());
    SnapAllUnits();
    if (!data->m_bLockAnnotations) {
        CAddInList& annotations = *AnnotationList();
        for (int i : notes) {
            auto* note = dynamic_cast<CAnnotation*>(annotations.GetAt(i));
            if (!note)
                continue;
            auto copy = std::make_unique<CAnnotation>(*note);
            copy->Offset(offset.cx, offset.cy);
            copy->selected = 0;
            annotations.Add(std::move(copy));
        }
    }
    RebuildTooltips();
    update();
    SetDocumentModified();
}

void CWilCowSetup::DeleteSelection()
{
    CWilCowData* data = Data();
    bool unitsGone = false;
    for (int i = data->UnitCount() - 1; i >= 0; --i)
        if (data->Unit(i).selected && data->DeleteUnit(i))
            unitsGone = true;
    DeleteSelectedItems(*AnnotationList(), this, GetScrollPosition());
    DeleteSelectedItems(*ImageList(), this, GetScrollPosition());
    if (GetDocument()) {
        GetDocument()->UpdateAllViews(WC_HINT_UNITS);
        if (unitsGone)
            GetDocument()->Run().RunIfAutoRun();
    }
    update();
}

// ---- Mouse ----

void CWilCowSetup::mousePressEvent(QMouseEvent* event)
{
    if (IsDragging() && event->button() == Qt::LeftButton)
        return;
    if (event->button() != Qt::LeftButton || !Data()) {
        CBaseSetup::mousePressEvent(event);
        return;
    }
    OnLeftPress(CPoint::From(event->position().toPoint()), event->modifiers().testFlag(Qt::ControlModifier));
}

void CWilCowSetup::OnLeftPress(CPoint client, bool ctrl)
{
    if (ExecuteArmedClick(client) || TrackLayoutBox(client))
        return;
    if (TrackMarker(client, ctrl) || TrackConnexionEnd(client, ctrl))
        return;
    CWilCowData* data = Data();
    if (!data->m_bAllowChangeCircuit)
        return;
    const CPoint pt = ToLayout(client);
    if (const int u = data->m_units.TopMostAt(pt); u >= 0) {
        DragItems(data->m_units.GetAt(u), client, ctrl);
        return;
    }
    CAddIn* note = ItemAt(*AnnotationList(), client, GetScrollPosition());
    if (note && !data->m_bLockAnnotations) {
        DragItems(note, client, ctrl);
        return;
    }
    CAddIn* image = ItemAt(*ImageList(), client, GetScrollPosition());
    if (image && !data->m_bLockImages) {
        DragItems(image, client, ctrl);
        return;
    }
    if (note || image)
        return;
    const CRect band = TrackRubberBandFrom(this, client);
    if (!band.IsRectEmpty())
        SelectInRect(Shifted(band, GetScrollPosition()));
}

void CWilCowSetup::PlaceLayoutBox()
{
    const CRect layout = GetLayoutRect();
    m_layoutBox.x = layout.right;
    m_layoutBox.y = layout.bottom;
}

bool CWilCowSetup::TrackLayoutBox(CPoint client)
{
    CWilCowData* data = Data();
    const CPoint scroll = GetScrollPosition();
    PlaceLayoutBox();
    const CRect box = Shifted(m_layoutBox.GetRect(), CPoint(-scroll.x, -scroll.y));
    if (!box.PtInRect(client))
        return false;
    // Every unit stays inside; the handle stays within the window.
    const int m = data->m_nLayoutMargin;
    const CPoint extent = data->GetUnitsExtent();
    const CRect limits(extent.x - scroll.x, extent.y - scroll.y, width() - m, height() - m);
    StartMoveRectDrag(client, box, CRect::From(rect()), [this, data, limits, scroll](CSize moved) {
        if (Data() != data || !m_layoutBox.MoveBy(moved, limits, scroll))
            return CRect();
        data->m_nLayoutWidth = m_layoutBox.x + data->m_nLayoutMargin;
        data->m_nLayoutHeight = m_layoutBox.y + data->m_nLayoutMargin;
        SetScrollSizes(CSize(data->m_nLayoutWidth, data->m_nLayoutHeight));
        SetDocumentModified();
        update();
        if (GetDocument())
            GetDocument()->UpdateAllViews(HINT_LAYOUT_SIZE);
        return CRect();
    });
    return true;
}

bool CWilCowSetup::TrackMarker(CPoint client, bool ctrl)
{
    CWilCowData* data = Data();
    const int i = data->m_markers.FirstAt(ToLayout(client));
    if (i < 0)
        return false;
    CAddIn* marker = data->m_markers.GetAt(i);
    const CPoint scroll = GetScrollPosition();
    const CRect start = Shifted(marker->GetRect(), CPoint(-scroll.x, -scroll.y));
    StartMoveRectDrag(client, start, CRect::From(rect()), [this, data, marker, client, ctrl](CSize moved) {
        DropMarker(data, marker, client, moved, ctrl);
        return CRect();
    });
    return true;
}

// The marker may have gone while the button was held (a key deleted its unit, a file
// was opened): then nothing happens.
void CWilCowSetup::DropMarker(CWilCowData* data, CAddIn* marker, CPoint press, CSize moved, bool ctrl)
{
    const int i = Data() == data ? data->m_markers.IndexOf(marker) : -1;
    if (i < 0)
        return;
    CStim* stim = data->Marker(i).m_pStim;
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

bool CWilCowSetup::TrackConnexionEnd(CPoint client, bool ctrl)
{
    CWilCowData* data = Data();
    if (!data->m_bShowCx || !data->m_bAllowChangeCircuit)
        return false;
    const int i = data->m_cxs.FirstAt(ToLayout(client));
    if (i < 0)
        return false;
    const CWilCowCx& cx = data->Cx(i);
    const CPoint scroll = GetScrollPosition();
    const CPoint source = data->Unit(cx.m_nSource).Anchor(cx.m_nSourcePart) - CSize(scroll.x, scroll.y);
    CPoint end = client;
    if (TrackXorLineDrag(this, source, end) && data->DropConnexionEnd(i, ToLayout(end), ctrl)) {
        SetDocumentModified();
        update();
        if (GetDocument())
            GetDocument()->Run().RunIfAutoRun();
    }
    return true;
}

void CWilCowSetup::DragItems(CAddIn* pressed, CPoint client, bool ctrl)
{
    CWilCowData* data = Data();
    const CRect start = pressed->selected
                            ? Union(data->m_units.GetSelectedRect(),
                                    Union(AnnotationList()->GetSelectedRect(), ImageList()->GetSelectedRect()))
                            : pressed->GetRect();
    const CPoint scroll = GetScrollPosition();
    StartMoveRectDrag(client, Shifted(start, CPoint(-scroll.x, -scroll.y)), CRect::From(rect()),
                      [this, data, pressed, ctrl](CSize moved) {
                          DropItems(data, pressed, moved, ctrl);
                          return CRect();
                      });
}

void CWilCowSetup::DropItems(CWilCowData* data, CAddIn* pressed, CSize d, bool ctrl)
{
    // The pressed item may have gone while the button was held.
    if (Data() != data || (data->m_units.IndexOf(pressed) < 0 && AnnotationList()->IndexOf(pressed) < 0 &&
                           ImageList()->IndexOf(pressed) < 0))
        return;
    if (std::abs(d.cx) <= 1 && std::abs(d.cy) <= 1) {
        pressed->selected = 1;
        InvalidateLayoutRect(pressed->GetRect());
        return;
    }
    if (!ctrl) {
        MoveUnitsAndNotes(pressed, d);
        return;
    }
    if (pressed->selected)
        CopySelection(d);
    else if (const int u = data->m_units.IndexOf(pressed); u >= 0)
        DuplicateUnits({u}, {}, d);
    else if (const int n = AnnotationList()->IndexOf(pressed); n >= 0)
        DuplicateUnits({}, {n}, d);
    AfterCircuitMoved();
}

void CWilCowSetup::MoveUnitsAndNotes(CAddIn* pressed, CSize by)
{
    CWilCowData* data = Data();
    const bool notes = pressed->selected ? AnnotationList()->HasSelection() || ImageList()->HasSelection()
                                         : data->m_units.IndexOf(pressed) < 0;
    std::vector<int> units;
    if (!pressed->selected)
        units = {data->m_units.IndexOf(pressed)};
    else
        units = data->m_units.GetSelectedIndices();
    if (notes || units.empty() || units.front() < 0) {
        if (pressed->selected)
            MoveSelection(by);
        else
            pressed->Offset(by.cx, by.cy);
        AfterCircuitMoved();
        return;
    }
    // Only units move: what they and their connexions and markers covered is repainted,
    // and only their tooltips change.
    std::vector<CRect> tips;
    for (int u : units)
        tips.push_back(data->Unit(u).GetRect());
    const CRect before = UnitsDrawRect(units);
    for (int u : units)
        data->Unit(u).Offset(by.cx, by.cy);
    if (GrowLayoutToUnits()) {
        AfterCircuitMoved();
        return;
    }
    SnapAllUnits();
    InvalidateLayoutRect(Union(before, UnitsDrawRect(units)));
    const CPoint scroll = GetScrollPosition();
    for (size_t k = 0; k < units.size(); ++k) {
        const CWilCowUnit& unit = data->Unit(units[k]);
        if (unit.name.isEmpty())
            continue;
        const QRect old = Shifted(tips[k], CPoint(-scroll.x, -scroll.y)).ToQRect();
        const QRect now = Shifted(unit.GetRect(), CPoint(-scroll.x, -scroll.y)).ToQRect();
        if (CRichToolTip* tip = CRichToolTip::Of(this))
            tip->RemoveTool(this, &old);
        AddToolTip(this, unit.name, &now);
    }
    SetDocumentModified();
}

CRect CWilCowSetup::UnitsDrawRect(const std::vector<int>& units) const
{
    const CWilCowData* data = Data();
    CRect r;
    std::vector<bool> listed(size_t(data->UnitCount()), false);
    for (int u : units) {
        listed[size_t(u)] = true;
        r = Union(r, data->Unit(u).GetDrawRect());
    }
    for (const auto& item : data->m_cxs) {
        const auto& cx = static_cast<const CWilCowCx&>(*item);
        if (listed[size_t(cx.m_nSource)] || listed[size_t(cx.m_nTarget)])
            r = Union(r, cx.GetDrawRect());
    }
    for (const auto& item : data->m_markers) {
        const auto& marker = static_cast<const CWilCowStim&>(*item);
        const int u = marker.m_pUnit ? data->IndexOfUnit(marker.m_pUnit) : -1;
        if (u >= 0 && listed[size_t(u)])
            r = Union(r, marker.GetDrawRect());
    }
    return r;
}

void CWilCowSetup::MoveSelection(CSize by)
{
    CWilCowData* data = Data();
    for (CAddInList* list : {&data->m_units, AnnotationList(), ImageList()}) {
        if ((list == AnnotationList() && data->m_bLockAnnotations) || (list == ImageList() && data->m_bLockImages))
            continue;
        for (const auto& item : *list)
            if (item->selected)
                item->Offset(by.cx, by.cy);
    }
}

std::vector<int> CWilCowSetup::SelectedNotes() const
{
    std::vector<int> notes;
    for (int i : AnnotationList()->GetSelectedIndices())
        if (dynamic_cast<CAnnotation*>(AnnotationList()->GetAt(i)))
            notes.push_back(i);
    return notes;
}

void CWilCowSetup::CopySelection(CSize by)
{
    DuplicateUnits(Data()->m_units.GetSelectedIndices(), SelectedNotes(), by);
}

void CWilCowSetup::AfterCircuitMoved()
{
    GrowLayoutToUnits();
    SnapAllUnits();
    RebuildTooltips();
    update();
    SetDocumentModified();
}

void CWilCowSetup::mouseMoveEvent(QMouseEvent* event)
{
    const CWilCowData* data = Data();
    if (IsDragging() || !data || !data->m_bAllowChangeCircuit) {
        CBaseSetup::mouseMoveEvent(event);
        return;
    }
    const CPoint pt = ToLayout(CPoint::From(event->position().toPoint()));
    if (data->m_units.TopMostAt(pt) >= 0 || data->m_cxs.TopMostAt(pt) >= 0 || m_layoutBox.GetRect().PtInRect(pt))
        setCursor(Qt::UpArrowCursor);
    else
        CBaseSetup::mouseMoveEvent(event);
}

// ---- Keys ----

bool CWilCowSetup::NudgeUnits(int direction, int step)
{
    CWilCowData* data = Data();
    bool any = NudgeSelectedItems(*AnnotationList(), this, direction, step, GetScrollPosition());
    any = NudgeSelectedItems(*ImageList(), this, direction, step, GetScrollPosition()) || any;
    any = NudgeSelectedItems(data->m_units, this, direction, step, GetScrollPosition()) || any;
    return any;
}

bool CWilCowSetup::PreTranslateKey(int key)
{
    CWilCowData* data = Data();
    if (!data)
        return CBaseSetup::PreTranslateKey(key);
    if (key == Qt::Key_Delete) {
        DeleteSelection();
        return true;
    }
    const int direction = key == Qt::Key_Up      ? 1
                          : key == Qt::Key_Down  ? 2
                          : key == Qt::Key_Left  ? 3
                          : key == Qt::Key_Right ? 4
                                                 : 0;
    if (direction == 0)
        return CBaseSetup::PreTranslateKey(key);
    const int step = data->m_bSnapGrid ? data->m_nGridSpacing : 1;
    if (!NudgeUnits(direction, step))
        return false;
    RebuildTooltips();
    update();
    SetDocumentModified();
    return true;
}

IMPLEMENT_VIEW(CWilCowSetup)
