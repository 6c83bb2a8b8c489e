/*
 * Computes a neuron's membrane currents, ion concentrations and equilibrium potentials, and
 * manages the parameters behind them. SelectWorkingValues picks mean or randomly varied values,
 * which PrepareConstants turns into whole-cell totals, so it has to run first. PrepareRun then
 * sets the starting state and prepares each channel. In a step, SumChannelCurrents moves the gates
 * and adds up currents, and StepIonPools uses the Ca and Na parts to move the concentrations. The
 * extracellular concentrations and the switches for variable potentials are globals shared by all
 * neurons.
 */
#include "membrane/BaseNeuron.h"

#include "membrane/MembraneSupport.h"
#include "membrane/UserEquations.h"
#include "platform/Ui.h"

#include <cmath>
#include <numbers>

std::int32_t ECaVariable = 0;
std::int32_t ENaVariable = 0;
double ExtracellularNa = 450;
double ExtracellularCa = 3;
// The maximum comes before the minimum here, 1e8 and then 1e-5, the reverse of the order in the
// dialog's parameter rows.
CNumericSpinProps ExtracellularCaSpinProps(0.1, 1e8, 1e-5, "%lg");

namespace {

constexpr double kPi = std::numbers::pi;
// Forward Euler can drive Ca to zero or below; its logarithm needs a positive value.
constexpr double kCaFloor = 1e-6; // nM
constexpr double kNaFloor = 0.1;  // mM
// Concentrations from a file may be zero: keep the logarithm finite.
constexpr double kLogFloor = 1e-300;

double LogRatio(double outer, double inner)
{
    // With 0 outside and 100 inside this gives ln(1e-300 / 100), about -695: extreme, but finite.
    return std::log(std::max(outer, kLogFloor) / std::max(inner, kLogFloor));
}

double Clamped(double value, const CNumericSpinProps& limits)
{
    // A not-a-number fails both comparisons and passes through unchanged.
    if (value > limits.m_dMax)
        return limits.m_dMax;
    if (value < limits.m_dMin)
        return limits.m_dMin;
    return value;
}

} // namespace

const BaseNeuronRecords& CBaseNeuron::DefaultRecords()
{
    // One constant set, made at the first call, serves as the starting point for every neuron's
    // records.
    static const BaseNeuronRecords records;
    return records;
}

CBaseNeuron::CBaseNeuron()
{
    // The members start at the defaults SetDefaults gives: only what they cannot hold is
    // made here (a network file makes a thousand neurons and reads over them).
    CompilePumpEquation();
    ApplyRandomVariation();
}

// The flag marks that this constructor has not drawn the varied values, unlike the default one.
CBaseNeuron::CBaseNeuron(ReadOver) : m_bDrawsPending(true)
{
    // The default pump equation needs no parser, and the read builds the one it gives.
}

CBaseNeuron::~CBaseNeuron()
{
    DeleteAllChannels();
}

int CBaseNeuron::CarriesNa()
{
    // One channel with a sodium fraction is enough, even if it is blocked at the moment.
    for (const auto& channel : m_channels)
        if (channel->m_dFractionNa > 0)
            return 1;
    return 0;
}

int CBaseNeuron::CarriesCa()
{
    for (const auto& channel : m_channels)
        if (channel->m_dFractionCa > 0)
            return 1;
    return 0;
}

void CBaseNeuron::SetDefaults()
{
    // The parameters and records must be reset before the last two calls: the pump equation is
    // compiled from the new text, and the draws use the new means and limits. The channels stay,
    // and their conductances are drawn again.
    static_cast<BaseNeuronParams&>(*this) = BaseNeuronParams();
    m_records = SharedSpinRecords<BaseNeuronRecords>(DefaultRecords());
    m_dCa = 100;
    m_dNa = 50;
    m_bTrackCa = 1;
    m_bTrackNa = 1;
    m_dECa = 0;
    m_dENa = 0;
    // A placeholder until PrepareConstants computes the range from the pump's turn-on and
    // saturation levels.
    m_dPumpLinearRange = -1;
    CompilePumpEquation();
    ApplyRandomVariation();
}

