// Groups made, dissolved and deleted; neurons linked as the compartments of one cell, and
// the RC report of the linked compartments.
#include "models/network/core/NetworkData.h"

#include "platform/CFormat.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace {

void CheckGroupIndex(const CNetworkData& net, int group)
{
    if (group < 0 || group >= net.m_groups.GetSize())
        throw std::invalid_argument("group index outside the group list");
}

// The neurons of the group leave it; those of later groups follow their group down.
void FreeGroupNeurons(CNetworkData& net, int group)
{
    for (const auto& item : net.m_neurons) {
        if (item->tag == group)
            item->tag = -1;
        else if (item->tag > group)
            --item->tag;
    }
    if (net.m_nGroupShown == group)
        net.m_nGroupShown = -1;
    else if (net.m_nGroupShown > group)
        --net.m_nGroupShown;
}

} // namespace

CNetworkData& NetworkGroupEditing::Net()
{
    return static_cast<CNetworkData&>(*this);
}

const CNetworkData& NetworkGroupEditing::Net() const
{
    return static_cast<const CNetworkData&>(*this);
}

int NetworkGroupEditing::GroupSelectedNeurons()
{
    const std::vector<int> selected = Net().GetSelectedNeurons();
    if (selected.empty() || !ContainsWholeCompartments(selected))
        return -1;
    auto group = std::make_unique<CNetworkGroup>();
    group->m_colour = RGB(192, 192, 255);
    group->m_nWidth = 100;
    group->m_nHeight = 50;
    const CNetworkNeuron& first = *Net().Neuron(selected.front());
    group->x = first.x;
    group->y = first.y;
    const int index = Net().m_groups.GetSize();
    Net().AddGroup(std::move(group));
    for (int n : selected) {
        Net().Neuron(n)->tag = index;
        Net().Neuron(n)->selected = 0;
    }
    return index;
}

void NetworkGroupEditing::RemoveGroupFromNeurons(int group)
{
    CheckGroupIndex(Net(), group);
    FreeGroupNeurons(Net(), group);
    Net().m_groups.RemoveAt(group);
}

bool NetworkGroupEditing::DeleteGroup(int group)
{
    CheckGroupIndex(Net(), group);
    const std::vector<int> members = Net().GetNeuronsInGroup(group);
    FreeGroupNeurons(Net(), group);
    Net().m_groups.RemoveAt(group);
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        if (*it < Net().NeuronCount() && !Net().DeleteNeuron(*it))
            return false;
    return true;
}

void NetworkGroupEditing::LinkAsCompartments(const std::vector<int>& neurons)
{
    const int count = Net().NeuronCount();
    for (int n : neurons)
        if (n < 0 || n >= count)
            throw std::invalid_argument("neuron index outside the neuron list");
    Net().m_compartLinks.Assign(neurons);
    for (int n : neurons)
        Net().Neuron(n)->m_bCompartment = 1;
}

bool NetworkGroupEditing::ContainsWholeCompartments(const std::vector<int>& neurons) const
{
    const std::set<int> in(neurons.begin(), neurons.end());
    return std::all_of(Net().m_compartLinks.m_links.begin(), Net().m_compartLinks.m_links.end(),
                       [&in](const CCompartLinks::Link& l) { return in.count(l.first) == in.count(l.second); });
}

std::vector<CCompartLinks::Link> NetworkGroupEditing::GetCompartmentLinks() const
{
    return Net().m_compartLinks.m_links;
}

void NetworkGroupEditing::UnlinkCompartment(int neuron)
{
    if (neuron < 0 || neuron >= Net().NeuronCount())
        throw std::invalid_argument("neuron index outside the neuron list");
    Net().m_compartLinks.RemoveNeuron(neuron);
    Net().m_compartLinks.m_conductances.clear();
    Net().Neuron(neuron)->m_bCompartment = 0;
}

void NetworkGroupEditing::UnlinkAllCompartments()
{
    Net().m_compartLinks.m_links.clear();
    Net().m_compartLinks.m_conductances.clear();
    for (int i = 0; i < Net().NeuronCount(); ++i)
        Net().Neuron(i)->m_bCompartment = 0;
}

QString NetworkGroupEditing::CompartmentRcReport()
{
    std::set<int> linked;
    for (const auto& [a, b] : Net().m_compartLinks.m_links) {
        linked.insert(a);
        linked.insert(b);
    }
    QString text = QStringLiteral(
        "ID    membrane:\tconductance (nS)\tresistance (MOhm)\t capacitance (pF)\thalf axo resistance (MOhm)\r\n");
    // The neurons are prepared as a run prepares them, on the run's step.
    Net().m_env.dt = Net().m_dStep > 0 ? Net().m_dStep : 0.1;
    Net().AttachNeurons();
    std::vector<double> axial(size_t(Net().NeuronCount()), 0.0);
    for (int n : linked) {
        if (n < 0 || n >= Net().NeuronCount())
            continue;
        CNetworkNeuron& neuron = *Net().Neuron(n);
        neuron.PrepareRun();
        axial[size_t(n)] = neuron.m_dAxialR;
        const double g = neuron.m_dTotalLeakG; // µS
        text += FormatC("%d\t%lf\t%lf\t%lf\t%lf\r\n", n + 1, g * 1000, g != 0 ? 1 / g : 0.0, neuron.m_dTotalCap * 1000,
                        neuron.m_dAxialR / 1e6);
    }
    Net().m_compartLinks.ComputeConductances(axial);
    text += QStringLiteral("\r\nCompartment linkage\r\nC : C\tconductance (nS)\tresistance (MOhm)\r\n");
    const auto& links = Net().m_compartLinks.m_links;
    for (size_t i = 0; i < links.size(); ++i) {
        const double g = i < Net().m_compartLinks.m_conductances.size() ? Net().m_compartLinks.m_conductances[i] : 0.0;
        text +=
            FormatC("%d : %d\t%lf\t%lf\r\n", links[i].first + 1, links[i].second + 1, g * 1000, g != 0 ? 1 / g : 0.0);
    }
    return text;
}
