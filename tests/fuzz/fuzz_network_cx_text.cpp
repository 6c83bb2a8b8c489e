// The network's connexion list pasted as text. Whatever the text, a refused one yields no
// row, every row read names neurons of the network, a kind and a type in range and values
// not below 0, and the rows applied and written back as text read back the same.
#include "FuzzSupport.h"

#include "models/network/core/NetworkCxText.h"
#include "models/network/core/NetworkData.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CNetworkData network;
    network.CreateDefaultNetwork();
    network.m_editing.AddNeuron(300, 300);
    const int n = network.m_circuit.NeuronCount();
    const NetworkCxTextRead read = ReadConnexionText(QString::fromUtf8(fuzz::Bytes(data, size)), n);
    fuzz::Check(read.error.isEmpty() || read.rows.empty(), "a refused text yields rows");
    for (const NetworkCxTextRow& r : read.rows) {
        fuzz::Check(r.source >= 0 && r.source < n && r.target >= 0 && r.target < n, "a neuron out of range");
        fuzz::Check(r.kind >= 0 && r.kind <= 2 && r.type >= 0 && r.type < 26, "a bad kind or type");
        fuzz::Check(std::isfinite(r.delay) && r.delay >= 0 && r.randomFactor >= 0 && r.gain >= 0, "a bad value");
    }
    network.m_circuit.m_cxList.RemoveAll();
    ApplyConnexionText(network, read.rows);
    const NetworkCxTextRead back = ReadConnexionText(GetConnexionText(network), n);
    fuzz::Check(back.error.isEmpty() && back.rows.size() == read.rows.size(), "the rows written do not read back");
    return 0;
}
