// The circuit's menu commands of the Wilson-Cowan setup view: units added, picked for
// deletion and renumbered; connexions deleted, copied and pasted as text, hidden;
// markers deleted. The layout area's commands are the diagram view's (views/DiagramSetup.h).
#include "models/wilcow/WilCowSetup.h"

#include "controls/Clipboard.h"
#include "controls/ColourMap.h"
#include "controls/NotifyNoShowAgain.h"
#include "membrane/Stim.h"
#include "modelbase/AppState.h"
#include "modelbase/RunController.h"
#include "models/wilcow/WilCowControl.h"
#include "models/wilcow/WilCowCxText.h"
#include "models/wilcow/WilCowData.h"
#include "models/wilcow/WilCowUnitProps.h"
#include "platform/Menu.h"
#include "platform/Ui.h"
#include "views/ModelMenus.h"
#include "views/ViewItem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {
constexpr int kWilCowModel = 6;

using S = CWilCowSetup;
// The value is never read: the bool exists so that the menus are registered during static
// initialisation. The entries carry only ids and texts; the handlers are attached to the same ids
// by the AddCommand calls of the view.
[[maybe_unused]] const bool kWcPopups = RegisterModelPopups(
    kWilCowModel,
    {MenuPopup("Units",
               {MenuCommand(S::ID_WC_EDIT_UNIT_PROPS, "Edit properties"), MenuCommand(S::ID_WC_ADD_UNIT_EI, "Add E+I"),
                MenuCommand(S::ID_WC_ADD_UNIT_E, "Add E"), MenuCommand(S::ID_WC_ADD_UNIT_I, "Add I"),
                MenuCommand(S::ID_WC_DELETE_UNIT, "Delete"),
                MenuCommand(S::ID_WC_DELETE_ALL_BUT_ONE, "Delete all but 1"), Separator(),
                MenuCommand(S::ID_WC_SELECT_UNITS, "Select Units"), MenuCommand(S::ID_WC_UNSELECT_ALL, "UnSelect All"),
                MenuCommand(S::ID_WC_DUPLICATE_SELECTION, "Duplicate Selection"),
                MenuCommand(S::ID_WC_DELETE_SELECTION, "Delete Selection\tDEL"), Separator(),
                MenuPopup("Colours", {MenuCommand(S::ID_WC_COLOUR_FROM_ACTIVITY, "Colour from Activity"),
                                      MenuCommand(S::ID_WC_EDIT_COLOUR_MAP, "Edit colour map")}),
                MenuCommand(S::ID_WC_RENUMBER, "Re-number")}),
     MenuPopup(
         "Connexions",
         {MenuCommand(S::ID_WC_WEIGHTS, "Weights"), Separator(), MenuCommand(S::ID_WC_ADD_CX, "Add"),
          MenuCommand(S::ID_WC_MULTI_ADD_CX, "Multi add"), MenuCommand(S::ID_WC_DELETE_CX, "Delete"),
          MenuCommand(S::ID_WC_DELETE_ALL_CX, "Delete all"), MenuCommand(S::ID_WC_CX_PROPS, "Properties"), Separator(),
          MenuPopup("Clipboard", {MenuCommand(S::ID_WC_COPY_CX, "Copy"), MenuCommand(S::ID_WC_PASTE_CX, "Paste")}),
          MenuPopup("View", {MenuCommand(S::ID_WC_HIDE_CX, "Hide connexions")})}),
     MenuPopup("Stimulus", {MenuCommand(S::ID_WC_ADD_STIM, "Add"), MenuCommand(S::ID_WC_DELETE_STIM, "Delete"),
                            MenuCommand(S::ID_WC_DELETE_ALL_STIM, "Delete all")}),
     MenuPopup("View", {Separator(),
                        MenuPopup("Time units", {MenuCommand(S::ID_WC_TIME_MS, "milliseconds"),
                                                 MenuCommand(S::ID_WC_TIME_S, "seconds")}),
                        S::LayoutAreaPopup()})});

