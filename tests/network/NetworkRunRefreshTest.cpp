// Edits during a paused run reach the next step: a synapse type's values reach its
// connexions and the neurons' records without losing the spikes in transit, and a
// neuron's new size reaches the connexions ending on it. Each edited run is compared, bit
// for bit, with a run that had the new value from the start: before the pause nothing
// the edit touches has acted yet, so both stand in the same state there.
#include "NetworkTestSupport.h"

#include "models/network/core/NetworkData.h"
#include "models/network/core/NetworkRun.h"
#include "network_oracle/ConnexionStepOracle.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace networktest {
namespace {

constexpr double kDelay = 2.0; // ms: a spike stays in transit for some steps

class NetworkRunRefreshTest : public MembraneTest, public OnRunBranch {
protected:
    // The default pair (a stimulus into each neuron, the first into the pre-synaptic one,
    // the second much later), its connexion delayed, set up by `edit` and prepared.
    static std::unique_ptr<CNetworkData> Pair(const std::function<void(CNetworkData&)>& edit = {})
    {
        auto net = std::make_unique<CNetworkData>();
        net->CreateDefaultNetwork();
        net->m_circuit.m_cxList.At(0)->m_dDelay = kDelay;
        if (edit)
            edit(*net);
        EXPECT_TRUE(net->m_runControl.PrepareRun(false));
        return net;
    }

    // Steps until the pre-synaptic neuron has fired and its spike is on its way (one step
    // more): the pause. Returns the steps taken.
    static int RunToPause(CNetworkData& net)
    {
        for (int step = 1; step < 100000; ++step) {
            EXPECT_TRUE(net.m_runControl.Step());
            if (net.m_runControl.SpikedInStep(0)) {
                EXPECT_TRUE(net.m_runControl.Step());
                return step + 1;
            }
        }
        ADD_FAILURE() << "the pre-synaptic neuron never fired";
        return 0;
    }

    // The post-synaptic potential of each of the next n steps.
    static std::vector<double> PostPotentials(CNetworkData& net, int n)
    {
        std::vector<double> v;
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(net.m_runControl.Step());
            v.push_back(net.m_circuit.Neuron(1)->m_dV);
        }
        return v;
    }

    // The steps (counted from the pause) at which a spike reached the post-synaptic
    // neuron: its conductance rose.
    static std::vector<int> Arrivals(CNetworkData& net, int n)
    {
        std::vector<int> steps;
        double before = net.m_runControl.NeuronConductance(1, 0).g;
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(net.m_runControl.Step());
            const double g = net.m_runControl.NeuronConductance(1, 0).g;
            if (g > before)
                steps.push_back(i);
            before = g;
        }
        return steps;
    }

    static std::vector<std::uint64_t> Bits(const std::vector<double>& values)
    {
        std::vector<std::uint64_t> bits;
        for (double v : values)
            bits.push_back(std::bit_cast<std::uint64_t>(v));
        return bits;
    }

    static constexpr int kAfter = 600; // steps after the pause: the whole PSP and more
};

