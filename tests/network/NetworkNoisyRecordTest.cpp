// Neurons that draw from the shared engine (noise current, conductance noise, membrane
// noise, spontaneous input, user equations), neurons with the tonic synaptic input of an
// agonist or voltage-dependent spiking input, neurons that release neuromodulators, the
// ends of graded and electrical connexions, neurons with ion pools, HH-type neurons with
// channels of every kind, and neurons beside a compartment link step from their records
// as through their objects, bit for bit, the draws in the same order (the kinds of neuron
// step in list order where they would not keep it otherwise).
#include "NetworkTestSupport.h"
#include "network_oracle/NeuronStepOracle.h"

#include "membrane/UserEquations.h"
#include "models/network/core/NetworkData.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace networktest::noisyrecord {
namespace {

constexpr int kNeurons = 6;
constexpr int kSteps = 3000;
constexpr unsigned kSeed = 20261215;

enum Kinds { kIntegrateAndFire, kHHType, kBoth };

// Noise of every kind on some neurons, spontaneous input at random intervals (of the type
// its connexions also bring) and at regular ones (of another type) on others.
void MakeNoisy(CNetworkNeuron& n, int i)
{
    n.m_bOUCurrent = i % 3 != 2;
    n.m_dOUCurrentSD = 0.2;
    n.m_OU[0].active = i % 2 == 0;
    n.m_OU[1].active = i % 3 == 0;
    n.m_dMembraneNoise = i % 2 == 1 ? 0.8 : 0.0;
    n.m_dSpontInterval[0] = i % 3 == 1 ? 5 : 0;
    n.m_nSpontDist[0] = 1;
    n.m_dSpontInterval[2] = i == 2 ? 3 : 0;
}

void MakeQuiet(CNetworkNeuron& n)
{
    n.m_bOUCurrent = 0;
    n.m_OU[0].active = n.m_OU[1].active = 0;
    n.m_dMembraneNoise = 0;
    std::fill(std::begin(n.m_dSpontInterval), std::end(n.m_dSpontInterval), 0.0);
}

// Six neurons of the kinds (both: HH-type neurons 1 and 4 among integrate-and-fire ones),
// each with excitation and inhibition from two others and noise of its own (every kind of
// noise on some, every neuron some).
std::unique_ptr<CNetworkData> Network(Kinds kinds)
{
    auto net = std::make_unique<CNetworkData>();
    net->m_dStep = 0.05;
    net->m_types.m_spikingTypes[0].m_dEquilibrium = 0;
    net->m_types.m_spikingTypes[1].m_dEquilibrium = -80;
    net->m_types.m_spikingTypes[1].m_dMaxG = 0.3;
    for (int i = 0; i < kNeurons; ++i) // each a copy of the first
        net->m_editing.AddNeuron(50 + 60 * i, 50);
    for (int i = 0; i < kNeurons; ++i) {
        CNetworkNeuron& n = *net->m_circuit.Neuron(i);
        const bool hh = kinds == kHHType || (kinds == kBoth && i % 3 == 1);
        n.m_dTonicCurrent = hh ? 0.5 : 0.3 + 0.03 * i;
        if (hh) {
            n.m_bIntegrateAndFire = 0;
            n.AddFastNaChannel();
            AddKChannel(n);
        }
        MakeNoisy(n, i);
    }
    for (int i = 0; i < kNeurons; ++i)
        for (int t = 0; t < 2; ++t) {
            CNetworkConnexion& cx = *net->m_editing.AddConnexion(i, (i + 1 + 2 * t) % kNeurons);
            cx.m_nType = t;
            cx.m_dDelay = 0.5 + t;
        }
    return net;
}

// A message box would fail the test (a user equation the parser refuses, a value no
// trace can hold).
class NetworkNoisyRecordTest : public MembraneTest, public OnRunBranch {};

struct Sample {
    double v, potential, vNew, synapticCurrent, synapticConductance, membraneConductance, externalCurrent,
        couplingCurrent, caCurrent, naCurrent, ca, na, pumpCurrent;
    std::int32_t spiked;
    bool operator==(const Sample& o) const
    {
        const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
        return bits(v) == bits(o.v) && bits(potential) == bits(o.potential) && bits(vNew) == bits(o.vNew) &&
               bits(synapticCurrent) == bits(o.synapticCurrent) &&
               bits(synapticConductance) == bits(o.synapticConductance) &&
               bits(membraneConductance) == bits(o.membraneConductance) &&
               bits(externalCurrent) == bits(o.externalCurrent) && bits(couplingCurrent) == bits(o.couplingCurrent) &&
               bits(caCurrent) == bits(o.caCurrent) && bits(naCurrent) == bits(o.naCurrent) && bits(ca) == bits(o.ca) &&
               bits(na) == bits(o.na) && bits(pumpCurrent) == bits(o.pumpCurrent) && spiked == o.spiked;
    }
};

struct RunValues {
    std::vector<Sample> samples; // step by step, neuron by neuron
    size_t fromRecords = 0;      // the most neurons that stepped from records
    int spikes = 0;
    std::vector<std::int32_t> spikers; // each step's, in the order the run lists them
};

// The network's run from the seed; neuron 1 is zapped from step 1,000 to 1,500, cadmium
// holds the synapses from step 2,000 to 2,400; edit, if any, changes the network before
// each step.
RunValues RunOf(CNetworkData& net, bool objects, void (*edit)(CNetworkData& net, int step) = nullptr)
{
    networkoracle::StepNeuronsThroughObjects(net, objects);
    SeedRandomDraws(kSeed); // the preparation draws the first random intervals
    EXPECT_TRUE(net.m_runControl.PrepareRun(false));
    RunValues run;
    for (int step = 0; step < kSteps; ++step) {
        net.m_circuit.Neuron(1)->m_bZapped = step >= 1000 && step < 1500;
        if (const std::int32_t cd = step >= 2000 && step < 2400; net.m_params.m_cd.applied != cd) {
            net.m_params.m_cd.applied = cd;
            net.m_runControl.ResolveDrugBlockLists();
        }
        if (edit)
            edit(net, step);
        EXPECT_TRUE(net.m_runControl.Step()) << step;
        run.fromRecords = std::max(run.fromRecords, net.m_runControl.NeuronsFromRecords());
        run.spikers.insert(run.spikers.end(), net.m_runControl.StepSpikers().begin(),
                           net.m_runControl.StepSpikers().end());
        for (int i = 0; i < net.m_circuit.NeuronCount(); ++i) {
            const CNetworkNeuron& n = *net.m_circuit.Neuron(i);
            run.samples.push_back({n.m_dV, n.m_display.potential, n.m_dVNew, n.m_display.synapticCurrent,
                                   n.m_display.synapticConductance, n.m_display.membraneConductance,
                                   n.m_display.externalCurrent, n.m_display.couplingCurrent, n.m_dCaCurrent,
                                   n.m_dNaCurrent, n.m_dCa, n.m_dNa, n.m_dPumpCurrent, n.m_bSpiked});
            run.spikes += net.m_runControl.SpikedInStep(i) ? 1 : 0;
        }
    }
    return run;
}

// The run from records equals the run through objects; the first difference is named.
void ExpectSameRuns(const RunValues& records, const RunValues& objects, int neurons)
{
    ASSERT_EQ(records.samples.size(), objects.samples.size());
    for (size_t k = 0; k < records.samples.size(); ++k)
        ASSERT_TRUE(records.samples[k] == objects.samples[k])
            << "step " << k / size_t(neurons) << ", neuron " << k % size_t(neurons);
    EXPECT_EQ(records.spikes, objects.spikes);
    EXPECT_EQ(records.spikers, objects.spikers);
    EXPECT_GT(records.spikes, 15);
}

// Two networks made alike by make(), the first run from records, the second through
// objects.
struct BothRuns {
    std::unique_ptr<CNetworkData> a, b;
    RunValues records, objects;
};
template <class Make> BothRuns RunBothWays(const Make& make, void (*edit)(CNetworkData& net, int step) = nullptr)
{
    BothRuns both{make(), make(), {}, {}};
    both.records = RunOf(*both.a, false, edit);
    both.objects = RunOf(*both.b, true, edit);
    return both;
}

TEST_P(NetworkNoisyRecordTest, DrawingNeuronsOfOneKindStepFromRecordsWithTheSameDraws)
{
    for (const bool agonist : {false, true})
        for (const Kinds kinds : {kIntegrateAndFire, kHHType}) {
            SCOPED_TRACE(kinds == kHHType ? "HH-type" : "integrate-and-fire");
            SCOPED_TRACE(agonist ? "with an agonist" : "no drug");
            const auto make = [&] {
                auto net = Network(kinds);
                if (agonist) // a tonic synaptic input on every neuron that type a reaches
                    ApplyAgonistOfTypeA(*net, 0.2);
                return net;
            };
            const auto [a, b, records, objects] = RunBothWays(make);
            EXPECT_EQ(records.fromRecords, size_t(kNeurons));
            EXPECT_EQ(objects.fromRecords, 0u);
            EXPECT_EQ(a->m_circuit.Neuron(0)->m_bTonicSpiking, agonist ? 1 : 0);
            ExpectSameRuns(records, objects, kNeurons);
        }
}

// Drawing neurons of two kinds would draw kind by kind, not in the list's order, so
// every neuron steps in list order, each from its record. The ends of a connexion of no
// known kind (which no file holds) step from their records too, the connexion bringing
// them nothing.
TEST_P(NetworkNoisyRecordTest, DrawingNeuronsOfTwoKindsStepInListOrder)
{
    struct Case {
        const char* name;
        Kinds kinds;
        bool unknownKind;
    };
    for (const Case& c :
         {Case{"two kinds", kBoth, false}, Case{"a connexion of no known kind", kIntegrateAndFire, true}}) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CNetworkData> both[2] = {Network(c.kinds), Network(c.kinds)};
        for (const auto& net : both) {
            CNetworkNeuron& quiet = *net->m_editing.AddNeuron(50, 200); // as the last one made, but quiet
            MakeQuiet(quiet);
            net->m_editing.AddConnexion(0, kNeurons);
            if (c.unknownKind)
                net->m_editing.AddConnexion(kNeurons - 1, 1, 3, 0, 0);
        }
        const RunValues records = RunOf(*both[0], false);
        const RunValues objects = RunOf(*both[1], true);
        EXPECT_EQ(records.fromRecords, size_t(kNeurons + 1));
        ExpectSameRuns(records, objects, kNeurons + 1);
    }
}

