// One voltage-dependent ionic conductance of a neuron: its gates, a maximum conductance
// with an equilibrium potential or a GHK permeability, and the shares of its current
// that Ca and Na carry into the neuron's ion pools.
#pragma once

#include "controls/NumericSpinProps.h"
#include "membrane/ChanGate.h"
#include "membrane/MembraneSupport.h"
#include "platform/Types.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class CArchive;
struct BaseNeuronRun;

// The network model's parameter-variation switch (an int32 of its data), while a
// network data object exists: its constructor sets the pointer, its destructor and the
// advanced HH data's constructor clear it. A channel copy reads it.
extern const std::int32_t* NetworkVariationSwitch;

// A channel record of an older advanced HH file, as that file's reader fills it.
struct CLegacyGateRecord {
    double vmid = 0;
    double smid = 1;
    double taumax = 0;
    std::int32_t alphaType = 1;
    double alphaABC[3] = {};
    std::int32_t betaType = 1;
    double betaABC[3] = {};
    QString alphaEqn;
    QString betaEqn;
    QString infEqn;
    QString tauEqn;
};

struct CLegacyChannelRecord {
    QString description;
    QString shortName;
    COLORREF colour = 0;
    std::int32_t traceFlags[4] = {};
    std::int32_t kindCode = 0;
    std::int32_t caFlag = 0;
    double equilibrium = 0;
    double conductance = 0;
    std::int32_t enabled = 1;
    // 0 sigmoid steady state, 1 HH-type alpha/beta, 2 user steady state, 3 user alpha/beta.
    std::int32_t kineticType = 0;
    // Pre-defined steady state, user steady state, HH-type alpha/beta, user alpha/beta.
    std::int32_t ok[4] = {};
    CLegacyGateRecord activation;
    CLegacyGateRecord inactivation;
    std::int32_t activationExponent = 1;
    std::int32_t inactivationExponent = 0;
    // 0 none, 1 Ca-activated, 2 Ca-inactivated.
    std::int32_t caDependence = 0;
    double caK = 1;
    std::int32_t vcGateTraces = 0;
    std::int32_t ccGateTraces = 0;
};

// What a channel's step reads and writes, together, before its parameters: the run values,
// the gates (owned, in order) and the factors the conductance is multiplied by. The run
// values are neither copied nor stored.
struct VoltDepChanRun {
    double m_dConductance = 0.0;
    double m_dCurrent = 0.0;
    double m_dTotalConductance = -1.0;
    std::int32_t m_bCarriesCaOrNa = 0;
    std::vector<std::unique_ptr<CChanGate>> m_gates;
    // Not owned: factors multiplied into the conductance or permeability.
    std::vector<const double*> m_modulationFactors;
};

// Run constants of the GHK current, which only a GHK channel's step reads.
struct VoltDepChanGHKRun {
    double m_dTotalPermeability = 1.0;
    double m_dGHKFactor = 0.0; // z F (zF/RT)
    double m_dZFoverRT = 0.0;  // per mV
    double m_dGHKEquilibrium = 0.0;
    double m_dInnerConc = 1e-7;
    double m_dOuterConc = 1e-5;
};

// The limits of the channel editor's edits, the defaults of their spin records: a value
// read from a file must lie within them too, whatever records the file holds. Fractions
// lie within 0 to 1, conductances and the permeability from 0.
struct VoltDepChanLimits {
    static constexpr double kMinEquilibrium = -200;
    static constexpr double kMaxEquilibrium = 200;
    static constexpr double kMaxConductance = 1e6;
    static constexpr double kMaxPermeability = 1e7;
    static constexpr double kMinConcentration = 1e-9; // mM, inside and outside
    static constexpr double kMaxConcentration = 1e9;
    static constexpr std::int32_t kMaxValency = 3; // and its negative
};

