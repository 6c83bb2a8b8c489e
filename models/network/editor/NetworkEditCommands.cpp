// The network setup view's editing commands: the selection copied where the user clicks
// next or cleared, the neurons renumbered by clicks, the connexions on the clipboard, and
// the colours of neurons and synapses.
#include "models/network/editor/NetworkEditCommands.h"

#include "controls/ColourMap.h"
#include "modelbase/DocumentBase.h"
#include "modelbase/RunController.h"
#include "models/network/core/NetworkData.h"
#include "models/network/core/NetworkSelection.h"
#include "models/network/editor/NetworkFileCommands.h"
#include "models/network/editor/NetworkSetupIds.h"

#include <memory>

namespace {

void DuplicateSelectionAtClick(INetworkSetupView& view)
{
    view.PlaceAtNextClick([&view](CPoint at, bool) {
        CNetworkData* data = view.Circuit();
        if (!data || !data->m_editing.DuplicateSelection(at))
            return;
        if (view.Document())
            view.Document()->UpdateAllViews(HINT_NETWORK_CIRCUIT);
        view.AfterCircuitEdit();
    });
}

void UnselectAll(INetworkSetupView& view)
{
    CNetworkData* data = view.Circuit();
    if (!data)
        return;
    data->m_circuit.DeselectAllNeurons();
    for (const auto& group : data->m_circuit.m_groups)
        group->selected = 0;
    view.Repaint();
}

// One click of Re-Number, and the next armed while the numbering goes on. A miss, Escape
// or the right button ends the numbering; so does the last place given.
void RenumberClick(INetworkSetupView& view, std::shared_ptr<CNetworkRenumber> numbering)
{
    view.PlaceAtNextClick([&view, numbering](CPoint at, bool ctrl) {
        CNetworkData* data = view.Circuit();
        if (!data)
            return;
        int n = -1;
        for (int i = data->m_circuit.NeuronCount() - 1; i >= 0 && n < 0; --i)
            if (data->m_circuit.Neuron(i)->tag < 0 && data->m_circuit.Neuron(i)->HitTest(at.x, at.y))
                n = i;
        const bool goesOn = numbering->Click(n, ctrl);
        if (n >= 0) {
            view.MarkModified();
            if (view.Document())
                view.Document()->UpdateAllViews(HINT_NETWORK_CIRCUIT);
            view.Repaint();
        }
        if (goesOn)
            RenumberClick(view, numbering);
    });
}

// "Edit colour : v, g  map": the neurons' voltage and the synapses' strength scales.
void EditColourMap(INetworkSetupView& view)
{
    CNetworkData* data = view.Circuit();
    if (!data)
        return;
    CColourMap dlg(view.DialogParent());
    dlg.m_dVoltTop = data->m_layout.m_dColourTop;
    dlg.m_dVoltBottom = data->m_layout.m_dColourBottom;
    dlg.m_dCondTop = data->m_layout.m_dHebbDisplayHigh;
    dlg.m_dCondBottom = data->m_layout.m_dHebbDisplayLow;
    dlg.m_crBase = data->m_layout.m_crShadeBase;
    dlg.m_nColourMode = data->m_layout.m_bSingleColour ? 1 : 0;
    dlg.m_nShowConductance = 1;
    if (dlg.DoModal() != IDOK)
        return;
    data->m_layout.m_dColourTop = dlg.m_dVoltTop;
    data->m_layout.m_dColourBottom = dlg.m_dVoltBottom;
    data->m_layout.m_dHebbDisplayHigh = dlg.m_dCondTop;
    data->m_layout.m_dHebbDisplayLow = dlg.m_dCondBottom;
    data->m_layout.m_crShadeBase = dlg.m_crBase;
    data->m_layout.m_bSingleColour = dlg.m_nColourMode == 1 ? 1 : 0;
    view.MarkModified();
    view.Repaint();
}

} // namespace

void DeleteNetworkSelection(INetworkSetupView& view)
{
    CNetworkData* data = view.Circuit();
    if (!data)
        return;
    data->m_editing.DeleteSelection();
    if (CDocumentBase* doc = view.Document()) {
        doc->UpdateAllViews(HINT_NETWORK_CIRCUIT);
        doc->Run().RunIfAutoRun();
    }
    view.AfterCircuitEdit();
}

void AddEditCommands(INetworkSetupView& view)
{
    view.OfferCommand(ID_NET_DUPLICATE_SELECTION, [&view] { DuplicateSelectionAtClick(view); });
    view.OfferCommand(ID_NET_UNSELECT_ALL, [&view] { UnselectAll(view); });
    view.OfferCommand(ID_NET_RENUMBER, [&view] {
        if (CNetworkData* data = view.Circuit())
            RenumberClick(view, std::make_shared<CNetworkRenumber>(*data));
    });
    view.OfferCommand(ID_NET_COPY_CX, [&view] { netfiles::CopyConnexions(view.DialogParent(), *view.Circuit()); });
    view.OfferCommand(ID_NET_PASTE_CX, [&view] {
        CNetworkData& data = *view.Circuit();
        // The run is told before the paste may delete connexions, so that no new one is
        // taken for a deleted one at the same address.
        view.Edited(NetworkEdit::Deleting());
        if (netfiles::PasteConnexions(data, view.DialogParent()).changed)
            view.Edited({NetworkEdit::kConnexions}); // a run goes on with the pasted connexions
    });
    view.OfferCommand(ID_NET_COLOUR_FROM_VOLTAGE, [&view] {
        view.Circuit()->m_layout.m_bNeuronDrawing = !view.Circuit()->m_layout.m_bNeuronDrawing;
        view.MarkModified();
        view.Repaint();
    });
    view.OfferCommand(ID_NET_SYNAPSE_COLOUR_FROM_STRENGTH, [&view] {
        view.Circuit()->m_layout.m_bColourByType = !view.Circuit()->m_layout.m_bColourByType;
        view.MarkModified();
        view.Repaint();
    });
    view.OfferCommand(
        ID_NET_EDIT_COLOUR_MAP, [&view] { EditColourMap(view); }, false);
}
