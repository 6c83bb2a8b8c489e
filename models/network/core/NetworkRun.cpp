// The network's run: its preparation, one step of the whole circuit, and its end.
#include "models/network/core/NetworkData.h"

#include "membrane/Stim.h"
#include "models/network/core/ChannelPrefetch.h"
#include "platform/Ui.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace {
// The steps a spike queued with this delay takes to arrive: the first n at which the
// delay, less dt n times over, is below 0 (so a delay of 0 arrives in the next step).
std::int64_t RunDelaySteps(double delay, double dt)
{
    constexpr double kCountedSteps = 1e6;
    if (!(delay < dt * kCountedSteps))
        return std::int64_t(std::min(std::floor(delay / dt), 1e15)) + 1;
    std::int64_t n = 1;
    for (double left = delay - dt; left >= 0; left -= dt)
        ++n;
    return n;
}

const QString kRunNoTraces = QStringLiteral("There are no visible traces. Click the Traces button to adjust.");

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

void NetworkInputs::GetInputs(const CNetworkNeuron& target, std::vector<SynapseInput>& inputs) const
{
    const int n = m_pNetwork->GetNeuronIndex(&target);
    for (int i = 0; i < m_pNetwork->m_cxList.GetSize(); ++i) {
        const CNetworkConnexion* cx = m_pNetwork->m_cxList.At(i);
        if (cx->m_nTarget == n)
            inputs.push_back(SynapseInput{cx->m_nKind, cx->m_nType});
    }
}

int CNetworkData::TraceKindToAxis(int kind)
{
    switch (kind) {
    case 0:
    case 1:
    case 2:
        return 16;
    case 3:
    case 4:
    case 5:
    case 11:
    case 12:
    case 13:
    case 15:
        return 18;
    case 6:
    case 7:
    case 14:
        return 19;
    case 8:
        return 17;
    case 9:
        return 21;
    case 10:
        return 22;
    default:
        return -1;
    }
}

int CNetworkData::CountVisibleTraces() const
{
    const auto visible = [this](int axis) { return axis >= 0 && axis < kAxes && m_axes[axis].m_bVisible; };
    int n = 0;
    for (int k = 0; k < kTraceKinds; ++k) {
        if (visible(k))
            n += int(m_traceKinds[k].neurons.size());
        if (m_traceKinds[k].extra && visible(TraceKindToAxis(k)))
            ++n;
    }
    if (visible(18))
        n += int(m_channelCurrents.size());
    if (visible(19))
        n += int(m_channelConductances.size());
    if (visible(20))
        for (const NetworkGateTrace& trace : m_gateTraces)
            n += int(std::count(trace.gates.begin(), trace.gates.end(), 1));
    if (visible(23))
        n += int(m_monitorLists[0].size());
    if (visible(24))
        n += int(m_monitorLists[1].size());
    return n;
}

QString CNetworkData::RunRefusal(int displayMode) const
{
    if (!(m_dStep > 0))
        return QString::asprintf(
            "The simulation cannot start: the integration step is %g ms, and it must be more than 0.", m_dStep);
    // An empty spike list would leave the raster without rows.
    if (CountVisibleTraces() == 0 || (displayMode == 1 && m_displayList.empty()))
        return kRunNoTraces;
    return {};
}

void CNetworkData::AttachNeurons()
{
    m_env.types = this;
    m_env.inputs = &m_inputs;
    m_env.axialResistivity = m_dCompartCoupling;
    for (int i = 0; i < NeuronCount(); ++i)
        Neuron(i)->SetEnv(&m_env);
}

