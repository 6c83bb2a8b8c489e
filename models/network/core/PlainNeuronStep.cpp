/*
 * Moves neurons into compact run records, steps their less common inputs, and moves the changed
 * state back. The records are sized first, then filled one neuron at a time; noise, spontaneous
 * events and synaptic conductances lie in shared arrays beside them, to which a record holds
 * pointers or an index. During a step the input functions add to running sums of conductance and
 * of conductance times equilibrium, or of current for graded input, while calcium and sodium
 * currents go straight into the neuron's ion pools. At the end the noise, spontaneous and
 * conductance state is copied back to the neuron.
 */
#include "models/network/core/PlainNeuronStep.h"

#include "models/network/core/HHNeuronStep.h"

#include "membrane/ChanGate.h"
#include "membrane/UserEquations.h"
#include "membrane/VoltDepChan.h"
#include "models/network/core/NeuromodSynapse.h"
#include "models/network/core/NonSpikingSynapse.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <iterator>

// Every record starts from its default values, and the side arrays are emptied, so pointers that
// earlier records held into them are void from here on.
void NeuronRecords::Resize(size_t n)
{
    record.assign(n, NeuronRecord{});
    input.clear();
    noise.clear();
    spont.clear();
    plainNeurons.clear();
    hhNeurons.clear();
    linkedNeurons.clear();
}

// Has to run before the first neuron is loaded: a record keeps raw pointers into noise and spont,
// and a push_back that outgrew the reserved space would move the array and leave the earlier
// records' pointers dangling.
void NeuronRecords::Reserve(const std::vector<CNetworkNeuron*>& neurons, size_t inputs)
{
    const size_t n = neurons.size();
    Resize(n);
    input.reserve(inputs);
    ReserveBeside(neurons);
    plainNeurons.reserve(n);
    hhNeurons.reserve(n);
    linkedNeurons.reserve(n);
}

// The counts use the same tests as LoadNeuronRecord, one noise run per neuron that draws noise and
// one spontaneous run per set type bit. The two must change together, or the reserve falls short.
void NeuronRecords::ReserveBeside(const std::vector<CNetworkNeuron*>& neurons)
{
    size_t noisy = 0, sponts = 0;
    for (const CNetworkNeuron* n : neurons) {
        noisy += n->DrawsNoise() ? 1 : 0;
        sponts += size_t(std::popcount(n->m_nSpontTypes));
    }
    noise.reserve(noisy);
    spont.reserve(sponts);
}

// Returns true, with g set, only in a step where an event arrives; otherwise g is left as it was.
// While synapsesOff holds, events still come due, facilitate and draw their next interval, so that
// the timing goes on, but they deliver nothing.
bool StepSpontaneous(SpontRun& s, const CNetworkSpikingSynapse& type, double dt, bool synapsesOff, double& g)
{
    const double x0 = s.base;
    double& x = s.strength;
    // The strength relaxes to its base by one factor a step. With a base of 2, a strength of 3 and
    // a decay of 0.9 it becomes 2 + 1 * 0.9 = 2.9. At a facilitation of 1 it never leaves the
    // base, so the work is skipped.
    if (type.m_dRelFacil != 1.0)
        x = x0 + (x - x0) * type.m_dFacilDecay;
    if (s.countdown > 0) {
        s.countdown -= dt;
        return false;
    }
    // A facilitation below 1 can lower the strength to 0 or less, and such an event gives no
    // input.
    const bool arrives = !synapsesOff && x > 0;
    if (arrives) {
        double product = 1.0;
        for (std::int32_t k = 0; k < s.multiplierCount; ++k)
            product *= *s.multipliers[k];
        g = type.m_dDrugFactor * x * product;
    }
    // Comes after g is set, so an event changes the strength of later ones and not its own.
    x += x0 * (type.m_dRelFacil - 1);
    const double t = s.interval;
    // Poisson intervals are exponential with mean t, by inversion of a uniform draw; the floor of
    // 2 * dt leaves at least one step without an event between two.
    const double next = s.poisson ? std::max(2 * dt, -t * std::log(1 - DrawCanonical())) : t;
    // The step that finds the countdown at 0 fires without counting down, hence the dt taken off.
    // For an interval of 1 and a dt of 0.25 it starts at 0.75, three calls bring it to 0, and the
    // fourth fires, 1 after the last event.
    s.countdown = next - dt;
    return arrives;
}

