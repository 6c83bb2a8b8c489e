// The neurons' side of the network's run: the neurons as each step starts, their records
// and the records' step (NetworkRunStep.cpp), and what the run holds of the records'
// state across an edit (NetworkNeuronHold.cpp).
// - Per neuron, its object and whether it is zapped (as the step starts), and the neurons
//   that spiked in the step, in list order.
// - Per neuron, its record (PlainNeuronStep.h, HHNeuronStep.h): the neurons step kind by
//   kind, the integrate-and-fire ones and the HH-type ones, each from its record, a
//   zapped one too. The records are made from the objects in the first step that may use
//   them; the connexions' spikes reach them (AddSpikeInput).
// - The records go back to their objects (WriteBackNeurons) only at the end of a run and
//   before a revert of a neuron's properties takes its run state from it
//   (NetworkRunState::GiveBackNeurons); the file and a copy of a neuron read none of what
//   they change. An edit, or a change of what the records were made under, holds each
//   record's state instead (HoldNeurons, in m_neuronHeld, matched by its object): the
//   synaptic conductances, the noise, the spontaneous countdowns and strengths and the
//   record channels' and gates' state. The edit's refresh works on the held state
//   (OnHeldNeurons), and the records are made again from it, only new neurons from their
//   objects.
// Neurons do not step through their objects: that is the tests' yardstick, plugged in
// through INeuronStepOracle (the program has none).
#pragma once

#include "models/network/core/HHNeuronStep.h"
#include "models/network/core/PlainNeuronStep.h"
#include "models/network/core/RunDispatch.h"
#include "models/network/core/SynapseTables.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

class CNetworkNeuron;
class NetworkCircuit;
struct NetworkParams;
struct NetworkTraceChoice;
struct SynapticConductance;

// What the run reads of the network: the circuit and the type tables (through which the
// step writes the neurons' and neuromodulators' run values), the parameters (Cd), the
// monitored neurons, the step (ms) and the environment the neurons step in.
struct NetworkRunParts {
    NetworkCircuit& circuit;
    SynapseTypeTables& types;
    const NetworkParams& params;
    const NetworkTraceChoice& traces;
    const double& dt;
    const NetworkNeuronEnv& env;
};

// A neuron's step and spike test of its own, apart from the records: the yardstick that
// tests hold the records' step to (the program has none).
class INeuronStepOracle {
public:
    virtual bool Step(CNetworkNeuron& neuron) const = 0; // false: the run must stop
    virtual void DetectSpike(CNetworkNeuron& neuron) const = 0;

protected:
    ~INeuronStepOracle() = default;
};

class NetworkNeuronRun {
public:
    static constexpr int kCount = SynapseTypeTables::kCount;
    static constexpr int kMonitored = 8; // the common monitored neuron and each group's

    explicit NetworkNeuronRun(const NetworkRunParts& parts)
        : m_circuit(parts.circuit), m_types(parts.types), m_traces(parts.traces), m_dt(parts.dt), m_env(parts.env)
    {
    }
    NetworkNeuronRun(const NetworkNeuronRun&) = delete;
    NetworkNeuronRun& operator=(const NetworkNeuronRun&) = delete;