// A neuron that holds the conductance of a type that none of its connexions brings (as
// after its connexion was deleted during a run) steps from its record, the conductance
// decaying there.
TEST_P(NetworkNoisyRecordTest, AConductanceOfATypeNoConnexionBringsDecaysInTheRecord)
{
    const auto held = [](CNetworkData& net, int step) {
        if (step == 0)
            net.m_circuit.Neuron(2)->ReceiveSpike(5, 0.5);
    };
    const auto [a, b, records, objects] = RunBothWays([] { return Network(kIntegrateAndFire); }, held);
    EXPECT_EQ(records.fromRecords, size_t(kNeurons));
    ExpectSameRuns(records, objects, kNeurons);
    EXPECT_GT(records.samples[2].synapticConductance, 0.4);
    EXPECT_LT(a->m_runControl.NeuronConductance(2, 5).g, 1e-3);
}

// Graded connexions (one of a type that carries calcium) and electrical ones (one
// rectifying) leave their input in the neurons at their ends before the neurons step: the
// ends step from their records as through their objects, bit for bit, quiet or noisy.
TEST_P(NetworkNoisyRecordTest, EndsOfGradedAndElectricalConnexionsStepFromRecords)
{
    const auto network = [](Kinds kinds, bool noisy) {
        auto net = Network(kinds);
        for (int i = 0; i < kNeurons && !noisy; ++i)
            MakeQuiet(*net->m_circuit.Neuron(i));
        net->m_types.m_nonSpikingTypes[1].m_dFracCa = 0.2;
        CNetworkElectricalSynapse& rectifying = net->m_types.m_electricalTypes[1];
        rectifying.m_bRectifying = 1;
        rectifying.m_nTransferFunction = 1;
        rectifying.m_dMidPoint = 5;
        net->m_editing.AddConnexion(0, 2, CX_NONSPIKING, 0, 0);
        net->m_editing.AddConnexion(3, 4, CX_NONSPIKING, 1, 0);
        net->m_editing.AddConnexion(1, 5, CX_ELECTRICAL, 0, 0);
        net->m_editing.AddConnexion(2, 3, CX_ELECTRICAL, 1, 0);
        return net;
    };
    for (const bool noisy : {false, true})
        for (const Kinds kinds : {kIntegrateAndFire, kHHType}) {
            SCOPED_TRACE(kinds == kHHType ? "HH-type" : "integrate-and-fire");
            SCOPED_TRACE(noisy ? "noisy" : "quiet");
            const auto [a, b, records, objects] = RunBothWays([&] { return network(kinds, noisy); });
            EXPECT_EQ(records.fromRecords, size_t(kNeurons));
            ExpectSameRuns(records, objects, kNeurons);
            // The coupling reached both ends of each electrical connexion, as more than a
            // rounding.
            for (const int end : {1, 2, 3, 5}) {
                double most = 0;
                for (size_t k = size_t(end); k < records.samples.size(); k += kNeurons)
                    most = std::max(most, std::abs(records.samples[k].couplingCurrent));
                EXPECT_GT(most, 1e-3) << "neuron " << end;
            }
        }
}