CVoltDepChan* CBaseNeuron::AddFastNaChannel()
{
    auto channel = std::make_unique<CVoltDepChan>();
    channel->m_strDescription = QStringLiteral("Another fast Na channel");
    channel->AddGate()->SetStandardHHm();
    channel->AddGate()->SetStandardHHh();
    m_channels.push_back(std::move(channel));
    // The neuron keeps ownership; the pointer ends with DeleteAllChannels, which CopyFrom also
    // calls.
    return m_channels.back().get();
}

void CBaseNeuron::DeleteAllChannels()
{
    m_channels.clear();
}

void CBaseNeuron::CopyFrom(const CBaseNeuron& s)
{
    // The varied values are drawn afresh below; the spin records stay this neuron's own.
    static_cast<BaseNeuronParams&>(*this) = s;
    // The parser cannot be taken from the source, because its variables point at that neuron's own
    // voltage and concentrations.
    CompilePumpEquation();
    // The source must be another neuron: copying from itself would clear the channels before they
    // are read.
    DeleteAllChannels();
    for (const auto& channel : s.m_channels)
        m_channels.push_back(std::make_unique<CVoltDepChan>(*channel));
    ApplyRandomVariation();
}

bool CBaseNeuron::IsNearlyEqual(double a, double b, double tolerance)
{
    return ::IsNearlyEqual(a, b, tolerance);
}

namespace {
// The double parameters outside the varied groups, as IsSameAs compares them.
constexpr double CBaseNeuron::*kComparedDoubles[] = {
    &CBaseNeuron::m_dNeuronFactor,     &CBaseNeuron::m_dDiameter,
    &CBaseNeuron::m_dNaChargePerSpike, &CBaseNeuron::m_dCaChargePerSpike,
    &CBaseNeuron::m_dLength,           &CBaseNeuron::m_dRefractory,
    &CBaseNeuron::m_dRelAccommodation, &CBaseNeuron::m_dAccommodationTau,
    &CBaseNeuron::m_dAhpEquilibrium,   &CBaseNeuron::m_dAhpTau,
    &CBaseNeuron::m_dSpikePeak,        &CBaseNeuron::m_dSpikeStrength,
    &CBaseNeuron::m_dSynTriggerLevel,  &CBaseNeuron::m_dTonicCurrent,
    &CBaseNeuron::m_dOUCurrentSD,      &CBaseNeuron::m_dOUCurrentTau,
    &CBaseNeuron::m_dMembraneNoise,    &CBaseNeuron::m_dInitialV,
    &CBaseNeuron::m_dCaInitial,        &CBaseNeuron::m_dCaFluxFactor,
    &CBaseNeuron::m_dCaSeqTau,         &CBaseNeuron::m_dCaMin,
    &CBaseNeuron::m_dNaFluxFactor,     &CBaseNeuron::m_dNaInitial,
    &CBaseNeuron::m_dPumpMax,          &CBaseNeuron::m_dPumpMid,
    &CBaseNeuron::m_dPumpInvSens,      &CBaseNeuron::m_dPumpTurnOn,
    &CBaseNeuron::m_dPumpSaturation,   &CBaseNeuron::m_dPumpTau,
};
} // namespace

