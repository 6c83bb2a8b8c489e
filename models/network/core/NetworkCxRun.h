// The connexions' side of the network's run: what the run derives for each connexion
// (CxRunValues), the connexions' fans and working values, each step's arrivals, and the
// spikes queued and learned from (NetworkRunCx.cpp); the run values made and what the run
// holds of the working values across an edit (NetworkCxHold.cpp).
// - Per connexion, what the run derives from its settings, its type's and its target's
//   size (CxRunValues: the strength A·gmax·r, the graded factors, the delay in steps, the
//   neuromodulators bound, the most a Hebbian strength may learn), made by one refresh as
//   the run starts the connexion and after each edit that changes them, and never kept on
//   the connexion.
// - The connexions in list order, their fans (the spiking ones by source, to queue a
//   spike, the Hebbian ones by target, to learn) and their working values, with the
//   spikes in transit as each source's spike steps. A spike's conductance reaches its
//   target through the neurons' side (NetworkNeuronRun::AddSpikeInput).
// The working values are made from the objects in the first step that may use them. They
// go back to their objects (WriteBackConnexions) only for what reads them there: at the
// end of a run, and before the file, a copy of connexions or the Hebbian memory's commands
// read the learned strengths (NetworkRunState::GiveBackConnexions). What goes back is only
// what those read: the learned and facilitated strengths, the forgetting clock, the
// transmitter and the spikes in transit and learning window; the derived values stay the
// run's. An edit during a run (or a pause) gives nothing back: the run holds each
// connexion's working values (HoldConnexions, in m_cxHeld, matched by its object through
// its run values) and makes its working values again from them, a retyped connexion
// restarting as the preparation starts it with its spikes in transit kept, one changed in
// its window forgetting afresh (ForgetAfresh); only new connexions, and connexions given
// back since, are made from their objects. A zapped neuron changes nothing of that: the
// connexions it touches leave their groups for queues of their own in the working values.
// Connexions do not step through their objects: that is the tests' yardstick, plugged in
// through IConnexionStepOracle (the program has none).
#pragma once

#include "models/network/core/NetworkConnexion.h"
#include "models/network/core/NetworkNeuronRun.h"
#include "models/network/core/RunDispatch.h"
#include "models/network/core/SynapseTables.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class CNetworkNeuron;
class CNetworkNonSpikingSynapse;
class NetworkCircuit;
struct NetworkParams;

// What a run derives for a connexion from its settings, its type's, its target's size and
// the neuromodulators in use, and nothing else: made by the run as it starts the
// connexion and again after an edit (NetworkCxRun::StartConnexion, RefreshConnexion), and
// kept by the run alone. The default values are those of a connexion no run has started:
// a delay of one step and no strength.
struct CxRunValues {
    const CNetworkConnexion* owner = nullptr;
    bool started = false; // by the present (or last) run, and not retyped since
    double area = 1.0;    // the target's area factor (µS per mS/cm²) they were made for
    double strength = 0;  // the random factor in use: 1 when strengths are not random
    std::int64_t delaySteps = 1;
    // Spiking: the strength A·gmax·r, which a Hebbian memory starts from and forgets
    // back to, and the most it may learn (the start strength times the type's factor).
    double baseline = 0, maxAugmented = 0;
    // Graded: A·r times the type's largest conductance, binding slope and release (this
    // one over 1000), and a multi-stage transmitter's clearance over one step.
    double gradedMax = 0, bindingSlope = 0, maxRelease = 0;
    double clearanceDecay = 0, clearanceRate = 0, clearanceGain = 0;
    std::vector<const double*> modulators; // the multipliers acting on it, not owned

    // The product of the multipliers of the neuromodulators acting on the connexion.
    double ModulatorProduct() const
    {
        double p = 1.0;
        for (const double* m : modulators)
            p *= *m;
        return p;
    }
    // A graded connexion's conductance for this step, from the transmitting potentials
    // (and [Ca]) of its two neurons and its gain; advances a multi-stage transmitter.
    double GradedConductance(CNetworkNonSpikingSynapse& type, double gain, double vPre, double caPre, double vPost,
                             double& transmitter) const;
};

