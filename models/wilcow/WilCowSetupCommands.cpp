// The circuit's menu commands of the Wilson-Cowan setup view: units added, picked for
// deletion and renumbered; connexions deleted, copied and pasted as text, hidden;
// markers deleted; the layout area grown or reset.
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
#include "views/ItemTracker.h"
#include "views/ModelMenus.h"
#include "views/ViewItem.h"

#include <cmath>

namespace {
constexpr int kWilCowModel = 6;

using S = CWilCowSetup;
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
                        MenuPopup("Circuit area", {MenuCommand(S::ID_WC_LAYOUT_HV, "Increase Layout H + V"),
                                                   MenuCommand(S::ID_WC_LAYOUT_H, "Increase Layout H"),
                                                   MenuCommand(S::ID_WC_LAYOUT_V, "Increase Layout V"),
                                                   MenuCommand(S::ID_WC_LAYOUT_RESET, "Reset Layout Area")})})});

const QString kWcDeleteAllCx = QStringLiteral("Are you sure you want to delete all connexions?");
const QString kWcDeleteBeforePaste = QStringLiteral("Delete existing connexions before pasting?");
} // namespace

bool CWilCowSetup::IsIdle() const
{
    return RunState == RUN_NONE || RunState == RUN_STOPPED;
}

void CWilCowSetup::AddCircuitCommands()
{
    AddContextCommands();
    // Each command's rule: what must hold for it to be offered.
    const auto when = [this](std::function<bool(const CWilCowData&)> rule) {
        return [this, rule](CCmdUI* ui) { ui->Enable(Data() && rule(*Data())); };
    };
    const auto change = [this](const CWilCowData& d) { return d.m_bAllowChangeCircuit && IsIdle(); };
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
            ui->SetCheck(Data() && !Data()->m_bFixedColours);
        });
    AddCommand(ID_WC_EDIT_COLOUR_MAP, [this] { EditColourMap(); });
    AddCommand(ID_WC_LAYOUT_HV, [this] { GrowLayout(true, true); });
    AddCommand(ID_WC_LAYOUT_H, [this] { GrowLayout(true, false); });
    AddCommand(ID_WC_LAYOUT_V, [this] { GrowLayout(false, true); });
    AddCommand(ID_WC_LAYOUT_RESET, [this] { ResetLayoutArea(); });
}

int CWilCowSetup::PickFrom(const CAddInList& list)
{
    const ItemTrackResult picked =
        TrackItems(this, list, ItemTrackMode::Pick, CRect(0, 0, width(), height()), GetScrollPosition());
    return picked.done ? picked.from : -1;
}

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
    CWilCowData* data = Data();
    auto unit = std::make_unique<CWilCowUnit>();
    unit->m_nKind = kind;
    unit->m_pOwner = data;
    const CRect clip = GetVisibleLayoutRect();
    if (!PlaceItem(data->m_units, std::move(unit), this, clip, GetScrollPosition()))
        return;
    ActiveObjectCount = data->UnitCount();
    if (m_pUnitProps)
        m_pUnitProps->SetUnitCount(data->UnitCount());
    SnapAllUnits();
    RebuildTooltips();
    SetDocumentModified();
}

void CWilCowSetup::DeleteUnitPicked()
{
    const int i = PickFrom(Data()->m_units);
    if (i >= 0 && Data()->DeleteUnit(i))
        CircuitChanged();
}

void CWilCowSetup::DeleteAllButOne()
{
    CWilCowData* data = Data();
    data->DeleteAllConnexions();
    for (int i = data->UnitCount() - 1; i >= 1; --i)
        if (!data->DeleteUnit(i))
            break;
    CircuitChanged();
}

void CWilCowSetup::Renumber()
{
    CWilCowData* data = Data();
    for (int next = 0; next < data->UnitCount();) {
        const ItemTrackResult picked =
            TrackItems(this, data->m_units, ItemTrackMode::Pick, CRect(0, 0, width(), height()), GetScrollPosition());
        if (!picked.done) {
            if (GetDocument())
                GetDocument()->UpdateAllViews(WC_HINT_UNITS);
            return;
        }
        if (picked.from < 0)
            continue;
        if (picked.ctrl) {
            next = picked.from + 1; // numbering goes on after that unit
            continue;
        }
        data->MoveUnitTo(picked.from, next++);
        RebuildTooltips();
        update();
    }
    SetDocumentModified();
    if (GetDocument())
        GetDocument()->UpdateAllViews(WC_HINT_UNITS);
}