// A voltage-dependent spiking type (its conductance scaled at the target's potential, by
// a ramp, a sigmoid or a user equation that draws random numbers) steps from records as
// through objects, from the start or made so during a run.
TEST_P(NetworkNoisyRecordTest, VoltageDependentInputStepsFromRecords)
{
    struct Case {
        const char* name;
        void (*setUp)(CNetworkData& net);
        void (*edit)(CNetworkData& net, int step);
        size_t fromRecords;
    };
    const Case cases[] = {
        {"ramp and sigmoid",
         [](CNetworkData& net) {
             net.m_types.m_spikingTypes[0].m_bVoltDep = 1;
             net.m_types.m_spikingTypes[1].m_bVoltDep = 1;
             net.m_types.m_spikingTypes[1].m_nDepFunction = 1;
             net.m_types.m_spikingTypes[1].m_dMidPoint = -55;
         },
         nullptr, size_t(kNeurons)},
        {"made voltage-dependent in the run", [](CNetworkData&) {},
         [](CNetworkData& net, int step) { net.m_types.m_spikingTypes[0].m_bVoltDep = step >= 700 && step < 2600; },
         size_t(kNeurons)},
        {"a user equation",
         [](CNetworkData& net) {
             net.m_types.m_spikingTypes[0].m_bVoltDep = 1;
             net.m_types.m_spikingTypes[0].m_nDepFunction = 2;
             net.m_types.m_spikingTypes[0].m_strEquation = QStringLiteral("g * (0.5 + rndu())");
             net.m_types.m_spikingTypes[0].CompileVoltDepEquation();
         },
         nullptr, size_t(kNeurons)},
    };
    for (const Case& c : cases)
        for (const Kinds kinds : {kIntegrateAndFire, kHHType}) {
            SCOPED_TRACE(kinds == kHHType ? "HH-type" : "integrate-and-fire");
            SCOPED_TRACE(c.name);
            const auto make = [&] {
                auto net = Network(kinds);
                c.setUp(*net);
                return net;
            };
            const auto [a, b, records, objects] = RunBothWays(make, c.edit);
            EXPECT_EQ(records.fromRecords, c.fromRecords);
            ExpectSameRuns(records, objects, kNeurons);
        }
}

