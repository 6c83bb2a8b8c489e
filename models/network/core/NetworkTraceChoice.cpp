/*
 * Sets the starting colours and spin limits of the result display and keeps the monitored-neuron
 * indices valid when neurons are deleted, treating the common index and the seven group indices as
 * one set.
 */
#include "models/network/core/NetworkTraceChoice.h"

#include <algorithm>
#include <iterator>

namespace {
constexpr COLORREF kNetKindColours[10] = {0x0000FF, 0xFF00FF, 0xFF00FF, 0x00FF00, 0x808000,
                                          0x000000, 0xFF00FF, 0xFFFF00, 0x000000, 0x008000};
} // namespace

NetworkTraceChoice::NetworkTraceChoice()
{
    // The colour table ends at kind 9, so kinds 10 to 15 all share 0xFF0080.
    for (int k = 0; k < kTraceKinds; ++k)
        m_traceKinds[k].colour = k < 10 ? kNetKindColours[k] : 0xFF0080;
    const double freq[kFreqSpin][3] = {{0.1, 100000.0, -100000.0}, {10.0, 1e8, 0.0},      {10.0, 1e8, 0.0},
                                       {10.0, 1e8, 0.1},           {10.0, 100000.0, 0.0}, {100.0, 1e8, 0.1},
                                       {0.1, 100000.0, -100000.0}, {100.0, 1e8, 0.0}};
    for (int i = 0; i < kFreqSpin; ++i)
        m_freqProps[i] = CNumericSpinProps(freq[i][0], freq[i][1], freq[i][2], "%lg");
}

void NetworkTraceChoice::ResetMonitoredNeurons()
{
    m_nMonitoredNeuron = 0;
    std::fill(std::begin(m_nMonitored), std::end(m_nMonitored), 0);
    for (NetworkTraceKind& kind : m_traceKinds)
        kind.extra = 0;
    m_channelCurrents.clear();
    m_channelConductances.clear();
    m_gateTraces.clear();
}

void NetworkTraceChoice::MonitoredNeuronDeleted(int n)
{
    // With a lowest index of 3 and a highest of 5, deleting neuron 6 changes nothing, deleting 3,
    // 4 or 5 resets everything, and deleting 2 turns 3 and 5 into 2 and 4.
    const auto [lowest, highest] = std::minmax_element(std::begin(m_nMonitored), std::end(m_nMonitored));
    const int lo = std::min(m_nMonitoredNeuron, *lowest);
    const int hi = std::max(m_nMonitoredNeuron, *highest);
    if (n > hi)
        return;
    // The channel and gate traces name channels of a monitored neuron: one that moves
    // to another neuron takes none of them along.
    if (n >= lo) {
        ResetMonitoredNeurons();
        return;
    }
    // Here n lies below all eight indices, so for n of 0 or more none can drop under 0.
    --m_nMonitoredNeuron;
    for (std::int32_t& m : m_nMonitored)
        --m;
}
