// The connexions laid out again by parts after an edit must end where a layout of the
// whole list puts them: the lanes of each depend on the anchors of all before it.
#include "models/network/editor/NetworkCxLayout.h"
#include "models/network/core/NetworkData.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

struct Laid {
    std::vector<CPoint> anchors;
    std::vector<std::vector<CPoint>> paths;
    bool operator==(const Laid&) const = default;
};

Laid Read(const CNetworkData& data)
{
    Laid laid;
    for (int i = 0; i < data.m_circuit.m_cxList.GetSize(); ++i) {
        const CNetworkConnexion& cx = *data.m_circuit.m_cxList.At(i);
        laid.anchors.push_back(cx.m_path.empty() ? CPoint() : CPoint(cx.x, cx.y));
        laid.paths.push_back(cx.m_path);
    }
    return laid;
}

// A kept layout and the data it lays out.
class CxLayoutFixture : public ::testing::Test {
protected:
    CxLayoutFixture() { data.m_layout.m_bSnapToGrid = 0; }
    // The paths the kept layout gives after the edit, and those of a layout of the whole.
    void ExpectAsWhole(const char* what, bool byParts = true)
    {
        data.m_editing.FillLayoutDisplay();
        ASSERT_TRUE(kept.Update(data));
        EXPECT_EQ(kept.WholeChanged(), !byParts) << what;
        kept.ChangesPainted();
        const Laid parts = Read(data);
        CNetworkCxLayout whole;
        ASSERT_TRUE(whole.Update(data));
        EXPECT_TRUE(parts == Read(data)) << what;
    }

    CNetworkData data;
    CNetworkCxLayout kept;
};

// A 6 x 6 sheet 40 px apart, so that lanes round neighbours meet; each neuron joined to
// ten others; thirty connexions from neuron 1 to neuron 0 (its lanes run out: crowded);
// a loop, a bent connexion, and neurons 20 and 21 in a group.
class NetworkCxLayoutTest : public CxLayoutFixture {
protected:
    NetworkCxLayoutTest()
    {
        for (int i = 0; i < kNeurons; ++i)
            data.m_editing.AddNeuron(0, 0)->MoveCentreTo(60 + 40 * (i % 6), 60 + 40 * (i / 6));
        for (int i = 0; i < 30; ++i)
            data.m_editing.AddConnexion(1, 0);
        std::uniform_int_distribution<int> pick(0, kNeurons - 1);
        for (int i = 0; i < kNeurons; ++i)
            for (int k = 0; k < 10; ++k)
                data.m_editing.AddConnexion(i, pick(random));
        data.m_editing.AddConnexion(7, 7)->m_loopOffset = CPoint(30, -30);
        data.m_editing.AddConnexion(8, 30)->m_nodes = {CPoint(80, 20)};
        data.m_circuit.AddGroup(std::make_unique<CNetworkGroup>());
        data.m_circuit.Neuron(20)->tag = data.m_circuit.Neuron(21)->tag = 0;
        ExpectAsWhole("made", false);
    }

    static constexpr int kNeurons = 36;
    std::mt19937 random{20261216};
};

TEST_F(NetworkCxLayoutTest, AfterEveryMoveOrBendThePathsAreTheOnesAWholeLayoutGives)
{
    std::uniform_int_distribution<int> neuron(0, kNeurons - 1), step(-60, 60);
    for (int round = 0; round < 80; ++round) {
        const int n = round % 5 == 0 ? 0 : round % 5 == 1 ? 1 : neuron(random);
        const CPoint c = data.m_circuit.Neuron(n)->GetCentre();
        data.m_circuit.Neuron(n)->MoveCentreTo(c.x + step(random), c.y + step(random));
        if (round % 7 == 3)
            data.m_circuit.m_cxList.At(40 + round)->m_nodes = {CPoint(step(random), step(random))};
        ExpectAsWhole(("round " + std::to_string(round)).c_str());
    }
}

TEST_F(NetworkCxLayoutTest, ANeuronMovedOntoAnotherTakesItsLanesInListOrder)
{
    const CPoint onto = data.m_circuit.Neuron(0)->GetCentre();
    data.m_circuit.Neuron(14)->MoveCentreTo(onto.x + 3, onto.y + 3);
    ExpectAsWhole("onto neuron 0");
    data.m_circuit.Neuron(14)->MoveCentreTo(300, 300);
    ExpectAsWhole("away again");
}