const QString kWcDeleteAllCx = QStringLiteral("Are you sure you want to delete all connexions?");
const QString kWcDeleteBeforePaste = QStringLiteral("Delete existing connexions before pasting?");
} // namespace

// Any other run state counts as busy, so commands built on this rule are greyed while a run is
// under way or held.
bool CWilCowSetup::IsIdle() const
{
    return RunState == RUN_NONE || RunState == RUN_STOPPED;
}

// Pairs each id with a handler and, for nearly all, an update rule. Handlers such as
// DeleteUnitPicked use Data() without a test of their own, so they rely on the rule to keep the
// command greyed while there is no circuit.
void CWilCowSetup::AddCircuitCommands()
{
    AddContextCommands();
    // Each command's rule: what must hold for it to be offered.
    const auto when = [this](std::function<bool(const CWilCowData&)> rule) {
        // Data() is tested before the rule is called, so a rule may take the circuit by reference.
        // The rule is copied into the closure because the closure outlives this method.
        return [this, rule](CCmdUI* ui) { ui->Enable(Data() && rule(*Data())); };
    };
    const auto change = [this](const CWilCowData& d) { return d.m_bAllowChangeCircuit && IsIdle(); };
    // Two units at least, since both deletions behind this rule leave one unit in the circuit.
    const auto units2 = [change](const CWilCowData& d) { return change(d) && d.UnitCount() >= 2; };
    const auto anyCx = [change](const CWilCowData& d) { return change(d) && d.m_cxs.GetSize() > 0; };
    const auto selected = [this](const CWilCowData& d) {
        return d.m_units.HasSelection() || AnnotationList()->HasSelection();
    };
    AddCommand(
        ID_WC_EDIT_UNIT_PROPS,
        [this] {
            if (m_pUnitProps)
                CloseUnitProps();
            else
                OpenUnitProps(0);
        },
        [this](CCmdUI* ui) {
            ui->Enable(Data() && Data()->m_bAllowUnitProps);
            ui->SetCheck(m_pUnitProps ? 1 : 0);
        });
    // The unit's kind is the id's distance from ID_WC_ADD_UNIT_EI, so the three ids must stay
    // consecutive and in the order of the kinds: the second one gives 1. The rule is stricter than
    // the one for deleting: a stopped run is not enough, there must be none.
    for (UINT id : {ID_WC_ADD_UNIT_EI, ID_WC_ADD_UNIT_E, ID_WC_ADD_UNIT_I})
        AddCommand(
            id, [this, id] { AddUnit(int(id - ID_WC_ADD_UNIT_EI)); },
            when([](const CWilCowData& d) { return d.m_bAllowChangeCircuit && RunState == RUN_NONE; }));
    AddCommand(
        ID_WC_DELETE_UNIT, [this] { DeleteUnitPicked(); }, when(units2));
    AddCommand(
        ID_WC_DELETE_ALL_BUT_ONE, [this] { DeleteAllButOne(); }, when(units2));
    AddCommand(
        ID_WC_UNSELECT_ALL, [this] { DeselectItems(Data()->m_units, this, GetScrollPosition()); }, when(selected));
    AddCommand(
        ID_WC_DELETE_SELECTION, [this] { DeleteSelection(); },
        when([selected](const CWilCowData& d) { return selected(d) && RunState == RUN_NONE && d.UnitCount() > 1; }));
    AddCommand(
        ID_WC_RENUMBER, [this] { Renumber(); },
        when([](const CWilCowData& d) { return d.m_bAllowChangeCircuit && RunState == RUN_NONE; }));
    AddCommand(
        ID_WC_DELETE_CX, [this] { DeleteConnexionPicked(); }, when(anyCx));
    AddCommand(
        ID_WC_DELETE_ALL_CX, [this] { DeleteAllConnexions(); }, when(anyCx));
    // Copying only reads the circuit, so neither the permission to change it nor an idle run is
    // asked for.
    AddCommand(
        ID_WC_COPY_CX, [this] { CopyConnexions(); }, when([](const CWilCowData& d) { return d.m_cxs.GetSize() > 0; }));
    AddCommand(
        ID_WC_PASTE_CX, [this] { PasteConnexions(); },
        when([](const CWilCowData& d) { return d.m_bAllowChangeCircuit && IsTextOnClipboard(); }));
    AddCommand(
        ID_WC_HIDE_CX,
        [this] {
            Data()->m_bShowCx = !Data()->m_bShowCx;
            update();
        },
        [this](CCmdUI* ui) {
            ui->Enable(Data() && Data()->m_bAllowChangeCircuit);
            // The tick means hidden, the opposite of the flag that is stored.
            ui->SetCheck(Data() && !Data()->m_bShowCx);
        });
    // A paused run goes on with the stimuli it started with.
    const auto anyMarker = [this](const CWilCowData& d) { return d.m_markers.GetSize() > 0 && IsIdle(); };
    AddCommand(
        ID_WC_ADD_STIM, [this] { AddStimulusPicked(); }, when([this](const CWilCowData&) { return IsIdle(); }));
    AddCommand(
        ID_WC_DELETE_STIM, [this] { DeleteMarkerPicked(); }, when(anyMarker));
    AddCommand(
        ID_WC_DELETE_ALL_STIM, [this] { DeleteAllMarkers(); }, when(anyMarker));
    AddCommand(
        ID_WC_COLOUR_FROM_ACTIVITY,
        [this] {
            Data()->m_bFixedColours = !Data()->m_bFixedColours;
            update();
        },
        [this](CCmdUI* ui) {
            ui->Enable(RunState == RUN_NONE);
            // Ticked while the colours are not fixed; the stored flag is again the opposite of the
            // menu text.
            ui->SetCheck(Data() && !Data()->m_bFixedColours);
        });
    AddCommand(ID_WC_EDIT_COLOUR_MAP, [this] { EditColourMap(); });
}

