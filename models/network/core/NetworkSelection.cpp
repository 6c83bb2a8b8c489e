// The selection's queries, moves and the diagram's extent.
#include "models/network/core/NetworkSelection.h"

#include "models/network/core/NetworkData.h"

#include <algorithm>

CNetworkData& NetworkSelection::Net()
{
    return static_cast<CNetworkData&>(*this);
}

const CNetworkData& NetworkSelection::Net() const
{
    return static_cast<const CNetworkData&>(*this);
}

void NetworkSelection::DeselectAllNeurons()
{
    for (const auto& neuron : Net().m_neurons)
        neuron->selected = 0;
}

bool NetworkSelection::AnyNeuronSelected() const
{
    return Net().m_neurons.HasSelection();
}

int NetworkSelection::CountSelectedNeurons() const
{
    return int(GetSelectedNeurons().size());
}

std::vector<int> NetworkSelection::GetSelectedNeurons() const
{
    return Net().m_neurons.GetSelectedIndices();
}

std::vector<int> NetworkSelection::GetSelectedGroups() const
{
    return Net().m_groups.GetSelectedIndices();
}

bool NetworkSelection::AnythingSelected() const
{
    const CNetworkData& net = Net();
    return net.m_neurons.HasSelection() || net.m_groups.HasSelection() || net.m_addIns.HasSelection() ||
           net.m_addInsExtra.HasSelection();
}

CRect NetworkSelection::GetSelectionRect() const
{
    return Net().m_neurons.GetSelectedRect();
}

bool NetworkSelection::GoesWithGroup(int neuron) const
{
    const CNetworkData& net = Net();
    const int group = net.Neuron(neuron)->tag;
    return group >= 0 && group < net.m_groups.GetSize() && net.Group(group)->selected;
}

void NetworkSelection::MoveSelection(int dx, int dy)
{
    CNetworkData& net = Net();
    for (int i = 0; i < net.NeuronCount(); ++i)
        if (net.Neuron(i)->selected && !GoesWithGroup(i))
            net.Neuron(i)->Offset(dx, dy);
    // A group moves its neurons with it.
    for (const auto& group : net.m_groups)
        if (group->selected)
            group->Offset(dx, dy);
    for (CAddInList* list : {&net.m_addIns, &net.m_addInsExtra})
        for (const auto& item : *list)
            if (item->selected)
                item->Offset(dx, dy);
}

int NetworkSelection::NudgeStep() const
{
    const CNetworkData& net = Net();
    return net.m_bSnapToGrid ? std::max(1, int(net.m_nGridSpacing)) : 1;
}

bool NetworkSelection::NudgeSelection(int direction)
{
    if (!AnythingSelected())
        return false;
    const int step = NudgeStep();
    const int dx = direction == 3 ? -step : direction == 4 ? step : 0;
    const int dy = direction == 1 ? -step : direction == 2 ? step : 0;
    MoveSelection(dx, dy);
    return true;
}

CPoint NetworkSelection::GetDiagramExtent() const
{
    const CNetworkData& net = Net();
    CPoint extent;
    const auto reach = [&extent](const CRect& r) {
        extent.x = std::max(extent.x, r.right);
        extent.y = std::max(extent.y, r.bottom);
    };
    for (const auto& neuron : net.m_neurons)
        reach(neuron->GetRect());
    for (const auto& group : net.m_groups)
        reach(group->GetRect());
    return extent;
}

bool NetworkSelection::ConnexionsShown() const
{
    return Net().m_bPuzzle[NetworkLayoutSettings::kAllowConnexions] != 0;
}

int NetworkSelection::HitTestNeuromodMarkers(CPoint point) const
{
    return ConnexionsShown() ? Net().m_neuromodMarkers.TopMostAt(point) : -1;
}

void NetworkSelection::SnapAllToGrid()
{
    CNetworkData& net = Net();
    if (!net.m_bSnapToGrid)
        return;
    for (const auto& neuron : net.m_neurons) {
        const CPoint c = neuron->GetCentre();
        const CPoint snapped = net.SnapToGrid(c.x, c.y);
        neuron->MoveCentreTo(snapped.x, snapped.y);
    }
    for (int g = 0; g < net.m_groups.GetSize(); ++g) {
        if (!net.GetNeuronsInGroup(g).empty())
            continue;
        CNetworkGroup* group = net.Group(g);
        const CPoint c = group->GetCentre();
        const CPoint snapped = net.SnapToGrid(c.x, c.y);
        group->Offset(snapped.x - c.x, snapped.y - c.y);
    }
}
