// What Start chooses before a run, and the commands on the Hebbian memory of the spiking
// connexions (NetworkMemory.cpp).
#pragma once

#include <QString>

class CNetworkConnexion;
class CNetworkData;
class NetworkCircuit;
class SynapseTypeTables;
struct NetworkParams;

// What Start does before a run is prepared: with "Use random parameters" and "Change
// parameters each run" every neuron draws new varied values; every neuron takes its
// varied or its nominal values by "Use random parameters"; with "Change each run" the
// connection matrices are applied again. True when the connexions were made anew.
bool ChooseRunValues(CNetworkData& network);

// The Hebbian memory of the spiking connexions, over the parts it reads and sets: the
// circuit (the connexions and their targets' areas), the spiking types and the
// parameters (random strength in use, "Retain Hebb memory").
class NetworkHebbMemory {
public:
    NetworkHebbMemory(NetworkCircuit& circuit, const SynapseTypeTables& types, NetworkParams& params)
        : m_circuit(circuit), m_types(types), m_params(params)
    {
    }
    // The Hebbian connexions' conductances (µS): the baseline (the type's conductance over
    // the target's area, times the random strength in use) and the most learning reaches.
    double BaseConductance(const CNetworkConnexion& cx) const;
    double MaxConductance(const CNetworkConnexion& cx) const;
    // "Randomize Hebbian": each Hebbian connexion a uniform draw between its baseline and
    // maximum, kept by the next run. "Reset Hebb memory": each back to its baseline.
    void Randomize();
    void Reset();
    // "Retain Hebb memory" toggled: switched off, the memory is reset at once.
    void ToggleRetain();
    // "List Hebb memory": a header, then per Hebbian connexion the target, the source and
    // its base, current and maximum conductance.
    QString Text() const;
    // The Hebbian memory a circuit edit would spoil: retained, or randomised.
    bool Held() const;
    // Neither retained nor randomised any more.
    void Release();
    // The learned strengths no longer fit the circuit: the next run starts them afresh.
    void MarkStale();

private:
    // Each spiking connexion of a Hebbian type.
    template <class Visit> void ForEachHebbianCx(Visit visit) const;

    NetworkCircuit& m_circuit;
    const SynapseTypeTables& m_types;
    NetworkParams& m_params;
};
