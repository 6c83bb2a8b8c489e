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