// The common end of edits to units and connexions. The automatic run is asked for last, when the
// tooltips already match the changed circuit.
void CWilCowSetup::CircuitChanged()
{
    SetDocumentModified();
    RebuildTooltips();
    update();
    if (GetDocument())
        GetDocument()->Run().RunIfAutoRun();
}

// ---- Units ----

void CWilCowSetup::AddUnit(int kind)
{
    // Nothing is created yet: the unit is built when the click arrives, so giving up the pick
    // leaves no trace.
    PlaceAtNextClick([this, kind](CPoint at, bool) { PlaceUnit(kind, at); });
}

// Keeps the whole unit inside the visible part of the layout, then looks for a place where it
// covers no other unit. Unlike CircuitChanged, it asks for no automatic run.
void CWilCowSetup::PlaceUnit(int kind, CPoint at)
{
    CWilCowData* data = Data();
    if (!data)
        return;
    auto unit = std::make_unique<CWilCowUnit>();
    unit->m_nKind = kind;
    unit->m_pOwner = data;
    int top = 0, bottom = 0, left = 0, right = 0;
    unit->GetMargins(top, bottom, left, right);
    const CRect seen = Shifted(GetVisibleLayoutRect(), GetScrollPosition());
    const CRect inner(seen.left + left, seen.top + top, seen.right - right, seen.bottom - bottom);
    // The right and bottom edges are exclusive, hence the - 1. With a visible range of 100 to 500
    // and margins of 20, a click at 490 becomes 479 and the unit is set at 459. The std::max keeps
    // the upper bound from falling below the lower one in a very small view, for which std::clamp
    // is undefined.
    const int x = std::clamp(at.x, inner.left, std::max(inner.left, inner.right - 1));
    const int y = std::clamp(at.y, inner.top, std::max(inner.top, inner.bottom - 1));
    unit->SetPos(x - left, y - top);
    data->m_units.Add(std::move(unit));
    // The count is also held outside the circuit, here and in the properties window, and both must
    // follow the new unit. The local pointer is empty after the move, so from here on the unit is
    // reached through the circuit.
    ActiveObjectCount = data->UnitCount();
    if (m_pUnitProps)
        m_pUnitProps->SetUnitCount(data->UnitCount());
    // Snapping comes first, so that the search for a free spot starts from the place the unit
    // would really take. The new unit is the last in the list.
    SnapAllUnits();
    MoveToFreeSpot(data->Unit(data->UnitCount() - 1));
    RebuildTooltips();
    SetDocumentModified();
    update();
}

