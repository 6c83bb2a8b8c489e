// The neurons' randomised properties as a table, and the neurons in classes of equal
// properties or equal descriptions for the reports.
#include "models/network/core/NetworkData.h"

#include <QStringList>

#include <algorithm>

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

CNetworkData& NetworkNeuronQueries::Net()
{
    return static_cast<CNetworkData&>(*this);
}

const CNetworkData& NetworkNeuronQueries::Net() const
{
    return static_cast<const CNetworkData&>(*this);
}

bool NetworkNeuronQueries::AnyNeuronFlagged() const
{
    for (int i = 0; i < Net().NeuronCount(); ++i)
        if (Net().Neuron(i)->HasVariedParameters())
            return true;
    return false;
}

bool NetworkNeuronQueries::AnyNeuronMatchesRandomTarget()
{
    bool any = false;
    for (int i = 0; i < Net().NeuronCount(); ++i)
        any = Net().Neuron(i)->SelectWorkingValues(Net().m_bUseRandomParams) == 1 || any;
    return any;
}

QString NetworkNeuronQueries::CopyNeuronPropertiesAsText() const
{
    QString text = QStringLiteral("ID\tCapacitance\tLeak equilibrium\tLeak conductance\tSpike threshold\tAHP "
                                  "conductance\tVDC # Max conductance ...\r\n");
    for (int i = 0; i < Net().NeuronCount(); ++i)
        if (Net().Neuron(i)->HasVariedParameters())
            text += Net().Neuron(i)->GetParamsText(false, i);
    return text;
}

std::vector<std::vector<int>> NetworkNeuronQueries::GroupNeuronsByProperties() const
{
    return TablePartition(Net().NeuronCount(),
                          [this](int a, int b) { return Net().Neuron(a)->IsSameProperties(*Net().Neuron(b)); });
}

std::vector<std::vector<int>> NetworkNeuronQueries::GroupNeuronsByDescription() const
{
    return TablePartition(Net().NeuronCount(),
                          [this](int a, int b) { return Net().Neuron(a)->name == Net().Neuron(b)->name; });
}

// ---- Queries over the connexions ----

bool NetworkNeuronQueries::HasHebbianSpikingCx() const
{
    for (int i = 0; i < Net().m_cxList.GetSize(); ++i) {
        const CNetworkConnexion& cx = *Net().m_cxList.At(i);
        if (cx.m_nKind == CX_SPIKING && Net().m_spikingTypes[size_t(cx.m_nType)].m_bHebbian)
            return true;
    }
    return false;
}

std::vector<int> NetworkNeuronQueries::GetNeuromodTypesInUse() const
{
    std::vector<int> types;
    for (int i = 0; i < Net().m_neuromodMarkers.GetSize(); ++i)
        types.push_back(Net().NeuromodMarker(i)->m_nModulator);
    for (const NetworkDrug& drug : Net().m_drugs)
        if (!drug.name.isEmpty() && drug.action == NetworkDrug::kModulate)
            types.push_back(drug.modulator);
    std::sort(types.begin(), types.end());
    types.erase(std::unique(types.begin(), types.end()), types.end());
    return types;
}

int NetworkNeuronQueries::CountZappedNeurons() const
{
    int n = 0;
    for (int i = 0; i < Net().NeuronCount(); ++i)
        n += Net().Neuron(i)->m_bZapped ? 1 : 0;
    return n;
}

void NetworkNeuronQueries::ReapplyMatrices()
{
    for (const CCxMatrix& matrix : Net().m_matrices)
        matrix.Apply(Net());
}
