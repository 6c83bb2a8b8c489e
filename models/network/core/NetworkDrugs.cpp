// The network's drugs: the ten slots, TTX and Cd turned into the factors of channels,
// pumps and synapse types, the tonic activations of the neurons, and their timed switching.
#include "models/network/core/NetworkData.h"
#include "models/network/core/NetworkRun.h"

#include "controls/NotifyNoShowAgain.h"
#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace {
using DrugTypeFactors = std::array<double, SynapseTypeTables::kCount>;

// A fraction of an effect: stored strengths outside [0, 1] would turn a block into a gain.
double DrugFraction(double strength)
{
    return std::clamp(strength, 0.0, 1.0);
}

// Multiplies the factor of every type the letters name by (1 - fraction).
void DrugScaleLetters(const QString& letters, double fraction, DrugTypeFactors& factors)
{
    // Factors multiply, so two drugs of strength 0.5 on one letter leave 0.25 of the type. Spaces
    // and other characters give index -1 and are passed over.
    for (QChar c : letters) {
        const int t = NetworkRunControl::SynapseLetterToIndex(c);
        if (t >= 0)
            factors[size_t(t)] *= 1 - fraction;
    }
}

bool DrugNamesLetter(const QString& letters)
{
    return std::any_of(letters.begin(), letters.end(),
                       [](QChar c) { return NetworkRunControl::SynapseLetterToIndex(c) >= 0; });
}
} // namespace

int NetworkRunControl::SynapseLetterToIndex(QChar c)
{
    // Upper and lower case are the same type: 'c' and 'C' both give 2. The result indexes the type
    // tables directly, so a caller must rule out -1 first.
    const char16_t u = c.toLower().unicode();
    return u >= u'a' && u <= u'z' ? int(u - u'a') : -1;
}

QString NetworkRunControl::IllegalLetters(const NetworkDrug& drug)
{
    // Gathers each offending character once, in the order met. A space is accepted as a separator
    // though it names no type.
    QString illegal;
    for (const QString* list : {&drug.spiking, &drug.nonSpiking, &drug.electrical})
        for (QChar c : *list)
            if (c != QLatin1Char(' ') && SynapseLetterToIndex(c) < 0 && !illegal.contains(c))
                illegal += c;
    return illegal;
}

// Stops at the first named slot with an illegal character, so one call shows at most one notice,
// quoting the first such character.
void NetworkRunControl::ShowIllegalDrugLetters() const
{
    for (const NetworkDrug& drug : m_params.m_drugs) {
        const QString illegal = drug.name.isEmpty() ? QString() : IllegalLetters(drug);
        if (illegal.isEmpty())
            continue;
        CNotifyNoShowAgain notice(
            QStringLiteral("Note: The synapse type list contains an illegal character (%1) that "
                           "will be ignored\nOnly letters 'a' to 'z' are effective.\nYou may want "
                           "to edit the drug list.")
                .arg(illegal.front()),
            1, QStringLiteral("Information"), 0);
        notice.ShowUnlessSuppressed(QStringLiteral("WarnNetworkSynapseDrugBlocklistIllegalChar"));
        return;
    }
}

