// The connexions' side of the network's run (NetworkCxRun.h), its step: the fans, the
// working values made, each step's arrivals, and the spikes queued and learned from.
#include "models/network/core/NetworkCxRun.h"

#include "models/network/core/NetworkCircuit.h"
#include "models/network/core/NetworkConnexion.h"
#include "models/network/core/NetworkParams.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <span>
#include <stdexcept>
#include <tuple>

namespace {
constexpr std::int64_t kNoCxArrival = INT64_MAX;

// The queue's items into into's, which keeps its room.
template <class T> void CopyQueue(RingQueue<T>& from, RingQueue<T>& into)
{
    into.clear();
    for (size_t i = 0; i < from.size(); ++i)
        into.push_back(from[i]);
}
// The ring a source's spikes start in: a place per step of its longest delay (a neuron
// spikes at most once a step), up to this many; a longer one grows as it fills.
constexpr std::int64_t kCxHistoryStart = 32;

size_t CxHistoryStart(std::int64_t longestDelay)
{
    return std::bit_ceil(size_t(std::clamp<std::int64_t>(longestDelay + 1, 1, kCxHistoryStart)));
}

std::span<const std::uint32_t> CxRange(const std::vector<std::uint32_t>& start, const std::vector<std::uint32_t>& cx,
                                       size_t i)
{
    return std::span(cx.data() + start[i], cx.data() + start[i + 1]);
}
// The groups' step before their arrivals: every group's facilitated strength a step
// towards its base, and the groups whose next spike arrives by tick listed in due, in
// order; how many. Four groups at a time where the processor has AVX2 (the same
// operations on each, so the same values to the bit).
// From group g on, dueCount of them listed already.
size_t StepGroupStrengthsFrom(double* __restrict facilitated, const double* __restrict base,
                              const double* __restrict decay, const std::int64_t* __restrict next, size_t count,
                              std::int64_t tick, std::uint32_t* __restrict due, size_t g, size_t dueCount)
{
    for (; g < count; ++g) {
        facilitated[g] = base[g] + (facilitated[g] - base[g]) * decay[g];
        if (next[g] <= tick)
            due[dueCount++] = std::uint32_t(g);
    }
    return dueCount;
}

size_t StepGroupStrengths(double* facilitated, const double* base, const double* decay, const std::int64_t* next,
                          size_t count, std::int64_t tick, std::uint32_t* due)
{
    return StepGroupStrengthsFrom(facilitated, base, decay, next, count, tick, due, 0, 0);
}

[[gnu::target("avx2")]] size_t StepGroupStrengthsAvx2(double* __restrict facilitated, const double* __restrict base,
                                                      const double* __restrict decay,
                                                      const std::int64_t* __restrict next, size_t count,
                                                      std::int64_t tick, std::uint32_t* __restrict due)
{
    const __m256i now = _mm256_set1_epi64x(tick);
    size_t dueCount = 0;
    size_t g = 0;
    for (; g + 4 <= count; g += 4) {
        const __m256d b = _mm256_loadu_pd(base + g);
        const __m256d f = _mm256_loadu_pd(facilitated + g);
        _mm256_storeu_pd(facilitated + g,
                         _mm256_add_pd(b, _mm256_mul_pd(_mm256_sub_pd(f, b), _mm256_loadu_pd(decay + g))));
        const __m256i later = _mm256_cmpgt_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(next + g)), now);
        for (auto arrive = ~unsigned(_mm256_movemask_pd(_mm256_castsi256_pd(later))) & 15u; arrive;
             arrive &= arrive - 1)
            due[dueCount++] = std::uint32_t(g + size_t(std::countr_zero(arrive)));
    }
    return StepGroupStrengthsFrom(facilitated, base, decay, next, count, tick, due, g, dueCount);
}

