// The network's run: its preparation, the drugs, stimuli and neuromodulators of each step
// (the neurons' and connexions' step is CNetworkRun's, NetworkRunStep.cpp), the edits
// that reach a run, and its end.
#include "models/network/core/NetworkRun.h"
#include "models/network/core/NetworkData.h"

#include "membrane/Stim.h"
#include "platform/Ui.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {
const QString kRunNoTraces = QStringLiteral("There are no visible traces. Click the Traces button to adjust.");

} // namespace

// m_run is a reference into the object that m_ownRun owns, so m_ownRun has to be declared before
// it in the class (members are initialised in declaration order) and must not be replaced while
// the state lives.
NetworkRunState::NetworkRunState(NetworkCircuit& circuit, SynapseTypeTables& types, const NetworkParams& params,
                                 const NetworkTraceChoice& traces, const double& dt)
    : m_inputs(&circuit),
      m_ownRun(std::make_unique<CNetworkRun>(NetworkRunParts{circuit, types, params, traces, dt, m_env})),
      m_run(*m_ownRun), m_circuit(circuit), m_types(types)
{
}

// Defaulted here, where CNetworkRun is a complete type, because destroying the unique_ptr that
// owns the run needs its definition.
NetworkRunState::~NetworkRunState() = default;

std::span<const std::int32_t> NetworkRunControl::StepSpikers() const
{
    return m_runState.m_run.Spikers();
}

std::span<const CNetworkConnexion* const> NetworkRunControl::StepActiveConnexions() const
{
    return m_runState.m_run.ActiveConnexions();
}

const SynapticConductance& NetworkRunControl::NeuronConductance(int n, int t) const
{
    return m_runState.m_run.NeuronConductance(n, t);
}

void NetworkRunControl::StepNeuronsThrough(const INeuronStepOracle* oracle)
{
    m_runState.m_run.StepNeuronsThrough(oracle);
}

size_t NetworkRunControl::NeuronsFromRecords() const
{
    return m_runState.m_run.NeuronsFromRecords();
}

void NetworkRunControl::StepConnexionsThrough(const IConnexionStepOracle* oracle)
{
    m_runState.m_run.StepConnexionsThrough(oracle);
}

size_t NetworkRunControl::ConnexionsFromRecords() const
{
    return m_runState.m_run.ConnexionsFromRecords();
}

const CxRunValues& NetworkRunControl::ConnexionRunValues(const CNetworkConnexion& cx) const
{
    return m_runState.m_run.ConnexionValues(cx);
}

// Scans the whole connexion list and appends one entry for each connexion ending on the target.
// The vector is not emptied first, and two connexions of the same kind and type give two entries.
void NetworkInputs::GetInputs(const CNetworkNeuron& target, std::vector<SynapseInput>& inputs) const
{
    const int n = m_pCircuit->GetNeuronIndex(&target);
    for (int i = 0; i < m_pCircuit->m_cxList.GetSize(); ++i) {
        const CNetworkConnexion* cx = m_pCircuit->m_cxList.At(i);
        if (cx->m_nTarget == n)
            inputs.push_back(SynapseInput{cx->m_nKind, cx->m_nType});
    }
}

int NetworkRunControl::TraceKindToAxis(int kind)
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

