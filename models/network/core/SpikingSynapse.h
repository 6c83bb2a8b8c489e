// A spiking chemical synapse type: the conductance each pre-synaptic spike triggers, its
// single- or double-exponential time course, facilitation, the post-synaptic voltage
// dependence of an NMDA-like block, Hebbian augmentation and the Na and Ca carried.
#pragma once

#include "controls/NumericSpinProps.h"
#include "modelbase/ParamTable.h"
#include "models/network/core/NetworkSynapse.h"

#include <span>

struct SpikingSynapseParams {
    double m_dEquilibrium = -10; // mV
    double m_dMaxG = 0.1;        // mS/cm²
    std::int32_t m_bDoubleExp = 0;
    double m_dDecayTau = 3;       // ms
    double m_dRiseFraction = 0.3; // of the decay time constant
    double m_dRelFacil = 1.5;
    double m_dFacilTau = 100; // ms
    std::int32_t m_bVoltDep = 0;
    double m_dLegacyMultiplier = 5;  // only converts archives before version 2
    double m_dSaturation = -30;      // mV
    double m_dThreshold = -65;       // mV
    std::int32_t m_nDepFunction = 0; // 0 linear, 1 sigmoid, 2 user equation
    QString m_strEquation = QStringLiteral("g * (1 + 4 / (1 + exp((-45- v) / 3)))");
    std::int32_t m_bHebbian = 0;
    double m_dMaxAug = 20;
    double m_dLearnInc = 0.1;
    double m_dLearnWindow = 20; // ms
    std::int32_t m_bAllowForget = 1;
    double m_dForgetWindow = 10000; // ms
    double m_dAugFactor = 1;
    double m_dMidPoint = -45; // mV
    double m_dInvSlope = 3;   // mV
    double m_dFracNa = 0;
    double m_dFracCa = 0;
};

class CNetworkSpikingSynapse : public CNetworkSynapse, public SpikingSynapseParams {
    DECLARE_SERIAL(CNetworkSpikingSynapse)
public:
    static constexpr std::int32_t kVersion = 2;
    static constexpr const char* kClipboardFormat = "AxonettaSpikingSynClipboard";
    // The spin records: the 14 of the first group, mid point and slope, the fractions.
    enum Spin {
        SpinEquilibrium,
        SpinMaxG,
        SpinDecayTau,
        SpinRiseFraction,
        SpinRelFacil,
        SpinFacilTau,
        SpinLegacyMultiplier,
        SpinSaturation,
        SpinThreshold,
        SpinMaxAug,
        SpinLearnInc,
        SpinLearnWindow,
        SpinForgetWindow,
        SpinAugFactor,
        SpinMidPoint,
        SpinInvSlope,
        SpinFracNa,
        SpinFracCa,
        SpinCount
    };

    CNetworkSpikingSynapse();
    CNetworkSpikingSynapse(const CNetworkSpikingSynapse& other);
    CNetworkSpikingSynapse& operator=(const CNetworkSpikingSynapse& other);
    void CopyFrom(const CNetworkSpikingSynapse& other);

    void Serialize(CArchive& ar) override;
    void SerializeLegacy(CArchive& ar);
    void CompileVoltDepEquation();

    // A connexion's strength (µS) into a target of area factor `area` (µS per mS/cm²) with
    // the random factor r in use: the baseline a Hebbian memory starts from and forgets
    // back to. And the most a Hebbian strength that started at `start` may learn.
    double Baseline(double area, double r) const { return area * m_dMaxG * r; }
    double LearningCeiling(double start) const { return start * m_dMaxAug; }
    // Scales g by the relief of the block at the post-synaptic potential v.
    void ApplyVoltageDependence(double& g, double v);
    // The facilitation values of a run with step dt.
    void ExpDecay(double dt);
    // Makes the parser of a user equation the run will evaluate.
    void PrepareEquation();
    bool EquationReady() const { return m_parser.Ready(); }

    void DescribeAsText(QString& text) const;
    void WriteTableRow(QString& row) const;

    static std::span<const ParamRow<CNetworkSpikingSynapse>> ParamTable();

    CNumericSpinProps m_spin[SpinCount];
    // Run-time values, neither stored nor copied.
    double m_dFacilDecay = 1;
    double m_dFacilScale = 1;
    double m_dDrugFactor = 1;

private:
    void ReadFields(CArchive& ar, std::int32_t version);
    void WriteFields(CArchive& ar);
    // The linear dependency of the older layouts as the equivalent user equation.
    void ConvertLinearToEquation();

    double m_dVarV = 0;
    double m_dVarG = 0;
    CSynapseParser m_parser{m_strEquation, {{"v", &m_dVarV}, {"g", &m_dVarG}}};
};
