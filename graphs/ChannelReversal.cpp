#include "graphs/ChannelReversal.h"

#include "membrane/BaseNeuron.h"
#include "membrane/MembraneSupport.h"

#include <cmath>

double GhkEquilibrium(double inner, double outer, int valency)
{
    if (valency == 0 || !(inner > 0) || !(outer > 0))
        return 0;
    return kRTOverF * std::log(outer / inner) / valency;
}

double NeuronENa(const CBaseNeuron& neuron)
{
    return GhkEquilibrium(neuron.m_dNaInitial, ExtracellularNa, 1);
}

double NeuronECa(const CBaseNeuron& neuron)
{
    // Intracellular Ca is in nM, extracellular in mM.
    return GhkEquilibrium(neuron.m_dCaInitial, ExtracellularCa * 1e6, 2);
}

ChannelReversal EffectiveReversal(const CVoltDepChan& channel, double eNa, double eCa)
{
    const double fCa = channel.m_dFractionCa;
    const double fNa = channel.m_dFractionNa;
    const double e = channel.m_dEquilibrium;
    if (fCa == 0 && fNa == 0)
        return {e, true};
    if (fCa == 1)
        return {eCa, false};
    if (fNa == 1)
        return {eNa, false};
    // The shares as fractions of one conductance: g itself cancels, and a channel of
    // conductance 0 still has a potential.
    const double gCa = fCa;
    const double gNa = fNa;
    const double gX = 1 - fCa - fNa;
    if (std::fabs(gX) >= kEqualityTolerance)
        return {(eNa * gNa + eCa * gCa + e * gX) / (gNa + gCa + gX), true};
    return {(eNa * gNa + eCa * gCa) / (gNa + gCa), false};
}
