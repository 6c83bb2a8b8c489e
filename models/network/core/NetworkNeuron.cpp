/*
 * Builds, copies and compares network neurons, prepares their runs and answers what a run asks
 * about noise and ion carriers. PrepareRun makes the per-type arrays, then sets the base part, the
 * constants and each synapse type, in that order, because each step uses the ones before.
 * RefreshRun takes changed settings into a run through the same constants without starting the
 * neuron again. Synapse types and inputs are reached through the environment m_pEnv, which is a
 * shared default until it is replaced. BuildNeuromodTargets ties channels, the pump and
 * spontaneous inputs to the multipliers in the neuromodulator table.
 */
#include "models/network/core/NetworkNeuron.h"

#include "membrane/MembraneSupport.h"
#include "membrane/UserEquations.h"
#include "models/network/core/ItemPool.h"
#include "models/network/core/SynapseTables.h"
#include "platform/Ui.h"

#include <QStringList>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <numbers>
#include <type_traits>

IMPLEMENT_SERIAL_MADE_BY(CNetworkNeuron, CAddIn, 1, new CNetworkNeuron(ReadOver{}))

namespace {
NetworkNeuronEnv g_defaultEnv; // geometry and runs of a neuron not yet in a network

// u uniform in (0, 1], so that its logarithm is finite.
double UniformOpenZero()
{
    return 1.0 - DrawCanonical();
}
} // namespace

const SpontMultipliers::List SpontMultipliers::kNone;

void SpontMultipliers::Clear()
{
    // The lists are emptied but the array stays, so filling them again needs no new array.
    if (m_lists)
        for (List& list : *m_lists)
            list.clear();
}

void SpontMultipliers::Add(int type, const double* multiplier)
{
    // The array is made at the first multiplier, so a neuron with none carries only a null
    // pointer. The multipliers are kept by address and must outlive the lists.
    if (!m_lists)
        m_lists = std::make_unique<std::array<List, kTypes>>();
    (*m_lists)[size_t(type)].push_back(multiplier);
}

void SynapticConductance::AddDual(double w)
{
    // Both parts jump by the same amount, so g does not move at the event itself; it climbs
    // afterwards as the rise part decays faster. With decay 3, rise 1 and a jump of 2 they become
    // 5 and 3, and g is still 2.
    rise += w * norm;
    decay += w * norm;
    g = decay - rise;
    if (g == 0)
        g = DBL_MIN; // keeps the decay going
}

namespace {
// constinit has the pool ready before any dynamic initialiser runs, so even a neuron made during
// program start can use it.
constinit LastingPool<CNetworkNeuron, 64> g_neurons;
} // namespace

void* CNetworkNeuron::operator new(std::size_t size)
{
    return g_neurons.pool.Take(size);
}

void CNetworkNeuron::operator delete(void* p, std::size_t size) noexcept
{
    g_neurons.pool.Give(p, size);
}

CNetworkNeuron::CNetworkNeuron() : m_pEnv(&g_defaultEnv)
{
    SetDefaults();
}

CNetworkNeuron::CNetworkNeuron(ReadOver) : CBaseNeuron(ReadOver{}), m_pEnv(&g_defaultEnv)
{
    SetDefaults();
}

// CopyFrom does not set m_pEnv, so it is taken here and both neurons share one environment. The
// per-type run arrays are not copied by CopyFrom either; the copy gets its own in PrepareRun.
CNetworkNeuron::CNetworkNeuron(const CNetworkNeuron& other) : CAddIn(other), CBaseNeuron(), m_pEnv(other.m_pEnv)
{
    CopyFrom(other);
}

const CNetworkNeuron::SpontRecords& CNetworkNeuron::DefaultSpontRecords()
{
    // The records are built on the first call and then shared by reference.
    static const SpontRecords records = [] {
        SpontRecords r;
        r.fill(CNumericSpinProps(1.0, 1000.0, 0.0, "%lg"));
        return r;
    }();
    return records;
}

void CNetworkNeuron::SetDefaults()
{
    // The members' own initialisers give the rest: a file makes a thousand neurons and
    // reads over them.
    m_dWorking[kLeakG] = m_dMean[kLeakG] = m_dVaried[kLeakG] = 0.2;
    // The neuron starts at its leak equilibrium, which the member initialisers must have set by
    // now.
    m_dInitialV = m_dV = m_dWorking[kLeakE];
    m_dCaFluxFactor = 0.002;
    name = DefaultName();
    tag = -1; // the group id
}