// Doubles are compared within kEqualityTolerance, flags and the equation text exactly. Channels
// and spin records are not compared. A new double parameter counts only once it is added to
// kComparedDoubles.
bool CBaseNeuron::IsSameAs(const CBaseNeuron& o) const
{
    // The varied values are random draws: two copies of one neuron differ in them.
    const auto near = [](double a, double b) { return ::IsNearlyEqual(a, b, kEqualityTolerance); };
    for (int i = 0; i < kVariedCount; ++i)
        if (!near(m_dWorking[i], o.m_dWorking[i]) || !near(m_dMean[i], o.m_dMean[i]) ||
            !near(m_dVariation[i], o.m_dVariation[i]) || m_bVary[i] != o.m_bVary[i])
            return false;
    for (int g = 0; g < 2; ++g)
        if (m_OU[g].active != o.m_OU[g].active || !near(m_OU[g].equilibrium, o.m_OU[g].equilibrium) ||
            !near(m_OU[g].average, o.m_OU[g].average) || !near(m_OU[g].sd, o.m_OU[g].sd) ||
            !near(m_OU[g].tau, o.m_OU[g].tau))
            return false;
    for (double CBaseNeuron::*field : kComparedDoubles)
        if (!near(this->*field, o.*field))
            return false;
    return m_bIntegrateAndFire == o.m_bIntegrateAndFire && m_bNaPerSpike == o.m_bNaPerSpike &&
           m_bCaPerSpike == o.m_bCaPerSpike && m_bCylinder == o.m_bCylinder && m_nCompartment == o.m_nCompartment &&
           m_bOUCurrent == o.m_bOUCurrent && m_nPumpType == o.m_nPumpType && m_strPumpEqn == o.m_strPumpEqn;
}

double BaseNeuronParams::CalcSurfaceArea() const
{
    // Only the side of the cylinder, without its ends. With length equal to diameter it matches
    // the sphere: a diameter of 10 gives about 314.16 either way.
    if (m_bCylinder)
        return kPi * m_dDiameter * m_dLength;
    const double r = m_dDiameter / 2;
    return 4 * kPi * r * r;
}

double BaseNeuronParams::CalcVolume() const
{
    // For a diameter of 10, the sphere has about 523.6 and a cylinder of length 10 about 785.4.
    const double r = m_dDiameter / 2;
    if (m_bCylinder)
        return kPi * r * r * m_dLength;
    return 4 * kPi * r * r * r / 3;
}

// ---- Run ----

void CBaseNeuron::SetNernstPotentials()
{
    // Extracellular calcium is in mM and m_dCa in nM, hence the 1e6. Sodium is in mM on both sides
    // and needs no factor: 450 over 50 gives ln 9, about 2.197.
    m_dECa = LogRatio(ExtracellularCa * 1e6, m_dCa) * kRTOver2F;
    m_dENa = LogRatio(ExtracellularNa, m_dNa) * kRTOverF;
}

void CBaseNeuron::PrepareConstants()
{
    // The per-area parameters below are all multiplied by this one value, so the totals share the
    // same scaling.
    const double area = CalcSurfaceArea() * 1e-8 * 1000;
    // A cell without volume has no concentrations to change.
    const double volume = CalcVolume();
    const double fluxBase = volume > 0 ? 1e6 / (volume * kFaraday) : 0.0;
    m_dCaFlux = fluxBase * 0.5 * m_dCaFluxFactor;
    // Kept as a reciprocal so that StepIonPools multiplies instead of dividing; the time constant
    // must not be 0.
    m_dInvSeqTau = 1 / m_dCaSeqTau;
    m_dNaFlux = fluxBase * m_dNaFluxFactor;
    // The pump moves three sodium ions out for each net charge it carries, so its current counts
    // three times in the sodium balance.
    m_dNaFlux3 = 3 * m_dNaFlux;

    m_dTotalPumpMax = area * m_dPumpMax;
    m_dPumpLinearRange = m_dPumpSaturation - m_dPumpTurnOn;
    m_dTotalLeakG = area * m_dWorking[kLeakG];
    m_dTotalCap = area * m_dWorking[kCapacitance];
    m_dLeakGxE = m_dTotalLeakG * m_dWorking[kLeakE];
    for (const auto& channel : m_channels) {
        // m_dMaxCond is the value SelectWorkingValues chose, mean or varied.
        channel->m_dTotalConductance = area * channel->m_dMaxCond;
        channel->m_dTotalPermeability = area * channel->m_dGHKPermeability;
    }
}