// What a channel copy takes over (its gates apart): the parameters the step reads first,
// then the rest, the spin records last.
struct VoltDepChanParams {
    using L = VoltDepChanLimits;
    double m_dUnblockedFraction = 1.0;
    double m_dFractionCa = 0.0;
    double m_dFractionNa = 0.0;
    double m_dEquilibrium = 45.0;
    std::int32_t m_bBlocked = 0;
    std::int32_t m_bUseGHK = 0;
    double m_dMaxCond = 120.0;     // working density for the run
    double m_dMeanMaxCond = 120.0; // as the user sets it
    double m_dCondVariation = 0.05;
    std::int32_t m_bVaryCond = 0;
    std::int32_t m_bRequiresActivation = 0;
    std::int32_t m_bLocked = 0;
    QString m_strDescription = QStringLiteral("Another fast Na channel");
    QString m_strShortName = QStringLiteral("Na");
    COLORREF m_colour = RGB(255, 0, 0);
    std::int32_t m_bTraceFlags[4] = {};
    std::vector<std::int32_t> m_vcGateTraces;
    std::vector<std::int32_t> m_ccGateTraces;
    double m_dGHKInner = 0.1; // mM
    double m_dGHKOuter = 10.0;
    std::int32_t m_nGHKValency = 1;
    double m_dGHKPermeability = 1.0;
    CNumericSpinProps m_spinEquilibrium{1, L::kMaxEquilibrium, L::kMinEquilibrium, "%lg"};
    CNumericSpinProps m_spinMaxCond{0.1, L::kMaxConductance, 0, "%lg"}; // also the limits of the drawn value
    CNumericSpinProps m_spinFractionNa{0.1, 1, 0, "%lg"};
    CNumericSpinProps m_spinFractionCa{0.1, 1, 0, "%lg"};
    CNumericSpinProps m_spinPermeability{1, L::kMaxPermeability, 0, "%lg"};
    CNumericSpinPropsInt m_spinValency{1, L::kMaxValency, -L::kMaxValency};
    CNumericSpinProps m_spinInner{1, L::kMaxConcentration, L::kMinConcentration, "%lg"};
    CNumericSpinProps m_spinOuter{1, L::kMaxConcentration, L::kMinConcentration, "%lg"};
};

// Aligned to a cache line: the run values and the parameters a step of a channel without
// GHK current reads fill the first two lines, so that a network of thousands of channels
// reads two lines per channel in a step.
class alignas(64) CVoltDepChan : public VoltDepChanRun, public VoltDepChanParams, public VoltDepChanGHKRun {
public:
    enum TraceFlag { kVcCurrent, kVcConductance, kCcCurrent, kCcConductance };
    static constexpr std::int32_t kVersion = 8;

    CVoltDepChan();
    CVoltDepChan(const CVoltDepChan& other);
    CVoltDepChan& operator=(const CVoltDepChan&) = delete;
    virtual ~CVoltDepChan();

    void DeleteGates();
    // Copies the parameters and appends copies of the other's gates (callers empty the
    // list first), then draws a fresh varied conductance.
    void CopyFrom(const CVoltDepChan& other);
    bool IsEqual(const CVoltDepChan& other) const;
    void VaryConductance();
    // Updates conductance and current at the membrane's potential (its run state). Returns
    // the channel's conductance-weighted reversal term for a non-GHK channel, 0 for a GHK
    // channel.
    double Compute(BaseNeuronRun& neuron);
    // The same with the product of the gates' powers already taken: the neuron's step
    // takes it as it moves the gates.
    double ComputeFromGates(BaseNeuronRun& neuron, double gates);
    void ConvertFromLegacy(const CLegacyChannelRecord& record);
    void Serialize(CArchive& ar);
    // Refuses a channel read or converted when a value lies outside the limits of its edit.
    void CheckLoadedValues() const;
    void WriteText(int index, QString& text) const;

    CChanGate& Gate(int i) { return *m_gates[size_t(i)]; }
    int GateCount() const { return int(m_gates.size()); }
    CChanGate* AddGate();
    // Deletes the gate and renumbers the gate-trace lists to match.
    void DeleteGate(int index);

    std::int32_t m_nKindCode = -1;   // the file's; written as -1
    double m_dVariedMaxCond = 120.0; // the mean with random variation

private:
    double GateProduct() const
    {
        double product = 1.0;
        for (const auto& gate : m_gates)
            product *= IntPower(gate->m_dValue, gate->m_nExponent);
        return product;
    }
    double ModulationProduct() const
    {
        double product = 1.0;
        for (const double* factor : m_modulationFactors)
            product *= *factor;
        return product;
    }
    double ComputeGHK(BaseNeuronRun& neuron, double gates);
    void ReadGateTraceLists(CArchive& ar, std::int32_t version, std::int32_t flags[2]);
};
