// The Hodgkin-Huxley model's data in its four parts, each a struct with its defaults:
// the parameters (what the archive stores and the setup view edits, with their spin
// records), the puzzle permissions, the display settings (kept apart for each clamp mode)
// and the run state. CHHData derives from all four, so that a part is copied in one
// assignment; the indices below name the parameters, flags and traces.
#pragma once

#include "controls/NumericSpinProps.h"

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
// and spin records; the parameter table holds the channel count after them.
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

struct HHParams {
    std::int32_t m_bScorpToxin = 0;
    std::int32_t m_bTEA = 0;
    std::int32_t m_bTTX = 0;
    double m_dStim1Amp = 50;
    double m_dStim2Amp = 50;
    double m_dStim1Delay = 0.5;
    double m_dStim2Delay = 7.5;
    double m_dStim1Dur = 0.25;
    double m_dStim2Dur = 0.25;
    double m_dStim1Ramp = 0;
    double m_dStim2Ramp = 0;
    double m_dExtK = 10;
    double m_dExtNa = 418;
    double m_dIntK = 302;
    double m_dIntNa = 64;
    double m_dCapacitance = 1;
    double m_dGLeak = 0.3;
    double m_dGKMax = 36;
    double m_dGNaMax = 120;
    std::int32_t m_nPatchChannels = 1;
    double m_dTemperature = 6.0;
    double m_dClamp1Dur = 2.5;
    double m_dClamp2Dur = 2.5;
    double m_dClamp1Pot = 0;
    double m_dClamp2Pot = 0;
    double m_dClampDelay = 0.5;
    double m_dHoldPot = -70;
    double m_dClampInterval = 0;
    double m_dClamp1Ramp = 0;
    double m_dClamp2Ramp = 0;
    double m_dGammaNa = 8; // pS
    double m_dGammaK = 12;
    std::int32_t m_nClampMode = 0; // CHHData::CURRENT_CLAMP
    // Set from the parameter table.
    CNumericSpinProps m_props[HP_PARAM_COUNT];
    CNumericSpinPropsInt m_patchChannelProps;
};

// 1: the item may be shown to the student.
struct HHPuzzleFlags {
    HHPuzzleFlags();
    std::int32_t m_bPuzzle[HZ_COUNT];
    std::int32_t m_bPuzzleTrace[HH_TRACE_COUNT];
};

struct HHDisplay {
    static constexpr int kAxes = 10;
    HHDisplay();
    std::int32_t m_nView[HV_COUNT];
    std::int32_t m_bZeroLine7 = 0; // dashed zero lines of the patch-current axes
    std::int32_t m_bZeroLine8 = 0;
    // Per clamp mode (index CHHData::CURRENT_CLAMP or VOLTAGE_CLAMP).
    std::int32_t m_bAxisShown[2][kAxes];
    std::int32_t m_nAxisWeight[2][kAxes];
    std::int32_t m_bTraceSelected[2][HH_TRACE_COUNT];
    // Top and bottom of the voltage, current and conductance axes of both modes, in the
    // archive's order, and the set "Revert vertical scales" restores.
    double m_dRanges[12];
    double m_dDefaultRanges[12];
    // Top and bottom the other axes are reverted to.
    double m_dAxisDefaults[kAxes][2];
};

// Set by PrepareRun and advanced by Step.
struct HHRunState {
    double m_dU = 0;     // internal potential, -(Vm + 70) mV
    double m_dPrevU = 0; // the u the present rates were computed at
    double m_dValue[HH_TRACE_COUNT] = {};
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
    double m_dELeak = 0;         // mV
    double m_dGateDecay[3] = {}; // m, h, n: the decay over one step at the present rates
    double m_dGateInf[3] = {};   // and the steady states they lead to
};