// A Hebbian connexion's strengths as a spike arrives: the learned strength (base) is
// forgotten towards the baseline over the forgetting window, which a strength nearer the
// most it may reach lengthens, and the facilitated strength keeps its ratio to it.
inline void ForgetOnArrival(const CxRunValues& values, const CNetworkSpikingSynapse& type, double since, double& base,
                            double& facilitated)
{
    const double lo = values.baseline;
    const double hi = values.maxAugmented;
    double window = type.m_dForgetWindow;
    if (type.m_dAugFactor != 1.0 && hi != lo)
        window *= (base - lo) * (type.m_dAugFactor - 1.0) / (hi - lo) + 1.0;
    const double depressed = since < window && window > 0 ? base - (base - lo) * (since / window) : lo;
    if (base != 0)
        facilitated *= depressed / base;
    base = depressed;
}

// The target spiked: each spike of the learning window raises the learned strength
// towards the most it may reach, and restarts the forgetting clock.
void LearnFromWindow(const CxRunValues& values, const CNetworkSpikingSynapse& type, RingQueue<double>& learning,
                     double& base, double& facilitated, double& forgettingClock)
{
    for (size_t i = 0; i < learning.size(); ++i) {
        const double w = learning[i];
        const double window = type.m_dLearnWindow > 0 ? type.m_dLearnWindow : 1.0;
        const double raised =
            std::min(values.maxAugmented, (w / window) * (values.maxAugmented - base) * type.m_dLearnInc + base);
        forgettingClock = 0;
        if (base != 0)
            facilitated *= raised / base;
        base = raised;
    }
}
} // namespace

double CxRunValues::GradedConductance(CNetworkNonSpikingSynapse& type, double gain, double vPre, double caPre,
                                      double vPost, double& transmitter) const
{
    double g = 0;
    if (!type.m_nModelType) {
        g = type.PreSynapticFactor(vPre, caPre, gradedMax);
    } else {
        const double release = type.PreSynapticFactor(vPre, caPre, maxRelease);
        transmitter = transmitter * clearanceDecay + release * clearanceGain / clearanceRate;
        const double top = gradedMax;
        if (bindingSlope != 0)
            g = 2 * top / (1 + std::exp(-transmitter / bindingSlope)) - top;
        else
            g = transmitter > 0 ? top : (transmitter < 0 ? -top : 0.0);
    }
    if (type.m_bVoltDep)
        g *= type.PostSynapticFactor(vPost);
    if (gain != 1.0)
        g *= gain;
    return g;
}

void NetworkCxRun::CxWorking::Resize(size_t n)
{
    gain.resize(n);
    delay.resize(n);
    cursor.resize(n);
    target.resize(n);
    type.resize(n);
    group.resize(n);
    step.resize(n);
    modulated.resize(n);
    alone.resize(n);
    everyStep.reserve(n);
    due.reserve(n);
}

void NetworkCxRun::CxGroups::Clear()
{
    for (auto* values : {&next, &cursor, &delay})
        values->clear();
    for (auto* values : {&facilitated, &base, &relFacilitation, &decay, &amplitude})
        values->clear();
    source.clear();
    start.clear();
    cx.clear();
    due.clear();
}

void NetworkCxRun::CxGroups::Reserve(size_t n)
{
    for (auto* values : {&next, &cursor, &delay})
        values->reserve(n);
    for (auto* values : {&facilitated, &base, &relFacilitation, &decay, &amplitude})
        values->reserve(n);
    source.reserve(n);
    start.reserve(n + 1);
    cx.reserve(n);
    due.reserve(n);
}

void NetworkCxRun::Reset(const RunDispatch& dispatch)
{
    m_bCxRunLive = false; // every connexion is about to be reset
    for (CxRunEntry& values : m_cxValues)
        values.held = -1;
    m_cxHeld.clear();
    m_nTick = 0;
    m_dispatch = dispatch;
}

