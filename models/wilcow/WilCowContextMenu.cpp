// The Wilson-Cowan setup view's context menu: what lies under the right click offers its
// own commands (delete a connexion, a marker or a unit); empty layout offers the notes
// and pictures, and new units placed at the click.
#include "models/wilcow/WilCowSetup.h"

#include "modelbase/AppState.h"
#include "models/wilcow/WilCowData.h"
#include "models/wilcow/WilCowUnitProps.h"
#include "platform/Menu.h"

#include <QContextMenuEvent>
#include <cstdlib>

namespace {
MenuItem WcContextItem(UINT id, const char* text)
{
    return MenuItem{id, QString::fromLatin1(text), {}, {}};
}
} // namespace

// Builds the menu and also leaves behind what its commands will need: the click point and the
// index of the element hit. The layer is not kept, so the index makes sense only to the commands
// offered for that layer; an item put under the wrong branch would apply it to the wrong list.
MenuItem CWilCowSetup::BuildContextMenu(CPoint client)
{
    // Cleared before anything can return, so that an index from an earlier menu is not left over.
    m_nHit = -1;
    m_ptClick = client;
    MenuItem menu;
    CWilCowData* data = Data();
    if (!data)
        return menu;
    const CPoint pt = ToLayout(client);
    // The circuit's top-most element under the click; notes and pictures have their own menu.
    const DiagramHit hit = CircuitHitAt(client);
    const int role = hit.layer;
    m_nHit = hit.index;
    if (role == WC_LAYER_CXS) {
        // With circuit changes barred, a click on a connection gives an empty menu.
        if (data->m_bAllowChangeCircuit) {
            menu.items.push_back(WcContextItem(ID_WC_CTX_EDIT_CX, "Edit connection"));
            menu.items.push_back(WcContextItem(ID_WC_CTX_DELETE_CX, "Delete connection"));
        }
    } else if (role == WC_LAYER_MARKERS) {
        menu.items.push_back(WcContextItem(ID_WC_CTX_DELETE_STIM, "Delete stimulus"));
    } else if (role == WC_LAYER_UNITS) {
        // Not offered while a properties window is already open.
        if (data->m_bAllowUnitProps && !m_pUnitProps)
            menu.items.push_back(WcContextItem(ID_WC_CTX_UNIT_PROPS, "Unit properties"));
        // The last unit cannot be deleted from here.
        if (data->m_bAllowChangeCircuit && data->UnitCount() >= 2)
            menu.items.push_back(WcContextItem(ID_WC_CTX_DELETE_UNIT, "Delete unit"));
        menu.items.push_back(WcContextItem(ID_WC_CTX_ADD_STIM, "Add stimulus to unit"));
    } else {
        // This replaces the whole menu, so the unit items have to be added after it; the separator
        // is needed only if it brought items of its own.
        menu = BuildAddInMenu(client);
        if (data->m_bAllowChangeCircuit && GetLayoutRect().PtInRect(pt)) {
            if (!menu.items.empty())
                menu.items.push_back(Separator());
            menu.items.push_back(WcContextItem(ID_WC_CTX_ADD_UNIT_EI, "Add EI unit"));
            menu.items.push_back(WcContextItem(ID_WC_CTX_ADD_UNIT_E, "Add E unit"));
            menu.items.push_back(WcContextItem(ID_WC_CTX_ADD_UNIT_I, "Add I unit"));
        }
    }
    return menu;
}

void CWilCowSetup::AddContextCommands()
{
    // Each acts once on what the right click found, if it is still there.
    const auto hit = [this](const CAddInList& list) {
        // The index is taken and cleared in one go, so a repeated command finds -1. The range test
        // covers a list that has shrunk since the click: index 3 in a list of 3 gives -1.
        const int i = m_nHit;
        m_nHit = -1;
        return i >= 0 && i < list.GetSize() ? i : -1;
    };
    AddCommand(ID_WC_CTX_DELETE_CX, [this, hit] {
        if (const int i = hit(Data()->m_cxs); i >= 0) {
            Data()->DeleteConnexion(i);
            CircuitChanged();
        }
    });
    AddCommand(ID_WC_CTX_DELETE_STIM, [this, hit] {
        if (const int i = hit(Data()->m_markers); i >= 0) {
            Data()->DeleteMarker(i);
            CircuitChanged();
            // The control panel answers this hint by refilling its stimulus list.
            if (GetDocument())
                GetDocument()->UpdateAllViews(WC_HINT_STIMULI);
        }
    });
    AddCommand(ID_WC_CTX_DELETE_UNIT, [this, hit] {
        // DeleteUnit may refuse, and then nothing is reported as changed.
        if (const int i = hit(Data()->m_units); i >= 0 && Data()->DeleteUnit(i))
            CircuitChanged();
    });
    AddCommand(ID_WC_CTX_UNIT_PROPS, [this, hit] {
        if (const int i = hit(Data()->m_units); i >= 0)
            OpenUnitProps(i);
    });
    AddCommand(ID_WC_CTX_ADD_STIM, [this, hit] {
        const int i = hit(Data()->m_units);
        if (i < 0)
            return;
        const CWilCowUnit& unit = Data()->Unit(i);
        // On an E+I unit, the E part when the click lies in the square about E's anchor.
        int partFlag = unit.m_nKind == WC_KIND_I ? 0 : 1;
        if (unit.m_nKind == WC_KIND_EI) {
            const CPoint e = unit.GetEAnchor();
            const CPoint pt = ToLayout(m_ptClick);
            const int half = unit.UnitSize() / 2;
            // With a unit size of 40, a click 15 right and 12 below E's anchor falls within 20
            // both ways and picks E (1); one 25 to the right picks I (0).
            partFlag = std::abs(pt.x - e.x) <= half && std::abs(pt.y - e.y) <= half ? 1 : 0;
        }
        AddStimulusToUnit(i, partFlag, 0, -3);
    });
    // The unit kind is the distance from the first id, so the three ids must be consecutive and in
    // the order of the kind values.
    for (UINT id : {ID_WC_CTX_ADD_UNIT_EI, ID_WC_CTX_ADD_UNIT_E, ID_WC_CTX_ADD_UNIT_I})
        AddCommand(id, [this, id] { AddUnitAtClick(int(id - ID_WC_CTX_ADD_UNIT_EI)); });
}

// The data takes ownership of the new unit, and the work goes on through the reference it returns.
// The unit is centred on the click first, then snapped, and last moved if its place is taken.
void CWilCowSetup::AddUnitAtClick(int kind)
{
    CWilCowData* data = Data();
    auto unit = std::make_unique<CWilCowUnit>();
    unit->m_nKind = kind;
    CWilCowUnit& added = data->AddUnit(std::move(unit));
    // An open properties window has to learn the new number of units.
    if (m_pUnitProps)
        m_pUnitProps->SetUnitCount(data->UnitCount());
    const CPoint centre = ToLayout(m_ptClick);
    added.MoveCentreTo(centre.x, centre.y);
    SnapAllUnits();
    MoveToFreeSpot(added);
    RebuildTooltips();
    SetDocumentModified();
    update();
}