// ---- Connexions ----

void CWilCowSetup::DeleteConnexionPicked()
{
    const int i = PickFrom(Data()->m_cxs);
    if (i < 0)
        return;
    Data()->DeleteConnexion(i);
    CircuitChanged();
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
    for (const QString& notice : paste.notices)
        CNotifyNoShowAgain(notice, 1, QStringLiteral("Notification"), 0, this)
            .ShowUnlessSuppressed(QStringLiteral("WilCowCxTxFormatErr"));
    for (const WilCowCxRow& r : paste.rows)
        data->AddConnection(std::make_unique<CWilCowCx>(r.source, r.target, r.sourcePart, r.targetPart, r.weightType));
    CircuitChanged();
}

// ---- Markers ----

void CWilCowSetup::DeleteMarkerPicked()
{
    const int i = PickFrom(Data()->m_markers);
    if (i < 0)
        return;
    Data()->DeleteMarker(i);
    SetDocumentModified();
    update();
    if (GetDocument())
        GetDocument()->UpdateAllViews(WC_HINT_STIMULI);
}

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

void CWilCowSetup::AddStimulusToUnit(int unit, int partFlag, int dx, int dy)
{
    CWilCowData* data = Data();
    if (!IsIdle())
        return;
    CWilCowControlDlg* panel = ControlDlg();
    if (CStim* stim = panel ? panel->SelectedStim() : nullptr) {
        data->NewStimAddIn(unit, partFlag, stim, dx, dy);
        panel->ShowTargetUnits(stim);
    } else {
        data->AddStim(unit, partFlag, stimpanel::MakeStim(panel ? panel->GetSettings() : StimSettings{}), dx, dy);
        if (panel)
            panel->SelectLastStim();
    }
    if (panel)
        panel->UpdateButtons();
    SetDocumentModified();
    update();
}

void CWilCowSetup::AddStimulusPicked()
{
    CWilCowData* data = Data();
    const ItemTrackResult picked =
        TrackItems(this, data->m_units, ItemTrackMode::Line, CRect(0, 0, width(), height()), GetScrollPosition());
    if (!picked.done || picked.from < 0)
        return;
    const CWilCowUnit& unit = data->Unit(picked.from);
    int part = unit.PartAt(ToLayout(picked.press));
    if (part < 0)
        part = unit.m_nKind == WC_KIND_I ? WC_I : WC_E;
    // Three units from the centre towards the release; straight up without a direction.
    const double length = std::hypot(double(picked.extent.cx), double(picked.extent.cy));
    int dx = 0;
    int dy = -3;
    if (length > 0) {
        dx = int(std::lround(3.0 * picked.extent.cx / length));
        dy = int(std::lround(3.0 * picked.extent.cy / length));
    }
    AddStimulusToUnit(picked.from, FlagOfPart(part), dx, dy);
}

// ---- The layout area ----

void CWilCowSetup::GrowLayout(bool wider, bool higher)
{
    CWilCowData* data = Data();
    data->m_nLayoutWidth += wider ? kLayoutGrowth : 0;
    data->m_nLayoutHeight += higher ? kLayoutGrowth : 0;
    SetScrollSizes(CSize(data->m_nLayoutWidth, data->m_nLayoutHeight));
    if (GetDocument())
        GetDocument()->UpdateAllViews(HINT_LAYOUT_SIZE);
}

void CWilCowSetup::ResetLayoutArea()
{
    CWilCowData* data = Data();
    const CPoint extent = data->GetUnitsExtent();
    data->m_nLayoutWidth = std::max(extent.x, m_nClientWidth);
    data->m_nLayoutHeight = std::max(extent.y, m_nClientHeight);
    SetScrollSizes(CSize(data->m_nLayoutWidth, data->m_nLayoutHeight));
    update();
    if (GetDocument())
        GetDocument()->UpdateAllViews(HINT_LAYOUT_SIZE);
}

// ---- Colours ----

void CWilCowSetup::EditColourMap()
{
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