void NetworkCxRun::BuildCxFans()
{
    HoldConnexions();
    m_neurons.HoldNeurons(); // a neuron's inputs may have changed
    const size_t neurons = m_neurons.StepNeurons().size();
    m_cxObjects.clear();
    for (const auto& item : m_circuit.m_cxList)
        m_cxObjects.push_back(static_cast<CNetworkConnexion*>(item.get()));
    // A circuit edited over and over, or matrices drawn anew for every run, leave no run
    // values behind.
    if (!ValuesInListOrder())
        KeepListedValues();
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
    build(m_hebbianByTarget, [this](const CNetworkConnexion& cx) { return Hebbian(cx) ? cx.m_nTarget : -1; });
    // Sized here, so that the steps allocate nothing: the sources' rings as their delays
    // ask, when they start empty.
    const size_t count = m_cxObjects.size();
    m_cx.Resize(count);
    m_cxGroups.Reserve(count);
    m_objectsBySource.start.reserve(neurons + 1);
    m_objectsBySource.cx.reserve(count);
    m_cxSources.resize(neurons);
    size_t history = 0;
    for (size_t n = 0; n < neurons; ++n) {
        std::int64_t longest = -1;
        for (const std::uint32_t k : CxRange(m_cxBySource.start, m_cxBySource.cx, n))
            longest = std::max(longest, ConnexionValues(*m_cxObjects[k]).delaySteps);
        if (longest >= 0)
            history += CxHistoryStart(longest);
    }
    m_cxHistory.reserve(history);
    m_stepActiveCx.reserve(count);
    m_neurons.ReserveRecords(count);
    m_nCxListChanges = m_circuit.m_cxList.Changes();
    m_nCxNeurons = neurons;
    m_bFansStale = false;
}

bool NetworkCxRun::Hebbian(const CNetworkConnexion& cx) const
{
    return cx.m_nKind == CX_SPIKING && cx.m_nType >= 0 && cx.m_nType < kCount && SpikingType(cx).m_bHebbian;
}

bool NetworkCxRun::WorkingConnexion(CNetworkConnexion& cx)
{
    const bool plain = cx.m_nKind == CX_SPIKING && cx.m_nType >= 0 && cx.m_nType < kCount && !Hebbian(cx);
    // One that does not facilitate keeps its strength at its base, so that the step
    // towards the base leaves it as it is; one edited out of facilitating on its way
    // back steps alone, which leaves it where it stands.
    if (!plain)
        return false;
    const CxState state = StateOf(cx);
    return SpikingType(cx).m_dRelFacil != 1.0 || state.facilitated == state.learned;
}

void NetworkCxRun::LoadCxRun()
{
    const size_t neurons = m_neurons.StepNeurons().size();
    for (size_t k = 0; k < m_cxObjects.size(); ++k) {
        CNetworkConnexion& cx = *m_cxObjects[k];
        if (size_t(cx.m_nSource) >= neurons || size_t(cx.m_nTarget) >= neurons)
            throw std::out_of_range("connexion neuron index");
        const CxRunValues& values = ConnexionValues(cx);
        m_cx.gain[k] = cx.m_dGain;
        m_cx.delay[k] = values.delaySteps;
        m_cx.target[k] = cx.m_nTarget;
        m_cx.type[k] = cx.m_nType;
        const bool known =
            cx.m_nKind >= CX_SPIKING && cx.m_nKind <= CX_ELECTRICAL && cx.m_nType >= 0 && cx.m_nType < kCount;
        m_cx.step[k] = WorkingConnexion(cx) && !TouchesZapped(k) ? kCxGrouped : known ? kCxAlone : kCxObject;
        m_cx.modulated[k] = values.modulators.empty() ? 0 : 1;
    }
    m_cxHistory.clear();
    m_cxGroups.Clear();
    for (size_t n = 0; n < neurons; ++n)
        LoadCxSource(n);
    m_cxGroups.start.push_back(std::uint32_t(m_cxGroups.cx.size()));
    for (size_t k = 0; k < m_cxObjects.size(); ++k)
        if (m_cx.step[k] == kCxAlone)
            LoadAlone(k);
    ListUngroupedConnexions();
    m_bCxRunLive = true;
}

void NetworkCxRun::ListUngroupedConnexions()
{
    m_cx.everyStep.clear();
    for (size_t k = 0; k < m_cxObjects.size(); ++k)
        if (m_cx.step[k] != kCxGrouped)
            m_cx.everyStep.push_back(std::uint32_t(k));
    const size_t neurons = m_neurons.StepNeurons().size();
    m_objectsBySource.start.assign(neurons + 1, 0);
    m_objectsBySource.cx.clear();
    for (size_t n = 0; n < neurons; ++n) {
        for (const std::uint32_t k : CxRange(m_cxBySource.start, m_cxBySource.cx, n))
            if (m_cx.step[k] != kCxGrouped)
                m_objectsBySource.cx.push_back(k);
        m_objectsBySource.start[n + 1] = std::uint32_t(m_objectsBySource.cx.size());
    }
}

