// The connexions' side of the network's run (NetworkCxRun.h), what lasts across the
// steps and edits: each connexion's run values made, and what the run holds of the
// working values across an edit and gives back to the connexions' objects.
#include "models/network/core/NetworkCxRun.h"

#include "models/network/core/NetworkCircuit.h"
#include "models/network/core/NetworkConnexion.h"
#include "models/network/core/NetworkParams.h"

#include <QChar>
#include <QString>

#include <algorithm>
#include <cmath>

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

// The conductance of a spiking connexion of the type that a Hebbian symbol is shaded by,
// from its learned strength and forgetting clock, with the forgetting decay unless
// noForgetting; never negative.
double EffectiveConductance(const CNetworkConnexion& cx, const CxRunValues& values, const CNetworkSpikingSynapse& type,
                            double learned, double forgettingClock, bool noForgetting)
{
    double g = learned;
    if (type.m_bHebbian && type.m_bAllowForget && !noForgetting && cx.m_dStartCond != 0) {
        double w = type.m_dForgetWindow;
        const double s = cx.m_dStartCond;
        const double b = values.baseline;
        if (type.m_dAugFactor != 1.0 && values.maxAugmented != b)
            w *= 1 + (type.m_dAugFactor - 1) * (s - b) / (values.maxAugmented - b);
        const double level = forgettingClock >= w || w <= 0 ? b : s - (s - b) * forgettingClock / w;
        g *= level / s;
    }
    g *= cx.m_dGain;
    const double p = values.ModulatorProduct();
    if (p != 1.0)
        g *= p;
    return g > 0 ? g : 0.0;
}
} // namespace

// Whether each listed connexion's run values are at its place in the list, and no others
// are kept: as a run of the same circuit left them.
bool NetworkCxRun::ValuesInListOrder() const
{
    if (m_cxValues.size() != m_cxObjects.size() + 1)
        return false;
    for (size_t k = 0; k < m_cxObjects.size(); ++k)
        if (ValuesIndex(*m_cxObjects[k]) != k + 1)
            return false;
    return true;
}

// The run values of the listed connexions, and what the run holds of them; the others'
// dropped.
void NetworkCxRun::KeepListedValues()
{
    std::vector<CxRunEntry> kept;
    kept.reserve(size_t(m_circuit.m_cxList.GetSize()) + 1);
    kept.emplace_back();
    std::vector<CxAlone> held;
    for (const auto& item : m_circuit.m_cxList) {
        auto* cx = static_cast<CNetworkConnexion*>(item.get());
        const size_t s = ValuesIndex(*cx);
        if (s == 0)
            continue;
        CxRunEntry& values = m_cxValues[s];
        if (values.held >= 0) {
            held.push_back(std::move(m_cxHeld[size_t(values.held)]));
            values.held = std::int32_t(held.size() - 1);
        }
        const auto place = std::int32_t(kept.size());
        cx->m_nRunValues = cx->m_nRunValues < -1 ? ~place : place;
        kept.push_back(std::move(values));
    }
    m_cxValues = std::move(kept);
    m_cxHeld = std::move(held);
}

void NetworkCxRun::DropDeletedConnexions()
{
    // A few left over cost nothing (the next step's fans drop them); a list walked for
    // every small edit of a large circuit would.
    constexpr size_t kFewLeft = 1024;
    if (!m_bCxRunLive && m_cxValues.size() > 2 * size_t(m_circuit.m_cxList.GetSize()) + kFewLeft)
        KeepListedValues();
}

// ---- A connexion's run values ----

