/*
 * Converts a neuron's size and specific membrane values into absolute ones, copies chosen
 * properties between neurons, and saves and restores potential and gate values. CopyPermitted goes
 * through the permission flags: single fields are copied through member pointers, while properties
 * made of several fields go through the small helpers. The functions keep no state of their own
 * and work only on the neurons passed in. NeuronRunState is used in two steps, Take before the
 * neuron is changed and PutBack after it.
 */
#include "models/network/dialogs/NeuronExtendedApply.h"

#include "membrane/ChanGate.h"
#include "models/network/core/NetworkNeuron.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <numbers>
#include <utility>

NeuronSizeValues NeuronSize(const CNetworkNeuron& neuron)
{
    // The area comes in µm², and 1 µm² is 1e-8 cm². The factor 1e6 then turns µF into pF and mS
    // into nS. For example, 10000 µm² is 1e-4 cm², so 1 µF/cm² gives 100 pF and 0.3 mS/cm² gives
    // 30 nS.
    const double a = neuron.CalcSurfaceArea() * 1e-8; // cm²
    NeuronSizeValues v;
    v.area_um2 = a * 1e8;
    v.capacitance_pF = a * 1e6 * neuron.m_dMean[BaseNeuronParams::kCapacitance];
    v.leak_nS = a * 1e6 * neuron.m_dMean[BaseNeuronParams::kLeakG];
    return v;
}

double LinkResistanceMOhm(const CNetworkNeuron& neuron, double resistivity)
{
    // µm to cm, halved: the link joins the compartments' middles.
    const double half = (neuron.m_bCylinder ? neuron.m_dLength : neuron.m_dDiameter) / 20000;
    // Dividing by 20000 halves the diameter and turns µm into cm in one step.
    const double radius = neuron.m_dDiameter / 20000;
    // Resistivity times length over cross-section gives Ω, and 1e6 makes it MΩ. A cylinder 100 µm
    // long and 10 µm wide at 100 Ω·cm has half = 0.005 and radius = 0.0005, which gives about 0.64
    // MΩ. The diameter must not be zero.
    return half * resistivity / (std::numbers::pi * radius * radius) / 1e6;
}

namespace {

using P = BaseNeuronParams;

void CopyTonicInput(const CNetworkNeuron& s, CNetworkNeuron& t)
{
    t.m_dTonicCurrent = s.m_dTonicCurrent;
    t.m_bOUCurrent = s.m_bOUCurrent;
    t.m_dOUCurrentSD = s.m_dOUCurrentSD;
    t.m_dOUCurrentTau = s.m_dOUCurrentTau;
    t.m_dMembraneNoise = s.m_dMembraneNoise;
    std::copy(std::begin(s.m_OU), std::end(s.m_OU), t.m_OU);
    std::copy(std::begin(s.m_dSpontInterval), std::end(s.m_dSpontInterval), t.m_dSpontInterval);
    std::copy(std::begin(s.m_nSpontDist), std::end(s.m_nSpontDist), t.m_nSpontDist);
}

void CopyChannels(const CNetworkNeuron& s, CNetworkNeuron& t)
{
    // The target's channels are replaced, not merged. Source and target must be different neurons,
    // or this would empty the list about to be copied.
    t.DeleteAllChannels();
    // Each channel is copy-constructed into its own unique_ptr, so the two neurons never share a
    // channel object.
    for (const auto& channel : s.m_channels)
        t.m_channels.push_back(std::make_unique<CVoltDepChan>(*channel));
}

void CopyCalcium(const CNetworkNeuron& s, CNetworkNeuron& t)
{
    t.m_dCaInitial = s.m_dCaInitial;
    t.m_dCaFluxFactor = s.m_dCaFluxFactor;
    t.m_dCaSeqTau = s.m_dCaSeqTau;
    t.m_dCaMin = s.m_dCaMin;
}

void CopySodium(const CNetworkNeuron& s, CNetworkNeuron& t)
{
    t.m_dNaInitial = s.m_dNaInitial;
    t.m_dNaFluxFactor = s.m_dNaFluxFactor;
    t.m_dPumpMax = s.m_dPumpMax;
    t.m_dPumpMid = s.m_dPumpMid;
    t.m_dPumpInvSens = s.m_dPumpInvSens;
    t.m_dPumpTurnOn = s.m_dPumpTurnOn;
    t.m_dPumpSaturation = s.m_dPumpSaturation;
    t.m_nPumpType = s.m_nPumpType;
    t.m_strPumpEqn = s.m_strPumpEqn;
    // Has to follow the copy of the equation text, so that the target compiles the new equation
    // and not its old one.
    t.CompilePumpEquation();
}

// A nominal value of the randomised properties.
void CopyMean(const CNetworkNeuron& s, CNetworkNeuron& t, int param)
{
    t.m_dMean[param] = s.m_dMean[param];
}

} // namespace

