// The neurons' side of the network's run (NetworkNeuronRun.h): the neurons gathered as a
// step starts, the records made, and one step of every neuron from its record or through
// the oracle, the compartment links joining the new potentials.
#include "models/network/core/NetworkNeuronRun.h"

#include "models/network/core/NetworkCircuit.h"
#include "models/network/core/NetworkConnexion.h"
#include "models/network/core/NetworkParams.h"
#include "models/network/core/NetworkTraceChoice.h"
#include "models/network/core/PlainFourStep.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <span>
#include <stdexcept>
#include <type_traits>

static_assert(NetworkNeuronRun::kMonitored == NetworkTraceChoice::kMonitored + 1);

namespace {
// A neuron's step is shorter than a read from memory: in a network too large to stay in
// the caches, neurons are asked for some steps ahead. The neurons worth asking for: all of
// them then, none in a smaller network.
size_t PrefetchLimit(size_t neurons)
{
    constexpr size_t kCachedNeurons = 64;
    return neurons > kCachedNeurons ? neurons : 0;
}

} // namespace

void NetworkNeuronRun::Reset(const RunDispatch& dispatch)
{
    m_neuronHeld.clear(); // every neuron is about to be reset
    m_bPlainLive = false;
    m_dispatch = dispatch;
}

void NetworkNeuronRun::Prepare(double dt)
{
    PrepareLinks(dt);
    m_stepNeurons.clear(); // gathered again, so that the fans are made again
}

void NetworkNeuronRun::PrepareLinks(double dt)
{
    const CCompartLinks& links = m_circuit.m_compartLinks;
    m_linkDecay.assign(links.m_links.size(), 1.0);
    for (size_t i = 0; i < m_linkDecay.size() && i < links.m_conductances.size(); ++i) {
        const double ca = m_circuit.Neuron(links.m_links[i].first)->m_dTotalCap;
        const double cb = m_circuit.Neuron(links.m_links[i].second)->m_dTotalCap;
        if (ca > 0 && cb > 0)
            m_linkDecay[i] = std::exp(-links.m_conductances[i] * (1 / ca + 1 / cb) * dt);
    }
}

bool NetworkNeuronRun::GatherStepNeurons()
{
    const CAddInList& list = m_circuit.m_neurons;
    const size_t n = size_t(list.GetSize());
    bool listChanged = false;
    if (m_stepNeurons.size() != n || m_nStepNeuronChanges != list.Changes()) {
        m_stepNeurons.resize(n);
        m_stepZapped.resize(n);
        m_stepSpikers.reserve(n);
        const auto items = list.begin();
        for (size_t i = 0; i < n; ++i)
            m_stepNeurons[i] = static_cast<CNetworkNeuron*>(items[std::ptrdiff_t(i)].get());
        m_nStepNeuronChanges = list.Changes();
        listChanged = true;
    }
    // The zapped flags eight at a time, a word of them against the last step's. They are
    // far apart in memory: in a larger network, each is asked for eight neurons ahead.
    // In locals: a store of a flag could otherwise change the lists' own pointers.
    constexpr size_t kWord = 8;
    CNetworkNeuron* const* const neurons = m_stepNeurons.data();
    std::uint8_t* const flags = m_stepZapped.data();
    static_assert(std::endian::native == std::endian::little); // a flag's byte in the word
    const bool ask = PrefetchLimit(n) != 0;
    std::uint64_t zapped = 0, changed = 0;
    size_t i = 0;
    for (; i + kWord <= n; i += kWord) {
        if (ask && i + 2 * kWord <= n)
#pragma GCC unroll 8
            for (size_t j = 0; j < kWord; ++j)
                __builtin_prefetch(&neurons[i + kWord + j]->m_bZapped);
        std::uint64_t word = 0;
#pragma GCC unroll 8
        for (size_t j = 0; j < kWord; ++j)
            word |= std::uint64_t(neurons[i + j]->m_bZapped != 0) << (8 * j);
        std::uint64_t last = 0;
        std::memcpy(&last, flags + i, kWord);
        changed |= last ^ word;
        std::memcpy(flags + i, &word, kWord);
        zapped += (word * 0x0101010101010101u) >> 56; // its bytes summed
    }
    for (; i < n; ++i) {
        const std::uint8_t z = neurons[i]->m_bZapped != 0;
        changed |= flags[i] ^ z;
        flags[i] = z;
        zapped += z;
    }
    m_nStepZapped = std::int32_t(zapped);
    m_bStepZapsChanged = changed != 0;
    return listChanged;
}