// Tries places around the unit in growing square rings and takes the first ring that has a free
// one. If none of the 20 rings has any, the unit stays where it is, overlapping.
void CWilCowSetup::MoveToFreeSpot(CWilCowUnit& unit)
{
    const CWilCowData* data = Data();
    if (!data)
        return;
    // Only units are looked at, not annotations, and the unit itself is left out by its address.
    // Rectangles that merely touch have an empty intersection and do not count as covering.
    const auto coversAnother = [data, &unit](const CRect& rect) {
        for (int i = 0; i < data->UnitCount(); ++i) {
            const CAddIn* other = data->m_units.GetAt(i);
            if (other != &unit && CRect().IntersectRect(rect, other->GetDrawRect()))
                return true;
        }
        return false;
    };
    const CRect placed = unit.GetDrawRect();
    if (!coversAnother(placed))
        return;
    const bool snapping = data->m_bSnapGrid && data->m_nGridSpacing > 0;
    // Without a grid, a step is the longer side plus 10, so a single step already clears the
    // starting place: a unit of 60 by 40 moves by 70. With a grid, a step is one grid spacing, and
    // several rings may be needed to get clear.
    const int step = snapping ? data->m_nGridSpacing : std::max(placed.Width(), placed.Height()) + 10;
    const CRect layout = GetLayoutRect();
    const CPoint centre = unit.GetCentre();
    // Ring by ring outwards; in each ring the nearest free spot wins.
    for (int ring = 1; ring <= 20; ++ring) {
        std::optional<CPoint> best;
        long long bestDistance = 0;
        for (int dy = -ring; dy <= ring; ++dy) {
            for (int dx = -ring; dx <= ring; ++dx) {
                // Keeps only the border of the square, as the inside was tried in earlier rings: 8
                // places in ring 1, 16 in ring 2.
                if (std::max(std::abs(dx), std::abs(dy)) != ring)
                    continue;
                const CPoint to(centre.x + dx * step, centre.y + dy * step);
                // A place that is not itself a grid point is passed over, since the next snap
                // would move the unit off it.
                if (snapping && m_grid.Snap(to) != to)
                    continue;
                CRect rect = placed;
                rect.OffsetRect(to.x - centre.x, to.y - centre.y);
                // Beyond the layout's right or bottom edge the layout grows to hold it.
                if (rect.left < layout.left || rect.top < layout.top || coversAnother(rect))
                    continue;
                // Squared distance, counted in steps: in ring 1 a straight neighbour scores 1 and
                // a corner 2. On a tie the first place scanned stays, so with all of ring 1 free
                // the unit goes straight up.
                const long long distance = 1LL * dx * dx + 1LL * dy * dy;
                if (!best || distance < bestDistance) {
                    best = to;
                    bestDistance = distance;
                }
            }
        }
        // An inner ring wins even where the next holds a nearer place: a corner of ring 3 scores
        // 18, a straight step of ring 4 only 16.
        if (best) {
            // The move comes before GrowToFit, so that the layout is fitted to the unit's new
            // place.
            unit.MoveCentreTo(best->x, best->y);
            m_editor.GrowToFit();
            return;
        }
    }
}

void CWilCowSetup::DeleteUnitPicked()
{
    // The callback runs at a later click, so the circuit is fetched and tested again. DeleteUnit
    // can refuse, and then nothing is marked as changed.
    PickItem(Data()->m_units, [this](int i) {
        if (Data() && Data()->DeleteUnit(i))
            CircuitChanged();
    });
}

