// HH-type neurons step from compact records of their channels and gates, or through
// their objects: both give the same run, bit for bit, whatever the channels are (records
// or not), whatever drugs switch and whatever is edited during the run. Three copies of
// one network run side by side: a keeps its records as long as it may, c makes them again
// every step after an edit, from what the run holds of them, and every other step gives
// them back to its objects first, b is stepped through the objects (its connexions too,
// as its spare neuron stays zapped).
#include "NetworkTestSupport.h"
#include "network_oracle/ConnexionStepOracle.h"
#include "network_oracle/NeuronStepOracle.h"

#include "models/network/core/NetworkData.h"
#include "models/network/core/NetworkRun.h"

#include <bit>
#include <cstdint>
#include <memory>
#include <random>

namespace networktest::hhsteps {
namespace {

constexpr int kNeurons = 8; // then a spare, connected to nothing
constexpr double kDt = 0.05;

std::uint64_t Bits(double x)
{
    return std::bit_cast<std::uint64_t>(x);
}

class NetworkHHStepPathsTest : public MembraneTest, public OnRunBranch {
protected:
    // HH-type neurons of several kinds (0 plain Na and K; 1 other exponents; 2 a GHK
    // channel; 3 two forms in one channel; 4 a channel that needs activation; 5 a blocked
    // channel; 6 a gate of another form; 7 integrate-and-fire), a facilitating ring and
    // random connexions, and drugs switched by time: TTX, a half block of K, an activation
    // and a modulator of the K channels.
    static std::unique_ptr<CNetworkData> Network()
    {
        auto net = std::make_unique<CNetworkData>();
        net->m_dStep = kDt;
        net->m_types.m_spikingTypes[0].m_dRelFacil = 1.5;
        net->m_types.m_spikingTypes[0].m_dFacilTau = 20;
        for (int i = 0; i <= kNeurons; ++i) {
            CNetworkNeuron& n = *net->m_editing.AddNeuron(50 + 60 * i, 50);
            n.m_dTonicCurrent = 0.05 + 0.01 * i;
            if (i == 7 || i == kNeurons)
                continue;
            n.m_bIntegrateAndFire = 0;
            CVoltDepChan& na = *n.AddFastNaChannel();
            CVoltDepChan& k = *AddKChannel(n);
            switch (i) {
            case 1:
                na.Gate(0).m_nExponent = 2;
                k.Gate(0).m_nExponent = 5;
                break;
            case 2: {
                CVoltDepChan& ghk = *AddKChannel(n, "CaT");
                ghk.m_bUseGHK = 1;
                ghk.m_nGHKValency = 2;
                ghk.m_dGHKPermeability = 0.02;
                break;
            }
            case 3:
                k.AddGate()->SetStandardHHm();
                break;
            case 4:
                AddKChannel(n, "A")->m_bRequiresActivation = 1;
                break;
            case 5:
                AddKChannel(n, "Kx")->m_bBlocked = 1;
                break;
            case 6: {
                CChanGate& gate = *AddKChannel(n, "M")->AddGate();
                gate.m_nForm = CChanGate::kSigmoidInfTau;
                gate.m_dVmid = -50;
                gate.m_dSmid = 5;
                gate.m_dTauMax = 4;
                break;
            }
            default:
                break;
            }
        }
        std::mt19937 engine(5);
        std::uniform_int_distribution<int> pick(0, kNeurons - 1);
        for (int i = 0; i < kNeurons; ++i) {
            net->m_editing.AddConnexion(i, (i + 1) % kNeurons)->m_dDelay = 0.5;
            net->m_editing.AddConnexion(i, pick(engine))->m_dDelay = 1.0;
        }
        const auto timed = [](auto& agent, double on, double duration) {
            agent.timed = 1;
            agent.onTime = on;
            agent.duration = duration;
        };
        timed(net->m_params.m_ttx, 20, 10);
        const auto slot = [&](int i, const char* name, int action, double strength, const char* channels) {
            NetworkDrug& d = net->m_params.m_drugs[i];
            d.name = QString::fromLatin1(name);
            d.action = action;
            d.strength = strength;
            d.channels = QString::fromLatin1(channels);
            return &d;
        };
        timed(*slot(0, "TEA", NetworkDrug::kBlock, 0.5, "K"), 50, 20);
        timed(*slot(1, "opener", NetworkDrug::kActivate, 0.7, "A"), 80, 30);
        NetworkDrug& modulating = *slot(2, "5-HT", NetworkDrug::kModulate, 2.0, "");
        modulating.modulator = 2;
        timed(modulating, 40, 60);
        net->m_types.m_neuromodTypes[2].m_strChannelTargets = QStringLiteral("K");
        EXPECT_TRUE(net->m_runControl.PrepareRun(false));
        return net;
    }