QString CNetworkNeuron::DefaultName()
{
    return QStringLiteral("Neuron");
}

void CNetworkNeuron::CopyFrom(const CNetworkNeuron& o)
{
    CBaseNeuron::CopyFrom(o);
    std::copy(std::begin(o.m_dSpontInterval), std::end(o.m_dSpontInterval), m_dSpontInterval);
    std::copy(std::begin(o.m_nSpontDist), std::end(o.m_nSpontDist), m_nSpontDist);
    m_spinSpont = o.m_spinSpont;
    m_dOU = o.m_dOU;
    m_bSpiked = o.m_bSpiked;
    std::copy(std::begin(o.m_dLegacy), std::end(o.m_dLegacy), m_dLegacy);
    // The potential comes from the other's initial value and not its present one, so a copy taken
    // during a run begins at the start.
    m_dV = o.m_dInitialV;
    m_bZapped = o.m_bZapped;
    m_fillColour = o.m_fillColour;
    m_secondColour = o.m_secondColour;
    m_nThirdFlag = o.m_nThirdFlag;
    m_bCompartment = o.m_bCompartment;
    m_nLabelWidth = o.m_nLabelWidth;
    m_nLabelHeight = o.m_nLabelHeight;
}

bool CNetworkNeuron::IsDifferent(const CNetworkNeuron& o) const
{
    // Position, name and group count as differences here, while IsSameProperties compares none of
    // them itself.
    if (!IsSameAs(o) || x != o.x || y != o.y || name != o.name || tag != o.tag)
        return true;
    for (int i = 0; i < kTypes; ++i)
        if (!IsNearlyEqual(m_dSpontInterval[i], o.m_dSpontInterval[i], kEqualityTolerance) ||
            m_nSpontDist[i] != o.m_nSpontDist[i])
            return true;
    return !IsNearlyEqual(m_dOU, o.m_dOU, kEqualityTolerance) || m_bZapped != o.m_bZapped ||
           m_fillColour != o.m_fillColour || m_secondColour != o.m_secondColour || m_nThirdFlag != o.m_nThirdFlag ||
           m_bCompartment != o.m_bCompartment;
}

namespace {
bool SameChannel(const CVoltDepChan& a, const CVoltDepChan& b)
{
    if (a.m_strDescription != b.m_strDescription || a.m_strShortName != b.m_strShortName ||
        a.m_nKindCode != b.m_nKindCode || a.m_bBlocked != b.m_bBlocked ||
        a.m_bRequiresActivation != b.m_bRequiresActivation || a.m_bUseGHK != b.m_bUseGHK)
        return false;
    // Only the values used in the current mode are compared, so a leftover conductance in a GHK
    // channel does not make two channels differ. The flags were found equal above, so testing a's
    // is enough.
    if (!a.m_bUseGHK && (a.m_dMaxCond != b.m_dMaxCond || a.m_dEquilibrium != b.m_dEquilibrium))
        return false;
    if (a.m_bUseGHK && (a.m_dGHKInner != b.m_dGHKInner || a.m_dGHKOuter != b.m_dGHKOuter ||
                        a.m_dGHKPermeability != b.m_dGHKPermeability || a.m_nGHKValency != b.m_nGHKValency))
        return false;
    if (a.m_dFractionCa != b.m_dFractionCa || a.m_dFractionNa != b.m_dFractionNa ||
        a.m_gates.size() != b.m_gates.size())
        return false;
    // Gates are compared by value and in order; the sizes were matched above, which keeps the
    // index valid for b.
    for (size_t g = 0; g < a.m_gates.size(); ++g)
        if (!(*a.m_gates[g] == *b.m_gates[g]))
            return false;
    return true;
}
} // namespace