class NetworkCxRun;

// What a connexion's step of its own reads of the run (IConnexionStepOracle): the
// neurons as the step starts and whether each is zapped, the type tables, the step
// clock of the spike queues, the step (ms), whether learning stands still and whether
// cadmium is applied; the connexions' run for the connexion's run values and for a
// spike's arrival (NetworkCxRun::ArriveThroughOracle).
struct CxOracleView {
    NetworkCxRun& run;
    std::span<CNetworkNeuron* const> neurons;
    std::span<const std::uint8_t> zapped;
    SynapseTypeTables& types;
    std::int64_t tick;
    double dt;
    bool learningSuspended;
    bool cd;
};

// A connexion's step of its own, through its object, apart from the working values: the
// yardstick that tests hold the working values' step to (the program has none). Step:
// one step of the connexion; Learn: a Hebbian connexion's target spiked.
class IConnexionStepOracle {
public:
    virtual void Step(const CxOracleView& view, CNetworkConnexion& cx) const = 0;
    virtual void Learn(const CxOracleView& view, CNetworkConnexion& cx) const = 0;

protected:
    ~IConnexionStepOracle() = default;
};

class NetworkCxRun {
public:
    static constexpr int kCount = SynapseTypeTables::kCount;

    // The connexions' spikes reach the neurons through neurons.
    NetworkCxRun(const NetworkRunParts& parts, NetworkNeuronRun& neurons)
        : m_circuit(parts.circuit), m_types(parts.types), m_params(parts.params), m_dt(parts.dt), m_neurons(neurons)
    {
    }
    NetworkCxRun(const NetworkCxRun&) = delete;
    NetworkCxRun& operator=(const NetworkCxRun&) = delete;

