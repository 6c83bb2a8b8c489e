// One step of the network's neurons and connexions, through the working values or the
// objects, and the working values made and given back.
#include "models/network/core/NetworkRun.h"

#include "models/network/core/ChannelPrefetch.h"
#include "models/network/core/NetworkData.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <span>
#include <stdexcept>

static_assert(CNetworkRun::kMonitored == CNetworkData::kMonitored + 1);

namespace {
// A neuron's step is shorter than a read from memory: in a network too large to stay in
// the caches, neurons are asked for some steps ahead. The neurons worth asking for: all of
// them then, none in a smaller network.
size_t PrefetchLimit(size_t neurons)
{
    constexpr size_t kCachedNeurons = 64;
    return neurons > kCachedNeurons ? neurons : 0;
}

// The levels of the channels of the neurons that step through their objects (wanted),
// the first level furthest ahead, each the next neuron's step after the one before.
template <class Wanted>
void PrefetchChannelsAhead(const std::vector<CNetworkNeuron*>& neurons, size_t i, size_t ahead, Wanted wanted)
{
    constexpr int kLevels = kChannelLevels;
    if (i + 2 >= ahead) // none left, or a network that asks for none
        return;
    for (int level = 0; level < kLevels; ++level)
        if (const size_t j = i + size_t(kLevels + 1 - level); j < ahead && wanted(j))
            PrefetchChannels(*neurons[j], level);
}
} // namespace

void CNetworkRun::Reset()
{
    m_bCxRunLive = false; // every connexion and neuron is about to be reset
    m_bPlainLive = false;
    m_nTick = 0;
}

void CNetworkRun::Prepare(double dt)
{
    PrepareLinks(dt);
    m_stepNeurons.clear(); // gathered again, and sized here, so that the steps allocate nothing
    GatherStepNeurons();
    BuildCxFans();
}

void CNetworkRun::PrepareLinks(double dt)
{
    const CCompartLinks& links = m_net.m_compartLinks;
    m_linkDecay.assign(links.m_links.size(), 1.0);
    for (size_t i = 0; i < m_linkDecay.size() && i < links.m_conductances.size(); ++i) {
        const double ca = m_net.Neuron(links.m_links[i].first)->m_dTotalCap;
        const double cb = m_net.Neuron(links.m_links[i].second)->m_dTotalCap;
        if (ca > 0 && cb > 0)
            m_linkDecay[i] = std::exp(-links.m_conductances[i] * (1 / ca + 1 / cb) * dt);
    }
}

void CNetworkRun::WriteBack()
{
    WriteBackConnexions();
    WriteBackNeurons();
}

void CNetworkRun::GatherStepNeurons()
{
    const CAddInList& list = m_net.m_neurons;
    const size_t n = size_t(list.GetSize());
    if (m_stepNeurons.size() != n || m_nStepNeuronChanges != list.Changes()) {
        m_stepNeurons.resize(n);
        m_stepZapped.resize(n);
        m_stepSpikers.reserve(n);
        const auto items = list.begin();
        for (size_t i = 0; i < n; ++i)
            m_stepNeurons[i] = static_cast<CNetworkNeuron*>(items[std::ptrdiff_t(i)].get());
        m_nStepNeuronChanges = list.Changes();
        m_bFansStale = true; // the connexions' ends are places in the list
    }
    // The zapped flags are far apart in memory: each is asked for a few neurons ahead.
    // In locals: a store of a flag could otherwise change the lists' own pointers.
    constexpr size_t kAhead = 8;
    CNetworkNeuron* const* const neurons = m_stepNeurons.data();
    std::uint8_t* const flags = m_stepZapped.data();
    std::int32_t zapped = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n)
            __builtin_prefetch(&neurons[i + kAhead]->m_bZapped);
        const std::uint8_t z = neurons[i]->m_bZapped != 0;
        flags[i] = z;
        zapped += z;
    }
    m_nStepZapped = zapped;
}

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

