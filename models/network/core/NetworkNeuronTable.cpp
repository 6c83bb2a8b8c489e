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
    // Works by repeated splitting: the lowest index left leads a class, the indices equal to it
    // join, and the rest go to the next pass. With the values A B A B, the first pass takes {0, 2}
    // and the second {1, 3}; n = 0 gives no classes.
    std::vector<std::vector<int>> classes;
    std::vector<int> left;
    for (int i = 0; i < n; ++i)
        left.push_back(i);
    while (!left.empty()) {
        std::vector<int> members;
        std::vector<int> rest;
        // The leader joins its own class without a call to same, so each pass removes at least one
        // index and the loop ends even if the equality fails for a neuron against itself.
        for (int i : left)
            (i == left.front() || same(left.front(), i) ? members : rest).push_back(i);
        classes.push_back(std::move(members));
        left = std::move(rest);
    }
    return classes;
}
} // namespace

bool NetworkCircuit::AnyNeuronFlagged() const
{
    for (int i = 0; i < NeuronCount(); ++i)
        if (Neuron(i)->HasVariedParameters())
            return true;
    return false;
}

bool NetworkEditing::AnyNeuronMatchesRandomTarget()
{
    bool any = false;
    // SelectWorkingValues has to stand left of the ||: with any first, the neurons after the first
    // match would be skipped and keep their former working values.
    for (int i = 0; i < m_circuit.NeuronCount(); ++i)
        any = m_circuit.Neuron(i)->SelectWorkingValues(m_params.m_bUseRandomParams) == 1 || any;
    return any;
}

QString NetworkCircuit::CopyNeuronPropertiesAsText() const
{
    QString text = QStringLiteral("ID\tCapacitance\tLeak equilibrium\tLeak conductance\tSpike threshold\tAHP "
                                  "conductance\tVDC # Max conductance ...\r\n");
    // Neurons without varied parameters get no row, so the header alone comes back when there are
    // none.
    for (int i = 0; i < NeuronCount(); ++i)
        if (Neuron(i)->HasVariedParameters())
            text += Neuron(i)->GetParamsText(false, i);
    return text;
}

std::vector<std::vector<int>> NetworkCircuit::GroupNeuronsByProperties() const
{
    return TablePartition(NeuronCount(), [this](int a, int b) { return Neuron(a)->IsSameProperties(*Neuron(b)); });
}

std::vector<std::vector<int>> NetworkCircuit::GroupNeuronsByDescription() const
{
    return TablePartition(NeuronCount(), [this](int a, int b) { return Neuron(a)->name == Neuron(b)->name; });
}

// ---- Queries over the connexions ----

bool NetworkEditing::HasHebbianSpikingCx() const
{
    for (int i = 0; i < m_circuit.m_cxList.GetSize(); ++i) {
        const CNetworkConnexion& cx = *m_circuit.m_cxList.At(i);
        // The kind is tested first because m_nType is looked up in the spiking table only for a
        // spiking connexion.
        if (cx.m_nKind == CX_SPIKING && m_types.m_spikingTypes[size_t(cx.m_nType)].m_bHebbian)
            return true;
    }
    return false;
}

std::vector<int> NetworkCircuit::NeuromodTypesInUse(const NetworkParams& params) const
{
    std::vector<int> types;
    for (int i = 0; i < m_neuromodMarkers.GetSize(); ++i)
        types.push_back(NeuromodMarker(i)->m_nModulator);
    // A named modulating drug counts whether or not it is applied at present.
    for (const NetworkDrug& drug : params.m_drugs)
        if (!drug.name.isEmpty() && drug.action == NetworkDrug::kModulate)
            types.push_back(drug.modulator);
    // std::unique drops only neighbouring duplicates, so the sort must come first: {2, 0, 2}
    // becomes {0, 2, 2}, then {0, 2}.
    std::sort(types.begin(), types.end());
    types.erase(std::unique(types.begin(), types.end()), types.end());
    return types;
}

int NetworkCircuit::CountZappedNeurons() const
{
    int n = 0;
    for (int i = 0; i < NeuronCount(); ++i)
        n += Neuron(i)->m_bZapped ? 1 : 0;
    return n;
}

void CNetworkData::ReapplyMatrices()
{
    for (const CCxMatrix& matrix : m_circuit.m_matrices)
        matrix.Apply(*this);
}