// Neurons that release a neuromodulator with their spikes (one that strengthens type a
// and the K channels, lasting for 200 ms) step from their records as through their
// objects: each spike releases the same amount, so that the order of the releases in a
// step changes nothing.
TEST_P(NetworkNoisyRecordTest, NeuronsThatReleaseANeuromodulatorStepFromRecords)
{
    const auto network = [](Kinds kinds) {
        auto net = Network(kinds);
        CNetworkNeuromodSynapse& modulator = net->m_types.m_neuromodTypes[0];
        modulator.m_strSpikingTargets = QStringLiteral("a");
        modulator.m_strChannelTargets = QStringLiteral("K");
        modulator.m_dDecayTau = 200;
        modulator.m_bDoubleExp = kinds == kHHType ? 1 : 0;
        for (const int source : {0, 3}) {
            auto marker = std::make_unique<CNetworkNeuromodUI>();
            marker->m_pNeuron = net->m_circuit.Neuron(source);
            marker->m_nModulator = 0;
            net->m_circuit.m_neuromodMarkers.Add(std::move(marker));
        }
        return net;
    };
    for (const Kinds kinds : {kIntegrateAndFire, kHHType}) {
        SCOPED_TRACE(kinds == kHHType ? "HH-type" : "integrate-and-fire");
        const auto [a, b, records, objects] = RunBothWays([&] { return network(kinds); });
        EXPECT_EQ(records.fromRecords, size_t(kNeurons));
        ExpectSameRuns(records, objects, kNeurons);
        EXPECT_GT(a->m_types.m_neuromodTypes[0].m_dMultiplier, 1.05); // released, and lasting
        EXPECT_EQ(a->m_types.m_neuromodTypes[0].m_dMultiplier, b->m_types.m_neuromodTypes[0].m_dMultiplier);
    }
}

