// The Membrane patch model's data: one ion channel moving at random between the states of
// one of four kinetic schemes, the settings of the simulated recording, and the open and
// closed dwell times of the last run.
#pragma once

#include "modelbase/AxonettaData.h"
#include "modelbase/ParamTable.h"

#include <cstdint>
#include <span>
#include <vector>

// The hint of a document update after an edit of the general scheme: a rate or whether a
// state conducts; its cartoons draw the scheme anew.
constexpr int HINT_PATCH_SCHEME = 40;

struct PatchParams {
    enum ModelType : std::int32_t { SIMPLE = 0, AGONIST = 1, ANTAGONIST = 2, GENERAL = 3 };
    // The puzzle switches, in stored order.
    enum ShowFlag {
        SHOW_SIMPLE_KINETICS,
        SHOW_AGONIST_CONC,
        SHOW_AGONIST_KINETICS,
        SHOW_ANTAGONIST_CONC,
        SHOW_ANTAGONIST_KINETICS,
        SHOW_GENERAL_RATES,
        SHOW_GENERAL_OPEN,
        SHOW_GENERAL_CARTOON,
        SHOW_GENERAL_GRAPH,
        SHOW_FLAG_COUNT
    };
    static constexpr int kGeneralStates = 5;
    static constexpr int kGeneralRates = 20;

    std::int32_t m_nModelType = SIMPLE;
    std::int32_t m_bShowModelChoice = 1;
    std::int32_t m_nOpenLimit = 2500; // a run ends after this many openings
    float m_fOpenHistRange = 4.0f;    // ms
    std::int32_t m_nOpenHistCeiling = 150;
    float m_fClosedHistRange = 4.0f;
    std::int32_t m_nClosedHistCeiling = 150;
    double m_dSampleInterval = 0.01; // ms per simulated sample
    std::int32_t m_bFastMode = 0;
    // Rates per second, concentrations in uM, association constants per uM per second.
    double m_simpleAlpha = 1000.0;
    double m_simpleBeta = 250.0;
    double m_agonistConc = 1.0;
    double m_agonistAlpha = 2000.0;
    double m_agonistBeta = 2000.0;
    double m_agonistKPlus = 100.0;
    double m_agonistKMinus = 500.0;
    double m_antagonistConc = 1.0;
    double m_antagonistAlpha = 1000.0;
    double m_antagonistBeta = 500.0;
    double m_antagonistKPlus = 500.0;
    double m_antagonistKMinus = 100.0;
    // Entry 4 i + j: from state i + 1 to the j-th of the other four states, ascending.
    double m_generalRates[kGeneralRates] = {1000.0, 1000.0, 1000.0, 1000.0, 1000.0, 1000.0, 1000.0,
                                            1000.0, 1000.0, 1000.0, 1000.0, 1000.0, 1000.0, 1000.0,
                                            1000.0, 1000.0, 1000.0, 1000.0, 1000.0, 1000.0};
    std::int32_t m_generalOpen[kGeneralStates] = {0, 0, 0, 0, 1}; // 1: the state conducts
    std::int32_t m_showFlags[SHOW_FLAG_COUNT] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    double m_storedExtra[2] = {4.0, 4.0}; // kept for the file only

    // The limits of the edits, which values read from a file must keep to as well.
    static constexpr std::int32_t kMinLimit = 100;
    static constexpr std::int32_t kMaxLimit = 100000;
    static constexpr double kMaxRate = 99999.0;
    static constexpr double kMinSampleInterval = 1e-6; // 1e6 kHz
    static constexpr double kMaxSampleInterval = 1.0;  // 1 kHz
    static constexpr float kMinHistRange = 1.0f;
    static constexpr float kMaxHistRange = 9999.0f;
    static constexpr std::int32_t kMinHistCeiling = 100;
    static constexpr double kMinSampleRate = 1.0;       // kHz
    static constexpr double kMaxSampleRate = 1000000.0; // kHz
};

// The Markov chain of the chosen scheme, rates per ms: row s holds the rates out of state
// s to the other states in ascending order, the layout of the general rates.
struct PatchScheme {
    static constexpr int kMaxStates = 5;
    int states = 0;
    double exit[kMaxStates][4] = {};
    double total[kMaxStates] = {};
    std::int32_t open[kMaxStates] = {};
    // Whether a state can still reach a state of the other level (open from shut, shut
    // from open) through transitions of non-zero rate: a run in a state that cannot ends.
    bool canLeaveLevel[kMaxStates] = {};

    // The state the j-th exit of state s leads to.
    static int Target(int s, int j) { return j < s ? j : j + 1; }
};

class CPatchData : public CAxonettaData, public PatchParams {
    DECLARE_SERIAL(CPatchData)
public:
    CPatchData();
    void Serialize(CArchive& ar) override;

    // Empties both dwell lists; their reserved room stays.
    void DeleteContents();
    // The chain the current parameters give.
    PatchScheme BuildScheme() const;
    // The number of states of the chosen scheme.
    int StateCount() const;

    // The rate and concentration edits of a scheme's pane, in the order of its controls.
    static std::span<const ParamRow<CPatchData>> PaneParams(int modelType);
    static constexpr int kPaneParamCount = 32;

    // The spin records of the pane edits. Patch files store none: they keep the rows'
    // defaults.
    CNumericSpinProps m_spinRecords[kPaneParamCount];

    // The last run's completed sojourns, ms, in order of occurrence.
    std::vector<double> m_openDwells;
    std::vector<double> m_closedDwells;

private:
    void SerializeLegacy(CArchive& ar);
    void ReadOpenStates(CArchive& ar);
    void ReadPuzzleSwitches(CArchive& ar);
    void ReadDwells(CArchive& ar, std::vector<double>& dwells);
    // Refuses a file whose values lie outside what the edits accept.
    void CheckLoaded() const;
};
