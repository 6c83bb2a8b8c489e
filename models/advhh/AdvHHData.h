// The advanced HH model's data: one neuron with channels of the user's design, five
// synapse types, five drugs, current- and voltage-clamp protocols (pulses or a user
// expression), a fixed or adaptive integration step, and the display settings of each
// clamp mode. Parameters are what the archive stores and the setup view edits; the run
// state is set by InitRun and advanced by the fixed step or StepAdaptive, neither of
// which allocates nor formats.
//
// Units: ms, mV, nA; conductances of the neuron in µS.
#pragma once

#include "modelbase/ParamTable.h"
#include "models/advhh/SingleNeuron.h"
#include "models/advhh/Synapse.h"
#include "scope/ScrollingScopeData.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <muParser.h>
#include <span>
#include <vector>

// The axis a trace type is drawn on.
int AdvHHTraceTypeToGroup(int type);
// Why the adaptive step was turned off: a user-defined protocol has no edges to land on.
QString AdvHHAdaptiveRefusal();

class CAdvHHData : public CVoltCurrClampData {
    DECLARE_SERIAL(CAdvHHData)
public:
    static constexpr std::int32_t kVersion = 5;
    static constexpr int kSwitches = 27;
    static constexpr int kAxes = 7;
    static constexpr int kTraceTypes = 11;
    static constexpr int kDrugs = 5;
    static constexpr int kSynapses = 5;
    enum { CURRENT_CLAMP = 0, VOLTAGE_CLAMP = 1 };
    enum Axis { AXIS_VOLTAGE, AXIS_STIM, AXIS_CURRENT, AXIS_CONDUCTANCE, AXIS_GATES, AXIS_CA, AXIS_NA };
    // The protocol values, in their stored order.
    enum Protocol {
        PULSE1_AMP,
        PULSE2_AMP,
        PULSE1_RAMP,
        PULSE2_RAMP,
        PULSE1_DUR,
        PULSE2_DUR,
        PULSE1_START,
        PULSE2_START,
        STEP1_DUR,
        STEP1_LEVEL,
        HOLD_V,
        STEP1_START,
        STEP_GAP,
        STEP2_LEVEL,
        STEP2_DUR,
        STEP1_RAMP,
        STEP2_RAMP,
        PROTOCOL_COUNT
    };
    // The option switches by role (Switch(n)): the view configuration, then the puzzle's
    // permissions.
    enum SwitchRole {
        SW_CLAMP_CHOICE = 1,
        SW_SELECTED_MODE_ONLY = 2,
        SW_CHANNEL_OPTIONS = 3, // 0 full, 1 names only, 2 none
        SW_SYNAPSES = 4,
        SW_DRUGS = 5,
        SW_EXTRACELLULAR_CA = 6,
        SW_PASSIVE = 7,
        SW_CALCIUM = 8,
        SW_SODIUM = 9,
        SW_CELL_SIZE = 10,
        SW_TRACES_BUTTON = 11,
        SW_MANUAL_STIM = 12,
        PZ_CHANNEL_PROPS = 14,
        PZ_DRUG_DEFS = 15,
        PZ_EXTRACELLULAR_CA = 16,
        PZ_PASSIVE = 17,
        PZ_DERIVED = 18,
        PZ_DIAMETER = 19,
        PZ_CALCIUM = 20,
        PZ_SODIUM = 21,
        PZ_DIRECT_BLOCK = 22,
        PZ_ADD_DELETE = 23,
        PZ_SYNAPSE_PROPS = 24,
        PZ_TRACES = 25,
    };
    enum ChannelOptions { CHANNELS_FULL = 0, CHANNELS_NAMES = 1, CHANNELS_NONE = 2 };
    // The adaptive step's limits, in their stored order.
    enum AdaptiveLimit { MAX_STEP, MAX_DGATE, MIN_DGATE, MAX_DV, MIN_DV, ADAPTIVE_LIMITS };
    // What the speed dialog's edit of each limit takes, and a file's value must keep.
    struct AdaptiveLimitRange {
        const char* name;
        double minimum;
        double maximum;
    };
    static constexpr AdaptiveLimitRange kAdaptiveLimitRanges[ADAPTIVE_LIMITS] = {
        {"largest adaptive step", 0.0001, 100},
        {"largest gate change of an adaptive step", 0.00001, 0.05},
        {"smallest gate change of an adaptive step", 0.00000001, 0.01},
        {"largest voltage change of an adaptive step", 0.0001, 100},
        {"smallest voltage change of an adaptive step", 0.00001, 100},
    };

