// Connexions made from the defaults, deleted all at once, and the queries over the
// connexion list that the reports and the Hebbian memory commands ask.
#include "models/network/core/NetworkData.h"

#include <algorithm>

namespace {
// The type indices in use, a flag per type, as an ascending list.
std::vector<int> NetCxTypesFromFlags(const bool (&used)[SynapseTypeTables::kCount])
{
    std::vector<int> types;
    for (int t = 0; t < SynapseTypeTables::kCount; ++t)
        if (used[t])
            types.push_back(t);
    return types;
}

void NetCxMarkTypes(const CNetworkCxList& list, int kind, bool (&used)[SynapseTypeTables::kCount])
{
    for (int i = 0; i < list.GetSize(); ++i) {
        const CNetworkConnexion& cx = *list.At(i);
        if (cx.m_nKind == kind && unsigned(cx.m_nType) < unsigned(SynapseTypeTables::kCount))
            used[cx.m_nType] = true;
    }
}

std::vector<int> NetCxTypesOfKind(const CNetworkCxList& list, int kind)
{
    bool used[SynapseTypeTables::kCount] = {};
    NetCxMarkTypes(list, kind, used);
    return NetCxTypesFromFlags(used);
}

// Type t of a neuron's spontaneous input is in use while its interval is above 0.
bool NetSpontaneousInputOf(const CNetworkNeuron& neuron, int t)
{
    return neuron.m_dSpontInterval[t] > 0;
}
} // namespace

CNetworkData& NetworkCxEditing::Net()
{
    return static_cast<CNetworkData&>(*this);
}

const CNetworkData& NetworkCxEditing::Net() const
{
    return static_cast<const CNetworkData&>(*this);
}

void NetworkCxEditing::SetConnexionDefaults(int kind, int type, double delay)
{
    m_nDefaultCxKind = unsigned(kind) < unsigned(CNetworkConnexion::kKinds) ? kind : CX_SPIKING;
    m_nDefaultCxType = unsigned(type) < unsigned(SynapseTypeTables::kCount) ? type : 0;
    m_dDefaultCxDelay = delay;
}

bool NetworkCxEditing::AddChain(int from, int to)
{
    const int n = Net().NeuronCount();
    if (from < 0 || from >= n || to < 0 || to >= n)
        return false;
    const int step = from < to ? 1 : -1;
    for (int i = from; i != to; i += step)
        Net().AddConnexion(i, i + step);
    return true;
}

void NetworkCxEditing::DeleteAllConnexions()
{
    Net().m_cxList.RemoveAll();
}

bool NetworkCxEditing::HasSpikingCx() const
{
    if (Net().HasCx(CX_SPIKING))
        return true;
    for (int i = 0; i < Net().NeuronCount(); ++i)
        for (int t = 0; t < SynapseTypeTables::kCount; ++t)
            if (NetSpontaneousInputOf(*Net().Neuron(i), t))
                return true;
    return false;
}

bool NetworkCxEditing::HasNonSpikingCx() const
{
    return Net().HasCx(CX_NONSPIKING);
}

bool NetworkCxEditing::HasElectricalCx() const
{
    return Net().HasCx(CX_ELECTRICAL);
}

std::vector<int> NetworkCxEditing::GetSpikingCxTypes() const
{
    bool used[SynapseTypeTables::kCount] = {};
    NetCxMarkTypes(Net().m_cxList, CX_SPIKING, used);
    for (int i = 0; i < Net().NeuronCount(); ++i)
        for (int t = 0; t < SynapseTypeTables::kCount; ++t)
            used[t] = used[t] || NetSpontaneousInputOf(*Net().Neuron(i), t);
    return NetCxTypesFromFlags(used);
}

std::vector<int> NetworkCxEditing::GetNonSpikingCxTypes() const
{
    return NetCxTypesOfKind(Net().m_cxList, CX_NONSPIKING);
}

std::vector<int> NetworkCxEditing::GetElectricalCxTypes() const
{
    return NetCxTypesOfKind(Net().m_cxList, CX_ELECTRICAL);
}

QString NetworkCxEditing::CxTypeDescription(int kind, int type) const
{
    const size_t t = size_t(type);
    if (kind == CX_NONSPIKING)
        return Net().m_nonSpikingTypes[t].m_strDescription;
    if (kind == CX_ELECTRICAL)
        return Net().m_electricalTypes[t].m_strDescription;
    return Net().m_spikingTypes[t].m_strDescription;
}
