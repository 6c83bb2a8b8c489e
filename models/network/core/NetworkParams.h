// The network's parameters: the drugs with TTX and Cd, the randomisation of connexion
// strengths and neuron properties, the Hebbian memory and the settling time.
//
// The numbers are described by a parameter table and the switches by a flag table
// (modelbase/ParamTable.h), which the dialogs bind their controls to.
#pragma once

#include "controls/NumericSpinProps.h"
#include "modelbase/ParamTable.h"

#include <QString>
#include <cfloat>
#include <cstdint>

class CNetworkConnexion;
class SynapseTypeTables;

// One of the ten drug slots; an empty name leaves the slot without a drug.
struct NetworkDrug {
    enum Action { kBlock = 0, kActivate = 1, kModulate = 2 };
    std::int32_t applied = 0;
    QString name;
    QString spiking, nonSpiking, electrical, channels; // type letters; channel mnemonics
    std::int32_t timed = 0;
    double onTime = 0.0;
    double duration = 10.0;
    std::int32_t repeat = 0;
    double repeatGap = 10.0;
    double strength = 1.0;
    std::int32_t action = kBlock;
    std::int32_t modulator = 0; // neuromodulator letter index for kModulate
    CNumericSpinProps onProps{1.0, DBL_MAX, 0.0, "%lg"};
    CNumericSpinProps durationProps{1.0, DBL_MAX, 0.0, "%lg"};
    CNumericSpinProps gapProps{1.0, DBL_MAX, 0.0, "%lg"};
    CNumericSpinProps strengthProps{0.1, 1.0, 0.0, "%lg"};
};

// What the drug dialog defines of a slot: its name, its targets and its action.
struct NetworkDrugDefinition {
    QString name;
    QString channels, spiking, nonSpiking, electrical;
    std::int32_t action = NetworkDrug::kBlock;
    std::int32_t modulator = 0;
};

// TTX or Cd: applied now, and the timed application.
struct NetworkAgent {
    std::int32_t applied = 0;
    std::int32_t timed = 0;
    double onTime = 0.0;
    double duration = 10.0;
    std::int32_t repeat = 0;
    double repeatGap = 10.0;
    CNumericSpinProps onProps{1.0, DBL_MAX, 0.0, "%lg"};
    CNumericSpinProps durationProps{1.0, DBL_MAX, 0.0, "%lg"};
    CNumericSpinProps gapProps{1.0, DBL_MAX, 0.0, "%lg"};
};

// The controls the parameter and flag tables bind, in the network's dialogs.
enum NetworkParamControl {
    IDC_NET_RANDOM_UPPER = 1600,
    IDC_NET_RANDOM_UPPER_SPIN,
    IDC_NET_RANDOM_LOWER,
    IDC_NET_RANDOM_LOWER_SPIN,
    IDC_NET_RANDOM_SD,
    IDC_NET_RANDOM_SD_SPIN,
    IDC_NET_RANDOM_MODE, // the first of three radios: uniform, logarithmic, Gaussian
    IDC_NET_USE_RANDOM_STRENGTH = IDC_NET_RANDOM_MODE + 3,
    IDC_NET_STRENGTH_EACH_RUN,
    IDC_NET_USE_RANDOM_PARAMS,
    IDC_NET_PARAMS_EACH_RUN,
    IDC_NET_SETTLING,
    IDC_NET_SETTLING_SPIN,
    IDC_NET_RETAIN_HEBB,
    IDC_NET_FREEZE_MEMORY,
    IDC_NET_CRITICAL_PERIOD,
    IDC_NET_CRITICAL_START,
    IDC_NET_CRITICAL_START_SPIN,
    IDC_NET_CRITICAL_END,
    IDC_NET_CRITICAL_END_SPIN,
};

// How connexion strengths vary at random, in percent of the nominal strength: the range
// (lower, upper), the standard deviation, the mode (0 uniform, 1 logarithmic, 2 normal)
// and the type letters of each kind (spiking, non-spiking, electrical) that vary.
struct RandomStrengthPercent {
    double upper = 75;
    double lower = 25;
    double sd = 1;
    int mode = 0;
    QString letters[3];
};

struct NetworkParams {
    static constexpr int kDrugs = 10;

    NetworkParams();

    // Drugs.
    NetworkDrug m_drugs[kDrugs];
    NetworkAgent m_ttx;
    NetworkAgent m_cd;
    // The names of the activating drugs, each followed by a space.
    QString m_strActivatorNames;
    void BuildActivatorNames();

    // Randomisation.
    double m_dRandomUpper = 0.75;
    double m_dRandomLower = 0.25;
    double m_dRandomSD = 0.1;
    std::int32_t m_nRandomMode = 0;
    QString m_strRandomLetters[3]; // spiking, non-spiking, electrical
    std::int32_t m_bUseRandomStrength = 0;
    // The factor on a connexion's strength of random factor r: r while random strengths are in use.
    double StrengthFactor(double r) const { return m_bUseRandomStrength ? r : 1.0; }
    std::int32_t m_bStrengthEachRun = 0;
    std::int32_t m_bUseRandomParams = 0;
    std::int32_t m_bParamsEachRun = 0;
    // The random-strength settings in percent, as the dialog shows them; taken back as
    // fractions (the connexions' factors are drawn by the network: SpecifyRandomStrength).
    RandomStrengthPercent GetRandomStrengthPercent() const;
    void SetRandomStrengthPercent(const RandomStrengthPercent& percent);
    // One random strength multiplier of the random-strength mode (the normal mode gives 0
    // for a type of no strength in the tables; NetworkData.cpp).
    double RandomStrengthFactor(const SynapseTypeTables& types, int kind, int type) const;
    // The connexion's random factor: a draw for its kind and type when the type's letter
    // is in the kind's random-strength list, else 1.
    void ApplyRandomStrength(const SynapseTypeTables& types, CNetworkConnexion& cx) const;

    // Memory and settling.
    std::int32_t m_bRetainHebb = 0;
    std::int32_t m_bFreezeMemory = 0;
    std::int32_t m_bCriticalPeriod = 0;
    double m_dCriticalStart = 0.0;
    double m_dCriticalEnd = 1000.0;
    double m_dSettling = 0.0;
    CNumericSpinProps m_settlingProps;
    CNumericSpinProps m_spareProps{1.0, 250.0, 0.0, "%lg"};
    // The edits' spin records of the randomisation range and the critical period (not
    // stored: they stay at the table's defaults).
    CNumericSpinProps m_randomProps[3];
    CNumericSpinProps m_criticalProps[2];
};

// The numbers: the random range (upper, lower) and SD, the settling time, the critical
// period's start and end; and the switches, the random mode as a radio group.
extern const ParamRow<NetworkParams> kNetworkParamRows[6];
extern const FlagRow<NetworkParams> kNetworkParamFlags[8];
