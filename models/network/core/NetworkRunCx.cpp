// The connexions' side of the network's run: the fans, the working values made and
// given back, each step's arrivals and the spikes queued and learned from.
#include "models/network/core/NetworkRun.h"

#include "models/network/core/NetworkData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <span>
#include <stdexcept>

void CNetworkRun::BuildCxFans()
{
    WriteBackConnexions();
    WriteBackNeurons(); // a neuron's inputs may have changed
    const size_t neurons = m_stepNeurons.size();
    m_cxObjects.clear();
    for (const auto& item : m_net.m_cxList)
        m_cxObjects.push_back(static_cast<CNetworkConnexion*>(item.get()));
    const auto build = [&](CxFan& fan, auto end) {
        fan.start.assign(neurons + 1, 0);
        for (const CNetworkConnexion* cx : m_cxObjects)
            if (const int n = end(*cx); n >= 0 && size_t(n) < neurons)
                ++fan.start[size_t(n) + 1];
        for (size_t n = 0; n < neurons; ++n)
            fan.start[n + 1] += fan.start[n];
        fan.cx.resize(fan.start[neurons]);
        std::vector<std::uint32_t> next(fan.start.begin(), fan.start.end() - 1);
        for (size_t k = 0; k < m_cxObjects.size(); ++k)
            if (const int n = end(*m_cxObjects[k]); n >= 0 && size_t(n) < neurons)
                fan.cx[next[size_t(n)]++] = std::uint32_t(k);
    };
    build(m_cxBySource, [](const CNetworkConnexion& cx) { return cx.m_nKind == CX_SPIKING ? cx.m_nSource : -1; });
    build(m_hebbianByTarget,
          [](const CNetworkConnexion& cx) { return cx.m_nKind == CX_SPIKING && cx.m_bHebbian ? cx.m_nTarget : -1; });
    m_cx.Resize(m_cxObjects.size()); // sized here, so that the steps allocate nothing
    m_stepActiveCx.reserve(m_cxObjects.size());
    m_plainRun.resize(neurons);
    m_hhRun.Reserve(m_stepNeurons);
    m_nCxListChanges = m_net.m_cxList.Changes();
    m_nCxNeurons = neurons;
    m_bFansStale = false;
}

// ---- Connexions ----

void CNetworkRun::LoadCxRun()
{
    const size_t neurons = m_stepNeurons.size();
    for (size_t k = 0; k < m_cxObjects.size(); ++k) {
        const CNetworkConnexion& cx = *m_cxObjects[k];
        if (size_t(cx.m_nSource) >= neurons || size_t(cx.m_nTarget) >= neurons)
            throw std::out_of_range("connexion neuron index");
        const bool plain = cx.m_nKind == CX_SPIKING && !cx.m_bHebbian && cx.m_nType >= 0 && cx.m_nType < kCount;
        const bool facilitates = cx.m_dRelFacilitation != 1.0;
        // One that does not facilitate keeps its strength at its base, so that the step
        // towards the base leaves it as it is; one edited out of facilitating on its way
        // back steps through its object, which leaves it where it stands.
        const bool working = plain && (facilitates || cx.m_dFacilitated == cx.m_dLearnedCond);
        m_cx.facilitated[k] = cx.m_dFacilitated;
        m_cx.base[k] = cx.m_dLearnedCond;
        m_cx.decay[k] = working && facilitates ? m_net.m_spikingTypes[size_t(cx.m_nType)].m_dFacilDecay : 1.0;
        m_cx.next[k] = !working ? kEveryStep : cx.m_spikeQueue.empty() ? INT64_MAX : cx.m_spikeQueue.front();
    }
    m_bCxRunLive = true;
}

void CNetworkRun::WriteBackConnexions()
{
    if (!m_bCxRunLive)
        return;
    m_bCxRunLive = false;
    // An edit may have deleted connexions since: only those still in the list (in the
    // same order, the others added after) are written to.
    size_t k = 0;
    for (const auto& item : m_net.m_cxList) {
        const auto* cx = static_cast<const CNetworkConnexion*>(item.get());
        size_t j = k;
        while (j < m_cxObjects.size() && m_cxObjects[j] != cx)
            ++j;
        if (j == m_cxObjects.size())
            continue;
        if (m_cx.next[j] != kEveryStep)
            m_cxObjects[j]->m_dFacilitated = m_cx.facilitated[j];
        k = j + 1;
    }
}

void CNetworkRun::StepConnexions(bool flash)
{
    if (m_bFansStale || m_net.m_cxList.Changes() != m_nCxListChanges || m_nCxNeurons != m_stepNeurons.size())
        BuildCxFans(); // the circuit was edited since the last step
    if (flash || m_nStepZapped > 0) {
        WriteBackConnexions();
        StepConnexionObjects(flash);
        return;
    }
    if (!m_bCxRunLive)
        LoadCxRun();
    // Every working strength a step towards its base, in one pass over flat arrays (a
    // connexion's delivery below reads only its own), then the arrivals and the other
    // connexions in list order, as the targets sum what reaches them.
    const size_t count = m_cxObjects.size();
    double* __restrict const facilitated = m_cx.facilitated.data();
    const double* __restrict const base = m_cx.base.data();
    const double* __restrict const decay = m_cx.decay.data();
    for (size_t k = 0; k < count; ++k)
        facilitated[k] = base[k] + (facilitated[k] - base[k]) * decay[k];
    const std::int64_t* const next = m_cx.next.data();
    const std::int64_t tick = m_nTick;
    for (size_t k = 0; k < count; ++k) {
        if (next[k] > tick)
            continue;
        if (next[k] == kEveryStep)
            StepConnexionObject(*m_cxObjects[k], false);
        else
            DeliverWorkingSpike(k);
    }
}