void NetworkNeuronRun::ReserveRecords(size_t connexions)
{
    // Inputs of types that perhaps no connexion brings: spontaneous ones, and conductances
    // a neuron holds (of connexions changed during a run).
    const size_t neurons = m_stepNeurons.size();
    size_t unconnected = 0;
    for (const CNetworkNeuron* neuron : m_stepNeurons)
        unconnected += size_t(std::popcount(neuron->m_nSpontTypes | neuron->m_nCondTypes));
    m_records.Reserve(m_stepNeurons, std::min(connexions + unconnected, neurons * size_t(kCount)));
    m_hhRun.Reserve(m_stepNeurons, false);
    m_plainChannels.Reserve(m_stepNeurons, true);
}

// ---- The step ----

bool NetworkNeuronRun::Step()
{
    m_stepSpikers.clear();
    return m_pOracle ? StepThroughOracle() : StepWithRecords();
}

bool NetworkNeuronRun::StepThroughOracle()
{
    // A neuron's step reads no other neuron, so each is finished as soon as it has
    // stepped, unless compartment links must first join the new potentials.
    const bool links = !m_circuit.m_compartLinks.m_links.empty() && !m_linkDecay.empty();
    for (size_t i = 0; i < m_stepNeurons.size(); ++i) {
        if (!m_pOracle->Step(*m_stepNeurons[i]))
            return false;
        if (!links)
            FinishOracleStep(i);
    }
    if (links) {
        RelaxCompartmentLinks();
        for (size_t i = 0; i < m_stepNeurons.size(); ++i)
            FinishOracleStep(i);
    }
    return true;
}

std::uint32_t NetworkNeuronRun::EquationTypes() const
{
    std::uint32_t types = 0;
    for (int t = 0; t < kCount; ++t)
        if (HasDependenceEquation(m_types.m_spikingTypes[size_t(t)]))
            types |= 1u << t;
    return types;
}

std::uint32_t NetworkNeuronRun::NeuronSummedTypes(std::uint32_t types) const
{
    std::uint32_t summed = 0;
    for (std::uint32_t bits = types & ((1u << kCount) - 1); bits; bits &= bits - 1)
        if (IsNeuronSummedType(m_types.m_spikingTypes[size_t(std::countr_zero(bits))]))
            summed |= bits & -bits;
    return summed;
}

bool NetworkNeuronRun::StepWithRecords()
{
    // The HH records are made for the table mode and the monitored neurons they found
    // (whether a neuron may have them, and whose to write every step).
    const auto monitoredMoved = [this] {
        std::int32_t monitored[kMonitored];
        MonitoredNeurons(monitored);
        return !std::equal(std::begin(monitored), std::end(monitored), m_plainMonitored);
    };
    if (m_bPlainLive && (GateLookupTables != m_nPlainLookupTables ||
                         ((!m_hhRun.neurons.empty() || !m_plainChannels.neurons.empty()) && monitoredMoved()) ||
                         LinkedNeuronUnmarked() || NeuronSummedTypes(m_nPlainTypes) != m_nPlainNeuronSummed ||
                         EquationTypes() != m_nPlainEquationTypes))
        HoldNeurons(); // made again below under the new settings
    if (!m_bPlainLive)
        LoadNeuronRecords();
    double* const equilibrium = m_plainEquilibrium; // only the types in use are read
    for (std::uint32_t bits = m_nPlainTypes; bits; bits &= bits - 1)
        equilibrium[std::countr_zero(bits)] = m_types.m_spikingTypes[size_t(std::countr_zero(bits))].m_dEquilibrium;
    // The kinds one after the other; the spikers then in list order again, as the views
    // and the spikes' queues take them. The neurons at the ends of compartment links are
    // finished (their spike test) once the links have joined their potentials.
    if (!(m_dispatch.inlineExp ? StepRecordsFusedExp() : StepRecords<LibmExp>()))
        return false;
    if (!m_circuit.m_compartLinks.m_links.empty() && !m_linkDecay.empty())
        RelaxCompartmentLinks();
    FinishLinkedRecords();
    const bool bothKinds = !m_records.plainNeurons.empty() && !m_records.hhNeurons.empty();
    if (bothKinds || !m_records.linkedNeurons.empty())
        std::sort(m_stepSpikers.begin(), m_stepSpikers.end());
    return true;
}