void CWilCowSetup::DeleteAllButOne()
{
    CWilCowData* data = Data();
    data->DeleteAllConnexions();
    // Goes from the last unit down to index 1, so that a deletion does not shift the units still
    // to be deleted; unit 0 is the one that stays. A refusal ends the loop, but the connexions are
    // gone by then, so the change is reported in any case.
    for (int i = data->UnitCount() - 1; i >= 1; --i)
        if (!data->DeleteUnit(i))
            break;
    CircuitChanged();
}

void CWilCowSetup::Renumber()
{
    RenumberFrom(0);
}

// One pick after another until every unit has had its turn or a pick is given up; a
// click on no unit lets the numbering wait for the next.
void CWilCowSetup::RenumberFrom(int next)
{
    CWilCowData* data = Data();
    if (!data)
        return;
    // The end of the chain. The other views are told once, here or when a pick is given up, not
    // after each move.
    if (next >= data->UnitCount()) {
        SetDocumentModified();
        if (GetDocument())
            GetDocument()->UpdateAllViews(WC_HINT_UNITS);
        return;
    }
    ArmPick(
        DiagramMode::Pick, WC_LAYER_UNITS,
        [this, data, next](const DiagramPick& pick) {
            // The circuit may have been replaced while the pick waited. The captured pointer is
            // compared before it is used.
            if (Data() != data)
                return;
            if (!pick.from) {
                RenumberFrom(next);
            } else if (pick.ctrl) {
                // Ctrl moves nothing. With Ctrl on the unit at index 4, the next one picked gets
                // index 5; on the last unit, the numbering ends.
                RenumberFrom(pick.from.index + 1); // numbering goes on after that unit
            } else {
                // With next at 0, a click on the unit at index 3 moves it to index 0, and the
                // following pick fills index 1.
                data->MoveUnitTo(pick.from.index, next);
                RebuildTooltips();
                update();
                RenumberFrom(next + 1);
            }
        },
        [this] {
            // Moves made before the pick was given up are kept, so the other views still need to
            // be told.
            if (GetDocument())
                GetDocument()->UpdateAllViews(WC_HINT_UNITS);
        });
}

// ---- Connexions ----

void CWilCowSetup::DeleteConnexionPicked()
{
    PickItem(Data()->m_cxs, [this](int i) {
        Data()->DeleteConnexion(i);
        CircuitChanged();
    });
}