// A trace kind can count twice over: its listed neurons on the axis numbered like the kind, and
// one extra trace on the axis from TraceKindToAxis. With kind 3 listing two neurons and its extra
// trace on, and axes 3 and 18 both visible, the loop adds 2 + 1 = 3. A hidden axis contributes
// nothing, however long its lists are.
int NetworkRunControl::CountVisibleTraces() const
{
    const auto visible = [this](int axis) {
        return axis >= 0 && axis < CScopeData::kAxes && m_scope.m_axes[axis].m_bVisible;
    };
    int n = 0;
    for (int k = 0; k < NetworkTraceChoice::kTraceKinds; ++k) {
        if (visible(k))
            n += int(m_traceChoice.m_traceKinds[k].neurons.size());
        if (m_traceChoice.m_traceKinds[k].extra && visible(TraceKindToAxis(k)))
            ++n;
    }
    if (visible(18))
        n += int(m_traceChoice.m_channelCurrents.size());
    if (visible(19))
        n += int(m_traceChoice.m_channelConductances.size());
    // Gates are flags, so the entries equal to 1 are counted rather than the length of the list.
    if (visible(20))
        for (const NetworkGateTrace& trace : m_traceChoice.m_gateTraces)
            n += int(std::count(trace.gates.begin(), trace.gates.end(), 1));
    if (visible(23))
        n += int(m_runState.m_monitorLists[0].size());
    if (visible(24))
        n += int(m_runState.m_monitorLists[1].size());
    return n;
}

// Written as "not more than 0" so that a NaN step is refused as well. The step is tested before
// the traces, so its message wins when both are wrong.
QString NetworkRunControl::RunRefusal(int displayMode) const
{
    if (!(m_dStep > 0))
        return QString::asprintf(
            "The simulation cannot start: the integration step is %g ms, and it must be more than 0.", m_dStep);
    // An empty spike list would leave the raster without rows.
    if (CountVisibleTraces() == 0 || (displayMode == 1 && m_traceChoice.m_displayList.empty()))
        return kRunNoTraces;
    return {};
}

// Setting m_env.types also marks a run as prepared: TypeEdited, NeuronsEdited and ConnexionsEdited
// return early while it is null. The neurons get a pointer to the shared environment, so a later
// change to m_env reaches them without attaching them again.
void NetworkRunState::AttachNeurons()
{
    m_env.types = &m_types;
    m_env.inputs = &m_inputs;
    m_env.axialResistivity = m_circuit.m_dCompartCoupling;
    for (int i = 0; i < m_circuit.NeuronCount(); ++i)
        m_circuit.Neuron(i)->SetEnv(&m_env);
}