size_t NetworkCxRun::ConnexionsFromRecords() const
{
    return m_bCxRunLive ? size_t(std::count_if(m_cx.step.begin(), m_cx.step.end(),
                                               [](std::uint8_t step) { return step != kCxObject; }))
                        : 0;
}

// A source's spikes in transit, as its connexions' queues hold them: the spike steps of
// the longest queue (each arrival less the connexion's delay). A working connexion of
// the source whose queue is not the end of these steps steps alone.
void NetworkCxRun::LoadCxSource(size_t source)
{
    const auto fan = CxRange(m_cxBySource.start, m_cxBySource.cx, source);
    std::vector<std::int64_t>& steps = m_cxLoadSteps;
    steps.clear();
    for (const std::uint32_t k : fan)
        if (RingQueue<std::int64_t>& queue = StateOf(*m_cxObjects[k]).spikes;
            m_cx.step[k] == kCxGrouped && queue.size() > steps.size()) {
            steps.clear();
            for (size_t i = 0; i < queue.size(); ++i)
                steps.push_back(queue[i] - m_cx.delay[k]);
        }
    const size_t first = m_cxGroups.cx.size();
    for (const std::uint32_t k : fan) {
        if (m_cx.step[k] != kCxGrouped)
            continue;
        RingQueue<std::int64_t>& queue = StateOf(*m_cxObjects[k]).spikes;
        const size_t received = steps.size() - queue.size();
        for (size_t i = 0; i < queue.size() && m_cx.step[k] == kCxGrouped; ++i)
            if (queue[i] - m_cx.delay[k] != steps[received + i])
                m_cx.step[k] = kCxAlone;
        if (m_cx.step[k] == kCxGrouped) {
            m_cx.cursor[k] = std::int64_t(received);
            m_cxGroups.cx.push_back(k);
        }
    }
    CxSource& s = m_cxSources[source];
    s = CxSource{};
    s.groupBegin = s.groupEnd = std::uint32_t(m_cxGroups.next.size());
    if (m_cxGroups.cx.size() == first)
        return;
    std::int64_t longest = 0;
    for (size_t i = first; i < m_cxGroups.cx.size(); ++i)
        longest = std::max(longest, m_cx.delay[m_cxGroups.cx[i]]);
    const size_t places = std::max(std::bit_ceil(std::max<size_t>(steps.size(), 1)), CxHistoryStart(longest));
    s.offset = std::uint32_t(m_cxHistory.size());
    s.mask = std::uint32_t(places - 1);
    s.pushed = std::int64_t(steps.size());
    m_cxHistory.resize(m_cxHistory.size() + places);
    for (size_t i = 0; i < steps.size(); ++i)
        m_cxHistory[s.offset + (i & s.mask)] = steps[i];
    MakeCxGroups(source, first, steps);
    s.groupEnd = std::uint32_t(m_cxGroups.next.size());
}