bool CNetworkNeuron::IsSameProperties(const CNetworkNeuron& o) const
{
    // The channel counts are compared here so that the loop at the end can index both neurons'
    // channels alike.
    if (m_dDiameter != o.m_dDiameter || m_dWorking[kCapacitance] != o.m_dWorking[kCapacitance] ||
        m_dWorking[kLeakE] != o.m_dWorking[kLeakE] || m_dInitialV != o.m_dInitialV ||
        m_bIntegrateAndFire != o.m_bIntegrateAndFire || ChannelCount() != o.ChannelCount())
        return false;
    if (!m_bIntegrateAndFire && ChannelCount() > 0 && m_dSynTriggerLevel != o.m_dSynTriggerLevel)
        return false;
    // Settings that belong to a mode are compared only when that mode is on, so values without
    // effect do not separate two neurons.
    if (m_bIntegrateAndFire &&
        (m_dWorking[kThreshold] != o.m_dWorking[kThreshold] || m_dSpikePeak != o.m_dSpikePeak ||
         m_dSpikeStrength != o.m_dSpikeStrength || m_dRelAccommodation != o.m_dRelAccommodation ||
         m_dAccommodationTau != o.m_dAccommodationTau || m_dWorking[kAhpG] != o.m_dWorking[kAhpG] ||
         m_dAhpTau != o.m_dAhpTau || m_dAhpEquilibrium != o.m_dAhpEquilibrium || m_dRefractory != o.m_dRefractory))
        return false;
    if (m_bTrackCa &&
        (m_dCaInitial != o.m_dCaInitial || m_dCaFluxFactor != o.m_dCaFluxFactor || m_dCaSeqTau != o.m_dCaSeqTau ||
         m_dCaMin != o.m_dCaMin || m_bCaPerSpike != o.m_bCaPerSpike || m_dCaChargePerSpike != o.m_dCaChargePerSpike))
        return false;
    if (m_bTrackNa) {
        if (m_dNaInitial != o.m_dNaInitial || m_dNaFluxFactor != o.m_dNaFluxFactor || m_dPumpMax != o.m_dPumpMax ||
            m_dPumpTau != o.m_dPumpTau || m_nPumpType != o.m_nPumpType || m_bNaPerSpike != o.m_bNaPerSpike ||
            m_dNaChargePerSpike != o.m_dNaChargePerSpike)
            return false;
        // Each pump type has its own parameters: type 0 the turn-on and saturation, type 1 the
        // midpoint and sensitivity, any other type its equation.
        if (m_nPumpType == 0 && (m_dPumpTurnOn != o.m_dPumpTurnOn || m_dPumpSaturation != o.m_dPumpSaturation))
            return false;
        if (m_nPumpType == 1 && (m_dPumpMid != o.m_dPumpMid || m_dPumpInvSens != o.m_dPumpInvSens))
            return false;
        if (m_nPumpType != 0 && m_nPumpType != 1 && m_strPumpEqn != o.m_strPumpEqn)
            return false;
    }
    if (m_bCompartment != o.m_bCompartment ||
        (m_bCompartment && (m_bCylinder != o.m_bCylinder || (m_bCylinder && m_dLength != o.m_dLength))))
        return false;
    if (!std::equal(std::begin(m_dSpontInterval), std::end(m_dSpontInterval), std::begin(o.m_dSpontInterval)) ||
        m_dMembraneNoise != o.m_dMembraneNoise || m_dTonicCurrent != o.m_dTonicCurrent ||
        m_bOUCurrent != o.m_bOUCurrent ||
        (m_bOUCurrent && (m_dOUCurrentSD != o.m_dOUCurrentSD || m_dOUCurrentTau != o.m_dOUCurrentTau)))
        return false;
    for (int c = 0; c < ChannelCount(); ++c)
        if (!SameChannel(*m_channels[size_t(c)], *o.m_channels[size_t(c)]))
            return false;
    return true;
}

// ---- Run ----

void CNetworkNeuron::PrepareSpontaneous(int i, double dt)
{
    CNetworkSpikingSynapse& s = m_pEnv->types->m_spikingTypes[size_t(i)];
    const DualExponential d = MakeDualExponential(s.m_dDecayTau, s.m_dRiseFraction, dt);
    // Members not named here go back to their initial values, so no conductance is carried over
    // from an earlier run.
    m_cond[i] = {
        .dualExp = s.m_bDoubleExp, .decayFactor = d.decayFactor, .riseFactor = d.riseFactor, .norm = d.peakNorm};
    StartSpontaneous(i);
    m_dBaseStrength[i] = m_dStrength[i] = m_dArea * s.m_dMaxG;
    m_dTonicSpiking[i] = m_dTonicNonSpiking[i] = 0;
    m_dGraded[i] = 0;
}

