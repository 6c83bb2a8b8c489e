// One synaptic input type of the advanced HH neuron: a train of identical conductance
// events (square, single or dual exponential), with facilitation, voltage-dependent
// unblock, quantal release and a dependence on the extracellular calcium. The model
// holds five, "A" to "E".
//
// Times in ms, potentials in mV; the conductance density in mS/cm², scaled to the
// membrane by the area factor the neuron gives at run preparation.
#pragma once

#include "controls/NumericSpinProps.h"
#include "platform/Object.h"
#include "platform/Types.h"

#include <QString>
#include <cstdint>
#include <muParser.h>
#include <span>
#include <vector>

template <class Data> struct ParamRow;

// The calcium settings every type's archive carries but that belong to the model.
struct SynapseCaSettings {
    std::int32_t m_bDependent = 1;
    double m_dCeiling = 3.0; // the [Ca]ext (mM) at which release is full
    double m_dReleaseFactor = 1.0;
};

// What the schedule and the time course read and write during a run; neither copied
// nor stored.
struct SynapseRun {
    std::int32_t m_bBlocked = 0; // set by the model's drug check
    std::int32_t m_nEventCount = 0;
    double m_dNormaliser = 1.0;
    double m_dPeakG = 0.0;
    double m_dNextEventTime = 0.0;
    std::int32_t m_bInEvent = 0;
    double m_dLastEventEnd = -1.0;
    double m_dFacilState = 0.0;
    double m_dEventAmplitude = 0.0;
    double m_dReleaseProb = 0.0;
    double m_dInvDecayTau = 0.0; // of the time course, guarded against a zero duration
    double m_dInvRiseTau = 0.0;
};

class CSynapse : public CObject, public SynapseRun {
    DECLARE_SERIAL(CSynapse)
public:
    static constexpr std::int32_t kVersion = 3;
    enum Shape : std::int32_t { kSquare = 0, kSingleExp = 1, kDualExp = 2 };
    enum TraceFlag { kVcCurrent, kVcConductance, kCcCurrent, kCcConductance };
    // The spin records, in the order of the dialog's edits.
    enum Spin {
        kSpinLatency,
        kSpinInterval,
        kSpinCount,
        kSpinReversal,
        kSpinConductance,
        kSpinFractionCa,
        kSpinFractionNa,
        kSpinDuration,
        kSpinRiseFraction,
        kSpinCaCeiling,
        kSpinUnblockMultiple,
        kSpinFullUnblock,
        kSpinThresholdUnblock,
        kSpinFacilitation,
        kSpinFacilTau,
        kSpinMeanContent,
        kSpinPoolSize,
        kSpinRecords
    };

    CSynapse();
    CSynapse(const CSynapse&) = delete;
    CSynapse& operator=(const CSynapse&) = delete;
    ~CSynapse() override;

    void Serialize(CArchive& ar) override;
    // The record of older files; reading only.
    void SerializeRecord(CArchive& ar);
    void CopyFrom(const CSynapse& source);

    // The model's calcium settings (not owned); a type on its own keeps its own.
    void SetCaSettings(SynapseCaSettings* settings) { m_pCa = settings ? settings : &m_ownCa; }
    SynapseCaSettings& CaSettings() { return *m_pCa; }

    void DefineParserFunctions();
    void PrepareRun(double* caSum, double* naSum, double area, double eCa, double eNa, double v);
    // Advances the schedule to t, sets the conductance and current, adds the Ca and Na
    // currents to the sums; returns the conductance-weighted reversal term.
    double GetConductance(double* caSum, double* naSum, double t, double eCa, double eNa, double v);
    void ApplyVoltageDependence(double& g, double v);

    // The edits' rows: values, records and limits.
    static std::span<const ParamRow<CSynapse>> ParamTable();

    double m_dConductance = 0.0; // after the last step
    double m_dCurrent = 0.0;
    double m_dLastEventStart = 0.0;
    std::int32_t m_bTraceFlags[4] = {};
    std::int32_t m_bActive = 0;
    std::int32_t m_bRepeat = 0;
    QString m_strName;
    double m_dLatency = 10.0;
    double m_dInterval = 20.0;
    std::int32_t m_nCount = 500;
    double m_dEquilibrium = 0.0;
    double m_dDuration = 2.0;
    double m_dRiseFraction = 0.5;
    double m_dDecayTau = 2.0 / 7;
    double m_dRiseTau = 1.0 / 7;
    double m_dCondDensity = 0.1;
    double m_dFacilitation = 1.0;
    double m_dFacilTau = 1.0;
    double m_dFractionCa = 0.0;
    double m_dFractionNa = 0.0;
    std::int32_t m_bDecrease = 0;
    std::int32_t m_bVoltDep = 0;
    double m_dUnblockMultiple = 5.0;
    double m_dFullUnblockV = -30.0;
    double m_dThresholdUnblockV = -60.0;
    std::int32_t m_nDepForm = 0; // 0 linear, 1 user equation
    QString m_strEquation = QStringLiteral("0");
    std::int32_t m_bQuantal = 0;
    double m_dMeanContent = 5.0;
    std::int32_t m_nPoolSize = 50;
    std::vector<std::int32_t> m_quantalCounts;
    std::int32_t m_nReleaseCount = 0;
    std::int32_t m_nReserved = 0;
    std::int32_t m_nShape = kSquare;
    double m_dTenOverDuration = 0.0;
    double m_dWaveStart = 0.0;
    CNumericSpinProps m_spin[kSpinRecords];
    CNumericSpinPropsInt m_spinCount;
    CNumericSpinPropsInt m_spinPool;
    COLORREF m_colour = 0;
    double m_dParserV = 0.0;
    double m_dParserG = 0.0;
    mu::Parser m_parser;

private:
    void AdvanceSchedule(double t);
    void StartEvent(double t);
    double TimeCourse(double t) const;
    // The conductance split among the carriers; returns the reversal term.
    double Carriers(double g, double* caSum, double* naSum, double eCa, double eNa, double v);
    // The trace flags, active and repeat; then decrease and voltage dependent.
    void ExchangeTimingSwitches(CArchive& ar);
    void ExchangeEffectSwitches(CArchive& ar);
    void ReadSpinRecords(CArchive& ar, int version);
    void CheckLoaded();

    SynapseCaSettings m_ownCa;
    SynapseCaSettings* m_pCa = &m_ownCa;
};

// The time course of one event t ms after its start, 0 outside it; a dual exponential
// peaks at 1.
double SynapseTimeCourse(const CSynapse& s, double t);
