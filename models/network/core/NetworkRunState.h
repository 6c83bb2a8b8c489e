// What a network's run keeps between its steps: the environment the neurons step in, the
// run time, the stimuli's and neuromodulators' working values, the timed switching of
// the drugs and the neurons' and connexions' step (CNetworkRun); and what a run records
// for the results: the monitor trace and the spike lists. A part of CNetworkData, its
// member m_runState (NetworkEditing.h), made with references to the parts it works on.
// Its members are open: the run control (NetworkRunControl.h, the network's member
// m_runControl, which holds it by reference) prepares and steps it, other code reads the
// results.
#pragma once

#include "models/network/core/MonitorTrace.h"
#include "models/network/core/NetworkNeuron.h"
#include "models/network/core/NetworkParams.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CNetworkConnexion;
class CNetworkRun;
class NetworkCircuit;
struct NetworkTraceChoice;
class SynapseTypeTables;

// The connexions ending on a neuron, as the neuron asks the circuit for them.
class NetworkInputs : public INeuronInputs {
public:
    explicit NetworkInputs(const NetworkCircuit* circuit) : m_pCircuit(circuit) {}
    void GetInputs(const CNetworkNeuron& target, std::vector<SynapseInput>& inputs) const override;

private:
    const NetworkCircuit* m_pCircuit; // not owned
};

// What watches a run's steps (the setup view that shows the activity): told after each
// step of a run, never while settling, with what the step changed: the neurons that
// spiked, in order, and the spiking connexions whose spike arrived, in the circuit the
// step went through (whose change counts tell whether those are still the watched ones).
// It keeps marks; it draws nothing and allocates nothing there.
class INetworkStepWatcher {
public:
    virtual void StepDone(const NetworkCircuit& circuit, std::span<const std::int32_t> spikers,
                          std::span<const CNetworkConnexion* const> arrived) = 0;

protected:
    ~INetworkStepWatcher() = default;
};

class NetworkRunState {
public:
    // The parts of the network the inputs and the step work on (of the network this is a
    // part of): the circuit, the type tables, the parameters, the trace choice and the
    // step (ms).
    NetworkRunState(NetworkCircuit& circuit, SynapseTypeTables& types, const NetworkParams& params,
                    const NetworkTraceChoice& traces, const double& dt);
    ~NetworkRunState();
    NetworkRunState(const NetworkRunState&) = delete;
    NetworkRunState& operator=(const NetworkRunState&) = delete;

    // The monitor trace and its neuron lists, and per stored sweep, per display-list
    // entry, the event steps.
    std::int32_t m_bDrugActive = 0;
    CMonitorTrace m_monitorTrace{&m_bDrugActive};
    std::vector<std::int32_t> m_monitorLists[2];
    std::vector<std::vector<std::vector<std::int32_t>>> m_eventLists;

    // The connexions' working values given back to their objects, for what reads them
    // there (the file, the Hebbian memory's commands, a copy of a connexion); the next step
    // takes them again (NetworkRun.cpp).
    void GiveBackConnexions();
    // The neurons' record state given back to their objects, for what reads it there (a
    // revert of a neuron's properties that keeps its run state); the next step takes it
    // again.
    void GiveBackNeurons();
    // Each Hebbian connexion's display value from what it has learned so far, for a view
    // that shows the run (NetworkCxRun::UpdateHebbianDisplays); true when one changed.
    bool UpdateHebbianDisplays();
    // Gives every neuron the run environment, with the type tables, and the circuit's
    // connexions as its inputs (NetworkRun.cpp).
    void AttachNeurons();

    // What the run keeps between its steps (NetworkRunControl.h prepares and steps it).
    INetworkStepWatcher* m_pStepWatcher = nullptr; // not owned
    NetworkNeuronEnv m_env;
    NetworkInputs m_inputs;
    double m_dRunTime = 0; // ms
    std::int32_t m_bLearningSuspended = 0;
    std::vector<int> m_neuromodInUse;
    // The neuromodulator types whose concentration may be above 0, a bit per type: those
    // in use as the run was prepared (released by markers, named by modulating drugs), and
    // any a drug switched on since. The step decays only these.
    std::uint32_t m_nNeuromodLive = 0;
    std::vector<double> m_stimValues;           // per stimulus, this step's value
    std::vector<int> m_markerStim;              // per stimulus marker, its stimulus's index
    bool m_bStimulatedAny = true;               // some neuron's m_bStimulated may be set
    std::uint64_t m_nNeuronChangesPrepared = 0; // the neuron list's change count the run has prepared
    // The neurons' and connexions' step and its working values, kept apart so that the
    // step's templates stay out of the headers the editor and the dialogs include.
    std::unique_ptr<CNetworkRun> m_ownRun;
    CNetworkRun& m_run;

    // Per drug slot, TTX (kTtxSlot) and Cd (kCdSlot): on and off step of the timed
    // application.
    static constexpr int kTtxSlot = NetworkParams::kDrugs;
    static constexpr int kCdSlot = NetworkParams::kDrugs + 1;
    std::int32_t m_nOnStep[NetworkParams::kDrugs + 2] = {};
    std::int32_t m_nOffStep[NetworkParams::kDrugs + 2] = {};
    // The step the on and off steps were last looked through at, and the first of them
    // after it: no slot switches at a step between the two.
    std::int32_t m_nDrugsSeenStep = INT32_MAX;
    std::int32_t m_nNextDrugSwitch = INT32_MIN;
    // Notes the first on or off step of any slot after step (NetworkDrugs.cpp).
    void NoteNextDrugSwitch(std::int32_t step);
    std::int32_t m_bSwitchedOn[NetworkParams::kDrugs] = {};
    // What each applied modulating slot has added to its type's baseline.
    double m_dModulatorAmount[NetworkParams::kDrugs] = {};
    std::int32_t m_bSwitchedOff[NetworkParams::kDrugs] = {};

private:
    // The parts AttachNeurons works on.
    NetworkCircuit& m_circuit;
    SynapseTypeTables& m_types;
};