namespace {
// What the loop of each kind of record neuron (StepRecordsOf) does with the k-th of them
// (ahead: WorkAhead has been done for it). The records of a kind step in blocks of kBlock:
// what its step can work out before the records' steps (WorkAhead) is done for the block's
// records first. E: the exponential.
template <class E> struct PlainRecordStep {
    SynapticConductance* inputs;
    RecordTypes types;
    double dt;
    bool synapsesOff, spikesOff;
    HHRunRecords* channels;             // of the neurons that have them
    static constexpr size_t kBlock = 1; // nothing worked out ahead
    [[gnu::always_inline]] bool operator()(NeuronRecord& r, size_t /*k*/, bool /*ahead*/) const
    {
        if (!r.neuronInputs)
            return StepPlainNeuron<false, false, E>(r, inputs, dt, types, synapsesOff, spikesOff);
        if (r.neuronInputs & NeuronRecord::kObjectChannels)
            return StepPlainNeuron<true, true, E>(r, inputs, dt, types, synapsesOff, spikesOff, channels);
        return StepPlainNeuron<true, false, E>(r, inputs, dt, types, synapsesOff, spikesOff);
    }
};
template <class E> struct HHRecordStep {
    SynapticConductance* inputs;
    RecordTypes types;
    double dt;
    bool synapsesOff;
    HHNeuronRun* hh; // the k-th HH-type neuron's is hh[k]
    HHChannelRun* channels;
    HHGateRun* gates;
    bool fours; // the rates of four neurons at once where they can
    // The gates' rates of a block's records (null: zapped, or past the end), the first the
    // first-th of them: a neuron's take a long chain of exponentials and divisions, which
    // the processor works on for the next neurons while it waits.
    static constexpr size_t kBlock = 4;
    [[gnu::always_inline]] void WorkAhead(const NeuronRecord* const (&block)[kBlock], size_t first) const
    {
        // Four neurons whose gates are of the same forms, at once where it gives the same.
        if constexpr (std::is_same_v<E, FusedExp> && kBlock == 4)
            if (fours && block[0] && block[1] && block[2] && block[3]) {
                HHNeuronRun* const runs[kBlock] = {&hh[first], &hh[first + 1], &hh[first + 2], &hh[first + 3]};
                const std::uint32_t forms = runs[0]->forms;
                if (runs[1]->forms == forms && runs[2]->forms == forms && runs[3]->forms == forms) {
                    const double v[kBlock] = {block[0]->v, block[1]->v, block[2]->v, block[3]->v};
                    StepStandardRatesFused4(runs, v, dt);
                    return;
                }
            }
        for (size_t j = 0; j < kBlock; ++j)
            if (block[j])
                StepStandardRates<E>(hh[first + j], block[j]->v, dt);
    }
    [[gnu::always_inline]] bool operator()(NeuronRecord& r, size_t k, bool ahead) const
    {
        if (ahead)
            return r.neuronInputs
                       ? StepHHNeuron<true, E, true>(r, inputs, hh[k], channels, gates, dt, types, synapsesOff)
                       : StepHHNeuron<false, E, true>(r, inputs, hh[k], channels, gates, dt, types, synapsesOff);
        return r.neuronInputs ? StepHHNeuron<true, E>(r, inputs, hh[k], channels, gates, dt, types, synapsesOff)
                              : StepHHNeuron<false, E>(r, inputs, hh[k], channels, gates, dt, types, synapsesOff);
    }
};

template <class E>
PlainRecordStep<E> PlainStepOf(NeuronRecords& records, const RecordTypes& types, const NetworkNeuronEnv& env,
                               HHRunRecords& channels)
{
    return {.inputs = records.input.data(),
            .types = types,
            .dt = env.dt,
            .synapsesOff = env.synapsesOff != 0,
            .spikesOff = env.spikesOff != 0,
            .channels = &channels};
}

template <class E>
HHRecordStep<E> HHStepOf(NeuronRecords& records, const RecordTypes& types, const NetworkNeuronEnv& env,
                         HHRunRecords& hh, bool fours)
{
    return {.inputs = records.input.data(),
            .types = types,
            .dt = env.dt,
            .synapsesOff = env.synapsesOff != 0,
            .hh = hh.neurons.data(),
            .channels = hh.channels.data(),
            .gates = hh.gates.data(),
            .fours = fours};
}

// Either kind's step, by the record's kind: the records in list order.
template <class E> struct BothKindsStep {
    PlainRecordStep<E> plain;
    HHRecordStep<E> hh;
    double dt = plain.dt;
    static constexpr size_t kBlock = 1;
    [[gnu::always_inline]] bool operator()(NeuronRecord& r, size_t k, bool /*ahead*/) const
    {
        return r.hh < 0 ? plain(r, k, false) : hh(r, size_t(r.hh), false);
    }
};
} // namespace