// The order follows the dependencies: the clock and environment first, then neurons and synapse
// types, then the drugs that act on them, then the connexions derived from all of these, and last
// the links, stimuli and the run's own factors. Moving a stage up would make it work from the
// previous run's values.
bool NetworkRunControl::PrepareRun(bool openFiles)
{
    m_runState.m_run.Reset(); // every connexion and neuron is reset below
    if (openFiles) {
        if (!m_scope.ResetRun())
            return false;
    } else {
        // A cleared screen: the counters only, without the recording's checks.
        m_scope.m_pending.clear();
        m_scope.m_nPendingCount = 0;
        // Step increments the counter before using it, so -1 makes the first step number 0. The
        // run time starts at 0 and is advanced in the same place, so it reads one dt at step 0.
        m_nStepCount = -1;
        m_scope.m_nSampleIndex = 0;
    }
    // Tested after the counters are reset, so clearing the screen still resets them when the step
    // is unusable.
    if (!(m_dStep > 0))
        return false;
    const double dt = m_dStep;
    m_runState.m_env.dt = dt;
    m_runState.AttachNeurons();
    m_runState.m_dRunTime = 0;
    for (int i = 0; i < m_circuit.NeuronCount(); ++i)
        m_circuit.Neuron(i)->PrepareRun();
    for (CNetworkNeuromodSynapse& type : m_types.m_neuromodTypes)
        type.InitForRun(dt);

    // A marker whose neuron is not found in the circuit is passed over. The others append their
    // modulator to the releasing neuron, after the loop above has prepared it.
    for (int i = 0; i < m_circuit.m_neuromodMarkers.GetSize(); ++i) {
        const CNetworkNeuromodUI* marker = m_circuit.NeuromodMarker(i);
        const int source = m_circuit.GetNeuronIndex(marker->m_pNeuron);
        if (source >= 0)
            m_circuit.Neuron(source)->m_releaseTypes.push_back(marker->m_nModulator);
    }
    // The modulators in use are kept twice: as a list for binding connexions and neurons, and as a
    // bit mask for the decay in each step. Modulators 0 and 3 give the mask 1 + 8 = 9.
    m_runState.m_neuromodInUse = m_circuit.NeuromodTypesInUse(m_params);
    m_runState.m_nNeuromodLive = 0;
    for (int m : m_runState.m_neuromodInUse)
        if (m >= 0 && m < SynapseTypeTables::kCount)
            m_runState.m_nNeuromodLive |= 1u << m;
    // The types have just been reset: an applied modulator goes back onto its baseline.
    for (int i = 0; i < NetworkParams::kDrugs; ++i)
        if (!m_params.m_drugs[i].name.isEmpty() && m_params.m_drugs[i].action == NetworkDrug::kModulate &&
            m_params.m_drugs[i].applied)
            m_runState.m_bSwitchedOn[i] = 1;

    for (CNetworkSpikingSynapse& type : m_types.m_spikingTypes) {
        type.ExpDecay(dt);
        type.PrepareEquation();
    }
    for (CNetworkNonSpikingSynapse& type : m_types.m_nonSpikingTypes)
        type.PrepareEquations();
    for (CNetworkElectricalSynapse& type : m_types.m_electricalTypes)
        type.PrepareEquation();
    // The drugs are resolved once the types have their run values and before any connexion is
    // started, and their times are turned into step numbers relative to the counter just reset.
    ResolveDrugBlockLists();
    RetimeDrugs(m_nStepCount);

    m_runState.m_bLearningSuspended = LearningSuspendedAt(0);
    // A kept memory already holds its random factor.
    const bool keepMemory = m_circuit.m_bHebbRandomised || (m_params.m_bRetainHebb && !m_circuit.m_bMemoryStale);
    for (int i = 0; i < m_circuit.m_cxList.GetSize(); ++i) {
        CNetworkConnexion& cx = *m_circuit.m_cxList.At(i);
        cx.m_spikeQueue.clear();
        cx.m_learningQueue.clear();
        // A new random strength must be in place before StartConnexion, which derives the
        // connexion's run values.
        if (m_params.m_bUseRandomStrength && m_params.m_bStrengthEachRun)
            m_params.ApplyRandomStrength(m_types, cx);
        m_runState.m_run.StartConnexion(cx, m_circuit.Neuron(cx.m_nTarget)->m_dArea, m_runState.m_neuromodInUse,
                                        keepMemory, m_runState.m_bLearningSuspended != 0);
    }
    for (int i = 0; i < m_circuit.NeuronCount(); ++i)
        m_circuit.Neuron(i)->BuildNeuromodTargets(m_runState.m_neuromodInUse);
    // Remembers which state of the neuron list was prepared. Step compares this count to notice
    // neurons added later.
    m_runState.m_nNeuronChangesPrepared = m_circuit.m_neurons.Changes();
    // Both flags describe the memory that this preparation has just dealt with, and keepMemory was
    // computed from them above. They are cleared only now, so that the next preparation judges
    // afresh.
    m_circuit.m_bMemoryStale = 0;
    m_circuit.m_bHebbRandomised = 0;

    // Needs the axial resistances of the prepared neurons, and must precede m_run.Prepare, which
    // makes the link factors from these conductances.
    ComputeLinkConductances();

    for (const auto& stim : m_circuit.m_stimuli)
        stim->PrepareRun();
    IndexStimMarkers();
    m_runState.m_run.Prepare(dt);
    if (openFiles)
        LoadStimulusFile();
    return true;
}

void NetworkRunControl::PrepareSteps()
{
    m_runState.m_run.PrepareSteps();
}

