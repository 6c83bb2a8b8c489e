// The network's four tables of 26 synapse types (letters a to z) with their named
// defaults, one type's transfer by the clipboard, and each table as tab-separated text.
#pragma once

#include "models/network/core/ElectricalSynapse.h"
#include "models/network/core/NeuromodSynapse.h"
#include "models/network/core/NonSpikingSynapse.h"
#include "models/network/core/SpikingSynapse.h"

#include <QString>
#include <array>

class QWidget;

class SynapseTypeTables {
public:
    enum Kind { KindSpiking, KindNonSpiking, KindElectrical, KindNeuromod };
    static constexpr int kCount = CNetworkSynapse::kTypeCount;

    SynapseTypeTables();

    // The title, header and 26 rows of one table; empty for an unknown kind.
    QString CopySynapseTypesAsText(int kind) const;
    // Reads a table text into the table its title names: the kind, or -1 when the title is
    // not one of the four. Rows go to the entries in order; each is checked before it is
    // stored, and the user may abandon the rest at a bad value.
    int PasteSynapseTypesFromText(const QString& text);

    bool ValidatePastedSpikingType(int index, CNetworkSpikingSynapse& candidate);
    bool ValidatePastedNonSpikingType(int index, CNetworkNonSpikingSynapse& candidate);
    bool ValidatePastedElectricalType(int index, CNetworkElectricalSynapse& candidate);
    bool ValidatePastedNeuromodType(int index, CNetworkNeuromodSynapse& candidate);
    // The description of synapse type `type` (0-25) of a connexion kind (NetworkCxOps.cpp).
    QString CxTypeDescription(int kind, int type) const;

    std::array<CNetworkSpikingSynapse, kCount> m_spikingTypes;
    std::array<CNetworkNonSpikingSynapse, kCount> m_nonSpikingTypes;
    std::array<CNetworkElectricalSynapse, kCount> m_electricalTypes;
    std::array<CNetworkNeuromodSynapse, kCount> m_neuromodTypes;
};

// Reads one type's archive into type, or leaves it as it was and shows why not: a
// damaged or too-new archive changes nothing. 1 when read.
template <class T> int ReadSynapseType(const QByteArray& bytes, T& type);
// One type by the clipboard, in its kind's own format; 1 when done.
template <class T> int CopySynapseTypeToClipboard(QWidget* owner, T& type);
template <class T> int PasteSynapseTypeFromClipboard(QWidget* owner, T& type);
