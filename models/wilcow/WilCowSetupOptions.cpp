// The Wilson-Cowan setup view's options: the view configuration and the puzzle, the
// selection of units by number and the unit of time.
#include "models/wilcow/WilCowSetup.h"

#include "controls/IDLists.h"
#include "controls/NetworkSelectNeurons.h"
#include "modelbase/AppState.h"
#include "models/wilcow/WilCowConfig.h"
#include "models/wilcow/WilCowData.h"
#include "views/ViewItem.h"

#include <memory>

void CWilCowSetup::AddOptionCommands()
{
    // The dialogs are made on request, so each works on the circuit of that moment. On acceptance
    // the shared unit count is set again and the units are snapped, in case the options touched
    // either.
    AddFlagsCommands({.configure = ID_CONFIGURE_VIEW,
                      .puzzle = ID_SET_PUZZLE,
                      .configureDialog = [this] { return std::make_unique<CWilCowConfig>(*Data(), this); },
                      .puzzleDialog = [this] { return std::make_unique<CWilCowPuzzle>(*Data(), this); },
                      .configureUpdate = [this](CCmdUI* ui) { OnUpdateConfigureView(ui); },
                      .accepted =
                          [this] {
                              ActiveObjectCount = Data()->UnitCount();
                              SnapAllUnits();
                          }});
    AddCommand(ID_WC_SELECT_UNITS, [this] { SelectUnits(); });
    AddCommand(
        ID_WC_DUPLICATE_SELECTION, [this] { DuplicateSelectionAtClick(); },
        [this](CCmdUI* ui) {
            ui->Enable(Data() && RunState == RUN_NONE &&
                       (Data()->m_units.HasSelection() || AnnotationList()->HasSelection()));
        });
    // The two commands behave like radio buttons: the stored factor, 1 or 1000, decides which is
    // ticked.
    for (const auto& unit : {std::pair{ID_WC_TIME_MS, 1}, std::pair{ID_WC_TIME_S, 1000}}) {
        const int factor = unit.second; // a copy: clang does not capture structured bindings
        AddCommand(
            unit.first, [this, factor] { SetTimeUnit(factor); },
            [this, factor](CCmdUI* ui) { ui->SetCheck(Data() && Data()->m_nTimeUnitFactor == factor); });
    }
}

void CWilCowSetup::SelectUnits()
{
    CWilCowData* data = Data();
    if (!data)
        return;
    CNetworkSelectNeurons dlg(true, this);
    dlg.m_strList = FormatIDList(data->m_units.GetSelectedIndices());
    if (dlg.DoModal() != IDOK)
        return;
    std::vector<int> ids;
    ParseIDList(ids, 1, dlg.m_strList, data->UnitCount(), true, false, true, false);
    // The list replaces the selection instead of adding to it, so all units are cleared first.
    // Numbers serve directly as indices, and one outside 0 to the unit count - 1 is ignored.
    // Selecting does not mark the document as modified.
    for (const auto& unit : data->m_units)
        unit->selected = 0;
    for (int i : ids)
        if (i >= 0 && i < data->UnitCount())
            data->Unit(i).selected = 1;
    update();
}

void CWilCowSetup::SetTimeUnit(int factor)
{
    CWilCowData* data = Data();
    // Choosing the unit already in use must not mark the document as modified.
    if (!data || data->m_nTimeUnitFactor == factor)
        return;
    data->m_nTimeUnitFactor = factor;
    SetDocumentModified();
    if (GetDocument())
        GetDocument()->UpdateAllViews(HINT_VIEW_FLAGS);
}

void CWilCowSetup::DuplicateSelectionAtClick()
{
    CWilCowData* data = Data();
    if (!data)
        return;
    // Copies of both selections go into the callback, which compares them with those at the time
    // of the click and does nothing if they differ.
    const std::vector<int> units = data->m_units.GetSelectedIndices();
    const std::vector<int> notes = SelectedNotes();
    if (units.empty() && notes.empty())
        return;
    PlaceAtNextClick([this, data, units, notes](CPoint at, bool) {
        // What was selected may have changed while the pick waited.
        if (Data() != data || data->m_units.GetSelectedIndices() != units || SelectedNotes() != notes)
            return;
        // The first selected unit is the reference, or the first note if no unit is selected. With
        // its x and y at 100 and 50, a click at 160, 90 gives an offset of 60, 40 for everything
        // duplicated, so the items keep their arrangement.
        const CAddIn& first = units.empty() ? *AnnotationList()->GetAt(notes.front()) : data->Unit(units.front());
        DuplicateUnits(units, notes, CSize(at.x - first.x, at.y - first.y));
    });
}