    struct Nets {
        std::unique_ptr<CNetworkData> a = Network(), b = Network(), c = Network();
        void ForEach(void (*change)(CNetworkData&)) const
        {
            for (CNetworkData* net : {a.get(), b.get(), c.get()})
                change(*net);
        }
    };

    // Every value a step gives a neuron other than the spare, bit for bit.
    static void ExpectSameNeurons(CNetworkData& x, CNetworkData& y, int step)
    {
        for (int i = 0; i < x.m_circuit.NeuronCount() - 1; ++i) {
            const CNetworkNeuron& p = *x.m_circuit.Neuron(i);
            const CNetworkNeuron& q = *y.m_circuit.Neuron(i);
            const NeuronValuePairs values = NeuronValuesOfBoth(x, y, i);
            for (size_t k = 0; k < std::size(values); ++k)
                ASSERT_EQ(Bits(values[k][0]), Bits(values[k][1]))
                    << "neuron " << i << ", value " << k << ", step " << step;
            ASSERT_EQ(p.m_bSpiked, q.m_bSpiked) << "neuron " << i << ", step " << step;
        }
    }

    // The conductance and current of each channel of neuron i and each gate's value.
    static void ExpectSameChannels(CNetworkNeuron& p, CNetworkNeuron& q, int i, int step)
    {
        ASSERT_EQ(p.ChannelCount(), q.ChannelCount());
        for (int c = 0; c < p.ChannelCount(); ++c) {
            CVoltDepChan& x = p.Channel(c);
            CVoltDepChan& y = q.Channel(c);
            ASSERT_EQ(Bits(x.m_dConductance), Bits(y.m_dConductance))
                << "neuron " << i << " channel " << c << ", step " << step;
            ASSERT_EQ(Bits(x.m_dCurrent), Bits(y.m_dCurrent))
                << "neuron " << i << " channel " << c << ", step " << step;
            ASSERT_EQ(x.GateCount(), y.GateCount());
            for (int g = 0; g < x.GateCount(); ++g)
                ASSERT_EQ(Bits(x.Gate(g).m_dValue), Bits(y.Gate(g).m_dValue))
                    << "neuron " << i << " channel " << c << " gate " << g << ", step " << step;
        }
    }

    // Steps the three n times, b through its objects. a's monitored neuron (whose channels
    // the results may read) agrees with b's at every step, every channel of c at every
    // step that gives c's records back.
    void StepAll(Nets& nets, int n)
    {
        for (int step = 0; step < n; ++step) {
            CNetworkData& b = *nets.b;
            b.m_circuit.Neuron(b.m_circuit.NeuronCount() - 1)->m_bZapped = 1;
            networkoracle::StepConnexionsThroughObjects(b, true);
            networkoracle::StepNeuronsThroughObjects(b, true);
            for (CNetworkData* net : {nets.a.get(), nets.b.get(), nets.c.get()})
                ASSERT_TRUE(net->m_runControl.Step());
            nets.c->m_runControl.Edited({NetworkEdit::kNeurons});
            const bool givenBack = step % 2 == 1;
            if (givenBack)
                nets.c->m_runState.m_run.WriteBackNeurons();
            ExpectSameNeurons(*nets.a, b, step);
            ExpectSameNeurons(*nets.c, b, step);
            const int m = nets.a->m_traceChoice.m_nMonitoredNeuron;
            ExpectSameChannels(*nets.a->m_circuit.Neuron(m), *b.m_circuit.Neuron(m), m, step);
            for (int i = 0; i < b.m_circuit.NeuronCount() - 1; ++i) {
                if (givenBack)
                    ExpectSameChannels(*nets.c->m_circuit.Neuron(i), *b.m_circuit.Neuron(i), i, step);
                spikes += b.m_runControl.SpikedInStep(i) ? 1 : 0;
            }
        }
    }

