// The membrane part of every simulated neuron of the advanced HH and network models:
// passive and integrate-and-fire properties, noise and tonic inputs, the voltage-
// dependent channels, the intracellular Ca and Na pools with the Na pump, and the random
// variation of five parameters and of each channel's conductance.
//
// Units: mV, ms, µF/cm², mS/cm², µm, nA; intracellular Ca nM, intracellular Na and both
// extracellular concentrations mM.
#pragma once

#include "controls/NumericSpinProps.h"
#include "controls/SharedSpinRecords.h"
#include "membrane/VoltDepChan.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <muParser.h>
#include <vector>

class CArchive;
class QWidget;

// The model-wide Ca and Na settings: one value each for the whole program, stored with
// every neuron.
extern std::int32_t ECaVariable;
extern std::int32_t ENaVariable;
extern double ExtracellularNa; // mM
extern double ExtracellularCa; // mM
extern CNumericSpinProps ExtracellularCaSpinProps;
// The limits of the extracellular Ca edits, which a neuron read must also keep to.
constexpr double kMinExtracellularCa = 1e-5;
constexpr double kMaxExtracellularCa = 1e8;

// RT/F at 294 K (mV), its half for the divalent ion, F/RT (per mV) and Faraday's constant.
constexpr double kRTOverF = 25.334959790239893;
constexpr double kRTOver2F = 12.667479895119946;
constexpr double kFOverRT = 0.03947115007402707;
constexpr double kFaraday = 96485.33212331;

// The intracellular Ca and Na pools with the Na pump: their run state and the constants
// their step reads, together. The advanced HH neuron and the network's neuron records step
// them through one function (StepIonPools). The channels and synapses add the step's Ca
// and Na currents.
struct IonPoolRun {
    double m_dECa = 0;
    double m_dENa = 0;
    double m_dCa = 100;
    double m_dNa = 50;
    std::int32_t m_bVaryECa = 0;
    std::int32_t m_bVaryENa = 0;
    double m_dPumpCurrent = 0;
    double m_dCaCurrent = 0; // accumulated by the channels (and synapses) during a step
    double m_dNaCurrent = 0;
    std::int32_t m_bTrackCa = 1;
    std::int32_t m_bTrackNa = 1;
    double m_dCaFlux = 0;
    double m_dNaFlux = 0;
    double m_dNaFlux3 = 0;
    double m_dInvSeqTau = 0;
    double m_dTotalPumpMax = 0;
    double m_dPumpLinearRange = -1;
    double m_dPumpScale = 1.0;
    // Whether a step moves any pool or reversal potential.
    bool Moves() const { return m_bTrackCa || m_bTrackNa || m_bVaryECa || m_bVaryENa; }
};

// What a step reads and writes, together: the neuron's run state. Neither copied nor stored.
struct BaseNeuronRun : IonPoolRun {
    double m_dV = -70;
    double m_dLeakCurrent = 0; // beside the potential, as steps write both
    double m_dTotalLeakG = 0;
    double m_dTotalCap = 0;
    double m_dExtraCurrent = 0;
    double m_dTotalCurrent = 0;
    double m_dGHKCurrent = 0;
    double m_dLeakGxE = 0;
};

// Every value of a neuron: what a copy takes over (its channels apart) and the archive
// stores. Units: mV, ms, µF/cm², mS/cm², µm, nA; Ca nM, Na mM.
struct BaseNeuronParams {
    // The five varied parameters, in the order of their working, mean and varied values.
    enum VariedParam { kThreshold, kLeakG, kLeakE, kCapacitance, kAhpG, kVariedCount };

    struct OUConductance {
        std::int32_t active = 0;
        double equilibrium = 0;
        double average = 0;
        double sd = 0;
        double tau = 0;
    };

    // The limits of the diameter's edit.
    static constexpr double kMinDiameter = 1;
    static constexpr double kMaxDiameter = 10000;

    double CalcSurfaceArea() const; // µm²
    double CalcVolume() const;      // µm³

