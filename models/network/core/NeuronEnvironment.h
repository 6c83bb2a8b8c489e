// The four values of the neuron core's shared environment that reading a neuron archive
// overwrites with those of the network it came from: the external [Na] and [Ca] and the
// Ca and Na equilibrium modes. A paste or a load takes them before the read and settles
// them after it, so that the receiving network's values never change without a word.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class CNetworkNeuron;

struct NeuronEnvironment {
    double na = 0;
    double ca = 0;
    std::int32_t caMode = 0;
    std::int32_t naMode = 0;
    static NeuronEnvironment Current();
    // Puts the values back silently (a read that failed).
    void Restore() const;
    bool operator==(const NeuronEnvironment&) const = default;
};

// After a paste: one warning per value that the pasted neurons brought in differently;
// the saved values are put back.
void CheckPasteEnvironment(const NeuronEnvironment& saved);
// After a neuron file was read: for each value the file brought in differently, the user
// keeps the network's value (Yes) or takes the file's (No).
void CheckLoadEnvironment(const NeuronEnvironment& saved);

// A neuron with its defaults whose core is read from a neuron file (.kvtm-nrn), the
// environment settled as above; null, with the message shown and the environment as it
// was, when the file cannot be read. AskAndLoadNetworkNeuron first asks for the file
// ("Load Neuron"); null when the user cancels.
std::unique_ptr<CNetworkNeuron> LoadNetworkNeuronFile(const QString& path);
std::unique_ptr<CNetworkNeuron> AskAndLoadNetworkNeuron();