namespace {
// Only current and y change in the run and are written back by WriteBackNeuronInputs; the other
// values are constants of the run.
NoiseRun MakeNoiseRun(const CNetworkNeuron& n)
{
    NoiseRun s;
    s.drawsCurrent = n.m_bOUCurrent;
    s.current = n.m_dOU;
    s.currentDecay = n.m_dOUa;
    s.currentScale = n.m_dOUb;
    for (int k = 0; k < 2; ++k) {
        s.active[k] = n.m_OU[k].active;
        s.y[k] = n.m_dNoiseY[k];
        s.mean[k] = n.m_dNoiseMean[k];
        s.factor[k] = n.m_dNoiseFactor[k];
        s.scale[k] = n.m_dNoiseScale[k];
        s.equilibrium[k] = n.m_OU[k].equilibrium;
    }
    s.membrane = n.m_dMembraneNoise;
    s.plain = n.m_bIntegrateAndFire;
    s.triggerLevel = n.m_dSynTriggerLevel;
    return s;
}
} // namespace

double AddNoiseCurrent(NoiseRun& s, double current)
{
    // Leaves before the draw, so a neuron without current noise takes no number from the random
    // sequence.
    if (!s.drawsCurrent)
        return current;
    s.current = s.currentDecay * s.current + s.currentScale * DrawStandardNormal();
    return current + s.current;
}

void AddConductanceNoise(NoiseRun& s, RecordInput& in)
{
    for (int k = 0; k < 2; ++k) {
        if (!s.active[k])
            continue;
        s.y[k] = s.factor[k] * s.y[k] + s.scale[k] * DrawStandardNormal();
        // Only the conductance used is held at 0 or above, not the state: with y at -3 and a mean
        // of 2 the input is 0, while y goes on from -3 in the next step.
        const double c = std::max(0.0, s.y[k] + s.mean[k]);
        in.g += c;
        in.ge += c * s.equilibrium[k];
    }
}

// An HH-type neuron's spike is a rise through its trigger level: the noise is kept only
// below it, so that it fires no spike of its own.
double AddMembraneNoise(const NoiseRun& s, double vNew)
{
    if (!(s.membrane > 0))
        return vNew;
    // Uniform noise, up to s.membrane either side of the new potential.
    const double v = vNew + s.membrane * (2 * DrawCanonical() - 1);
    // The condition is the whole of the or: an integrate-and-fire neuron always keeps its noise,
    // another only when more than 1 below the trigger level. For a level of -20, a noisy -21.5 is
    // kept and a noisy -20.5 gives way to vNew.
    return s.plain || v + 1.0 < s.triggerLevel ? v : vNew;
}

// The types are shared by the neurons that release them, so releases add up. A single exponential
// goes up by 1; a double one raises its two components alike, which leaves their difference as it
// was at that instant.
void ReleaseNeuromodulators(const NeuronRecord& r, CNetworkNeuromodSynapse* types)
{
    for (std::int32_t k = 0; k < r.releaseCount; ++k) {
        CNetworkNeuromodSynapse& mod = types[r.releases[k]];
        if (!mod.m_bDoubleExp) {
            mod.m_dReleased += 1.0;
            continue;
        }
        mod.m_dRiseComponent += mod.m_dPeakNorm;
        mod.m_dDecayComponent += mod.m_dPeakNorm;
        mod.m_dReleased = mod.m_dDecayComponent - mod.m_dRiseComponent;
        // From rest both components are equal and the difference is 0; the smallest normal double
        // keeps the released amount non-zero from the moment of release.
        if (mod.m_dReleased == 0)
            mod.m_dReleased = DBL_MIN;
    }
}

bool HasIonPools(const CNetworkNeuron& n)
{
    return n.m_bTrackCa || n.m_bTrackNa || n.m_bVaryECa || n.m_bVaryENa || n.m_bNaPerSpike || n.m_bCaPerSpike;
}

