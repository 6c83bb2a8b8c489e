#include "models/network/core/PlainNeuronStep.h"

void NeuronRecords::Resize(size_t n)
{
    record.assign(n, NeuronRecord{});
    input.clear();
    plainNeurons.clear();
    hhNeurons.clear();
    objectNeurons.clear();
}

void NeuronRecords::Reserve(size_t n, size_t inputs)
{
    Resize(n);
    input.reserve(inputs);
    plainNeurons.reserve(n);
    hhNeurons.reserve(n);
    objectNeurons.reserve(n);
}

bool CanStepFromRecord(const CNetworkNeuron& n, std::uint32_t inputTypes)
{
    const bool noPools =
        !n.m_bTrackCa && !n.m_bTrackNa && !n.m_bVaryECa && !n.m_bVaryENa && !n.m_bNaPerSpike && !n.m_bCaPerSpike;
    return noPools && n.m_dLinkG == 0 && n.m_dLinkGE == 0 && (n.m_nCondTypes & ~inputTypes) == 0;
}

void LoadNeuronRecord(CNetworkNeuron& n, std::uint32_t inputTypes, size_t i, NeuronRecords& records)
{
    NeuronRecord& r = records.record[i];
    r.neuron = &n;
    r.hh = -1;
    // Coupling input already in the neuron (its connexions step first) is taken too.
    const bool coupled =
        (r.neuronInputs & NeuronRecord::kCouplingInput) || n.m_nGradedTypes || n.m_dCouplingCurrent != 0;
    r.neuronInputs = (coupled ? NeuronRecord::kCouplingInput : 0) | (n.DrawsNoise() ? NeuronRecord::kNoiseInput : 0) |
                     (n.m_nSpontTypes ? NeuronRecord::kSpontaneousInput : 0) |
                     (n.m_bTonicSpiking || n.m_bTonicNonSpiking ? NeuronRecord::kTonicInput : 0) |
                     (n.m_releaseTypes.empty() ? 0 : NeuronRecord::kReleasesNeuromodulators);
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
    r.first = inputTypes ? n.m_cond[std::countr_zero(inputTypes)] : SynapticConductance{};
    for (std::uint32_t bits = inputTypes & (inputTypes - 1); bits; bits &= bits - 1)
        records.input.push_back(n.m_cond[std::countr_zero(bits)]);
    // What the neuron's own step would set to 0 and a record's step leaves there.
    n.m_dCaCurrent = n.m_dNaCurrent = n.m_dGHKCurrent = 0;
}

bool IsPlainRecordNeuron(const CNetworkNeuron& n, std::uint32_t inputTypes)
{
    return n.m_bIntegrateAndFire && n.m_channels.empty() && CanStepFromRecord(n, inputTypes);
}

void LoadPlainNeuron(CNetworkNeuron& n, std::uint32_t inputTypes, size_t i, NeuronRecords& records)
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
    records.plainNeurons.push_back(std::uint32_t(i));
}

RecordInput SumVoltageDependentInput(const NeuronRecord& r, const SynapticConductance* inputs, const RecordTypes& types)
{
    const double v = r.neuron->CouplingPotential();
    const auto scale = [&types, v](int t, double& g) {
        if (types.voltageDependent & (1u << t))
            types.types[t].ApplyVoltageDependence(g, v);
    };
    return SumRecordInput(r, inputs, types.equilibrium, false, scale);
}

void WriteBackNeuronInputs(const NeuronRecords& records, size_t i)
{
    const NeuronRecord& r = records.record[i];
    CNetworkNeuron& n = *r.neuron;
    for (std::uint32_t bits = r.inputTypes; bits; bits &= bits - 1) {
        const int t = std::countr_zero(bits);
        const std::uint32_t bit = 1u << t;
        n.m_cond[t] = records.Input(i, t);
        n.m_nCondTypes = r.activeTypes & bit ? n.m_nCondTypes | bit : n.m_nCondTypes & ~bit;
    }
}

void PrefetchRecordNeuron(const CNetworkNeuron& n)
{
    __builtin_prefetch(&n.m_dV, 1);
    __builtin_prefetch(&n.m_dLeakCurrent, 1);
    __builtin_prefetch(&n.m_dExtCurrent, 1);
    __builtin_prefetch(&n.m_dVNew, 1);
    __builtin_prefetch(&n.m_dRefractoryCountdown, 1);
    __builtin_prefetch(&n.m_display, 1);
    __builtin_prefetch(&n.m_display.externalCurrent, 1);
}