void NetworkCxRun::StartConnexion(CNetworkConnexion& cx, double area, const std::vector<int>& modulatorsInUse,
                                  bool keepMemory, bool suspendedAtStart)
{
    CxRunValues& values = RefreshConnexionValues(cx, area, modulatorsInUse);
    values.started = true;
    if (cx.m_nKind == CX_SPIKING) {
        const CNetworkSpikingSynapse& type = SpikingType(cx);
        const bool kept = type.m_bHebbian && keepMemory;
        if (!kept)
            cx.m_dLearnedCond = cx.m_dStartCond = values.baseline;
        cx.m_dFacilitated = cx.m_dLearnedCond;
        values.maxAugmented = type.LearningCeiling(cx.m_dStartCond);
        // Only a Hebbian connexion reads its forgetting clock: one that becomes so during
        // the run starts learning from the present strength.
        cx.m_dForgettingClock = 0;
        if (type.m_bHebbian)
            cx.m_dHebbDisplay =
                area > 0 ? EffectiveConductance(cx, values, type, cx.m_dLearnedCond, 0.0, suspendedAtStart) / area
                         : 0.0;
    } else if (cx.m_nKind == CX_NONSPIKING) {
        cx.m_dTransmitter = 0;
    }
    // The object starts as the run's preparation starts it, and so does what the run
    // holds of a connexion retyped during the run, its spikes in transit and learning
    // window kept (a run holds nothing yet at its preparation, and keeps no memory then).
    if (CxAlone* held = HeldValues(cx)) {
        if (cx.m_nKind == CX_SPIKING) {
            held->facilitated = cx.m_dFacilitated;
            held->learned = cx.m_dLearnedCond;
            held->forgettingClock = 0;
        } else if (cx.m_nKind == CX_NONSPIKING) {
            held->transmitter = 0;
        }
    }
}

bool NetworkCxRun::UpdateHebbianDisplays()
{
    // Until the next step makes the fans again after an edit, the working values may
    // stand for connexions the list no longer holds: nothing is shown from them then.
    const bool fansCurrent = !m_bFansStale && m_circuit.m_cxList.Changes() == m_nCxListChanges &&
                             m_nCxNeurons == size_t(m_circuit.NeuronCount());
    if (m_bCxRunLive && !fansCurrent)
        return false;
    bool changed = false;
    const auto show = [&](CNetworkConnexion& cx, double learned, double forgettingClock) {
        const CxRunValues& values = ConnexionValues(cx);
        const CNetworkSpikingSynapse& type = SpikingType(cx);
        if (values.owner != &cx || !values.started || !(values.area > 0))
            return;
        // The drugs on the type scale what it transmits, and so its shade.
        const double shown =
            EffectiveConductance(cx, values, type, learned, forgettingClock, m_bLearningSuspended != 0) *
            type.m_dDrugFactor / values.area;
        changed = changed || shown != cx.m_dHebbDisplay;
        cx.m_dHebbDisplay = shown;
    };
    const auto zapped = [this](const CNetworkConnexion& cx) {
        return m_circuit.Neuron(cx.m_nSource)->m_bZapped || m_circuit.Neuron(cx.m_nTarget)->m_bZapped;
    };
    if (!fansCurrent) {
        for (const auto& item : m_circuit.m_cxList)
            if (auto* cx = static_cast<CNetworkConnexion*>(item.get()); Hebbian(*cx) && !zapped(*cx)) {
                const CxState state = StateOf(*cx);
                show(*cx, state.learned, state.forgettingClock);
            }
        return changed;
    }
    for (const std::uint32_t k : m_hebbianByTarget.cx) {
        CNetworkConnexion& cx = *m_cxObjects[k];
        if (!Hebbian(cx) || zapped(cx))
            continue;
        if (m_bCxRunLive && m_cx.step[k] == kCxAlone)
            show(cx, m_cx.alone[k].learned, m_cx.alone[k].forgettingClock);
        else if (!m_bCxRunLive) {
            // Held by the run since an edit, else given back to the connexion.
            const CxState state = StateOf(cx);
            show(cx, state.learned, state.forgettingClock);
        }
    }
    return changed;
}