bool CNetworkData::PrepareRun(bool openFiles)
{
    m_bCxRunLive = false; // every connexion and neuron is reset below
    m_bPlainLive = false;
    if (openFiles) {
        if (!ResetRun())
            return false;
    } else {
        // A cleared screen: the counters only, without the recording's checks.
        m_pending.clear();
        m_nPendingCount = 0;
        m_nStepCount = -1;
        m_nSampleIndex = 0;
    }
    if (!(m_dStep > 0))
        return false;
    const double dt = m_dStep;
    m_env.dt = dt;
    AttachNeurons();
    m_dRunTime = 0;
    m_nTick = 0;
    for (int i = 0; i < NeuronCount(); ++i)
        Neuron(i)->PrepareRun();
    for (CNetworkNeuromodSynapse& type : m_neuromodTypes)
        type.InitForRun(dt);

    for (int i = 0; i < m_neuromodMarkers.GetSize(); ++i) {
        const CNetworkNeuromodUI* marker = NeuromodMarker(i);
        const int source = GetNeuronIndex(marker->m_pNeuron);
        if (source >= 0)
            Neuron(source)->m_releaseTypes.push_back(marker->m_nModulator);
    }
    m_neuromodInUse = GetNeuromodTypesInUse();
    m_nNeuromodLive = 0;
    for (int m : m_neuromodInUse)
        if (m >= 0 && m < kCount)
            m_nNeuromodLive |= 1u << m;
    // The types have just been reset: an applied modulator goes back onto its baseline.
    for (int i = 0; i < kDrugs; ++i)
        if (!m_drugs[i].name.isEmpty() && m_drugs[i].action == NetworkDrug::kModulate && m_drugs[i].applied)
            m_bSwitchedOn[i] = 1;

    for (CNetworkSpikingSynapse& type : m_spikingTypes) {
        type.ExpDecay(dt);
        type.PrepareEquation();
    }
    for (CNetworkNonSpikingSynapse& type : m_nonSpikingTypes)
        type.PrepareEquations();
    for (CNetworkElectricalSynapse& type : m_electricalTypes)
        type.PrepareEquation();
    ResolveDrugBlockLists();
    const auto timing = [dt](const auto& agent, std::int32_t& on, std::int32_t& off) {
        on = NetworkStepNumber(agent.onTime, dt);
        off = on + NetworkStepNumber(agent.duration, dt);
    };
    for (int i = 0; i < kDrugs; ++i)
        timing(m_drugs[i], m_nOnStep[i], m_nOffStep[i]);
    timing(m_ttx, m_nOnStep[kTtxSlot], m_nOffStep[kTtxSlot]);
    timing(m_cd, m_nOnStep[kCdSlot], m_nOffStep[kCdSlot]);
    NoteNextDrugSwitch(m_nStepCount);

    m_bLearningSuspended = LearningSuspendedAt(0);
    for (int i = 0; i < m_cxList.GetSize(); ++i) {
        CNetworkConnexion& cx = *m_cxList.At(i);
        cx.PrepareRun(*this, Neuron(cx.m_nTarget)->m_dArea, m_neuromodInUse);
    }
    for (int i = 0; i < NeuronCount(); ++i)
        Neuron(i)->BuildNeuromodTargets(m_neuromodInUse);
    m_bMemoryStale = 0;
    m_bHebbRandomised = 0;

    std::vector<double> axial(static_cast<size_t>(NeuronCount()));
    for (int i = 0; i < NeuronCount(); ++i)
        axial[size_t(i)] = Neuron(i)->m_dAxialR;
    m_compartLinks.ComputeConductances(axial);
    m_linkDecay.assign(m_compartLinks.m_links.size(), 1.0);
    for (size_t i = 0; i < m_linkDecay.size() && i < m_compartLinks.m_conductances.size(); ++i) {
        const double ca = Neuron(m_compartLinks.m_links[i].first)->m_dTotalCap;
        const double cb = Neuron(m_compartLinks.m_links[i].second)->m_dTotalCap;
        if (ca > 0 && cb > 0)
            m_linkDecay[i] = std::exp(-m_compartLinks.m_conductances[i] * (1 / ca + 1 / cb) * dt);
    }

    for (const auto& stim : m_stimuli)
        stim->PrepareRun();
    IndexStimMarkers();
    m_stepNeurons.clear(); // gathered again, and sized here, so that the steps allocate nothing
    GatherStepNeurons();
    BuildCxFans();
    if (openFiles)
        LoadStimulusFile();
    return true;
}

