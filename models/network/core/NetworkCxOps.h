// Connexions made from the defaults, deleted all at once, and the queries over the
// connexion list that the reports and the commands ask (NetworkCxOps.cpp). A part of
// CNetworkData.
#pragma once

#include "models/network/core/NetworkConnexion.h"

#include <QString>
#include <cstdint>
#include <vector>

class CNetworkData;

class NetworkCxEditing {
public:
    // What a new connexion starts with: the kind, type and delay last confirmed in a
    // connexion dialog (not stored). The delay's limits are m_spareProps's.
    std::int32_t m_nDefaultCxKind = CX_SPIKING; // NetworkCxKind
    std::int32_t m_nDefaultCxType = 0;
    double m_dDefaultCxDelay = 0.0;
    // Takes the three as the defaults; a kind or type out of range gives way to 0.
    void SetConnexionDefaults(int kind, int type, double delay);
    // A chain of default connexions from neuron `from` to neuron `to`, one step at a time
    // in that direction (5 to 2: 5→4, 4→3, 3→2); none when they are equal. False, and
    // nothing made, when an index lies outside the neuron list.
    bool AddChain(int from, int to);
    void DeleteAllConnexions();
    // Whether a connexion of the kind exists; the spiking one is also true when a neuron
    // has a spontaneous input.
    bool HasSpikingCx() const;
    bool HasNonSpikingCx() const;
    bool HasElectricalCx() const;
    // The type indices the connexions of a kind use, ascending, each once; the spiking
    // list also holds the types of the neurons' spontaneous inputs.
    std::vector<int> GetSpikingCxTypes() const;
    std::vector<int> GetNonSpikingCxTypes() const;
    std::vector<int> GetElectricalCxTypes() const;
    // The description of synapse type `type` (0-25) of a connexion kind.
    QString CxTypeDescription(int kind, int type) const;

protected:
    NetworkCxEditing() = default;
    ~NetworkCxEditing() = default;

private:
    CNetworkData& Net();
    const CNetworkData& Net() const;
};