// Each case first moves the affected working values into the run's own copies where they would
// otherwise be lost, then derives new values from the edited objects.
void NetworkRunControl::Edited(const NetworkEdit& edit)
{
    switch (edit.what) {
    case NetworkEdit::kType:
        // A negative type widens the range to the whole table; type 5 runs the loop for 5 alone.
        for (int t = edit.type < 0 ? 0 : edit.type; t < (edit.type < 0 ? SynapseTypeTables::kCount : edit.type + 1);
             ++t)
            TypeEdited(edit.kind, t);
        break;
    case NetworkEdit::kNeurons:
        NeuronsEdited();
        break;
    case NetworkEdit::kConnexions:
    case NetworkEdit::kConnexionSettings:
        // The working values are held before anything is derived anew, so that spikes in transit
        // and facilitation survive. Deleted connexions are dropped before ConnexionsEdited walks
        // the list, and CircuitChanged comes last, when the ends and types are final.
        m_runState.m_run.HoldConnexions();
        if (edit.cx)
            m_runState.m_run.ForgetAfresh(*edit.cx);
        m_runState.m_run.HoldNeurons();
        m_runState.m_run.DropDeletedConnexions();
        ConnexionsEdited();
        m_runState.m_run.CircuitChanged();
        break;
    case NetworkEdit::kDrugs:
        DrugsEdited();
        break;
    case NetworkEdit::kStimulus:
        if (edit.stim)
            StimulusEdited(*edit.stim);
        break;
    }
}

void NetworkRunControl::TypeEdited(int kind, int type)
{
    // The kind test relies on the three synapse kinds being consecutive values from CX_SPIKING to
    // CX_ELECTRICAL.
    if (kind < CX_SPIKING || kind > CX_ELECTRICAL || type < 0 || type >= SynapseTypeTables::kCount ||
        !m_runState.m_env.types)
        return; // no run prepared: the next preparation takes the type as it is
    // The working values are made again in the next step under the type's new settings:
    // the connexions' from what the run holds of them.
    m_runState.m_run.HoldConnexions();
    m_runState.m_run.HoldNeurons();
    const size_t t = size_t(type);
    if (kind == CX_SPIKING) {
        m_types.m_spikingTypes[t].ExpDecay(m_dStep);
        m_types.m_spikingTypes[t].PrepareEquation();
        // On what the run holds of the neurons, their objects left as they are.
        m_runState.m_run.OnHeldNeurons([this, type] {
            for (int i = 0; i < m_circuit.NeuronCount(); ++i)
                m_circuit.Neuron(i)->RefreshSpikingType(type);
        });
    } else if (kind == CX_NONSPIKING) {
        m_types.m_nonSpikingTypes[t].PrepareEquations();
    } else {
        m_types.m_electricalTypes[t].PrepareEquation();
    }
    for (int i = 0; i < m_circuit.m_cxList.GetSize(); ++i) {
        CNetworkConnexion& cx = *m_circuit.m_cxList.At(i);
        if (cx.m_nKind == kind && cx.m_nType == type)
            RefreshConnexion(cx);
    }
    m_runState.m_run.CircuitChanged(); // a type may have become Hebbian, or stopped being so
}

// Works outwards from the neurons: their own derived values first, then the links that depend on
// them, then the connexions whose target changed size.
void NetworkRunControl::NeuronsEdited()
{
    m_runState.m_run.HoldNeurons();
    if (!m_runState.m_env.types)
        return;
    m_runState.m_env.axialResistivity = m_circuit.m_dCompartCoupling;
    m_runState.m_run.OnHeldNeurons([this] {
        for (int i = 0; i < m_circuit.NeuronCount(); ++i)
            m_circuit.Neuron(i)->RefreshRun();
    });
    // A new size, capacitance or resistivity changes the compartment links.
    if (!m_circuit.m_compartLinks.m_links.empty()) {
        // The conductances come first, because PrepareLinks turns them and the capacitances into
        // the step's factors.
        ComputeLinkConductances();
        m_runState.m_run.PrepareLinks(m_dStep);
    }
    // A neuron of a new size scales the strengths of the connexions ending on it.
    for (int i = 0; i < m_circuit.m_cxList.GetSize(); ++i) {
        CNetworkConnexion& cx = *m_circuit.m_cxList.At(i);
        if (cx.m_nTarget >= 0 && cx.m_nTarget < m_circuit.NeuronCount() &&
            m_circuit.Neuron(cx.m_nTarget)->m_dArea != m_runState.m_run.ConnexionValues(cx).area) {
            // Reached only when the target's area differs from the one the connexion was derived
            // with, so an edit that leaves sizes alone does not disturb the connexions' working
            // values.
            m_runState.m_run.HoldConnexions();
            RefreshConnexion(cx);
        }
    }
}