void CNetworkData::GatherStepNeurons()
{
    const size_t n = size_t(NeuronCount());
    if (m_stepNeurons.size() != n || m_nStepNeuronChanges != m_neurons.Changes()) {
        m_stepNeurons.resize(n);
        m_stepZapped.resize(n);
        m_stepSpikers.reserve(n);
        const auto items = m_neurons.begin();
        for (size_t i = 0; i < n; ++i)
            m_stepNeurons[i] = static_cast<CNetworkNeuron*>(items[std::ptrdiff_t(i)].get());
        m_nStepNeuronChanges = m_neurons.Changes();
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

void CNetworkData::BuildCxFans()
{
    WriteBackCxRun();
    WriteBackPlainRun(); // a neuron's inputs may have changed
    const size_t neurons = size_t(NeuronCount());
    m_cxObjects.clear();
    for (const auto& item : m_cxList)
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
    m_cxRun.resize(m_cxObjects.size()); // sized here, so that the steps allocate nothing
    m_stepActiveCx.reserve(m_cxObjects.size());
    m_plainRun.resize(neurons);
    m_hhRun.Reserve(m_stepNeurons);
    m_nCxListChanges = m_cxList.Changes();
    m_nCxNeurons = neurons;
    m_bFansStale = false;
}

void CNetworkData::LoadCxRun()
{
    const size_t neurons = m_stepNeurons.size();
    m_nCxRunTypes = 0;
    for (size_t k = 0; k < m_cxObjects.size(); ++k) {
        const CNetworkConnexion& cx = *m_cxObjects[k];
        if (size_t(cx.m_nSource) >= neurons || size_t(cx.m_nTarget) >= neurons)
            throw std::out_of_range("connexion neuron index");
        const bool steady = cx.m_nKind == CX_SPIKING && !cx.m_bHebbian && cx.m_nType >= 0 && cx.m_nType < kCount;
        CxRun& r = m_cxRun[k];
        r.mode = !steady ? kCxObject : cx.m_dRelFacilitation != 1.0 ? kCxFacilitating : kCxSteady;
        r.type = std::uint8_t(steady ? cx.m_nType : 0);
        if (r.mode == kCxFacilitating)
            m_nCxRunTypes |= 1u << r.type;
        r.facilitated = cx.m_dFacilitated;
        r.base = cx.m_dLearnedCond;
        r.next = cx.m_spikeQueue.empty() ? INT64_MAX : cx.m_spikeQueue.front();
    }
    m_bCxRunLive = true;
}

void CNetworkData::WriteBackCxRun()
{
    if (!m_bCxRunLive)
        return;
    m_bCxRunLive = false;
    // An edit may have deleted connexions since: only those still in the list (in the
    // same order, the others added after) are written to.
    size_t k = 0;
    for (const auto& item : m_cxList) {
        const auto* cx = static_cast<const CNetworkConnexion*>(item.get());
        size_t j = k;
        while (j < m_cxObjects.size() && m_cxObjects[j] != cx)
            ++j;
        if (j == m_cxObjects.size())
            continue;
        if (m_cxRun[j].mode != kCxObject)
            m_cxObjects[j]->m_dFacilitated = m_cxRun[j].facilitated;
        k = j + 1;
    }
}

void CNetworkData::LoadStimulusFile()
{
    std::vector<CStim*> stimuli;
    for (const auto& stim : m_stimuli)
        stimuli.push_back(stim.get());
    OpenSampleFilesOf(stimuli);
}

std::int32_t CNetworkData::LearningSuspendedAt(double t) const
{
    if (m_bFreezeMemory)
        return 1;
    return m_bCriticalPeriod && (t < m_dCriticalStart || t > m_dCriticalEnd) ? 1 : 0;
}

bool CNetworkData::Step(bool settle)
{
    const double dt = m_dStep;
    ++m_nTick;
    if (!settle) {
        m_dRunTime += dt;
        ++m_nStepCount;
        ApplyTimedDrugs();
        CStim::ReloadFileStimuli();
        ApplyStimuli();
        DecayNeuromodulators();
        m_bLearningSuspended = LearningSuspendedAt(m_dRunTime);
    }
    GatherStepNeurons();
    const bool plain = PlainStepAllowed();
    if (!plain)
        WriteBackPlainRun(); // before the connexions deliver spikes
    m_stepActiveCx.clear();
    StepConnexions(false);
    m_stepSpikers.clear();
    if (plain)
        return StepWithPlainRun();
    // A neuron's step reads no other neuron, so each is finished as soon as it has
    // stepped, unless compartment links must first join the new potentials.
    const bool links = !m_compartLinks.m_links.empty() && !m_linkDecay.empty();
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
    QueueSpikesAndLearn();
    return true;
}

bool CNetworkData::PlainStepAllowed() const
{
    if (m_nStepZapped > 0 || (!m_compartLinks.m_links.empty() && !m_linkDecay.empty()))
        return false;
    for (std::uint32_t bits = m_nPlainTypes; bits; bits &= bits - 1)
        if (!IsPlainSpikingType(m_spikingTypes[size_t(std::countr_zero(bits))]))
            return false;
    return true;
}

bool CNetworkData::StepWithPlainRun()
{
    // The HH records are made for the table mode and the monitored neurons they found
    // (whether a neuron may have them, and whose to write every step).
    const auto monitoredMoved = [this] {
        std::int32_t monitored[kMonitored + 1];
        MonitoredNeurons(monitored);
        return !std::equal(std::begin(monitored), std::end(monitored), m_plainMonitored);
    };
    if (m_bPlainLive && (GateLookupTables != m_nPlainLookupTables || (!m_hhRun.neurons.empty() && monitoredMoved())))
        WriteBackPlainRun(); // made again below under the new settings
    if (!m_bPlainLive)
        LoadPlainRun();
    double* const equilibrium = m_plainEquilibrium; // only the types in use are read
    for (std::uint32_t bits = m_nPlainTypes; bits; bits &= bits - 1)
        equilibrium[std::countr_zero(bits)] = m_spikingTypes[size_t(std::countr_zero(bits))].m_dEquilibrium;
    if (!(m_hhRun.neurons.empty() ? StepRecordNeurons<false>() : StepRecordNeurons<true>()))
        return false;
    QueueSpikesAndLearn();
    return true;
}

// A network without HH records steps its plain ones in a loop of their own: the HH step
// inlined beside the plain one would cost the plain neurons registers.
template <bool kWithHH> bool CNetworkData::StepRecordNeurons()
{
    const double* const equilibrium = m_plainEquilibrium;
    const double dt = m_env.dt;
    const bool synapsesOff = m_env.synapsesOff != 0;
    const bool spikesOff = m_env.spikesOff != 0;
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

void CNetworkData::LoadPlainRun()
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
        if (type == -2 || (type >= 0 && !IsPlainSpikingType(m_spikingTypes[size_t(type)])) ||
            !(LoadPlainNeuron(neuron, type, r) || LoadHHNeuron(neuron, type, monitored, r, m_hhRun))) {
            r.neuron = nullptr;
            r.hh = -1;
            m_bPlainOthersHaveChannels |= neuron.ChannelCount() > 0;
            continue;
        }
        if (type >= 0)
            m_nPlainTypes |= 1u << type;
    }
    m_nPlainNeuronChanges = m_neurons.Changes();
    m_bPlainLive = true;
}

const SynapticConductance& CNetworkData::NeuronConductance(int n, int t) const
{
    if (m_bPlainLive && size_t(n) < m_plainRun.size()) {
        const PlainNeuronRun& r = m_plainRun[size_t(n)];
        if (r.neuron && r.condType == t)
            return r.cond;
    }
    static const SynapticConductance kNone; // of a neuron that has not run
    const CNetworkNeuron& neuron = *Neuron(n);
    return neuron.HasTypeRun() ? neuron.m_cond[t] : kNone;
}

void CNetworkData::WriteBackPlainRun()
{
    if (!m_bPlainLive)
        return;
    m_bPlainLive = false;
    // After the list changed, only the records of neurons still in it are given back.
    std::vector<const CAddIn*> present;
    if (m_neurons.Changes() != m_nPlainNeuronChanges) {
        for (const auto& item : m_neurons)
            present.push_back(item.get());
        std::sort(present.begin(), present.end());
    }
    for (const PlainNeuronRun& r : m_plainRun)
        if (r.neuron && (m_neurons.Changes() == m_nPlainNeuronChanges ||
                         std::binary_search(present.begin(), present.end(), static_cast<const CAddIn*>(r.neuron)))) {
            WriteBackPlainNeuron(r);
            if (r.hh >= 0)
                WriteBackHHNeuron(r, m_hhRun);
        }
}

void CNetworkData::MonitoredNeurons(std::int32_t (&list)[kMonitored + 1]) const
{
    list[0] = m_nMonitoredNeuron;
    std::copy(std::begin(m_nMonitored), std::end(m_nMonitored), list + 1);
}

void CNetworkData::StepConnexions(bool flash)
{
    if (m_bFansStale || m_cxList.Changes() != m_nCxListChanges || m_nCxNeurons != m_stepNeurons.size())
        BuildCxFans(); // the circuit was edited since the last step
    if (flash || m_nStepZapped > 0) {
        WriteBackCxRun();
        StepConnexionObjects(flash);
        return;
    }
    if (!m_bCxRunLive)
        LoadCxRun();
    // Only the types in use are read: the others are left as they are.
    double* const facilDecay = m_cxFacilDecay;
    for (std::uint32_t bits = m_nCxRunTypes; bits; bits &= bits - 1)
        facilDecay[std::countr_zero(bits)] = m_spikingTypes[size_t(std::countr_zero(bits))].m_dFacilDecay;
    // In locals: the calls out of the loop would otherwise oblige every pass to read
    // them again.
    CxRun* const run = m_cxRun.data();
    const size_t count = m_cxRun.size();
    const std::int64_t tick = m_nTick;
    for (size_t k = 0; k < count; ++k) {
        CxRun& r = run[k];
        if (r.mode == kCxObject) {
            StepConnexionObject(*m_cxObjects[k], false);
            continue;
        }
        if (r.mode == kCxFacilitating)
            r.facilitated = r.base + (r.facilitated - r.base) * facilDecay[r.type];
        if (r.next <= tick)
            DeliverWorkingSpike(k);
    }
}

void CNetworkData::DeliverWorkingSpike(size_t k)
{
    CxRun& r = m_cxRun[k];
    CNetworkConnexion& cx = *m_cxObjects[k];
    // The queue is the connexion's: the copy of its head is checked before it is trusted.
    if (!cx.m_spikeQueue.empty() && cx.m_spikeQueue.front() <= m_nTick) {
        cx.m_dFacilitated = r.facilitated;
        DeliverSpike(cx);
        r.facilitated = cx.m_dFacilitated;
    }
    r.next = cx.m_spikeQueue.empty() ? INT64_MAX : cx.m_spikeQueue.front();
}

void CNetworkData::StepConnexionObjects(bool flash)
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

void CNetworkData::StepConnexionObject(CNetworkConnexion& cx, bool flash)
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
        StepConnexion(cx, flash);
    }
}

