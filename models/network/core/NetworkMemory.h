// What Start chooses before a run, and the commands on the Hebbian memory of the spiking
// connexions (NetworkMemory.cpp). A part of CNetworkData.
#pragma once

#include <QString>

class CNetworkConnexion;
class CNetworkData;

class NetworkHebbMemory {
public:
    // What Start does before a run is prepared: with "Use random parameters" and "Change
    // parameters each run" every neuron draws new varied values; every neuron takes its
    // varied or its nominal values by "Use random parameters"; with "Change each run" the
    // connection matrices are applied again. True when the connexions were made anew.
    bool ChooseRunValues();
    // The Hebbian connexions' conductances (µS): the baseline (the type's conductance over
    // the target's area, times the random strength in use) and the most learning reaches.
    double HebbBaseConductance(const CNetworkConnexion& cx) const;
    double HebbMaxConductance(const CNetworkConnexion& cx) const;
    // "Randomize Hebbian": each Hebbian connexion a uniform draw between its baseline and
    // maximum, kept by the next run. "Reset Hebb memory": each back to its baseline.
    void RandomizeHebbMemory();
    void ResetHebbMemory();
    // "Retain Hebb memory" toggled: switched off, the memory is reset at once.
    void ToggleRetainHebbMemory();
    // "List Hebb memory": a header, then per Hebbian connexion the target, the source and
    // its base, current and maximum conductance.
    QString HebbMemoryText() const;
    // The Hebbian memory a circuit edit would spoil: retained, or randomised.
    bool HebbMemoryHeld() const;
    // Neither retained nor randomised any more.
    void ReleaseHebbMemory();
    // The learned strengths no longer fit the circuit: the next run starts them afresh.
    void MarkHebbMemoryStale();

protected:
    NetworkHebbMemory() = default;
    ~NetworkHebbMemory() = default;

private:
    CNetworkData& Net();
    const CNetworkData& Net() const;
};