int CBaseNeuron::PrepareRun(double initialV)
{
    // The order matters from here on: the leak current needs the totals, the Nernst potentials
    // need the starting concentrations, and the channels need both potentials.
    PrepareConstants();
    m_dPumpScale = 1.0;
    m_dExtraCurrent = 0;
    m_dPumpCurrent = 0;
    m_dV = initialV;
    m_dCa = std::max(m_dCaInitial, kCaFloor);
    m_dNa = m_dNaInitial;

    // The potential follows the concentration only if the global switch is on and some channel
    // carries the ion; otherwise it keeps its starting value for the whole run.
    m_bVaryECa = ECaVariable ? CarriesCa() : 0;
    m_bVaryENa = ENaVariable ? CarriesNa() : 0;

    m_dGHKCurrent = 0;
    m_dLeakCurrent = (m_dV - m_dWorking[kLeakE]) * m_dTotalLeakG;

    SetNernstPotentials();

    // Cleared first, because PrepareChannel only ever sets these flags and adds to these sums.
    m_bTrackCa = 0;
    m_bTrackNa = 0;
    m_dCaCurrent = 0;
    m_dNaCurrent = 0;

    double channelSum = 0;
    int result = 1;
    // A failing channel sets the result to 0 and adds no current, but the remaining channels are
    // still prepared.
    for (const auto& channel : m_channels)
        PrepareChannel(*channel, channelSum, result);
    // Spikes can bring in sodium without any sodium channel. The pump also depends on this flag,
    // as StepIonPools runs it only while sodium is tracked.
    if (m_bNaPerSpike)
        m_bTrackNa = 1;
    m_dTotalCurrent = channelSum + m_dLeakCurrent;
    return result;
}

void CBaseNeuron::PrepareChannel(CVoltDepChan& channel, double& channelSum, int& result)
{
    if (channel.m_dFractionCa > 0)
        m_bTrackCa = 1;
    if (channel.m_dFractionNa > 0)
        m_bTrackNa = 1;
    channel.m_bCarriesCaOrNa = channel.m_dFractionCa > 0 || channel.m_dFractionNa > 0 ? 1 : 0;
    for (const auto& gate : channel.m_gates) {
        // Steady state comes before the current, which depends on the gate values.
        if (!gate->SetSteadyState(m_dV, m_dCa, m_dNa)) {
            result = 0;
            return;
        }
    }
    if (channel.m_bUseGHK) {
        // The GHK constants first: the current below depends on them.
        const std::int32_t z = channel.m_nGHKValency;
        channel.m_dZFoverRT = z * kFOverRT;
        channel.m_dGHKFactor = z * kFaraday * channel.m_dZFoverRT;
        if (channel.m_dFractionCa > 0) {
            // Both sides end in mol/cm³: 100 nM inside becomes 1e-10 and 3 mM outside becomes
            // 3e-6. A channel with both fractions is treated as a calcium channel.
            channel.m_dInnerConc = m_dCaInitial * 1e-12;
            channel.m_dOuterConc = ExtracellularCa * 1e-6;
        } else if (channel.m_dFractionNa > 0) {
            channel.m_dInnerConc = m_dNaInitial * 1e-6;
            channel.m_dOuterConc = ExtracellularNa * 1e-6;
        } else {
            // A channel for neither ion brings its own concentrations, given in mM.
            channel.m_dInnerConc = channel.m_dGHKInner * 1e-6;
            channel.m_dOuterConc = channel.m_dGHKOuter * 1e-6;
        }
        // The potential at which the GHK current is zero, with the constant of that current.
        channel.m_dGHKEquilibrium = z != 0 ? kRTOverF * LogRatio(channel.m_dOuterConc, channel.m_dInnerConc) / z : 0.0;
    }
    channel.Compute(*this);
    channelSum += channel.m_dCurrent;
    // Here the GHK current is counted in the channel sum as well; StepChannel keeps it out of the
    // sums it is given.
    if (channel.m_bUseGHK)
        m_dGHKCurrent += channel.m_dCurrent;
}

// The channel's step is defined here, beside the neuron's step that compiles it inline.
double CVoltDepChan::Compute(CBaseNeuron& neuron)
{
    // For callers without the gate product at hand; StepChannel has already built it and calls
    // ComputeFromGates directly.
    return ComputeFromGates(neuron, GateProduct());
}

