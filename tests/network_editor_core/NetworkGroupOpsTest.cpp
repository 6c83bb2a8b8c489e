// Groups made from the selection, dissolved and deleted with their neurons, and
// compartment links: every neuron's group index must still name its own group
// afterwards, and a link may never join part of a cell to a group.
#include "network/NetworkTestSupport.h"

#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"

#include <stdexcept>

namespace networktest {
namespace {

class NetworkGroupOpsTest : public MembraneTest {
protected:
    explicit NetworkGroupOpsTest(int neurons = 6)
    {
        net.m_layout.m_bSnapToGrid = 0;
        for (int i = 0; i < neurons; ++i)
            net.m_editing.AddNeuron(0, 0)->MoveCentreTo(100 + 60 * i, 100);
    }
    ~NetworkGroupOpsTest() override { RunState = RUN_NONE; }

    void Select(std::initializer_list<int> ids)
    {
        net.m_circuit.DeselectAllNeurons();
        for (int id : ids)
            net.m_circuit.Neuron(id - 1)->selected = 1;
    }
    // The neurons' group indices, in list order.
    std::vector<int> Tags() const
    {
        std::vector<int> tags;
        for (int i = 0; i < net.m_circuit.NeuronCount(); ++i)
            tags.push_back(net.m_circuit.Neuron(i)->tag);
        return tags;
    }
    // Three groups: {1, 2}, {3, 4}, {5}; neuron 6 in none.
    void ThreeGroups()
    {
        Select({1, 2});
        net.m_editing.GroupSelectedNeurons();
        Select({3, 4});
        net.m_editing.GroupSelectedNeurons();
        Select({5});
        net.m_editing.GroupSelectedNeurons();
    }