    double m_dNeuronFactor = 1.0;
    std::int32_t m_bIntegrateAndFire = 1;
    double m_dDiameter = 50;
    std::int32_t m_bNaPerSpike = 0;
    double m_dNaChargePerSpike = 1.4; // µC/cm²
    std::int32_t m_bCaPerSpike = 0;
    double m_dCaChargePerSpike = 1.4;
    double m_dLength = 100;
    std::int32_t m_bCylinder = 0;
    std::int32_t m_nCompartment = 0;
    double m_dRefractory = 2.0;
    double m_dRelAccommodation = 0.3;
    double m_dAccommodationTau = 10.0;
    double m_dAhpEquilibrium = -70;
    double m_dAhpTau = 3.0;
    double m_dSpikePeak = 0.0;
    double m_dSpikeStrength = 10.0;
    double m_dSynTriggerLevel = 0.0;
    std::int32_t m_bOUCurrent = 0;
    double m_dTonicCurrent = 0.0;
    double m_dOUCurrentSD = 0.05;
    double m_dOUCurrentTau = 5.0;
    double m_dWorking[kVariedCount] = {-40, 0.3, -60, 1.0, 0.4};
    double m_dMean[kVariedCount] = {-40, 0.3, -60, 1.0, 0.4};
    double m_dVaried[kVariedCount] = {-40, 0.3, -60, 1.0, 0.4};
    double m_dVariation[kVariedCount] = {0.05, 0.05, 0.05, 0.05, 0.05};
    std::int32_t m_bVary[kVariedCount] = {};
    double m_dMembraneNoise = 0.0;
    double m_dInitialV = -70;
    OUConductance m_OU[2] = {{0, 0, 0.1, 0.03, 3}, {0, -75, 0.5, 0.06, 10}};
    double m_dCaInitial = 100; // nM
    double m_dCaFluxFactor = 25;
    double m_dCaSeqTau = 500; // ms
    double m_dCaMin = 0.1;    // nM
    double m_dNaFluxFactor = 1.0;
    double m_dNaInitial = 50; // mM
    double m_dPumpMax = 0.4;  // current density
    double m_dPumpMid = 14.5; // mM
    double m_dPumpInvSens = 0.4;
    double m_dPumpTurnOn = 10;     // mM
    double m_dPumpSaturation = 90; // mM
    double m_dPumpTau = 0.0;       // ms; 0 follows [Na] at once
    std::int32_t m_nPumpType = 0;  // 0 linear, 1 sigmoid, 2 user defined
    QString m_strPumpEqn = QStringLiteral("0");
};

// The Na pump's bindings for a run: the drugs' block factors and its compiled equation.
struct NaPumpBindings {
    std::vector<const double*> m_pumpBlockFactors; // not owned
    // Made only for an equation other than the default "0", which gives 0 without one:
    // a parser costs more to build than reading a whole neuron.
    std::unique_ptr<mu::Parser> m_pPumpParser;
};

// The pools' step over dt with the neuron's settings and the pump's bindings, and the
// reversal potentials that follow them: nothing when none moves.
void StepIonPools(IonPoolRun& pools, const BaseNeuronParams& params, const NaPumpBindings& pump, double dt);
// The Na pump's current at the pool's Na (the target of a pump with a time constant).
double NaPumpCurrent(const IonPoolRun& pools, const BaseNeuronParams& params, const NaPumpBindings& pump);

// One channel's step over the membrane's run state, its standard gates' kinetics already
// at the potential (CChanGate::StandardKinetics): its gates move (the others at the run's
// potential and pools), then its conductance and current, into the sums, or a GHK
// channel's current into the run's; its Ca and Na currents to the pools'. The advanced
// HH neuron's step and the network's records share it. 0 as soon as a gate fails.
int StepChannel(CVoltDepChan& channel, BaseNeuronRun& run, double dt, double& sumGE, double& sumI, double& sumG);

