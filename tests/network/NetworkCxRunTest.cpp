// The spikes in transit of connexions that step from the run's working values: each
// source's spikes seen by each connexion after its own delay, against the same network
// stepped through the connexions' objects, bit for bit, across pauses that give the
// queues back, edits and deletions, delays longer than a source's first ring of spikes,
// and neurons zapped and unzapped during the run.
#include "NetworkTestSupport.h"

#include "models/network/core/NetworkData.h"
#include "models/network/core/NetworkMarkers.h"
#include "network_oracle/ConnexionStepOracle.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

namespace networktest {
namespace {

struct CxSpec {
    int source, target;
    double delay; // ms
};

class NetworkCxRunTest : public MembraneTest, public OnRunBranch {
protected:
    static constexpr double kDt = 0.1;

    using Setup = std::function<void(CNetworkData&)>;

    // Neurons with the tonic currents given (the last one a spare, connected to nothing),
    // the connexions in the order given, type a facilitating; then set up.
    static std::unique_ptr<CNetworkData> Network(const std::vector<double>& tonic, const std::vector<CxSpec>& cxs,
                                                 const Setup& setup)
    {
        auto net = std::make_unique<CNetworkData>();
        net->m_dStep = kDt;
        net->m_types.m_spikingTypes[0].m_dRelFacil = 1.3;
        net->m_types.m_spikingTypes[0].m_dFacilTau = 15;
        for (size_t i = 0; i <= tonic.size(); ++i)
            net->m_editing.AddNeuron(50 + 60 * int(i), 50)->m_dTonicCurrent = i < tonic.size() ? tonic[i] : 0.0;
        for (const CxSpec& c : cxs)
            net->m_editing.AddConnexion(c.source, c.target)->m_dDelay = c.delay;
        if (setup)
            setup(*net);
        EXPECT_TRUE(net->m_runControl.PrepareRun(false));
        return net;
    }

    // Graded type a transmits between -65 and -45 mV; the connexions listed (by index)
    // take the kinds and types given.
    struct Retyped {
        int k, kind, type;
    };
    static void Retype(CNetworkData& net, std::initializer_list<Retyped> retyped)
    {
        net.m_types.m_nonSpikingTypes[0].m_dPreThreshold = -65;
        net.m_types.m_nonSpikingTypes[0].m_dPreSaturation = -45;
        for (const Retyped& r : retyped) {
            net.m_circuit.m_cxList.At(r.k)->m_nKind = r.kind;
            net.m_circuit.m_cxList.At(r.k)->m_nType = r.type;
        }
    }

    // a steps from its working values, b through the objects.
    void MakePair(const std::vector<double>& tonic, const std::vector<CxSpec>& cxs, const Setup& setup = {})
    {
        a = Network(tonic, cxs, setup);
        b = Network(tonic, cxs, setup);
        networkoracle::StepConnexionsThroughObjects(*b, true);
    }

    void Zap(int n, bool on)
    {
        a->m_circuit.Neuron(n)->m_bZapped = on ? 1 : 0;
        b->m_circuit.Neuron(n)->m_bZapped = on ? 1 : 0;
    }

    // n steps of both; every potential, synaptic record and arriving connexion agrees.
    void StepBoth(int n)
    {
        for (int step = 0; step < n; ++step) {
            ASSERT_TRUE(a->m_runControl.Step());
            ASSERT_TRUE(b->m_runControl.Step());
            for (int i = 0; i < a->m_circuit.NeuronCount() - 1; ++i) {
                ASSERT_EQ(a->m_circuit.Neuron(i)->m_dV, b->m_circuit.Neuron(i)->m_dV)
                    << "neuron " << i << ", step " << step;
                ASSERT_EQ(a->m_runControl.NeuronConductance(i, 0).g, b->m_runControl.NeuronConductance(i, 0).g)
                    << "neuron " << i;
                spikes += a->m_runControl.SpikedInStep(i) ? 1 : 0;
            }
            const auto arrivedA = a->m_runControl.StepActiveConnexions();
            const auto arrivedB = b->m_runControl.StepActiveConnexions();
            ASSERT_EQ(arrivedA.size(), arrivedB.size()) << "step " << step;
            for (size_t k = 0; k < arrivedA.size(); ++k)
                ASSERT_EQ(a->m_circuit.m_cxList.IndexOf(arrivedA[k]), b->m_circuit.m_cxList.IndexOf(arrivedB[k]))
                    << "step " << step;
            arrivals += int(arrivedA.size());
        }
    }

