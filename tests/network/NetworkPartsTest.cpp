// The network data in parts: the parameters edited on a copy and taken back on commit,
// and networks that live side by side, each element working with its own network only.
#include "NetworkTestSupport.h"

#include "modelbase/DocumentBase.h"
#include "models/network/core/NetworkData.h"
#include "platform/Random.h"

namespace networktest {
namespace {

class NetworkPartsTest : public MembraneTest {};

// A document that notes whether it was marked changed.
class NotingDocument : public CDocumentBase {
public:
    int CheckPassword() override { return 2; }
    const QString& GetTitle() const override { return title; }
    const QString& GetPathName() const override { return title; }
    void SetNotesRtf(const QByteArray&) override {}
    void OnSetPassword() override {}
    void SetModifiedFlag(bool value) override { modified = value; }

    QString title;
    bool modified = false;
};

TEST_F(NetworkPartsTest, ParametersAreEditedOnACopyAndTakenOnCommit)
{
    CNetworkData net;
    NotingDocument doc;
    net.m_pDoc = &doc;
    NetworkParams edited = net;
    edited.m_dRandomUpper = 2.0;
    edited.m_strRandomLetters[0] = QStringLiteral("b");
    edited.m_drugs[5].name = QStringLiteral("opener");
    edited.m_drugs[5].action = NetworkDrug::kActivate;
    edited.m_drugs[5].channels = QStringLiteral("Kv");
    edited.m_ttx.applied = 1;
    edited.m_bRetainHebb = 1;
    edited.m_dSettling = 20;

    // Until the commit the network keeps what it had.
    EXPECT_EQ(net.m_dRandomUpper, 0.75);
    EXPECT_TRUE(net.m_strRandomLetters[0].isEmpty());
    EXPECT_TRUE(net.m_drugs[5].name.isEmpty());
    EXPECT_EQ(net.m_ttx.applied, 0);
    EXPECT_EQ(net.m_bRetainHebb, 0);
    EXPECT_EQ(net.m_dSettling, 0.0);
    EXPECT_FALSE(doc.modified);

    net.CommitParams(edited);
    EXPECT_EQ(net.m_dRandomUpper, 2.0);
    EXPECT_EQ(net.m_strRandomLetters[0], QStringLiteral("b"));
    EXPECT_EQ(net.m_drugs[5].name, QStringLiteral("opener"));
    EXPECT_EQ(net.m_ttx.applied, 1);
    EXPECT_EQ(net.m_bRetainHebb, 1);
    EXPECT_EQ(net.m_dSettling, 20.0);
    // The activators' names: the default ACh slot, then the new one.
    EXPECT_EQ(net.m_strActivatorNames, QStringLiteral("ACh opener "));
    EXPECT_TRUE(doc.modified);
    net.m_pDoc = nullptr;
}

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
        source.m_bRetainHebb = 1;
        source.m_bMemoryStale = 0;
        source.m_cxList.At(0)->m_dLearnedCond = 0.3;
        source.m_cxList.At(0)->m_dStartCond = 0.2;
        retained = Stored(source);
    }
    CNetworkData first;
    first.CreateDefaultNetwork();
    first.m_strRandomLetters[0] = QStringLiteral("a");
    CNetworkData second;
    second.CreateDefaultNetwork();
    second.Neuron(0)->tag = 0;
    second.AddGroup(std::make_unique<CNetworkGroup>());
    EXPECT_EQ(second.AddConnexion(1, 0)->m_dRandomFactor, 1.0);
    const QByteArray secondBefore = Stored(second);

    RandomEngine().seed(3);
    EXPECT_NE(first.AddConnexion(1, 0)->m_dRandomFactor, 1.0);
    first.m_matrices.emplace_back();
    first.m_matrices.back().m_nProbability = 100;
    first.m_matrices.back().m_pre = {1};
    first.m_matrices.back().m_post = {0};
    first.ReapplyMatrices();
    EXPECT_NE(first.m_cxList.At(first.m_cxList.GetSize() - 1)->m_dRandomFactor, 1.0);

    // A group of the first network's second neuron is the box around that neuron, and
    // moves it.
    first.Neuron(1)->tag = 0;
    CNetworkGroup* group = first.AddGroup(std::make_unique<CNetworkGroup>());
    CRect around = first.Neuron(1)->GetDrawRect();
    around.InflateRect(20, 20);
    EXPECT_EQ(group->GetDrawRect(), around);
    group->Offset(5, 0);
    EXPECT_EQ(first.Neuron(1)->GetDrawRect().left, around.left + 20 + 5);
    // The stimulus marker on that neuron (set above it) sits outside the group's box.
    CPoint anchor[2];
    first.StimMarker(1)->GetAnchorPoints(anchor, CNeuromodStimUIbase::kStimSize);
    EXPECT_LT(anchor[1].y, group->GetDrawRect().top);

    // A file with a retained memory is read into one network while another, made later,
    // keeps its stale one.
    CNetworkData read;
    CNetworkData later;
    later.CreateDefaultNetwork();
    LoadArchive(read, retained);
    EXPECT_EQ(read.m_cxList.At(0)->m_dLearnedCond, 0.3);
    EXPECT_EQ(read.m_cxList.At(0)->m_dStartCond, 0.2);
    EXPECT_EQ(read.m_bMemoryStale, 0);
    EXPECT_EQ(later.m_bMemoryStale, 1);
    EXPECT_EQ(read.StimMarker(1)->m_pNeuron, read.Neuron(1));
    EXPECT_EQ(Stored(read), retained);

    EXPECT_EQ(Stored(second), secondBefore);
}

} // namespace
} // namespace networktest