// The started flag tells the two cases apart: a started connexion is refreshed and keeps its
// state, a new one is started without kept memory. Its suspension is asked for time 0, as
// PrepareRun does, not for the present run time. A new connexion with a target or type out of
// range is left unstarted.
void NetworkRunControl::ConnexionsEdited()
{
    if (!m_runState.m_env.types)
        return; // no run prepared: the next preparation takes the connexions as they are
    for (int i = 0; i < m_circuit.m_cxList.GetSize(); ++i) {
        CNetworkConnexion& cx = *m_circuit.m_cxList.At(i);
        if (m_runState.m_run.ConnexionValues(cx).started)
            RefreshConnexion(cx);
        else if (cx.m_nTarget >= 0 && cx.m_nTarget < m_circuit.NeuronCount() && cx.m_nType >= 0 &&
                 cx.m_nType < SynapseTypeTables::kCount)
            m_runState.m_run.StartConnexion(cx, m_circuit.Neuron(cx.m_nTarget)->m_dArea, m_runState.m_neuromodInUse,
                                            false, LearningSuspendedAt(0) != 0);
    }
}

// The resistances are passed by neuron index, so the vector must have one entry per neuron in
// circuit order.
void NetworkRunControl::ComputeLinkConductances()
{
    std::vector<double> axial(static_cast<size_t>(m_circuit.NeuronCount()));
    for (int i = 0; i < m_circuit.NeuronCount(); ++i)
        axial[size_t(i)] = m_circuit.Neuron(i)->m_dAxialR;
    m_circuit.m_compartLinks.ComputeConductances(axial);
}

// A connexion whose target or type is out of range keeps the values it had.
void NetworkRunControl::RefreshConnexion(CNetworkConnexion& cx)
{
    if (cx.m_nTarget < 0 || cx.m_nTarget >= m_circuit.NeuronCount() || cx.m_nType < 0 ||
        cx.m_nType >= SynapseTypeTables::kCount)
        return;
    m_runState.m_run.RefreshConnexion(cx, m_circuit.Neuron(cx.m_nTarget)->m_dArea, m_runState.m_neuromodInUse);
}

void NetworkRunControl::LoadStimulusFile()
{
    std::vector<CStim*> stimuli;
    for (const auto& stim : m_circuit.m_stimuli)
        stimuli.push_back(stim.get());
    OpenSampleFilesOf(stimuli);
}

// Freezing the memory overrides the critical period. Both ends of the period belong to it: with a
// period of 100 to 200 ms, learning runs at 100 and at 200 but is suspended at 99.9.
std::int32_t NetworkRunControl::LearningSuspendedAt(double t) const
{
    if (m_params.m_bFreezeMemory)
        return 1;
    return m_params.m_bCriticalPeriod && (t < m_params.m_dCriticalStart || t > m_params.m_dCriticalEnd) ? 1 : 0;
}

// The clock advances first, so drugs, stimuli and the learning window are all judged at the new
// time. Currents and modulator levels must be ready before m_run.Step, which consumes them. When
// that step fails, the watcher is not told of it.
bool NetworkRunControl::Step(bool settle)
{
    if (!settle) {
        m_runState.m_dRunTime += m_dStep;
        ++m_nStepCount;
        ApplyTimedDrugs();
        CStim::ReloadFileStimuli();
        ApplyStimuli();
        DecayNeuromodulators();
        m_runState.m_bLearningSuspended = LearningSuspendedAt(m_runState.m_dRunTime);
    }
    // Outside the settle test, because neurons may also have been added before a settling step,
    // and a neuron without run state cannot be stepped.
    if (m_circuit.m_neurons.Changes() != m_runState.m_nNeuronChangesPrepared)
        PrepareNewNeurons();
    if (!m_runState.m_run.Step(m_runState.m_bLearningSuspended != 0))
        return false;
    if (m_runState.m_pStepWatcher && !settle)
        m_runState.m_pStepWatcher->StepDone(m_circuit, m_runState.m_run.Spikers(), m_runState.m_run.ActiveConnexions());
    return true;
}

