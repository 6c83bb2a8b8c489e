// The trace settings as the trace dialogs show and return them: the neuron lists of the
// axes, the channel and gate lists of the monitored neurons, each parsed back with the
// messages the user sees for a bad item.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class CNetworkData;
struct NetworkGateTrace;

// What the "Neuron vs Time" trace dialog hands back on OK.
struct NetworkTraceEntries {
    static constexpr int kAxes = 25;
    static constexpr int kListAxes = 16;
    std::array<QString, kListAxes> voltageLists;
    std::array<QString, kListAxes> stimulusLists;
    std::array<std::int32_t, kAxes> axisVisible{};
    std::array<QString, kAxes> axisCaptions;
    std::array<std::int32_t, kListAxes> kindFlags{};
    std::int32_t commonNeuron = 0;
    std::int32_t separate = 0;
    std::array<std::int32_t, 7> groupNeurons{};
    QString channelCurrents; // ID lists
    QString channelConductances;
    QString gateList;
    QString neuromodConc; // type letters
    QString neuromodMult;
    std::int32_t showCa = 0;
};

// The axis's neurons as "%d " each (1-based) when its stimulus flag is the one asked for,
// else empty.
QString FormatAxisNeuronList(const CNetworkData& data, int axis, int stimulus);
// Adds the space-separated neuron IDs of text to the axis's list (sorted, no repeats);
// 1 when every item was a neuron, 0 when one was skipped.
int ParseAxisNeuronList(CNetworkData& data, int axis, const QString& text);
// The gate-probability list of a neuron ("1ab 3", commas or spaces between items) into
// one record per channel with a flag per gate; 0 after the message of the first error,
// out then untouched.
int ParseGateProbList(const CNetworkData& data, int neuron, const QString& text, std::vector<NetworkGateTrace>& out);
// The gate records as the user types them.
QString FormatGateProbList(const std::vector<NetworkGateTrace>& list);
// The dialog's settings taken into the network after OK (only while no run is shown):
// lists parsed, axes shown and labelled; a bad neuron ID is dropped with one message.
void ApplyNetworkTraceEntries(CNetworkData& data, const NetworkTraceEntries& entries);
// What the dialog starts from.
NetworkTraceEntries CollectNetworkTraceEntries(const CNetworkData& data);
