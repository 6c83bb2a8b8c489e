/*
 * Turns the network's trace settings into one flat list of sources, each a pointer to a live
 * double with its colour, label and axis. The builder appends the neuron lists first, then the
 * monitored kinds, the channel and gate traces and the neuromodulators, and a trace's place in
 * that list is its number. RestoreStimulusFlags walks stored traces in the same order to learn
 * which lists were stimuli, so the two must change together. The sources point into the network's
 * own objects and hold only while those stay where they are.
 */
#include "models/network/results/NetworkTraceSet.h"

#include "membrane/ChanGate.h"
#include "membrane/VoltDepChan.h"
#include "models/network/core/NetworkData.h"

#include <algorithm>
#include <iterator>

namespace {

// Which monitored group each kind belongs to (0 potential, 1 stimulus, 2 current,
// 3 conductance, 4 gate, 5 [Ca]int, 6 [Na]int) and its label.
struct NetTraceKindRow {
    int group;
    const char* label;
};
// Rows stand in the order of the cases in NetKindValue: row k labels the value that case k
// returns. The %d takes the 1-based neuron number, so kind 3 of neuron index 1 reads "N2 leak cur
// (nA)".
constexpr NetTraceKindRow kNetKindRows[NetworkTraceChoice::kTraceKinds] = {
    {0, "N%d mem pot (mV)"},  {0, "N%d Ca equil (mV)"},     {0, "N%d Na equil (mV)"},      {2, "N%d leak cur (nA)"},
    {2, "N%d AHP cur (nA)"},  {2, "N%d Na pump cur (nA)"},  {3, "N%d AHP cond (µS)"},      {3, "N%d total cond (µS)"},
    {1, "N%d stim cur (nA)"}, {5, "N%d [Ca]int (nM)"},      {6, "N%d [Na]int (mM)"},       {2, "N%d Ca cur (nA)"},
    {2, "N%d Na cur (nA)"},   {2, "N%d chem syn cur (nA)"}, {3, "N%d chem syn cond (µS)"}, {2, "N%d elec syn cur (nA)"},
};
constexpr int kNetChannelCurrentAxis = 18;
constexpr int kNetChannelCondAxis = 19;
constexpr int kNetGateAxis = 20;
constexpr int kNetNeuromodConcAxis = 23;
constexpr int kNetNeuromodMultAxis = 24;

// Gives the field's address rather than its value, so the holder of the source sees every later
// change. Kind 15 has no case of its own and takes the default.
const double* NetKindValue(const CNetworkNeuron& n, int kind)
{
    switch (kind) {
    case 0:
        return &n.m_display.potential;
    case 1:
        return &n.m_dECa;
    case 2:
        return &n.m_dENa;
    case 3:
        return &n.m_dLeakCurrent;
    case 4:
        return &n.m_dAhpCurrent;
    case 5:
        return &n.m_dPumpCurrent;
    case 6:
        return &n.m_dGAhp;
    case 7:
        return &n.m_display.membraneConductance;
    case 8:
        return &n.m_display.externalCurrent;
    case 9:
        return &n.m_dCa;
    case 10:
        return &n.m_dNa;
    case 11:
        return &n.m_dCaCurrent;
    case 12:
        return &n.m_dNaCurrent;
    case 13:
        return &n.m_display.synapticCurrent;
    case 14:
        return &n.m_display.synapticConductance;
    default:
        return &n.m_display.couplingCurrent;
    }
}

bool NetAxisShown(const CNetworkData& d, int axis)
{
    return d.m_axes[axis].m_bVisible != 0;
}

class NetTraceSetBuilder {
public:
    explicit NetTraceSetBuilder(CNetworkData& d) : m_d(d) {}

    // The order of the four calls fixes the trace numbers. The result is moved out of m_out, so a
    // builder serves for one call.
    std::vector<NetworkTraceSource> Build()
    {
        NeuronLists();
        MonitoredKinds();
        ChannelTraces();
        Neuromodulators();
        return std::move(m_out);
    }

private:
    void Add(const double* value, COLORREF colour, QString label, int axis)
    {
        m_out.push_back({value, colour, std::move(label), axis});
    }