// Neurons with ion pools (Ca or Na brought in with each spike by an integrate-and-fire
// neuron, Ca from a spiking type that carries it, the Na pump, a varying Ca equilibrium)
// step from their records as through their objects.
TEST_P(NetworkNoisyRecordTest, NeuronsWithIonPoolsStepFromRecords)
{
    const auto network = [](Kinds kinds) {
        auto net = Network(kinds);
        net->m_types.m_spikingTypes[0].m_dFracCa = 0.1;
        net->m_circuit.Neuron(0)->m_bCaPerSpike = 1;
        net->m_circuit.Neuron(1)->m_bNaPerSpike = 1;
        net->m_circuit.Neuron(2)->m_bVaryECa = 1;
        return net;
    };
    for (const Kinds kinds : {kIntegrateAndFire, kHHType}) {
        SCOPED_TRACE(kinds == kHHType ? "HH-type" : "integrate-and-fire");
        const auto [a, b, records, objects] = RunBothWays([&] { return network(kinds); });
        ExpectSameRuns(records, objects, kNeurons);
        EXPECT_EQ(records.fromRecords, size_t(kNeurons));
        // The pools moved: neuron 1's Na, an integrate-and-fire neuron 0's Ca (the
        // HH-type neurons' Ca pools: ChannelsOfEveryKindStepWithinTheRecords).
        const size_t last = records.samples.size() - kNeurons;
        if (kinds == kIntegrateAndFire) {
            EXPECT_NE(records.samples[last].ca, records.samples[0].ca);
        }
        EXPECT_NE(records.samples[last + 1].na, records.samples[1].na);
    }
}

// The tonic input of agonists (drugs that activate a spiking type carrying Na and a
// graded one carrying Ca), on neurons at the ends of their connexions, steps from the
// records as through the objects.
TEST_P(NetworkNoisyRecordTest, TonicInputOfAgonistsOnPoolsStepsFromRecords)
{
    const auto network = [](Kinds kinds) {
        auto net = Network(kinds);
        CNetworkSpikingSynapse& spiking = net->m_types.m_spikingTypes[0];
        spiking.m_dFracNa = 0.3;
        net->m_types.m_nonSpikingTypes[1].m_dFracCa = 0.2;
        net->m_types.m_nonSpikingTypes[1].m_dMaxG = 0.01;
        net->m_types.m_nonSpikingTypes[1].m_dEquilibrium = -20;
        net->m_editing.AddConnexion(0, 2, CX_NONSPIKING, 1, 0);
        net->m_editing.AddConnexion(3, 4, CX_NONSPIKING, 1, 0);
        ApplyAgonistOfTypeA(*net, 0.2);
        NetworkDrug& graded = net->m_params.m_drugs[1];
        graded.name = QStringLiteral("graded agonist");
        graded.action = NetworkDrug::kActivate;
        graded.strength = 0.5;
        graded.nonSpiking = QStringLiteral("b");
        graded.applied = 1;
        return net;
    };
    for (const Kinds kinds : {kIntegrateAndFire, kHHType}) {
        SCOPED_TRACE(kinds == kHHType ? "HH-type" : "integrate-and-fire");
        const auto [a, b, records, objects] = RunBothWays([&] { return network(kinds); });
        EXPECT_EQ(records.fromRecords, size_t(kNeurons));
        ExpectSameRuns(records, objects, kNeurons);
        EXPECT_EQ(a->m_circuit.Neuron(4)->m_bTonicNonSpiking, 1);
        // The graded agonist's Ca and the spiking one's Na reached neuron 4's currents.
        double most[2] = {};
        for (size_t k = 4; k < records.samples.size(); k += kNeurons) {
            most[0] = std::max(most[0], std::abs(records.samples[k].caCurrent));
            most[1] = std::max(most[1], std::abs(records.samples[k].naCurrent));
        }
        EXPECT_GT(most[0], 1e-4);
        EXPECT_GT(most[1], 1e-4);
    }
}

