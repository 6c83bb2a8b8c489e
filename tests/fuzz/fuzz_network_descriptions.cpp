// Neuron descriptions pasted as text. Whatever the text, the network keeps its neurons,
// and the descriptions copied as text paste back without an error or a change.
#include "FuzzSupport.h"

#include "models/network/core/NetworkCxText.h"
#include "models/network/core/NetworkData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CNetworkData network;
    network.CreateDefaultNetwork();
    PasteDescriptionText(network, QString::fromUtf8(fuzz::Bytes(data, size)));
    fuzz::Check(network.m_circuit.NeuronCount() == 2, "the neurons changed");
    const NetworkDescriptionPaste back = PasteDescriptionText(network, GetDescriptionsText(network));
    fuzz::Check(back.error.isEmpty() && !back.changed, "the descriptions copied do not paste back unchanged");
    return 0;
}
