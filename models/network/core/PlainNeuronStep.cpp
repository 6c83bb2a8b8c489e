#include "models/network/core/PlainNeuronStep.h"

bool IsQuietNeuron(const CNetworkNeuron& n, int inputType)
{
    const std::uint32_t inputBit = inputType >= 0 ? 1u << inputType : 0u;
    const bool quiet = !n.m_bOUCurrent && !n.m_OU[0].active && !n.m_OU[1].active && !(n.m_dMembraneNoise > 0) &&
                       n.m_nSpontTypes == 0 && !n.m_bTonicSpiking && !n.m_bTonicNonSpiking;
    const bool noPools = !n.m_bTrackCa && !n.m_bTrackNa && !n.m_bVaryECa && !n.m_bVaryENa && !n.m_bNaPerSpike &&
                         !n.m_bCaPerSpike && n.m_releaseTypes.empty();
    const bool noCoupling = n.m_nGradedTypes == 0 && n.m_dCouplingCurrent == 0 && n.m_dLinkG == 0 && n.m_dLinkGE == 0;
    return quiet && noPools && noCoupling && (n.m_nCondTypes & ~inputBit) == 0;
}

void LoadNeuronRecord(CNetworkNeuron& n, int inputType, PlainNeuronRun& r)
{
    r.neuron = &n;
    r.hh = -1;
    r.tonic = n.m_dTonicCurrent;
    r.leakG = n.m_dTotalLeakG;
    r.leakGxE = n.m_dLeakGxE;
    r.leakE = n.m_dWorking[CNetworkNeuron::kLeakE];
    r.cap = n.m_dTotalCap;
    r.pump = n.m_dPumpCurrent;
    r.v = n.m_dV;
    r.spiked = n.m_bSpiked;
    r.condType = inputType;
    r.condActive = inputType >= 0 && (n.m_nCondTypes & (1u << inputType)) != 0;
    r.cond = inputType >= 0 ? n.m_cond[inputType] : SynapticConductance{};
    // What the neuron's own step would set to 0 and a record's step leaves there.
    n.m_dCaCurrent = n.m_dNaCurrent = n.m_dGHKCurrent = 0;
}

bool LoadPlainNeuron(CNetworkNeuron& n, int inputType, PlainNeuronRun& r)
{
    r.neuron = nullptr;
    if (!n.m_bIntegrateAndFire || !n.m_channels.empty() || !IsQuietNeuron(n, inputType))
        return false;
    LoadNeuronRecord(n, inputType, r);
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
    return true;
}

void WriteBackPlainNeuron(const PlainNeuronRun& r)
{
    CNetworkNeuron& n = *r.neuron;
    if (r.condType < 0)
        return;
    const std::uint32_t bit = 1u << r.condType;
    n.m_cond[r.condType] = r.cond;
    n.m_nCondTypes = r.condActive ? n.m_nCondTypes | bit : n.m_nCondTypes & ~bit;
}

void PrefetchPlainNeuron(const PlainNeuronRun& r)
{
    const CNetworkNeuron& n = *r.neuron;
    __builtin_prefetch(&n.m_dV, 1);
    __builtin_prefetch(&n.m_dLeakCurrent, 1);
    __builtin_prefetch(&n.m_dExtCurrent, 1);
    __builtin_prefetch(&n.m_dVNew, 1);
    __builtin_prefetch(&n.m_dRefractoryCountdown, 1);
    __builtin_prefetch(&n.m_display, 1);
    __builtin_prefetch(&n.m_display.externalCurrent, 1);
}