    // The start of a run, before the connexions are prepared: the clock at 0, the working
    // values dropped without being given back, the branches of the step as dispatch says.
    void Reset(const RunDispatch& dispatch);
    // The fans made and room for the working values, when the circuit changed since they
    // were made (after the neurons are gathered).
    void PrepareSteps()
    {
        if (m_bFansStale)
            BuildCxFans();
    }
    // One step of every connexion, after the neurons are gathered: the step clock on, the
    // spikes due delivered to their targets, the graded and electrical ones' input. Hebbian
    // learning stands still while suspended.
    void Step(bool learningSuspended);
    // After the neurons' step: their spikes queued on their connexions, and the Hebbian
    // connexions whose target spiked learn.
    void QueueSpikesAndLearn();
    // The spiking connexions whose spike arrived in the last step (the ones the layout
    // flashes).
    std::span<const CNetworkConnexion* const> ActiveConnexions() const { return m_stepActiveCx; }
    // Give every working value back to its object (nothing when none lives), and what the
    // run holds (HoldConnexions), which it then no longer holds. inTransit: the spikes in
    // transit and learning windows too.
    void WriteBackConnexions(bool inTransit = true);
    // Before an edit during a run (or a pause): the connexions' working values into the
    // run's own copy of each connexion's, matched by its object, which is left as it is;
    // the next step makes the working values from these copies.
    void HoldConnexions();
    // After HoldConnexions: the forgetting of connexion cx starts afresh, as its object's
    // (CNetworkConnexion::SettingsEdited).
    void ForgetAfresh(const CNetworkConnexion& cx);
    // A connexion's run values. StartConnexion: the type's values for a run into the
    // target of area factor `area` (µS per mS/cm²), the strength A·gmax·r (a retained
    // Hebbian memory kept as learned when keepMemory), the modulators in use bound, its
    // spikes in transit kept: a connexion at the run's preparation, or drawn or retyped
    // during a run (or a pause). suspendedAtStart: learning stands still at time 0.
    void StartConnexion(CNetworkConnexion& cx, double area, const std::vector<int>& modulatorsInUse, bool keepMemory,
                        bool suspendedAtStart);
    // After an edit of its type, of its delay or of its target's size during a run (or a
    // pause): the values StartConnexion takes from them, with the spikes in transit, the
    // facilitation (in proportion to a new strength) and a learned conductance kept.
    void RefreshConnexion(CNetworkConnexion& cx, double area, const std::vector<int>& modulatorsInUse);
    // The values the run derives for the connexion: its own, or the default ones while it
    // has none (CxRunValues).
    const CxRunValues& ConnexionValues(const CNetworkConnexion& cx) const
    {
        const size_t s = size_t(std::uint32_t(cx.m_nRunValues));
        return s < m_cxValues.size() && m_cxValues[s].owner == &cx ? m_cxValues[s] : m_cxValues[0];
    }
    // Each Hebbian connexion's display value (the shade of its symbol): its conductance
    // as it stands, from what it has learned so far and its forgetting, with the drugs on
    // its type, per its target's area factor. A connexion that touches a zapped neuron, or
    // that no run has started, keeps its own. True when some value changed. Reads nothing
    // of the neurons' records and draws no random number, so that a run shown gives the
    // same results as one not shown.
    bool UpdateHebbianDisplays();
    // The circuit changed: the fans are made again before the next step.
    void CircuitChanged() { m_bFansStale = true; }
    // After HoldConnexions, when the list lost many connexions (a matrix deleted): the run
    // values, and what the run holds, of those no longer listed go now, not at the next
    // step (which may never come): define and delete again and again, and the run's
    // storage stays the size of the circuit.
    void DropDeletedConnexions();
    // Every connexion through the oracle's step, none from the working values (null: from
    // the working values): the working values' results must not differ by a bit, which
    // tests check. ArriveThroughOracle: a spike of the connexion the oracle's step
    // delivers, of that amplitude, reaches its target as every spike does.
    void StepConnexionsThrough(const IConnexionStepOracle* oracle) { m_pCxOracle = oracle; }
    void ArriveThroughOracle(const CNetworkConnexion& cx, double amplitude);
    // How many connexions step from the working values, grouped or alone (0 while none
    // live).
    size_t ConnexionsFromRecords() const;

private:
    // The connexion's own run values, made (as the default ones) when it has none; a
    // retyped connexion's made anew in its old place, which keeps what the run holds of it.
    CxRunValues& OwnValues(CNetworkConnexion& cx);
    // Where the connexion's run values are (retyped since or not); 0: it has none.
    size_t ValuesIndex(const CNetworkConnexion& cx) const
    {
        const std::int32_t i = cx.m_nRunValues < -1 ? ~cx.m_nRunValues : cx.m_nRunValues;
        const size_t s = size_t(std::uint32_t(i));
        return s < m_cxValues.size() && m_cxValues[s].owner == &cx ? s : 0;
    }
    // The run values that follow from the type, the delay, the area and the random factor
    // alone: the one place they are made.
    CxRunValues& RefreshConnexionValues(CNetworkConnexion& cx, double area, const std::vector<int>& modulatorsInUse);
    void BuildCxFans();
    bool ValuesInListOrder() const;
    // The run values and what the run holds of the listed connexions only, the others'
    // dropped.
    void KeepListedValues();
    void LoadCxRun();
    // Connexions: through the working values (one of no known kind or type steps not at
    // all), or every one through the oracle's step (StepConnexionsThrough).
    void StepConnexions();
    CxOracleView OracleView();
    void StepGradedOrElectrical(const CNetworkConnexion& cx, double& transmitter);
    // A connexion alone (kCxAlone), of any kind: as its object would step, from its own
    // values (CxAlone).
    void StepAloneConnexion(size_t k);
    void AgeAloneLearning(size_t k, const CNetworkSpikingSynapse& type);
    void DeliverAloneSpike(size_t k, const CNetworkSpikingSynapse& type);
    void LearnAlone(size_t k);
    // Its values from what the run holds of it, or its object.
    void LoadAlone(size_t k);
    // The grouped connexions that touch a zapped neuron leave their groups, each with
    // its spikes in transit and its strength, to step alone.
    void DetachZappedConnexions();
    bool TouchesZapped(size_t k) const
    {
        return m_neurons.Zapped(size_t(m_cxObjects[k]->m_nSource)) || m_neurons.Zapped(size_t(m_cx.target[k]));
    }
    // The connexions that step every step, in list order, and the spiking ones among
    // them by source, from m_cx.step.
    void ListUngroupedConnexions();
    // The spikes in transit of group g's connexions, each after the delay.
    void GroupQueue(size_t g, RingQueue<std::int64_t>& queue) const;
    // A spiking connexion's type: the one place its type's settings are read from.
    const CNetworkSpikingSynapse& SpikingType(const CNetworkConnexion& cx) const
    {
        return m_types.m_spikingTypes[size_t(cx.m_nType)];
    }
    bool Hebbian(const CNetworkConnexion& cx) const;
    bool WorkingConnexion(CNetworkConnexion& cx);
    void LoadCxSource(size_t source);
    void MakeCxGroups(size_t source, size_t first, const std::vector<std::int64_t>& steps);
    void CollectArrivals();
    void DeliverWorkingSpike(size_t i);
    void PushSourceSpike(size_t source);
    void GrowSourceHistory(size_t source);
    // A spike of the amplitude arriving: cadmium, the gain, the drugs on its type and the
    // neuromodulators (read only as a spike arrives) make its conductance, which reaches
    // the target in AddSpikeInput, where every spike does.
    void SendSpike(const CNetworkConnexion& cx, double amplitude, double gain, bool modulated, size_t target, int type);

