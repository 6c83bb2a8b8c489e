// The neurons' randomised properties, the neurons in classes of equal properties or
// descriptions, and the queries the reports and the commands ask of the circuit
// (NetworkNeuronTable.cpp). A part of CNetworkData.
#pragma once

#include <QString>
#include <vector>

class CNetworkData;

class NetworkNeuronQueries {
public:
    // Whether some neuron has a property that random variation changes.
    bool AnyNeuronFlagged() const;
    // Every neuron takes its varied or its mean values by "Use random parameters"; true
    // when some neuron took a varied one.
    bool AnyNeuronMatchesRandomTarget();
    // A header line, then the row of each neuron with varied properties.
    QString CopyNeuronPropertiesAsText() const;
    // The neurons in classes of exactly equal properties (of equal descriptions): each
    // class ascending, the classes in the order of their first neuron.
    std::vector<std::vector<int>> GroupNeuronsByProperties() const;
    std::vector<std::vector<int>> GroupNeuronsByDescription() const;

    // Whether a spiking connexion has a Hebbian type: the memory commands need one.
    bool HasHebbianSpikingCx() const;
    // The neuromodulators released by markers or applied by modulating drugs, sorted,
    // each once.
    std::vector<int> GetNeuromodTypesInUse() const;
    int CountZappedNeurons() const;
    // Applies every connection matrix again, in order (new draws).
    void ReapplyMatrices();

protected:
    NetworkNeuronQueries() = default;
    ~NetworkNeuronQueries() = default;

private:
    CNetworkData& Net();
    const CNetworkData& Net() const;
};
