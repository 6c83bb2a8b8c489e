// Which results the network shows: the neurons of each of the sixteen result trace kinds,
// the monitored neurons with their channel and gate traces, the display list and index
// range of the other display modes, the results view's own settings and the
// spike-frequency monitor.
#pragma once

#include "controls/NumericSpinProps.h"
#include "platform/Types.h"

#include <QString>
#include <cstdint>
#include <vector>

// The neurons shown with one result trace kind.
struct NetworkTraceKind {
    std::int32_t lead = 0; // while set, the kind is left out of the display-mode-0 test
    std::vector<std::int32_t> neurons;
    COLORREF colour = 0;
    std::int32_t extra = 0;
};

// A gate trace of the monitored neuron: a channel and one flag per gate.
struct NetworkGateTrace {
    std::int32_t channel = 0;
    std::vector<std::int32_t> gates;
};

struct NetworkTraceChoice {
    static constexpr int kTraceKinds = 16;
    static constexpr int kMonitored = 7;
    static constexpr int kFreqSpin = 8;

    NetworkTraceChoice();

    // The eight monitored neurons (the common one and each group's) back to the first,
    // every kind's monitored-neuron trace off, and no channel or gate trace.
    void ResetMonitoredNeurons();
    // After neuron n was deleted: the monitored neurons all lowered by one when n lay
    // below every one of them, all reset when it lay between the lowest and the highest
    // (either included), kept when it lay above them.
    void MonitoredNeuronDeleted(int n);

    // Result traces.
    NetworkTraceKind m_traceKinds[kTraceKinds];
    std::int32_t m_nMonitoredNeuron = 0;
    std::int32_t m_bSeparateMonitored = 0;
    std::int32_t m_nMonitored[kMonitored] = {};
    std::vector<std::int32_t> m_channelCurrents;
    std::vector<std::int32_t> m_channelConductances;
    std::vector<NetworkGateTrace> m_gateTraces;
    std::vector<std::int32_t> m_displayList{0};
    std::vector<std::int32_t> m_indexRange{1, 1};
    std::int32_t m_nResultsWordsA[3] = {0, 0, 3};
    std::int32_t m_nResultsWordsB[2] = {0, 2};
    std::int32_t m_nFollowedNeuron = 1; // 1-based
    float m_fResultsFloat = 0.0f;
    std::int32_t m_nResultsWord = 1;
    std::int32_t m_nResultsOption = 0;

    // Spike-frequency monitor.
    float m_fFreqValue = 200.0f;
    QString m_strFreqText = QStringLiteral("1");
    float m_fFreqStart = 0.0f;
    std::int32_t m_bFreqReset = 0;
    float m_fFreqResetInterval = 500.0f;
    float m_fFreqTime = 100.0f;
    std::int32_t m_nFreqWord = 0;
    CNumericSpinProps m_freqProps[kFreqSpin];
};