void CWilCowSetup::DeleteAllConnexions()
{
    if (AfxMessageBox(kWcDeleteAllCx, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    Data()->DeleteAllConnexions();
    CircuitChanged();
}

void CWilCowSetup::CopyConnexions()
{
    CopyTextToClipboard(this, WilCowConnexionsText(*Data()));
}

// The text is read before the question is put, so an empty clipboard can't cost the user the
// existing connexions. Yes replaces them, No adds to them, Cancel leaves everything as it was.
void CWilCowSetup::PasteConnexions()
{
    CWilCowData* data = Data();
    QString text;
    if (!PasteTextFromClipboard(text) || text.isEmpty())
        return;
    if (data->m_cxs.GetSize() > 0) {
        const int answer = AfxMessageBox(kWcDeleteBeforePaste, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES)
            data->DeleteAllConnexions();
    }
    const WilCowCxPaste paste = ReadWilCowConnexions(text, data->UnitCount());
    // The notices share one suppression key, so they are not suppressed separately.
    for (const QString& notice : paste.notices)
        CNotifyNoShowAgain(notice, 1, QStringLiteral("Notification"), 0, this)
            .ShowUnlessSuppressed(QStringLiteral("WilCowCxTxFormatErr"));
    // AddConnection may refuse a row. The result is not tested, so the remaining rows are still
    // added.
    for (const WilCowCxRow& r : paste.rows)
        data->AddConnection(std::make_unique<CWilCowCx>(r.source, r.target, r.sourcePart, r.targetPart, r.weightType));
    CircuitChanged();
}

// ---- Markers ----

void CWilCowSetup::DeleteMarkerPicked()
{
    PickItem(Data()->m_markers, [this](int i) {
        Data()->DeleteMarker(i);
        SetDocumentModified();
        update();
        if (GetDocument())
            GetDocument()->UpdateAllViews(WC_HINT_STIMULI);
    });
}

// Deletes from the end until the list is empty, so the loop depends on DeleteMarker removing one
// entry at each call.
void CWilCowSetup::DeleteAllMarkers()
{
    CWilCowData* data = Data();
    while (data->m_markers.GetSize() > 0)
        data->DeleteMarker(data->m_markers.GetSize() - 1);
    SetDocumentModified();
    update();
    if (GetDocument())
        GetDocument()->UpdateAllViews(WC_HINT_STIMULI);
}

// With a stimulus selected in the control panel, the unit becomes a further target of that same
// stimulus; otherwise a new one is made from the panel's settings, or from default settings when
// there is no panel. The caller must have made sure that there is a circuit.
void CWilCowSetup::AddStimulusToUnit(int unit, int partFlag, int dx, int dy)
{
    CWilCowData* data = Data();
    // Tested again although the menu command has the same rule, because a run can start between
    // the command and the click.
    if (!IsIdle())
        return;
    CWilCowControlDlg* panel = ControlDlg();
    if (CStim* stim = panel ? panel->SelectedStim() : nullptr) {
        data->NewStimAddIn(unit, partFlag, stim, dx, dy);
        panel->ShowStimulusTargets(stim);
    } else {
        data->AddStim(unit, partFlag, stimpanel::MakeStim(panel ? panel->GetStimulusSettings() : StimSettings{}), dx,
                      dy);
        if (panel)
            panel->RefreshStimuli();
    }
    if (panel)
        panel->EnableDeleteButtons();
    SetDocumentModified();
    update();
}

void CWilCowSetup::AddStimulusPicked()
{
    ArmPick(DiagramMode::Line, WC_LAYER_UNITS, [this](const DiagramPick& pick) { StimulusPicked(pick); });
}

void CWilCowSetup::StimulusPicked(const DiagramPick& pick)
{
    CWilCowData* data = Data();
    // The index is checked against the present count, as units may have gone while the pick
    // waited.
    if (!data || !pick.from || pick.from.index >= data->UnitCount())
        return;
    const CWilCowUnit& unit = data->Unit(pick.from.index);
    int part = unit.PartAt(pick.press);
    if (part < 0)
        part = unit.m_nKind == WC_KIND_I ? WC_I : WC_E;
    // Three units from the centre towards the release; straight up without a direction.
    const CPoint centre = unit.GetCentre();
    const CSize extent(pick.release.x - centre.x, pick.release.y - centre.y);
    const double length = std::hypot(double(extent.cx), double(extent.cy));
    int dx = 0;
    int dy = -3;
    // Zero length means a release exactly on the centre, where the division would fail. A release
    // 30 to the right and 40 below has length 50 and gives 1.8 and 2.4, both rounded to 2.
    if (length > 0) {
        dx = int(std::lround(3.0 * extent.cx / length));
        dy = int(std::lround(3.0 * extent.cy / length));
    }
    AddStimulusToUnit(pick.from.index, FlagOfPart(part), dx, dy);
}

// ---- Colours ----

void CWilCowSetup::EditColourMap()
{
    // The colour dialog's voltage range is used here to carry the activity range. The circuit is
    // written to only after OK, so cancelling needs no undoing.
    CWilCowData* data = Data();
    CColourMap dlg(this);
    dlg.m_strCaption = QStringLiteral("activity level");
    dlg.m_dVoltBottom = data->m_dActivityMin;
    dlg.m_dVoltTop = data->m_dActivityMax;
    dlg.m_crBase = data->m_crActivity;
    dlg.m_nColourMode = data->m_bActivityShading ? 1 : 0;
    dlg.m_nShowConductance = 0;
    if (dlg.DoModal() != IDOK)
        return;
    data->m_dActivityMin = dlg.m_dVoltBottom;
    data->m_dActivityMax = dlg.m_dVoltTop;
    data->m_crActivity = dlg.m_crBase;
    data->m_bActivityShading = dlg.m_nColourMode ? 1 : 0;
    SetDocumentModified();
    update();
}