void CNetworkNeuron::StartSpontaneous(int i)
{
    const CNetworkSpikingSynapse& s = m_pEnv->types->m_spikingTypes[size_t(i)];
    const double t = m_dSpontInterval[i];
    // With the distribution flag set, the wait is 1 plus an exponential draw of mean t: t 100 and
    // a draw of 0.5 give about 70.3. Without it the wait is exactly t.
    m_dCountdown[i] = m_nSpontDist[i] ? 1.0 - t * std::log(UniformOpenZero()) : t;
    if (t > 0) {
        // An input whose type carries an ion needs that ion tracked. The flags are only switched
        // on here, never off.
        if (s.m_dFracCa > 0)
            m_bTrackCa = 1;
        if (s.m_dFracNa > 0)
            m_bTrackNa = 1;
    }
}

void CNetworkNeuron::MakeTypeRun()
{
    // The block is kept from run to run, so the array pointers into it stay valid. Its presence
    // also tells RefreshRun that the neuron has been prepared.
    if (m_typeRun)
        return;
    m_typeRun = std::make_unique<TypeRunBlock>();
    m_cond.p = m_typeRun->cond;
    TypeArray<double>* arrays[] = {&m_dBaseStrength, &m_dStrength,        &m_dCountdown,
                                   &m_dTonicSpiking, &m_dTonicNonSpiking, &m_dGraded};
    // An array added to the list without a row for it in the block fails to compile.
    static_assert(std::size(arrays) == std::extent_v<decltype(TypeRunBlock::values)>);
    for (size_t k = 0; k < std::size(arrays); ++k)
        arrays[k]->p = m_typeRun->values[k];
}

void CNetworkNeuron::PrepareRun()
{
    const double dt = Dt();
    // This must come before PrepareSpontaneous, which writes through the array pointers set here.
    MakeTypeRun();
    CBaseNeuron::PrepareRun(m_dInitialV);
    m_display = {};
    m_display.potential = m_dInitialV;
    // This sets m_dArea, by which PrepareSpontaneous scales each type's strength.
    PrepareNetworkConstants();
    m_dAhpCurrent = 0;
    for (int i = 0; i < kTypes; ++i)
        PrepareSpontaneous(i, dt);
    m_nCondTypes = m_nGradedTypes = m_nSpontTypes = 0;
    // Each type with a spontaneous input has one bit: types 0 and 2 give 5.
    for (int i = 0; i < kTypes; ++i)
        if (m_dSpontInterval[i] != 0)
            m_nSpontTypes |= 1u << i;
    m_bTonicSpiking = m_bTonicNonSpiking = 0;
    m_dGAhp = 0;
    m_bSpiked = 0;
    m_dRefractoryCountdown = 0;
    m_dTheta = m_dWorking[kThreshold];
    m_dVNew = m_dV;
    m_dCouplingCurrent = 0;
    m_bStimulated = 0;
    m_dOU = 0;
    m_dExtCurrent = 0;
    for (double& y : m_dNoiseY)
        y = 0;
    m_spikeIons = {};
    if (m_bIntegrateAndFire) {
        const double area = CalcSurfaceArea();
        const double volume = CalcVolume();
        // A zero volume gives no concentration change instead of a division by zero.
        const double perCharge = volume > 0 ? 1e6 / (volume * kFaraday) : 0.0;
        SpikeIons& ions = m_spikeIons;
        if (m_bNaPerSpike) {
            ions.na = 1;
            // The charge of a spike is delivered within one step, so halving dt doubles the
            // current. The rise multiplies by dt again and so does not depend on the step.
            ions.naCurrent = area * 1e-8 * m_dNaChargePerSpike * 1e6 / dt;
            ions.naRise = perCharge * ions.naCurrent * dt * m_dNaFluxFactor;
            m_bTrackNa = 1;
        }
        if (m_bCaPerSpike) {
            ions.ca = 1;
            ions.caCurrent = area * 1e-8 * m_dCaChargePerSpike * 1e6 / dt;
            ions.caRise = perCharge * ions.caCurrent * dt * m_dCaFluxFactor * 0.5 * 1e6;
            m_bTrackCa = 1;
        }
    }
    // This comes after the steps above because PrepareSpontaneous and the per-spike sodium can
    // both switch m_bTrackNa on.
    if (m_bTrackNa)
        m_dPumpCurrent = CalcNaPumpCurrent();
    m_releaseTypes.clear();
    m_runRect = GetDrawRect();
}

