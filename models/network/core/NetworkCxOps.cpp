// Connexions made from the defaults, deleted all at once, and the queries over the
// connexion list that the reports and the Hebbian memory commands ask.
#include "models/network/core/NetworkData.h"

#include <algorithm>

namespace {
// The type indices in use, a flag per type, as an ascending list.
std::vector<int> NetCxTypesFromFlags(const bool (&used)[SynapseTypeTables::kCount])
{
    std::vector<int> types;
    // Walking the flags by index is what makes the list ascending and free of duplicates: with
    // flags 4 and 1 set, the result is 1, 4.
    for (int t = 0; t < SynapseTypeTables::kCount; ++t)
        if (used[t])
            types.push_back(t);
    return types;
}

// Flags are only ever set here, never cleared, so the caller must pass an array that starts all
// false, and may add flags from another source afterwards, as GetSpikingCxTypes does.
void NetCxMarkTypes(const CNetworkCxList& list, int kind, bool (&used)[SynapseTypeTables::kCount])
{
    for (int i = 0; i < list.GetSize(); ++i) {
        const CNetworkConnexion& cx = *list.At(i);
        // The cast turns a negative type into a large number, so one comparison rejects both ends:
        // a type of -1 or of kCount is skipped instead of writing outside the flags.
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

void NetworkEditing::SetConnexionDefaults(int kind, int type, double delay)
{
    m_nDefaultCxKind = unsigned(kind) < unsigned(CNetworkConnexion::kKinds) ? kind : CX_SPIKING;
    m_nDefaultCxType = unsigned(type) < unsigned(SynapseTypeTables::kCount) ? type : 0;
    // The delay is stored as given, with no range check, unlike the kind and the type.
    m_dDefaultCxDelay = delay;
}

bool NetworkEditing::AddChain(int from, int to)
{
    const int n = m_circuit.NeuronCount();
    // Both ends are checked before the first connexion is made, so a false return leaves the list
    // as it was.
    if (from < 0 || from >= n || to < 0 || to >= n)
        return false;
    const int step = from < to ? 1 : -1;
    // The test is for inequality because i may run either way: from 2 to 4 it takes 2 and 3,
    // making 2→3 and 3→4. With equal ends the loop does not run, whatever the step.
    for (int i = from; i != to; i += step)
        AddConnexion(i, i + step);
    return true;
}

void NetworkCircuit::DeleteAllConnexions()
{
    m_cxList.RemoveAll();
}

// Looks at the kind alone, so a connexion whose type is out of range counts here although the type
// lists leave it out.
bool NetworkCircuit::HasCx(int kind) const
{
    for (int i = 0; i < m_cxList.GetSize(); ++i)
        if (m_cxList.At(i)->m_nKind == kind)
            return true;
    return false;
}

bool NetworkCircuit::HasSpikingCx() const
{
    if (HasCx(CX_SPIKING))
        return true;
    // The neurons are searched only when no spiking connexion was found; one spontaneous input of
    // any type is enough.
    for (int i = 0; i < NeuronCount(); ++i)
        for (int t = 0; t < SynapseTypeTables::kCount; ++t)
            if (NetSpontaneousInputOf(*Neuron(i), t))
                return true;
    return false;
}

bool NetworkCircuit::HasNonSpikingCx() const
{
    return HasCx(CX_NONSPIKING);
}

bool NetworkCircuit::HasElectricalCx() const
{
    return HasCx(CX_ELECTRICAL);
}

std::vector<int> NetworkCircuit::GetSpikingCxTypes() const
{
    bool used[SynapseTypeTables::kCount] = {};
    NetCxMarkTypes(m_cxList, CX_SPIKING, used);
    // The flags from the connexions are kept and those of the inputs added: connexions of type 3
    // with inputs of types 0 and 3 give 0, 3.
    for (int i = 0; i < NeuronCount(); ++i)
        for (int t = 0; t < SynapseTypeTables::kCount; ++t)
            used[t] = used[t] || NetSpontaneousInputOf(*Neuron(i), t);
    return NetCxTypesFromFlags(used);
}

std::vector<int> NetworkCircuit::GetNonSpikingCxTypes() const
{
    return NetCxTypesOfKind(m_cxList, CX_NONSPIKING);
}

std::vector<int> NetworkCircuit::GetElectricalCxTypes() const
{
    return NetCxTypesOfKind(m_cxList, CX_ELECTRICAL);
}

QString SynapseTypeTables::CxTypeDescription(int kind, int type) const
{
    // The type indexes the table unchecked, so the caller must pass one within range.
    const size_t t = size_t(type);
    if (kind == CX_NONSPIKING)
        return m_nonSpikingTypes[t].m_strDescription;
    if (kind == CX_ELECTRICAL)
        return m_electricalTypes[t].m_strDescription;
    // Every kind other than the two above reads the spiking table, an unknown one included.
    return m_spikingTypes[t].m_strDescription;
}