    // At the end of the run a's records are given back: every channel agrees.
    static void ExpectSameAfterTheRun(Nets& nets)
    {
        nets.a->m_runControl.ClearSpikeQueues();
        nets.b->m_runControl.ClearSpikeQueues();
        for (int i = 0; i < nets.b->m_circuit.NeuronCount() - 1; ++i)
            ExpectSameChannels(*nets.a->m_circuit.Neuron(i), *nets.b->m_circuit.Neuron(i), i, -1);
    }

    int spikes = 0;
};

// Drugs switch on and off at their times (each switch gives the records back and makes
// them again); between switches a's records live on, and its neurons' channel objects
// other than the monitored neuron's are left as they were when the records were made.
TEST_P(NetworkHHStepPathsTest, TheRecordsStepAsTheObjectsThroughTimedDrugs)
{
    Nets nets;
    StepAll(nets, 3000); // 150 ms: past every drug's switches
    EXPECT_GT(spikes, 80);
    // Neuron 1 steps from its records: its gate objects hold an earlier step's values.
    EXPECT_NE(Bits(nets.a->m_circuit.Neuron(1)->Channel(1).Gate(0).m_dValue),
              Bits(nets.b->m_circuit.Neuron(1)->Channel(1).Gate(0).m_dValue));
    ExpectSameAfterTheRun(nets);
}

// Edits during the run, made to all three alike and told to the network; a drug given
// and the monitored neuron changed by hand.
TEST_P(NetworkHHStepPathsTest, EditsDuringARunReachTheRecords)
{
    struct Case {
        const char* what;
        void (*change)(CNetworkData& net);
    };
    const Case cases[] = {
        {"a channel's equilibrium",
         [](CNetworkData& net) {
             net.m_circuit.Neuron(1)->Channel(0).m_dEquilibrium = 30;
             net.m_runControl.Edited({NetworkEdit::kNeurons});
         }},
        {"a gate's exponent",
         [](CNetworkData& net) {
             net.m_circuit.Neuron(3)->Channel(1).Gate(0).m_nExponent = 3;
             net.m_runControl.Edited({NetworkEdit::kNeurons});
         }},
        {"a channel deleted",
         [](CNetworkData& net) {
             auto& channels = net.m_circuit.Neuron(5)->m_channels;
             channels.erase(channels.begin());
             net.m_runControl.Edited({NetworkEdit::kNeurons});
         }},
        {"a gate deleted",
         [](CNetworkData& net) {
             net.m_circuit.Neuron(3)->Channel(1).DeleteGate(0);
             net.m_runControl.Edited({NetworkEdit::kNeurons});
         }},
        {"a channel added",
         [](CNetworkData& net) {
             CNetworkNeuron& n = *net.m_circuit.Neuron(0);
             CVoltDepChan& added = *AddKChannel(n, "K2");
             added.m_dTotalConductance = n.Channel(1).m_dTotalConductance / 2;
             net.m_runControl.Edited({NetworkEdit::kNeurons});
         }},
        {"a gate's form other than the standard ones",
         [](CNetworkData& net) {
             CChanGate& gate = net.m_circuit.Neuron(0)->Channel(1).Gate(0);
             gate.m_nForm = CChanGate::kSigmoidInfTau;
             gate.m_dVmid = -45;
             gate.m_dSmid = 6;
             gate.m_dTauMax = 3;
             net.m_runControl.Edited({NetworkEdit::kNeurons});
         }},
        {"a neuron deleted", [](CNetworkData& net) { ASSERT_TRUE(net.m_editing.DeleteNeuron(2)); }},
        {"Cd applied",
         [](CNetworkData& net) {
             net.m_params.m_cd.applied = 1;
             net.m_runControl.ResolveDrugBlockLists();
         }},
        {"the monitored neuron", [](CNetworkData& net) { net.m_traceChoice.m_nMonitoredNeuron = 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Nets nets;
        StepAll(nets, 700);
        nets.ForEach(c.change);
        StepAll(nets, 1300);
        ExpectSameAfterTheRun(nets);
    }
    EXPECT_GT(spikes, 500);
}

// An integrate-and-fire neuron's channels, given during the run, step from the same
// records as an HH-type neuron's (a gate of another form through its object), then as
// the monitored neuron.
TEST_P(NetworkHHStepPathsTest, AnIntegrateAndFireNeuronsChannelsStepFromTheRecords)
{
    Nets nets;
    StepAll(nets, 200);
    nets.ForEach([](CNetworkData& net) {
        CNetworkNeuron& n = *net.m_circuit.Neuron(7);
        CVoltDepChan& k = *AddKChannel(n);
        k.m_dTotalConductance = 0.002;
        k.AddGate()->SetStandardHHm();
        CChanGate& gate = *AddKChannel(n, "M")->AddGate();
        gate.m_nForm = CChanGate::kSigmoidInfTau;
        gate.m_dVmid = -50;
        gate.m_dSmid = 5;
        gate.m_dTauMax = 4;
        n.Channel(1).m_dTotalConductance = 0.001;
        net.m_runControl.Edited({NetworkEdit::kNeurons});
    });
    StepAll(nets, 300);
    // From the records: the gate objects hold the values the records were made from.
    EXPECT_NE(Bits(nets.a->m_circuit.Neuron(7)->Channel(0).Gate(0).m_dValue),
              Bits(nets.b->m_circuit.Neuron(7)->Channel(0).Gate(0).m_dValue));
    nets.ForEach([](CNetworkData& net) { net.m_traceChoice.m_nMonitoredNeuron = 7; });
    StepAll(nets, 500);
    EXPECT_GT(nets.b->m_circuit.Neuron(7)->Channel(0).m_dConductance, 0.0);
    ExpectSameAfterTheRun(nets);
}

// A neuron zapped for a while steps from its records as through its object, and takes
// up its run from them once no longer zapped.
TEST_P(NetworkHHStepPathsTest, AZappedNeuronStepsFromItsRecordsAsThroughItsObject)
{
    Nets nets;
    StepAll(nets, 500);
    nets.ForEach([](CNetworkData& net) { net.m_circuit.Neuron(4)->m_bZapped = 1; });
    StepAll(nets, 300);
    nets.ForEach([](CNetworkData& net) { net.m_circuit.Neuron(4)->m_bZapped = 0; });
    StepAll(nets, 700);
    ExpectSameAfterTheRun(nets);
    EXPECT_GT(spikes, 35);
}

// Gates in table mode step through their objects; when the mode goes off during the run
// the same gates step from records, and back when it comes on again.
TEST_P(NetworkHHStepPathsTest, TableModeGatesAsTheModeSwitches)
{
    GateLookupTables = 1;
    Nets nets;
    StepAll(nets, 500);
    GateLookupTables = 0;
    StepAll(nets, 700);
    EXPECT_NE(Bits(nets.a->m_circuit.Neuron(1)->Channel(0).Gate(0).m_dValue),
              Bits(nets.b->m_circuit.Neuron(1)->Channel(0).Gate(0).m_dValue)); // from records
    GateLookupTables = 1;
    StepAll(nets, 500);
    ExpectSameAfterTheRun(nets);
    EXPECT_GT(spikes, 40);
}

AXONETTA_ON_EVERY_RUN_BRANCH(NetworkHHStepPathsTest);

} // namespace
} // namespace networktest::hhsteps