    struct Drug {
        std::int32_t applied = 0;
        QString list; // channel IDs, synapse letters A to E, P for the pump
        QString name;
    };

    CAdvHHData();
    ~CAdvHHData() override;
    void Serialize(CArchive& ar) override;
    // Older files of the model are read for their common block only.
    bool ReadsModelData() const override;
    void DeleteContents();

    // Option switch n, numbered from 1.
    std::int32_t& Switch(int n) { return m_nSwitch[n - 1]; }
    std::int32_t Switch(int n) const { return m_nSwitch[n - 1]; }
    int Mode() const { return m_nClampMode == VOLTAGE_CLAMP ? 1 : 0; }

    // ---- Display ----
    bool IsTraceDisplayed(int type) const;
    void RestoreDefaultAxisRanges();
    void ApplyAxisRanges();
    void SaveAxisRanges();
    // Rebuilds the traces from the selections of the clamp mode; with every selection on
    // for the runner's full record. Traces read from a file keep their sweeps when they
    // match the selections (rebind), else they are built afresh.
    void BuildTraces(bool rebind);
    std::int32_t m_bRecordAll = 0; // not stored

    // ---- Run ----
    int InitRun();
    void CheckDrugBlocks();
    int StepAdaptive();
    // One fixed step of the base step.
    int StepFixed();
    double TimeToNextStimEdge() const;
    // The time of the nearest coming edge, or the largest double.
    double NextStimEdge() const;
    void UpdateStimulus();
    void RestoreSavedState();
    int CompileClampExpression();
    // The whole preparation of a sweep: InitRun, settling, the first sample (unless the
    // run waits for a trigger to start its sweeps). False when the run cannot start (a
    // clamp expression that did not compile, a gate that fails, a cancelled settle).
    bool BeginSweep(bool firstSample = true);
    // Settling before a sweep; false when a step failed or the user cancelled a long one.
    bool Settle();
    // Settling of more steps than this shows its progress and can be cancelled.
    static constexpr std::int64_t kQuietSettleSteps = 200000;
    // One step (fixed or adaptive); false when the step failed.
    bool StepOnce();
    // One step and its sample; false when the step failed.
    bool StepAndRecord();
    // The run has reached its end: the sweep duration, or "Max time" in the scroll and
    // triggered display modes.
    bool SweepComplete() const { return m_dTime >= m_dRunEnd; }
    // The rest of the sweep at once.
    void RunSweep();
    // The room a sweep of this many samples reserves in each trace; a longer one grows.
    static size_t SweepReserve(int samples);
    void AppendSample();
    void InitSynapseTypes();
    void AddStandardNaChannel();

    static std::span<const ParamRow<CAdvHHData>> ParamTable();

