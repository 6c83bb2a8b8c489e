// The spikes in transit of connexions that step from the run's working values: each
// source's spikes seen by each connexion after its own delay, against the same network
// stepped through the connexions' objects (a spare neuron zapped), bit for bit, across
// pauses that give the queues back, edits and deletions, and delays longer than a
// source's first ring of spikes.
#include "NetworkTestSupport.h"

#include "models/network/core/NetworkData.h"

#include <functional>
#include <memory>
#include <vector>

namespace networktest {
namespace {

struct CxSpec {
    int source, target;
    double delay; // ms
};

class NetworkCxRunTest : public MembraneTest {
protected:
    static constexpr double kDt = 0.1;

    // Neurons with the tonic currents given (the last one a spare, connected to nothing),
    // the connexions in the order given, type a facilitating.
    static std::unique_ptr<CNetworkData> Network(const std::vector<double>& tonic, const std::vector<CxSpec>& cxs)
    {
        auto net = std::make_unique<CNetworkData>();
        net->m_dStep = kDt;
        net->m_types.m_spikingTypes[0].m_dRelFacil = 1.3;
        net->m_types.m_spikingTypes[0].m_dFacilTau = 15;
        for (size_t i = 0; i <= tonic.size(); ++i)
            net->AddNeuron(50 + 60 * int(i), 50)->m_dTonicCurrent = i < tonic.size() ? tonic[i] : 0.0;
        for (const CxSpec& c : cxs)
            net->AddConnexion(c.source, c.target)->m_dDelay = c.delay;
        EXPECT_TRUE(net->PrepareRun(false));
        return net;
    }

    // a steps from its working values, b (its spare neuron zapped) through the objects.
    void MakePair(const std::vector<double>& tonic, const std::vector<CxSpec>& cxs)
    {
        a = Network(tonic, cxs);
        b = Network(tonic, cxs);
        b->Neuron(b->NeuronCount() - 1)->m_bZapped = 1;
    }

    // n steps of both; every potential, synaptic record and arriving connexion agrees.
    void StepBoth(int n)
    {
        for (int step = 0; step < n; ++step) {
            ASSERT_TRUE(a->Step());
            ASSERT_TRUE(b->Step());
            for (int i = 0; i < a->NeuronCount() - 1; ++i) {
                ASSERT_EQ(a->Neuron(i)->m_dV, b->Neuron(i)->m_dV) << "neuron " << i << ", step " << step;
                ASSERT_EQ(a->NeuronConductance(i, 0).g, b->NeuronConductance(i, 0).g) << "neuron " << i;
                spikes += a->SpikedInStep(i) ? 1 : 0;
            }
            const auto arrivedA = a->StepActiveConnexions();
            const auto arrivedB = b->StepActiveConnexions();
            ASSERT_EQ(arrivedA.size(), arrivedB.size()) << "step " << step;
            for (size_t k = 0; k < arrivedA.size(); ++k)
                ASSERT_EQ(a->m_cxList.IndexOf(arrivedA[k]), b->m_cxList.IndexOf(arrivedB[k])) << "step " << step;
            arrivals += int(arrivedA.size());
        }
    }

    // A pause that gives every working value back (a type edited that changes nothing):
    // both networks' queues and facilitation agree; the most spikes in transit on one.
    size_t Pause(const std::function<void(CNetworkData&)>& edit = nullptr)
    {
        for (CNetworkData* net : {a.get(), b.get()}) {
            if (edit)
                edit(*net);
            net->Edited(NetworkEdit::Type(CX_SPIKING, 0));
        }
        size_t most = 0;
        EXPECT_EQ(a->m_cxList.GetSize(), b->m_cxList.GetSize());
        for (int k = 0; k < a->m_cxList.GetSize(); ++k) {
            CNetworkConnexion& x = *a->m_cxList.At(k);
            CNetworkConnexion& y = *b->m_cxList.At(k);
            EXPECT_EQ(x.m_dFacilitated, y.m_dFacilitated) << k;
            EXPECT_EQ(x.m_spikeQueue.size(), y.m_spikeQueue.size()) << k;
            for (size_t i = 0; i < x.m_spikeQueue.size() && i < y.m_spikeQueue.size(); ++i)
                EXPECT_EQ(x.m_spikeQueue[i], y.m_spikeQueue[i]) << k << ' ' << i;
            most = std::max(most, x.m_spikeQueue.size());
        }
        return most;
    }