void CNetworkNeuron::PrepareNetworkConstants()
{
    const double dt = Dt();
    m_dArea = AreaFactor();
    m_dDeltaGAhp = m_dArea * m_dWorking[kAhpG];
    // The factors below are for exactly one step and must be worked out again when dt or a time
    // constant changes. A dt of 0.1 and a time constant of 10 give 0.990, which leaves about 0.010
    // for m_dAccomC.
    m_dAccom = std::exp(-dt / m_dAccommodationTau);
    m_dAccomC = 1 - m_dAccom;
    m_dAhpDecay = std::exp(-dt / m_dAhpTau);
    m_dOUa = std::exp(-dt / m_dOUCurrentTau);
    // This scale balances the decay in m_dOUa, so with unit normal draws the noise settles at the
    // set standard deviation whatever the step. With dt 0.1 and a time constant of 1 the factors
    // are 0.905 and 0.426 times that deviation.
    m_dOUb = m_dOUCurrentSD * std::sqrt(1 - std::exp(-2 * dt / m_dOUCurrentTau));
    for (int k = 0; k < 2; ++k) {
        m_dNoiseMean[k] = m_dArea * m_OU[k].average;
        m_dNoiseFactor[k] = std::exp(-dt / m_OU[k].tau);
        m_dNoiseScale[k] = std::sqrt(1 - std::exp(-2 * dt / m_OU[k].tau)) * m_dArea * m_OU[k].sd;
    }
    // The resistance is resistivity times length over the cross-section, pi times d squared.
    // Dividing by 20000 halves as well as scales, so d is a radius and half the length is used.
    // Without a cylinder the diameter serves as the length.
    const double d = m_dDiameter / 20000;
    const double length = m_bCylinder ? m_dLength : m_dDiameter;
    m_dAxialR = (length / 20000) * m_pEnv->axialResistivity / (std::numbers::pi * d * d);
}

void CNetworkNeuron::RefreshRun()
{
    if (!m_pEnv || !m_typeRun)
        return; // not prepared for a run
    CBaseNeuron::PrepareConstants();
    // The area must be fresh before the loop, since RefreshSpikingType scales the strengths by it.
    PrepareNetworkConstants();
    for (int i = 0; i < kTypes; ++i) {
        RefreshSpikingType(i);
        // A spontaneous input switched on during the run starts its countdown now; one
        // switched off stops.
        const std::uint32_t bit = 1u << i;
        // A type whose bit is already set keeps its running countdown, even if its interval has
        // changed.
        if (m_dSpontInterval[i] == 0) {
            m_nSpontTypes &= ~bit;
        } else if (!(m_nSpontTypes & bit)) {
            StartSpontaneous(i);
            m_nSpontTypes |= bit;
        }
    }
}

void CNetworkNeuron::RefreshSpikingType(int i)
{
    if (!m_pEnv || !m_typeRun)
        return;
    const CNetworkSpikingSynapse& s = m_pEnv->types->m_spikingTypes[size_t(i)];
    const DualExponential d = MakeDualExponential(s.m_dDecayTau, s.m_dRiseFraction, Dt());
    SynapticConductance& c = m_cond[i];
    if (c.dualExp != s.m_bDoubleExp) {
        // The conductance goes on from where it stands, as one decaying part.
        c.decay = c.g;
        // Since g is decay less rise, a decay of 5 and a rise of 3 become 2 and 0, and g stays 2
        // without a jump.
        c.rise = 0;
    }
    c.dualExp = s.m_bDoubleExp;
    c.riseFactor = d.riseFactor;
    c.decayFactor = d.decayFactor;
    c.norm = d.peakNorm;
    // The spontaneous input keeps its facilitation relative to its new strength.
    const double base = m_dArea * s.m_dMaxG;
    // A strength of 3 over a base of 2 becomes 6 when the base becomes 4. An old base of zero
    // gives no ratio, so the new base is taken. The old base is needed here and is replaced only
    // afterwards.
    m_dStrength[i] = m_dBaseStrength[i] != 0 ? m_dStrength[i] * (base / m_dBaseStrength[i]) : base;
    m_dBaseStrength[i] = base;
}