    NetworkCircuit& m_circuit;
    SynapseTypeTables& m_types;
    const NetworkParams& m_params;
    const double& m_dt;
    NetworkNeuronRun& m_neurons; // the neurons as the step starts, and their records
    std::int64_t m_nTick = 0;    // every step, settling ones too: the clock of the spike queues
    std::int32_t m_bLearningSuspended = 0;
    RunDispatch m_dispatch = RunDispatch::InForce();      // read again as each run starts
    std::vector<const CNetworkConnexion*> m_stepActiveCx; // the connexions a spike arrived at

    // Neuron n's connexions are cx[start[n]] to cx[start[n + 1] - 1], indices into
    // m_cxObjects (the list's connexions when the fans were made, not owned).
    struct CxFan {
        std::vector<std::uint32_t> start;
        std::vector<std::uint32_t> cx;
    };
    CxFan m_cxBySource;
    CxFan m_hebbianByTarget;
    std::vector<CNetworkConnexion*> m_cxObjects;
    // The connexions' run values, each at its connexion's m_nRunValues; the first, the
    // default ones, is no connexion's. From the run's preparation on, and kept while the
    // working values come and go. Beside them, where the run holds the connexion's working
    // values (in m_cxHeld; -1: its object holds them).
    struct CxRunEntry : CxRunValues {
        std::int32_t held = -1;
    };
    std::vector<CxRunEntry> m_cxValues = std::vector<CxRunEntry>(1);
    std::uint64_t m_nCxListChanges = 0;
    size_t m_nCxNeurons = 0;
    bool m_bFansStale = true;