// The source's working connexions, from first on, sorted into their groups, each group
// in list order.
void NetworkCxRun::MakeCxGroups(size_t source, size_t first, const std::vector<std::int64_t>& steps)
{
    // Strengths are alike only when they are the same to the bit.
    const auto key = [this](std::uint32_t k) {
        CNetworkConnexion& cx = *m_cxObjects[k];
        const CxState state = StateOf(cx);
        return std::tuple(m_cx.delay[k], m_cx.cursor[k], m_cx.type[k], std::bit_cast<std::uint64_t>(state.facilitated),
                          std::bit_cast<std::uint64_t>(state.learned),
                          std::bit_cast<std::uint64_t>(SpikingType(cx).m_dRelFacil));
    };
    const auto members = std::span(m_cxGroups.cx).subspan(first);
    std::sort(members.begin(), members.end(), [&key](std::uint32_t a, std::uint32_t b) {
        const auto ka = key(a);
        const auto kb = key(b);
        return ka != kb ? ka < kb : a < b;
    });
    for (size_t i = 0; i < members.size(); ++i) {
        const std::uint32_t k = members[i];
        if (i == 0 || key(k) != key(members[i - 1])) {
            CNetworkConnexion& cx = *m_cxObjects[k];
            const CxState state = StateOf(cx);
            const std::int64_t cursor = m_cx.cursor[k];
            const CNetworkSpikingSynapse& type = SpikingType(cx);
            const bool facilitates = type.m_dRelFacil != 1.0;
            m_cxGroups.next.push_back(cursor < std::int64_t(steps.size()) ? steps[size_t(cursor)] + m_cx.delay[k]
                                                                          : kNoCxArrival);
            m_cxGroups.cursor.push_back(cursor);
            m_cxGroups.delay.push_back(m_cx.delay[k]);
            m_cxGroups.facilitated.push_back(state.facilitated);
            m_cxGroups.base.push_back(state.learned);
            m_cxGroups.relFacilitation.push_back(type.m_dRelFacil);
            m_cxGroups.decay.push_back(facilitates ? type.m_dFacilDecay : 1.0);
            m_cxGroups.amplitude.push_back(0.0);
            m_cxGroups.source.push_back(std::uint32_t(source));
            m_cxGroups.start.push_back(std::uint32_t(first + i));
        }
        m_cx.group[k] = std::uint32_t(m_cxGroups.next.size() - 1);
    }
}

// Those of the source the group has not received.
void NetworkCxRun::GroupQueue(size_t g, RingQueue<std::int64_t>& queue) const
{
    const CxSource& s = m_cxSources[m_cxGroups.source[g]];
    queue.clear();
    for (std::int64_t i = m_cxGroups.cursor[g]; i < s.pushed; ++i)
        queue.push_back(m_cxHistory[s.offset + (std::uint64_t(i) & s.mask)] + m_cxGroups.delay[g]);
}

void NetworkCxRun::DetachZappedConnexions()
{
    CxGroups& groups = m_cxGroups;
    const size_t count = groups.next.size();
    bool detached = false;
    for (size_t g = 0; g < count; ++g)
        for (const std::uint32_t k : CxRange(groups.start, groups.cx, g))
            if (TouchesZapped(k)) {
                LoadAlone(k); // the learned strength it was loaded from is the group's base
                GroupQueue(g, m_cx.alone[k].spikes);
                m_cx.alone[k].facilitated = groups.facilitated[g];
                m_cx.step[k] = kCxAlone;
                detached = true;
            }
    if (!detached)
        return;
    // The members left, in place; a group left empty keeps receiving its source's spikes.
    std::uint32_t kept = 0;
    for (size_t g = 0; g < count; ++g) {
        const std::uint32_t begin = groups.start[g];
        const std::uint32_t end = groups.start[g + 1];
        groups.start[g] = kept;
        for (std::uint32_t i = begin; i < end; ++i)
            if (m_cx.step[groups.cx[i]] == kCxGrouped)
                groups.cx[kept++] = groups.cx[i];
    }
    groups.start[count] = kept;
    groups.cx.resize(kept);
    ListUngroupedConnexions();
}

void NetworkCxRun::Step(bool learningSuspended)
{
    ++m_nTick;
    m_bLearningSuspended = learningSuspended ? 1 : 0;
    m_stepActiveCx.clear();
    StepConnexions();
}

void NetworkCxRun::StepConnexions()
{
    if (m_bFansStale || m_circuit.m_cxList.Changes() != m_nCxListChanges ||
        m_nCxNeurons != m_neurons.StepNeurons().size())
        BuildCxFans(); // the circuit was edited since the last step
    if (m_pCxOracle) {
        WriteBackConnexions();
        const CxOracleView view = OracleView();
        for (CNetworkConnexion* cx : m_cxObjects)
            m_pCxOracle->Step(view, *cx);
        return;
    }
    if (!m_bCxRunLive)
        LoadCxRun();
    else if (m_neurons.ZappedAnew())
        DetachZappedConnexions();
    // Every group's strength a step towards its base, in one pass over flat arrays that
    // also finds the groups whose spike arrives (an arrival reads only its own group),
    // then the arrivals and the connexions that step alone together in list order, as
    // the targets sum what reaches them.
    CollectArrivals();
    const std::uint32_t* const due = m_cx.due.data();
    const std::uint32_t* const objects = m_cx.everyStep.data();
    const size_t dueCount = m_cx.due.size();
    const size_t objectCount = m_cx.everyStep.size();
    size_t i = 0;
    for (size_t j = 0; j < objectCount; ++j) {
        for (; i < dueCount && due[i] < objects[j]; ++i)
            DeliverWorkingSpike(i);
        if (m_cx.step[objects[j]] == kCxAlone)
            StepAloneConnexion(objects[j]);
    }
    for (; i < dueCount; ++i)
        DeliverWorkingSpike(i);
}