// HasTypeRun separates the newcomers from neurons already running, whose state must not be reset.
void NetworkRunControl::PrepareNewNeurons()
{
    for (int i = 0; i < m_circuit.NeuronCount(); ++i) {
        CNetworkNeuron& neuron = *m_circuit.Neuron(i);
        if (neuron.HasTypeRun())
            continue;
        neuron.SetEnv(&m_runState.m_env);
        neuron.PrepareRun();
        neuron.BuildNeuromodTargets(m_runState.m_neuromodInUse);
    }
    m_runState.m_nNeuronChangesPrepared = m_circuit.m_neurons.Changes();
}

// Resolves each marker to its stimulus index once, so that a step needs no search. A negative
// index means no stimulus was found, and ApplyStimuli skips that marker.
void NetworkRunControl::IndexStimMarkers()
{
    m_runState.m_stimValues.assign(m_circuit.m_stimuli.size(), 0.0);
    m_runState.m_markerStim.resize(size_t(m_circuit.m_stimMarkers.GetSize()));
    for (int i = 0; i < m_circuit.m_stimMarkers.GetSize(); ++i)
        m_runState.m_markerStim[size_t(i)] = m_circuit.GetStimIndex(m_circuit.StimMarker(i)->m_pStim);
}

void NetworkRunControl::ApplyStimuli()
{
    // Stimuli and markers added or deleted during the run.
    if (!StimIndexCurrent())
        IndexStimMarkers();
    // Only a step that stimulated some neuron leaves flags to clear.
    if (m_runState.m_bStimulatedAny)
        for (int i = 0; i < m_circuit.NeuronCount(); ++i)
            m_circuit.Neuron(i)->m_bStimulated = 0;
    m_runState.m_bStimulatedAny = false;
    // Each stimulus is evaluated once per step, however many markers share it.
    for (size_t s = 0; s < m_circuit.m_stimuli.size(); ++s)
        m_runState.m_stimValues[s] = m_circuit.m_stimuli[s]->GetValue(m_runState.m_dRunTime);
    for (size_t m = 0; m < m_runState.m_markerStim.size(); ++m) {
        const int s = m_runState.m_markerStim[m];
        CNetworkNeuron* neuron = m_circuit.StimMarker(int(m))->m_pNeuron;
        if (s < 0 || !neuron || m_runState.m_stimValues[size_t(s)] == 0)
            continue;
        // Added rather than assigned, so several inputs sum: two markers of a stimulus worth 0.5
        // on one neuron give it 1.0.
        neuron->m_dExtCurrent += m_runState.m_stimValues[size_t(s)];
        neuron->m_bStimulated = 1;
        m_runState.m_bStimulatedAny = true;
    }
    // Manual stimuli are applied first and counted down afterwards, so each acts for at least one
    // step. With a step of 0.5 ms, a duration of 1.2 goes to 0.7, 0.2 and -0.3: three steps. One
    // whose target is out of range injects nothing but still runs out.
    for (auto it = m_scope.m_pending.begin(); it != m_scope.m_pending.end();) {
        if (it->target >= 0 && it->target < m_circuit.NeuronCount()) {
            m_circuit.Neuron(it->target)->m_dExtCurrent += it->amplitude;
            m_circuit.Neuron(it->target)->m_bStimulated = 1;
            m_runState.m_bStimulatedAny = true;
        }
        it->duration -= m_dStep;
        it = it->duration <= 0 ? m_scope.m_pending.erase(it) : it + 1;
    }
    m_scope.m_nPendingCount = int(m_scope.m_pending.size());
}