    // Each list entry on a shown axis gives exactly one trace. RestoreStimulusFlags steps by the
    // list size and would lose its place if an entry were left out here.
    void NeuronLists()
    {
        for (int axis = 0; axis < NetworkTraceChoice::kTraceKinds; ++axis) {
            if (!NetAxisShown(m_d, axis))
                continue;
            const NetworkTraceKind& list = m_d.m_traceChoice.m_traceKinds[axis];
            for (int index : list.neurons) {
                CNetworkNeuron& n = *m_d.m_circuit.Neuron(index);
                // The stimulus flag wins over the results option, which only chooses between
                // calcium and potential. The ending " stim (nA)" is what RestoreStimulusFlags
                // searches for, so both texts must stay the same.
                if (list.lead)
                    Add(&n.m_display.externalCurrent, n.m_fillColour, QString::asprintf("N%d stim (nA)", index + 1),
                        axis);
                else if (m_d.m_traceChoice.m_nResultsOption)
                    Add(&n.m_dCa, n.m_fillColour, QString::asprintf("N%d (nM)", index + 1), axis);
                else
                    Add(&n.m_display.potential, n.m_fillColour, QString::asprintf("N%d (mV)", index + 1), axis);
            }
        }
    }

    // Here m_traceKinds is indexed by kind, for its extra flag and colour, while NeuronLists
    // indexes the same array by axis, for its neurons and stimulus flag. The kind's axis comes
    // from TraceKindToAxis and several kinds can share it.
    void MonitoredKinds()
    {
        for (int kind = 0; kind < NetworkTraceChoice::kTraceKinds; ++kind) {
            const NetTraceKindRow& row = kNetKindRows[kind];
            const int axis = NetworkRunControl::TraceKindToAxis(kind);
            const int neuron = NetworkMonitoredNeuron(m_d, row.group);
            // A neuron of -1 must be ruled out here, before the index is used to fetch the neuron
            // below.
            if (!m_d.m_traceChoice.m_traceKinds[kind].extra || !NetAxisShown(m_d, axis) || neuron < 0)
                continue;
            Add(NetKindValue(*m_d.m_circuit.Neuron(neuron), kind), m_d.m_traceChoice.m_traceKinds[kind].colour,
                QString::asprintf(row.label, neuron + 1), axis);
        }
    }

    void ChannelTraces()
    {
        ChannelList(m_d.m_traceChoice.m_channelCurrents, 2, kNetChannelCurrentAxis, "N%d chan%d cur (nA)", true);
        ChannelList(m_d.m_traceChoice.m_channelConductances, 3, kNetChannelCondAxis, "N%d chan%d cond (µS)", false);
        const int neuron = NetworkMonitoredNeuron(m_d, 4);
        if (neuron < 0 || !NetAxisShown(m_d, kNetGateAxis))
            return;
        CNetworkNeuron& n = *m_d.m_circuit.Neuron(neuron);
        for (const NetworkGateTrace& trace : m_d.m_traceChoice.m_gateTraces) {
            // The gate list is kept apart from the neuron it is applied to, so a channel number
            // may exceed what this neuron has; such a record gives no trace.
            if (trace.channel < 0 || trace.channel >= n.ChannelCount())
                continue;
            CVoltDepChan& chan = *n.m_channels[size_t(trace.channel)];
            // Stops at the shorter of the flag list and the channel's gates. Channel index 2 with
            // gate index 1 set on neuron index 0 is labelled "N1 chan3 gate b prob".
            for (size_t g = 0; g < trace.gates.size() && g < chan.m_gates.size(); ++g)
                if (trace.gates[g])
                    Add(&chan.m_gates[g]->m_dValue, chan.m_colour,
                        QString::asprintf("N%d chan%d gate %c prob", neuron + 1, trace.channel + 1, char('a' + g)),
                        kNetGateAxis);
        }
    }

    // Shared by currents and conductances: group picks the monitored neuron, and format must take
    // the neuron number and then the channel number, both 1-based. Channel numbers the neuron
    // lacks are passed over.
    void ChannelList(const std::vector<std::int32_t>& list, int group, int axis, const char* format, bool current)
    {
        const int neuron = NetworkMonitoredNeuron(m_d, group);
        if (neuron < 0 || !NetAxisShown(m_d, axis))
            return;
        CNetworkNeuron& n = *m_d.m_circuit.Neuron(neuron);
        for (int c : list) {
            if (c < 0 || c >= n.ChannelCount())
                continue;
            CVoltDepChan& chan = *n.m_channels[size_t(c)];
            Add(current ? &chan.m_dCurrent : &chan.m_dConductance, chan.m_colour,
                QString::asprintf(format, neuron + 1, c + 1), axis);
        }
    }