// The groups whose next spike arrives in this step: the spike's amplitude, the
// facilitation it leaves, and the next spike's arrival from the source's ring; their
// connexions in list order.
void NetworkCxRun::CollectArrivals()
{
    std::vector<std::uint32_t>& due = m_cx.due;
    due.clear();
    const std::int64_t tick = m_nTick;
    const bool cd = m_params.m_cd.applied != 0;
    CxGroups& groups = m_cxGroups;
    std::int64_t* const next = groups.next.data();
    const size_t count = groups.next.size();
    groups.due.resize(count); // within the room reserved
    const size_t arriving = (m_dispatch.groupsAvx2 ? StepGroupStrengthsAvx2 : StepGroupStrengths)(
        groups.facilitated.data(), groups.base.data(), groups.decay.data(), next, count, tick, groups.due.data());
    for (size_t i = 0; i < arriving; ++i) {
        const size_t g = groups.due[i];
        double& facilitated = groups.facilitated[g];
        groups.amplitude[g] = std::max(facilitated, 0.0);
        if (!cd)
            facilitated += groups.base[g] * (groups.relFacilitation[g] - 1);
        for (const std::uint32_t k : CxRange(groups.start, groups.cx, g))
            due.push_back(k);
        const std::int64_t cursor = ++groups.cursor[g];
        const CxSource& s = m_cxSources[groups.source[g]];
        next[g] = cursor < s.pushed ? m_cxHistory[s.offset + (std::uint64_t(cursor) & s.mask)] + groups.delay[g]
                                    : kNoCxArrival;
    }
    if (!std::is_sorted(due.begin(), due.end()))
        std::sort(due.begin(), due.end());
}

// The arrival due[i]. The targets are far apart in memory: the target of an arrival a
// few ahead is asked for meanwhile.
[[gnu::always_inline]] inline void NetworkCxRun::DeliverWorkingSpike(size_t i)
{
    constexpr size_t kAhead = 6;
    const std::uint32_t* const due = m_cx.due.data();
    if (i + kAhead < m_cx.due.size())
        m_neurons.PrefetchTarget(size_t(m_cx.target[due[i + kAhead]]));
    const size_t k = due[i];
    const CNetworkConnexion& cx = *m_cxObjects[k];
    m_stepActiveCx.push_back(&cx);
    SendSpike(cx, m_cxGroups.amplitude[m_cx.group[k]], m_cx.gain[k], m_cx.modulated[k] != 0, size_t(m_cx.target[k]),
              m_cx.type[k]);
}

// A spike of the source: into its ring (the spikes its groups have all received making
// room first), and the arrival of each group that had none in transit.
void NetworkCxRun::PushSourceSpike(size_t source)
{
    CxSource& s = m_cxSources[source];
    if (s.groupBegin == s.groupEnd)
        return;
    if (s.pushed - s.oldest > std::int64_t(s.mask)) {
        s.oldest = s.pushed;
        for (size_t g = s.groupBegin; g < s.groupEnd; ++g)
            s.oldest = std::min(s.oldest, m_cxGroups.cursor[g]);
        if (s.pushed - s.oldest > std::int64_t(s.mask))
            GrowSourceHistory(source);
    }
    m_cxHistory[s.offset + (std::uint64_t(s.pushed) & s.mask)] = m_nTick;
    for (size_t g = s.groupBegin; g < s.groupEnd; ++g)
        if (m_cxGroups.next[g] == kNoCxArrival)
            m_cxGroups.next[g] = m_nTick + m_cxGroups.delay[g];
    ++s.pushed;
}