// Stores the channel's conductance and current and returns conductance times equilibrium
// potential, the term StepChannel adds to sumGE.
double CVoltDepChan::ComputeFromGates(CBaseNeuron& neuron, double gates)
{
    if (m_bBlocked) {
        m_dConductance = 0;
        m_dCurrent = 0;
        return 0;
    }
    if (m_bUseGHK)
        return ComputeGHK(neuron, gates);

    double g = m_dTotalConductance * gates;
    g *= m_dUnblockedFraction;
    g *= ModulationProduct();
    m_dConductance = g;
    const double v = neuron.m_dV;
    const double e = m_dEquilibrium;
    // Without Ca or Na the whole conductance has a single equilibrium potential.
    if (!m_bCarriesCaOrNa) {
        m_dCurrent = (v - e) * g;
        return e * g;
    }
    const double gCa = m_dFractionCa > 0 ? m_dFractionCa * g : 0.0;
    const double gNa = m_dFractionNa > 0 ? m_dFractionNa * g : 0.0;
    const double iCa = (v - neuron.m_dECa) * gCa;
    const double iNa = (v - neuron.m_dENa) * gNa;
    // These add up over the channels, so they must be zero before the first channel of a step.
    neuron.m_dCaCurrent += iCa;
    neuron.m_dNaCurrent += iNa;
    // Each ion's share is driven by its own potential and the rest by the channel's. With g 10, a
    // Ca fraction of 0.1, v 0, e -50 and E Ca 120, the current is 50 * 9 - 120 * 1 = 330. The
    // value returned below is -50 * 9 + 120 * 1 = -330, so v * g minus it gives the same 330.
    m_dCurrent = (v - e) * (g - gCa - gNa) + iCa + iNa;
    return e * (g - gCa - gNa) + neuron.m_dECa * gCa + neuron.m_dENa * gNa;
}

// Flattened: the channels' and gates' steps are most of a neuron's step, and the compiler
// would otherwise call the channel's out of line.
[[gnu::flatten]] int CBaseNeuron::SumChannelCurrents(double* sumGE, double* sumI, double* sumG, double dt)
{
    // The sums in locals: through the pointers, every store would oblige the compiler to
    // read the neuron's values again.
    double ge = *sumGE;
    double current = *sumI;
    double g = *sumG;
    int ok = 1;
    m_dGHKCurrent = 0;
    // All standard gates get their kinetics before any channel is stepped. The array is shared
    // across the channels, with one slot for each index up to kHHn, all null at the start.
    const CChanGate* done[CChanGate::kHHn + 1] = {};
    for (const auto& channel : m_channels)
        for (const auto& gate : channel->m_gates)
            if (gate->StepsStandard())
                gate->StandardKinetics(dt, m_dV, done);
    for (const auto& channel : m_channels)
        if (!StepChannel(*channel, dt, ge, current, g)) {
            // The sums gathered so far are still written back, so a caller has to test the result
            // before using them.
            ok = 0;
            break;
        }
    *sumGE = ge;
    *sumI = current;
    *sumG = g;
    return ok;
}

int CBaseNeuron::StepChannel(CVoltDepChan& channel, double dt, double& sumGE, double& sumI, double& sumG)
{
    double gates = 1.0;
    for (const auto& gate : channel.m_gates) {
        // Standard gates only move here, as their kinetics were worked out in SumChannelCurrents;
        // other gates do all their work in Advance.
        if (!(gate->StepsStandard() ? gate->MoveStandard() : gate->Advance(dt, m_dV, m_dCa, m_dNa)))
            return 0;
        // An m gate at 0.5 with exponent 3 and an h gate at 0.6 with exponent 1 give 0.125 * 0.6 =
        // 0.075.
        gates *= IntPower(gate->m_dValue, gate->m_nExponent);
    }
    const double channelGE = channel.ComputeFromGates(*this, gates);
    if (channel.m_bUseGHK) {
        // A GHK current is not linear in voltage and has no fixed conductance and potential to
        // add, so it is summed apart.
        m_dGHKCurrent += channel.m_dCurrent;
    } else {
        sumGE += channelGE;
        sumI += channel.m_dCurrent;
        sumG += channel.m_dConductance;
    }
    return 1;
}