// Brings everything the drugs act on into line with the applied flags. Channel, pump, synapse and
// tonic values are rebuilt from their undrugged state, so calling again does not compound them.
// Modulators differ: their amounts are added to a running total, and only the switched-on and
// switched-off flags make them change here.
void NetworkRunControl::ResolveDrugBlockLists()
{
    m_runState.m_run.WriteBackNeurons(); // a tonic activation may end a neuron's plain step
    for (int i = 0; i < NetworkParams::kDrugs; ++i) {
        NetworkDrug& drug = m_params.m_drugs[i];
        if (drug.name.isEmpty() || drug.action != NetworkDrug::kModulate)
            continue;
        CNetworkNeuromodSynapse& type = m_types.m_neuromodTypes[size_t(drug.modulator)];
        // Switched on and off in one step: both take effect, the slot ends off. What is
        // taken off is what was added, though the strength changed meanwhile.
        if (m_runState.m_bSwitchedOn[i]) {
            drug.applied = 1;
            // The amount is kept per slot because several slots may feed one modulator type; each
            // must later withdraw its own share and no more.
            m_runState.m_dModulatorAmount[i] = std::max(drug.strength, 0.0);
            type.m_dApplied += m_runState.m_dModulatorAmount[i];
            m_runState.m_nNeuromodLive |= 1u << drug.modulator;
        }
        if (m_runState.m_bSwitchedOff[i]) {
            if (type.m_dApplied > 0)
                type.m_dApplied = std::max(type.m_dApplied - m_runState.m_dModulatorAmount[i], 0.0);
            m_runState.m_dModulatorAmount[i] = 0;
            drug.applied = 0;
        }
        if (m_runState.m_bSwitchedOn[i] || m_runState.m_bSwitchedOff[i])
            type.UpdateMultiplier();
    }
    // The flags are used up here; left set, the next call would add or withdraw the same amounts
    // again.
    std::fill(std::begin(m_runState.m_bSwitchedOn), std::end(m_runState.m_bSwitchedOn), 0);
    std::fill(std::begin(m_runState.m_bSwitchedOff), std::end(m_runState.m_bSwitchedOff), 0);

    for (int n = 0; n < m_circuit.NeuronCount(); ++n) {
        CNetworkNeuron& neuron = *m_circuit.Neuron(n);
        // A channel that requires activation starts shut and only an activator opens it; the
        // others start fully open and can only be reduced.
        for (const auto& channel : neuron.m_channels)
            channel->m_dUnblockedFraction = channel->m_bRequiresActivation ? 0.0 : 1.0;
        neuron.m_dPumpScale = 1.0;
    }
    const auto acting = [](const NetworkDrug& d, int action) {
        return d.applied && !d.name.isEmpty() && d.action == action;
    };
    const auto forChannels = [this](const QString& name, auto apply) {
        for (int n = 0; n < m_circuit.NeuronCount(); ++n)
            for (const auto& channel : m_circuit.Neuron(n)->m_channels)
                if (channel->m_strShortName == name)
                    apply(*channel);
    };
    // Activators go before blockers so that a block acts on what was opened: activation 0.5 then
    // block 0.5 gives 0.25, while the other order would block a channel still at 0 and leave 0.5.
    for (const NetworkDrug& drug : m_params.m_drugs) {
        if (!acting(drug, NetworkDrug::kActivate))
            continue;
        const double s = DrugFraction(drug.strength);
        for (const QString& word : drug.channels.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            forChannels(word, [s](CVoltDepChan& c) {
                // Activators combine by multiplying the shares still shut: two of 0.5 give 1 - 0.5
                // * 0.5 = 0.75, so the fraction cannot pass 1. A channel that needs no activation
                // is left as it is.
                if (c.m_bRequiresActivation)
                    c.m_dUnblockedFraction = 1 - (1 - s) * (1 - c.m_dUnblockedFraction);
            });
    }
    for (const NetworkDrug& drug : m_params.m_drugs) {
        if (!acting(drug, NetworkDrug::kBlock))
            continue;
        const double s = DrugFraction(drug.strength);
        for (const QString& word : drug.channels.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // This word stands for the pump of every neuron instead of a channel's short name; 1 -
            // s is the share of pumping left.
            if (word == QLatin1String("Pmp")) {
                for (int n = 0; n < m_circuit.NeuronCount(); ++n)
                    m_circuit.Neuron(n)->m_dPumpScale = 1 - s;
                continue;
            }
            forChannels(word, [s](CVoltDepChan& c) { c.m_dUnblockedFraction *= 1 - s; });
        }
    }
    // TTX and Cd come last and set 0 outright, so no activator can reopen a channel they shut.
    // They match part of a short name, where the drug slots need the whole of it.
    for (int n = 0; n < m_circuit.NeuronCount(); ++n)
        for (const auto& channel : m_circuit.Neuron(n)->m_channels)
            if ((m_params.m_ttx.applied && channel->m_strShortName.contains(QLatin1String("Na"))) ||
                (m_params.m_cd.applied && channel->m_strShortName.contains(QLatin1String("Ca"))))
                channel->m_dUnblockedFraction = 0.0;

    // All five tables hold what is left after the drugs, starting from 1. In the two activate
    // tables that is the share of the type not taken up by activators.
    DrugTypeFactors blockS, activateS, blockN, activateN, electrical;
    for (DrugTypeFactors* f : {&blockS, &activateS, &blockN, &activateN, &electrical})
        f->fill(1.0);
    bool activatesTypes = false;
    for (const NetworkDrug& drug : m_params.m_drugs) {
        const bool activate = acting(drug, NetworkDrug::kActivate);
        if (!activate && !acting(drug, NetworkDrug::kBlock))
            continue;
        const double s = DrugFraction(drug.strength);
        DrugScaleLetters(drug.spiking, s, activate ? activateS : blockS);
        DrugScaleLetters(drug.nonSpiking, s, activate ? activateN : blockN);
        DrugScaleLetters(drug.electrical, s, electrical);
        // Noted so that the walk over all connexions below is made only when an activator names a
        // synapse type.
        activatesTypes =
            activatesTypes || (activate && (DrugNamesLetter(drug.spiking) || DrugNamesLetter(drug.nonSpiking)));
    }
    DrugTypeFactors levelS, levelN;
    for (size_t t = 0; t < size_t(SynapseTypeTables::kCount); ++t) {
        // An activator of 0.3 leaves activateS at 0.7, so the level held open is 0.3 and
        // transmission keeps 0.7. A block of 0.5 on the same type halves both: the drug factor
        // becomes 0.35 and the tonic level 0.15.
        levelS[t] = 1 - activateS[t];
        levelN[t] = 1 - activateN[t];
        m_types.m_spikingTypes[t].m_dDrugFactor = activateS[t] * blockS[t];
        m_types.m_nonSpikingTypes[t].m_dDrugFactor = activateN[t] * blockN[t];
        m_types.m_electricalTypes[t].m_dDrugFactor = electrical[t];
    }

    for (int n = 0; n < m_circuit.NeuronCount(); ++n) {
        CNetworkNeuron& neuron = *m_circuit.Neuron(n);
        neuron.MakeTypeRun();
        // Cleared before the levels are set again, so that a drug now off leaves no tonic
        // activation behind.
        std::fill(std::begin(neuron.m_dTonicSpiking), std::end(neuron.m_dTonicSpiking), 0.0);
        std::fill(std::begin(neuron.m_dTonicNonSpiking), std::end(neuron.m_dTonicNonSpiking), 0.0);
    }
    // A neuron gets tonic activation of the types that its incoming connexions use. The level is
    // assigned, not added, so ten connexions of one type give the same level as one.
    if (activatesTypes) {
        for (int i = 0; i < m_circuit.m_cxList.GetSize(); ++i) {
            const CNetworkConnexion& cx = *m_circuit.m_cxList.At(i);
            const size_t t = size_t(cx.m_nType);
            CNetworkNeuron& post = *m_circuit.Neuron(cx.m_nTarget);
            if (cx.m_nKind == CX_SPIKING && levelS[t] > 0)
                post.m_dTonicSpiking[t] = levelS[t] * blockS[t];
            else if (cx.m_nKind == CX_NONSPIKING && levelN[t] > 0)
                post.m_dTonicNonSpiking[t] = levelN[t] * blockN[t];
        }
    }
    for (int n = 0; n < m_circuit.NeuronCount(); ++n) {
        CNetworkNeuron& neuron = *m_circuit.Neuron(n);
        for (size_t t = 0; t < size_t(SynapseTypeTables::kCount); ++t) {
            // Spontaneous input of an activated type brings tonic activation even where no
            // connexion of that type ends on the neuron. Added to a level already set by a
            // connexion, the sum is held at 1.
            if (neuron.m_dSpontInterval[t] > 0 && levelS[t] > 0) {
                neuron.m_dTonicSpiking[t] = std::min(1.0, levelS[t] * blockS[t] + neuron.m_dTonicSpiking[t]);
                break;
            }
        }
        const auto anyAbove0 = [](const auto& a) {
            return std::any_of(a.begin(), a.end(), [](double x) { return x > 0; });
        };
        neuron.m_bTonicSpiking = anyAbove0(neuron.m_dTonicSpiking) ? 1 : 0;
        neuron.m_bTonicNonSpiking = anyAbove0(neuron.m_dTonicNonSpiking) ? 1 : 0;
    }

    bool anyOn = m_params.m_ttx.applied || m_params.m_cd.applied;
    for (const NetworkDrug& drug : m_params.m_drugs)
        anyOn = anyOn || drug.applied;
    // Modulators count here as well, since the applied flag is tested whatever the slot's action.
    m_runState.m_bDrugActive = anyOn ? 1 : 0;
    m_runState.m_env.spikesOff = m_params.m_ttx.applied;
    m_runState.m_env.synapsesOff = m_params.m_cd.applied;
    // A negative step count means that no step exists to mark, so the monitor trace gets no point.
    if (m_nStepCount >= 0)
        m_runState.m_monitorTrace.AddPoint(m_nStepCount);
}

// Copies only what defines a drug; strength, timing and the applied flag stay in the slots. An
// edited copy goes back through DefineDrugs, slot for slot.
std::array<NetworkDrugDefinition, NetworkParams::kDrugs> NetworkRunControl::DrugDefinitions() const
{
    std::array<NetworkDrugDefinition, NetworkParams::kDrugs> definitions;
    for (int i = 0; i < NetworkParams::kDrugs; ++i) {
        const NetworkDrug& d = m_params.m_drugs[i];
        definitions[size_t(i)] = {d.name, d.channels, d.spiking, d.nonSpiking, d.electrical, d.action, d.modulator};
    }
    return definitions;
}

bool NetworkRunControl::DrugRunInProgress() const
{
    return m_runState.m_env.types && (RunState == RUN_RUNNING || RunState == RUN_PAUSED);
}

// Works in two passes because a modulator must leave its old type while the slot still names that
// type, and can join the new one only after the slot is rewritten. Moved from type 2 to type 5
// during a run, its amount is first taken off type 2 and then added to type 5.
void NetworkRunControl::DefineDrugs(const std::array<NetworkDrugDefinition, NetworkParams::kDrugs>& edited)
{
    const bool running = DrugRunInProgress();
    bool reapply[NetworkParams::kDrugs] = {};
    bool leaving = false;
    for (int i = 0; i < NetworkParams::kDrugs; ++i) {
        const NetworkDrug& d = m_params.m_drugs[i];
        const NetworkDrugDefinition& e = edited[size_t(i)];
        // Remembered now because resolving a switch-off clears the applied flag, which would lose
        // that the drug was on.
        reapply[i] = d.applied && !e.name.isEmpty();
        // A modulator applied under its old definition gives its amount back first.
        if (running && d.applied && !d.name.isEmpty() && d.action == NetworkDrug::kModulate &&
            (e.name.isEmpty() || e.action != d.action || e.modulator != d.modulator)) {
            m_runState.m_bSwitchedOff[i] = 1;
            leaving = true;
        }
    }
    // Must come before the slots are overwritten: the resolving finds the type to withdraw from
    // through the slot's modulator index.
    if (leaving)
        ResolveDrugBlockLists();
    for (int i = 0; i < NetworkParams::kDrugs; ++i) {
        NetworkDrug& d = m_params.m_drugs[i];
        const NetworkDrugDefinition& e = edited[size_t(i)];
        d.name = e.name;
        d.channels = e.channels;
        d.spiking = e.spiking;
        d.nonSpiking = e.nonSpiking;
        d.electrical = e.electrical;
        d.action = std::clamp(e.action, std::int32_t(NetworkDrug::kBlock), std::int32_t(NetworkDrug::kModulate));
        // Held within the table because the index is used unchecked when the modulator is
        // resolved.
        d.modulator = std::clamp(e.modulator, 0, SynapseTypeTables::kCount - 1);
        // A slot without a name cannot stay applied. A modulator withdrawn above returns through
        // its switched-on flag, not by setting applied directly, so that its amount is added to
        // the type's total.
        if (d.name.isEmpty())
            d.applied = 0;
        else if (reapply[i] && !d.applied && running && d.action == NetworkDrug::kModulate)
            m_runState.m_bSwitchedOn[i] = 1; // onto its new type's baseline
        else if (reapply[i])
            d.applied = 1;
    }
    m_params.BuildActivatorNames();
    if (running)
        ResolveDrugBlockLists();
    if (m_scope.m_pDoc) {
        m_scope.m_pDoc->SetModifiedFlag(true);
        m_scope.m_pDoc->UpdateAllViews(HINT_NETWORK_DRUGS);
    }
}

// Takes new strengths and times into a run under way. Modulator totals are corrected first, then
// the switching steps are planned anew, and the resolving at the end rebuilds the other factors
// from the new strengths.
void NetworkRunControl::DrugsEdited()
{
    if (!DrugRunInProgress())
        return; // the next run's preparation takes everything as it is
    for (int i = 0; i < NetworkParams::kDrugs; ++i) {
        const NetworkDrug& d = m_params.m_drugs[i];
        if (!d.applied || d.name.isEmpty() || d.action != NetworkDrug::kModulate)
            continue;
        const double amount = std::max(d.strength, 0.0);
        CNetworkNeuromodSynapse& type = m_types.m_neuromodTypes[size_t(d.modulator)];
        // Exchanges the slot's old share for the new one and leaves other slots' shares alone:
        // with a total of 3, of which this slot gave 1, a new strength of 2.5 makes 4.5.
        type.m_dApplied = std::max(type.m_dApplied + amount - m_runState.m_dModulatorAmount[i], 0.0);
        m_runState.m_dModulatorAmount[i] = amount;
        type.UpdateMultiplier();
        m_runState.m_nNeuromodLive |= 1u << d.modulator;
    }
    RetimeDrugs(m_nStepCount);
    ResolveDrugBlockLists();
}

// Turns each agent's times into step numbers for its next on and off. A repeating agent is moved
// on to the first window that ends after now.
void NetworkRunControl::RetimeDrugs(std::int32_t now)
{
    const double dt = m_dStep;
    const auto retime = [&](const auto& agent, int slot) {
        const std::int32_t duration = NetworkStepNumber(agent.duration, dt);
        std::int32_t on = NetworkStepNumber(agent.onTime, dt);
        std::int32_t off = on + duration;
        const std::int32_t period = duration + NetworkStepNumber(agent.repeatGap, dt);
        if (agent.timed && agent.repeat && period > 0 && off <= now) {
            // With on at 100, duration 50 and gap 150 the period is 200. At step 420, (420 - 150)
            // / 200 + 1 gives 2 periods, so the window becomes 500 to 550; at step 320 it gives 1,
            // the window 300 to 350 then in progress.
            const std::int32_t periods = (now - off) / period + 1;
            on += periods * period;
            off += periods * period;
        }
        // The window includes its on step but not its off step: one of 100 to 150 holds step 149
        // and not 150. With a negative step number the planned steps stand unaltered.
        if (agent.timed && now >= 0) {
            // A switch the run has already passed is made at the next step.
            const bool inside = on <= now && now < off;
            if (agent.applied && !inside)
                off = now + 1;
            else if (!agent.applied && inside)
                on = now + 1;
        }
        m_runState.m_nOnStep[slot] = on;
        m_runState.m_nOffStep[slot] = off;
    };
    for (int i = 0; i < NetworkParams::kDrugs; ++i)
        retime(m_params.m_drugs[i], i);
    retime(m_params.m_ttx, NetworkRunState::kTtxSlot);
    retime(m_params.m_cd, NetworkRunState::kCdSlot);
    // Needed after any retiming, as ApplyTimedDrugs skips steps up to the switch noted here and
    // would otherwise go by the old times.
    m_runState.NoteNextDrugSwitch(now);
}

// Finds the earliest planned switch after the given step, or INT32_MAX when none is left. Slots
// that are not timed are counted too, which costs at most a needless look.
void NetworkRunState::NoteNextDrugSwitch(std::int32_t step)
{
    std::int32_t next = INT32_MAX;
    for (int slot = 0; slot < NetworkParams::kDrugs + 2; ++slot)
        for (const std::int32_t s : {m_nOnStep[slot], m_nOffStep[slot]})
            if (s > step)
                next = std::min(next, s);
    m_nDrugsSeenStep = step;
    m_nNextDrugSwitch = next;
}

void NetworkRunControl::ApplyTimedDrugs()
{
    const double dt = m_dStep;
    // If step 100 was seen last and the next switch is at 150, steps 101 to 149 return at once. A
    // step number not above the last one seen gets the full check, because the noted switch says
    // nothing about earlier steps.
    const int step = m_nStepCount;
    // Every on or off step after the one seen last is at the next switch or later.
    if (step > m_runState.m_nDrugsSeenStep && step < m_runState.m_nNextDrugSwitch)
        return;
    bool changed = false;
    // Switches one timed agent by the step; true when it switched.
    const auto apply = [&](auto& agent, int slot, std::int32_t* on, std::int32_t* off) {
        if (!agent.timed)
            return;
        // Switches are found by equality, so a step that is passed over would miss its switch. On
        // is tested before off, so an agent whose two steps coincide goes on and off within one
        // call.
        if (!agent.applied && step == m_runState.m_nOnStep[slot]) {
            agent.applied = 1;
            if (on)
                *on = 1;
            changed = true;
        }
        if (agent.applied && step == m_runState.m_nOffStep[slot]) {
            agent.applied = 0;
            if (off)
                *off = 1;
            changed = true;
            // The next window is counted from this switch-off: off at 150 with gap 150 and
            // duration 50 gives on at 300 and off at 350.
            if (agent.repeat) {
                m_runState.m_nOnStep[slot] = m_runState.m_nOffStep[slot] + NetworkStepNumber(agent.repeatGap, dt);
                m_runState.m_nOffStep[slot] = m_runState.m_nOnStep[slot] + NetworkStepNumber(agent.duration, dt);
            }
        }
    };
    for (int i = 0; i < NetworkParams::kDrugs; ++i)
        if (!m_params.m_drugs[i].name.isEmpty())
            apply(m_params.m_drugs[i], i, &m_runState.m_bSwitchedOn[i], &m_runState.m_bSwitchedOff[i]);
    // TTX and Cd pass no flags, having no modulator amount to add or withdraw; their applied flag
    // is all the resolving needs.
    apply(m_params.m_ttx, NetworkRunState::kTtxSlot, nullptr, nullptr);
    apply(m_params.m_cd, NetworkRunState::kCdSlot, nullptr, nullptr);
    // Done after the switching because a repeating agent has just been given new steps, which must
    // be among those searched.
    m_runState.NoteNextDrugSwitch(step);
    // Resolving walks every neuron, channel and synapse type, so it is kept to steps on which
    // something switched.
    if (changed)
        ResolveDrugBlockLists();
}
