// The Hodgkin-Huxley model's data: a squid-axon membrane under current or voltage
// clamp, with drugs, temperature, ion concentrations and stochastic patch channels; the
// display settings kept apart for each clamp mode; and the working state of a run.
//
// Parameters are what the archive stores and the setup view edits; the run state
// (potentials, rates, windows, patch gates) is set by PrepareRun and advanced by Step,
// which neither allocates nor formats. The 23 recorded variables are traces of the
// scope base, in the fixed order of HHTrace.
#pragma once

#include "controls/NumericSpinProps.h"
#include "scope/ScrollingScopeData.h"

#include <QString>
#include <cstdint>
#include <vector>

// The trace index, used for trace values, visibility, puzzle flags and headings.
enum HHTrace {
    HH_VOLT,
    HH_NA_EQUIL,
    HH_K_EQUIL,
    HH_STIM,
    HH_I_NA,
    HH_I_K,
    HH_I_LEAK,
    HH_I_CAP, // capacitive current in current clamp, total ionic current in voltage clamp
    HH_G_NA,
    HH_G_K,
    HH_M,
    HH_H,
    HH_N,
    HH_NA_OPEN, // open patch channels
    HH_K_OPEN,
    HH_NA_PATCH_I, // patch currents (pA)
    HH_K_PATCH_I,
    HH_ALPHA_M,
    HH_BETA_M,
    HH_ALPHA_H,
    HH_BETA_H,
    HH_ALPHA_N,
    HH_BETA_N,
    HH_TRACE_COUNT
};

// The numeric parameters of type double, in the order the archive stores their values
// and spin records.
enum HHParam {
    HP_STIM1_AMP,
    HP_STIM2_AMP,
    HP_STIM1_DELAY,
    HP_STIM2_DELAY,
    HP_STIM1_DUR,
    HP_STIM2_DUR,
    HP_STIM1_RAMP,
    HP_STIM2_RAMP,
    HP_EXT_K,
    HP_EXT_NA,
    HP_INT_K,
    HP_INT_NA,
    HP_CAPACITANCE,
    HP_G_LEAK,
    HP_G_K_MAX,
    HP_G_NA_MAX,
    HP_TEMPERATURE, // the channel count's int record is stored before this one
    HP_CLAMP1_DUR,
    HP_CLAMP2_DUR,
    HP_CLAMP1_POT,
    HP_CLAMP2_POT,
    HP_CLAMP_DELAY,
    HP_HOLD_POT,
    HP_CLAMP_INTERVAL,
    HP_CLAMP1_RAMP,
    HP_CLAMP2_RAMP,
    HP_GAMMA_NA, // single-channel conductances (pS), stored apart from the others
    HP_GAMMA_K,
    HP_PARAM_COUNT
};

// Puzzle permissions: 1 the item may be shown to the student.
enum HHPuzzle {
    HZ_PATCH_COUNT,
    HZ_TEMPERATURE,
    HZ_INT_K,
    HZ_INT_NA,
    HZ_EXT_K,
    HZ_EXT_NA,
    HZ_CAPACITANCE,
    HZ_G_LEAK,
    HZ_G_NA_MAX,
    HZ_G_K_MAX,
    HZ_GAMMA_K,
    HZ_GAMMA_NA,
    HZ_DRUGS,
    HZ_KINETICS,
    HZ_COUNT
};

// View configuration: which control groups the setup view shows.
enum HHView {
    HV_CLAMP_PARAMS, // 0 both modes' clamp parameters, 1 the selected mode's only
    HV_TEMPERATURE,
    HV_DRUGS,
    HV_CONCENTRATIONS,
    HV_MEMBRANE,
    HV_PATCH_COUNT,
    HV_CLAMP_CHOICE,
    HV_KINETICS,
    HV_GAMMA,
    HV_COUNT
};

class CHHData : public CVoltCurrClampData {
    DECLARE_SERIAL(CHHData)
public:
    static constexpr int kTraces = HH_TRACE_COUNT;
    static constexpr int kHHAxes = 10;
    static constexpr int kVersion = 4;
    enum { CURRENT_CLAMP = 0, VOLTAGE_CLAMP = 1 };
    // Patch gates per channel: Na three m then h, K four n.
    static constexpr int kGatesPerChannel = 4;
    // The largest channel count a file may hold; the spin record allows 1000.
    static constexpr int kMaxPatchChannels = 100000;

    CHHData();
    ~CHHData() override;
    void Serialize(CArchive& ar) override;

    bool IsTraceVisible(int trace) const override;
    int GetTraceAxisIndex(int trace) const override;

    // The trace's column heading of measurements and phase plots.
    static QString TraceHeading(int trace);

    // The present mode's stored ranges, shown flags and height weights onto the axes, and
    // back. Weights are held in each axis's axis flag.
    void ApplyClampAxes();
    void StoreClampAxes();
    // "Revert vertical scales to default values": the scales of the file last read, or
    // the constructor's.
    void ResetAxesToDefaults();
    // "Set as default scales": the present scales of both clamp modes become the ones
    // that revert puts back.
    void SetScalesAsDefaults();

    // Starts a sweep; false (nothing started) when its sample count does not fit.
    bool PrepareRun(int withCartoon);
    // Computes the values of sample k at time t (the base's sample index and recorded end).
    void Step(int withCartoon);
    void ComputeRateConstants(double u);
    // alpha m, beta m, alpha h, beta h, alpha n, beta n (/ms) at u = -(V + 70) mV,
    // before the temperature factor.
    static void RateConstantsAt(double u, double* rates);
    // The factor the rates are scaled by at a temperature (degrees C).
    static double TemperatureFactor(double celsius);
    void StepNaPatch(int initialise, int count);
    void StepKPatch(int initialise, int count);

