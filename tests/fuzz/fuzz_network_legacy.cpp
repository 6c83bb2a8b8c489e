// The network block of the older file layout. A block that converts holds only
// connexions between its neurons and stores, as a present file, bytes that read back to
// the same bytes.
#include "NetworkFuzz.h"

#include "modelbase/ArchiveState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CNetworkData n;
    {
        const CArchiveVersionGuard guard(1, true);
        try {
            CArchive ar(fuzz::Bytes(data, size));
            n.Serialize(ar);
        } catch (const CArchiveException&) {
            return 0;
        }
    }
    fuzz::Check(n.m_circuit.NeuronCount() > 0 && n.m_circuit.m_stimuli.size() == 2,
                "a converted network without its two stimuli");
    fuzz::CheckConnexionsInRange(n);
    for (const NetworkTraceKind& kind : n.m_traceChoice.m_traceKinds)
        for (std::int32_t neuron : kind.neurons)
            fuzz::Check(neuron >= 0 && neuron < n.m_circuit.NeuronCount(),
                        "an old trace shows a neuron outside the list");
    fuzz::CheckStoresStably(n, "a converted network stored twice differs");
    return 0;
}
