// Connexions made from the defaults and as chains, deleted all at once, and the queries of
// the kinds and types the connexions use.
#include "NetworkTestSupport.h"

#include "models/network/core/NetworkData.h"

#include <tuple>

namespace networktest {
namespace {

// Checks how connexions are added, deleted and queried on a fresh network of six unconnected
// neurons per test, indices 0 to 5. The editing side holds default kind, type and delay, which
// single connexions and chains copy when they are made, so a test sets the defaults first. The
// circuit side then answers from its connexion list and, for spiking input, from the neurons'
// spontaneous intervals too.
class NetworkCxOpsTest : public MembraneTest {
protected:
    NetworkCxOpsTest()
    {
        for (int i = 0; i < 6; ++i)
            net.m_editing.AddNeuron(100 + 100 * i, 100);
    }
    // The entry is dereferenced unchecked, so index i must exist.
    std::tuple<int, int, int, int, double> Cx(int i) const
    {
        const CNetworkConnexion& cx = *net.m_circuit.m_cxList.At(i);
        return {cx.m_nSource, cx.m_nTarget, cx.m_nKind, cx.m_nType, cx.m_dDelay};
    }
    CNetworkData net;
};

TEST_F(NetworkCxOpsTest, AChainDownwardsRunsFromTheFirstNeuronToTheLastWithTheDefaults)
{
    net.m_editing.SetConnexionDefaults(CX_ELECTRICAL, 2, 1.5);
    // IDs 5 to 2 are the indices 4 to 1.
    ASSERT_TRUE(net.m_editing.AddChain(4, 1));
    // Stops the test here on a wrong count, before Cx reads entries that are not there.
    ASSERT_EQ(net.m_circuit.m_cxList.GetSize(), 3);
    // Four neurons give three links, each target being the next link's source: 4 to 3, 3 to 2, 2
    // to 1.
    EXPECT_EQ(Cx(0), std::make_tuple(4, 3, int(CX_ELECTRICAL), 2, 1.5));
    EXPECT_EQ(Cx(1), std::make_tuple(3, 2, int(CX_ELECTRICAL), 2, 1.5));
    EXPECT_EQ(Cx(2), std::make_tuple(2, 1, int(CX_ELECTRICAL), 2, 1.5));
}

TEST_F(NetworkCxOpsTest, AChainUpwardsOrOfOneNeuronOrOutsideTheListMakesWhatItShould)
{
    ASSERT_TRUE(net.m_editing.AddChain(0, 2));
    ASSERT_EQ(net.m_circuit.m_cxList.GetSize(), 2);
    EXPECT_EQ(Cx(0), std::make_tuple(0, 1, int(CX_SPIKING), 0, 0.0));
    EXPECT_EQ(Cx(1), std::make_tuple(1, 2, int(CX_SPIKING), 0, 0.0));
    // A chain of one neuron succeeds but adds nothing, so the count stays at 2.
    EXPECT_TRUE(net.m_editing.AddChain(3, 3));
    EXPECT_EQ(net.m_circuit.m_cxList.GetSize(), 2);
    // From 2 to 6 the links up to neuron 5 would be possible, yet the unchanged count shows that a
    // refused chain leaves no part behind.
    for (auto [from, to] : {std::pair(-1, 2), std::pair(2, 6), std::pair(6, 0)}) {
        EXPECT_FALSE(net.m_editing.AddChain(from, to)) << from << " " << to;
        EXPECT_EQ(net.m_circuit.m_cxList.GetSize(), 2);
    }
}

TEST_F(NetworkCxOpsTest, DefaultsOutsideTheirRangeGiveWayToTheFirstKindAndType)
{
    // Kind and type are both replaced by 0, while the delay of 4.0 is still taken.
    net.m_editing.SetConnexionDefaults(3, 26, 4.0);
    EXPECT_EQ(
        std::tuple(net.m_editing.m_nDefaultCxKind, net.m_editing.m_nDefaultCxType, net.m_editing.m_dDefaultCxDelay),
        std::tuple(int(CX_SPIKING), 0, 4.0));
    // Type 25 is still within the range and is kept.
    net.m_editing.SetConnexionDefaults(CX_NONSPIKING, 25, 0.0);
    net.m_editing.AddConnexion(1, 0);
    EXPECT_EQ(Cx(0), std::make_tuple(1, 0, int(CX_NONSPIKING), 25, 0.0));
}

TEST_F(NetworkCxOpsTest, DeletingAllConnexionsKeepsTheMatrices)
{
    net.m_editing.AddChain(0, 5);
    net.m_circuit.m_matrices.emplace_back();
    net.m_circuit.DeleteAllConnexions();
    EXPECT_EQ(net.m_circuit.m_cxList.GetSize(), 0);
    EXPECT_EQ(net.m_circuit.m_matrices.size(), 1u);
}

TEST_F(NetworkCxOpsTest, TypeListsAreSortedWithoutRepeatsAndTheSpikingOneHoldsSpontaneousInputs)
{
    // Every connexion joins the same two neurons, so repeated pairs are separate connexions of one
    // type.
    const auto add = [this](int kind, int type) {
        net.m_editing.SetConnexionDefaults(kind, type, 0.0);
        net.m_editing.AddConnexion(0, 1);
    };
    EXPECT_FALSE(net.m_circuit.HasSpikingCx());
    EXPECT_TRUE(net.m_circuit.GetSpikingCxTypes().empty());
    for (auto [kind, type] : {std::pair(0, 7), std::pair(0, 1), std::pair(0, 7), std::pair(1, 25), std::pair(1, 0),
                              std::pair(2, 3), std::pair(2, 3)})
        add(kind, type);
    // The interval's index is a spiking type: 4 comes from this neuron alone, while 7 below is
    // also used by connexions and must still be listed once.
    net.m_circuit.Neuron(4)->m_dSpontInterval[4] = 20.0;
    net.m_circuit.Neuron(5)->m_dSpontInterval[7] = 5.0;
    EXPECT_EQ(net.m_circuit.GetSpikingCxTypes(), (std::vector<int>{1, 4, 7}));
    EXPECT_EQ(net.m_circuit.GetNonSpikingCxTypes(), (std::vector<int>{0, 25}));
    EXPECT_EQ(net.m_circuit.GetElectricalCxTypes(), (std::vector<int>{3}));
    EXPECT_TRUE(net.m_circuit.HasNonSpikingCx());
    EXPECT_TRUE(net.m_circuit.HasElectricalCx());
}

TEST_F(NetworkCxOpsTest, ASpontaneousInputAboveZeroAloneCountsAsSpikingInput)
{
    net.m_editing.SetConnexionDefaults(CX_ELECTRICAL, 0, 0.0);
    net.m_editing.AddConnexion(0, 1);
    EXPECT_FALSE(net.m_circuit.HasSpikingCx());
    EXPECT_FALSE(net.m_circuit.HasNonSpikingCx());
    net.m_circuit.Neuron(2)->m_dSpontInterval[9] = 0.5;
    EXPECT_TRUE(net.m_circuit.HasSpikingCx());
    EXPECT_EQ(net.m_circuit.GetSpikingCxTypes(), (std::vector<int>{9}));
    // HasCx looks for connexions of the kind, so the spontaneous input that satisfies HasSpikingCx
    // does not count here.
    EXPECT_FALSE(net.m_circuit.HasCx(CX_SPIKING));
}

} // namespace
} // namespace networktest