CxRunValues& NetworkCxRun::OwnValues(CNetworkConnexion& cx)
{
    if (const size_t s = size_t(std::uint32_t(cx.m_nRunValues)); s < m_cxValues.size() && m_cxValues[s].owner == &cx)
        return m_cxValues[s];
    if (const size_t s = ValuesIndex(cx); s != 0) {
        // Retyped: the values of a connexion no run has started, what the run holds kept.
        CxRunEntry& entry = m_cxValues[s];
        const std::int32_t held = entry.held;
        entry = CxRunEntry{};
        entry.owner = &cx;
        entry.held = held;
        cx.m_nRunValues = std::int32_t(s);
        return entry;
    }
    cx.m_nRunValues = std::int32_t(m_cxValues.size());
    CxRunValues& values = m_cxValues.emplace_back();
    values.owner = &cx;
    return values;
}

NetworkCxRun::CxAlone* NetworkCxRun::HeldValues(const CNetworkConnexion& cx)
{
    if (m_cxHeld.empty())
        return nullptr;
    const std::int32_t held = m_cxValues[ValuesIndex(cx)].held;
    return held >= 0 ? &m_cxHeld[size_t(held)] : nullptr;
}

NetworkCxRun::CxState NetworkCxRun::StateOf(CNetworkConnexion& cx)
{
    CxAlone* held = HeldValues(cx);
    return held ? StateIn(*held) : ObjectState(cx);
}

NetworkCxRun::CxState NetworkCxRun::StateIn(CxAlone& held)
{
    return {held.spikes, held.learning, held.facilitated, held.learned, held.forgettingClock, held.transmitter};
}

NetworkCxRun::CxState NetworkCxRun::ObjectState(CNetworkConnexion& cx)
{
    return {cx.m_spikeQueue,   cx.m_learningQueue,    cx.m_dFacilitated,
            cx.m_dLearnedCond, cx.m_dForgettingClock, cx.m_dTransmitter};
}

NetworkCxRun::CxAlone& NetworkCxRun::Hold(CNetworkConnexion& cx)
{
    if (CxAlone* held = HeldValues(cx))
        return *held;
    size_t s = ValuesIndex(cx);
    if (s == 0) {
        OwnValues(cx);
        s = size_t(cx.m_nRunValues);
    }
    m_cxValues[s].held = std::int32_t(m_cxHeld.size());
    CxAlone& held = m_cxHeld.emplace_back();
    held.spikes = cx.m_spikeQueue;
    held.learning = cx.m_learningQueue;
    held.facilitated = cx.m_dFacilitated;
    held.learned = cx.m_dLearnedCond;
    held.forgettingClock = cx.m_dForgettingClock;
    held.transmitter = cx.m_dTransmitter;
    return held;
}

CxRunValues& NetworkCxRun::RefreshConnexionValues(CNetworkConnexion& cx, double area,
                                                  const std::vector<int>& modulatorsInUse)
{
    CxRunValues& values = OwnValues(cx);
    values.modulators.clear();
    values.area = area;
    const double r = m_params.StrengthFactor(cx.m_dRandomFactor);
    values.strength = r;
    values.delaySteps = RunDelaySteps(cx.m_dDelay, m_dt);
    const size_t t = size_t(cx.m_nType);
    const QChar letter(char16_t(u'a' + cx.m_nType));
    for (int m : modulatorsInUse) {
        const CNetworkNeuromodSynapse& modulator = m_types.m_neuromodTypes[size_t(m)];
        const QString& targets = cx.m_nKind == CX_SPIKING      ? modulator.m_strSpikingTargets
                                 : cx.m_nKind == CX_NONSPIKING ? modulator.m_strNonSpikingTargets
                                                               : modulator.m_strElectricalTargets;
        if (targets.contains(letter))
            values.modulators.push_back(&modulator.m_dMultiplier);
    }
    if (cx.m_nKind == CX_SPIKING) {
        values.baseline = m_types.m_spikingTypes[t].Baseline(area, r);
    } else if (cx.m_nKind == CX_NONSPIKING) {
        const CNetworkNonSpikingSynapse& type = m_types.m_nonSpikingTypes[t];
        values.gradedMax = area * type.m_dMaxG * r;
        values.bindingSlope = area * type.m_dBindingSlope * r;
        values.maxRelease = area * type.m_dMaxRelease * r / 1000;
        // A clearance of no time clears everything at once.
        values.clearanceRate = 1 / std::max(type.m_dClearance, 1e-9);
        values.clearanceDecay = std::exp(-values.clearanceRate * m_dt);
        values.clearanceGain = 1 - values.clearanceDecay;
    }
    return values;
}

