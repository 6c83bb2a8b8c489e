// The network's own answer to which results trace shows a neuron's potential agrees with
// the trace set the results view records, whatever the lists, axes and monitored kinds.
#include "modelbase/BaseTestSupport.h"

#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkTraceSet.h"

#include <functional>

namespace {

// The first recorded trace that reads neuron n's displayed potential, -1 when none.
int RecordedPotentialTrace(CNetworkData& net, int n)
{
    const std::vector<NetworkTraceSource> sources = BuildNetworkTraceSet(net);
    for (size_t i = 0; i < sources.size(); ++i)
        if (sources[i].value == &net.m_circuit.Neuron(n)->m_display.potential)
            return int(i);
    return -1;
}

class NetworkNeuronTraceTest : public basetest::BaseTest {};

TEST_F(NetworkNeuronTraceTest, TheNetworkFindsTheTraceTheResultsRecord)
{
    const std::function<void(CNetworkData&)> settings[] = {
        [](CNetworkData&) {},
        [](CNetworkData& d) { d.m_axes[0].m_bVisible = 0; },
        [](CNetworkData& d) { d.m_traceChoice.m_traceKinds[0].lead = 1; },
        [](CNetworkData& d) { d.m_traceChoice.m_nResultsOption = 1; },
        [](CNetworkData& d) {
            d.m_traceChoice.m_traceKinds[0].extra = 1;
            d.m_traceChoice.m_nMonitoredNeuron = 3;
        },
        [](CNetworkData& d) {
            d.m_traceChoice.m_traceKinds[0].extra = 1;
            d.m_traceChoice.m_bSeparateMonitored = 1;
            d.m_traceChoice.m_nMonitored[0] = 2;
        },
        [](CNetworkData& d) {
            d.m_traceChoice.m_traceKinds[0].extra = 1;
            d.m_traceChoice.m_nMonitoredNeuron = 1; // listed too: the list's trace comes first
            d.m_traceChoice.m_traceKinds[3].neurons = {1, 0};
            d.m_axes[3].m_bVisible = 1;
        },
    };
    int setting = 0;
    for (const auto& set : settings) {
        CNetworkData net;
        for (int i = 0; i < 5; ++i)
            net.m_editing.AddNeuron(100 + 50 * i, 100);
        net.m_traceChoice.m_traceKinds[0].neurons = {4, 1};
        net.m_traceChoice.m_traceKinds[1].neurons = {2};
        net.m_traceChoice.m_traceKinds[2].neurons = {0};
        for (int axis : {0, 2, 16})
            net.m_axes[axis].m_bVisible = 1;
        set(net);
        for (int n = 0; n < net.m_circuit.NeuronCount(); ++n)
            EXPECT_EQ(net.m_editing.FindNeuronTrace(n), RecordedPotentialTrace(net, n))
                << "setting " << setting << " neuron " << n;
        ++setting;
    }
}

} // namespace