// The two masks hold a bit per synapse type, so one shared bit means that the neuron receives a
// type with a user equation. The pump's equation counts only while sodium is tracked.
bool EvaluatesUserEquations(const CNetworkNeuron& n, std::uint32_t inputTypes, std::uint32_t equationTypes)
{
    constexpr std::int32_t kPumpEquation = 2;
    if ((n.m_bTrackNa && n.m_nPumpType == kPumpEquation) || (inputTypes & equationTypes))
        return true;
    for (const auto& channel : n.m_channels)
        for (const auto& gate : channel->m_gates)
            if (gate->HasUserForm())
                return true;
    return false;
}

void LoadNeuronRecord(CNetworkNeuron& n, std::uint32_t inputTypes, size_t i, NeuronRecords& records)
{
    NeuronRecord& r = records.record[i];
    r.neuron = &n;
    r.hh = -1;
    // Coupling input already in the neuron (its connexions step first) is taken too.
    const bool coupled =
        (r.neuronInputs & NeuronRecord::kCouplingInput) || n.m_nGradedTypes || n.m_dCouplingCurrent != 0;
    const std::int32_t linked = r.neuronInputs & NeuronRecord::kLinked;
    if (linked)
        records.linkedNeurons.push_back(std::uint32_t(i));
    r.noise = nullptr;
    if (n.DrawsNoise()) {
        records.noise.push_back(MakeNoiseRun(n));
        r.noise = &records.noise.back();
    }
    // Points at the place the runs pushed below will fill; with no spontaneous types, sponts is 0
    // and it is not read.
    r.spont = records.spont.data() + records.spont.size();
    for (std::uint32_t bits = n.m_nSpontTypes; bits; bits &= bits - 1) {
        const int t = std::countr_zero(bits);
        // The multipliers are borrowed from the neuron, so its list must not be resized while the
        // record is in use.
        const SpontMultipliers::List& multipliers = n.m_multipliers[t];
        records.spont.push_back({.type = t,
                                 .poisson = n.m_nSpontDist[t],
                                 .countdown = n.m_dCountdown[t],
                                 .strength = n.m_dStrength[t],
                                 .base = n.m_dBaseStrength[t],
                                 .interval = n.m_dSpontInterval[t],
                                 .multipliers = multipliers.data(),
                                 .multiplierCount = std::int32_t(multipliers.size())});
    }
    r.sponts = std::int32_t(std::popcount(n.m_nSpontTypes));
    r.releases = n.m_releaseTypes.data();
    r.releaseCount = std::int32_t(n.m_releaseTypes.size());
    // A value of 0 means no input beyond the spiking synapses, which PlainFour::Quiet requires of
    // a record that steps in a four.
    r.neuronInputs = linked | (coupled ? NeuronRecord::kCouplingInput : 0) | (r.noise ? NeuronRecord::kNoiseInput : 0) |
                     (n.m_nSpontTypes ? NeuronRecord::kSpontaneousInput : 0) |
                     (n.m_bTonicSpiking || n.m_bTonicNonSpiking ? NeuronRecord::kTonicInput : 0) |
                     (r.releaseCount ? NeuronRecord::kReleasesNeuromodulators : 0) |
                     (HasIonPools(n) ? NeuronRecord::kIonPools : 0) |
                     (n.m_bIntegrateAndFire && (n.m_bNaPerSpike || n.m_bCaPerSpike) ? NeuronRecord::kSpikeIons : 0);
    r.tonic = n.m_dTonicCurrent;
    r.leakG = n.m_dTotalLeakG;
    r.leakGxE = n.m_dLeakGxE;
    r.leakE = n.m_dWorking[CNetworkNeuron::kLeakE];
    r.cap = n.m_dTotalCap;
    r.pump = n.m_dPumpCurrent;
    r.v = n.m_dV;
    r.spiked = n.m_bSpiked;
    r.inputTypes = inputTypes;
    r.activeTypes = n.m_nCondTypes & inputTypes;
    r.firstInput = std::uint32_t(records.input.size());
    // The lowest input type is held in the record itself and the rest follow in records.input, in
    // rising order. For inputTypes 0b10110, first is type 1 and the array gets types 2 and 4.
    r.first = inputTypes ? n.m_cond[std::countr_zero(inputTypes)] : SynapticConductance{};
    for (std::uint32_t bits = inputTypes & (inputTypes - 1); bits; bits &= bits - 1)
        records.input.push_back(n.m_cond[std::countr_zero(bits)]);
    // What the neuron's own step would set to 0 and a record's step leaves there.
    n.m_dCaCurrent = n.m_dNaCurrent = n.m_dGHKCurrent = 0;
}

