// One neuron of the network: an element of the layout and a whole membrane (the neuron
// core), with the spontaneous synaptic input of each spiking type, the zapped state, its
// colours, and the run state of its exponential-Euler step and spike detection.
#pragma once

#include "controls/SharedSpinRecords.h"
#include "membrane/BaseNeuron.h"
#include "membrane/InlineExp.h"
#include "modelbase/AddIn.h"
#include "models/network/core/NetworkDisplay.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

class CNetworkNeuron;
class CNetworkSpikingSynapse;
class SynapseTypeTables;

// The formulas of a network neuron's step, shared by its own step and the run's compact
// step of integrate-and-fire records, which must agree to the last bit. Those that the
// run also takes four records at a time (PlainFourStep.h) are written once for values V
// of any lanes side by side, a record's in each: a double, or four in a vector (whose
// arithmetic, comparisons and ?: go element by element); a lane's values are the
// double's to the bit. They are only ever inlined: no vector crosses a call (the
// library is built without the warning about passing vectors).
namespace NeuronStep {

// Exponential Euler over dt for a conductance g above 0, exact for a constant g and drive
// net over the step: the exponential's argument, then the new potential from its
// exponential f.
template <class V> [[gnu::always_inline]] inline V ExpEulerArgument(V g, double dt, V cap)
{
    return -g * dt / cap;
}
template <class V> [[gnu::always_inline]] inline V ExpEulerPotential(V v, V net, V g, V f)
{
    return net / g * (1.0 - f) + f * v;
}

// The same for one record (E: the exponential, InlineExp.h), and without conductance the
// limit of the same as g goes to 0.
template <class E = LibmExp>
[[gnu::always_inline]] inline double NextPotential(double v, double net, double g, double dt, double cap)
{
    if (g > 0)
        return ExpEulerPotential(v, net, g, E::Exp(ExpEulerArgument(g, dt, cap)));
    return v + dt / cap * net;
}

// The after-hyperpolarisation conductance: a step up after a spike, then decay.
template <class V> [[gnu::always_inline]] inline V NextAhpConductance(V spiked, V gAhp, V delta, V decay)
{
    return spiked * delta + gAhp * decay;
}
inline double NextAhpConductance(std::int32_t spiked, double gAhp, double delta, double decay)
{
    return NextAhpConductance<double>(spiked, gAhp, delta, decay);
}

// The threshold relaxes towards its resting value theta0 and accommodates to the potential.
template <class V>
[[gnu::always_inline]] inline V NextThreshold(V theta, V theta0, V accom, V vNew, V leakE, V relAccom, V accomC)
{
    return theta0 + (theta - theta0) * accom + (vNew - leakE) * relAccom * accomC;
}

// The integrate-and-fire spike test: while refractory the countdown runs down (repeated
// subtraction, as stored runs were computed); otherwise a potential above the threshold
// fires, when firing is possible, and starts the countdown. Whether it fires (for a
// vector, a mask of the lanes that fire).
template <class V>
[[gnu::always_inline]] inline decltype(V{} > V{})
    FiresIn(V& countdown, double dt, bool canFire, V v, V theta, V refractory)
{
    const decltype(V{} > V{}) refractoryNow = countdown > V{};
    const decltype(V{} > V{}) fires = canFire && (!refractoryNow && v > theta);
    countdown = refractoryNow ? countdown - dt : fires ? refractory : countdown;
    return fires;
}
inline bool Fires(double& countdown, double dt, bool canFire, double v, double theta, double refractory)
{
    return FiresIn(countdown, dt, canFire, v, theta, refractory);
}

} // namespace NeuronStep

// A connexion ending on a neuron: its kind (0 spiking chemical, 1 non-spiking chemical,
// 2 electrical) and the index of its type in that kind's table.
struct SynapseInput {
    int kind = 0;
    int type = 0;
};

// What a neuron asks of the connexions of its network.
class INeuronInputs {
public:
    virtual ~INeuronInputs() = default;
    // Appends the connexions whose target is the neuron.
    virtual void GetInputs(const CNetworkNeuron& target, std::vector<SynapseInput>& inputs) const = 0;
};