void StepIonPools(IonPoolRun& pools, const BaseNeuronParams& params, const NaPumpBindings& pump, double dt)
{
    if (pools.m_bTrackCa) {
        // Inward current is negative, so the minus sign makes it raise the concentration, while
        // the second term pulls back to m_dCaMin. With no current, Ca 200, minimum 100, time
        // constant 10 and dt 0.01, the change is 0.01 * -100 * 0.1 = -0.1.
        pools.m_dCa +=
            dt * (-pools.m_dCaFlux * pools.m_dCaCurrent - (pools.m_dCa - params.m_dCaMin) * pools.m_dInvSeqTau);
        if (!(pools.m_dCa >= kCaFloor)) // also a not-a-number
            pools.m_dCa = kCaFloor;
    }
    if (pools.m_bTrackNa) {
        const double target = NaPumpCurrent(pools, params, pump);
        // A time constant of 0 means the pump follows its target at once; the other branch would
        // divide by it.
        if (params.m_dPumpTau == 0)
            pools.m_dPumpCurrent = target;
        else
            pools.m_dPumpCurrent += (target - pools.m_dPumpCurrent) * dt / params.m_dPumpTau;
        // Uses the pump current just updated above, not that of the previous step.
        pools.m_dNa += dt * (-pools.m_dNaFlux * pools.m_dNaCurrent - pools.m_dNaFlux3 * pools.m_dPumpCurrent);
        if (!(pools.m_dNa >= kNaFloor))
            pools.m_dNa = kNaFloor;
    }
    // Comes after the concentrations, so the potentials match the new values.
    if (pools.m_bVaryECa)
        pools.m_dECa = LogRatio(ExtracellularCa * 1e6, pools.m_dCa) * kRTOver2F;
    if (pools.m_bVaryENa)
        pools.m_dENa = LogRatio(ExtracellularNa, pools.m_dNa) * kRTOverF;
}

double NaPumpCurrent(const IonPoolRun& pools, const BaseNeuronParams& params, const NaPumpBindings& pump)
{
    // This also silences a user equation, whatever it would evaluate to.
    if (pools.m_dTotalPumpMax == 0)
        return 0;
    double s = pools.m_dPumpScale;
    // The factors are read through pointers at every call, so a change in a block takes effect at
    // once.
    for (const double* factor : pump.m_pumpBlockFactors)
        s *= *factor;
    const double na = pools.m_dNa;
    switch (params.m_nPumpType) {
    case 0:
        if (na <= params.m_dPumpTurnOn)
            return 0;
        if (na >= params.m_dPumpSaturation)
            return s * pools.m_dTotalPumpMax;
        // With turn-on 10 and saturation 30, sodium at 20 gives half the maximum. If saturation is
        // not above turn-on, one of the two tests above has already returned, so the range is
        // never 0 here.
        return s * pools.m_dTotalPumpMax * (na - params.m_dPumpTurnOn) / pools.m_dPumpLinearRange;
    case 1:
        return s * pools.m_dTotalPumpMax / (1 + std::exp(ExpArgument(params.m_dPumpMid - na, params.m_dPumpInvSens)));
    case 2:
        if (!pump.m_pPumpParser)
            return 0; // the equation "0"
        try {
            // The maximum is not applied here; an equation that should depend on it must use the
            // variable m.
            return s * pump.m_pPumpParser->Eval();
        } catch (const mu::ParserError&) {
            return 0; // the compiled expression was checked; nothing is expected here
        }
    default:
        return 0;
    }
}

