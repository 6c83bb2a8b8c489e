// The neurons' randomised properties as a table, and the neurons in classes of equal
// properties or equal descriptions for the reports.
#include "models/network/core/NetworkData.h"

#include <QStringList>

namespace {
// Classes of the indices 0 to n-1 under the equality, each led by its lowest index, in
// ascending order.
template <class Same> std::vector<std::vector<int>> TablePartition(int n, Same same)
{
    std::vector<std::vector<int>> classes;
    std::vector<int> left;
    for (int i = 0; i < n; ++i)
        left.push_back(i);
    while (!left.empty()) {
        std::vector<int> members;
        std::vector<int> rest;
        for (int i : left)
            (i == left.front() || same(left.front(), i) ? members : rest).push_back(i);
        classes.push_back(std::move(members));
        left = std::move(rest);
    }
    return classes;
}
} // namespace

bool CNetworkData::AnyNeuronFlagged() const
{
    for (int i = 0; i < NeuronCount(); ++i)
        if (Neuron(i)->HasVariedParameters())
            return true;
    return false;
}

bool CNetworkData::AnyNeuronMatchesRandomTarget()
{
    bool any = false;
    for (int i = 0; i < NeuronCount(); ++i)
        any = Neuron(i)->SelectWorkingValues(m_bUseRandomParams) == 1 || any;
    return any;
}

QString CNetworkData::CopyNeuronPropertiesAsText() const
{
    QString text = QStringLiteral("ID\tCapacitance\tLeak equilibrium\tLeak conductance\tSpike threshold\tAHP "
                                  "conductance\tVDC # Max conductance ...\r\n");
    for (int i = 0; i < NeuronCount(); ++i)
        if (Neuron(i)->HasVariedParameters())
            text += Neuron(i)->GetParamsText(false, i);
    return text;
}

std::vector<std::vector<int>> CNetworkData::GroupNeuronsByProperties() const
{
    return TablePartition(NeuronCount(), [this](int a, int b) { return Neuron(a)->IsSameProperties(*Neuron(b)); });
}

std::vector<std::vector<int>> CNetworkData::GroupNeuronsByDescription() const
{
    return TablePartition(NeuronCount(), [this](int a, int b) { return Neuron(a)->name == Neuron(b)->name; });
}