// Where each spin record of the neuron's entry fields lies in its block.
struct BaseNeuronRecordIds {
    // The records of the remaining entry fields: group A's 19, group B's 6, group C's 2
    // and the pump time constant's.
    enum SpinRecord {
        kSpinLeakG = 0,
        kSpinLeakE = 1,
        kSpinCapacitance = 2,
        kSpinNoise = 3,
        kSpinInitialV = 4,
        kSpinTonicCurrent = 5,
        kSpinOUCurrentSD = 6,
        kSpinOUCurrentTau = 7,
        kSpinThreshold = 8,
        kSpinRefractory = 9,
        kSpinRelAccommodation = 10,
        kSpinAccommodationTau = 11,
        kSpinAhpE = 12,
        kSpinAhpG = 13,
        kSpinAhpTau = 14,
        kSpinSpikePeak = 15,
        kSpinSpikeStrength = 16,
        kSpinTriggerLevel = 17,
        kSpinGroupA = 0,
        kSpinGroupACount = 19,
        kSpinGroupB = 19,
        kSpinGroupBCount = 6,
        kSpinPumpTurnOn = 25,
        kSpinPumpSaturation = 26,
        kSpinPumpTau = 27,
        kSpinCount = 28,
    };
    // The Ca records: initial, current-to-flux factor, sequestration time constant, minimum.
    enum CaSpin { kSpinCaInitial, kSpinCaFlux, kSpinCaSeqTau, kSpinCaMin };
};

// The spin records of the neuron's entry fields, which a copy leaves as they are.
struct BaseNeuronRecords : BaseNeuronRecordIds {
    CNumericSpinProps m_spinNaCharge{0.1, 1000, 0};
    CNumericSpinProps m_spinCaCharge{0.1, 1000, 0};
    CNumericSpinProps m_spinLength{1, 10000, 1};
    // Of each OU conductance: equilibrium, average, SD, time constant.
    CNumericSpinProps m_spinOU[2][4] = {{{1, 200, -200}, {0.1, 1000, 0}, {0.1, 1000, 0}, {1, 100, 0}},
                                        {{1, 200, -200}, {0.1, 1000, 0}, {0.1, 1000, 0}, {1, 100, 0}}};
    CNumericSpinProps m_spinCa[4] = {{0.1, 1e8, 1e-5}, {1, 1e6, 1e-4}, {10, 1e5, 0.1}, {0.1, 1000, 1e-4}};
    CNumericSpinProps m_spinProps[kSpinCount] = {
        {0.1, 1000, 1e-6},   {1, 500, -500},  {0.1, 1000, 1e-4}, {0.1, 500, 0},    {1, 500, -500},  {0.1, 1000, -1000},
        {0.001, 1000, 1e-9}, {1, 1000, 0.01}, {1, 100, -100},    {1, 50, 1},       {0.01, 1, 0},    {1, 1000, 1},
        {1, -10, -150},      {0.1, 100, 0},   {1, 100, 1},       {1, 50, -30},     {1, 1000, 1},    {1, 200, -200},
        {1, 1000, 0.1},      {5, 1000, 1e-4}, {0.1, 1000, 1e-4}, {1, 10000, 1e-4}, {0.1, 10000, 0}, {0.1, 10000, 1e-5},
        {0.1, 10000, 1e-5},  {1, 10000, 0},   {1, 10000, 0},     {1000, 100000, 0}};
};

class CBaseNeuron : public BaseNeuronRun, public BaseNeuronParams, public BaseNeuronRecordIds, public NaPumpBindings {
public:
    static constexpr std::int32_t kVersion = 8;

    CBaseNeuron();
    // For a neuron an archive is about to be read into: its varied values are not drawn,
    // as the read replaces them. An older archive whose read keeps one draws them then,
    // at the point of the random sequence where the constructor would have. Its first
    // read goes straight into it, without the copies that keep a neuron in use as it was
    // when its read fails: the maker drops a neuron whose read failed.
    struct ReadOver {};
    explicit CBaseNeuron(ReadOver);
    CBaseNeuron(const CBaseNeuron&) = delete;
    CBaseNeuron& operator=(const CBaseNeuron&) = delete;
    virtual ~CBaseNeuron();

    virtual int CarriesNa();
    virtual int CarriesCa();