// The type's conductance, and its time course, edited in the pause as a type dialog
// commits it; both through the working values of the connexions and of the plain
// neurons, and with the pre-synaptic neuron zapped for the step after the edit (the
// objects' step).
TEST_P(NetworkRunRefreshTest, ATypeEditedInAPauseGivesTheNextPspOfARunWithTheNewValues)
{
    struct Case {
        const char* what;
        void (*set)(CNetworkSpikingSynapse& type);
    };
    const Case cases[] = {
        {"conductance", [](CNetworkSpikingSynapse& a) { a.m_dMaxG = 0.37; }},
        {"decay", [](CNetworkSpikingSynapse& a) { a.m_dDecayTau = 7.5; }},
        {"double exponential",
         [](CNetworkSpikingSynapse& a) {
             a.m_bDoubleExp = 1;
             a.m_dRiseFraction = 0.4;
         }},
        {"facilitation", [](CNetworkSpikingSynapse& a) { a.m_dRelFacil = 3; }},
        {"equilibrium", [](CNetworkSpikingSynapse& a) { a.m_dEquilibrium = 20; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto edited = Pair();
        auto fresh = Pair([&](CNetworkData& net) { c.set(net.m_types.m_spikingTypes[0]); });
        auto unedited = Pair();
        const int pause = RunToPause(*edited);
        for (int i = 0; i < pause; ++i) {
            ASSERT_TRUE(fresh->m_runControl.Step());
            ASSERT_TRUE(unedited->m_runControl.Step());
        }
        ASSERT_EQ(std::bit_cast<std::uint64_t>(edited->m_circuit.Neuron(1)->m_dV),
                  std::bit_cast<std::uint64_t>(fresh->m_circuit.Neuron(1)->m_dV));
        c.set(edited->m_types.m_spikingTypes[0]);
        edited->m_runControl.Edited(NetworkEdit::Type(CX_SPIKING, 0));
        const std::vector<double> psp = PostPotentials(*edited, kAfter);
        EXPECT_EQ(Bits(psp), Bits(PostPotentials(*fresh, kAfter)));
        EXPECT_NE(Bits(psp), Bits(PostPotentials(*unedited, kAfter))); // the edit mattered
    }
}

// The same, the objects' step (and a third neuron, connected to nothing, zapped).
TEST_P(NetworkRunRefreshTest, AConductanceEditedInAPauseReachesTheObjectsStep)
{
    const auto zappedThird = [](CNetworkData& net) {
        net.m_editing.AddNeuron(500, 300)->m_bZapped = 1;
        networkoracle::StepConnexionsThroughObjects(net, true);
    };
    auto edited = Pair(zappedThird);
    auto fresh = Pair([&](CNetworkData& net) {
        zappedThird(net);
        net.m_types.m_spikingTypes[0].m_dMaxG = 0.37;
    });
    const int pause = RunToPause(*edited);
    for (int i = 0; i < pause; ++i)
        ASSERT_TRUE(fresh->m_runControl.Step());
    edited->m_types.m_spikingTypes[0].m_dMaxG = 0.37;
    edited->m_runControl.Edited(NetworkEdit::Type(CX_SPIKING, 0));
    EXPECT_EQ(Bits(PostPotentials(*edited, kAfter)), Bits(PostPotentials(*fresh, kAfter)));
}

// A new delay: the spike already on its way arrives when it was due, the later ones
// after the new delay.
TEST_P(NetworkRunRefreshTest, ADelayEditedInAPauseKeepsTheSpikesInTransit)
{
    constexpr double kLonger = 5.0;
    auto edited = Pair();
    auto before = Pair();
    auto after = Pair([](CNetworkData& net) { net.m_circuit.m_cxList.At(0)->m_dDelay = kLonger; });
    const int pause = RunToPause(*edited);
    for (int i = 0; i < pause; ++i) {
        ASSERT_TRUE(before->m_runControl.Step());
        ASSERT_TRUE(after->m_runControl.Step());
    }
    edited->m_circuit.m_cxList.At(0)->m_dDelay = kLonger;
    edited->m_runControl.Edited(NetworkEdit::Type(CX_SPIKING, 0));
    const std::vector<int> arrivals = Arrivals(*edited, kAfter);
    const std::vector<int> old = Arrivals(*before, kAfter);
    const std::vector<int> longer = Arrivals(*after, kAfter);
    // The stimulus makes the pre-synaptic neuron fire again.
    ASSERT_GE(arrivals.size(), 2u);
    ASSERT_GE(old.size(), 1u);
    ASSERT_GE(longer.size(), arrivals.size());
    EXPECT_EQ(arrivals[0], old[0]);
    EXPECT_LT(arrivals[0], longer[0]);
    for (size_t k = 1; k < arrivals.size(); ++k)
        EXPECT_EQ(arrivals[k], longer[k]) << k;
}

// A neuron made larger in the pause (as the neuron window commits it): its leak,
// capacitance and the connexion's A·gmax follow, its potential and the spike in transit
// stay.
TEST_P(NetworkRunRefreshTest, ANeuronResizedInAPauseTakesItsNewAreaAndItsConnexionsToo)
{
    const auto larger = [](CNetworkData& net) { net.m_circuit.Neuron(1)->m_dDiameter *= 1.5; };
    auto edited = Pair();
    auto fresh = Pair(larger);
    auto unedited = Pair();
    const int pause = RunToPause(*edited);
    for (int i = 0; i < pause; ++i) {
        ASSERT_TRUE(fresh->m_runControl.Step());
        ASSERT_TRUE(unedited->m_runControl.Step());
    }
    larger(*edited);
    edited->m_runControl.Edited({NetworkEdit::kNeurons});
    EXPECT_EQ(edited->m_runControl.ConnexionRunValues(*edited->m_circuit.m_cxList.At(0)).area,
              fresh->m_runControl.ConnexionRunValues(*fresh->m_circuit.m_cxList.At(0)).area);
    const std::vector<double> psp = PostPotentials(*edited, kAfter);
    EXPECT_EQ(Bits(psp), Bits(PostPotentials(*fresh, kAfter)));
    EXPECT_NE(Bits(psp), Bits(PostPotentials(*unedited, kAfter)));
}

// A connexion drawn in the pause, or one changed in place as the connexion window
// commits it, before the pre-synaptic neuron first fires: the run goes on as one that had
// the connexion so from the start (its strength A·gmax, its delay, its type's
// facilitation and learning), where without the edit it would differ.
TEST_P(NetworkRunRefreshTest, AConnexionDrawnOrChangedInAPauseGivesTheRunThatHadItFromTheStart)
{
    struct Case {
        const char* what;
        void (*edit)(CNetworkData& net);
    };
    const Case cases[] = {
        {"drawn, facilitating", [](CNetworkData& net) { net.m_editing.AddConnexion(0, 1, CX_SPIKING, 0, 1.0); }},
        {"drawn, voltage-dependent", [](CNetworkData& net) { net.m_editing.AddConnexion(0, 1, CX_SPIKING, 3, 0.5); }},
        {"drawn, Hebbian", [](CNetworkData& net) { net.m_editing.AddConnexion(0, 1, CX_SPIKING, 4, 0.3); }},
        {"drawn, electrical", [](CNetworkData& net) { net.m_editing.AddConnexion(0, 1, CX_ELECTRICAL, 0, 0); }},
        {"changed in place",
         [](CNetworkData& net) {
             CNetworkConnexion& cx = *net.m_circuit.m_cxList.At(0);
             cx.m_nType = 4;
             cx.m_dDelay = 0.5;
             cx.SettingsEdited(true); // as the connexion window tells it
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto strong = [](CNetworkData& net) {
            net.m_types.m_spikingTypes[4].m_dMaxG = 0.5; // the Hebbian type acts within the steps compared
        };
        auto edited = Pair(strong);
        auto fresh = Pair([&](CNetworkData& net) {
            strong(net);
            c.edit(net);
        });
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(edited->m_runControl.Step());
            ASSERT_TRUE(fresh->m_runControl.Step());
        }
        ASSERT_FALSE(edited->m_runControl.SpikedInStep(0));
        c.edit(*edited);
        for (CNetworkData* net : {edited.get(), fresh.get()})
            for (int k = 0; k < net->m_circuit.m_cxList.GetSize(); ++k)
                net->m_circuit.m_cxList.At(k)->m_dRandomFactor = 1.0;
        edited->m_runControl.Edited({NetworkEdit::kConnexions});
        const std::vector<double> v = PostPotentials(*edited, 4 * kAfter);
        EXPECT_EQ(Bits(v), Bits(PostPotentials(*fresh, 4 * kAfter)));
        for (int k = 0; k < edited->m_circuit.m_cxList.GetSize(); ++k)
            EXPECT_EQ(edited->m_circuit.m_cxList.At(k)->m_dLearnedCond, fresh->m_circuit.m_cxList.At(k)->m_dLearnedCond)
                << k;
    }
}

// A neuron added or duplicated during a run has no run state of its own until the run
// prepares it: it starts at its initial potential, as a run's preparation starts it, and
// the copy of a connected neuron takes spikes as the original does.
TEST_P(NetworkRunRefreshTest, NeuronsAddedOrDuplicatedDuringARunStartPrepared)
{
    struct Case {
        const char* what;
        void (*edit)(CNetworkData& net);
    };
    const Case cases[] = {
        {"added", [](CNetworkData& net) { ASSERT_NE(net.m_editing.AddNeuron(500, 300), nullptr); }},
        {"duplicated",
         [](CNetworkData& net) {
             net.m_circuit.Neuron(1)->selected = true;
             ASSERT_TRUE(net.m_editing.DuplicateSelection(CPoint(500, 300)));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto net = Pair();
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(net->m_runControl.Step());
        net->m_circuit.Neuron(1)->m_dV =
            net->m_circuit.Neuron(1)->m_dInitialV + 7.0; // the copy must not take the run's state
        c.edit(*net);
        ASSERT_EQ(net->m_circuit.NeuronCount(), 3);
        const CNetworkNeuron& added = *net->m_circuit.Neuron(2);
        ASSERT_TRUE(net->m_runControl.Step());
        EXPECT_NEAR(added.m_display.potential, added.m_dInitialV, 0.01);
        for (int i = 0; i < 4 * kAfter; ++i)
            ASSERT_TRUE(net->m_runControl.Step());
        EXPECT_TRUE(std::isfinite(added.m_display.potential));
    }
}

// Before any run there is nothing to refresh: the preparation takes the edit.
TEST_P(NetworkRunRefreshTest, EditsBeforeARunAreLeftToItsPreparation)
{
    auto net = std::make_unique<CNetworkData>();
    net->CreateDefaultNetwork();
    net->m_types.m_spikingTypes[0].m_dMaxG = 0.37;
    net->m_runControl.Edited(NetworkEdit::Type(CX_SPIKING, 0));
    net->m_runControl.Edited({NetworkEdit::kNeurons});
    EXPECT_EQ(net->m_runControl.ConnexionRunValues(*net->m_circuit.m_cxList.At(0)).baseline, 0.0);
    ASSERT_TRUE(net->m_runControl.PrepareRun(false));
    EXPECT_EQ(net->m_runControl.ConnexionRunValues(*net->m_circuit.m_cxList.At(0)).baseline,
              net->m_circuit.Neuron(1)->m_dArea * 0.37);
}

AXONETTA_ON_EVERY_RUN_BRANCH(NetworkRunRefreshTest);

} // namespace
} // namespace networktest
