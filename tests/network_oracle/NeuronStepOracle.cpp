/*
 * Advances one network neuron by a time step on its own fields, then tests it for a spike. Step
 * gathers noise, spontaneous, synaptic, graded, channel and tonic input as conductances,
 * conductance-times-equilibrium sums and currents, and turns them into m_dVNew. DetectSpike must
 * follow: it compares m_dVNew with the old m_dV, commits it and sets m_bSpiked, which the next
 * Step reads for the after-hyperpolarisation. Random draws are taken in a fixed order, so moving
 * one changes the values that later draws get.
 */
#include "NeuronStepOracle.h"

#include "membrane/MembraneSupport.h"
#include "membrane/UserEquations.h"
#include "models/network/core/NetworkData.h"
#include "models/network/core/NetworkNeuron.h"
#include "models/network/core/NetworkRun.h"
#include "models/network/core/SynapseTables.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace networkoracle {

namespace {
// The noise is a decaying state with a fresh normal draw added each step. Step calls this before
// its zap test, so a zapped neuron's noise goes on and keeps using draws.
double AddNoiseCurrent(CNetworkNeuron& n, double current)
{
    if (!n.m_bOUCurrent)
        return current;
    n.m_dOU = n.m_dOUa * n.m_dOU + n.m_dOUb * DrawStandardNormal();
    return current + n.m_dOU;
}

void AddConductanceNoise(CNetworkNeuron& n, double& g, double& ge)
{
    for (int k = 0; k < 2; ++k) {
        if (!n.m_OU[k].active)
            continue;
        n.m_dNoiseY[k] = n.m_dNoiseFactor[k] * n.m_dNoiseY[k] + n.m_dNoiseScale[k] * DrawStandardNormal();
        // Only the conductance is clamped, not the state behind it: with a state of -0.3 and a
        // mean of 0.1 the step gets 0, and the state goes on from -0.3.
        const double c = std::max(0.0, n.m_dNoiseY[k] + n.m_dNoiseMean[k]);
        g += c;
        ge += c * n.m_OU[k].equilibrium;
    }
}

// A spike of an HH-type neuron is a rise through the trigger level: the noise is kept
// only below it, so that it fires no spike of its own.
double AddMembraneNoise(const CNetworkNeuron& n, double vNew)
{
    if (!(n.m_dMembraneNoise > 0))
        return vNew;
    const double v = vNew + n.m_dMembraneNoise * (2 * DrawCanonical() - 1);
    // The draw is used up even when its result is refused. With a trigger level of -20, a noisy
    // -21.5 is kept, while -20.5 is dropped for the noiseless value.
    return n.m_bIntegrateAndFire || v + 1.0 < n.m_dSynTriggerLevel ? v : vNew;
}

// Returns true on the step an input arrives, and only then sets g. Facilitation decays on each
// call, before the countdown is looked at, so it also fades between arrivals.
bool StepSpontaneousInput(CNetworkNeuron& n, int i, double& g)
{
    const NetworkNeuronEnv& env = n.Env();
    const CNetworkSpikingSynapse& s = env.types->m_spikingTypes[size_t(i)];
    const double x0 = n.m_dBaseStrength[i];
    double& x = n.m_dStrength[i];
    if (s.m_dRelFacil != 1.0)
        x = x0 + (x - x0) * s.m_dFacilDecay;
    if (n.m_dCountdown[i] > 0) {
        n.m_dCountdown[i] -= env.dt;
        return false;
    }
    const bool arrives = !env.synapsesOff && x > 0;
    // With synapses off nothing arrives, yet the strength still facilitates and the next interval
    // is still drawn below, so the timing runs on.
    if (arrives) {
        double product = 1.0;
        for (const double* m : n.m_multipliers[i])
            product *= *m;
        g = s.m_dDrugFactor * x * product;
    }
    x += x0 * (s.m_dRelFacil - 1);
    const double t = n.m_dSpontInterval[i];
    // A random interval is exponential with mean t, by inversion: a draw of 0.5 and t = 10 give
    // about 6.93. It is held to at least two steps.
    const double next = n.m_nSpontDist[i] ? std::max(2 * env.dt, -t * std::log(1 - DrawCanonical())) : t;
    // The arriving step counts as one of the interval: with dt = 1 and an interval of 10 the
    // countdown starts at 9, nine calls use it up and the tenth delivers.
    n.m_dCountdown[i] = next - env.dt;
    return arrives;
}

// The record belongs to the synapse type, not to the neuron, so releases by neurons sharing the
// type tables add up in it.
void ReleaseNeuromodulators(const CNetworkNeuron& n)
{
    for (int m : n.m_releaseTypes) {
        CNetworkNeuromodSynapse& mod = n.Env().types->m_neuromodTypes[size_t(m)];
        if (!mod.m_bDoubleExp) {
            mod.m_dReleased += 1.0;
            continue;
        }
        mod.m_dRiseComponent += mod.m_dPeakNorm;
        mod.m_dDecayComponent += mod.m_dPeakNorm;
        mod.m_dReleased = mod.m_dDecayComponent - mod.m_dRiseComponent;
        // Both components rise by the same amount, so a first spike leaves their difference at 0;
        // the tiny value keeps the release distinguishable from none.
        if (mod.m_dReleased == 0)
            mod.m_dReleased = DBL_MIN;
    }
}

// Inward current is negative here, hence the subtraction. The currents last until the next Step
// zeroes them; the concentration rises stay.
void AddSpikeIons(CNetworkNeuron& n)
{
    if (n.m_bNaPerSpike) {
        n.m_dNaCurrent -= n.m_spikeIons.naCurrent;
        n.m_dNa += n.m_spikeIons.naRise;
    }
    if (n.m_bCaPerSpike) {
        n.m_dCaCurrent -= n.m_spikeIons.caCurrent;
        n.m_dCa += n.m_spikeIons.caRise;
    }
}

// Splits g by ion: g = 10 with fractions 0.1 and 0.2 gives 1 to calcium, 2 to sodium and 7 to the
// type's own equilibrium e. sumG takes the whole 10, and the ion currents use the potential at the
// start of the step.
void AddChemical(CNetworkNeuron& n, double g, double e, double fracCa, double fracNa, double& sumG, double& sumGE)
{
    sumG += g;
    if (fracCa <= 0 && fracNa <= 0) {
        sumGE += g * e;
        return;
    }
    const double gCa = fracCa > 0 ? fracCa * g : 0.0;
    const double gNa = fracNa > 0 ? fracNa * g : 0.0;
    n.m_dCaCurrent += (n.m_dV - n.m_dECa) * gCa;
    n.m_dNaCurrent += (n.m_dV - n.m_dENa) * gNa;
    sumGE += n.m_dECa * gCa + n.m_dENa * gNa + (g - gCa - gNa) * e;
}

// g is a copy, so voltage dependence shapes this step's input without altering the conductance
// stored in the neuron.
void AddSpikingInput(CNetworkNeuron& n, CNetworkSpikingSynapse& type, double g, double& sumG, double& sumGE)
{
    if (type.m_bVoltDep)
        type.ApplyVoltageDependence(g, n.CouplingPotential());
    AddChemical(n, g, type.m_dEquilibrium, type.m_dFracCa, type.m_dFracNa, sumG, sumGE);
}

// Unlike AddChemical this sums a finished current at the starting potential, because Step applies
// graded input as a current and leaves its conductance out of the g it integrates with.
void AddGraded(CNetworkNeuron& n, double g, double e, double fracCa, double fracNa, double& sumG, double& sumI)
{
    sumG += g;
    if (fracCa <= 0 && fracNa <= 0) {
        sumI += (n.m_dV - e) * g;
        return;
    }
    const double gCa = fracCa > 0 ? fracCa * g : 0.0;
    const double gNa = fracNa > 0 ? fracNa * g : 0.0;
    const double iCa = (n.m_dV - n.m_dECa) * gCa;
    const double iNa = (n.m_dV - n.m_dENa) * gNa;
    n.m_dCaCurrent += iCa;
    n.m_dNaCurrent += iNa;
    sumI += iCa + iNa + (g - gCa - gNa) * (n.m_dV - e);
}

void AddGradedInput(CNetworkNeuron& n, double& g, double& i)
{
    const SynapseTypeTables& types = *n.Env().types;
    // Visits the set bits from the lowest up, clearing each in a local copy: 0b1010 gives types 1
    // and then 3.
    for (std::uint32_t bits = n.m_nGradedTypes; bits; bits &= bits - 1) {
        const int t = std::countr_zero(bits);
        if (n.m_dGraded[t] == 0)
            continue;
        const CNetworkNonSpikingSynapse& type = types.m_nonSpikingTypes[size_t(t)];
        AddGraded(n, n.m_dGraded[t], type.m_dEquilibrium, type.m_dFracCa, type.m_dFracNa, g, i);
    }
}

// Clears what connexions have gathered for this neuron, so it may run only once the step has used
// it. The returned sum is for the displayed membrane conductance.
double DropCouplingInput(CNetworkNeuron& n)
{
    double graded = 0; // the other types' records are 0
    for (std::uint32_t bits = n.m_nGradedTypes; bits; bits &= bits - 1) {
        const int t = std::countr_zero(bits);
        graded += n.m_dGraded[t];
        n.m_dGraded[t] = 0;
    }
    n.m_nGradedTypes = 0;
    n.m_dCouplingCurrent = 0;
    return graded;
}

// Tonic levels are scaled by the type's maximum conductance and the neuron's area. Spiking types
// join the g and ge sums, non-spiking ones the graded sums.
void AddTonicInput(CNetworkNeuron& n, double& g, double& ge, double& gGraded, double& iGraded)
{
    SynapseTypeTables& types = *n.Env().types;
    for (int i = 0; n.m_bTonicSpiking && i < CNetworkNeuron::kTypes; ++i) {
        if (n.m_dTonicSpiking[i] == 0)
            continue;
        CNetworkSpikingSynapse& s = types.m_spikingTypes[size_t(i)];
        double gi = n.m_dTonicSpiking[i] * s.m_dMaxG * n.m_dArea;
        if (s.m_dRelFacil > 1.0)
            gi *= s.m_dFacilScale;
        AddSpikingInput(n, s, gi, g, ge);
    }
    for (int i = 0; n.m_bTonicNonSpiking && i < CNetworkNeuron::kTypes; ++i) {
        if (n.m_dTonicNonSpiking[i] == 0)
            continue;
        const CNetworkNonSpikingSynapse& graded = types.m_nonSpikingTypes[size_t(i)];
        AddGraded(n, n.m_dTonicNonSpiking[i] * graded.m_dMaxG * n.m_dArea, graded.m_dEquilibrium, graded.m_dFracCa,
                  graded.m_dFracNa, gGraded, iGraded);
    }
}
} // namespace