void CNetworkRun::DeliverWorkingSpike(size_t k)
{
    CNetworkConnexion& cx = *m_cxObjects[k];
    // The queue is the connexion's: the copy of its head is checked before it is trusted.
    if (!cx.m_spikeQueue.empty() && cx.m_spikeQueue.front() <= m_nTick) {
        cx.m_dFacilitated = m_cx.facilitated[k];
        DeliverSpike(cx);
        m_cx.facilitated[k] = cx.m_dFacilitated;
    }
    m_cx.next[k] = cx.m_spikeQueue.empty() ? INT64_MAX : cx.m_spikeQueue.front();
}

void CNetworkRun::StepConnexionObjects(bool flash)
{
    // A large network's connexions are far apart in memory: each is asked for a few
    // connexions ahead of its step.
    constexpr size_t kAhead = 6;
    const size_t n = m_cxObjects.size();
    for (size_t k = 0; k < n; ++k) {
        if (k + kAhead < n)
            m_cxObjects[k + kAhead]->PrefetchStep();
        StepConnexionObject(*m_cxObjects[k], flash);
    }
}

void CNetworkRun::StepConnexionObject(CNetworkConnexion& cx, bool flash)
{
    const size_t neurons = m_stepNeurons.size();
    const size_t source = size_t(cx.m_nSource);
    const size_t target = size_t(cx.m_nTarget);
    if (source >= neurons || target >= neurons)
        throw std::out_of_range("connexion neuron index");
    if (m_stepZapped[source] || m_stepZapped[target]) {
        // The spikes in transit wait, as a countdown that is not counted down would.
        for (size_t i = 0; i < cx.m_spikeQueue.size(); ++i)
            ++cx.m_spikeQueue[i];
    } else if (cx.m_nKind == CX_SPIKING) {
        StepSpikingConnexion(cx, flash);
    } else {
        StepGradedOrElectrical(cx, flash);
    }
}

void CNetworkRun::StepGradedOrElectrical(CNetworkConnexion& cx, bool flash)
{
    // Neither neuron is reached into unless the connexion's kind needs its potential.
    CNetworkNeuron& pre = *m_stepNeurons[size_t(cx.m_nSource)];
    CNetworkNeuron& post = *m_stepNeurons[size_t(cx.m_nTarget)];
    const double modGain = cx.ModulatorProduct();
    const size_t t = size_t(cx.m_nType);
    switch (cx.m_nKind) {
    case CX_NONSPIKING: {
        if (m_net.m_cd.applied)
            break;
        CNetworkNonSpikingSynapse& type = m_net.m_nonSpikingTypes[t];
        double g = cx.GradedConductance(type, pre.CouplingPotential(), pre.m_dCa, post.CouplingPotential()) *
                   type.m_dDrugFactor;
        if (modGain != 1.0)
            g *= modGain;
        if (flash)
            cx.m_dDisplayLevel = g / cx.m_dDisplayNorm;
        if (g != 0)
            post.ReceiveGraded(cx.m_nType, g);
        break;
    }
    case CX_ELECTRICAL: {
        const double dv = pre.CouplingPotential() - post.CouplingPotential();
        CNetworkElectricalSynapse& type = m_net.m_electricalTypes[t];
        double g = type.GetCoupling(dv) * type.m_dDrugFactor;
        const double strength = cx.m_dRunStrength * cx.m_dGain;
        if (strength != 1.0)
            g *= strength;
        if (modGain != 1.0)
            g *= modGain;
        double i = g * dv;
        pre.m_dCouplingCurrent -= i;
        if (pre.m_bIntegrateAndFire && pre.m_bSpiked)
            i *= pre.m_dSpikeStrength;
        post.m_dCouplingCurrent += i;
        if (flash)
            cx.m_dDisplayLevel = g / cx.m_dDisplayNorm;
        break;
    }
    default:
        break;
    }
}

// Inside the loop over the connexions: what every connexion does each step is a few
// instructions, and the rest is out of line.
[[gnu::always_inline]] inline void CNetworkRun::StepSpikingConnexion(CNetworkConnexion& cx, bool flash)
{
    if (cx.m_bHebbian && !m_bLearningSuspended)
        AgeLearning(cx);
    if (cx.m_dRelFacilitation != 1.0) {
        const double base = cx.m_dLearnedCond;
        cx.m_dFacilitated = base + (cx.m_dFacilitated - base) * m_net.m_spikingTypes[size_t(cx.m_nType)].m_dFacilDecay;
    }
    if (!cx.m_spikeQueue.empty() && cx.m_spikeQueue.front() <= m_nTick)
        DeliverSpike(cx);
    if (flash)
        ShowSpikingLevel(cx);
}