void CopyPermitted(const CNetworkNeuron& s, CNetworkNeuron& t, const NeuronPermissions& permitted)
{
    // Taking a pointer to member lets one check serve fields of different types, such as bool,
    // double and colour.
    const auto copy = [&](NeuronPermission p, auto member) {
        if (permitted[p])
            t.*member = s.*member;
    };
    if (permitted[PermTonicInput])
        CopyTonicInput(s, t);
    if (permitted[PermDescription])
        t.name = s.name;
    copy(PermSetupColour, &CNetworkNeuron::m_fillColour);
    copy(PermTraceColour, &CNetworkNeuron::m_secondColour);
    // A neuron of another size or shape stays centred where it was (on its grid node).
    const CPoint centre = t.GetCentre();
    // The centre was read above, before these copies, because orientation, shape, diameter and
    // length can each change the neuron's outline.
    copy(PermOrientation, &CNetworkNeuron::m_nCompartment);
    copy(PermShape, &CNetworkNeuron::m_bCylinder);
    copy(PermDiameter, &CNetworkNeuron::m_dDiameter);
    copy(PermDiameter, &CNetworkNeuron::m_dNeuronFactor);
    copy(PermLength, &CNetworkNeuron::m_dLength);
    t.MoveCentreTo(centre.x, centre.y);
    // These values are elements of the m_dMean array, which a pointer to member can't address one
    // by one, so they go by index through CopyMean.
    const std::pair<NeuronPermission, int> means[] = {{PermLeakE, P::kLeakE},
                                                      {PermLeakG, P::kLeakG},
                                                      {PermCapacitance, P::kCapacitance},
                                                      {PermThreshold, P::kThreshold},
                                                      {PermAhpG, P::kAhpG}};
    for (const auto& [p, param] : means)
        if (permitted[p])
            CopyMean(s, t, param);
    copy(PermInitialV, &CNetworkNeuron::m_dInitialV);
    copy(PermTriggerLevel, &CNetworkNeuron::m_dSynTriggerLevel);
    copy(PermIntegrateAndFire, &CNetworkNeuron::m_bIntegrateAndFire);
    copy(PermSpikePeak, &CNetworkNeuron::m_dSpikePeak);
    copy(PermAhpTau, &CNetworkNeuron::m_dAhpTau);
    copy(PermSpikeStrength, &CNetworkNeuron::m_dSpikeStrength);
    copy(PermAhpE, &CNetworkNeuron::m_dAhpEquilibrium);
    copy(PermRelAccommodation, &CNetworkNeuron::m_dRelAccommodation);
    copy(PermRefractory, &CNetworkNeuron::m_dRefractory);
    copy(PermAccommodationTau, &CNetworkNeuron::m_dAccommodationTau);
    copy(PermNaCharge, &CNetworkNeuron::m_bNaPerSpike);
    copy(PermCaCharge, &CNetworkNeuron::m_bCaPerSpike);
    if (permitted[PermChannels])
        CopyChannels(s, t);
    if (permitted[PermCaControl])
        CopyCalcium(s, t);
    if (permitted[PermNaControl])
        CopySodium(s, t);
}

void NeuronRunState::Take(const CNetworkNeuron& n)
{
    v = n.m_dV;
    gates.clear();
    // A channel without gates still adds an empty inner list, which keeps gates[i] in step with
    // channel i. Clearing first lets the same object be used for another Take.
    for (const auto& channel : n.m_channels) {
        gates.emplace_back();
        for (const auto& gate : channel->m_gates)
            gates.back().push_back(gate->m_dValue);
    }
}

void NeuronRunState::PutBack(CNetworkNeuron& n) const
{
    n.m_dV = v;
    // Stops at the shorter of the two lists, for channels and again for gates. With three channels
    // saved and two left, the third set is ignored; with four now present, the fourth keeps its
    // own gate values.
    for (size_t i = 0; i < n.m_channels.size() && i < gates.size(); ++i) {
        auto& channelGates = n.m_channels[i]->m_gates;
        for (size_t k = 0; k < channelGates.size() && k < gates[i].size(); ++k)
            channelGates[k]->m_dValue = gates[i][k];
    }
}