    // The connexions' working values, while m_bCxRunLive. Every connexion steps from
    // them: a plain spiking one (not Hebbian) in a group (below), unless it touches or has
    // touched a zapped neuron; the others alone, visited every step, with values of their
    // own (one of no known kind or type through its object). Per connexion, in list
    // order:
    enum CxStep : std::uint8_t { kCxObject, kCxGrouped, kCxAlone };
    // A connexion's working values of its own: its spikes in transit (their arrival
    // steps), its facilitated and learned strengths and its Hebbian learning state; a
    // graded one's transmitter. A connexion alone steps from them.
    struct CxAlone {
        RingQueue<std::int64_t> spikes;
        RingQueue<double> learning;
        double facilitated = 0, learned = 0, forgettingClock = 0;
        double transmitter = 0;
    };
    struct CxWorking {
        std::vector<double> gain;
        std::vector<std::int64_t> delay;  // in steps
        std::vector<std::int64_t> cursor; // while they are made: the source's spikes it has received
        std::vector<std::int32_t> target, type;
        std::vector<std::uint32_t> group;
        std::vector<std::uint8_t> step;       // CxStep
        std::vector<std::uint8_t> modulated;  // bound to some neuromodulator
        std::vector<std::uint32_t> everyStep; // the ungrouped ones, in list order
        std::vector<std::uint32_t> due;       // the step's arrivals, in list order
        std::vector<CxAlone> alone;           // of the connexions alone
        void Resize(size_t n);
    };
    // Each source neuron keeps the steps at which it spiked, in order, in a ring of its own
    // in m_cxHistory (numbered from the making of the working values on), for as long as
    // some group of its connexions has not received them.
    struct CxSource {
        std::uint32_t offset = 0, mask = 0;
        std::int64_t pushed = 0, oldest = 0;
        std::uint32_t groupBegin = 0, groupEnd = 0;
    };
    // A group: connexions of one source, of one type and delay, that have received the
    // same spikes and stand at the same strengths, and so stay together: one facilitated
    // strength steps towards its base for all (equal to the base while they do not
    // facilitate). The next spike is number cursor of the source, arriving at its step
    // + delay (INT64_MAX: none in transit).
    struct CxGroups {
        std::vector<std::int64_t> next, cursor, delay;
        std::vector<double> facilitated, base, relFacilitation, decay;
        std::vector<double> amplitude; // of the spike arriving in this step
        std::vector<std::uint32_t> source;
        std::vector<std::uint32_t> start; // the members are cx[start[g]] to cx[start[g + 1] - 1]
        std::vector<std::uint32_t> cx;
        std::vector<std::uint32_t> due; // the step's arriving groups (room for every group)
        void Clear();
        void Reserve(size_t n);
    };
    CxWorking m_cx;
    std::vector<CxSource> m_cxSources;
    CxGroups m_cxGroups;
    std::vector<std::int64_t> m_cxHistory;
    CxFan m_objectsBySource; // the ungrouped spiking connexions
    // What the run holds of the connexions' working values from an edit on (HoldConnexions)
    // until they are given back (WriteBackConnexions): the working values are made again
    // from these, not from the objects, which keep what they held.
    std::vector<CxAlone> m_cxHeld;
    // The working values a connexion's are made from: what the run holds of it, or its
    // object's (it has not stepped yet, or they were given back).
    struct CxState {
        RingQueue<std::int64_t>& spikes;
        RingQueue<double>& learning;
        double &facilitated, &learned, &forgettingClock, &transmitter;
    };
    CxAlone* HeldValues(const CNetworkConnexion& cx);
    CxState StateOf(CNetworkConnexion& cx);
    static CxState StateIn(CxAlone& held);
    static CxState ObjectState(CNetworkConnexion& cx);
    // What the run holds of the connexion, made from its object when it holds nothing.
    CxAlone& Hold(CNetworkConnexion& cx);
    // The working values of connexion k (grouped or alone) into state: what the run
    // holds of it, or its object; its spikes in transit and learning window only when
    // inTransit.
    void HoldWorking(size_t k, const CxState& state, bool inTransit = true) const;
    // Each connexion k of the working values still in the list (an edit may have deleted
    // some since), through each(k), but those that step through their objects.
    template <class F> void EachListedWorking(F&& each);
    std::vector<std::int64_t> m_cxLoadSteps;
    bool m_bCxRunLive = false;
    const IConnexionStepOracle* m_pCxOracle = nullptr; // not owned
};