// Channels that step through their objects within the records' step: one carrying Ca
// into a pool that varies its equilibrium, a GHK channel, gates of other forms (a user
// equation that draws random numbers among them), and every gate in table mode.
TEST_P(NetworkNoisyRecordTest, ChannelsOfEveryKindStepWithinTheRecords)
{
    struct Case {
        const char* name;
        bool tables;
    };
    const auto network = [](Kinds kinds) {
        auto net = Network(kinds);
        for (int i = 0; i < kNeurons; ++i) {
            CNetworkNeuron& n = *net->m_circuit.Neuron(i);
            if (n.m_bIntegrateAndFire)
                continue;
            CVoltDepChan& ca = *AddKChannel(n, "Ca");
            ca.m_dEquilibrium = 120;
            ca.m_dMeanMaxCond = ca.m_dMaxCond = 0.5;
            ca.m_dFractionCa = 1;
            n.m_bVaryECa = 1;
            CVoltDepChan& ghk = *AddKChannel(n, "CaT");
            ghk.m_bUseGHK = 1;
            ghk.m_nGHKValency = 2;
            ghk.m_dGHKPermeability = 0.02;
            CChanGate& sigmoid = *AddKChannel(n, "M")->AddGate();
            sigmoid.m_nForm = CChanGate::kSigmoidInfTau;
            sigmoid.m_dVmid = -50;
            CChanGate& user = *AddKChannel(n, "U")->AddGate();
            user.m_nForm = CChanGate::kUserInfTau;
            user.SetUserEquation3(QStringLiteral("1 / (1 + exp(-(v + 40) / 5)) * (0.8 + 0.2 * rndu())"));
            user.SetUserEquation4(QStringLiteral("2"));
        }
        return net;
    };
    for (const Case& c : {Case{"equations", false}, Case{"tables", true}})
        for (const Kinds kinds : {kHHType, kBoth}) {
            SCOPED_TRACE(kinds == kHHType ? "HH-type" : "both kinds");
            SCOPED_TRACE(c.name);
            GateLookupTables = c.tables ? 1 : 0;
            const auto [a, b, records, objects] = RunBothWays([&] { return network(kinds); });
            GateLookupTables = 0;
            EXPECT_EQ(records.fromRecords, size_t(kNeurons));
            ExpectSameRuns(records, objects, kNeurons);
            const CNetworkNeuron& n = *a->m_circuit.Neuron(1);
            EXPECT_NE(n.m_dCa, n.m_dCaInitial); // the Ca channel filled the pool
            EXPECT_NE(n.m_dGHKCurrent, 0.0);
        }
}

// An integrate-and-fire neuron's channels (a K channel, a GHK one carrying Ca, a gate of
// a user equation) step through it within its record's step; an HH-type neuron without channels
// (which never spikes) steps from its record too.
TEST_P(NetworkNoisyRecordTest, IntegrateAndFireNeuronsWithChannelsAndHHTypeWithoutStepFromRecords)
{
    const auto network = [] {
        auto net = Network(kBoth);
        CNetworkNeuron& withK = *net->m_circuit.Neuron(0);
        AddKChannel(withK)->m_dMeanMaxCond = 2;
        CVoltDepChan& ghk = *AddKChannel(withK, "CaT");
        ghk.m_bUseGHK = 1;
        ghk.m_nGHKValency = 2;
        ghk.m_dGHKPermeability = 0.02;
        ghk.m_dFractionCa = 1; // into the Ca pool
        CChanGate& gate = *AddKChannel(*net->m_circuit.Neuron(2), "U")->AddGate();
        gate.m_nForm = CChanGate::kUserInfTau;
        gate.SetUserEquation3(QStringLiteral("0.1 * rndu()"));
        gate.SetUserEquation4(QStringLiteral("1"));
        CNetworkNeuron& passive = *net->m_circuit.Neuron(4);
        passive.DeleteAllChannels();
        passive.m_dTonicCurrent = 2;
        return net;
    };
    const auto [a, b, records, objects] = RunBothWays(network);
    EXPECT_EQ(records.fromRecords, size_t(kNeurons));
    ExpectSameRuns(records, objects, kNeurons);
    EXPECT_NE(a->m_circuit.Neuron(0)->m_dGHKCurrent, 0.0);
    EXPECT_GT(a->m_circuit.Neuron(0)->Channel(0).m_dConductance, 0.0);
    // The passive neuron went past its trigger level and did not spike.
    double highest = -1e9;
    for (size_t k = 4; k < records.samples.size(); k += kNeurons) {
        highest = std::max(highest, records.samples[k].v);
        ASSERT_EQ(records.samples[k].spiked, 0);
    }
    EXPECT_GT(highest, a->m_circuit.Neuron(4)->m_dSynTriggerLevel);
}