// The kinds one after the other, or in list order.
template <class E> [[gnu::always_inline]] inline bool NetworkNeuronRun::StepRecords()
{
    return m_bRecordsInListOrder ? StepInListOrder<E>() : StepPlainRecords<E>() && StepHHRecords<E>();
}

// The same, with the processor's fused multiply-adds: InlineExp's exponentials take a few
// instructions each.
[[gnu::target("avx2,fma")]] bool NetworkNeuronRun::StepRecordsFusedExp()
{
    return StepRecords<FusedExp>();
}

template <class E> [[gnu::always_inline]] inline bool NetworkNeuronRun::StepPlainRecords()
{
    const auto step = PlainStepOf<E>(m_records, RecordTypesOfStep(), m_env, m_plainChannels);
    // A network of plain neurons alone goes through them without their list.
    const std::vector<std::uint32_t>& list = m_records.plainNeurons;
    const bool every = list.size() == m_records.record.size();
    // Fours pay where most records step in them; where few did, they are tried again
    // every 64th step, as the records' inputs come and go.
    if constexpr (std::is_same_v<E, FusedExp>) {
        constexpr std::uint32_t kTryAgain = 64;
        if (m_dispatch.fours && (2 * m_nPlainInFours >= list.size() || ++m_nStepsWithoutFours >= kTryAgain)) {
            m_nStepsWithoutFours = 0;
            return every ? StepPlainRecordsInFours<true>(list, step) : StepPlainRecordsInFours<false>(list, step);
        }
    }
    return every ? StepRecordsOf<true>(list, step) : StepRecordsOf<false>(list, step);
}

