// The connexions step through their packed working values, and plain integrate-and-fire
// neurons through their records (a zapped one too), or both through their objects when
// told (b's, while its spare neuron is zapped too): both give the same run,
// bit for bit, however a run switches between them, and the working values go back into
// the connexions and neurons at the end of a run, across an edit and when a drug
// switches.
#include "NetworkTestSupport.h"
#include "network_oracle/ConnexionStepOracle.h"
#include "network_oracle/NeuronStepOracle.h"

#include "models/network/core/NetworkData.h"

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace networktest {
namespace {

constexpr int kNeurons = 8;
constexpr int kSpare = kNeurons; // connected to nothing

class NetworkStepPathsTest : public MembraneTest, public OnRunBranch {
protected:
    // A ring of facilitating connexions, random ones, a Hebbian and an electrical one
    // among them, and a last neuron connected to nothing: zapping it changes no
    // potential of the others.
    static std::unique_ptr<CNetworkData> Network()
    {
        auto net = std::make_unique<CNetworkData>();
        net->m_dStep = 0.1;
        CNetworkSpikingSynapse& a = net->m_types.m_spikingTypes[0];
        a.m_dRelFacil = 1.5;
        a.m_dFacilTau = 20;
        for (int i = 0; i <= kNeurons; ++i)
            net->m_editing.AddNeuron(50 + 60 * i, 50)->m_dTonicCurrent = i < kNeurons ? 0.6 + 0.05 * (i % 5) : 0.0;
        std::mt19937 engine(3);
        std::uniform_int_distribution<int> pick(0, kNeurons - 1);
        for (int i = 0; i < kNeurons; ++i) {
            net->m_editing.AddConnexion(i, (i + 1) % kNeurons)->m_dDelay = 0.5;
            net->m_editing.AddConnexion(i, pick(engine))->m_dDelay = 1.0 + i % 3;
            if (i == 3) {
                CNetworkConnexion& hebbian = *net->m_editing.AddConnexion(i, 5);
                hebbian.m_nType = 4;
                net->m_editing.AddConnexion(i, 6)->m_nKind = CX_ELECTRICAL;
            }
        }
        EXPECT_TRUE(net->m_runControl.PrepareRun(false));
        return net;
    }

    // Steps both networks n times, b's spare neuron zapped and b's neurons stepping
    // through their objects where zap(step) says; every potential, spike, refractory
    // countdown and synaptic record must agree exactly.
    template <class Zap> void StepBoth(CNetworkData& a, CNetworkData& b, int n, Zap zap)
    {
        for (int step = 0; step < n; ++step) {
            b.m_circuit.Neuron(b.m_circuit.NeuronCount() - 1)->m_bZapped = zap(step) ? 1 : 0;
            networkoracle::StepConnexionsThroughObjects(b, zap(step));
            networkoracle::StepNeuronsThroughObjects(b, zap(step));
            ASSERT_TRUE(a.m_runControl.Step());
            ASSERT_TRUE(b.m_runControl.Step());
            for (int i = 0; i < a.m_circuit.NeuronCount() - 1; ++i) {
                const CNetworkNeuron& p = *a.m_circuit.Neuron(i);
                const CNetworkNeuron& q = *b.m_circuit.Neuron(i);
                ASSERT_EQ(p.m_dV, q.m_dV) << "neuron " << i << ", step " << step;
                ASSERT_EQ(p.m_display.potential, q.m_display.potential) << "neuron " << i << ", step " << step;
                ASSERT_EQ(p.m_dRefractoryCountdown, q.m_dRefractoryCountdown) << "neuron " << i << ", step " << step;
                ASSERT_EQ(p.m_bSpiked, q.m_bSpiked) << "neuron " << i << ", step " << step;
                ASSERT_EQ(a.m_runControl.NeuronConductance(i, 0).g, b.m_runControl.NeuronConductance(i, 0).g)
                    << "neuron " << i << ", step " << step;
                spikes += a.m_runControl.SpikedInStep(i) ? 1 : 0;
            }
        }
    }

    int spikes = 0;
};

TEST_P(NetworkStepPathsTest, SwitchingBetweenWorkingValuesAndObjectsChangesNothing)
{
    auto a = Network();
    auto b = Network();
    // Long stretches each way, and single steps of each among them.
    StepBoth(*a, *b, 3000, [](int step) { return (step / 400) % 2 == 1 || step % 97 == 0 || step % 211 == 5; });
    EXPECT_GT(spikes, 200); // enough arrivals for facilitation to matter
    a->m_runControl.ClearSpikeQueues();
    b->m_runControl.ClearSpikeQueues();
    for (int k = 0; k < a->m_circuit.m_cxList.GetSize(); ++k)
        EXPECT_EQ(a->m_circuit.m_cxList.At(k)->m_dFacilitated, b->m_circuit.m_cxList.At(k)->m_dFacilitated) << k;
}

TEST_P(NetworkStepPathsTest, DeletingANeuronMidRunKeepsTheOtherConnexionsState)
{
    auto a = Network();
    auto b = Network();
    const auto zapped = [](int) { return true; };
    StepBoth(*a, *b, 700, zapped);
    // Neuron 2 goes with its connexions, the others renumbered, while a's connexions
    // hold their facilitation in the working values.
    ASSERT_TRUE(a->m_editing.DeleteNeuron(2));
    ASSERT_TRUE(b->m_editing.DeleteNeuron(2));
    StepBoth(*a, *b, 700, zapped);
    EXPECT_GT(spikes, 100);
}

// What may end or change a neuron's step from its record during a run, in a's run and
// b's (whose neurons all step through their objects, its connexions too, as its spare
// neuron stays zapped):
// drugs as they are applied, type settings as they are, and neurons' properties as the
// editor tells the network.
TEST_P(NetworkStepPathsTest, DrugsTypesAndEditsReachThePlainNeurons)
{
    struct Case {
        const char* what;
        void (*change)(CNetworkData& net);
    };
    const Case cases[] = {
        {"Cd applied",
         [](CNetworkData& net) {
             net.m_params.m_cd.applied = 1;
             net.m_runControl.ResolveDrugBlockLists();
         }},
        {"TTX applied",
         [](CNetworkData& net) {
             net.m_params.m_ttx.applied = 1;
             net.m_runControl.ResolveDrugBlockLists();
         }},
        {"type a activated",
         [](CNetworkData& net) {
             ApplyAgonistOfTypeA(net, 0.4);
             net.m_runControl.ResolveDrugBlockLists();
         }},
        {"type a voltage dependent", [](CNetworkData& net) { net.m_types.m_spikingTypes[0].m_bVoltDep = 1; }},
        {"type a carrying Ca", [](CNetworkData& net) { net.m_types.m_spikingTypes[0].m_dFracCa = 0.2; }},
        {"neuron 2's tonic current",
         [](CNetworkData& net) {
             net.m_circuit.Neuron(2)->m_dTonicCurrent = 1.5;
             net.m_runControl.Edited({NetworkEdit::kNeurons});
         }},
        {"neuron 4 leakier",
         [](CNetworkData& net) {
             net.m_circuit.Neuron(4)->m_dWorking[CBaseNeuron::kLeakG] *= 2;
             net.m_runControl.Edited({NetworkEdit::kNeurons});
         }},
    };
    const auto zapped = [](int) { return true; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = Network();
        auto b = Network();
        StepBoth(*a, *b, 500, zapped);
        c.change(*a);
        c.change(*b);
        StepBoth(*a, *b, 500, zapped);
    }
    EXPECT_GT(spikes, 1000);
}

// A neuron with channels, a dual-exponential type and a neuron zapped for a while among
// plain neurons: a steps the zapped one from its record, b through its object; it
// receives spikes while zapped (they wait in its record, as in its object's) and fires
// again after.
TEST_P(NetworkStepPathsTest, PlainAndOtherNeuronsStepTogetherAsAlone)
{
    const auto vary = [](CNetworkData& net) {
        net.m_types.m_spikingTypes[0].m_bDoubleExp = 1;
        net.m_circuit.Neuron(1)->m_bIntegrateAndFire = 0;
        net.m_circuit.Neuron(1)->AddFastNaChannel();
        EXPECT_TRUE(net.m_runControl.PrepareRun(false));
    };
    auto a = Network();
    auto b = Network();
    vary(*a);
    vary(*b);
    StepBoth(*a, *b, 3000, [](int step) { return step % 300 < 50; });
    for (int step = 0; step < 400; ++step) {
        a->m_circuit.Neuron(5)->m_bZapped = b->m_circuit.Neuron(5)->m_bZapped = step < 200 ? 1 : 0;
        StepBoth(*a, *b, 1, [](int) { return true; });
    }
    EXPECT_GT(spikes, 300);
}

// Edits of each kind in a pause leave the neurons' objects as they were: the run alone
// holds each record's synaptic conductances, spontaneous countdowns and strengths and
// its channels' state, applies the edit to them, and goes on from them as b, stepping
// through its objects, does; the end of the run gives them to the objects. Neuron 1 has
// channels, neuron 4 a facilitating spontaneous input of type a, which is dual-exponential.
TEST_P(NetworkStepPathsTest, EditsInAPauseLeaveTheNeuronsStateWithTheRunUntilItEnds)
{
    struct Case {
        const char* what;
        void (*edit)(CNetworkData& net);
    };
    const Case cases[] = {
        {"type a strengthened and made single-exponential",
         [](CNetworkData& net) {
             net.m_types.m_spikingTypes[0].m_dMaxG *= 1.5;
             net.m_types.m_spikingTypes[0].m_bDoubleExp = 0;
             net.m_runControl.Edited(NetworkEdit::Type(CX_SPIKING, 0));
         }},
        {"type a strengthened twice",
         [](CNetworkData& net) {
             for (const double factor : {1.5, 0.7}) {
                 net.m_types.m_spikingTypes[0].m_dMaxG *= factor;
                 net.m_runControl.Edited(NetworkEdit::Type(CX_SPIKING, 0));
             }
         }},
        {"spontaneous input of type b switched on",
         [](CNetworkData& net) {
             net.m_circuit.Neuron(2)->m_dSpontInterval[1] = 3;
             net.m_runControl.Edited({NetworkEdit::kNeurons});
         }},
        {"a neuron resized, then type a strengthened",
         [](CNetworkData& net) {
             net.m_circuit.Neuron(4)->m_dDiameter *= 1.2;
             net.m_runControl.Edited({NetworkEdit::kNeurons});
             net.m_types.m_spikingTypes[0].m_dMaxG *= 1.5;
             net.m_runControl.Edited(NetworkEdit::Type(CX_SPIKING, 0));
         }},
        {"a connexion drawn",
         [](CNetworkData& net) {
             net.m_editing.AddConnexion(2, 1)->m_dDelay = 1.0;
             net.m_runControl.Edited({NetworkEdit::kConnexions});
         }},
    };
    // What a neuron's record changes as it steps, as its object holds it.
    const auto state = [](const CNetworkData& net) {
        std::vector<double> values;
        for (int i = 0; i < net.m_circuit.NeuronCount(); ++i) {
            const CNetworkNeuron& n = *net.m_circuit.Neuron(i);
            for (int t = 0; t < CNetworkNeuron::kTypes; ++t)
                values.insert(values.end(), {n.m_cond[t].g, n.m_cond[t].rise, n.m_cond[t].decay, n.m_dStrength[t],
                                             n.m_dCountdown[t]});
            values.push_back(double(n.m_nCondTypes));
            for (const auto& channel : n.m_channels) {
                values.insert(values.end(), {channel->m_dConductance, channel->m_dCurrent});
                for (const auto& gate : channel->m_gates)
                    values.insert(values.end(), {gate->m_dValue, gate->m_dAlpha, gate->m_dBeta, gate->m_dDecay});
            }
        }
        return values;
    };
    const auto vary = [](CNetworkData& net) {
        net.m_types.m_spikingTypes[0].m_bDoubleExp = 1;
        net.m_circuit.Neuron(1)->m_bIntegrateAndFire = 0;
        net.m_circuit.Neuron(1)->AddFastNaChannel();
        net.m_circuit.Neuron(4)->m_dSpontInterval[0] = 4;
        EXPECT_TRUE(net.m_runControl.PrepareRun(false));
    };
    const auto throughObjects = [](int) { return true; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = Network();
        auto b = Network();
        vary(*a);
        vary(*b);
        StepBoth(*a, *b, 1000, throughObjects);
        // The run has moved on from what a's objects hold.
        int moved = 0;
        for (int i = 0; i < kNeurons; ++i)
            moved += a->m_runControl.NeuronConductance(i, 0).g != a->m_circuit.Neuron(i)->m_cond[0].g ? 1 : 0;
        EXPECT_GT(moved, 0);
        const std::vector<double> before = state(*a);
        c.edit(*a);
        c.edit(*b);
        EXPECT_EQ(state(*a), before);
        StepBoth(*a, *b, 1, throughObjects);
        c.edit(*a); // again, the records made anew and held again
        c.edit(*b);
        EXPECT_EQ(state(*a), before);
        StepBoth(*a, *b, 1000, throughObjects);
        a->m_runControl.ClearSpikeQueues();
        b->m_runControl.ClearSpikeQueues();
        EXPECT_EQ(state(*a), state(*b));
    }
    EXPECT_GT(spikes, 2000);
}

// Moving a neuron to another place in the list during a run, the connexions' ends
// following it (as renumbering neurons does), changes no neuron's run: a's neurons,
// looked up at their new places, step as b's do.
TEST_P(NetworkStepPathsTest, MovingANeuronInTheListDuringARunChangesNoNeuronsRun)
{
    auto a = Network();
    auto b = Network();
    const auto unzapped = [](int) { return false; };
    StepBoth(*a, *b, 300, unzapped);
    // The first neuron goes to the place before the spare; the others move up one.
    constexpr int kTo = kNeurons - 1;
    const auto place = [](int n) { return n == 0 ? kTo : n <= kTo ? n - 1 : n; };
    a->m_circuit.m_neurons.MoveItem(0, kTo);
    for (int k = 0; k < a->m_circuit.m_cxList.GetSize(); ++k) {
        CNetworkConnexion& cx = *a->m_circuit.m_cxList.At(k);
        cx.m_nSource = place(cx.m_nSource);
        cx.m_nTarget = place(cx.m_nTarget);
    }
    for (int step = 0; step < 1000; ++step) {
        ASSERT_TRUE(a->m_runControl.Step());
        ASSERT_TRUE(b->m_runControl.Step());
        for (int i = 0; i < kNeurons; ++i) {
            ASSERT_EQ(a->m_circuit.Neuron(place(i))->m_dV, b->m_circuit.Neuron(i)->m_dV)
                << "neuron " << i << ", step " << step;
            ASSERT_EQ(a->m_runControl.NeuronConductance(place(i), 0).g, b->m_runControl.NeuronConductance(i, 0).g)
                << "neuron " << i << ", step " << step;
            spikes += b->m_runControl.SpikedInStep(i) ? 1 : 0;
        }
    }
    EXPECT_GT(spikes, 300);
}

// Type a facilitates by half of its base, which decays by exp(-dt/20) each step: a run's
// facilitation is in the connexion once the run ends.
TEST_P(NetworkStepPathsTest, TheEndOfARunGivesTheFacilitationBack)
{
    CNetworkData net;
    net.m_dStep = 0.1;
    net.m_types.m_spikingTypes[0].m_dRelFacil = 1.5;
    net.m_types.m_spikingTypes[0].m_dFacilTau = 20;
    net.m_editing.AddNeuron(100, 100);
    net.m_editing.AddNeuron(200, 100);
    CNetworkConnexion& cx = *net.m_editing.AddConnexion(0, 1);
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    const double base = cx.m_dLearnedCond;
    ASSERT_GT(base, 0);
    cx.m_spikeQueue = {1};
    constexpr int kSteps = 50;
    for (int i = 0; i < kSteps; ++i)
        ASSERT_TRUE(net.m_runControl.Step());
    net.m_runControl.ClearSpikeQueues();
    EXPECT_NEAR(cx.m_dFacilitated, base * (1 + 0.5 * std::exp(-0.1 / 20 * (kSteps - 1))), base * 1e-12);
}

AXONETTA_ON_EVERY_RUN_BRANCH(NetworkStepPathsTest);

} // namespace
} // namespace networktest