// ---- The step ----

bool CNetworkRun::Step(bool learningSuspended)
{
    ++m_nTick;
    m_bLearningSuspended = learningSuspended ? 1 : 0;
    GatherStepNeurons();
    const bool plain = PlainStepAllowed();
    if (!plain)
        WriteBackNeurons(); // before the connexions deliver spikes
    m_stepActiveCx.clear();
    StepConnexions(false);
    m_stepSpikers.clear();
    if (!(plain ? StepWithRecords() : StepNeuronObjects()))
        return false;
    QueueSpikesAndLearn();
    return true;
}

bool CNetworkRun::StepNeuronObjects()
{
    // A neuron's step reads no other neuron, so each is finished as soon as it has
    // stepped, unless compartment links must first join the new potentials.
    const bool links = !m_net.m_compartLinks.m_links.empty() && !m_linkDecay.empty();
    // Each neuron is asked for two neurons ahead, and its synaptic records (which the
    // first ask tells) one ahead.
    const size_t n = m_stepNeurons.size();
    const size_t ahead = PrefetchLimit(n);
    for (size_t i = 0; i < ahead && i < 2; ++i)
        m_stepNeurons[i]->PrefetchStep();
    for (size_t i = 0; i < n; ++i) {
        PrefetchChannelsAhead(m_stepNeurons, i, ahead, [](size_t) { return true; });
        if (i + 2 < ahead)
            m_stepNeurons[i + 2]->PrefetchStep();
        if (i + 1 < ahead)
            m_stepNeurons[i + 1]->PrefetchConductances();
        if (!m_stepNeurons[i]->Step())
            return false;
        if (!links)
            FinishNeuronStep(i);
    }
    if (links) {
        RelaxCompartmentLinks();
        for (size_t i = 0; i < n; ++i)
            FinishNeuronStep(i);
    }
    return true;
}

bool CNetworkRun::PlainStepAllowed() const
{
    if (m_bObjectsOnly || (!m_net.m_compartLinks.m_links.empty() && !m_linkDecay.empty()))
        return false;
    for (std::uint32_t bits = m_nPlainTypes; bits; bits &= bits - 1)
        if (!IsPlainSpikingType(m_net.m_spikingTypes[size_t(std::countr_zero(bits))]))
            return false;
    return true;
}

bool CNetworkRun::StepWithRecords()
{
    // The HH records are made for the table mode and the monitored neurons they found
    // (whether a neuron may have them, and whose to write every step).
    const auto monitoredMoved = [this] {
        std::int32_t monitored[kMonitored];
        MonitoredNeurons(monitored);
        return !std::equal(std::begin(monitored), std::end(monitored), m_plainMonitored);
    };
    if (m_bPlainLive && (GateLookupTables != m_nPlainLookupTables || (!m_hhRun.neurons.empty() && monitoredMoved())))
        WriteBackNeurons(); // made again below under the new settings
    if (!m_bPlainLive)
        LoadNeuronRecords();
    double* const equilibrium = m_plainEquilibrium; // only the types in use are read
    for (std::uint32_t bits = m_nPlainTypes; bits; bits &= bits - 1)
        equilibrium[std::countr_zero(bits)] = m_net.m_spikingTypes[size_t(std::countr_zero(bits))].m_dEquilibrium;
    return m_hhRun.neurons.empty() ? StepRecordNeurons<false>() : StepRecordNeurons<true>();
}