// What the network gives its neurons for a run: not owned by them.
struct NetworkNeuronEnv {
    SynapseTypeTables* types = nullptr;
    const INeuronInputs* inputs = nullptr;
    double dt = 0.5;              // ms
    std::int32_t synapsesOff = 0; // Cd applied: no chemical transmission
    std::int32_t spikesOff = 0;   // TTX applied: no spikes
    int zoom = 2;                 // the layout zoom
    NetworkLayoutDisplay display;
    double axialResistivity = 100.0; // Ω cm
};

// The network-wide values of the older file layout, which its neurons take when converted.
struct NetworkLegacyValues {
    double refractory = 0; // ms
    double spikePeak = 0;  // mV
    double spikeStrength = 0;
    double ahpEquilibrium = 0; // mV
    double caEquilibrium = 0;  // mV, of the old Ca channel
};

// What an integrate-and-fire neuron's spike brings into its pools, of Na and of Ca where
// it brings them: the step's current of the spike's charge and the concentration's rise.
struct SpikeIons {
    std::int32_t na = 0, ca = 0;
    double naCurrent = 0, naRise = 0, caCurrent = 0, caRise = 0;
};

// The per-step quantities the results view shows.
struct NetworkNeuronDisplay {
    double potential = 0;
    double synapticCurrent = 0;
    double synapticConductance = 0;
    double membraneConductance = 0;
    double externalCurrent = 0;
    double couplingCurrent = 0;
};

// A spiking type's conductance as a neuron receives it: g = decay - rise for the double
// exponential. What a single exponential's step reads comes first.
struct SynapticConductance {
    std::int32_t dualExp = 0;
    double g = 0;
    double decayFactor = 0;
    double rise = 0;
    double decay = 0;
    double riseFactor = 0;
    double norm = 1;
    // Adds an event of weight w; inline, as every spike's arrival makes it.
    void Add(double w)
    {
        if (!dualExp)
            g += w;
        else
            AddDual(w);
    }
    void AddDual(double w);
    // One step's decay; inline, as every step of every neuron with input makes it.
    void Decay()
    {
        if (!dualExp) {
            g *= decayFactor;
            return;
        }
        rise *= riseFactor;
        decay *= decayFactor;
        g = decay - rise;
    }
};

// The neuromodulator multipliers bound to each type's spontaneous input for a run: made
// on the first one bound, as nearly every neuron has none.
class SpontMultipliers {
public:
    static constexpr int kTypes = 26;
    using List = std::vector<const double*>;
    const List& operator[](int type) const { return m_lists ? (*m_lists)[size_t(type)] : kNone; }
    void Clear();
    void Add(int type, const double* multiplier);

private:
    static const List kNone;
    std::unique_ptr<std::array<List, kTypes>> m_lists;
};

class CNetworkNeuron : public CAddIn, public CBaseNeuron {
    DECLARE_SERIAL(CNetworkNeuron)
public:
    static constexpr std::int32_t kVersion = 2;
    static constexpr int kTypes = 26;
    static constexpr int kLegacyValues = 8;
    // The spin records of the spontaneous input intervals, one a type.
    using SpontRecords = std::array<CNumericSpinProps, kTypes>;
    static const SpontRecords& DefaultSpontRecords();
    // A new neuron's name.
    static QString DefaultName();

    CNetworkNeuron();
    // What the archive makes (CBaseNeuron::ReadOver).
    explicit CNetworkNeuron(ReadOver);
    CNetworkNeuron(const CNetworkNeuron& other);
    CNetworkNeuron& operator=(const CNetworkNeuron&) = delete;
    // A network brings its neurons by the thousand: they are kept in blocks of many
    // (ItemPool.h).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    void CopyFrom(const CNetworkNeuron& other);
    bool IsDifferent(const CNetworkNeuron& other) const;
    // Exact equality of everything that makes two neurons behave alike: the membrane, its
    // inputs and its channels, not where they are or what they are called.
    bool IsSameProperties(const CNetworkNeuron& other) const;

