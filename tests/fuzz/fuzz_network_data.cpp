// The network block of a parameter file. A block that loads stores the same bytes each
// time it is stored and read back, and every index it holds lies in its list.
#include "NetworkFuzz.h"

#include "modelbase/ArchiveState.h"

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
    fuzz::CheckConnexionsInRange(n);
    fuzz::Check(n.m_layout.m_nGridSpacing >= 10 && n.m_layout.m_nGridSpacing <= 200,
                "a grid spacing the layout cannot hold");
    fuzz::CheckStoresStably(n, "a network stored twice differs");
    return 0;
}