namespace {
// Whether the blank-separated list names the channel.
bool NamesChannel(const QString& list, const QString& name)
{
    // Whole names are matched, so a list with "NaP" does not name a channel "Na".
    return list.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(name);
}
} // namespace

void CNetworkNeuron::BuildNeuromodTargets(const std::vector<int>& modulators)
{
    auto& table = m_pEnv->types->m_neuromodTypes;
    // The lists are emptied before they are filled, or a second call would apply each modulator
    // twice.
    m_multipliers.Clear();
    for (int i = 0; i < kTypes; ++i) {
        if (m_dSpontInterval[i] == 0)
            continue;
        // Type letters start at a, so type 2 is looked for as c. The multiplier's address is
        // stored, so a later change of its value is seen without binding again, as long as the
        // table's entries stay where they are.
        for (int m : modulators)
            if (table[size_t(m)].m_strSpikingTargets.contains(QLatin1Char(char('a' + i))))
                m_multipliers.Add(i, &table[size_t(m)].m_dMultiplier);
    }
    const auto bind = [&](std::vector<const double*>& factors, const QString& mnemonic) {
        factors.clear();
        for (int m : modulators)
            if (NamesChannel(table[size_t(m)].m_strChannelTargets, mnemonic))
                factors.push_back(&table[size_t(m)].m_dMultiplier);
    };
    for (const auto& channel : m_channels)
        bind(channel->m_modulationFactors, channel->m_strShortName);
    // The pump is named in the channel list like a channel, under the fixed name Pmp.
    bind(m_pumpBlockFactors, QStringLiteral("Pmp"));
}

double CNetworkNeuron::CouplingPotential() const
{
    // An integrate-and-fire neuron that has spiked presents its spike peak here, as m_dV is not
    // read in that state.
    return m_bIntegrateAndFire && m_bSpiked ? m_dSpikePeak : m_dV;
}

bool CNetworkNeuron::DrawsNoise() const
{
    return m_bOUCurrent || m_OU[0].active || m_OU[1].active || m_dMembraneNoise > 0;
}

bool CNetworkNeuron::DrawsInStep() const
{
    // A spontaneous input counts even when its interval is fixed, so true does not prove that a
    // random number will be drawn.
    return DrawsNoise() || m_nSpontTypes != 0;
}

bool CNetworkNeuron::SynapsesCarry(bool ca) const
{
    const SynapseTypeTables* types = m_pEnv->types;
    if (!types)
        return false;
    const auto carries = [ca](const auto& type) { return (ca ? type.m_dFracCa : type.m_dFracNa) > 0; };
    if (m_pEnv->inputs) {
        std::vector<SynapseInput> inputs;
        m_pEnv->inputs->GetInputs(*this, inputs);
        for (const SynapseInput& in : inputs) {
            // Types out of range are passed over before they can index the tables.
            if (in.type < 0 || in.type >= kTypes)
                continue;
            const size_t t = size_t(in.type);
            // The kind picks the table, and inputs of any other kind, such as electrical ones, are
            // not looked up.
            if ((in.kind == 0 && carries(types->m_spikingTypes[t])) ||
                (in.kind == 1 && carries(types->m_nonSpikingTypes[t])))
                return true;
        }
    }
    for (int i = 0; i < kTypes; ++i) {
        const CNetworkSpikingSynapse& s = types->m_spikingTypes[size_t(i)];
        // A spontaneous input whose drug factor is zero does not count as a carrier.
        if (m_dSpontInterval[i] != 0 && s.m_dDrugFactor != 0 && carries(s))
            return true;
    }
    return false;
}

int CNetworkNeuron::CarriesNa()
{
    // The base class is asked first, so the inputs are gathered only when it finds no carrier. The
    // or binds before the conditional, so the result is 1 when either one finds sodium.
    return CBaseNeuron::CarriesNa() || SynapsesCarry(false) ? 1 : 0;
}

int CNetworkNeuron::CarriesCa()
{
    return CBaseNeuron::CarriesCa() || SynapsesCarry(true) ? 1 : 0;
}
