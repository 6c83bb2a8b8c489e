// Integrate-and-fire neurons step from their records four at a time where four quiet ones
// (no input through the neuron, at most their one input type active) follow each other,
// one at a time elsewhere. Mixed among them: neurons with two input types, an
// electrical connexion, a zapped neuron, one without any conductance, a refractory
// period running out; then TTX, Cd and an external current. Every value a step shows is
// the neuron's own step's (the oracle's), bit for bit, and a potential that no sample can
// hold stops both runs at the same step.
#include "NetworkTestSupport.h"
#include "network_oracle/NeuronStepOracle.h"

#include <QString>

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace networktest::fourstep {
namespace {

constexpr int kNeurons = 23; // five fours and three alone, less where a four breaks

std::uint64_t Bits(double x)
{
    return std::bit_cast<std::uint64_t>(x);
}

// Neurons fire at rates spread by their tonic currents into random targets of type a
// (facilitating); neurons 6 and 13 also take type b (inhibitory), 9 and 10 are joined
// electrically, 17 has no leak and nothing reaching it (no conductance at all). With
// mixedTypes, the connexions into the odd-numbered neurons below 12 and into those from
// 18 on are of type c (another equilibrium), so that the lanes of a four take different
// types, or all type c.
std::unique_ptr<CNetworkData> Network(double tonicOf20, bool mixedTypes = false)
{
    auto net = std::make_unique<CNetworkData>();
    net->m_dStep = 0.05;
    net->m_types.m_spikingTypes[0].m_dRelFacil = 1.5;
    for (int i = 0; i < kNeurons; ++i) {
        CNetworkNeuron& n = *net->m_editing.AddNeuron(50 + 40 * i, 50);
        n.m_dTonicCurrent = i == 20 ? tonicOf20 : 0.2 + 0.03 * (i % 7);
        if (i == 17)
            for (double* values : {n.m_dWorking, n.m_dMean, n.m_dVaried})
                values[CBaseNeuron::kLeakG] = 0;
    }
    std::mt19937 engine(11);
    std::uniform_int_distribution<int> pick(0, kNeurons - 1);
    for (int i = 0; i < kNeurons; ++i)
        for (int c = 0; c < 4; ++c)
            if (const int target = pick(engine); target != 17) {
                CNetworkConnexion& cx = *net->m_editing.AddConnexion(i, target);
                cx.m_dDelay = 0.5 + 0.25 * c;
                if (mixedTypes && ((target < 12 && target % 2) || target >= 18))
                    cx.m_nType = 2;
            }
    for (const int target : {6, 13})
        net->m_editing.AddConnexion(target == 6 ? 2 : 19, target)->m_nType = 1;
    net->m_editing.AddConnexion(9, 10)->m_nKind = CX_ELECTRICAL;
    EXPECT_TRUE(net->m_runControl.PrepareRun(false));
    return net;
}

// What changes before a step: each case's change at its step.
struct Change {
    int step;
    void (*apply)(CNetworkData& net, int step);
};

// Steps a from the records and b through the neurons' own steps, with the changes; true
// when both ran every step, false when both stopped at the same one.
bool StepBoth(CNetworkData& a, CNetworkData& b, int steps, const std::vector<Change>& changes, int& spikes)
{
    networkoracle::StepNeuronsThroughObjects(b, true);
    for (int step = 0; step < steps; ++step) {
        for (const Change& c : changes)
            if (c.step <= step) {
                c.apply(a, step);
                c.apply(b, step);
            }
        const bool ranA = a.m_runControl.Step(), ranB = b.m_runControl.Step();
        EXPECT_EQ(ranA, ranB) << "step " << step;
        if (!ranA || !ranB)
            return false;
        for (int i = 0; i < kNeurons; ++i) {
            const CNetworkNeuron& p = *a.m_circuit.Neuron(i);
            const CNetworkNeuron& q = *b.m_circuit.Neuron(i);
            const NeuronValuePairs common = NeuronValuesOfBoth(a, b, i);
            const std::array<double, 2> ownValues[] = {
                {p.m_dAhpCurrent, q.m_dAhpCurrent}, {p.m_dGAhp, q.m_dGAhp},
                {p.m_dTheta, q.m_dTheta},           {p.m_dRefractoryCountdown, q.m_dRefractoryCountdown},
                {p.m_dExtCurrent, q.m_dExtCurrent},
            };
            std::vector<std::array<double, 2>> shown(common.begin(), common.end());
            shown.insert(shown.end(), std::begin(ownValues), std::end(ownValues));
            for (size_t k = 0; k < shown.size(); ++k)
                if (Bits(shown[k][0]) != Bits(shown[k][1])) {
                    ADD_FAILURE() << "value " << k << " of neuron " << i << " at step " << step << ": " << shown[k][0]
                                  << ", its own step " << shown[k][1];
                    return false;
                }
            EXPECT_EQ(p.m_bSpiked, q.m_bSpiked) << "neuron " << i << ", step " << step;
            spikes += a.m_runControl.SpikedInStep(i) ? 1 : 0;
        }
    }
    return true;
}

class NetworkFourStepTest : public MembraneTest, public OnRunBranch {};

TEST_P(NetworkFourStepTest, FoursOfQuietNeuronsStepAsEachNeuronsOwnStep)
{
    const auto zap5 = [](CNetworkData& net, int step) {
        net.m_circuit.Neuron(5)->m_bZapped = step >= 300 && step < 700 ? 1 : 0;
    };
    const auto ttx = [](CNetworkData& net, int step) {
        net.m_params.m_ttx.applied = step < 1500 ? 1 : 0;
        net.m_runControl.ResolveDrugBlockLists();
    };
    const auto cd = [](CNetworkData& net, int step) {
        net.m_params.m_cd.applied = step < 2100 ? 1 : 0;
        net.m_runControl.ResolveDrugBlockLists();
    };
    const auto current = [](CNetworkData& net, int step) {
        for (int i = 0; i < kNeurons; i += 3)
            net.m_circuit.Neuron(i)->m_dExtCurrent = 0.05 * ((step + i) % 5) - 0.1;
    };
    const struct {
        const char* what;
        std::vector<Change> changes;
    } cases[] = {
        {"as built", {}},
        {"neuron 5 zapped for a while", {{0, zap5}}},
        {"TTX from step 1000 to 1500", {{1000, ttx}}},
        {"Cd from step 1800 to 2100", {{1800, cd}}},
        {"an external current into every third neuron", {{0, current}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = Network(0.25);
        auto b = Network(0.25);
        int spikes = 0;
        EXPECT_TRUE(StepBoth(*a, *b, 2500, c.changes, spikes));
        EXPECT_EQ(a->m_runControl.NeuronsFromRecords(), size_t(kNeurons));
        EXPECT_GT(spikes, 500); // inputs arrive and decay back to none, refractory periods run out
    }
}

TEST_P(NetworkFourStepTest, FoursOfNeuronsOfDifferentInputTypesStepAsEachNeuronsOwnStep)
{
    auto a = Network(0.25, true);
    auto b = Network(0.25, true);
    int spikes = 0;
    EXPECT_TRUE(StepBoth(*a, *b, 2500, {}, spikes));
    EXPECT_GT(spikes, 100);
}

TEST_P(NetworkFourStepTest, APotentialNoSampleCanHoldStopsTheRunAtTheSameStep)
{
    const QString told = QStringLiteral("The calculation has generated an impossible membrane potential "
                                        "(not-a-number).\nMaybe try reducing the integration step size (or make "
                                        "model more realistic).");
    ui.ExpectMessage(told); // by each run
    ui.ExpectMessage(told);
    auto a = Network(1e42);
    auto b = Network(1e42);
    int spikes = 0;
    EXPECT_FALSE(StepBoth(*a, *b, 100, {}, spikes));
}

AXONETTA_ON_EVERY_RUN_BRANCH(NetworkFourStepTest);

} // namespace
} // namespace networktest::fourstep