    // Appends the present values to the traces shown in this run.
    void AppendValues();
    // After a sample: k + 1, and t + step while samples remain; false at the sweep's end.
    bool AdvanceSample();
    // The rest of the sweep at once, without drawing.
    void RunSweep();
    // The patch gates live from PrepareRun to the end of the sweep.
    void FreePatchArrays();

    // A double parameter by its index.
    double& Param(int p) { return this->*kParams[p].value; }
    double Param(int p) const { return this->*kParams[p].value; }

    struct ParamInfo {
        double CHHData::*value;
        double defaultValue;
        double step;
        double maximum;
        double minimum;
    };
    static const ParamInfo kParams[HP_PARAM_COUNT];

    // Parameters.
    std::int32_t m_bScorpToxin = 0;
    std::int32_t m_bTEA = 0;
    std::int32_t m_bTTX = 0;
    double m_dStim1Amp = 0;
    double m_dStim2Amp = 0;
    double m_dStim1Delay = 0;
    double m_dStim2Delay = 0;
    double m_dStim1Dur = 0;
    double m_dStim2Dur = 0;
    double m_dStim1Ramp = 0;
    double m_dStim2Ramp = 0;
    double m_dExtK = 0;
    double m_dExtNa = 0;
    double m_dIntK = 0;
    double m_dIntNa = 0;
    double m_dCapacitance = 0;
    double m_dGLeak = 0;
    double m_dGKMax = 0;
    double m_dGNaMax = 0;
    std::int32_t m_nPatchChannels = 1;
    double m_dTemperature = 0;
    double m_dClamp1Dur = 0;
    double m_dClamp2Dur = 0;
    double m_dClamp1Pot = 0;
    double m_dClamp2Pot = 0;
    double m_dClampDelay = 0;
    double m_dHoldPot = 0;
    double m_dClampInterval = 0;
    double m_dClamp1Ramp = 0;
    double m_dClamp2Ramp = 0;
    double m_dGammaNa = 0; // pS
    double m_dGammaK = 0;
    CNumericSpinProps m_props[HP_PARAM_COUNT];
    CNumericSpinPropsInt m_patchChannelProps;

    std::int32_t m_bPuzzle[HZ_COUNT];
    std::int32_t m_bPuzzleTrace[kTraces];
    std::int32_t m_nView[HV_COUNT];
    std::int32_t m_bZeroLine7 = 0; // dashed zero lines of the patch-current axes
    std::int32_t m_bZeroLine8 = 0;
    std::int32_t m_nClampMode = CURRENT_CLAMP;

    // Display settings per clamp mode (index CURRENT_CLAMP or VOLTAGE_CLAMP).
    std::int32_t m_bAxisShown[2][kHHAxes];
    std::int32_t m_nAxisWeight[2][kHHAxes];
    std::int32_t m_bTraceSelected[2][kTraces];
    // Top and bottom of the voltage, current and conductance axes of both modes, in the
    // archive's order, and the set "Revert vertical scales" restores.
    double m_dRanges[12];
    double m_dDefaultRanges[12];
    // Top and bottom the other axes are reverted to.
    double m_dAxisDefaults[kHHAxes][2];

    // Run state.
    double m_dU = 0;     // internal potential, -(Vm + 70) mV
    double m_dPrevU = 0; // the u the present rates were computed at
    double m_dValue[kTraces] = {};
    std::int32_t m_nWindow[12] = {}; // stimulus and clamp windows in samples
    double m_dClamp2Start = 0;       // start of clamp 2's ramp (ms)
    double m_dPhi = 1;               // temperature factor of the rates
    double m_dStochScale = 0;        // 500 x step
    std::int32_t m_bNaPatchActive = 0;
    std::int32_t m_bKPatchActive = 0;
    std::vector<std::int32_t> m_naGates; // per channel: m, m, m, h; 0 closed, 1 open
    std::vector<std::int32_t> m_kGates;  // per channel: n, n, n, n
    double m_dGammaNaNS = 0;             // single-channel conductances in nS
    double m_dGammaKNS = 0;
    double m_dENaInt = 0; // equilibrium potentials in internal form, -(E + 70)
    double m_dEKInt = 0;
    double m_dELeak = 0; // mV

private:
    void SetDefaultDisplay();
    void SerializeParams(CArchive& ar, int first, int last);
    void SerializeParameters(CArchive& ar);
    void ReadLegacy(CArchive& ar);
    void ReadVersioned(CArchive& ar);
    void ReadAxisRecords(CArchive& ar, int count);
    void ReadTraceRecords(CArchive& ar, int count);
    void ReadRanges(CArchive& ar);
    void ReadTraces(CArchive& ar, int count);
    void ReadScopeBlock(CArchive& ar, int axisCount);
    void CheckLoadedValues() const;
    void KeepLoadedScales();
    // The rates at u times the temperature factor, and the gate factors they give.
    void UpdateRates();
    void RelaxGates();
    void ComputeCurrents(double& ionic);
    double StimulusCurrent(std::int32_t k, double t) const;
    double ClampPotential(std::int32_t k, double t) const;
    void StepPatches(int initialise, int withCartoon);
    void SetPatchValues(int openTrace, int currentTrace, int open, double eInt, double gammaNS);

    // Traces appended to in this run (visible ones).
    int m_nActiveTraces = 0;
    int m_activeTrace[kTraces] = {};
    double m_dGateDecay[3] = {}; // m, h, n
    double m_dGateInf[3] = {};
};