// User equations that may draw random numbers (a voltage dependence of the input, an
// integrate-and-fire neuron's Na pump, an HH-type neuron's gate), in neurons of two kinds
// that are otherwise quiet: the neurons step in list order, so that the draws keep it.
TEST_P(NetworkNoisyRecordTest, UserEquationsInNeuronsOfTwoKindsKeepTheListOrder)
{
    struct Case {
        const char* name;
        void (*setUp)(CNetworkData& net);
    };
    const Case cases[] = {
        {"voltage dependence",
         [](CNetworkData& net) {
             CNetworkSpikingSynapse& type = net.m_types.m_spikingTypes[0];
             type.m_bVoltDep = 1;
             type.m_nDepFunction = 2;
             type.m_strEquation = QStringLiteral("g * (0.5 + rndu())");
             type.CompileVoltDepEquation();
         }},
        {"pump and gate",
         [](CNetworkData& net) {
             CNetworkNeuron& pumped = *net.m_circuit.Neuron(2);
             pumped.m_bNaPerSpike = 1; // the pump runs where Na is tracked
             pumped.m_nPumpType = 2;
             pumped.m_strPumpEqn = QStringLiteral("m * rndu()");
             pumped.CompilePumpEquation();
             CChanGate& gate = *AddKChannel(*net.m_circuit.Neuron(1), "U")->AddGate();
             gate.m_nForm = CChanGate::kUserInfTau;
             gate.SetUserEquation3(QStringLiteral("0.2 * rndu()"));
             gate.SetUserEquation4(QStringLiteral("1"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto make = [&] {
            auto net = Network(kBoth);
            for (int i = 0; i < kNeurons; ++i)
                MakeQuiet(*net->m_circuit.Neuron(i));
            c.setUp(*net);
            return net;
        };
        const auto [a, b, records, objects] = RunBothWays(make);
        EXPECT_EQ(records.fromRecords, size_t(kNeurons));
        ExpectSameRuns(records, objects, kNeurons);
    }
}

// A compartment link joins two neurons' potentials after their steps: the neurons at its
// ends step from their records, their spike tests waiting for the links. A quiet link
// between an HH-type and an integrate-and-fire neuron; a noisy chain of three
// integrate-and-fire neurons, its middle one zapped for a while.
TEST_P(NetworkNoisyRecordTest, NeuronsAtTheEndsOfACompartmentLinkStepFromRecords)
{
    struct Case {
        const char* name;
        Kinds kinds;
        bool noisy;
        std::vector<int> chain;
    };
    const Case cases[] = {{"two kinds", kBoth, false, {4, 5}}, {"a noisy chain", kIntegrateAndFire, true, {0, 1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto network = [&] {
            auto net = Network(c.kinds);
            for (int i = 0; i < kNeurons; ++i) {
                if (!c.noisy)
                    MakeQuiet(*net->m_circuit.Neuron(i));
                else // firing often, so that the ends spike in the same steps as others
                    net->m_circuit.Neuron(i)->m_dTonicCurrent = 6;
            }
            net->m_circuit.m_compartLinks.Assign(c.chain);
            return net;
        };
        const auto [a, b, records, objects] = RunBothWays(network);
        EXPECT_EQ(records.fromRecords, size_t(kNeurons));
        ExpectSameRuns(records, objects, kNeurons);
        // The quiet link holds the potentials together; the ends spiked.
        const size_t last = records.samples.size() - kNeurons;
        if (!c.noisy) {
            EXPECT_NEAR(records.samples[last + size_t(c.chain[0])].v, records.samples[last + size_t(c.chain[1])].v,
                        1.0);
        }
        int endSpikes = 0;
        for (size_t k = 0; k < records.samples.size(); ++k)
            endSpikes += records.samples[k].spiked && std::count(c.chain.begin(), c.chain.end(), int(k % kNeurons));
        EXPECT_GT(endSpikes, 5);
    }
}

AXONETTA_ON_EVERY_RUN_BRANCH(NetworkNoisyRecordTest);

} // namespace
} // namespace networktest::noisyrecord