    // A pause with a type edited (that changes nothing), after which a's working values
    // are given back as the file takes them: both networks' queues, facilitation and
    // learning agree (SameConnexions).
    size_t Pause(const std::function<void(CNetworkData&)>& edit = nullptr)
    {
        for (CNetworkData* net : {a.get(), b.get()}) {
            if (edit)
                edit(*net);
            net->m_runControl.Edited(NetworkEdit::Type(CX_SPIKING, 0));
        }
        a->m_runState.GiveBackConnexions();
        return SameConnexions();
    }

    // Both networks' connexion objects hold the same queues, facilitation and learning;
    // the most spikes in transit on one.
    size_t SameConnexions()
    {
        size_t most = 0;
        EXPECT_EQ(a->m_circuit.m_cxList.GetSize(), b->m_circuit.m_cxList.GetSize());
        for (int k = 0; k < a->m_circuit.m_cxList.GetSize(); ++k) {
            CNetworkConnexion& x = *a->m_circuit.m_cxList.At(k);
            CNetworkConnexion& y = *b->m_circuit.m_cxList.At(k);
            EXPECT_EQ(x.m_dFacilitated, y.m_dFacilitated) << k;
            EXPECT_EQ(x.m_dLearnedCond, y.m_dLearnedCond) << k;
            EXPECT_EQ(x.m_dForgettingClock, y.m_dForgettingClock) << k;
            EXPECT_EQ(x.m_dTransmitter, y.m_dTransmitter) << k;
            EXPECT_EQ(x.m_learningQueue.size(), y.m_learningQueue.size()) << k;
            for (size_t i = 0; i < x.m_learningQueue.size() && i < y.m_learningQueue.size(); ++i)
                EXPECT_EQ(x.m_learningQueue[i], y.m_learningQueue[i]) << k << ' ' << i;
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

// Connexions 1, 3, 7 and 9 of kFans of type e, which facilitates, learns and forgets.
void HebbianFans(CNetworkData& net)
{
    CNetworkSpikingSynapse& e = net.m_types.m_spikingTypes[4];
    e.m_dForgetWindow = 40;
    e.m_dAugFactor = 2;
    e.m_dLearnInc = 0.3;
    e.m_dRelFacil = 1.2;
    e.m_dFacilTau = 10;
    for (const int k : {1, 3, 7, 9})
        net.m_circuit.m_cxList.At(k)->m_nType = 4;
}

// One source reaches its targets after four different delays, two of them onto one
// target in the same step, listed out of source order; neuron 4 fires onto nothing.
const std::vector<double> kTonic = {0.7, 0.55, 0.6, 0.0, 0.8};
const std::vector<CxSpec> kFans = {
    {1, 0, 0.5}, {0, 1, 0.1}, {0, 2, 0.5}, {0, 3, 2.0}, {2, 3, 1.0}, {0, 3, 5.0},
    {0, 3, 2.0}, {0, 1, 0.5}, {1, 3, 2.0}, {2, 1, 0.3}, {3, 0, 1.0}, {0, 2, 0.5},
};

TEST_P(NetworkCxRunTest, DifferentDelaysFromOneSourceArriveAsThroughTheObjects)
{
    MakePair(kTonic, kFans);
    StepBoth(4000);
    EXPECT_GT(spikes, 150);
    EXPECT_GT(arrivals, 600);
    EXPECT_GT(Pause(), 0u);
}

// Pauses in which the queues go back into the connexions and come again from them, with
// spikes in transit and facilitation kept, under a new conductance of the type too.
TEST_P(NetworkCxRunTest, PausesGiveTheQueuesBackAndTakeThemAgain)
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
TEST_P(NetworkCxRunTest, ADelayEditedInAPauseKeepsItsSpikesInTransit)
{
    MakePair(kTonic, kFans);
    StepBoth(703);
    ASSERT_GT(Pause([](CNetworkData& net) { net.m_circuit.m_cxList.At(3)->m_dDelay = 0.7; }), 0u);
    StepBoth(1500);
    Pause([](CNetworkData& net) { net.m_circuit.m_cxList.At(5)->m_dDelay = 9.0; });
    StepBoth(1500);
    EXPECT_GT(arrivals, 500);
}

// Connexions deleted in a pause with spikes in transit: the others keep theirs.
TEST_P(NetworkCxRunTest, AConnexionDeletedInAPauseLeavesTheOthersSpikes)
{
    MakePair(kTonic, kFans);
    StepBoth(811);
    for (CNetworkData* net : {a.get(), b.get()}) {
        net->m_circuit.m_cxList.RemoveAt(6);
        net->m_circuit.m_cxList.RemoveAt(0);
    }
    StepBoth(1500);
    EXPECT_GT(Pause(), 0u);
    StepBoth(300);
    EXPECT_GT(arrivals, 400);
}

// A connexion's target and gain changed in place in a pause, as the connexion window
// does: the next steps deliver to the new target with the new gain, the spikes in
// transit kept.
TEST_P(NetworkCxRunTest, AConnexionChangedInPlaceInAPauseTakesItsNewEndAndGain)
{
    MakePair(kTonic, kFans);
    StepBoth(703);
    for (CNetworkData* net : {a.get(), b.get()}) {
        CNetworkConnexion& cx = *net->m_circuit.m_cxList.At(2);
        cx.m_nTarget = 3;
        cx.m_dGain = 2.5;
        net->m_runControl.Edited({NetworkEdit::kConnexions});
    }
    StepBoth(1500);
    EXPECT_GT(Pause(), 0u);
    EXPECT_GT(arrivals, 400);
}

// A source that fires every few steps onto a delay of 200 ms (2000 steps): more than
// sixty spikes in transit at once, twice what its first ring holds.
TEST_P(NetworkCxRunTest, DelaysLongerThanTheFirstRingOfSpikes)
{
    MakePair({1.5, 0.0, 0.4}, {{0, 1, 200.0}, {0, 2, 0.2}, {0, 1, 3.0}, {2, 1, 200.0}});
    StepBoth(2500);
    EXPECT_GT(Pause(), 64u);
    StepBoth(2500);
    EXPECT_GT(Pause(), 64u);
    EXPECT_GT(arrivals, 200);
}

// Neurons zapped and unzapped with spikes in transit: the connexions they touch wait,
// the others step on, every one from the working values (none given back to its object
// for the zap), as through the objects; a pause while zapped gives the waiting queues
// back and takes them again.
TEST_P(NetworkCxRunTest, ZappedNeuronsLeaveTheConnexionsOnTheWorkingValues)
{
    MakePair(kTonic, kFans);
    const size_t connexions = size_t(a->m_circuit.m_cxList.GetSize());
    StepBoth(703);
    size_t waiting = 0;
    for (const int n : {0, 3, 1}) {
        Zap(n, true);
        StepBoth(97);
        EXPECT_EQ(a->m_runControl.ConnexionsFromRecords(), connexions) << "neuron " << n << " zapped";
        waiting += Pause();
        StepBoth(211);
        Zap(n, false);
        StepBoth(389);
        EXPECT_EQ(a->m_runControl.ConnexionsFromRecords(), connexions);
    }
    Zap(2, true);
    Zap(0, true);
    StepBoth(150);
    Zap(2, false);
    StepBoth(150);
    Zap(0, false);
    StepBoth(1000);
    EXPECT_GT(waiting, 3u);
    EXPECT_GT(Pause(), 0u);
    EXPECT_GT(arrivals, 900);
}

// Hebbian connexions that facilitate, learn and forget step from the working values as
// through their objects, across pauses, a zap and a frozen memory; the Hebbian memory's
// list reads the strengths learned so far in the middle of a run.
TEST_P(NetworkCxRunTest, HebbianConnexionsLearnFromTheWorkingValuesAsThroughTheObjects)
{
    MakePair(kTonic, kFans, HebbianFans);
    const QString unlearned = a->HebbMemory().Text();
    StepBoth(900);
    EXPECT_EQ(a->m_runControl.ConnexionsFromRecords(), size_t(a->m_circuit.m_cxList.GetSize()));
    const QString learned = b->HebbMemory().Text();
    EXPECT_NE(learned, unlearned);
    EXPECT_EQ(a->HebbMemory().Text(), learned);
    Zap(1, true);
    StepBoth(150);
    EXPECT_GT(Pause(), 0u);
    StepBoth(100);
    Zap(1, false);
    for (CNetworkData* net : {a.get(), b.get()})
        net->m_params.m_bFreezeMemory = 1;
    StepBoth(300);
    for (CNetworkData* net : {a.get(), b.get()})
        net->m_params.m_bFreezeMemory = 0;
    StepBoth(1500);
    EXPECT_EQ(a->HebbMemory().Text(), b->HebbMemory().Text());
    StepBoth(500);
    Pause();
    EXPECT_GT(arrivals, 1000);
}

// Edits of every kind in a pause leave the connexions' objects as the run found them: the
// run alone holds what the Hebbian ones have learned, the facilitation and the spikes in
// transit, and goes on from them as the uninterrupted run (or, for a circuit edited in
// both, as through the objects) does. They reach the objects when the file, the clipboard
// or the memory's commands take them (GiveBackConnexions).
TEST_P(NetworkCxRunTest, EditsInAPauseLeaveTheWorkingValuesWithTheRunUntilGivenBack)
{
    struct Case {
        const char* what;
        bool both; // the edit changes the circuit: b takes it too
        void (*edit)(CNetworkData& net);
    };
    const Case cases[] = {
        {"every type, unchanged", false,
         [](CNetworkData& net) { net.m_runControl.Edited(NetworkEdit::Type(CX_SPIKING, -1)); }},
        {"a neuron resized", true,
         [](CNetworkData& net) {
             net.m_circuit.Neuron(3)->m_dDiameter *= 1.2;
             net.m_runControl.Edited({NetworkEdit::kNeurons});
         }},
        {"a connexion drawn", true,
         [](CNetworkData& net) {
             net.m_editing.AddConnexion(2, 5)->m_dDelay = 1.0;
             net.m_runControl.Edited({NetworkEdit::kConnexions});
         }},
        {"a connexion deleted", true,
         [](CNetworkData& net) {
             net.m_circuit.m_cxList.RemoveAt(6);
             net.m_runControl.Edited({NetworkEdit::kConnexions});
         }},
        // Its object starts as the preparation starts it; its spikes in transit stay the
        // run's.
        {"a connexion retyped in place", true,
         [](CNetworkData& net) {
             CNetworkConnexion& cx = *net.m_circuit.m_cxList.At(5);
             cx.m_nType = 4;
             cx.SettingsEdited(true);
             net.m_runControl.Edited({NetworkEdit::kConnexions});
         }},
        // Its window's edit: the run's forgetting starts afresh, as its object's does.
        {"a Hebbian connexion's gain edited in its window", true,
         [](CNetworkData& net) {
             CNetworkConnexion& cx = *net.m_circuit.m_cxList.At(3);
             cx.m_dGain *= 1.25;
             cx.SettingsEdited(false);
             net.m_runControl.Edited(NetworkEdit::ConnexionSettings(cx));
         }},
        {"a neuron resized, then its connexions' type strengthened", true,
         [](CNetworkData& net) {
             net.m_circuit.Neuron(1)->m_dDiameter *= 0.8;
             net.m_runControl.Edited({NetworkEdit::kNeurons});
             net.m_types.m_spikingTypes[0].m_dMaxG *= 1.5;
             net.m_runControl.Edited(NetworkEdit::Type(CX_SPIKING, 0));
         }},
    };
    struct Start {
        int type;
        double learned, facilitated, clock;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakePair(kTonic, kFans, HebbianFans);
        std::map<const CNetworkConnexion*, Start> start;
        for (int k = 0; k < a->m_circuit.m_cxList.GetSize(); ++k) {
            const CNetworkConnexion& cx = *a->m_circuit.m_cxList.At(k);
            start[&cx] = {cx.m_nType, cx.m_dLearnedCond, cx.m_dFacilitated, cx.m_dForgettingClock};
        }
        StepBoth(900);
        size_t inTransit = 0; // b's objects hold its run's
        for (int k = 0; k < b->m_circuit.m_cxList.GetSize(); ++k)
            inTransit += b->m_circuit.m_cxList.At(k)->m_spikeQueue.size();
        EXPECT_GT(inTransit, 0u);
        EXPECT_GT(b->m_circuit.m_cxList.At(5)->m_spikeQueue.size(), 0u); // the one retyped
        c.edit(*a);
        if (c.both)
            c.edit(*b);
        for (int k = 0; k < a->m_circuit.m_cxList.GetSize(); ++k) {
            const CNetworkConnexion& cx = *a->m_circuit.m_cxList.At(k);
            const auto found = start.find(&cx);
            if (found == start.end())
                continue; // the one drawn
            if (cx.m_nType == found->second.type) {
                EXPECT_EQ(cx.m_dLearnedCond, found->second.learned) << k;
                EXPECT_EQ(cx.m_dFacilitated, found->second.facilitated) << k;
                EXPECT_EQ(cx.m_dForgettingClock, found->second.clock) << k;
            }
            EXPECT_TRUE(cx.m_spikeQueue.empty()) << k;
            EXPECT_TRUE(cx.m_learningQueue.empty()) << k;
        }
        StepBoth(300);
        // Given back, the objects hold what the run has learned, and so do b's, which
        // step through them.
        a->m_runState.GiveBackConnexions();
        EXPECT_GT(SameConnexions(), 0u);
        int learned = 0;
        for (int k = 0; k < a->m_circuit.m_cxList.GetSize(); ++k) {
            const CNetworkConnexion& cx = *a->m_circuit.m_cxList.At(k);
            if (const auto found = start.find(&cx); found != start.end() && cx.m_nType == 4)
                learned += cx.m_dLearnedCond != found->second.learned ? 1 : 0;
        }
        EXPECT_GT(learned, 0);
        StepBoth(300);
    }
}

// A Hebbian connexion's window changes it in a pause: its forgetting starts afresh in the
// run as in the object stepped for comparison, from the next step on.
TEST_P(NetworkCxRunTest, AConnexionEditedInItsWindowForgetsAfreshInTheRun)
{
    MakePair(kTonic, kFans, HebbianFans);
    StepBoth(900);
    for (CNetworkData* net : {a.get(), b.get()}) {
        CNetworkConnexion& cx = *net->m_circuit.m_cxList.At(3);
        cx.m_dGain *= 1.25;
        cx.SettingsEdited(false);
        net->m_runControl.Edited(NetworkEdit::ConnexionSettings(cx));
    }
    StepBoth(1);
    a->m_runState.GiveBackConnexions();
    EXPECT_GT(SameConnexions(), 0u);
    EXPECT_GT(a->m_circuit.m_cxList.At(3)->m_dForgettingClock, 0.0);
    EXPECT_LT(a->m_circuit.m_cxList.At(3)->m_dForgettingClock, 2 * a->m_dStep);
}

// The value a Hebbian connexion's symbol is shaded by follows what it learns during the
// run: its conductance as it stands (the strength learned, less what the forgetting
// window has taken since the last learning unless the memory is frozen, with the drugs
// on its type) per its target's area factor; read from the run's working values and
// again from the connexions given back, against the strengths given back.
TEST_P(NetworkCxRunTest, HebbianDisplayValuesFollowWhatTheConnexionsLearn)
{
    const struct {
        bool forget, frozen;
        double drug;
    } cases[] = {{false, false, 1.0}, {true, false, 1.0}, {true, false, 0.5}, {true, true, 0.25}};
    for (const auto& c : cases) {
        auto net = Network(kTonic, kFans, [&c](CNetworkData& n) {
            CNetworkSpikingSynapse& e = n.m_types.m_spikingTypes[4];
            e.m_bAllowForget = c.forget ? 1 : 0;
            e.m_dForgetWindow = 40;
            e.m_dAugFactor = 1;
            e.m_dLearnInc = 0.3;
            for (int k = 0; k < n.m_circuit.m_cxList.GetSize(); ++k)
                n.m_circuit.m_cxList.At(k)->m_nType = 4;
        });
        const double gmax = net->m_types.m_spikingTypes[4].m_dMaxG;
        for (int k = 0; k < net->m_circuit.m_cxList.GetSize(); ++k)
            EXPECT_NEAR(net->m_circuit.m_cxList.At(k)->m_dHebbDisplay, gmax, 1e-12 * gmax) << "as the run starts";
        net->m_params.m_bFreezeMemory = c.frozen ? 1 : 0;
        net->m_types.m_spikingTypes[4].m_dDrugFactor = c.drug;
        for (int step = 0; step < 900; ++step)
            ASSERT_TRUE(net->m_runControl.Step());
        EXPECT_TRUE(net->m_runState.UpdateHebbianDisplays());
        std::vector<double> shown;
        for (int k = 0; k < net->m_circuit.m_cxList.GetSize(); ++k)
            shown.push_back(net->m_circuit.m_cxList.At(k)->m_dHebbDisplay);
        // An edit in the pause leaves what was learned with the run, and the shades with it.
        net->m_runControl.Edited(NetworkEdit::Type(CX_SPIKING, 7));
        EXPECT_FALSE(net->m_runState.UpdateHebbianDisplays()) << "the same from what the run holds";
        net->m_runState.GiveBackConnexions();
        EXPECT_FALSE(net->m_runState.UpdateHebbianDisplays()) << "the same from the objects";
        int learned = 0;
        for (int k = 0; k < net->m_circuit.m_cxList.GetSize(); ++k) {
            const CNetworkConnexion& cx = *net->m_circuit.m_cxList.At(k);
            const double area = net->m_circuit.Neuron(cx.m_nTarget)->m_dArea;
            const double baseline = area * gmax;
            const double start = cx.m_dStartCond;
            double kept = 1.0; // of the strength learned, what forgetting leaves
            if (c.forget && !c.frozen) {
                const double t = cx.m_dForgettingClock;
                kept = t >= 40 ? baseline / start : (start - (start - baseline) * t / 40) / start;
            }
            const double expected = cx.m_dLearnedCond * kept * c.drug / area;
            EXPECT_NEAR(shown[size_t(k)], expected, 1e-12 * expected) << k;
            EXPECT_EQ(cx.m_dHebbDisplay, shown[size_t(k)]) << k;
            learned += cx.m_dLearnedCond > baseline * (1 + 1e-9) ? 1 : 0;
        }
        if (c.frozen)
            EXPECT_EQ(learned, 0);
        else
            EXPECT_GT(learned, 0);
    }
}

// Connexions copied during a run (the selection duplicated) take what their originals have
// learned so far, not what the objects held at the last give-back.
TEST_P(NetworkCxRunTest, ConnexionsDuplicatedDuringARunTakeWhatTheOriginalsHaveLearned)
{
    MakePair(kTonic, kFans, [](CNetworkData& net) {
        CNetworkSpikingSynapse& e = net.m_types.m_spikingTypes[4];
        e.m_dAugFactor = 2;
        e.m_dLearnInc = 0.3;
        for (int k = 0; k < net.m_circuit.m_cxList.GetSize(); ++k)
            net.m_circuit.m_cxList.At(k)->m_nType = 4;
    });
    a->m_runState.GiveBackConnexions(); // the objects as the run starts
    std::vector<double> start;
    for (int k = 0; k < a->m_circuit.m_cxList.GetSize(); ++k)
        start.push_back(a->m_circuit.m_cxList.At(k)->m_dLearnedCond);
    StepBoth(900);
    const int before = a->m_circuit.m_cxList.GetSize();
    for (int i = 0; i < a->m_circuit.NeuronCount(); ++i)
        a->m_circuit.Neuron(i)->selected = true;
    ASSERT_TRUE(a->m_editing.DuplicateSelection(CPoint(900, 900)));
    ASSERT_EQ(a->m_circuit.m_cxList.GetSize(), 2 * before);
    a->m_runState.GiveBackConnexions(); // the originals as the run holds them
    int learned = 0;
    for (int k = 0; k < before; ++k) {
        const CNetworkConnexion& original = *a->m_circuit.m_cxList.At(k);
        const CNetworkConnexion& copy = *a->m_circuit.m_cxList.At(before + k);
        EXPECT_EQ(copy.m_dLearnedCond, original.m_dLearnedCond) << k;
        EXPECT_EQ(copy.m_learningQueue.size(), original.m_learningQueue.size()) << k;
        learned += original.m_dLearnedCond != start[size_t(k)] ? 1 : 0;
    }
    EXPECT_GT(learned, 0);
}

// Connexions of every kind that a released neuromodulator scales (plain spiking ones in
// their groups, Hebbian, graded and electrical ones alone) step from the working values
// as through their objects, across pauses and a zap of a releasing neuron.
TEST_P(NetworkCxRunTest, ModulatedConnexionsOfEveryKindStepFromTheWorkingValuesAsThroughTheObjects)
{
    MakePair(kTonic, kFans, [](CNetworkData& net) {
        CNetworkNeuromodSynapse& mod = net.m_types.m_neuromodTypes[0];
        mod.m_bDoubleExp = 0;
        mod.m_dDecayTau = 30;
        mod.m_strSpikingTargets = QStringLiteral("ae");
        mod.m_strNonSpikingTargets = QStringLiteral("a");
        mod.m_strElectricalTargets = QStringLiteral("a");
        for (const int source : {0, 2}) {
            auto marker = std::make_unique<CNetworkNeuromodUI>();
            marker->m_pNeuron = net.m_circuit.Neuron(source);
            marker->m_nModulator = 0;
            net.m_circuit.m_neuromodMarkers.Add(std::move(marker));
        }
        net.m_types.m_spikingTypes[4].m_dLearnInc = 0.3;
        Retype(net, {{3, CX_SPIKING, 4}, {7, CX_SPIKING, 4}, {4, CX_NONSPIKING, 0}, {10, CX_ELECTRICAL, 0}});
    });
    StepBoth(600);
    EXPECT_EQ(a->m_runControl.ConnexionsFromRecords(), size_t(a->m_circuit.m_cxList.GetSize()));
    EXPECT_GT(a->m_types.m_neuromodTypes[0].m_dMultiplier, 1.0); // released, and acting
    Pause();
    Zap(0, true);
    StepBoth(200);
    Pause();
    Zap(0, false);
    StepBoth(600);
    Pause();
    EXPECT_GT(arrivals, 500);
}

// Graded connexions, one of them binding its transmitter in stages, and electrical ones
// step from the working values as through their objects, across pauses and zaps.
TEST_P(NetworkCxRunTest, GradedAndElectricalConnexionsStepFromTheWorkingValuesAsThroughTheObjects)
{
    MakePair(kTonic, kFans, [](CNetworkData& net) {
        CNetworkNonSpikingSynapse& staged = net.m_types.m_nonSpikingTypes[1];
        staged.m_dPreThreshold = -65;
        staged.m_dPreSaturation = -45;
        staged.m_nModelType = 1;
        staged.m_dMaxRelease = 1;
        staged.m_dClearance = 5;
        staged.m_dBindingSlope = 0.05;
        Retype(net, {{2, CX_NONSPIKING, 1}, {4, CX_NONSPIKING, 0}, {8, CX_ELECTRICAL, 0}, {10, CX_ELECTRICAL, 0}});
    });
    StepBoth(700);
    EXPECT_EQ(a->m_runControl.ConnexionsFromRecords(), size_t(a->m_circuit.m_cxList.GetSize()));
    Pause();
    EXPECT_NE(a->m_circuit.m_cxList.At(2)->m_dTransmitter, 0.0);
    StepBoth(300);
    Zap(2, true);
    StepBoth(200);
    Pause();
    Zap(2, false);
    StepBoth(800);
    Pause();
    EXPECT_GT(spikes, 100);
}

AXONETTA_ON_EVERY_RUN_BRANCH(NetworkCxRunTest);

} // namespace
} // namespace networktest