    // The start of a run, before the neurons are prepared: the records dropped without
    // being given back, the branches of the step as dispatch says.
    void Reset(const RunDispatch& dispatch);
    // After the neurons are prepared: the compartment links' factors, and the neurons
    // gathered again at the next step.
    void Prepare(double dt);
    // The compartment links' factors from their conductances and the neurons'
    // capacitances (again after an edit of the neurons during a run).
    void PrepareLinks(double dt);
    // The neurons as the step starts; true when the list changed since the last time
    // (the connexions' ends are places in it).
    bool GatherStepNeurons();
    // Before the connexions' step: with an oracle, the records' state back in the objects
    // (the connexions deliver spikes to them).
    void BeforeConnexions()
    {
        if (m_pOracle)
            WriteBackNeurons();
    }
    // One step of every neuron, from its record or through the oracle; false when a
    // neuron's step failed.
    bool Step();
    // The neurons as the step started, whether each is zapped, and the ones that spiked
    // in the step, in order.
    const std::vector<CNetworkNeuron*>& StepNeurons() const { return m_stepNeurons; }
    std::span<const std::uint8_t> Zapped() const { return m_stepZapped; }
    bool Zapped(size_t n) const { return m_stepZapped[n] != 0; }
    // Some neuron is zapped, and some was zapped or unzapped since the last step.
    bool ZappedAnew() const { return m_bStepZapsChanged && m_nStepZapped > 0; }
    std::span<const std::int32_t> Spikers() const { return m_stepSpikers; }
    // Room for the records' inputs, `connexions` of them besides the neurons' own, so
    // that making the records in a step allocates nothing.
    void ReserveRecords(size_t connexions);
    // A spike's conductance g of spiking type t reaches neuron target: its record while
    // the records live and it has one, else its object.
    void AddSpikeInput(size_t target, int type, double g)
    {
        if (!(m_bPlainLive && m_records.AddInput(target, type, g)))
            ReceiveSpike(target, type, g);
    }
    // The record of a target a few spikes ahead, asked for while the spikes arrive.
    [[gnu::always_inline]] void PrefetchTarget(size_t target) const
    {
        if (m_bPlainLive) { // the record's neuron and its inputs' state
            __builtin_prefetch(&m_records.record[target].neuron);
            __builtin_prefetch(&m_records.record[target].first);
        }
    }
    // Give every record's state back to its object (nothing when none lives), and what
    // the run holds (HoldNeurons), which it then no longer holds.
    void WriteBackNeurons();
    // Before an edit during a run (or a pause): each neuron's record's state (what
    // WriteBackNeuronInputs and WriteBackChannelRecords give back) into the run's own copy
    // of it, matched by its object, which is left as it is; the next records are made
    // from these copies, only new neurons from their objects.
    void HoldNeurons();
    // What the run holds of the neurons in their objects while edit reads and changes it
    // there (a refresh after an edit), then back into the run's hold, the objects' own
    // values back in them.
    template <class F> void OnHeldNeurons(F&& edit)
    {
        ExchangeHeldNeurons();
        edit();
        ExchangeHeldNeurons();
    }
    // Before the neuron is deleted: the run no longer holds anything of it.
    void ForgetNeuron(const CNetworkNeuron& neuron);
    // Neuron n's conductance record of spiking type t as the run holds it.
    const SynapticConductance& NeuronConductance(int n, int t) const;
    // Every neuron through the oracle's step, none from a record (null: from the
    // records): the records' results must not differ by a bit, which tests check.
    void StepNeuronsThrough(const INeuronStepOracle* oracle) { m_pOracle = oracle; }
    // How many neurons step from records (0 while none live).
    size_t NeuronsFromRecords() const
    {
        return m_bPlainLive ? m_records.plainNeurons.size() + m_records.hhNeurons.size() : 0;
    }

private:
    // Into what the run holds of the neuron while the records are being made again, else
    // its object.
    void ReceiveSpike(size_t target, int type, double g);
    // Neurons: each from its record, or each through the oracle when one is set.
    bool StepThroughOracle();
    bool StepWithRecords();
    // The record neurons' steps, their exponentials E's (InlineExp.h): the library's, or
    // InlineExp's where they are the same (m_dispatch), in a function with FMA.
    template <class E> bool StepRecords();
    [[gnu::target("avx2,fma")]] bool StepRecordsFusedExp();
    template <class E> bool StepPlainRecords();
    template <class E> bool StepHHRecords();
    // The record neurons of a kind (kEvery: every neuron, in list order), each through
    // step(record, k) for the k-th of them; a zapped one from its record as such: the one
    // loop through the records (StepRecord), but for runs of four (below).
    template <bool kEvery, class KindStep>
    bool StepRecordsOf(const std::vector<std::uint32_t>& neurons, const KindStep& step);
    template <class KindStep>
    bool StepRecord(NeuronRecord* record, const std::uint8_t* zapped, size_t i, size_t k, const KindStep& step,
                    bool ahead);
    // The same for the integrate-and-fire records with InlineExp's exponentials: runs of four
    // quiet records (PlainFourStep.h) step together, the others one by one.
    template <bool kEvery, class PlainStep>
    bool StepPlainRecordsInFours(const std::vector<std::uint32_t>& neurons, const PlainStep& step);
    // Every neuron in list order, each from its record of either kind: the step of a
    // network whose neurons that may draw random numbers are of both kinds. The draws
    // come from one shared engine, and a seed gives the same spikes only while they keep
    // the list's order, which stepping kind by kind would not.
    template <class E> bool StepInListOrder();
    void LoadNeuronRecords();
    // The spiking types among types (a bit per type) that the neurons sum themselves.
    std::uint32_t NeuronSummedTypes(std::uint32_t types) const;
    // The spiking types whose voltage dependence is a user equation, a bit per type.
    std::uint32_t EquationTypes() const;
    RecordTypes RecordTypesOfStep();
    // Whether an end of a compartment link has a record not marked kLinked (a link made
    // since the records were).
    bool LinkedNeuronUnmarked() const;
    // The spike test of each linked record, once the links have joined the potentials.
    void FinishLinkedRecords();
    // Each neuron's spiking input types, a bit per type, its connexions', its spontaneous
    // inputs' and those it holds a conductance of, into its record's inputTypes (a
    // connexion of no known kind or type reaches no neuron); the ends of graded and
    // electrical connexions marked kCouplingInput in its neuronInputs, those of
    // compartment links kLinked.
    void FindInputTypes();
    void MonitoredNeurons(std::int32_t (&list)[kMonitored]) const;
    // Neuron i after the oracle's step: the spike test, and the spike noted.
    void FinishOracleStep(size_t i);
    void RelaxCompartmentLinks();