// A ring twice the size at the end of the history, with the spikes still in transit.
void NetworkCxRun::GrowSourceHistory(size_t source)
{
    CxSource& s = m_cxSources[source];
    const size_t places = 2 * (size_t(s.mask) + 1);
    const size_t offset = m_cxHistory.size();
    m_cxHistory.resize(offset + places);
    for (std::int64_t i = s.oldest; i < s.pushed; ++i)
        m_cxHistory[offset + (std::uint64_t(i) & (places - 1))] = m_cxHistory[s.offset + (std::uint64_t(i) & s.mask)];
    s.offset = std::uint32_t(offset);
    s.mask = std::uint32_t(places - 1);
}

void NetworkCxRun::LoadAlone(size_t k)
{
    const CxState state = StateOf(*m_cxObjects[k]);
    CxAlone& alone = m_cx.alone[k]; // its queues' room kept from run to run
    CopyQueue(state.spikes, alone.spikes);
    CopyQueue(state.learning, alone.learning);
    alone.facilitated = state.facilitated;
    alone.learned = state.learned;
    alone.forgettingClock = state.forgettingClock;
    alone.transmitter = state.transmitter;
}

void NetworkCxRun::StepAloneConnexion(size_t k)
{
    CxAlone& alone = m_cx.alone[k];
    if (TouchesZapped(k)) {
        // The spikes in transit wait, as a countdown that is not counted down would.
        for (size_t i = 0; i < alone.spikes.size(); ++i)
            ++alone.spikes[i];
        return;
    }
    if (const CNetworkConnexion& cx = *m_cxObjects[k]; cx.m_nKind != CX_SPIKING) {
        StepGradedOrElectrical(cx, alone.transmitter);
        return;
    }
    const CNetworkSpikingSynapse& type = m_types.m_spikingTypes[size_t(m_cx.type[k])];
    if (type.m_bHebbian && !m_bLearningSuspended)
        AgeAloneLearning(k, type);
    if (type.m_dRelFacil != 1.0)
        alone.facilitated = alone.learned + (alone.facilitated - alone.learned) * type.m_dFacilDecay;
    if (!alone.spikes.empty() && alone.spikes.front() <= m_nTick)
        DeliverAloneSpike(k, type);
}

void NetworkCxRun::AgeAloneLearning(size_t k, const CNetworkSpikingSynapse& type)
{
    CxAlone& alone = m_cx.alone[k];
    for (size_t i = 0; i < alone.learning.size(); ++i)
        alone.learning[i] -= m_dt;
    if (!alone.learning.empty() && alone.learning.front() <= 0)
        alone.learning.pop_front();
    if (alone.forgettingClock < type.m_dForgetWindow)
        alone.forgettingClock += m_dt;
}

// The spike at the head of the queue arrives: its conductance to the target, the
// facilitation and the Hebbian state follow. A learned strength is forgotten towards the
// baseline, as the forgetting clock says, when the spike arrives.
void NetworkCxRun::DeliverAloneSpike(size_t k, const CNetworkSpikingSynapse& type)
{
    const CNetworkConnexion& cx = *m_cxObjects[k];
    CxAlone& alone = m_cx.alone[k];
    double& base = alone.learned;
    double& facilitated = alone.facilitated;
    if (type.m_bHebbian && !m_bLearningSuspended && type.m_bAllowForget)
        ForgetOnArrival(ConnexionValues(cx), type, alone.forgettingClock, base, facilitated);
    const double amplitude = std::max(facilitated, 0.0);
    if (!m_params.m_cd.applied)
        facilitated += base * (type.m_dRelFacil - 1);
    alone.spikes.pop_front();
    m_stepActiveCx.push_back(&cx);
    if (type.m_bHebbian)
        alone.learning.push_back(type.m_dLearnWindow);
    SendSpike(cx, amplitude, m_cx.gain[k], m_cx.modulated[k] != 0, size_t(m_cx.target[k]), m_cx.type[k]);
}

// The target spiked: the connexion learns from its learning window.
void NetworkCxRun::LearnAlone(size_t k)
{
    const CNetworkConnexion& cx = *m_cxObjects[k];
    const CNetworkSpikingSynapse& type = m_types.m_spikingTypes[size_t(m_cx.type[k])];
    CxAlone& alone = m_cx.alone[k];
    LearnFromWindow(ConnexionValues(cx), type, alone.learning, alone.learned, alone.facilitated, alone.forgettingClock);
}