TEST_F(NetworkCxLayoutTest, AGroupFollowsItsMovedMemberAndItsConnexionsWithIt)
{
    data.m_circuit.Neuron(21)->MoveCentreTo(120, 330);
    ExpectAsWhole("member moved");
}

// The crowded neuron's first connexions are laid out again; the neuron stays crowded, or
// stops being so, as a whole layout finds.
TEST_F(NetworkCxLayoutTest, ACrowdedNeuronsConnexionsFollowItsSource)
{
    data.m_circuit.Neuron(1)->MoveCentreTo(60, 200);
    ExpectAsWhole("source below");
    data.m_circuit.m_cxList.At(0)->m_nodes = {CPoint(0, -60)};
    ExpectAsWhole("first bent");
}

TEST_F(NetworkCxLayoutTest, OtherEditsLayOutTheWholeList)
{
    data.m_circuit.m_cxList.RemoveAt(3);
    ExpectAsWhole("removed", false);
    data.m_editing.AddConnexion(2, 5);
    ExpectAsWhole("added", false);
    data.m_circuit.Neuron(5)->tag = 0;
    ExpectAsWhole("joined a group", false);
    for (int n = 0; n < kNeurons; ++n)
        data.m_circuit.Neuron(n)->Offset(5, 0);
    ExpectAsWhole("all moved", false);
}

// A stopped layout leaves the rest without a path and lays out whole next time.
TEST_F(NetworkCxLayoutTest, AStoppedLayoutLeavesNoHalfPathAndStartsAgainWhole)
{
    CNetworkCxLayout stopped;
    EXPECT_FALSE(stopped.Update(data, [](std::int64_t, std::int64_t) { return false; }));
    EXPECT_TRUE(stopped.WholeChanged());
    for (int i = 0; i < data.m_circuit.m_cxList.GetSize(); ++i)
        EXPECT_TRUE(data.m_circuit.m_cxList.At(i)->m_path.empty()) << i;
    stopped.ChangesPainted();
    EXPECT_TRUE(stopped.Update(data));
    EXPECT_TRUE(stopped.WholeChanged());
    CNetworkCxLayout whole;
    const Laid again = Read(data);
    ASSERT_TRUE(whole.Update(data));
    EXPECT_TRUE(again == Read(data));
}

// Three neurons far apart, so that only the rule under test reaches the connexions of
// the one that does not move.
class NetworkCxLaneRulesTest : public CxLayoutFixture {
protected:
    NetworkCxLaneRulesTest()
    {
        for (const CPoint at : {CPoint(100, 100), CPoint(700, 100), CPoint(100, 700)})
            data.m_editing.AddNeuron(0, 0)->MoveCentreTo(at.x, at.y);
    }
};

// Neuron 0's connexions come first in the list: moved onto neuron 1, their anchors take
// its lanes, and its own later connexions move further out.
TEST_F(NetworkCxLaneRulesTest, AnchorsMovedOntoLaterConnexionsLanesPushThemOut)
{
    for (int target : {0, 0, 0, 1, 1, 1})
        data.m_editing.AddConnexion(2, target);
    ExpectAsWhole("made", false);
    data.m_circuit.Neuron(0)->MoveCentreTo(702, 102);
    ExpectAsWhole("onto neuron 1");
}

// Connexion 24 shown again is the one that finds neuron 0 crowded: the later connexions
// from neuron 1 end on its outline from then on.
TEST_F(NetworkCxLaneRulesTest, AConnexionShownAgainThatCrowdsItsNeuronMovesTheLaterOnesToItsOutline)
{
    constexpr int kHidden = 5;
    data.m_layout.m_bCxVisible[CX_SPIKING][kHidden] = 0;
    for (int i = 0; i < 25; ++i)
        data.m_editing.AddConnexion(2, 0, CX_SPIKING, 0, 1.0);
    data.m_circuit.m_cxList.At(24)->m_nType = kHidden;
    for (int i = 0; i < 3; ++i)
        data.m_editing.AddConnexion(1, 0, CX_SPIKING, 0, 1.0);
    ExpectAsWhole("made", false);
    data.m_circuit.m_cxList.At(24)->m_nType = 0;
    ExpectAsWhole("shown again");
}

} // namespace