bool Step(CNetworkNeuron& n)
{
    const NetworkNeuronEnv& env = n.Env();
    const double dt = env.dt;
    SynapseTypeTables& types = *env.types;
    n.m_dCaCurrent = n.m_dNaCurrent = 0;
    const double current = AddNoiseCurrent(n, n.m_dTonicCurrent + n.m_dExtCurrent);
    if (n.m_bZapped) {
        // Nothing may pile up to be applied at once after an un-zap.
        n.m_dVNew = n.m_dV = 0;
        n.m_dExtCurrent = 0;
        DropCouplingInput(n);
        return true;
    }
    // Spontaneous arrivals are handed over before the conductances are summed below.
    for (std::uint32_t bits = n.m_nSpontTypes; bits; bits &= bits - 1)
        if (double g = 0; StepSpontaneousInput(n, std::countr_zero(bits), g))
            n.ReceiveSpike(std::countr_zero(bits), g);

    double gChem = 0, geChem = 0, gNoise = 0, geNoise = 0, gGraded = 0, iGraded = 0, gTonic = 0, geTonic = 0;
    if (!env.synapsesOff) {
        for (std::uint32_t bits = n.m_nCondTypes; bits; bits &= bits - 1) {
            const int i = std::countr_zero(bits);
            if (n.m_cond[i].g == 0)
                continue;
            AddSpikingInput(n, types.m_spikingTypes[size_t(i)], n.m_cond[i].g, gChem, geChem);
        }
        if (n.m_OU[0].active || n.m_OU[1].active)
            AddConductanceNoise(n, gNoise, geNoise);
        AddGradedInput(n, gGraded, iGraded);
    }
    double geChannels = 0, iChannels = 0, gChannels = 0;
    // The GHK current is subtracted from the net current further down, so a neuron without
    // channels must not keep an old value.
    if (n.m_channels.empty())
        n.m_dGHKCurrent = 0;
    else if (!n.SumChannelCurrents(&geChannels, &iChannels, &gChannels, dt))
        return false;
    n.UpdateIonConcentrations(dt);
    if (n.m_bTonicSpiking || n.m_bTonicNonSpiking)
        AddTonicInput(n, gTonic, geTonic, gGraded, iGraded);

    const double gL = n.m_dTotalLeakG;
    const double v = n.m_dV;
    const double leakE = n.m_dWorking[CNetworkNeuron::kLeakE];
    n.m_dLeakCurrent = (v - leakE) * gL;
    double g = gL + gChannels + gChem + gNoise + gTonic;
    double ge = n.m_dLeakGxE + geChannels + geChem + geNoise + geTonic;
    // v * g - ge equals the sum of g * (v - E), so the displayed current is positive when outward.
    n.m_display.synapticCurrent = (v * gChem - geChem) + iGraded + (v * gNoise - geNoise) + (v * gTonic - geTonic);
    n.m_display.synapticConductance = gGraded + gChem + gNoise + gTonic;
    n.m_display.couplingCurrent = n.m_dCouplingCurrent;
    if (n.m_bIntegrateAndFire) {
        // m_bSpiked still holds the previous step's result here, as DetectSpike has not yet run
        // for this one.
        n.m_dGAhp = NeuronStep::NextAhpConductance(n.m_bSpiked, n.m_dGAhp, n.m_dDeltaGAhp, n.m_dAhpDecay);
        n.m_dAhpCurrent = (leakE - v) * n.m_dGAhp;
        g += n.m_dGAhp;
        ge += n.m_dGAhp * n.m_dAhpEquilibrium;
    }
    // Only terms not proportional to the new potential belong here; conductances go in through g.
    // Graded input is present as iGraded alone, so adding gGraded to g would count it twice.
    const double net = ge - n.m_dGHKCurrent - n.m_dPumpCurrent - iGraded + current + n.m_dCouplingCurrent;
    n.m_dVNew = NeuronStep::NextPotential(v, net, g, dt, n.m_dTotalCap);
    if (n.m_bIntegrateAndFire)
        n.m_dTheta = NeuronStep::NextThreshold(n.m_dTheta, n.m_dWorking[CNetworkNeuron::kThreshold], n.m_dAccom,
                                               n.m_dVNew, leakE, n.m_dRelAccommodation, n.m_dAccomC);
    if (!FitsSample(n.m_dVNew)) {
        CNetworkNeuron::ReportImpossiblePotential();
        return false;
    }
    n.m_dVNew = AddMembraneNoise(n, n.m_dVNew);
    // Decay follows the integration, so this step used the undecayed conductances. A type that has
    // reached 0 loses its bit and is skipped until the bit is set again.
    for (std::uint32_t bits = n.m_nCondTypes; bits; bits &= bits - 1) {
        const int i = std::countr_zero(bits);
        if (n.m_cond[i].g > 0)
            n.m_cond[i].Decay();
        if (n.m_cond[i].g == 0)
            n.m_nCondTypes &= ~(1u << i);
    }
    n.m_display.externalCurrent = current;
    n.m_display.membraneConductance = g + DropCouplingInput(n);
    n.m_dExtCurrent = 0;
    return true;
}