void CBaseNeuron::BuildPumpParser()
{
    // The default, as nearly every neuron of a file holds it, is found without trimming.
    const QLatin1String zero("0");
    if (m_strPumpEqn == zero || m_strPumpEqn.trimmed() == zero) {
        // No parser stands for the equation "0", which NaPumpCurrent answers with 0.
        m_pPumpParser.reset();
        return;
    }
    auto parser = std::make_unique<mu::Parser>();
    // The variables are bound by address, so each evaluation sees the current state. The parser
    // therefore belongs to this one neuron.
    DefineExtraParserFunctions(*parser, {{QStringLiteral("v"), &m_dV},
                                         {QStringLiteral("c"), &m_dCa},
                                         {QStringLiteral("Ca"), &m_dCa},
                                         {QStringLiteral("Na"), &m_dNa},
                                         {QStringLiteral("n"), &m_dNa},
                                         {QStringLiteral("m"), &m_dTotalPumpMax}});
    // Works on the local parser: if it throws, the neuron's previous parser is left in place.
    CompileExpression(*parser, m_strPumpEqn);
    m_pPumpParser = std::move(parser);
}

void CBaseNeuron::CompilePumpEquation()
{
    try {
        BuildPumpParser();
    } catch (const mu::ParserError& e) {
        AfxMessageBox(ParserMessage(e), MB_OK);
    }
}

// ---- Random variation ----

void CBaseNeuron::ApplyRandomVariation()
{
    // The variation is a fraction of the mean: mean 2, variation 0.1 and a draw of 1.5 give 2 + 2
    // * 1.5 * 0.1 = 2.3, then held within the spin limits. Values are drawn whether or not a
    // parameter is set to vary; SelectWorkingValues decides which are used.
    const auto vary = [this](int param, double scale, int record) {
        const double z = DrawStandardNormal();
        m_dVaried[param] = Clamped(m_dMean[param] + scale * z * m_dVariation[param], Records().m_spinProps[record]);
    };
    vary(kLeakG, m_dMean[kLeakG], kSpinLeakG);
    // The size of the mean sets the scale, so a positive draw raises a negative potential: -60
    // with variation 0.05 and a draw of 1 gives -57.
    vary(kLeakE, std::fabs(m_dMean[kLeakE]), kSpinLeakE);
    vary(kCapacitance, m_dMean[kCapacitance], kSpinCapacitance);
    vary(kAhpG, m_dMean[kAhpG], kSpinAhpG);
    vary(kThreshold, m_dMean[kThreshold], kSpinThreshold);
    for (const auto& channel : m_channels) {
        const double z = DrawStandardNormal();
        const double g = channel->m_dMeanMaxCond;
        channel->m_dVariedMaxCond = Clamped(g + g * z * channel->m_dCondVariation, channel->m_spinMaxCond);
    }
}

int CBaseNeuron::HasVariedParameters() const
{
    // Only the switches count; a parameter switched on with a variation of 0 is still reported.
    for (std::int32_t vary : m_bVary)
        if (vary)
            return 1;
    for (const auto& channel : m_channels)
        if (channel->m_bVaryCond)
            return 1;
    return 0;
}

// Draws nothing itself: it chooses between the mean and the last value from ApplyRandomVariation.
// A parameter varies only if its own switch and randomise are both set; the result tells whether
// any did.
int CBaseNeuron::SelectWorkingValues(int randomise)
{
    int anyVaried = 0;
    for (int i = 0; i < kVariedCount; ++i) {
        const bool varied = m_bVary[i] && randomise;
        m_dWorking[i] = varied ? m_dVaried[i] : m_dMean[i];
        anyVaried |= varied ? 1 : 0;
    }
    for (const auto& channel : m_channels) {
        const bool varied = channel->m_bVaryCond && randomise;
        channel->m_dMaxCond = varied ? channel->m_dVariedMaxCond : channel->m_dMeanMaxCond;
        anyVaried |= varied ? 1 : 0;
    }
    return anyVaried;
}

void CBaseNeuron::ReportImpossiblePotential()
{
    // Only tells the user; stopping the run is up to the caller.
    AfxMessageBox(QStringLiteral("The calculation has generated an impossible membrane potential "
                                 "(not-a-number).\nMaybe try reducing the integration step size (or make model "
                                 "more realistic)."),
                  MB_OK | MB_ICONERROR);
}
