// What the fuzz targets of network blocks check of a network they read.
#pragma once

#include "FuzzSupport.h"

#include "models/network/core/NetworkData.h"
#include "platform/Archive.h"

namespace fuzz {

inline QByteArray StoredNetwork(CNetworkData& n)
{
    CArchive out;
    n.Serialize(out);
    return out.Buffer();
}

inline void CheckConnexionsInRange(const CNetworkData& n)
{
    for (int i = 0; i < n.m_circuit.m_cxList.GetSize(); ++i) {
        const CNetworkConnexion* cx = n.m_circuit.m_cxList.At(i);
        Check(cx->m_nSource >= 0 && cx->m_nSource < n.m_circuit.NeuronCount() && cx->m_nTarget >= 0 &&
                  cx->m_nTarget < n.m_circuit.NeuronCount(),
              "a connexion joins a neuron outside the list");
    }
}

// Stored as a present file, the network opens again and stores the same bytes again:
// the same state.
inline void CheckStoresStably(CNetworkData& n, const char* what)
{
    const QByteArray stored = StoredNetwork(n);
    CNetworkData back;
    CArchive in(stored);
    try {
        back.Serialize(in);
    } catch (const CArchiveException&) {
        Fail("a network that loaded is refused once saved");
    }
    Check(in.AtEnd() && StoredNetwork(back) == stored, what);
}

} // namespace fuzz