    void Serialize(CArchive& ar) override;
    // Reads a neuron of the older layout (after its marker) and converts it; the network
    // gives the values it kept for all neurons afterwards.
    void ConvertLegacy(CArchive& ar);
    // Refuses network-wide values of the older layout outside the limits of their edits.
    static void CheckLegacyNetworkValues(const NetworkLegacyValues& values);
    void ApplyLegacyNetworkValues(const NetworkLegacyValues& values);
    QString GetDescriptionText() const;

    // The run: the network's environment and the preparation; the step is the run's
    // (PlainNeuronStep.h, HHNeuronStep.h), through the pieces below.
    void SetEnv(NetworkNeuronEnv* env) { m_pEnv = env; }
    const NetworkNeuronEnv& Env() const { return *m_pEnv; }
    void PrepareRun();
    // After an edit during a run (or a pause): the values that follow from the
    // properties and from spiking type i's settings, as PrepareRun makes them, with the
    // run's state (potential, gates, conductances, facilitation) kept. Nothing before the
    // first preparation.
    void RefreshRun();
    void RefreshSpikingType(int i);
    // Binds the multipliers of the neuromodulators in the list (type indices) to this
    // neuron's spontaneous inputs, channels and Na pump ("Pmp") they name.
    void BuildNeuromodTargets(const std::vector<int>& modulators);
    // What the step draws from the shared engine: noise and spontaneous input
    // (PlainNeuronStep.h's NoiseRun and SpontRun).
    bool DrawsNoise() const;
    bool DrawsInStep() const; // noise or spontaneous input
    // What the network adds before a step: a spike's conductance on a spiking type's
    // record.
    void ReceiveSpike(int type, double g)
    {
        m_cond[type].Add(g);
        m_nCondTypes |= 1u << type;
    }
    // A graded connexion's conductance of a non-spiking type for the coming step.
    void ReceiveGraded(int type, double g)
    {
        m_dGraded[type] += g;
        m_nGradedTypes |= 1u << type;
    }
    // The potential that synapses and couplings see: the spike peak in the step after
    // an integrate-and-fire spike, else V.
    double CouplingPotential() const;
    // Whether Na (Ca) enters through a channel, a chemical synapse ending here or a
    // spontaneous input of a type that carries it.
    int CarriesNa() override;
    int CarriesCa() override;

    // Geometry on the layout.
    int GetRadius() const;
    CSize GetDrawSize() const;
    CRect GetDrawRect() const override;
    // For hit tests and repainting: a little larger, and with the description below it
    // when descriptions are shown.
    CRect GetRect() const override;
    // With descriptions shown, x is where the description's left end goes.
    void SetPos(int px, int py) override;
    // How the layout shows its neurons now (zoom aside).
    const NetworkLayoutDisplay& Display() const { return m_pEnv->display; }

    CPoint GetCentre() const override;
    void MoveCentreTo(int cx, int cy) override;
    void GetMargins(int& top, int& bottom, int& left, int& right) const override;
    CPoint GetConnectPoint(CPoint target) const;
    CPoint GetConnectPointForLane(CPoint target, int lane) const;
    // The two ends of a cylinder where compartment links attach.
    void GetConnectPoints(std::vector<CPoint>& points) const;

    // Stored properties (and m_bZapped, with the step's values below).
    double m_dSpontInterval[kTypes] = {};   // ms; 0: none
    std::int32_t m_nSpontDist[kTypes] = {}; // 0 regular, 1 Poisson
    double m_dLegacy[kLegacyValues] = {};
    COLORREF m_fillColour = 65535;
    COLORREF m_secondColour = 208;
    SharedSpinRecords<SpontRecords> m_spinSpont{DefaultSpontRecords()};
    std::int32_t m_bCompartment = 0;
    // Held, not stored.
    std::int32_t m_nThirdFlag = 1;
    int m_nLabelWidth = 0;
    int m_nLabelHeight = 0;
    std::vector<int> m_releaseTypes; // the neuromodulators this neuron releases

