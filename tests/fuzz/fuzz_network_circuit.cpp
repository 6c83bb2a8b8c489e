// A circuit pasted from the clipboard into the default network. A paste that fails leaves
// the network as it was; one that succeeds joins only the pasted neurons to each other.
#include "FuzzSupport.h"

#include "modelbase/ArchiveState.h"
#include "models/network/core/NetworkData.h"
#include "platform/Archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CNetworkData n;
    n.CreateDefaultNetwork();
    const int neurons = n.m_circuit.NeuronCount();
    const int cxs = n.m_circuit.m_cxList.GetSize();
    const auto links = n.m_circuit.m_compartLinks.m_links;
    const CArchiveVersionGuard guard;
    try {
        CArchive ar(fuzz::Bytes(data, size));
        n.m_editing.SerializeSelectedCircuit(ar, {}, -1);
    } catch (const CArchiveException&) {
        fuzz::Check(n.m_circuit.NeuronCount() == neurons && n.m_circuit.m_cxList.GetSize() == cxs &&
                        n.m_circuit.m_compartLinks.m_links == links && n.m_circuit.m_neuromodMarkers.IsEmpty(),
                    "a failed paste changed the network");
        return 0;
    }
    for (int i = cxs; i < n.m_circuit.m_cxList.GetSize(); ++i) {
        const CNetworkConnexion* cx = n.m_circuit.m_cxList.At(i);
        fuzz::Check(cx->m_nSource >= neurons && cx->m_nSource < n.m_circuit.NeuronCount() && cx->m_nTarget >= neurons &&
                        cx->m_nTarget < n.m_circuit.NeuronCount(),
                    "a pasted connexion leaves the pasted circuit");
    }
    return 0;
}
