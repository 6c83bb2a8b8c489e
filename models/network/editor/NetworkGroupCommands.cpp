// The network setup view's group commands: making a group of the selected neurons,
// dissolving groups, deleting a group with its neurons, the resize tracker of "Set Group
// Size", one size for all groups, the group properties and the group descriptions.
#include "models/network/editor/NetworkGroupCommands.h"

#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "models/network/core/NetworkData.h"
#include "models/network/dialogs/NetworkGroupProps.h"
#include "models/network/editor/NetworkSetupIds.h"
#include "models/network/editor/NetworkSetupWindows.h"
#include "platform/Ui.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

const QString kSplitCompartment =
    QStringLiteral("A group cannot contain just part of a compartmental neuron, it must contain all or none of it.");

// The group a group command acts on: the context menu's group, else one picked; to
// `chosen` when there is one.
void ChooseGroup(INetworkSetupView& view, std::function<void(int)> chosen)
{
    const NetworkContextTarget context = view.TakeContext();
    const CNetworkData* data = view.Circuit();
    if (!data)
        return;
    if (context.group < 0)
        view.PickItem(data->m_circuit.m_groups, std::move(chosen));
    else if (context.group < data->m_circuit.m_groups.GetSize())
        chosen(context.group);
}

void GroupSelection(INetworkSetupView& view)
{
    CNetworkData* data = view.Circuit();
    if (!data || !data->m_circuit.AnyNeuronSelected())
        return;
    if (!data->m_circuit.ContainsWholeCompartments(data->m_circuit.GetSelectedNeurons())) {
        AfxMessageBox(kSplitCompartment, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    data->m_editing.GroupSelectedNeurons();
    AfterGroupEdit(view);
}

// The groups given lose their members, the highest first.
void UngroupAll(INetworkSetupView& view, std::vector<int> groups)
{
    CNetworkData* data = view.Circuit();
    if (!data)
        return;
    std::sort(groups.rbegin(), groups.rend());
    for (int g : groups)
        if (g < data->m_circuit.m_groups.GetSize())
            data->m_editing.RemoveGroupFromNeurons(g);
    view.TrackGroup(-1);
    AfterGroupEdit(view);
    if (view.Document())
        view.Document()->UpdateAllViews(HINT_NETWORK_CIRCUIT);
}

// The context group, else the selected groups (the highest first, so that the indices
// of those still to go stay as they are), else one picked.
void Ungroup(INetworkSetupView& view)
{
    CNetworkData* data = view.Circuit();
    const NetworkContextTarget context = view.TakeContext();
    if (!data)
        return;
    std::vector<int> groups;
    if (context.group >= 0)
        groups.push_back(context.group);
    else
        groups = data->m_circuit.GetSelectedGroups();
    if (groups.empty()) {
        view.PickItem(data->m_circuit.m_groups, [&view](int g) { UngroupAll(view, {g}); });
        return;
    }
    UngroupAll(view, std::move(groups));
}

void DeleteGroup(INetworkSetupView& view, int g)
{
    view.Circuit()->m_editing.DeleteGroup(g);
    view.TrackGroup(-1);
    if (view.Document())
        view.Document()->UpdateAllViews(HINT_NETWORK_CIRCUIT);
    AfterGroupEdit(view);
}

void EditGroup(INetworkSetupView& view, int g)
{
    CNetworkData* data = view.Circuit();
    const bool paneOpen = view.Windows().GroupPane() != nullptr;
    CNetworkGroupProps dlg(*data, g, view.DialogParent());
    dlg.m_bViewGroupCircuit = paneOpen ? 1 : 0;
    dlg.SetOnApplied([&view] {
        view.RebuildTooltips();
        view.Repaint();
        view.MarkModified();
    });
    if (dlg.DoModal() != IDOK || (dlg.m_bViewGroupCircuit != 0) == paneOpen)
        return;
    view.Windows().ShowGroupCircuit(paneOpen ? -1 : g);
}

void SizeAllGroupsAs(INetworkSetupView& view, int g)
{
    CNetworkData* data = view.Circuit();
    const CSize size = data->m_circuit.Group(g)->GetSize();
    for (int i = 0; i < data->m_circuit.m_groups.GetSize(); ++i)
        data->m_circuit.Group(i)->SetSize(size.cx, size.cy, data->m_layout.GroupSnap());
    AfterGroupEdit(view);
}

} // namespace

void AfterGroupEdit(INetworkSetupView& view)
{
    CNetworkData* data = view.Circuit();
    if (data->m_layout.m_bSnapToGrid)
        data->m_editing.SnapAllToGrid();
    view.RebuildTooltips();
    view.MarkModified();
    view.Repaint();
}

void AddGroupCommands(INetworkSetupView& view)
{
    view.OfferCommand(ID_NET_GROUP, [&view] { GroupSelection(view); });
    view.OfferCommand(ID_NET_UNGROUP, [&view] { Ungroup(view); });
    const auto deleteChosen = [&view] { ChooseGroup(view, [&view](int g) { DeleteGroup(view, g); }); };
    view.OfferCommand(ID_NET_DELETE_GROUP, deleteChosen);
    view.OfferCommand(ID_NET_CTX_DELETE_GROUP_AND_CONTENTS, deleteChosen, false);
    view.OfferCommand(ID_NET_SET_GROUP_SIZE, [&view] { ChooseGroup(view, [&view](int g) { view.TrackGroup(g); }); });
    view.OfferCommand(ID_NET_SET_ALL_GROUPS_SAME_SIZE,
                      [&view] { ChooseGroup(view, [&view](int g) { SizeAllGroupsAs(view, g); }); });
    view.OfferCommand(ID_NET_GROUP_PROPERTIES, [&view] { ChooseGroup(view, [&view](int g) { EditGroup(view, g); }); });
    // From a group's context menu: that group's circuit.
    view.OfferCommand(ID_NET_VIEW_GROUP_CIRCUIT, [&view] {
        const NetworkContextTarget context = view.TakeContext();
        if (context.group >= 0)
            view.Windows().ShowGroupCircuit(context.group);
        else
            view.Windows().ToggleGroupPane();
    });
    view.OfferCommand(ID_NET_SHOW_GROUP_DESCRIPTION, [&view] {
        ShowGroupDescription = !ShowGroupDescription;
        view.RebuildTooltips();
        view.Repaint();
        view.MarkModified();
    });
}