void NetworkCxRun::StepGradedOrElectrical(const CNetworkConnexion& cx, double& transmitter)
{
    // Neither neuron is reached into unless the connexion's kind needs its potential.
    CNetworkNeuron& pre = *m_neurons.StepNeurons()[size_t(cx.m_nSource)];
    CNetworkNeuron& post = *m_neurons.StepNeurons()[size_t(cx.m_nTarget)];
    const CxRunValues& values = ConnexionValues(cx);
    const double modGain = values.ModulatorProduct();
    const size_t t = size_t(cx.m_nType);
    switch (cx.m_nKind) {
    case CX_NONSPIKING: {
        if (m_params.m_cd.applied)
            break;
        CNetworkNonSpikingSynapse& type = m_types.m_nonSpikingTypes[t];
        double g = values.GradedConductance(type, cx.m_dGain, pre.CouplingPotential(), pre.m_dCa,
                                            post.CouplingPotential(), transmitter) *
                   type.m_dDrugFactor;
        if (modGain != 1.0)
            g *= modGain;
        if (g != 0)
            post.ReceiveGraded(cx.m_nType, g);
        break;
    }
    case CX_ELECTRICAL: {
        const double dv = pre.CouplingPotential() - post.CouplingPotential();
        CNetworkElectricalSynapse& type = m_types.m_electricalTypes[t];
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
        break;
    }
    default:
        break;
    }
}

[[gnu::always_inline]] inline void NetworkCxRun::SendSpike(const CNetworkConnexion& cx, double amplitude, double gain,
                                                           bool modulated, size_t target, int type)
{
    double g = m_params.m_cd.applied ? 0.0 : amplitude;
    if (gain != 1.0)
        g *= gain;
    g *= m_types.m_spikingTypes[size_t(type)].m_dDrugFactor;
    if (modulated) {
        const double modGain = ConnexionValues(cx).ModulatorProduct();
        if (modGain != 1.0)
            g *= modGain;
    }
    m_neurons.AddSpikeInput(target, type, g);
}

void NetworkCxRun::QueueSpikesAndLearn()
{
    const std::span<const std::int32_t> spikers = m_neurons.Spikers();
    if (spikers.empty())
        return;
    // The fans are those of this step's circuit: the connexions' step made them again
    // after an edit. The working connexions see their sources' spikes.
    const bool live = m_bCxRunLive;
    const CxFan& objects = live ? m_objectsBySource : m_cxBySource;
    for (const std::int32_t n : spikers) {
        if (live)
            PushSourceSpike(size_t(n));
        for (const std::uint32_t k : CxRange(objects.start, objects.cx, size_t(n))) {
            CNetworkConnexion& cx = *m_cxObjects[k];
            RingQueue<std::int64_t>& queue = live && m_cx.step[k] == kCxAlone ? m_cx.alone[k].spikes : cx.m_spikeQueue;
            queue.push_back(m_nTick + (live ? m_cx.delay[k] : ConnexionValues(cx).delaySteps));
        }
    }
    if (m_bLearningSuspended)
        return;
    for (const std::int32_t n : spikers)
        for (const std::uint32_t k : CxRange(m_hebbianByTarget.start, m_hebbianByTarget.cx, size_t(n))) {
            if (live && m_cx.step[k] == kCxAlone)
                LearnAlone(k);
            else if (m_pCxOracle)
                m_pCxOracle->Learn(OracleView(), *m_cxObjects[k]);
        }
}

CxOracleView NetworkCxRun::OracleView()
{
    return CxOracleView{*this, m_neurons.StepNeurons(),   m_neurons.Zapped(),        m_types, m_nTick,
                        m_dt,  m_bLearningSuspended != 0, m_params.m_cd.applied != 0};
}

void NetworkCxRun::ArriveThroughOracle(const CNetworkConnexion& cx, double amplitude)
{
    m_stepActiveCx.push_back(&cx);
    SendSpike(cx, amplitude, cx.m_dGain, true, size_t(cx.m_nTarget), cx.m_nType);
}
