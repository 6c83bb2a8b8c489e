// Shared by the network model's tests: the membrane tests' set-up (program-wide state,
// a scripted Ui, a seeded engine) and archive pieces written by hand from the layouts.
#pragma once

#include "membrane/ArchiveFixtures.h"
#include "membrane/ChanGate.h"
#include "membrane/VoltDepChan.h"
#include "models/network/core/NetworkData.h"
#include "models/network/core/NetworkNeuron.h"

namespace networktest {

using namespace membranetest;

// A standard HH potassium channel (n⁴, 36 mS/cm², -77 mV) added to the neuron.
inline CVoltDepChan* AddKChannel(CNetworkNeuron& n, const char* name = "K")
{
    CVoltDepChan* k = n.AddFastNaChannel();
    k->DeleteGates();
    k->m_strShortName = QString::fromLatin1(name);
    k->m_dEquilibrium = -77;
    k->m_dMeanMaxCond = k->m_dMaxCond = 36;
    k->AddGate()->SetStandardHHn();
    return k;
}

// The network's first drug made an agonist of spiking type a at the strength and applied
// (it acts from the run's preparation or ResolveDrugBlockLists on).
inline void ApplyAgonistOfTypeA(CNetworkData& net, double strength)
{
    NetworkDrug& d = net.m_params.m_drugs[0];
    d.name = QStringLiteral("agonist");
    d.action = NetworkDrug::kActivate;
    d.strength = strength;
    d.spiking = QStringLiteral("a");
    d.applied = 1;
}

inline QByteArray S(const char* text)
{
    return WideString(QString::fromUtf8(text));
}

// A spin record: step, maximum, minimum, format, accelerated step 5 after 5 s.
inline QByteArray Spin(double step, double max, double min, const char* format = "%lg")
{
    return SpinRecord(step, max, min, format);
}

// The part every synapse type writes first, then the class's marker.
inline QByteArray SynapseHead(const char* marker, const char* description = "", std::int32_t colour = 0x00FFFF00,
                              std::int32_t index = 0)
{
    return S("Network Synapse") + I32s({0}) + S(description) + I32s({colour, index}) + S(marker);
}

template <class T> QByteArray Stored(T& object)
{
    CArchive ar;
    object.Serialize(ar);
    return ar.Buffer();
}

// The same for an element archived as a part of the network (its container).
template <class T> QByteArray StoredIn(CObject& network, T& object)
{
    CArchive ar;
    CArchive::ContainerScope scope(ar, &network);
    object.Serialize(ar);
    return ar.Buffer();
}

template <class T> void LoadIn(CObject& network, T& object, const QByteArray& bytes)
{
    CArchive ar(bytes);
    CArchive::ContainerScope scope(ar, &network);
    object.Serialize(ar);
    EXPECT_TRUE(ar.AtEnd());
}

} // namespace networktest
