// A neuron that receives excitation and inhibition (spiking connexions of several types,
// one of them a double exponential) steps from its record as from its object, bit for
// bit: the integrate-and-fire and the HH-type ones alike.
#include "NetworkTestSupport.h"
#include "network_oracle/NeuronStepOracle.h"

#include "models/network/core/NetworkData.h"

#include <bit>
#include <cstdint>
#include <memory>

namespace networktest::mixedinput {
namespace {

// Builds the same six-neuron network twice, sets one copy to step its neurons through their
// objects, and steps both 4000 times in lockstep. After each step the potentials, displayed
// values, spike marks and conductances by type must agree, so a difference is reported at the step
// where it first shows. Tallies kept on the way prove that the run had spikes, inhibition and the
// slow input to compare. Both runs are then ended and the conductances held by the neurons
// themselves are compared.
constexpr int kNeurons = 6; // 0-3 integrate-and-fire, 4-5 HH-type
constexpr int kTypes = 3;   // excitation, inhibition, a slow double-exponential excitation

// Comparing bit patterns is stricter than ==: 0.0 and -0.0 differ here, while two NaNs with the
// same bits agree.
std::uint64_t Bits(double x)
{
    return std::bit_cast<std::uint64_t>(x);
}

void MakeHHType(CNetworkNeuron& n)
{
    n.m_bIntegrateAndFire = 0;
    n.AddFastNaChannel();
    AddKChannel(n);
}

std::unique_ptr<CNetworkData> Network()
{
    auto net = std::make_unique<CNetworkData>();
    net->m_dStep = 0.05;
    net->m_types.m_spikingTypes[0].m_dEquilibrium = 0;
    net->m_types.m_spikingTypes[1].m_dEquilibrium = -80;
    net->m_types.m_spikingTypes[1].m_dMaxG = 0.3;
    CNetworkSpikingSynapse& slow = net->m_types.m_spikingTypes[2];
    slow.m_dEquilibrium = 0;
    slow.m_bDoubleExp = 1;
    slow.m_dDecayTau = 8;
    for (int i = 0; i < kNeurons; ++i) {
        CNetworkNeuron& n = *net->m_editing.AddNeuron(50 + 60 * i, 50);
        // Neurons 0 to 3 get 0.3, 0.33, 0.36 and 0.39, and 4 and 5 get 0.6 and 0.7, so no two are
        // driven alike.
        n.m_dTonicCurrent = i < 4 ? 0.3 + 0.03 * i : 0.6 + 0.1 * (i - 4);
        if (i >= 4)
            MakeHHType(n);
    }
    const double delays[kTypes] = {0.5, 1.0, 1.5};
    for (int i = 0; i < kNeurons; ++i)
        for (int t = 0; t < kTypes; ++t) {
            // The offsets 1 to 3 stay below kNeurons, so no neuron joins itself and each receives
            // one connexion of each type: neuron 4 reaches 5, 0 and 1 with types 0, 1 and 2.
            CNetworkConnexion& cx = *net->m_editing.AddConnexion(i, (i + 1 + t) % kNeurons);
            cx.m_nType = t;
            cx.m_dDelay = delays[t];
        }
    // EXPECT, since ASSERT returns without a value and cannot be used in a function that returns
    // one.
    EXPECT_TRUE(net->m_runControl.PrepareRun(false));
    return net;
}

class NetworkMixedInputTest : public testing::Test, public OnRunBranch {};

TEST_P(NetworkMixedInputTest, ExcitedAndInhibitedNeuronsStepFromRecordsAsThroughObjects)
{
    auto a = Network();
    auto b = Network();
    // Comes before the first step, so that b has no step from records behind it.
    networkoracle::StepNeuronsThroughObjects(*b, true);
    int spikes = 0;
    bool inhibited = false, slowArrived = false;
    for (int step = 0; step < 4000; ++step) {
        ASSERT_TRUE(a->m_runControl.Step());
        ASSERT_TRUE(b->m_runControl.Step());
        // These two counts keep the comparison meaningful: if both copies took the same path, the
        // values below would agree whatever the other path did.
        ASSERT_EQ(a->m_runControl.NeuronsFromRecords(), size_t(kNeurons));
        ASSERT_EQ(b->m_runControl.NeuronsFromRecords(), 0u);
        for (int i = 0; i < kNeurons; ++i) {
            const CNetworkNeuron& p = *a->m_circuit.Neuron(i);
            const CNetworkNeuron& q = *b->m_circuit.Neuron(i);
            const double values[][2] = {{p.m_dV, q.m_dV},
                                        {p.m_display.potential, q.m_display.potential},
                                        {p.m_display.synapticCurrent, q.m_display.synapticCurrent},
                                        {p.m_display.synapticConductance, q.m_display.synapticConductance},
                                        {p.m_display.membraneConductance, q.m_display.membraneConductance}};
            for (size_t k = 0; k < std::size(values); ++k)
                ASSERT_EQ(Bits(values[k][0]), Bits(values[k][1]))
                    << "value " << k << ", neuron " << i << ", step " << step;
            ASSERT_EQ(p.m_bSpiked, q.m_bSpiked) << "neuron " << i << ", step " << step;
            for (int t = 0; t < kTypes; ++t)
                ASSERT_EQ(Bits(a->m_runControl.NeuronConductance(i, t).g),
                          Bits(b->m_runControl.NeuronConductance(i, t).g))
                    << "type " << t << ", neuron " << i << ", step " << step;
            spikes += a->m_runControl.SpikedInStep(i) ? 1 : 0;
            // Reading a alone is enough, as the loop above has just matched b's conductances to
            // it.
            inhibited |= a->m_runControl.NeuronConductance(i, 1).g > 0;
            slowArrived |= a->m_runControl.NeuronConductance(i, 2).g > 0;
        }
    }
    EXPECT_GT(spikes, 30); // each spike reaches three neurons, one of each type
    EXPECT_TRUE(inhibited);
    EXPECT_TRUE(slowArrived);
    // At the end of the run the records' conductances go back to the neurons, which go on
    // from them as the objects' run does.
    a->m_runControl.ClearSpikeQueues();
    b->m_runControl.ClearSpikeQueues();
    for (int i = 0; i < kNeurons; ++i)
        for (int t = 0; t < kTypes; ++t) {
            EXPECT_EQ(Bits(a->m_circuit.Neuron(i)->m_cond[t].g), Bits(b->m_circuit.Neuron(i)->m_cond[t].g))
                << i << ", " << t;
            // The rise part is compared only here, not during the steps.
            EXPECT_EQ(Bits(a->m_circuit.Neuron(i)->m_cond[t].rise), Bits(b->m_circuit.Neuron(i)->m_cond[t].rise))
                << i << ", " << t;
            EXPECT_EQ(a->m_circuit.Neuron(i)->m_nCondTypes, b->m_circuit.Neuron(i)->m_nCondTypes) << i;
        }
}

AXONETTA_ON_EVERY_RUN_BRANCH(NetworkMixedInputTest);

} // namespace
} // namespace networktest::mixedinput