void DetectSpike(CNetworkNeuron& n)
{
    const NetworkNeuronEnv& env = n.Env();
    n.m_bSpiked = 0;
    if (!n.m_bIntegrateAndFire) {
        // Needs the old m_dV, so it precedes the commit. With a trigger of -20, going from -25 to
        // -20 is a spike; going from -20 to -10 is not, as the potential was already there.
        if (n.m_dVNew >= n.m_dSynTriggerLevel && n.m_dSynTriggerLevel > n.m_dV && n.ChannelCount() > 0)
            n.m_bSpiked = 1;
        n.m_dV = n.m_dVNew;
    } else {
        n.m_dV = n.m_dVNew;
        if (NeuronStep::Fires(n.m_dRefractoryCountdown, env.dt, !env.spikesOff && !n.m_bZapped, n.m_dVNew, n.m_dTheta,
                              n.m_dRefractory)) {
            n.m_bSpiked = 1;
            AddSpikeIons(n);
        }
    }
    if (n.m_bSpiked)
        ReleaseNeuromodulators(n);
    // An integrate-and-fire spike is only drawn at its peak; m_dV keeps the computed potential.
    n.m_display.potential = n.m_bZapped ? 0.0 : (n.m_bSpiked && n.m_bIntegrateAndFire) ? n.m_dSpikePeak : n.m_dVNew;
}

namespace {
class ObjectStep final : public INeuronStepOracle {
public:
    // The qualified name reaches the free function; a plain Step(n) would call this member again
    // without end.
    bool Step(CNetworkNeuron& n) const override { return networkoracle::Step(n); }
    void DetectSpike(CNetworkNeuron& n) const override { networkoracle::DetectSpike(n); }
};
// Stateless and of static lifetime, so the pointer given to the run control stays valid, and one
// object serves several networks.
const ObjectStep kObjectStep;
} // namespace

void StepNeuronsThroughObjects(CNetworkData& network, bool on)
{
    network.m_runControl.StepNeuronsThrough(on ? &kObjectStep : nullptr);
}

} // namespace networkoracle
