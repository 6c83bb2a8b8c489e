// The network block of a parameter file. A block that loads stores the same bytes each
// time it is stored and read back, and every index it holds lies in its list.
#include "FuzzSupport.h"

#include "modelbase/ArchiveState.h"
#include "models/network/core/NetworkData.h"
#include "platform/Archive.h"

namespace {
QByteArray StoredNetwork(CNetworkData& n)
{
    CArchive out;
    n.Serialize(out);
    return out.Buffer();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CNetworkData n;
    {
        const CArchiveVersionGuard guard;
        try {
            CArchive ar(fuzz::Bytes(data, size));
            n.Serialize(ar);
        } catch (const CArchiveException&) {
            return 0;
        }
    }
    for (int i = 0; i < n.m_cxList.GetSize(); ++i) {
        const CNetworkConnexion* cx = n.m_cxList.At(i);
        fuzz::Check(cx->m_nSource >= 0 && cx->m_nSource < n.NeuronCount() && cx->m_nTarget >= 0 &&
                        cx->m_nTarget < n.NeuronCount(),
                    "a connexion joins a neuron outside the list");
    }
    fuzz::Check(n.m_nGridSpacing >= 10 && n.m_nGridSpacing <= 200, "a grid spacing the layout cannot hold");
    const QByteArray stored = StoredNetwork(n);
    CNetworkData back;
    CArchive in(stored);
    back.Serialize(in);
    fuzz::Check(in.AtEnd() && StoredNetwork(back) == stored, "a network stored twice differs");
    return 0;
}