// As StepRecordsOf, but four quiet records in a row (PlainFour::Quiet, not zapped) step
// together while the synapses are not held.
template <bool kEvery, class PlainStep>
[[gnu::target("avx2,fma")]] bool NetworkNeuronRun::StepPlainRecordsInFours(const std::vector<std::uint32_t>& neurons,
                                                                           const PlainStep& step)
{
    constexpr size_t kAhead = 4;
    const std::uint32_t* const list = neurons.data();
    const size_t count = neurons.size();
    const size_t ahead = PrefetchLimit(count);
    const std::uint8_t* const zapped = m_stepZapped.data();
    NeuronRecord* const record = m_records.record.data();
    const auto index = [list](size_t k) { return kEvery ? k : size_t(list[k]); };
    const bool fours = !step.synapsesOff && count >= 4 && PlainFour::NeuronFieldsTogether(*record[index(0)].neuron);
    const bool anyZapped = m_nStepZapped > 0;
    size_t inFours = 0;
    for (size_t k = 0; k < count;) {
        if (fours && k + 4 <= count) {
            NeuronRecord* four[4];
            bool tryFour = true;
#pragma GCC unroll 4
            for (size_t j = 0; j < 4; ++j) {
                const size_t i = index(k + j);
                four[j] = &record[i];
                tryFour = tryFour && !(anyZapped && zapped[i]);
            }
            if (tryFour) {
                if (const int spikes = PlainFour::Step(four, step.types.equilibrium, step.dt, step.spikesOff);
                    spikes >= 0) {
#pragma GCC unroll 4
                    for (size_t j = 0; spikes && j < 4; ++j)
                        if ((spikes >> j) & 1)
                            m_stepSpikers.push_back(std::int32_t(index(k + j)));
                    k += 4;
                    inFours += 4;
                    continue;
                }
            }
        }
        if (k + kAhead < ahead)
            PrefetchRecordNeuron(*record[index(k + kAhead)].neuron);
        if (!StepRecord(record, zapped, index(k), k, step, false))
            return false;
        ++k;
    }
    m_nPlainInFours = inFours;
    return true;
}

template <class E> [[gnu::always_inline]] inline bool NetworkNeuronRun::StepHHRecords()
{
    const auto step = HHStepOf<E>(m_records, RecordTypesOfStep(), m_env, m_hhRun, m_dispatch.fours);
    return StepRecordsOf<false>(m_records.hhNeurons, step);
}

RecordTypes NetworkNeuronRun::RecordTypesOfStep()
{
    return {.equilibrium = m_plainEquilibrium,
            .neuronSummed = m_nPlainNeuronSummed,
            .types = m_types.m_spikingTypes.data(),
            .neuromod = m_types.m_neuromodTypes.data(),
            .graded = m_types.m_nonSpikingTypes.data()};
}

template <class E> [[gnu::always_inline]] inline bool NetworkNeuronRun::StepInListOrder()
{
    const BothKindsStep<E> step{PlainStepOf<E>(m_records, RecordTypesOfStep(), m_env, m_plainChannels),
                                HHStepOf<E>(m_records, RecordTypesOfStep(), m_env, m_hhRun, m_dispatch.fours)};
    return StepRecordsOf<true>(m_records.plainNeurons, step);
}

// The i-th record, the k-th of its kind: from its record, or as a zapped one; ahead:
// step.WorkAhead has been done for it.
template <class KindStep>
[[gnu::always_inline]] inline bool NetworkNeuronRun::StepRecord(NeuronRecord* record, const std::uint8_t* zapped,
                                                                size_t i, size_t k, const KindStep& step, bool ahead)
{
    NeuronRecord& r = record[i];
    if (zapped[i]) {
        StepZappedRecord(r, step.dt);
        return true;
    }
    if (!step(r, k, ahead))
        return false;
    if (r.spiked)
        m_stepSpikers.push_back(std::int32_t(i));
    return true;
}

// Each record neuron's object (where the step writes what the program reads) is asked
// for a few neurons ahead, and each block's WorkAhead done before its records step.
template <bool kEvery, class KindStep>
[[gnu::always_inline]] inline bool NetworkNeuronRun::StepRecordsOf(const std::vector<std::uint32_t>& neurons,
                                                                   const KindStep& step)
{
    constexpr size_t kAhead = 4;
    constexpr size_t kBlock = KindStep::kBlock;
    const std::uint32_t* const list = neurons.data();
    const size_t count = kEvery ? m_records.record.size() : neurons.size();
    const size_t ahead = PrefetchLimit(count);
    const std::uint8_t* const zapped = m_stepZapped.data();
    NeuronRecord* const record = m_records.record.data();
    const auto index = [list](size_t k) { return kEvery ? k : size_t(list[k]); };
    for (size_t k = 0; k < count; ++k) {
        if constexpr (kBlock > 1)
            if (k % kBlock == 0) {
                const NeuronRecord* block[kBlock] = {}; // null: zapped, or past the end
                for (size_t j = k; j < std::min(count, k + kBlock); ++j)
                    block[j - k] = zapped[index(j)] ? nullptr : &record[index(j)];
                step.WorkAhead(block, k);
            }
        if (k + kAhead < ahead)
            PrefetchRecordNeuron(*record[index(k + kAhead)].neuron);
        if (!StepRecord(record, zapped, index(k), k, step, kBlock > 1))
            return false;
    }
    return true;
}