    void SetDefaults();
    CVoltDepChan* AddFastNaChannel();
    void DeleteAllChannels();
    void CopyFrom(const CBaseNeuron& source);
    bool IsSameAs(const CBaseNeuron& other) const;
    static bool IsNearlyEqual(double a, double b, double tolerance);
    // Run preparation: 1 when every gate took its initial state, else 0.
    int PrepareRun(double initialV);
    // The run's values that follow from the properties alone (the area's conductances,
    // capacitance and pump, the pools' flux factors), as PrepareRun sets them: an edit
    // during a run takes effect without touching the run's state.
    void PrepareConstants();
    // One step of the channels into the sums of g·E, I and g of the non-GHK channels;
    // 0 as soon as a gate fails.
    int SumChannelCurrents(double* sumGE, double* sumI, double* sumG, double dt);
    // The pools and the reversal potentials that follow them: nothing when none moves.
    void UpdateIonConcentrations(double dt)
    {
        if (Moves())
            StepIonPools(*this, *this, *this, dt);
    }
    double CalcNaPumpCurrent() const { return NaPumpCurrent(*this, *this, *this); }
    // Tells the user that a step has given a value no trace can hold, and so has stopped.
    static void ReportImpossiblePotential();
    void CompilePumpEquation();
    void ApplyRandomVariation();
    int HasVariedParameters() const;
    int SelectWorkingValues(int randomise);

    // Archive, neuron file, clipboard and text reports.
    void Serialize(CArchive& ar);
    void SaveToFile();
    void CopyToClipboard(QWidget* owner);
    QString GetParamsText(bool header, int index) const;
    QString GetCaParamsText() const;
    QString GetNaParamsText() const;
    QString GetChannelsText() const;

    // The spin records: nearly every neuron keeps the defaults, shared by all; the first
    // change gives the neuron a block of its own, which stays where it is from then on.
    static const BaseNeuronRecords& DefaultRecords();
    const BaseNeuronRecords& Records() const { return *m_records; }
    BaseNeuronRecords& EditRecords() { return m_records.Edit(); }
    // The entry-field record R of a neuron, for a dialog row that may change it.
    template <int R> static CNumericSpinProps& EditSpinProps(CBaseNeuron& n) { return n.EditRecords().m_spinProps[R]; }

    CVoltDepChan& Channel(int i) { return *m_channels[size_t(i)]; }
    int ChannelCount() const { return int(m_channels.size()); }

    std::vector<std::unique_ptr<CVoltDepChan>> m_channels;

protected:
    SharedSpinRecords<BaseNeuronRecords> m_records{DefaultRecords()};
    bool m_bDrawsPending = false; // made to be read over, not yet read

private:
    // Throws mu::ParserError for an equation the parser rejects; the one before stays.
    void BuildPumpParser();
    void SetNernstPotentials();
    void PrepareChannel(CVoltDepChan& channel, double& channelSum, int& result);
    void ReadArchive(CArchive& ar);
    void WriteArchive(CArchive& ar) const;
};

// The filter of every file dialog of neuron files, to save or to load.
extern const char kNeuronFileFilter[];

// Reads a neuron archive (a .kvtm-nrn file's bytes or a clipboard block's archive) into
// a neuron the caller has just constructed. A failed read throws CArchiveException and
// leaves the model-wide settings as they were.
void ReadNeuronArchive(const QByteArray& bytes, CBaseNeuron& neuron);
// The same from a file or from the clipboard, reporting any failure: 1 when read.
int LoadNeuronFromFile(const QString& path, CBaseNeuron& neuron);
int PasteNeuronFromClipboard(QWidget* owner, CBaseNeuron& neuron);

// A channel archive (a .kvtm-chn file's bytes or a clipboard block's archive) as a new
// channel; a failed read throws CArchiveException.
std::unique_ptr<CVoltDepChan> ReadChannelArchive(const QByteArray& bytes);
// The same from a file or from the clipboard, reporting any failure: null then.
std::unique_ptr<CVoltDepChan> LoadChannelFromFile(const QString& path);
std::unique_ptr<CVoltDepChan> PasteChannelFromClipboard(QWidget* owner);
// The channel's archive in a file the user names, or on the clipboard.
void SaveChannelToFile(CVoltDepChan& channel);
void CopyChannelToClipboard(QWidget* owner, CVoltDepChan& channel);
