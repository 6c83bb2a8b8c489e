// Groups made, dissolved and deleted; neurons linked as the compartments of one cell, and
// the RC report of the linked compartments.
#include "models/network/core/NetworkData.h"

#include "platform/CFormat.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace {

void CheckGroupIndex(const NetworkCircuit& net, int group)
{
    if (group < 0 || group >= net.m_groups.GetSize())
        throw std::invalid_argument("group index outside the group list");
}

// The neurons of the group leave it; those of later groups follow their group down.
void FreeGroupNeurons(NetworkEditing& net, int group)
{
    // Tags are list indices, so they must change together with the removal of the box, which the
    // callers do next. Removing group 1 turns tag 1 into -1, 2 into 1 and 3 into 2, while -1 and 0
    // stay.
    for (const auto& item : net.m_circuit.m_neurons) {
        if (item->tag == group)
            item->tag = -1;
        else if (item->tag > group)
            --item->tag;
    }
    // The shown group is an index into the same list and is renumbered by the same rule.
    if (net.m_layout.m_nGroupShown == group)
        net.m_layout.m_nGroupShown = -1;
    else if (net.m_layout.m_nGroupShown > group)
        --net.m_layout.m_nGroupShown;
}

} // namespace

int NetworkEditing::GroupSelectedNeurons()
{
    const std::vector<int> selected = m_circuit.GetSelectedNeurons();
    // A group may not split a compartmental cell, so a selection with only one end of a link is
    // refused before anything is made.
    if (selected.empty() || !m_circuit.ContainsWholeCompartments(selected))
        return -1;
    auto group = std::make_unique<CNetworkGroup>();
    group->m_colour = RGB(192, 192, 255);
    group->m_nWidth = 100;
    group->m_nHeight = 50;
    const CNetworkNeuron& first = *m_circuit.Neuron(selected.front());
    group->x = first.x;
    group->y = first.y;
    // The count before the box is added serves as its index and becomes the members' tag. A neuron
    // that was in another group changes over, since it has only one tag.
    const int index = m_circuit.m_groups.GetSize();
    m_circuit.AddGroup(std::move(group));
    for (int n : selected) {
        m_circuit.Neuron(n)->tag = index;
        m_circuit.Neuron(n)->selected = 0;
    }
    return index;
}

void NetworkEditing::RemoveGroupFromNeurons(int group)
{
    CheckGroupIndex(m_circuit, group);
    FreeGroupNeurons(*this, group);
    m_circuit.m_groups.RemoveAt(group);
}

bool NetworkEditing::DeleteGroup(int group)
{
    CheckGroupIndex(m_circuit, group);
    // The members must be listed before their tags are cleared, because the tags are what they are
    // found by.
    const std::vector<int> members = m_circuit.GetNeuronsInGroup(group);
    FreeGroupNeurons(*this, group);
    m_circuit.m_groups.RemoveAt(group);
    // Deleting a neuron renumbers those after it, so going from the last member down keeps the
    // remaining indices right: with members 2 and 5, neuron 5 goes first and 2 is still 2.
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        if (*it < m_circuit.NeuronCount() && !DeleteNeuron(*it))
            return false;
    return true;
}

void NetworkCircuit::LinkAsCompartments(const std::vector<int>& neurons)
{
    const int count = NeuronCount();
    // The whole list is checked first, so a bad index throws before any link or mark has changed.
    for (int n : neurons)
        if (n < 0 || n >= count)
            throw std::invalid_argument("neuron index outside the neuron list");
    m_compartLinks.Assign(neurons);
    for (int n : neurons)
        Neuron(n)->m_bCompartment = 1;
}

bool NetworkCircuit::ContainsWholeCompartments(const std::vector<int>& neurons) const
{
    const std::set<int> in(neurons.begin(), neurons.end());
    // A set's count is 0 or 1, so equality means both ends are in or both are out. For a link 2 to
    // 3, the list {2} gives 1 against 0 and fails; an empty list passes.
    return std::all_of(m_compartLinks.m_links.begin(), m_compartLinks.m_links.end(),
                       [&in](const CCompartLinks::Link& l) { return in.count(l.first) == in.count(l.second); });
}

std::vector<CCompartLinks::Link> NetworkCircuit::GetCompartmentLinks() const
{
    return m_compartLinks.m_links;
}

void NetworkCircuit::UnlinkCompartment(int neuron)
{
    if (neuron < 0 || neuron >= NeuronCount())
        throw std::invalid_argument("neuron index outside the neuron list");
    m_compartLinks.RemoveNeuron(neuron);
    // Conductances are matched to links by position, so after a removal the old values could
    // belong to the wrong links.
    m_compartLinks.m_conductances.clear();
    Neuron(neuron)->m_bCompartment = 0;
}

void NetworkCircuit::UnlinkAllCompartments()
{
    m_compartLinks.m_links.clear();
    m_compartLinks.m_conductances.clear();
    for (int i = 0; i < NeuronCount(); ++i)
        Neuron(i)->m_bCompartment = 0;
}

// Not a pure query: it sets the run environment's time step and prepares the linked neurons, so
// their run values change.
QString NetworkRunControl::CompartmentRcReport()
{
    // The set lists a neuron once however many links it has, and puts the rows in ascending order.
    std::set<int> linked;
    for (const auto& [a, b] : m_circuit.m_compartLinks.m_links) {
        linked.insert(a);
        linked.insert(b);
    }
    QString text = QStringLiteral(
        "ID    membrane:\tconductance (nS)\tresistance (MOhm)\t capacitance (pF)\thalf axo resistance (MOhm)\r\n");
    // The neurons are prepared as a run prepares them, on the run's step.
    m_runState.m_env.dt = m_dStep > 0 ? m_dStep : 0.1;
    m_runState.AttachNeurons();
    // Indexed by neuron over the whole circuit, with 0 left for those without a link.
    std::vector<double> axial(size_t(m_circuit.NeuronCount()), 0.0);
    for (int n : linked) {
        if (n < 0 || n >= m_circuit.NeuronCount())
            continue;
        CNetworkNeuron& neuron = *m_circuit.Neuron(n);
        neuron.PrepareRun();
        axial[size_t(n)] = neuron.m_dAxialR;
        const double g = neuron.m_dTotalLeakG; // µS
        // Conductance is held in µS, so its reciprocal is in MOhm: 0.02 prints as 20 nS and 50
        // MOhm. A zero conductance prints a resistance of 0 instead of dividing by it. IDs are
        // shown from 1.
        text += FormatC("%d\t%lf\t%lf\t%lf\t%lf\r\n", n + 1, g * 1000, g != 0 ? 1 / g : 0.0, neuron.m_dTotalCap * 1000,
                        neuron.m_dAxialR / 1e6);
    }
    // Needs the axial resistances of all linked neurons, so it can only follow the loop that
    // prepares them.
    m_circuit.m_compartLinks.ComputeConductances(axial);
    text += QStringLiteral("\r\nCompartment linkage\r\nC : C\tconductance (nS)\tresistance (MOhm)\r\n");
    const auto& links = m_circuit.m_compartLinks.m_links;
    for (size_t i = 0; i < links.size(); ++i) {
        // A link without a computed conductance is still listed, with zeros.
        const double g =
            i < m_circuit.m_compartLinks.m_conductances.size() ? m_circuit.m_compartLinks.m_conductances[i] : 0.0;
        text +=
            FormatC("%d : %d\t%lf\t%lf\r\n", links[i].first + 1, links[i].second + 1, g * 1000, g != 0 ? 1 / g : 0.0);
    }
    return text;
}
