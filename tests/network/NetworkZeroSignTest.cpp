// Zeros keep their sign where the dumps show them: a neuron at rest at a leak potential of
// -0 mV, with an electrical connexion that carries no current, shows +0 for every
// current and conductance that is zero, from its record as from the oracle, bit for bit.
// (The step once added a compartment term of 0 to these sums, which turned a -0 into +0;
// the sums it reached must not produce a -0 without it.)
#include "NetworkTestSupport.h"
#include "network_oracle/NeuronStepOracle.h"

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <memory>

namespace networktest::zerosign {
namespace {

std::uint64_t Bits(double x)
{
    return std::bit_cast<std::uint64_t>(x);
}

// Neurons 0 and 1 integrate-and-fire, 2 HH-type without channels, all resting at -0 mV
// with no tonic current; 0 and 1 coupled electrically.
std::unique_ptr<CNetworkData> Network()
{
    auto net = std::make_unique<CNetworkData>();
    net->m_dStep = 0.1;
    for (int i = 0; i < 3; ++i) {
        CNetworkNeuron& n = *net->m_editing.AddNeuron(50 + 60 * i, 50);
        for (double* values : {n.m_dWorking, n.m_dMean, n.m_dVaried}) {
            values[CNetworkNeuron::kLeakE] = -0.0;
            values[CNetworkNeuron::kThreshold] = 50; // above the rest: no spike
        }
        n.m_dInitialV = -0.0;
        n.m_dTonicCurrent = -0.0;
        n.m_dAhpEquilibrium = -0.0;
        if (i == 2)
            n.m_bIntegrateAndFire = 0;
    }
    net->m_editing.AddConnexion(0, 1)->m_nKind = CX_ELECTRICAL;
    EXPECT_TRUE(net->m_runControl.PrepareRun(false));
    return net;
}

class NetworkZeroSignTest : public testing::Test, public OnRunBranch {};

TEST_P(NetworkZeroSignTest, ZeroCurrentsAndPotentialsShowAsPlusZero)
{
    auto a = Network();
    auto b = Network();
    networkoracle::StepNeuronsThroughObjects(*b, true);
    const std::uint64_t plusZero = Bits(0.0);
    for (int step = 0; step < 20; ++step) {
        ASSERT_TRUE(a->m_runControl.Step());
        ASSERT_TRUE(b->m_runControl.Step());
        ASSERT_EQ(a->m_runControl.NeuronsFromRecords(), 3u);
        for (int i = 0; i < 3; ++i) {
            const CNetworkNeuron& p = *a->m_circuit.Neuron(i);
            const CNetworkNeuron& q = *b->m_circuit.Neuron(i);
            const double shown[][2] = {{p.m_dV, q.m_dV},
                                       {p.m_display.potential, q.m_display.potential},
                                       {p.m_display.couplingCurrent, q.m_display.couplingCurrent},
                                       {p.m_display.synapticCurrent, q.m_display.synapticCurrent},
                                       {p.m_display.synapticConductance, q.m_display.synapticConductance},
                                       {p.m_display.externalCurrent, q.m_display.externalCurrent},
                                       {p.m_dLeakCurrent, q.m_dLeakCurrent}};
            for (size_t k = 0; k < std::size(shown); ++k) {
                EXPECT_EQ(Bits(shown[k][0]), plusZero) << "value " << k << ", neuron " << i << ", step " << step;
                EXPECT_EQ(Bits(shown[k][1]), plusZero) << "value " << k << ", neuron " << i << ", step " << step;
            }
        }
    }
}

AXONETTA_ON_EVERY_RUN_BRANCH(NetworkZeroSignTest);

} // namespace
} // namespace networktest::zerosign