void NetworkRunControl::DecayNeuromodulators()
{
    // Visits only the set bits: countr_zero gives the lowest one and bits &= bits - 1 clears it. A
    // mask of 9 yields modulator 0, leaves 8, yields modulator 3 and ends.
    for (std::uint32_t bits = m_runState.m_nNeuromodLive; bits; bits &= bits - 1) {
        CNetworkNeuromodSynapse& type = m_types.m_neuromodTypes[size_t(std::countr_zero(bits))];
        // With nothing applied or released the multiplier needs no update: the step in which the
        // release reached 0 still went on to UpdateMultiplier below.
        if (!(type.m_dApplied + type.m_dReleased > 0))
            continue;
        if (type.m_dReleased > 0) {
            if (type.m_bDoubleExp) {
                // The two components decay separately, since their difference follows no single
                // factor. From a decay part of 1.0 and a rise part of 0.5, factors of 0.9 and 0.5
                // give 0.9 - 0.25 = 0.65, so the level climbs from 0.5 although both parts shrink.
                type.m_dRiseComponent *= type.m_dRiseFactor;
                type.m_dDecayComponent *= type.m_dDecayFactor;
                type.m_dReleased = type.m_dDecayComponent - type.m_dRiseComponent;
            } else {
                type.m_dReleased *= type.m_dDecayFactor;
            }
            // An exponential decay would linger at tiny values; cutting it off lets the test above
            // skip the type.
            if (type.m_dReleased < 1e-6)
                type.m_dReleased = 0;
        }
        type.UpdateMultiplier();
    }
}

// Uses the default argument, so spikes in transit and learning windows are given back too, unlike
// at the end of a run.
void NetworkRunState::GiveBackConnexions()
{
    m_run.WriteBackConnexions();
}

void NetworkRunState::GiveBackNeurons()
{
    m_run.WriteBackNeurons();
}

bool NetworkRunState::UpdateHebbianDisplays()
{
    return m_run.UpdateHebbianDisplays();
}

// EndRun comes first, so that the values worth keeping reach their objects before the queues are
// emptied.
void NetworkRunControl::ClearSpikeQueues()
{
    m_runState.m_run.EndRun();
    for (int i = 0; i < m_circuit.m_cxList.GetSize(); ++i) {
        m_circuit.m_cxList.At(i)->m_spikeQueue.clear();
        m_circuit.m_cxList.At(i)->m_learningQueue.clear();
    }
    CloseStimulusFiles();
    // A sweep stores step numbers in pairs, start then end, so an odd count means an interval is
    // still open. A sweep of 100, 250, 400 ended at step 600 gets 600 appended. An even count is
    // left alone, which makes a second call harmless here.
    const int sweep = m_runState.m_monitorTrace.m_nCurrentSweep;
    if (sweep >= 0 && sweep < int(m_runState.m_monitorTrace.m_sweeps.size()) &&
        m_runState.m_monitorTrace.m_sweeps[size_t(sweep)].size() % 2)
        m_runState.m_monitorTrace.m_sweeps[size_t(sweep)].push_back(m_nStepCount);
}

void NetworkRunControl::BuildResultTraceLists()
{
    m_runState.m_eventLists.emplace_back(m_traceChoice.m_displayList.size());
}

void NetworkRunControl::ClearResultTraceLists()
{
    m_runState.m_eventLists.clear();
}

// Adding or subtracting 0.5 before truncating rounds halves away from zero: 1.25 ms at a step of
// 0.5 is 2.5 and gives 3, and -1.25 gives -3. The clamp precedes the cast because converting a
// double outside the int32 range is undefined; a time too far off becomes the nearest limit.
std::int32_t NetworkStepNumber(double time, double dt)
{
    const double x = time / dt;
    const double r = x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5);
    return std::int32_t(std::clamp(r, double(INT32_MIN), double(INT32_MAX)));
}