    // These traces belong to a neuromodulator type, not to a neuron, so no monitored neuron is
    // needed. Monitor list 0 holds the types for concentration and list 1 those for the
    // multiplier; type 2 is shown as "c".
    void Neuromodulators()
    {
        const std::pair<int, const char*> lists[2] = {{kNetNeuromodConcAxis, "Neuromod conc %c"},
                                                      {kNetNeuromodMultAxis, "Neuromod mult %c"}};
        for (int i = 0; i < 2; ++i) {
            if (!NetAxisShown(m_d, lists[i].first))
                continue;
            for (int type : m_d.m_runState.m_monitorLists[i]) {
                if (type < 0 || type >= SynapseTypeTables::kCount)
                    continue;
                CNetworkNeuromodSynapse& t = m_d.m_types.m_neuromodTypes[size_t(type)];
                Add(i == 0 ? &t.m_dTotal : &t.m_dMultiplier, t.m_colour,
                    QString::asprintf(lists[i].second, char('a' + type)), lists[i].first);
            }
        }
    }

    CNetworkData& m_d;
    std::vector<NetworkTraceSource> m_out;
};

} // namespace

// With separate neurons off, group has no effect. The range test also covers a stored index beyond
// the present neuron count, so callers need to test only for a negative result.
int NetworkMonitoredNeuron(const CNetworkData& data, int group)
{
    const int n = data.m_traceChoice.m_bSeparateMonitored ? data.m_traceChoice.m_nMonitored[group]
                                                          : data.m_traceChoice.m_nMonitoredNeuron;
    return n >= 0 && n < data.m_circuit.NeuronCount() ? n : -1;
}

std::vector<NetworkTraceSource> BuildNetworkTraceSet(CNetworkData& data)
{
    return NetTraceSetBuilder(data).Build();
}

// Must visit the axes as NeuronLists does, skipping hidden ones, to keep trace in step. With two
// neurons on axis 0 and one on axis 1, trace 0 decides for axis 0 and trace 2 for axis 1.
void RestoreStimulusFlags(CNetworkData& data)
{
    size_t trace = 0;
    for (int axis = 0; axis < NetworkTraceChoice::kTraceKinds; ++axis) {
        if (!NetAxisShown(data, axis))
            continue;
        NetworkTraceKind& list = data.m_traceChoice.m_traceKinds[axis];
        if (list.neurons.empty())
            continue;
        // When the stored traces run out, the remaining lists keep the flag they have.
        if (trace >= data.m_traces.size())
            return;
        // The first trace speaks for the whole list, since one flag covers all its neurons. The
        // flag is cleared as well as set.
        list.lead = data.Trace(int(trace))->m_strName.endsWith(QStringLiteral(" stim (nA)")) ? 1 : 0;
        trace += list.neurons.size();
    }
}

// Touches the first three axes and axis -1 only; other axes keep their visibility. Each range is
// given with its higher value first.
void SetDefaultNetworkAxes(CNetworkData& data)
{
    const char* captions[3] = {"N1", "N2", "stim"};
    for (int a = 0; a < 3; ++a) {
        CVertAxis& axis = data.m_axes[a];
        axis.m_bVisible = 1;
        axis.m_strCaption = QString::fromLatin1(captions[a]);
        if (a < 2)
            axis.SetRange(10.0, -70.0);
        else
            axis.SetRange(100.0, -100.0);
    }
    data.Axis(-1)->SetRange(40.0, -80.0); // "Voltage vs Neuron"
}

// A single visible axis is enough to leave every axis as it is.
void SetDefaultNetworkAxesIfNone(CNetworkData& data)
{
    if (std::none_of(std::begin(data.m_axes), std::end(data.m_axes), [](const CVertAxis& a) { return a.m_bVisible; }))
        SetDefaultNetworkAxes(data);
}