void CNetworkRun::AgeLearning(CNetworkConnexion& cx) const
{
    for (size_t i = 0; i < cx.m_learningQueue.size(); ++i)
        cx.m_learningQueue[i] -= m_net.m_dStep;
    if (!cx.m_learningQueue.empty() && cx.m_learningQueue.front() <= 0)
        cx.m_learningQueue.pop_front();
    if (cx.m_dForgettingClock < cx.m_dForgettingWindow)
        cx.m_dForgettingClock += m_net.m_dStep;
}

[[gnu::always_inline]] inline void CNetworkRun::DeliverSpike(CNetworkConnexion& cx)
{
    const CNetworkSpikingSynapse& type = m_net.m_spikingTypes[size_t(cx.m_nType)];
    const bool cd = m_net.m_cd.applied != 0;
    double& base = cx.m_dLearnedCond;
    double& facilitated = cx.m_dFacilitated;
    if (cx.m_bHebbian && !m_bLearningSuspended && cx.m_bAllowForgetting) {
        const double lo = cx.m_dBaselineCond;
        const double hi = cx.m_dMaxAugmented;
        double window = cx.m_dForgettingWindow;
        if (cx.m_dConsolidation != 1.0 && hi != lo)
            window *= (base - lo) * (cx.m_dConsolidation - 1.0) / (hi - lo) + 1.0;
        const double since = cx.m_dForgettingClock;
        const double depressed = since < window && window > 0 ? base - (base - lo) * (since / window) : lo;
        if (base != 0)
            facilitated *= depressed / base;
        base = depressed;
    }
    const double amplitude = std::max(facilitated, 0.0);
    if (!cd)
        facilitated += base * (cx.m_dRelFacilitation - 1);
    cx.m_spikeQueue.pop_front();
    m_stepActiveCx.push_back(&cx);
    if (cx.m_bHebbian)
        cx.m_learningQueue.push_back(cx.m_dLearningWindow);
    double g = cd ? 0.0 : amplitude;
    if (cx.m_dGain != 1.0)
        g *= cx.m_dGain;
    g *= type.m_dDrugFactor;
    const double modGain = cx.ModulatorProduct(); // only when a spike arrives
    if (modGain != 1.0)
        g *= modGain;
    const size_t target = size_t(cx.m_nTarget);
    if (m_bPlainLive && m_plainRun[target].neuron) {
        m_plainRun[target].cond.Add(g);
        m_plainRun[target].condActive = 1;
    } else {
        m_stepNeurons[target]->ReceiveSpike(cx.m_nType, g);
    }
}

void CNetworkRun::ShowSpikingLevel(CNetworkConnexion& cx)
{
    CNetworkSpikingSynapse& type = m_net.m_spikingTypes[size_t(cx.m_nType)];
    double g = cx.EffectiveConductance(m_bLearningSuspended) * type.m_dDrugFactor;
    if (cx.m_bVoltageDependent)
        type.ApplyVoltageDependence(g, m_stepNeurons[size_t(cx.m_nTarget)]->CouplingPotential());
    cx.m_dDisplayLevel = g / cx.m_dDisplayNorm;
}

void CNetworkRun::QueueSpikesAndLearn()
{
    if (m_stepSpikers.empty())
        return;
    // The fans are those of this step's circuit: the connexions' step made them again
    // after an edit.
    const auto fan = [](const CxFan& f, std::int32_t n) {
        return std::span(f.cx.data() + f.start[size_t(n)], f.cx.data() + f.start[size_t(n) + 1]);
    };
    for (const std::int32_t n : m_stepSpikers)
        for (const std::uint32_t k : fan(m_cxBySource, n)) {
            CNetworkConnexion& cx = *m_cxObjects[k];
            cx.m_spikeQueue.push_back(m_nTick + cx.m_nDelaySteps);
            if (cx.m_spikeQueue.size() == 1 && m_cx.next[k] != kEveryStep)
                m_cx.next[k] = cx.m_spikeQueue.front();
        }
    if (m_bLearningSuspended)
        return;
    for (const std::int32_t n : m_stepSpikers)
        for (const std::uint32_t k : fan(m_hebbianByTarget, n))
            Learn(*m_cxObjects[k]);
}

void CNetworkRun::Learn(CNetworkConnexion& cx) const
{
    double& base = cx.m_dLearnedCond;
    for (size_t k = 0; k < cx.m_learningQueue.size(); ++k) {
        const double w = cx.m_learningQueue[k];
        const double window = cx.m_dLearningWindow > 0 ? cx.m_dLearningWindow : 1.0;
        const double raised =
            std::min(cx.m_dMaxAugmented, (w / window) * (cx.m_dMaxAugmented - base) * cx.m_dLearningIncrement + base);
        cx.m_dForgettingClock = 0;
        if (base != 0)
            cx.m_dFacilitated *= raised / base;
        base = raised;
    }
}