void CNetworkData::FinishNeuronStep(size_t i)
{
    CNetworkNeuron& neuron = *m_stepNeurons[i];
    neuron.DetectSpike();
    if (neuron.m_bSpiked && !neuron.m_bZapped)
        m_stepSpikers.push_back(std::int32_t(i));
}

void CNetworkData::IndexStimMarkers()
{
    m_stimValues.assign(m_stimuli.size(), 0.0);
    m_markerStim.resize(size_t(m_stimMarkers.GetSize()));
    for (int i = 0; i < m_stimMarkers.GetSize(); ++i)
        m_markerStim[size_t(i)] = GetStimIndex(StimMarker(i)->m_pStim);
}

// After the neurons' own steps, each link closes the difference of its two potentials as
// the link alone would over the step, exactly, keeping their charge-weighted mean. A link
// hundreds of times stronger than the leak (two 50 µm spheres: 39 µS) thus neither
// diverges nor holds the pair back from leaking together, as a link taken into either
// neuron's step would.
void CNetworkData::RelaxCompartmentLinks()
{
    const auto& links = m_compartLinks.m_links;
    for (size_t i = 0; i < links.size() && i < m_linkDecay.size(); ++i) {
        CNetworkNeuron& a = *Neuron(links[i].first);
        CNetworkNeuron& b = *Neuron(links[i].second);
        const double ca = a.m_dTotalCap;
        const double cb = b.m_dTotalCap;
        if (a.m_bZapped || b.m_bZapped || !(ca > 0 && cb > 0))
            continue;
        const double mean = (ca * a.m_dVNew + cb * b.m_dVNew) / (ca + cb);
        const double d = (a.m_dVNew - b.m_dVNew) * m_linkDecay[i];
        const double va = mean + cb / (ca + cb) * d;
        const double vb = mean - ca / (ca + cb) * d;
        a.m_display.couplingCurrent += ca * (va - a.m_dVNew) / m_dStep;
        b.m_display.couplingCurrent += cb * (vb - b.m_dVNew) / m_dStep;
        a.m_dVNew = va;
        b.m_dVNew = vb;
    }
}