void NetworkNeuronRun::FindInputTypes()
{
    const size_t n = m_stepNeurons.size();
    NeuronRecord* const record = m_records.record.data();
    for (const auto& [a, b] : m_circuit.m_compartLinks.m_links)
        for (const std::int32_t end : {a, b})
            if (size_t(end) < n)
                record[size_t(end)].neuronInputs |= NeuronRecord::kLinked;
    for (const auto& item : m_circuit.m_cxList) {
        const auto* cx = static_cast<const CNetworkConnexion*>(item.get());
        const size_t target = size_t(cx->m_nTarget);
        if (target >= n || cx->m_nType < 0 || cx->m_nType >= kCount)
            continue;
        const size_t source = size_t(cx->m_nSource);
        if (cx->m_nKind == CX_NONSPIKING || cx->m_nKind == CX_ELECTRICAL) {
            record[target].neuronInputs |= NeuronRecord::kCouplingInput;
            if (cx->m_nKind == CX_ELECTRICAL && source < n)
                record[source].neuronInputs |= NeuronRecord::kCouplingInput;
        } else if (cx->m_nKind == CX_SPIKING) {
            record[target].inputTypes |= 1u << cx->m_nType;
        }
    }
    // A spontaneous input arrives as its type's spikes do; a conductance already there (of
    // a connexion deleted since) decays with the others.
    for (size_t i = 0; i < n; ++i)
        record[i].inputTypes |= m_stepNeurons[i]->m_nSpontTypes | m_stepNeurons[i]->m_nCondTypes;
}

void NetworkNeuronRun::LoadNeuronRecords()
{
    // Made from what the run holds of a neuron, in its object while they are made.
    ExchangeHeldNeurons();
    const size_t n = m_stepNeurons.size();
    m_records.Resize(n); // sized already when the circuit is as prepared
    m_records.ReserveBeside(m_stepNeurons);
    FindInputTypes();
    m_nPlainTypes = 0;
    m_hhRun.Clear();
    m_plainChannels.Clear();
    m_nPlainLookupTables = GateLookupTables;
    MonitoredNeurons(m_plainMonitored);
    // The shared engine's draws must keep the list's order: when the neurons that may
    // draw (those with noise or spontaneous input, and those whose user equations may)
    // are of both kinds, the kinds step in list order.
    std::uint32_t drawingKinds = 0;
    const std::uint32_t neuronSummed = NeuronSummedTypes(~0u);
    m_nPlainEquationTypes = EquationTypes();
    for (size_t i = 0; i < n; ++i) {
        CNetworkNeuron& neuron = *m_stepNeurons[i];
        NeuronRecord& r = m_records.record[i];
        const std::uint32_t types = r.inputTypes;
        const bool plain = neuron.m_bIntegrateAndFire != 0;
        if (neuron.DrawsInStep() || EvaluatesUserEquations(neuron, types, m_nPlainEquationTypes))
            drawingKinds |= plain ? 1u : 2u;
        const bool monitored = std::find(std::begin(m_plainMonitored), std::end(m_plainMonitored), std::int32_t(i)) !=
                               std::end(m_plainMonitored);
        if (plain)
            LoadPlainNeuron(neuron, types, i, monitored, m_records, m_plainChannels);
        else
            LoadHHNeuron(neuron, types, i, monitored, m_records, m_hhRun);
        if (types & neuronSummed)
            r.neuronInputs |= NeuronRecord::kNeuronSummedInput;
        m_nPlainTypes |= types;
    }
    m_nPlainNeuronSummed = neuronSummed & m_nPlainTypes;
    m_bRecordsInListOrder = drawingKinds == 3u;
    m_nPlainNeuronChanges = m_circuit.m_neurons.Changes();
    m_bPlainLive = true;
    // The objects get their own values back, but for the channels that no longer step from
    // records (or are no longer the neuron's), which keep what the run held of them.
    for (NeuronRecord& r : m_records.record)
        if (HeldNeuron* held = r.neuron && !m_neuronHeld.empty() ? HeldState(*r.neuron) : nullptr) {
            KeepRecordChannels(r, *held);
            Exchange(*r.neuron, *held);
        }
}