// A network without HH records steps its plain ones in a loop of their own: the HH step
// inlined beside the plain one would cost the plain neurons registers.
template <bool kWithHH> bool CNetworkRun::StepRecordNeurons()
{
    const double* const equilibrium = m_plainEquilibrium;
    const NetworkNeuronEnv& env = m_net.RunEnv();
    const double dt = env.dt;
    const bool synapsesOff = env.synapsesOff != 0;
    const bool spikesOff = env.spikesOff != 0;
    // Each plain neuron's object (where the step writes what the program reads) is asked
    // for a few neurons ahead; any other neuron's for two ahead and its synaptic records
    // one ahead.
    constexpr size_t kPlainAhead = 4;
    const size_t n = m_stepNeurons.size();
    const size_t ahead = PrefetchLimit(n);
    const size_t channelsAhead = m_bPlainOthersHaveChannels ? ahead : 0;
    PlainNeuronRun* const run = m_plainRun.data();
    HHNeuronRun* const hh = m_hhRun.neurons.data();
    HHChannelRun* const channels = m_hhRun.channels.data();
    HHGateRun* const gates = m_hhRun.gates.data();
    const std::uint8_t* const zapped = m_stepZapped.data();
    for (size_t i = 0; i < n; ++i) {
        if (i + kPlainAhead < ahead && run[i + kPlainAhead].neuron)
            PrefetchPlainNeuron(run[i + kPlainAhead]);
        PrefetchChannelsAhead(m_stepNeurons, i, channelsAhead, [run](size_t j) { return !run[j].neuron; });
        if (i + 2 < ahead && !run[i + 2].neuron)
            m_stepNeurons[i + 2]->PrefetchStep();
        PlainNeuronRun& r = run[i];
        if (!r.neuron) {
            if (i + 1 < ahead && !run[i + 1].neuron)
                m_stepNeurons[i + 1]->PrefetchConductances();
            if (!m_stepNeurons[i]->Step())
                return false;
            FinishNeuronStep(i);
            continue;
        }
        if (zapped[i]) {
            StepZappedRecord(r, dt);
            continue;
        }
        const double e = r.condType >= 0 ? equilibrium[r.condType] : 0.0;
        if (kWithHH && r.hh >= 0) {
            if (!StepHHNeuron(r, hh[r.hh], channels, gates, dt, e, synapsesOff))
                return false;
        } else if (!StepPlainNeuron(r, dt, e, synapsesOff, spikesOff)) {
            return false;
        }
        if (r.spiked)
            m_stepSpikers.push_back(std::int32_t(i));
    }
    return true;
}

void CNetworkRun::LoadNeuronRecords()
{
    const size_t n = m_stepNeurons.size();
    m_plainRun.resize(n); // sized already when the circuit is as prepared
    // Each neuron's input type first: -1 none, -2 more than one, or a graded or electrical
    // connexion at either end.
    for (PlainNeuronRun& r : m_plainRun)
        r.condType = -1;
    for (const CNetworkConnexion* cx : m_cxObjects) {
        const size_t target = size_t(cx->m_nTarget);
        if (target >= n)
            continue;
        std::int32_t& type = m_plainRun[target].condType;
        if (cx->m_nKind != CX_SPIKING || cx->m_nType < 0 || cx->m_nType >= kCount) {
            type = -2;
            if (size_t(cx->m_nSource) < n)
                m_plainRun[size_t(cx->m_nSource)].condType = -2;
        } else if (type == -1) {
            type = cx->m_nType;
        } else if (type != cx->m_nType) {
            type = -2;
        }
    }
    m_nPlainTypes = 0;
    m_bPlainOthersHaveChannels = false;
    m_hhRun.Clear();
    m_nPlainLookupTables = GateLookupTables;
    MonitoredNeurons(m_plainMonitored);
    for (size_t i = 0; i < n; ++i) {
        PlainNeuronRun& r = m_plainRun[i];
        CNetworkNeuron& neuron = *m_stepNeurons[i];
        const int type = r.condType;
        const bool monitored = std::find(std::begin(m_plainMonitored), std::end(m_plainMonitored), std::int32_t(i)) !=
                               std::end(m_plainMonitored);
        if (type == -2 || (type >= 0 && !IsPlainSpikingType(m_net.m_spikingTypes[size_t(type)])) ||
            !(LoadPlainNeuron(neuron, type, r) || LoadHHNeuron(neuron, type, monitored, r, m_hhRun))) {
            r.neuron = nullptr;
            r.hh = -1;
            m_bPlainOthersHaveChannels |= neuron.ChannelCount() > 0;
            continue;
        }
        if (type >= 0)
            m_nPlainTypes |= 1u << type;
    }
    m_nPlainNeuronChanges = m_net.m_neurons.Changes();
    m_bPlainLive = true;
}

