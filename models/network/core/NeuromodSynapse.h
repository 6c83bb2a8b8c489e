// A neuromodulator type: released by spikes or applied as a drug, it reaches a
// concentration with a single- or double-exponential time course and multiplies the
// strength of the channels and synapse types it names.
#pragma once

#include "controls/NumericSpinProps.h"
#include "modelbase/ParamTable.h"
#include "models/network/core/NetworkSynapse.h"

#include <span>

struct NeuromodSynapseParams {
    double m_dBaseMultiplier = 1.5; // per unit concentration; below 1 down-regulates
    double m_dMaxMultiplier = 5;    // ceiling of up-regulation
    std::int32_t m_bDoubleExp = 0;
    double m_dDecayTau = 3; // ms
    double m_dRiseFraction = 0.3;
    QString m_strChannelTargets; // channel short names, separated by blanks
    QString m_strSpikingTargets; // letters
    QString m_strNonSpikingTargets;
    QString m_strElectricalTargets;
};

// What a run computes; neither stored nor copied.
struct NeuromodSynapseRun {
    double m_dReleased = 0;
    double m_dMultiplier = 1;
    double m_dApplied = 0;
    double m_dTotal = 0;
    double m_dRiseComponent = 0;
    double m_dDecayComponent = 0;
    double m_dRiseFactor = 0;
    double m_dDecayFactor = 0;
    double m_dPeakNorm = 1;
    double m_dUpSlope = 0;
    double m_dKnee = 0;
    double m_dKneeOffset = 0;
};

class CNetworkNeuromodSynapse : public CNetworkSynapse, public NeuromodSynapseParams, public NeuromodSynapseRun {
    DECLARE_SERIAL(CNetworkNeuromodSynapse)
public:
    static constexpr std::int32_t kVersion = 1;
    static constexpr const char* kClipboardFormat = "AxonettaNeuromodSynClipboard";
    enum Spin { SpinBase, SpinMax, SpinDecayTau, SpinRiseFraction, SpinCount };

    CNetworkNeuromodSynapse();
    CNetworkNeuromodSynapse(const CNetworkNeuromodSynapse& other);
    CNetworkNeuromodSynapse& operator=(const CNetworkNeuromodSynapse& other);

    void Serialize(CArchive& ar) override;

    void InitForRun(double dt);
    // The multiplier of the released and applied concentrations together.
    void UpdateMultiplier();

    void ToText(QString& text) const;
    void WriteTableRow(QString& row) const;

    static std::span<const ParamRow<CNetworkNeuromodSynapse>> ParamTable();

    CNumericSpinProps m_spin[SpinCount];
};

// The time constants of a double exponential that rises with tauRise and decays with
// tauDecay: exp(-dt/tau) of each and the factor that makes its peak 1. Rise and decay
// constants that (nearly) meet still give a finite peak.
struct DualExponential {
    double riseFactor;
    double decayFactor;
    double peakNorm;
};
DualExponential MakeDualExponential(double tauDecay, double riseFraction, double dt);