    NetworkCircuit& m_circuit;
    SynapseTypeTables& m_types;
    const NetworkTraceChoice& m_traces;
    const double& m_dt; // the network's step, which the neurons' environment takes at the preparation
    const NetworkNeuronEnv& m_env;
    std::vector<double> m_linkDecay; // per compartment link, the step's factor on the difference

    std::vector<CNetworkNeuron*> m_stepNeurons;
    std::vector<std::uint8_t> m_stepZapped;
    std::vector<std::int32_t> m_stepSpikers; // the neurons that spiked in the step, in order
    std::int32_t m_nStepZapped = 0;
    bool m_bStepZapsChanged = false;        // some neuron zapped or unzapped since the last step
    std::uint64_t m_nStepNeuronChanges = 0; // the neuron list's change count when gathered

    // Per neuron, in order: its record, which it steps from while m_bPlainLive,
    // receiving its spikes there. The HH-type neurons' channels and gates beside, and what
    // they were made under: the gates' table mode, and the monitored neurons (whose
    // channels and gates are written to every step, as the results may read them).
    NeuronRecords m_records;
    std::uint32_t m_nPlainTypes = 0;         // the input types of the records, a bit per type
    double m_plainEquilibrium[kCount] = {};  // per type of m_nPlainTypes, this step's equilibrium
    std::uint32_t m_nPlainNeuronSummed = 0;  // the types of m_nPlainTypes that the neurons sum themselves
    std::uint32_t m_nPlainEquationTypes = 0; // the EquationTypes when the records were made
    std::uint64_t m_nPlainNeuronChanges = 0;
    bool m_bPlainLive = false;
    bool m_bRecordsInListOrder = false;              // StepInListOrder while the records live
    RunDispatch m_dispatch = RunDispatch::InForce(); // read again as each run starts
    const INeuronStepOracle* m_pOracle = nullptr;    // not owned
    HHRunRecords m_hhRun;
    HHRunRecords m_plainChannels; // the integrate-and-fire neurons' channels and gates
    std::int32_t m_nPlainLookupTables = 0;
    // How many plain records the last step that tried fours stepped in them, and the steps
    // since one tried (StepPlainRecords).
    size_t m_nPlainInFours = SIZE_MAX / 2;
    std::uint32_t m_nStepsWithoutFours = 0;
    std::int32_t m_plainMonitored[kMonitored] = {};

    // ---- The hold (NetworkNeuronHold.cpp) ----
    // What the run holds of a neuron's record's state since an edit (HoldNeurons) made
    // the records give it up, until it goes back to the object (WriteBackNeurons): the
    // records are made from it, not from the object, which keeps what it held. The state
    // of the channels and gates that step from its records, by their objects (those of
    // them the neuron still has).
    struct HeldNeuron {
        CNetworkNeuron* neuron = nullptr;
        SynapticConductance cond[CNetworkNeuron::kTypes];
        double countdown[CNetworkNeuron::kTypes] = {}, strength[CNetworkNeuron::kTypes] = {};
        std::uint32_t condTypes = 0;
        double noiseCurrent = 0, noiseY[2] = {};
        struct Channel {
            CVoltDepChan* channel;
            double conductance, current;
        };
        struct Gate {
            CChanGate* gate;
            double value, alpha, beta, decay;
        };
        std::vector<Channel> channels;
        std::vector<Gate> gates;
    };
    std::vector<HeldNeuron> m_neuronHeld;   // by neuron, in the order of their addresses
    std::uint64_t m_nHeldNeuronChanges = 0; // the neuron list's when it was last checked
    const HeldNeuron* HeldState(const CNetworkNeuron& neuron) const;
    HeldNeuron* HeldState(const CNetworkNeuron& neuron)
    {
        return const_cast<HeldNeuron*>(std::as_const(*this).HeldState(neuron));
    }
    // Each held neuron's state and its object's swapped (the same held twice: as before).
    void ExchangeHeldNeurons();
    void DropDeletedHeld();
    // The neuron's state as its object holds it, but for its channels.
    static void Capture(CNetworkNeuron& neuron, HeldNeuron& held);
    // The channels and gates of a neuron's record that step from the records: those not
    // held yet (as their objects hold them), or only those kept.
    void HoldRecordChannels(const NeuronRecord& r, HeldNeuron& held) const;
    void KeepRecordChannels(const NeuronRecord& r, HeldNeuron& held) const;
    const HHRunRecords* ChannelRecords(const NeuronRecord& r, size_t& index) const;
    static void Exchange(CNetworkNeuron& neuron, HeldNeuron& held);
    // Each record i of a neuron still in the list, through each(i, neuron).
    template <class F> void EachListedRecord(F&& each);
    // Record i's state (what WriteBackNeuronInputs and WriteBackChannelRecords give back)
    // into the neuron's object.
    void WriteBackRecord(size_t i, CNetworkNeuron& neuron);
};
