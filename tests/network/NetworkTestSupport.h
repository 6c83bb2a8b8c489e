// Shared by the network model's tests: the membrane tests' set-up (program-wide state,
// a scripted Ui, a seeded engine) and archive pieces written by hand from the layouts.
#pragma once

#include "membrane/ArchiveFixtures.h"
#include "membrane/ChanGate.h"
#include "membrane/VoltDepChan.h"
#include "models/network/core/NetworkData.h"
#include "models/network/core/NetworkNeuron.h"
#include "models/network/core/RunDispatch.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

namespace networktest {

using namespace membranetest;

// What a step gives neuron i of two networks, side by side (the potentials, what the
// results show, the leak current and the conductance of spiking type a): the step paths'
// tests compare them bit for bit.
using NeuronValuePairs = std::array<std::array<double, 2>, 10>;
inline NeuronValuePairs NeuronValuesOfBoth(const CNetworkData& x, const CNetworkData& y, int i)
{
    const CNetworkNeuron& p = *x.m_circuit.Neuron(i);
    const CNetworkNeuron& q = *y.m_circuit.Neuron(i);
    return {{{p.m_dV, q.m_dV},
             {p.m_dVNew, q.m_dVNew},
             {p.m_dLeakCurrent, q.m_dLeakCurrent},
             {p.m_display.potential, q.m_display.potential},
             {p.m_display.synapticCurrent, q.m_display.synapticCurrent},
             {p.m_display.synapticConductance, q.m_display.synapticConductance},
             {p.m_display.membraneConductance, q.m_display.membraneConductance},
             {p.m_display.externalCurrent, q.m_display.externalCurrent},
             {p.m_display.couplingCurrent, q.m_display.couplingCurrent},
             {x.m_runControl.NeuronConductance(i, 0).g, y.m_runControl.NeuronConductance(i, 0).g}}};
}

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

// The branches a run takes by what the processor has: the tests that hold the run to its
// objects' step bit for bit go through each (a processor that lacks one takes what it
// has instead).
struct RunBranch {
    const char* name;
    RunDispatch dispatch;
};
inline constexpr RunBranch kRunBranches[] = {
    {"FourAtATime", {.inlineExp = true, .fours = true, .groupsAvx2 = true}},
    {"InlineExpOneByOne", {.inlineExp = true, .fours = false, .groupsAvx2 = true}},
    {"LibraryExp", {.inlineExp = false, .fours = false, .groupsAvx2 = true}},
    {"WithoutAvx2", {.inlineExp = false, .fours = false, .groupsAvx2 = false}},
};
inline void PrintTo(const RunBranch& branch, std::ostream* out)
{
    *out << branch.name;
}
inline std::string RunBranchName(const testing::TestParamInfo<RunBranch>& info)
{
    return info.param.name;
}
// A fixture's runs take the branch of its parameter.
class OnRunBranch : public testing::WithParamInterface<RunBranch> {
    ScopedRunDispatch m_branch{GetParam().dispatch};
};
#define AXONETTA_ON_EVERY_RUN_BRANCH(suite)                                                                            \
    INSTANTIATE_TEST_SUITE_P(Branches, suite, testing::ValuesIn(kRunBranches), RunBranchName)

} // namespace networktest