void LoadPlainNeuron(CNetworkNeuron& n, std::uint32_t inputTypes, size_t i, bool mirror, NeuronRecords& records,
                     HHRunRecords& channels)
{
    LoadNeuronRecord(n, inputTypes, i, records);
    NeuronRecord& r = records.record[i];
    r.theta0 = n.m_dWorking[CNetworkNeuron::kThreshold];
    r.accom = n.m_dAccom;
    r.accomC = n.m_dAccomC;
    r.relAccom = n.m_dRelAccommodation;
    r.deltaGAhp = n.m_dDeltaGAhp;
    r.ahpDecay = n.m_dAhpDecay;
    r.ahpE = n.m_dAhpEquilibrium;
    r.refractory = n.m_dRefractory;
    r.spikePeak = n.m_dSpikePeak;
    r.theta = n.m_dTheta;
    r.gAhp = n.m_dGAhp;
    r.countdown = n.m_dRefractoryCountdown;
    r.channelRun = -1;
    if (!n.m_channels.empty()) {
        r.channelRun = LoadChannelRecords(n, mirror, channels);
        // Must follow LoadNeuronRecord, which assigns neuronInputs as a whole and would drop this
        // flag.
        r.neuronInputs |= NeuronRecord::kObjectChannels;
    }
    records.plainNeurons.push_back(std::uint32_t(i));
}

// Splits the conductance by ion, so that the calcium and sodium shares use the pools' own
// equilibria and add to their currents. With g at 2, fracCa at 0.25 and no sodium, 0.5 goes with
// m_dECa and 1.5 with e.
void AddChemicalInput(IonPoolRun& pools, double v, double g, double e, double fracCa, double fracNa, RecordInput& in)
{
    in.g += g;
    if (fracCa <= 0 && fracNa <= 0) {
        in.ge += g * e;
        return;
    }
    const double gCa = fracCa > 0 ? fracCa * g : 0.0;
    const double gNa = fracNa > 0 ? fracNa * g : 0.0;
    pools.m_dCaCurrent += (v - pools.m_dECa) * gCa;
    pools.m_dNaCurrent += (v - pools.m_dENa) * gNa;
    in.ge += pools.m_dECa * gCa + pools.m_dENa * gNa + (g - gCa - gNa) * e;
}

// The voltage dependence is taken at vc and comes first, so that the ion shares are split from the
// conductance it leaves; their driving force uses v.
void AddSpikingInput(IonPoolRun& pools, double v, double vc, CNetworkSpikingSynapse& type, double g, RecordInput& in)
{
    if (type.m_bVoltDep)
        type.ApplyVoltageDependence(g, vc);
    AddChemicalInput(pools, v, g, type.m_dEquilibrium, type.m_dFracCa, type.m_dFracNa, in);
}

// Sums a current at the present v, not g * e as AddChemicalInput does, and positive is outward: v
// at -60, e at -10 and g at 0.5 add -25 to iSum.
void AddGradedInput(IonPoolRun& pools, double v, double g, double e, double fracCa, double fracNa, double& gSum,
                    double& iSum)
{
    gSum += g;
    if (fracCa <= 0 && fracNa <= 0) {
        iSum += (v - e) * g;
        return;
    }
    const double gCa = fracCa > 0 ? fracCa * g : 0.0;
    const double gNa = fracNa > 0 ? fracNa * g : 0.0;
    const double iCa = (v - pools.m_dECa) * gCa;
    const double iNa = (v - pools.m_dENa) * gNa;
    pools.m_dCaCurrent += iCa;
    pools.m_dNaCurrent += iNa;
    iSum += iCa + iNa + (g - gCa - gNa) * (v - e);
}

// Only reads the neuron's graded conductances, so it must come before TakeCouplingInput, which
// clears them.
void AddGradedConnexionInput(const NeuronRecord& r, const RecordTypes& types, NeuronInputs& x)
{
    const CNetworkNeuron& n = *r.neuron;
    IonPoolRun& pools = *r.neuron;
    for (std::uint32_t bits = n.m_nGradedTypes; bits; bits &= bits - 1) {
        const int t = std::countr_zero(bits);
        if (n.m_dGraded[t] == 0)
            continue;
        const CNetworkNonSpikingSynapse& type = types.graded[t];
        AddGradedInput(pools, r.v, n.m_dGraded[t], type.m_dEquilibrium, type.m_dFracCa, type.m_dFracNa, x.gradedG,
                       x.gradedI);
    }
}