    // Run state.
    // One record a type of the run state, in the block the neuron makes when it first
    // takes part in a run (MakeTypeRun): a neuron that is only loaded, edited or saved
    // goes without it, and stays small. Null before.
    template <class T> struct TypeArray {
        T* p = nullptr;
        template <class I> T& operator[](I type) const { return p[type]; }
        T* begin() const { return p; }
        T* end() const { return p + kTypes; }
    };
    // Makes the block of the records below, all 0, once; later calls leave it as it is.
    void MakeTypeRun();
    bool HasTypeRun() const { return m_typeRun != nullptr; }
    SpontMultipliers m_multipliers;
    static_assert(SpontMultipliers::kTypes == kTypes);
    // From here to m_display: what every step reads and writes, together.
    TypeArray<SynapticConductance> m_cond;
    TypeArray<double> m_dBaseStrength;
    TypeArray<double> m_dStrength;
    TypeArray<double> m_dCountdown;
    TypeArray<double> m_dTonicSpiking;
    TypeArray<double> m_dTonicNonSpiking;
    TypeArray<double> m_dGraded; // written by the network before each step
    // The types whose record above may be non-zero (bit i for type i), so that a step
    // visits only those; every other record is 0.
    std::uint32_t m_nCondTypes = 0;
    std::uint32_t m_nGradedTypes = 0;
    // The types with a spontaneous input, taken when the run is prepared (as are their
    // countdowns).
    std::uint32_t m_nSpontTypes = 0;
    std::int32_t m_bTonicSpiking = 0;
    std::int32_t m_bTonicNonSpiking = 0;
    static_assert(kTypes <= 32, "a bit per type");
    double m_dOU = 0, m_dOUa = 0, m_dOUb = 0;
    double m_dCouplingCurrent = 0;  // the step's electrical coupling, nA
    std::int32_t m_bStimulated = 0; // a stimulus reached the neuron this step
    double m_dDeltaGAhp = 0, m_dAhpDecay = 0;
    double m_dAccom = 0, m_dAccomC = 0;
    double m_dNoiseY[2] = {}, m_dNoiseMean[2] = {}, m_dNoiseFactor[2] = {}, m_dNoiseScale[2] = {};
    SpikeIons m_spikeIons;
    double m_dArea = 0; // cm² × 1000: µS per mS/cm², its AreaFactor as the run was prepared
    // Conductance densities (mS/cm²) times this give µS.
    double AreaFactor() const { return CalcSurfaceArea() * 1e-8 * 1000; }
    double m_dAxialR = 0;
    CRect m_runRect; // where the neuron is drawn during a run
    // What the network's step writes of every neuron for the rest of the program, and the
    // zapped flag it reads of every neuron (stored), on two cache lines of their own: with
    // the potential and leak current of the membrane's run state, the step touches three
    // lines of each neuron.
    alignas(64) double m_dExtCurrent = 0; // the step's external current, nA
    double m_dVNew = 0;
    double m_dTheta = 0;
    double m_dGAhp = 0, m_dAhpCurrent = 0;
    double m_dRefractoryCountdown = 0; // ms
    std::int32_t m_bSpiked = 0;
    std::int32_t m_bZapped = 0;
    NetworkNeuronDisplay m_display;

private:
    // The defaults of a network neuron where they differ from the membrane's.
    void SetDefaults();
    bool SynapsesCarry(bool ca) const;
    // The add-in record of a neuron in the current layout.
    void ReadSharedName(CArchive& ar);
    double Dt() const { return m_pEnv->dt; }
    void PrepareSpontaneous(int i, double dt);
    // The countdown to type i's first spontaneous input, and the pools its current fills.
    void StartSpontaneous(int i);
    void PrepareNetworkConstants();

    NetworkNeuronEnv* m_pEnv; // not owned
    struct TypeRunBlock {
        SynapticConductance cond[kTypes];
        double values[6][kTypes] = {};
    };
    std::unique_ptr<TypeRunBlock> m_typeRun; // what the TypeArrays view
};
