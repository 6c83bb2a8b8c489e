// The selection's queries, moves and the diagram's extent.
#include "models/network/core/NetworkData.h"

#include <algorithm>

void NetworkCircuit::DeselectAllNeurons()
{
    // Only the neurons lose their selection; selected groups, annotations and images keep theirs.
    for (const auto& neuron : m_neurons)
        neuron->selected = 0;
}

bool NetworkCircuit::AnyNeuronSelected() const
{
    return m_neurons.HasSelection();
}

int NetworkCircuit::CountSelectedNeurons() const
{
    return int(GetSelectedNeurons().size());
}

std::vector<int> NetworkCircuit::GetSelectedNeurons() const
{
    return m_neurons.GetSelectedIndices();
}

std::vector<int> NetworkCircuit::GetSelectedGroups() const
{
    return m_groups.GetSelectedIndices();
}

bool NetworkEditing::AnythingSelected() const
{
    const auto& net = *this;
    return net.m_circuit.m_neurons.HasSelection() || net.m_circuit.m_groups.HasSelection() ||
           net.m_scope.m_addIns.HasSelection() || net.m_scope.m_addInsExtra.HasSelection();
}

CRect NetworkCircuit::GetSelectionRect() const
{
    return m_neurons.GetSelectedRect();
}

// A neuron's tag is the index of its group in m_groups. A negative tag, or one past the end of the
// list, counts as no group, so the neuron then moves or is copied on its own account.
bool NetworkCircuit::GoesWithGroup(int neuron) const
{
    const auto& net = *this;
    const int group = net.Neuron(neuron)->tag;
    return group >= 0 && group < net.m_groups.GetSize() && net.Group(group)->selected;
}

void NetworkEditing::MoveSelection(int dx, int dy)
{
    auto& net = *this;
    // Neurons inside a selected group are left out here because the group's own Offset below
    // carries them; moved in both places, they would travel twice the distance.
    for (int i = 0; i < net.m_circuit.NeuronCount(); ++i)
        if (net.m_circuit.Neuron(i)->selected && !m_circuit.GoesWithGroup(i))
            net.m_circuit.Neuron(i)->Offset(dx, dy);
    // A group moves its neurons with it.
    for (const auto& group : net.m_circuit.m_groups)
        if (group->selected)
            group->Offset(dx, dy);
    for (CAddInList* list : {&net.m_scope.m_addIns, &net.m_scope.m_addInsExtra})
        for (const auto& item : *list)
            if (item->selected)
                item->Offset(dx, dy);
}

int NetworkEditing::NudgeStep() const
{
    const auto& net = *this;
    // The lower bound of 1 keeps a grid spacing of zero or less from giving a step that moves
    // nothing or goes backwards.
    return net.m_layout.m_bSnapToGrid ? std::max(1, int(net.m_layout.m_nGridSpacing)) : 1;
}

bool NetworkEditing::NudgeSelection(int direction)
{
    if (!AnythingSelected())
        return false;
    const int step = NudgeStep();
    // Directions are 1 up, 2 down, 3 left and 4 right, with y growing downwards. With a step of
    // 10, direction 3 gives (-10, 0). Another value moves by (0, 0), yet the method still returns
    // true if something is selected.
    const int dx = direction == 3 ? -step : direction == 4 ? step : 0;
    const int dy = direction == 1 ? -step : direction == 2 ? step : 0;
    MoveSelection(dx, dy);
    return true;
}

CPoint NetworkCircuit::GetDiagramExtent() const
{
    const auto& net = *this;
    // The extent grows from the origin, so an empty diagram gives (0, 0). Right and bottom edges
    // are tracked separately: rectangles ending at (120, 80) and (90, 200) give (120, 200), a
    // corner neither of them has.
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

bool NetworkEditing::ConnexionsShown() const
{
    return m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowConnexions] != 0;
}

int NetworkEditing::HitTestNeuromodMarkers(CPoint point) const
{
    // Markers that are not drawn cannot be hit: with the connexions hidden the answer is -1
    // wherever the point lies.
    return ConnexionsShown() ? m_circuit.m_neuromodMarkers.TopMostAt(point) : -1;
}

void NetworkEditing::SnapAllToGrid()
{
    auto& net = *this;
    if (!net.m_layout.m_bSnapToGrid)
        return;
    for (const auto& neuron : net.m_circuit.m_neurons) {
        const CPoint c = neuron->GetCentre();
        const CPoint snapped = net.SnapToGrid(c.x, c.y);
        neuron->MoveCentreTo(snapped.x, snapped.y);
    }
    for (int g = 0; g < net.m_circuit.m_groups.GetSize(); ++g) {
        // Only empty groups are snapped themselves. Offsetting a group moves its neurons too,
        // which would take them off the grid points they were just given.
        if (!net.m_circuit.GetNeuronsInGroup(g).empty())
            continue;
        CNetworkGroup* group = net.m_circuit.Group(g);
        const CPoint c = group->GetCentre();
        const CPoint snapped = net.SnapToGrid(c.x, c.y);
        // Offset wants a distance, not a position: a centre of (47, 32) snapped to (50, 30) gives
        // (3, -2).
        group->Offset(snapped.x - c.x, snapped.y - c.y);
    }
}