    std::unique_ptr<CNetworkData> a, b;
    int spikes = 0;
    int arrivals = 0;
};

// One source reaches its targets after four different delays, two of them onto one
// target in the same step, listed out of source order; neuron 4 fires onto nothing.
const std::vector<double> kTonic = {0.7, 0.55, 0.6, 0.0, 0.8};
const std::vector<CxSpec> kFans = {
    {1, 0, 0.5}, {0, 1, 0.1}, {0, 2, 0.5}, {0, 3, 2.0}, {2, 3, 1.0}, {0, 3, 5.0},
    {0, 3, 2.0}, {0, 1, 0.5}, {1, 3, 2.0}, {2, 1, 0.3}, {3, 0, 1.0}, {0, 2, 0.5},
};

TEST_F(NetworkCxRunTest, DifferentDelaysFromOneSourceArriveAsThroughTheObjects)
{
    MakePair(kTonic, kFans);
    StepBoth(4000);
    EXPECT_GT(spikes, 150);
    EXPECT_GT(arrivals, 600);
    EXPECT_GT(Pause(), 0u);
}

// Pauses in which the queues go back into the connexions and come again from them, with
// spikes in transit and facilitation kept, under a new conductance of the type too.
TEST_F(NetworkCxRunTest, PausesGiveTheQueuesBackAndTakeThemAgain)
{
    MakePair(kTonic, kFans);
    size_t inTransit = 0;
    for (int pause = 0; pause < 12; ++pause) {
        StepBoth(137 + 29 * pause);
        inTransit += Pause(pause % 3 == 1 ? [](CNetworkData& net) { net.m_types.m_spikingTypes[0].m_dMaxG *= 1.25; }
                                          : std::function<void(CNetworkData&)>());
    }
    StepBoth(500);
    EXPECT_GT(inTransit, 12u); // spikes were in transit at the pauses
}

// A delay edited in a pause: the spikes in transit keep their arrival steps while the
// source's next spikes take the new delay, which its other connexions do not share.
TEST_F(NetworkCxRunTest, ADelayEditedInAPauseKeepsItsSpikesInTransit)
{
    MakePair(kTonic, kFans);
    StepBoth(703);
    ASSERT_GT(Pause([](CNetworkData& net) { net.m_cxList.At(3)->m_dDelay = 0.7; }), 0u);
    StepBoth(1500);
    Pause([](CNetworkData& net) { net.m_cxList.At(5)->m_dDelay = 9.0; });
    StepBoth(1500);
    EXPECT_GT(arrivals, 500);
}

// Connexions deleted in a pause with spikes in transit: the others keep theirs.
TEST_F(NetworkCxRunTest, AConnexionDeletedInAPauseLeavesTheOthersSpikes)
{
    MakePair(kTonic, kFans);
    StepBoth(811);
    for (CNetworkData* net : {a.get(), b.get()}) {
        net->m_cxList.RemoveAt(6);
        net->m_cxList.RemoveAt(0);
    }
    StepBoth(1500);
    EXPECT_GT(Pause(), 0u);
    StepBoth(300);
    EXPECT_GT(arrivals, 400);
}

// A connexion's target and gain changed in place in a pause, as the connexion window
// does: the next steps deliver to the new target with the new gain, the spikes in
// transit kept.
TEST_F(NetworkCxRunTest, AConnexionChangedInPlaceInAPauseTakesItsNewEndAndGain)
{
    MakePair(kTonic, kFans);
    StepBoth(703);
    for (CNetworkData* net : {a.get(), b.get()}) {
        CNetworkConnexion& cx = *net->m_cxList.At(2);
        cx.m_nTarget = 3;
        cx.m_dGain = 2.5;
        net->Edited({NetworkEdit::kConnexions});
    }
    StepBoth(1500);
    EXPECT_GT(Pause(), 0u);
    EXPECT_GT(arrivals, 400);
}

// A source that fires every few steps onto a delay of 200 ms (2000 steps): more than
// sixty spikes in transit at once, twice what its first ring holds.
TEST_F(NetworkCxRunTest, DelaysLongerThanTheFirstRingOfSpikes)
{
    MakePair({1.5, 0.0, 0.4}, {{0, 1, 200.0}, {0, 2, 0.2}, {0, 1, 3.0}, {2, 1, 200.0}});
    StepBoth(2500);
    EXPECT_GT(Pause(), 64u);
    StepBoth(2500);
    EXPECT_GT(Pause(), 64u);
    EXPECT_GT(arrivals, 200);
}

} // namespace
} // namespace networktest