void NetworkCxRun::RefreshConnexion(CNetworkConnexion& cx, double area, const std::vector<int>& modulatorsInUse)
{
    CxRunValues& values = RefreshConnexionValues(cx, area, modulatorsInUse);
    if (cx.m_nKind != CX_SPIKING)
        return;
    const CNetworkSpikingSynapse& type = SpikingType(cx);
    if (!type.m_bHebbian) {
        // Nothing learned: the strength is the new baseline, and the facilitation keeps
        // its proportion to it. The forgetting clock stands at 0, where learning starts
        // should the type become Hebbian.
        const CxState state = StateOf(cx);
        if (state.learned != 0)
            state.facilitated *= values.baseline / state.learned;
        else
            state.facilitated = values.baseline;
        state.learned = cx.m_dStartCond = values.baseline;
        state.forgettingClock = 0;
    }
    values.maxAugmented = type.LearningCeiling(cx.m_dStartCond);
}

template <class F> void NetworkCxRun::EachListedWorking(F&& each)
{
    size_t k = 0;
    for (const auto& item : m_circuit.m_cxList) {
        const auto* cx = static_cast<const CNetworkConnexion*>(item.get());
        size_t j = k;
        while (j < m_cxObjects.size() && m_cxObjects[j] != cx)
            ++j;
        if (j == m_cxObjects.size())
            continue;
        if (m_cx.step[j] != kCxObject)
            each(j);
        k = j + 1;
    }
}

void NetworkCxRun::HoldConnexions()
{
    if (!m_bCxRunLive)
        return;
    m_bCxRunLive = false;
    EachListedWorking([this](size_t k) { HoldWorking(k, StateIn(Hold(*m_cxObjects[k]))); });
}

void NetworkCxRun::ForgetAfresh(const CNetworkConnexion& cx)
{
    if (CxAlone* held = HeldValues(cx))
        held->forgettingClock = 0;
}

void NetworkCxRun::WriteBackConnexions(bool inTransit)
{
    // What the run holds since an edit, then the working values over it, straight into
    // the objects: giving back holds nothing first, so that a run's end copies no
    // connexion twice.
    const bool live = m_bCxRunLive;
    m_bCxRunLive = false;
    if (!m_cxHeld.empty()) {
        for (const auto& item : m_circuit.m_cxList) {
            auto& cx = *static_cast<CNetworkConnexion*>(item.get());
            if (const CxAlone* held = HeldValues(cx)) {
                if (inTransit) {
                    cx.m_spikeQueue = held->spikes;
                    cx.m_learningQueue = held->learning;
                }
                cx.m_dFacilitated = held->facilitated;
                cx.m_dLearnedCond = held->learned;
                cx.m_dForgettingClock = held->forgettingClock;
                cx.m_dTransmitter = held->transmitter;
            }
        }
        for (CxRunEntry& values : m_cxValues)
            values.held = -1;
        m_cxHeld.clear();
    }
    if (live)
        EachListedWorking([this, inTransit](size_t k) { HoldWorking(k, ObjectState(*m_cxObjects[k]), inTransit); });
}

// The connexion's strength and its spikes in transit, its group's or its own.
void NetworkCxRun::HoldWorking(size_t k, const CxState& state, bool inTransit) const
{
    if (m_cx.step[k] == kCxAlone) {
        const CxAlone& alone = m_cx.alone[k];
        if (inTransit) {
            state.spikes = alone.spikes;
            state.learning = alone.learning;
        }
        state.facilitated = alone.facilitated;
        state.learned = alone.learned;
        state.forgettingClock = alone.forgettingClock;
        state.transmitter = alone.transmitter;
        return;
    }
    const size_t g = m_cx.group[k];
    state.facilitated = m_cxGroups.facilitated[g];
    if (inTransit)
        GroupQueue(g, state.spikes);
}
