// The network's run: one step of every neuron and connexion, in two parts that the run
// puts in step order. The network prepares its objects and keeps the drugs, stimuli and
// neuromodulators; this keeps what a step reads and writes of the neurons and connexions:
// - the neurons' side (NetworkNeuronRun.h): the neurons as each step starts, their records
//   and their step, and what the run holds of the records across an edit;
// - the connexions' side (NetworkCxRun.h): what the run derives for each connexion, the
//   fans, the working values and what the run holds of them across an edit, each step's
//   arrivals, the spikes queued and the Hebbian learning.
// A step gathers the neurons, steps the connexions (their spikes reach the neurons'
// records), steps the neurons, then queues the neurons' spikes on the connexions and
// learns. The rest of the program drives the run through this class alone.
#pragma once

#include "models/network/core/NetworkCxRun.h"
#include "models/network/core/NetworkNeuronRun.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

class CNetworkRun {
public:
    explicit CNetworkRun(const NetworkRunParts& parts) : m_neurons(parts), m_connexions(parts, m_neurons) {}
    CNetworkRun(const CNetworkRun&) = delete;
    CNetworkRun& operator=(const CNetworkRun&) = delete;

    // The start of a run: Reset before the neurons and connexions are prepared (the
    // clock at 0, the working values dropped without being given back), Prepare after
    // (the compartment links' factors), PrepareSteps then or at the first step (the fans
    // made and room for the working values).
    void Reset()
    {
        const RunDispatch dispatch = RunDispatch::InForce();
        m_connexions.Reset(dispatch);
        m_neurons.Reset(dispatch);
    }
    void Prepare(double dt)
    {
        m_neurons.Prepare(dt);
        m_connexions.CircuitChanged();
    }
    void PrepareSteps()
    {
        GatherStepNeurons(); // sized here, so that the steps allocate nothing
        m_connexions.PrepareSteps();
    }
    // The compartment links' factors from their conductances and the neurons'
    // capacitances (again after an edit of the neurons during a run).
    void PrepareLinks(double dt) { m_neurons.PrepareLinks(dt); }
    // One step of the neurons and connexions; false when a neuron's step failed. Hebbian
    // learning stands still while suspended. The step draws nothing: it records what
    // changed for the views to show.
    bool Step(bool learningSuspended)
    {
        GatherStepNeurons();
        m_neurons.BeforeConnexions();
        m_connexions.Step(learningSuspended);
        if (!m_neurons.Step())
            return false;
        m_connexions.QueueSpikesAndLearn();
        return true;
    }
    // What the last step changed: the neurons that spiked, in order, and the spiking
    // connexions whose spike arrived (the ones the layout flashes).
    std::span<const std::int32_t> Spikers() const { return m_neurons.Spikers(); }
    std::span<const CNetworkConnexion* const> ActiveConnexions() const { return m_connexions.ActiveConnexions(); }
    // Give every working value back to its object (nothing when none lives): the
    // connexions' and neurons' the run holds (HoldConnexions, HoldNeurons) too, which it
    // then no longer holds. inTransit: the connexions' spikes in transit and learning
    // windows too.
    void WriteBackConnexions(bool inTransit = true) { m_connexions.WriteBackConnexions(inTransit); }
    void WriteBackNeurons() { m_neurons.WriteBackNeurons(); }
    // The run ends: every working value given back but the spikes in transit and the
    // learning windows, which the end drops.
    void EndRun()
    {
        m_connexions.WriteBackConnexions(false);
        m_neurons.WriteBackNeurons();
    }
    // Before an edit during a run (or a pause): the neurons' records' and the connexions'
    // working values into the run's own copies (NetworkNeuronRun::HoldNeurons,
    // NetworkCxRun::HoldConnexions).
    void HoldNeurons() { m_neurons.HoldNeurons(); }
    void HoldConnexions() { m_connexions.HoldConnexions(); }
    template <class F> void OnHeldNeurons(F&& edit) { m_neurons.OnHeldNeurons(std::forward<F>(edit)); }
    void ForgetNeuron(const CNetworkNeuron& neuron) { m_neurons.ForgetNeuron(neuron); }
    void ForgetAfresh(const CNetworkConnexion& cx) { m_connexions.ForgetAfresh(cx); }
    // A connexion's run values (NetworkCxRun::StartConnexion, RefreshConnexion,
    // ConnexionValues).
    void StartConnexion(CNetworkConnexion& cx, double area, const std::vector<int>& modulatorsInUse, bool keepMemory,
                        bool suspendedAtStart)
    {
        m_connexions.StartConnexion(cx, area, modulatorsInUse, keepMemory, suspendedAtStart);
    }
    void RefreshConnexion(CNetworkConnexion& cx, double area, const std::vector<int>& modulatorsInUse)
    {
        m_connexions.RefreshConnexion(cx, area, modulatorsInUse);
    }
    const CxRunValues& ConnexionValues(const CNetworkConnexion& cx) const { return m_connexions.ConnexionValues(cx); }
    bool UpdateHebbianDisplays() { return m_connexions.UpdateHebbianDisplays(); }
    void CircuitChanged() { m_connexions.CircuitChanged(); }
    void DropDeletedConnexions() { m_connexions.DropDeletedConnexions(); }
    const SynapticConductance& NeuronConductance(int n, int t) const { return m_neurons.NeuronConductance(n, t); }
    // The tests' yardsticks (null: none), and how many neurons and connexions step from
    // the run's own values.
    void StepNeuronsThrough(const INeuronStepOracle* oracle) { m_neurons.StepNeuronsThrough(oracle); }
    void StepConnexionsThrough(const IConnexionStepOracle* oracle) { m_connexions.StepConnexionsThrough(oracle); }
    size_t ConnexionsFromRecords() const { return m_connexions.ConnexionsFromRecords(); }
    size_t NeuronsFromRecords() const { return m_neurons.NeuronsFromRecords(); }

private:
    void GatherStepNeurons()
    {
        if (m_neurons.GatherStepNeurons())
            m_connexions.CircuitChanged(); // the connexions' ends are places in the list
    }

    NetworkNeuronRun m_neurons;
    NetworkCxRun m_connexions;
};