const SynapticConductance& CNetworkRun::NeuronConductance(int n, int t) const
{
    if (m_bPlainLive && size_t(n) < m_plainRun.size()) {
        const PlainNeuronRun& r = m_plainRun[size_t(n)];
        if (r.neuron && r.condType == t)
            return r.cond;
    }
    static const SynapticConductance kNone; // of a neuron that has not run
    const CNetworkNeuron& neuron = *m_net.Neuron(n);
    return neuron.HasTypeRun() ? neuron.m_cond[t] : kNone;
}

void CNetworkRun::WriteBackNeurons()
{
    if (!m_bPlainLive)
        return;
    m_bPlainLive = false;
    // After the list changed, only the records of neurons still in it are given back.
    const CAddInList& list = m_net.m_neurons;
    std::vector<const CAddIn*> present;
    if (list.Changes() != m_nPlainNeuronChanges) {
        for (const auto& item : list)
            present.push_back(item.get());
        std::sort(present.begin(), present.end());
    }
    for (const PlainNeuronRun& r : m_plainRun)
        if (r.neuron && (list.Changes() == m_nPlainNeuronChanges ||
                         std::binary_search(present.begin(), present.end(), static_cast<const CAddIn*>(r.neuron)))) {
            WriteBackPlainNeuron(r);
            if (r.hh >= 0)
                WriteBackHHNeuron(r, m_hhRun);
        }
}

void CNetworkRun::MonitoredNeurons(std::int32_t (&list)[kMonitored]) const
{
    list[0] = m_net.m_nMonitoredNeuron;
    std::copy(std::begin(m_net.m_nMonitored), std::end(m_net.m_nMonitored), list + 1);
}

void CNetworkRun::FinishNeuronStep(size_t i)
{
    CNetworkNeuron& neuron = *m_stepNeurons[i];
    neuron.DetectSpike();
    if (neuron.m_bSpiked && !neuron.m_bZapped)
        m_stepSpikers.push_back(std::int32_t(i));
}

// After the neurons' own steps, each link closes the difference of its two potentials as
// the link alone would over the step, exactly, keeping their charge-weighted mean. A link
// hundreds of times stronger than the leak (two 50 µm spheres: 39 µS) thus neither
// diverges nor holds the pair back from leaking together, as a link taken into either
// neuron's step would.
void CNetworkRun::RelaxCompartmentLinks()
{
    const auto& links = m_net.m_compartLinks.m_links;
    for (size_t i = 0; i < links.size() && i < m_linkDecay.size(); ++i) {
        CNetworkNeuron& a = *m_net.Neuron(links[i].first);
        CNetworkNeuron& b = *m_net.Neuron(links[i].second);
        const double ca = a.m_dTotalCap;
        const double cb = b.m_dTotalCap;
        if (a.m_bZapped || b.m_bZapped || !(ca > 0 && cb > 0))
            continue;
        const double mean = (ca * a.m_dVNew + cb * b.m_dVNew) / (ca + cb);
        const double d = (a.m_dVNew - b.m_dVNew) * m_linkDecay[i];
        const double va = mean + cb / (ca + cb) * d;
        const double vb = mean - ca / (ca + cb) * d;
        a.m_display.couplingCurrent += ca * (va - a.m_dVNew) / m_net.m_dStep;
        b.m_display.couplingCurrent += cb * (vb - b.m_dVNew) / m_net.m_dStep;
        a.m_dVNew = va;
        b.m_dVNew = vb;
    }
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