// Takes the coupling current and graded conductances out of the neuron and leaves 0 behind, so
// that the next step's connexions add up from nothing and no input counts twice.
void TakeCouplingInput(const NeuronRecord& r, NeuronInputs& x)
{
    CNetworkNeuron& n = *r.neuron;
    x.coupling = n.m_dCouplingCurrent;
    double graded = 0; // the other types' conductances are 0
    for (std::uint32_t bits = n.m_nGradedTypes; bits; bits &= bits - 1) {
        const int t = std::countr_zero(bits);
        graded += n.m_dGraded[t];
        n.m_dGraded[t] = 0;
    }
    n.m_nGradedTypes = 0;
    n.m_dCouplingCurrent = 0;
    x.gradedShown = graded;
}

// A constant input worth the type's maximum conductance times the neuron's tonic level and area.
// Spiking types go to x.tonic, graded ones to the graded sums; a neuron without one kind skips its
// loop altogether.
void AddTonicInput(const NeuronRecord& r, const RecordTypes& types, NeuronInputs& x)
{
    const CNetworkNeuron& n = *r.neuron;
    IonPoolRun& pools = *r.neuron;
    const double vc = CouplingPotential(r);
    for (int i = 0; n.m_bTonicSpiking && i < CNetworkNeuron::kTypes; ++i) {
        if (n.m_dTonicSpiking[i] == 0)
            continue;
        CNetworkSpikingSynapse& s = types.types[i];
        double g = n.m_dTonicSpiking[i] * s.m_dMaxG * n.m_dArea;
        if (s.m_dRelFacil > 1.0)
            g *= s.m_dFacilScale;
        AddSpikingInput(pools, r.v, vc, s, g, x.tonic);
    }
    for (int i = 0; n.m_bTonicNonSpiking && i < CNetworkNeuron::kTypes; ++i) {
        if (n.m_dTonicNonSpiking[i] == 0)
            continue;
        const CNetworkNonSpikingSynapse& s = types.graded[i];
        AddGradedInput(pools, r.v, n.m_dTonicNonSpiking[i] * s.m_dMaxG * n.m_dArea, s.m_dEquilibrium, s.m_dFracCa,
                       s.m_dFracNa, x.gradedG, x.gradedI);
    }
}

// Sums the spiking input through AddSpikingInput, so the pools' currents grow as a side effect:
// call it once a step.
RecordInput SumInputWithPools(const NeuronRecord& r, const SynapticConductance* inputs, const RecordTypes& types)
{
    IonPoolRun& pools = *r.neuron;
    const double vc = CouplingPotential(r);
    const auto add = [&types, &pools, &r, vc](int t, double g, RecordInput& in) {
        AddSpikingInput(pools, r.v, vc, types.types[t], g, in);
    };
    return SumRecordInput(r, inputs, false, add);
}

void WriteBackNeuronInputs(const NeuronRecords& records, size_t i)
{
    const NeuronRecord& r = records.record[i];
    CNetworkNeuron& n = *r.neuron;
    if (r.noise) {
        n.m_dOU = r.noise->current;
        std::copy(std::begin(r.noise->y), std::end(r.noise->y), n.m_dNoiseY);
    }
    for (const SpontRun* s = r.spont; s != r.spont + r.sponts; ++s) {
        n.m_dCountdown[s->type] = s->countdown;
        n.m_dStrength[s->type] = s->strength;
    }
    for (std::uint32_t bits = r.inputTypes; bits; bits &= bits - 1) {
        const int t = std::countr_zero(bits);
        const std::uint32_t bit = 1u << t;
        n.m_cond[t] = records.Input(i, t);
        // Only the bits of the record's input types are changed. With m_nCondTypes 0b1011,
        // inputTypes 0b0011 and activeTypes 0b0001 the result is 0b1001: bit 1 has ended, and bit
        // 3 is not the record's to touch.
        n.m_nCondTypes = r.activeTypes & bit ? n.m_nCondTypes | bit : n.m_nCondTypes & ~bit;
    }
}