void CNetworkData::ApplyStimuli()
{
    // Stimuli added or deleted during the run.
    if (m_stimValues.size() != m_stimuli.size() || m_markerStim.size() != size_t(m_stimMarkers.GetSize()))
        IndexStimMarkers();
    // Only a step that stimulated some neuron leaves flags to clear.
    if (m_bStimulatedAny)
        for (int i = 0; i < NeuronCount(); ++i)
            Neuron(i)->m_bStimulated = 0;
    m_bStimulatedAny = false;
    for (size_t s = 0; s < m_stimuli.size(); ++s)
        m_stimValues[s] = m_stimuli[s]->GetValue(m_dRunTime);
    for (size_t m = 0; m < m_markerStim.size(); ++m) {
        const int s = m_markerStim[m];
        CNetworkNeuron* neuron = StimMarker(int(m))->m_pNeuron;
        if (s < 0 || !neuron || m_stimValues[size_t(s)] == 0)
            continue;
        neuron->m_dExtCurrent += m_stimValues[size_t(s)];
        neuron->m_bStimulated = 1;
        m_bStimulatedAny = true;
    }
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->target >= 0 && it->target < NeuronCount()) {
            Neuron(it->target)->m_dExtCurrent += it->amplitude;
            Neuron(it->target)->m_bStimulated = 1;
            m_bStimulatedAny = true;
        }
        it->duration -= m_dStep;
        it = it->duration <= 0 ? m_pending.erase(it) : it + 1;
    }
    m_nPendingCount = int(m_pending.size());
}