    // Option switches 1 to 27.
    std::int32_t m_nSwitch[kSwitches] = {};
    // Per clamp mode (0 current, 1 voltage clamp) and axis.
    std::int32_t m_bAxisShown[2][kAxes] = {};
    std::int32_t m_nAxisSize[2][kAxes] = {};
    float m_fTop[2][kAxes] = {};
    float m_fBottom[2][kAxes] = {};
    float m_fDefTop[2][kAxes] = {};
    float m_fDefBottom[2][kAxes] = {};
    // Per clamp mode and trace type.
    std::int32_t m_bTypeShown[2][kTraceTypes] = {};
    COLORREF m_crType[kTraceTypes] = {};
    std::int32_t m_bCadmium = 0;
    Drug m_drugs[kDrugs];
    std::int32_t m_nClampMode = CURRENT_CLAMP;
    double m_dProtocol[PROTOCOL_COUNT] = {};
    CNumericSpinProps m_protocolSpin[PROTOCOL_COUNT];
    std::int32_t m_bUserEqnChoice = 1;
    std::int32_t m_bCCExpression = 0;
    QString m_strCCExpression;
    std::int32_t m_bVCExpression = 0;
    QString m_strVCExpression;
    double m_dTriggerLevel = 0.0;
    double m_dPreTrigger = 1.0;
    double m_dSettling = 0.0;
    double m_dSpare = 0.0;
    SynapseCaSettings m_caSettings;
    CSingleNeuron m_neuron;
    CNumericSpinProps m_diameterSpin{1, BaseNeuronParams::kMaxDiameter, BaseNeuronParams::kMinDiameter,
                                     "%lg"}; // the setup view's; not stored
    CSynapse m_synapses[kSynapses];
    std::int32_t m_bAdaptive = 0;
    double m_dAdaptive[ADAPTIVE_LIMITS] = {10, 0.02, 0.005, 5, 0.5};

    // ---- Run state ----
    double m_dTime = 0.0; // model time t
    std::int32_t m_nSteps = 0;
    double m_dClampStim = 0.0;
    double m_dCurStep = 0.01;
    double m_dNextStep = 0.01;
    std::int32_t m_nForcedMin = 0;
    // V, Ca, Na, pump current, E Ca, E Na, then every gate of every channel.
    std::vector<double> m_savedState;
    double m_dRunEnd = 0.0;
    double m_dCCEdge[6] = {};
    double m_dCCEdgeSorted[6] = {};
    double m_dVCEdge[5] = {};
    // The last step landed on this edge: the next one starts exactly there.
    double m_dLandedEdge = -1.0;
    bool m_bExpressionOk = false;
    bool m_bUseAdaptive = false; // for this run
    double m_dParserT = 0.0;
    mu::Parser m_clampParser;
    // The text m_clampParser last compiled without an error; empty before.
    QString m_strCompiledClamp;
    bool m_bClampCompiled = false;
    // What each trace records (not owned), in trace order.
    std::vector<const double*> m_traceSource;
    // A whole sweep's stores: each trace's current sweep beside what it records.
    struct SampleRun {
        CDatTrace::Sweep* samples;
        const double* source;
    };
    std::vector<SampleRun> m_sampleRuns;
    // The trace types the fixed traces were built for, in trace order; -1 for the others.
    std::vector<int> m_traceType;

private:
    void SetDisplayDefaults();
    void SetProtocolDefaults();
    void SetChannelDefaults();
    void ComputeEdges();
    void ApplyClamp();
    double CurrentClampStimulus();
    // The clamp expression at this step's time into value; value stays as it was when the
    // expression failed (once: the run ends at this step). Out of line: the pulses are
    // what a step usually takes.
    [[gnu::noinline]] void EvaluateClampExpression(double& value);
    void FailExpression(const mu::ParserError& error);
    // Shortens the manual stimuli by the step and drops those that ended.
    void AgeManualStimuli(double step)
    {
        if (m_nClampMode != VOLTAGE_CLAMP && !m_pending.empty())
            AgePendingStimuli(step);
    }
    void AgePendingStimuli(double step);
    void SaveState();
    // Whether the step just taken changed the state too much; may halve the step.
    bool TooLarge(bool& grow);
    int GateCount() const;
    void WriteBody(CArchive& ar);
    void ReadBody(CArchive& ar, int version);
    // The user equation choice and the two clamp expressions with their switches.
    void ExchangeExpressions(CArchive& ar);
    void CheckLoadedValues();
};
