#include "ConnexionStepOracle.h"

#include "models/network/core/NetworkConnexion.h"
#include "models/network/core/NetworkData.h"
#include "models/network/core/NetworkNeuron.h"
#include "models/network/core/NetworkRun.h"
#include "models/network/core/SynapseTables.h"

#include <algorithm>
#include <stdexcept>

namespace networkoracle {

namespace {
const CNetworkSpikingSynapse& SpikingType(const CxOracleView& view, const CNetworkConnexion& cx)
{
    return view.types.m_spikingTypes[size_t(cx.m_nType)];
}

// A Hebbian connexion's strengths as a spike arrives: the learned strength (base) is
// forgotten towards the baseline over the forgetting window, which a strength nearer the
// most it may reach lengthens, and the facilitated strength keeps its ratio to it.
void ForgetOnArrival(const CxRunValues& values, const CNetworkSpikingSynapse& type, CNetworkConnexion& cx)
{
    double& base = cx.m_dLearnedCond;
    const double lo = values.baseline;
    const double hi = values.maxAugmented;
    double window = type.m_dForgetWindow;
    if (type.m_dAugFactor != 1.0 && hi != lo)
        window *= (base - lo) * (type.m_dAugFactor - 1.0) / (hi - lo) + 1.0;
    const double since = cx.m_dForgettingClock;
    const double depressed = since < window && window > 0 ? base - (base - lo) * (since / window) : lo;
    if (base != 0)
        cx.m_dFacilitated *= depressed / base;
    base = depressed;
}

// The learning window ages by a step; the forgetting clock runs up to its window.
void AgeLearning(const CxOracleView& view, CNetworkConnexion& cx, const CNetworkSpikingSynapse& type)
{
    for (size_t i = 0; i < cx.m_learningQueue.size(); ++i)
        cx.m_learningQueue[i] -= view.dt;
    if (!cx.m_learningQueue.empty() && cx.m_learningQueue.front() <= 0)
        cx.m_learningQueue.pop_front();
    if (cx.m_dForgettingClock < type.m_dForgetWindow)
        cx.m_dForgettingClock += view.dt;
}

// The spike at the head of the queue arrives: its amplitude is the facilitated strength
// (a learned one first forgotten as the forgetting clock says), which then facilitates
// (not under cadmium); a Hebbian connexion opens a learning window.
void DeliverSpike(const CxOracleView& view, CNetworkConnexion& cx, const CNetworkSpikingSynapse& type)
{
    if (type.m_bHebbian && !view.learningSuspended && type.m_bAllowForget)
        ForgetOnArrival(view.run.ConnexionValues(cx), type, cx);
    const double amplitude = std::max(cx.m_dFacilitated, 0.0);
    if (!view.cd)
        cx.m_dFacilitated += cx.m_dLearnedCond * (type.m_dRelFacil - 1);
    cx.m_spikeQueue.pop_front();
    if (type.m_bHebbian)
        cx.m_learningQueue.push_back(type.m_dLearnWindow);
    view.run.ArriveThroughOracle(cx, amplitude);
}

void StepSpiking(const CxOracleView& view, CNetworkConnexion& cx)
{
    const CNetworkSpikingSynapse& type = SpikingType(view, cx);
    if (type.m_bHebbian && !view.learningSuspended)
        AgeLearning(view, cx, type);
    if (type.m_dRelFacil != 1.0) {
        const double base = cx.m_dLearnedCond;
        cx.m_dFacilitated = base + (cx.m_dFacilitated - base) * type.m_dFacilDecay;
    }
    if (!cx.m_spikeQueue.empty() && cx.m_spikeQueue.front() <= view.tick)
        DeliverSpike(view, cx, type);
}

// A graded connexion's conductance onto its target, or an electrical one's current
// between its two neurons, from their potentials as the step starts.
void StepGradedOrElectrical(const CxOracleView& view, CNetworkConnexion& cx)
{
    CNetworkNeuron& pre = *view.neurons[size_t(cx.m_nSource)];
    CNetworkNeuron& post = *view.neurons[size_t(cx.m_nTarget)];
    const CxRunValues& values = view.run.ConnexionValues(cx);
    const double modGain = values.ModulatorProduct();
    const size_t t = size_t(cx.m_nType);
    if (cx.m_nKind == CX_NONSPIKING) {
        if (view.cd)
            return;
        CNetworkNonSpikingSynapse& type = view.types.m_nonSpikingTypes[t];
        double g = values.GradedConductance(type, cx.m_dGain, pre.CouplingPotential(), pre.m_dCa,
                                            post.CouplingPotential(), cx.m_dTransmitter) *
                   type.m_dDrugFactor;
        if (modGain != 1.0)
            g *= modGain;
        if (g != 0)
            post.ReceiveGraded(cx.m_nType, g);
    } else if (cx.m_nKind == CX_ELECTRICAL) {
        const double dv = pre.CouplingPotential() - post.CouplingPotential();
        CNetworkElectricalSynapse& type = view.types.m_electricalTypes[t];
        double g = type.GetCoupling(dv) * type.m_dDrugFactor;
        const double strength = values.strength * cx.m_dGain;
        if (strength != 1.0)
            g *= strength;
        if (modGain != 1.0)
            g *= modGain;
        double i = g * dv;
        pre.m_dCouplingCurrent -= i;
        if (pre.m_bIntegrateAndFire && pre.m_bSpiked)
            i *= pre.m_dSpikeStrength;
        post.m_dCouplingCurrent += i;
    }
}

class ConnexionObjectStep final : public IConnexionStepOracle {
public:
    void Step(const CxOracleView& view, CNetworkConnexion& cx) const override
    {
        const size_t source = size_t(cx.m_nSource);
        const size_t target = size_t(cx.m_nTarget);
        if (source >= view.neurons.size() || target >= view.neurons.size())
            throw std::out_of_range("connexion neuron index");
        if (view.zapped[source] || view.zapped[target]) {
            // The spikes in transit wait, as a countdown that is not counted down would.
            for (size_t i = 0; i < cx.m_spikeQueue.size(); ++i)
                ++cx.m_spikeQueue[i];
        } else if (cx.m_nKind == CX_SPIKING) {
            StepSpiking(view, cx);
        } else {
            StepGradedOrElectrical(view, cx);
        }
    }

    // Each spike of the learning window raises the learned strength towards the most it
    // may reach, and restarts the forgetting clock.
    void Learn(const CxOracleView& view, CNetworkConnexion& cx) const override
    {
        const CNetworkSpikingSynapse& type = SpikingType(view, cx);
        const double most = view.run.ConnexionValues(cx).maxAugmented;
        double& base = cx.m_dLearnedCond;
        for (size_t i = 0; i < cx.m_learningQueue.size(); ++i) {
            const double w = cx.m_learningQueue[i];
            const double window = type.m_dLearnWindow > 0 ? type.m_dLearnWindow : 1.0;
            const double raised = std::min(most, (w / window) * (most - base) * type.m_dLearnInc + base);
            cx.m_dForgettingClock = 0;
            if (base != 0)
                cx.m_dFacilitated *= raised / base;
            base = raised;
        }
    }
};

const ConnexionObjectStep kConnexionObjectStep;
} // namespace

void StepConnexionsThroughObjects(CNetworkData& network, bool on)
{
    network.m_runControl.StepConnexionsThrough(on ? &kConnexionObjectStep : nullptr);
}

} // namespace networkoracle
