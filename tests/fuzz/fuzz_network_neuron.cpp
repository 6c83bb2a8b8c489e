// A network neuron's archive, as a parameter file or a circuit paste gives it, read in
// the current layout and again in the older one. A neuron that loads opens again once
// saved, to the same neuron, stores the same bytes each time, and has a size on the layout.
#include "FuzzSupport.h"

#include "modelbase/ArchiveState.h"
#include "models/network/core/NetworkNeuron.h"
#include "models/network/core/SynapseTables.h"
#include "platform/Archive.h"

#include <cmath>

namespace {
QByteArray Stored(CNetworkNeuron& n)
{
    CArchive out;
    n.Serialize(out);
    return out.Buffer();
}

// Reads the bytes in the current or the older layout; the properties hold for what loads.
void ReadAndCheck(const QByteArray& bytes, bool oldLayout)
{
    SynapseTypeTables types;
    NetworkNeuronEnv env;
    env.types = &types;
    CNetworkNeuron n;
    n.SetEnv(&env);
    {
        const CArchiveVersionGuard guard(oldLayout ? 1 : kCurrentFileVersion, oldLayout);
        try {
            CArchive ar(bytes);
            n.Serialize(ar);
        } catch (const CArchiveException&) {
            return;
        }
    }
    // What loads, once saved, opens again to the same neuron.
    const QByteArray stored = Stored(n);
    CNetworkNeuron back;
    back.SetEnv(&env);
    CArchive in(stored);
    try {
        back.Serialize(in);
    } catch (const CArchiveException& e) {
        fuzz::Fail("a neuron that loaded is refused once saved", e.UserMessage());
    }
    fuzz::Check(in.AtEnd() && Stored(back) == stored, "a neuron stored twice differs");
    fuzz::Check(!n.IsDifferent(back), "a neuron read back differs");
    const CSize s = n.GetDrawSize();
    fuzz::Check(s.cx >= 6 && s.cy >= 6, "a neuron has no size");
    for (int i = 0; i < 26; ++i)
        fuzz::Check(n.m_dSpontInterval[i] >= 0 && std::isfinite(n.m_dSpontInterval[i]), "an interval is not a time");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    ReadAndCheck(bytes, false);
    ReadAndCheck(bytes, true);
    return 0;
}
