// The network data in parts: networks that live side by side, each element working with
// its own network only.
#include "NetworkTestSupport.h"

#include "models/network/core/NetworkData.h"
#include "platform/Random.h"

namespace networktest {
namespace {

class NetworkPartsTest : public MembraneTest {};

// A second network made after the first (which the elements once took for "the" network)
// changes nothing of the first: its connexions draw by its own random lists, its groups
// and markers are drawn around its own neurons, and its file is read with its own memory
// settings, each as if the other did not exist.
TEST_F(NetworkPartsTest, TwoNetworksAliveAtOnceKeepToThemselves)
{
    QByteArray retained;
    {
        CNetworkData source;
        source.CreateDefaultNetwork();
        source.m_params.m_bRetainHebb = 1;
        source.m_circuit.m_bMemoryStale = 0;
        source.m_circuit.m_cxList.At(0)->m_dLearnedCond = 0.3;
        source.m_circuit.m_cxList.At(0)->m_dStartCond = 0.2;
        retained = Stored(source);
    }
    CNetworkData first;
    first.CreateDefaultNetwork();
    first.m_params.m_strRandomLetters[0] = QStringLiteral("a");
    CNetworkData second;
    second.CreateDefaultNetwork();
    second.m_circuit.Neuron(0)->tag = 0;
    second.m_circuit.AddGroup(std::make_unique<CNetworkGroup>());
    EXPECT_EQ(second.m_editing.AddConnexion(1, 0)->m_dRandomFactor, 1.0);
    const QByteArray secondBefore = Stored(second);

    RandomEngine().seed(3);
    EXPECT_NE(first.m_editing.AddConnexion(1, 0)->m_dRandomFactor, 1.0);
    first.m_circuit.m_matrices.emplace_back();
    first.m_circuit.m_matrices.back().m_nProbability = 100;
    first.m_circuit.m_matrices.back().m_pre = {1};
    first.m_circuit.m_matrices.back().m_post = {0};
    first.ReapplyMatrices();
    EXPECT_NE(first.m_circuit.m_cxList.At(first.m_circuit.m_cxList.GetSize() - 1)->m_dRandomFactor, 1.0);

    // A group of the first network's second neuron is the box around that neuron, and
    // moves it.
    first.m_circuit.Neuron(1)->tag = 0;
    CNetworkGroup* group = first.m_circuit.AddGroup(std::make_unique<CNetworkGroup>());
    CRect around = first.m_circuit.Neuron(1)->GetDrawRect();
    around.InflateRect(20, 20);
    EXPECT_EQ(group->GetDrawRect(), around);
    group->Offset(5, 0);
    EXPECT_EQ(first.m_circuit.Neuron(1)->GetDrawRect().left, around.left + 20 + 5);
    // The stimulus marker on that neuron (set above it) sits outside the group's box.
    CPoint anchor[2];
    first.m_circuit.StimMarker(1)->GetAnchorPoints(anchor, CNeuromodStimUIbase::kStimSize);
    EXPECT_LT(anchor[1].y, group->GetDrawRect().top);

    // A file with a retained memory is read into one network while another, made later,
    // keeps its stale one.
    CNetworkData read;
    CNetworkData later;
    later.CreateDefaultNetwork();
    LoadArchive(read, retained);
    EXPECT_EQ(read.m_circuit.m_cxList.At(0)->m_dLearnedCond, 0.3);
    EXPECT_EQ(read.m_circuit.m_cxList.At(0)->m_dStartCond, 0.2);
    EXPECT_EQ(read.m_circuit.m_bMemoryStale, 0);
    EXPECT_EQ(later.m_circuit.m_bMemoryStale, 1);
    EXPECT_EQ(read.m_circuit.StimMarker(1)->m_pNeuron, read.m_circuit.Neuron(1));
    EXPECT_EQ(Stored(read), retained);

    EXPECT_EQ(Stored(second), secondBefore);
}

} // namespace
} // namespace networktest