bool NetworkNeuronRun::LinkedNeuronUnmarked() const
{
    const size_t n = m_records.record.size();
    for (const auto& [a, b] : m_circuit.m_compartLinks.m_links)
        for (const std::int32_t end : {a, b})
            if (size_t(end) < n && m_records.record[size_t(end)].neuron &&
                !(m_records.record[size_t(end)].neuronInputs & NeuronRecord::kLinked))
                return true;
    return false;
}

void NetworkNeuronRun::FinishLinkedRecords()
{
    const NetworkNeuronEnv& env = m_env;
    const RecordTypes types = RecordTypesOfStep();
    for (const std::uint32_t i : m_records.linkedNeurons) {
        if (m_stepZapped[i]) // finished in its step
            continue;
        NeuronRecord& r = m_records.record[i];
        CNetworkNeuron& n = *r.neuron;
        if (r.hh < 0)
            TestPlainSpike<true>(r, n, n.m_dVNew, env.dt, env.spikesOff != 0, types);
        else
            TestHHSpike<true>(r, n, m_hhRun.neurons[size_t(r.hh)], m_hhRun.channels.data(), m_hhRun.gates.data(),
                              n.m_dVNew, types);
        if (r.spiked)
            m_stepSpikers.push_back(std::int32_t(i));
    }
}

void NetworkNeuronRun::MonitoredNeurons(std::int32_t (&list)[kMonitored]) const
{
    list[0] = m_traces.m_nMonitoredNeuron;
    std::copy(std::begin(m_traces.m_nMonitored), std::end(m_traces.m_nMonitored), list + 1);
}

void NetworkNeuronRun::FinishOracleStep(size_t i)
{
    CNetworkNeuron& neuron = *m_stepNeurons[i];
    m_pOracle->DetectSpike(neuron);
    if (neuron.m_bSpiked && !neuron.m_bZapped)
        m_stepSpikers.push_back(std::int32_t(i));
}

// After the neurons' own steps, each link closes the difference of its two potentials as
// the link alone would over the step, exactly, keeping their charge-weighted mean. A link
// hundreds of times stronger than the leak (two 50 µm spheres: 39 µS) thus neither
// diverges nor holds the pair back from leaking together, as a link taken into either
// neuron's step would.
void NetworkNeuronRun::RelaxCompartmentLinks()
{
    const auto& links = m_circuit.m_compartLinks.m_links;
    for (size_t i = 0; i < links.size() && i < m_linkDecay.size(); ++i) {
        CNetworkNeuron& a = *m_circuit.Neuron(links[i].first);
        CNetworkNeuron& b = *m_circuit.Neuron(links[i].second);
        const double ca = a.m_dTotalCap;
        const double cb = b.m_dTotalCap;
        if (a.m_bZapped || b.m_bZapped || !(ca > 0 && cb > 0))
            continue;
        const double mean = (ca * a.m_dVNew + cb * b.m_dVNew) / (ca + cb);
        const double d = (a.m_dVNew - b.m_dVNew) * m_linkDecay[i];
        const double va = mean + cb / (ca + cb) * d;
        const double vb = mean - ca / (ca + cb) * d;
        a.m_display.couplingCurrent += ca * (va - a.m_dVNew) / m_dt;
        b.m_display.couplingCurrent += cb * (vb - b.m_dVNew) / m_dt;
        a.m_dVNew = va;
        b.m_dVNew = vb;
    }
}