void CNetworkData::DecayNeuromodulators()
{
    for (std::uint32_t bits = m_nNeuromodLive; bits; bits &= bits - 1) {
        CNetworkNeuromodSynapse& type = m_neuromodTypes[size_t(std::countr_zero(bits))];
        if (!(type.m_dApplied + type.m_dReleased > 0))
            continue;
        if (type.m_dReleased > 0) {
            if (type.m_bDoubleExp) {
                type.m_dRiseComponent *= type.m_dRiseFactor;
                type.m_dDecayComponent *= type.m_dDecayFactor;
                type.m_dReleased = type.m_dDecayComponent - type.m_dRiseComponent;
            } else {
                type.m_dReleased *= type.m_dDecayFactor;
            }
            if (type.m_dReleased < 1e-6)
                type.m_dReleased = 0;
        }
        type.UpdateMultiplier();
    }
}

void CNetworkData::StepConnexion(CNetworkConnexion& cx, bool flash)
{
    // Neither neuron is reached into unless the connexion's kind needs its potential.
    CNetworkNeuron& pre = *m_stepNeurons[size_t(cx.m_nSource)];
    CNetworkNeuron& post = *m_stepNeurons[size_t(cx.m_nTarget)];
    const double modGain = cx.ModulatorProduct();
    const size_t t = size_t(cx.m_nType);
    switch (cx.m_nKind) {
    case CX_NONSPIKING: {
        if (m_cd.applied)
            break;
        CNetworkNonSpikingSynapse& type = m_nonSpikingTypes[t];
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
        double g = m_electricalTypes[t].GetCoupling(dv) * m_electricalTypes[t].m_dDrugFactor;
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
[[gnu::always_inline]] inline void CNetworkData::StepSpikingConnexion(CNetworkConnexion& cx, bool flash)
{
    if (cx.m_bHebbian && !m_bLearningSuspended)
        AgeLearning(cx);
    if (cx.m_dRelFacilitation != 1.0) {
        const double base = cx.m_dLearnedCond;
        cx.m_dFacilitated = base + (cx.m_dFacilitated - base) * m_spikingTypes[size_t(cx.m_nType)].m_dFacilDecay;
    }
    if (!cx.m_spikeQueue.empty() && cx.m_spikeQueue.front() <= m_nTick)
        DeliverSpike(cx);
    if (flash)
        ShowSpikingLevel(cx);
}

void CNetworkData::AgeLearning(CNetworkConnexion& cx) const
{
    for (size_t i = 0; i < cx.m_learningQueue.size(); ++i)
        cx.m_learningQueue[i] -= m_dStep;
    if (!cx.m_learningQueue.empty() && cx.m_learningQueue.front() <= 0)
        cx.m_learningQueue.pop_front();
    if (cx.m_dForgettingClock < cx.m_dForgettingWindow)
        cx.m_dForgettingClock += m_dStep;
}

[[gnu::always_inline]] inline void CNetworkData::DeliverSpike(CNetworkConnexion& cx)
{
    const CNetworkSpikingSynapse& type = m_spikingTypes[size_t(cx.m_nType)];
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
    if (!m_cd.applied)
        facilitated += base * (cx.m_dRelFacilitation - 1);
    cx.m_spikeQueue.pop_front();
    m_stepActiveCx.push_back(&cx);
    if (cx.m_bHebbian)
        cx.m_learningQueue.push_back(cx.m_dLearningWindow);
    double g = m_cd.applied ? 0.0 : amplitude;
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

void CNetworkData::ShowSpikingLevel(CNetworkConnexion& cx)
{
    CNetworkSpikingSynapse& type = m_spikingTypes[size_t(cx.m_nType)];
    double g = cx.EffectiveConductance(m_bLearningSuspended) * type.m_dDrugFactor;
    if (cx.m_bVoltageDependent)
        type.ApplyVoltageDependence(g, Neuron(cx.m_nTarget)->CouplingPotential());
    cx.m_dDisplayLevel = g / cx.m_dDisplayNorm;
}

void CNetworkData::QueueSpikesAndLearn()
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
            if (cx.m_spikeQueue.size() == 1)
                m_cxRun[k].next = cx.m_spikeQueue.front();
        }
    if (m_bLearningSuspended)
        return;
    for (const std::int32_t n : m_stepSpikers)
        for (const std::uint32_t k : fan(m_hebbianByTarget, n))
            Learn(*m_cxObjects[k]);
}

void CNetworkData::Learn(CNetworkConnexion& cx) const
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

void CNetworkData::ClearSpikeQueues()
{
    WriteBackCxRun();
    WriteBackPlainRun();
    for (int i = 0; i < m_cxList.GetSize(); ++i) {
        m_cxList.At(i)->m_spikeQueue.clear();
        m_cxList.At(i)->m_learningQueue.clear();
    }
    CloseStimulusFiles();
    const int sweep = m_monitorTrace.m_nCurrentSweep;
    if (sweep >= 0 && sweep < int(m_monitorTrace.m_sweeps.size()) && m_monitorTrace.m_sweeps[size_t(sweep)].size() % 2)
        m_monitorTrace.m_sweeps[size_t(sweep)].push_back(m_nStepCount);
}

void CNetworkData::BuildResultTraceLists()
{
    m_eventLists.emplace_back(m_displayList.size());
}

void CNetworkData::ClearResultTraceLists()
{
    m_eventLists.clear();
}

std::int32_t NetworkStepNumber(double time, double dt)
{
    const double x = time / dt;
    const double r = x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5);
    return std::int32_t(std::clamp(r, double(INT32_MIN), double(INT32_MAX)));
}

// ---- Connexions ----

void CNetworkData::ApplySynapseTypeToCx(CNetworkConnexion& cx) const
{
    if (cx.m_nKind != CX_SPIKING || cx.m_nType < 0 || cx.m_nType >= kCount)
        return;
    const CNetworkSpikingSynapse& type = m_spikingTypes[size_t(cx.m_nType)];
    cx.m_dRelFacilitation = type.m_dRelFacil;
    cx.m_bVoltageDependent = type.m_bVoltDep;
    cx.m_bHebbian = type.m_bHebbian;
    cx.m_dTypeMaxCond = type.m_dMaxG;
    cx.m_dLearningIncrement = type.m_dLearnInc;
    cx.m_dLearningWindow = type.m_dLearnWindow;
    cx.m_bAllowForgetting = type.m_bAllowForget;
    cx.m_dForgettingWindow = type.m_dForgetWindow;
    cx.m_dConsolidation = type.m_dAugFactor;
    // The strengths themselves are set at the start of each run, scaled to the target.
    cx.m_dLastEventTime = -1.0;
    if (cx.m_bHebbian)
        cx.m_dForgettingClock = 0;
}

void CNetworkConnexion::PrepareRun(const CNetworkData& network, double area, const std::vector<int>& modulatorsInUse)
{
    m_modulators.clear();
    m_spikeQueue.clear();
    m_learningQueue.clear();
    m_dAreaFactor = area;
    if (network.m_bUseRandomStrength && network.m_bStrengthEachRun)
        network.ApplyRandomStrength(*this);
    const double r = network.m_bUseRandomStrength ? m_dRandomFactor : 1.0;
    m_dRunStrength = r;
    m_nDelaySteps = RunDelaySteps(m_dDelay, network.m_dStep);
    m_dDisplayLevel = 0;
    const size_t t = size_t(m_nType);
    const QChar letter(char16_t(u'a' + m_nType));
    for (int m : modulatorsInUse) {
        const CNetworkNeuromodSynapse& modulator = network.m_neuromodTypes[size_t(m)];
        const QString& targets = m_nKind == CX_SPIKING      ? modulator.m_strSpikingTargets
                                 : m_nKind == CX_NONSPIKING ? modulator.m_strNonSpikingTargets
                                                            : modulator.m_strElectricalTargets;
        if (targets.contains(letter))
            m_modulators.push_back(&modulator.m_dMultiplier);
    }
    double norm = 0;
    if (m_nKind == CX_SPIKING) {
        const CNetworkSpikingSynapse& type = network.m_spikingTypes[t];
        m_dRelFacilitation = type.m_dRelFacil;
        m_bHebbian = type.m_bHebbian;
        m_bVoltageDependent = type.m_bVoltDep;
        m_dBaselineCond = area * type.m_dMaxG * r;
        // A kept memory already holds its random factor.
        const bool kept =
            m_bHebbian && (network.m_bHebbRandomised || (network.m_bRetainHebb && !network.m_bMemoryStale));
        if (!kept)
            m_dLearnedCond = m_dStartCond = m_dBaselineCond;
        m_dFacilitated = m_dLearnedCond;
        m_dLearningIncrement = type.m_dLearnInc;
        m_dLearningWindow = type.m_dLearnWindow;
        m_dMaxAugmented = m_dStartCond * type.m_dMaxAug;
        m_bAllowForgetting = type.m_bAllowForget;
        m_dForgettingWindow = type.m_dForgetWindow;
        m_dConsolidation = type.m_dAugFactor;
        m_dLastEventTime = -1;
        if (m_bHebbian) {
            m_dForgettingClock = 0;
            m_dHebbDisplay = area > 0 ? EffectiveConductance(network.LearningSuspendedAt(0)) / area : 0.0;
        }
        norm = m_dBaselineCond;
    } else if (m_nKind == CX_NONSPIKING) {
        const CNetworkNonSpikingSynapse& type = network.m_nonSpikingTypes[t];
        m_dGradedMaxCond = area * type.m_dMaxG * r;
        m_dBindingSlope = area * type.m_dBindingSlope * r;
        m_dTransmitter = 0;
        m_dMaxRelease = area * type.m_dMaxRelease * r / 1000;
        // A clearance of no time clears everything at once.
        m_dClearanceRate = 1 / std::max(type.m_dClearance, 1e-9);
        m_dClearanceDecay = std::exp(-m_dClearanceRate * network.m_dStep);
        m_dClearanceGain = 1 - m_dClearanceDecay;
        norm = m_dGradedMaxCond;
    } else {
        norm = network.m_electricalTypes[t].m_dNormalCoupling * r;
    }
    m_dDisplayNorm = norm > 0 ? norm : 1.0;
}

double CNetworkConnexion::ModulatorProductOfList() const
{
    double p = 1.0;
    for (const double* m : m_modulators)
        p *= *m;
    return p;
}

double CNetworkConnexion::EffectiveConductance(bool noForgetting) const
{
    double g = m_dLearnedCond;
    if (m_bHebbian && m_bAllowForgetting && !noForgetting && m_dStartCond != 0) {
        double w = m_dForgettingWindow;
        const double s = m_dStartCond;
        const double b = m_dBaselineCond;
        if (m_dConsolidation != 1.0 && m_dMaxAugmented != b)
            w *= 1 + (m_dConsolidation - 1) * (s - b) / (m_dMaxAugmented - b);
        const double level = m_dForgettingClock >= w || w <= 0 ? b : s - (s - b) * m_dForgettingClock / w;
        g *= level / s;
    }
    g *= m_dGain;
    const double p = ModulatorProduct();
    if (p != 1.0)
        g *= p;
    return g > 0 ? g : 0.0;
}

double CNetworkConnexion::GradedConductance(CNetworkNonSpikingSynapse& type, double vPre, double caPre, double vPost)
{
    double g = 0;
    if (!type.m_nModelType) {
        g = type.PreSynapticFactor(vPre, caPre, m_dGradedMaxCond);
    } else {
        const double release = type.PreSynapticFactor(vPre, caPre, m_dMaxRelease);
        m_dTransmitter = m_dTransmitter * m_dClearanceDecay + release * m_dClearanceGain / m_dClearanceRate;
        const double top = m_dGradedMaxCond;
        if (m_dBindingSlope != 0)
            g = 2 * top / (1 + std::exp(-m_dTransmitter / m_dBindingSlope)) - top;
        else
            g = m_dTransmitter > 0 ? top : (m_dTransmitter < 0 ? -top : 0.0);
    }
    if (type.m_bVoltDep)
        g *= type.PostSynapticFactor(vPost);
    if (m_dGain != 1.0)
        g *= m_dGain;
    return g;
}