    CNetworkData net;
};

TEST_F(NetworkGroupOpsTest, AGroupOfTheSelectionLiesAtTheFirstNeuronAndTakesThemIn)
{
    Select({2, 4, 5});
    const CPoint first(net.m_circuit.Neuron(1)->x, net.m_circuit.Neuron(1)->y);
    ASSERT_EQ(net.m_editing.GroupSelectedNeurons(), 0);
    ASSERT_EQ(net.m_circuit.m_groups.GetSize(), 1);
    const CNetworkGroup& g = *net.m_circuit.Group(0);
    EXPECT_EQ(CPoint(g.x, g.y), first);
    EXPECT_EQ(g.m_colour, RGB(192, 192, 255));
    EXPECT_EQ(g.GetSize(), CSize(100, 50));
    EXPECT_EQ(g.name, QStringLiteral("Group"));
    EXPECT_EQ(Tags(), (std::vector<int>{-1, 0, -1, 0, 0, -1}));
    EXPECT_FALSE(net.m_circuit.AnyNeuronSelected());
    // The next group takes the next index.
    Select({6});
    EXPECT_EQ(net.m_editing.GroupSelectedNeurons(), 1);
    EXPECT_EQ(net.m_circuit.Neuron(5)->tag, 1);
    // Nothing selected: nothing made.
    EXPECT_EQ(net.m_editing.GroupSelectedNeurons(), -1);
    EXPECT_EQ(net.m_circuit.m_groups.GetSize(), 2);
}

TEST_F(NetworkGroupOpsTest, DissolvingTwoGroupsLowersALaterGroupByTwo)
{
    ThreeGroups();
    net.m_layout.m_nGroupShown = 2;
    net.m_editing.RemoveGroupFromNeurons(1);
    net.m_editing.RemoveGroupFromNeurons(0);
    EXPECT_EQ(Tags(), (std::vector<int>{-1, -1, -1, -1, 0, -1}));
    ASSERT_EQ(net.m_circuit.m_groups.GetSize(), 1);
    EXPECT_EQ(net.m_circuit.GetNeuronsInGroup(0), (std::vector<int>{4}));
    EXPECT_EQ(net.m_layout.m_nGroupShown, 0);
    EXPECT_THROW(net.m_editing.RemoveGroupFromNeurons(1), std::invalid_argument);
    EXPECT_THROW(net.m_editing.DeleteGroup(-1), std::invalid_argument);
}

TEST_F(NetworkGroupOpsTest, DeletingAGroupDeletesItsNeuronsAndRenumbersTheRest)
{
    ThreeGroups();
    net.m_editing.AddConnexion(0, 5); // from group 0 to the free neuron 6
    net.m_editing.AddConnexion(4, 5); // from group 2's neuron
    net.m_layout.m_nGroupShown = 0;
    ASSERT_TRUE(net.m_editing.DeleteGroup(0));
    EXPECT_EQ(net.m_circuit.NeuronCount(), 4);
    EXPECT_EQ(Tags(), (std::vector<int>{0, 0, 1, -1}));
    EXPECT_EQ(net.m_circuit.m_groups.GetSize(), 2);
    EXPECT_EQ(net.m_layout.m_nGroupShown, -1);
    ASSERT_EQ(net.m_circuit.m_cxList.GetSize(), 1);
    EXPECT_EQ(net.m_circuit.m_cxList.At(0)->m_nSource, 2);
    EXPECT_EQ(net.m_circuit.m_cxList.At(0)->m_nTarget, 3);
}

// A group of every neuron leaves the one default neuron that the last deletion makes.
TEST_F(NetworkGroupOpsTest, DeletingAGroupOfEveryNeuronLeavesOneDefaultNeuron)
{
    for (int i = 0; i < net.m_circuit.NeuronCount(); ++i)
        net.m_circuit.Neuron(i)->selected = 1;
    net.m_editing.GroupSelectedNeurons();
    ASSERT_TRUE(net.m_editing.DeleteGroup(0));
    EXPECT_EQ(net.m_circuit.NeuronCount(), 1);
    EXPECT_EQ(net.m_circuit.Neuron(0)->tag, -1);
    EXPECT_EQ(net.m_circuit.m_groups.GetSize(), 0);
}

TEST_F(NetworkGroupOpsTest, ASelectionThatSplitsACompartmentalNeuronMakesNoGroup)
{
    net.m_circuit.LinkAsCompartments({0, 1, 2});
    Select({1, 2});
    EXPECT_FALSE(net.m_circuit.ContainsWholeCompartments(net.m_circuit.GetSelectedNeurons()));
    EXPECT_EQ(net.m_editing.GroupSelectedNeurons(), -1);
    EXPECT_EQ(net.m_circuit.m_groups.GetSize(), 0);
    EXPECT_TRUE(net.m_circuit.Neuron(1)->selected);
    // All of it, or none of it, may be grouped.
    const struct {
        std::vector<int> list;
        bool whole;
    } cases[] = {{{0, 1, 2}, true}, {{3, 4}, true}, {{}, true}, {{2, 0, 1, 5}, true}, {{0}, false}, {{2, 3}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(net.m_circuit.ContainsWholeCompartments(c.list), c.whole) << c.list.size();
}

TEST_F(NetworkGroupOpsTest, LinksAreStoredLowFirstOnceAndAsAChainInTheListsOrder)
{
    net.m_circuit.LinkAsCompartments({1, 4});
    net.m_circuit.LinkAsCompartments({1, 4});
    EXPECT_EQ(net.m_circuit.GetCompartmentLinks(), (std::vector<CCompartLinks::Link>{{1, 4}}));
    net.m_circuit.UnlinkAllCompartments();
    net.m_circuit.LinkAsCompartments({0, 2, 3});
    EXPECT_EQ(net.m_circuit.GetCompartmentLinks(), (std::vector<CCompartLinks::Link>{{0, 2}, {2, 3}}));
    for (int n : {0, 2, 3})
        EXPECT_EQ(net.m_circuit.Neuron(n)->m_bCompartment, 1) << n;
    EXPECT_EQ(net.m_circuit.Neuron(1)->m_bCompartment, 0);
    EXPECT_THROW(net.m_circuit.LinkAsCompartments({0, 6}), std::invalid_argument);
}

TEST_F(NetworkGroupOpsTest, UnlinkingTheMiddleOfAChainRemovesBothItsLinks)
{
    net.m_circuit.LinkAsCompartments({0, 1, 2});
    net.m_circuit.UnlinkCompartment(1);
    EXPECT_TRUE(net.m_circuit.GetCompartmentLinks().empty());
    EXPECT_EQ(net.m_circuit.Neuron(1)->m_bCompartment, 0);
    EXPECT_EQ(net.m_circuit.Neuron(0)->m_bCompartment, 1);
    EXPECT_EQ(net.m_circuit.Neuron(2)->m_bCompartment, 1);
    net.m_circuit.LinkAsCompartments({3, 4});
    net.m_circuit.UnlinkAllCompartments();
    EXPECT_TRUE(net.m_circuit.GetCompartmentLinks().empty());
    for (int i = 0; i < net.m_circuit.NeuronCount(); ++i)
        EXPECT_EQ(net.m_circuit.Neuron(i)->m_bCompartment, 0) << i;
}

// Two spheres of 20 µm, leak 0.5 mS/cm², 1 µF/cm², axial resistivity 100 Ω cm. By hand:
// area 4π(10 µm)² = 1.2566371e-5 cm², so g = 6.2831853e-3 µS (6.283185 nS, 159.154943
// MΩ) and C = 1.2566371e-2 nF (12.566371 pF); half the axial resistance is
// 100 Ω cm · 10 µm / (π (10 µm)²) = 31830.99 Ω (0.031831 MΩ); the link is
// 1e6 / 63661.98 = 15.707963 µS (15707.963268 nS, 0.063662 MΩ).
TEST_F(NetworkGroupOpsTest, TheRcReportListsTheCompartmentsAndTheirLinksWithCrLf)
{
    for (int n : {0, 2}) {
        CNetworkNeuron& neuron = *net.m_circuit.Neuron(n);
        neuron.m_bCylinder = 0;
        neuron.m_dDiameter = 20;
        neuron.m_dWorking[CBaseNeuron::kLeakG] = neuron.m_dMean[CBaseNeuron::kLeakG] = 0.5;
        neuron.m_dWorking[CBaseNeuron::kCapacitance] = neuron.m_dMean[CBaseNeuron::kCapacitance] = 1.0;
    }
    net.m_circuit.m_dCompartCoupling = 100;
    net.m_circuit.LinkAsCompartments({0, 2});
    EXPECT_EQ(net.m_runControl.CompartmentRcReport(),
              QStringLiteral("ID    membrane:\tconductance (nS)\tresistance (MOhm)\t capacitance (pF)\thalf axo "
                             "resistance (MOhm)\r\n"
                             "1\t6.283185\t159.154943\t12.566371\t0.031831\r\n"
                             "3\t6.283185\t159.154943\t12.566371\t0.031831\r\n"
                             "\r\n"
                             "Compartment linkage\r\n"
                             "C : C\tconductance (nS)\tresistance (MOhm)\r\n"
                             "1 : 3\t15707.963268\t0.063662\r\n"));
}

} // namespace
} // namespace networktest
