// The operations behind the neuron commands: arranging on the grid, the neuron matrix
// with its connexions and its limits, zapping a selection with groups, automatic colours,
// and which results trace shows a neuron.
#include "NetworkTestSupport.h"

#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"

#include <set>
#include <utility>

namespace networktest {
namespace {

using IdPairs = std::vector<std::pair<int, int>>;

class NetworkNeuronOpsTest : public MembraneTest {
protected:
    ~NetworkNeuronOpsTest() override { RunState = RUN_NONE; }
    void AddNeurons(int count)
    {
        for (int i = 0; i < count; ++i)
            net.m_editing.AddNeuron(500, 500);
    }
    // The connexions as 1-based IDs, in list order.
    IdPairs Connexions() const
    {
        IdPairs out;
        for (int i = 0; i < net.m_circuit.m_cxList.GetSize(); ++i)
            out.emplace_back(net.m_circuit.m_cxList.At(i)->m_nSource + 1, net.m_circuit.m_cxList.At(i)->m_nTarget + 1);
        return out;
    }
    bool Build(int rows, int columns, int circuit, int kind = CX_SPIKING, int type = 0, int align = 0,
               CRect layout = CRect(0, 0, 550, 550))
    {
        NetworkMatrixShape shape;
        shape.rows = rows;
        shape.columns = columns;
        shape.circuit = circuit;
        shape.kind = kind;
        shape.type = type;
        shape.delay = 2.5;
        shape.alignOnGrid = align;
        return net.m_editing.BuildMatrix(shape, layout);
    }
    CNetworkData net;
};

// Spacing 40 in a layout 0-200 wide: x = 40, 80, 120, 160, then x reaches 200 and a new
// row starts 40 lower.
TEST_F(NetworkNeuronOpsTest, ArrangingPlacesFourNeuronsARowInA200WideLayout)
{
    net.m_layout.m_nGridSpacing = 40;
    AddNeurons(6);
    EXPECT_TRUE(net.m_editing.ArrangeNeurons(CRect(0, 0, 200, 400)));
    const CPoint expected[] = {{40, 40}, {80, 40}, {120, 40}, {160, 40}, {40, 80}, {80, 80}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(net.m_circuit.Neuron(i)->GetCentre(), expected[i]) << i;
}

// Rows at y = 40 and 80 fit a layout 100 high; the ninth neuron would go at y = 120.
TEST_F(NetworkNeuronOpsTest, NeuronsBeyondTheBottomKeepTheirPlaces)
{
    net.m_layout.m_nGridSpacing = 40;
    AddNeurons(10);
    EXPECT_FALSE(net.m_editing.ArrangeNeurons(CRect(0, 0, 200, 100)));
    EXPECT_EQ(net.m_circuit.Neuron(7)->GetCentre(), CPoint(160, 80));
    EXPECT_EQ(net.m_circuit.Neuron(8)->GetCentre(), CPoint(500, 500));
    EXPECT_EQ(net.m_circuit.Neuron(9)->GetCentre(), CPoint(500, 500));
}

TEST_F(NetworkNeuronOpsTest, AChainMatrixJoinsTheNeuronsInIDOrder)
{
    AddNeurons(3);
    net.m_editing.AddConnexion(0, 2);
    ASSERT_TRUE(Build(1, 5, NetworkMatrixShape::Chain));
    EXPECT_EQ(net.m_circuit.NeuronCount(), 5);
    EXPECT_EQ(Connexions(), (IdPairs{{1, 2}, {2, 3}, {3, 4}, {4, 5}}));
    for (int i = 0; i < net.m_circuit.m_cxList.GetSize(); ++i) {
        EXPECT_EQ(net.m_circuit.m_cxList.At(i)->m_nKind, CX_SPIKING);
        EXPECT_DOUBLE_EQ(net.m_circuit.m_cxList.At(i)->m_dDelay, 2.5);
    }
}

TEST_F(NetworkNeuronOpsTest, AReciprocalMatrixJoinsRowsThenColumnsBothWays)
{
    ASSERT_TRUE(Build(2, 2, NetworkMatrixShape::Reciprocal));
    EXPECT_EQ(Connexions(), (IdPairs{{1, 2}, {2, 1}, {3, 4}, {4, 3}, {1, 3}, {3, 1}, {2, 4}, {4, 2}}));
}

// One junction that does not rectify couples both ways; a rectifying one needs two.
TEST_F(NetworkNeuronOpsTest, ElectricalJunctionsGoOneWayUnlessTheyRectify)
{
    net.m_types.m_electricalTypes[3].m_bRectifying = 0;
    ASSERT_TRUE(Build(2, 2, NetworkMatrixShape::Reciprocal, CX_ELECTRICAL, 3));
    EXPECT_EQ(Connexions(), (IdPairs{{1, 2}, {3, 4}, {1, 3}, {2, 4}}));
    EXPECT_EQ(net.m_circuit.m_cxList.At(0)->m_nKind, CX_ELECTRICAL);
    EXPECT_EQ(net.m_circuit.m_cxList.At(0)->m_nType, 3);
    net.m_types.m_electricalTypes[3].m_bRectifying = 1;
    ASSERT_TRUE(Build(2, 2, NetworkMatrixShape::Reciprocal, CX_ELECTRICAL, 3));
    EXPECT_EQ(net.m_circuit.m_cxList.GetSize(), 8);
}

// 550 / (10 + 1) = 50 each way: neuron r·10 + c sits at (50 (c + 1), 50 (r + 1)).
TEST_F(NetworkNeuronOpsTest, AMatrixOffTheGridSpreadsEvenlyAndSwitchesTheGridOff)
{
    ASSERT_TRUE(Build(10, 10, NetworkMatrixShape::None));
    ASSERT_EQ(net.m_circuit.NeuronCount(), 100);
    EXPECT_EQ(net.m_circuit.Neuron(0)->GetCentre(), CPoint(50, 50));
    EXPECT_EQ(net.m_circuit.Neuron(9)->GetCentre(), CPoint(500, 50));
    EXPECT_EQ(net.m_circuit.Neuron(10)->GetCentre(), CPoint(50, 100));
    EXPECT_EQ(net.m_circuit.Neuron(99)->GetCentre(), CPoint(500, 500));
    EXPECT_EQ(net.m_circuit.m_cxList.GetSize(), 0);
    EXPECT_EQ(net.m_layout.m_bShowGrid, 0);
    EXPECT_EQ(net.m_layout.m_bSnapToGrid, 0);
}

TEST_F(NetworkNeuronOpsTest, AMatrixOnTheGridStepsByTheSpacing)
{
    net.m_layout.m_nGridSpacing = 30;
    ASSERT_TRUE(Build(2, 3, NetworkMatrixShape::None, CX_SPIKING, 0, 1, CRect(10, 20, 100, 100)));
    EXPECT_EQ(net.m_circuit.Neuron(0)->GetCentre(), CPoint(40, 50));
    EXPECT_EQ(net.m_circuit.Neuron(5)->GetCentre(), CPoint(100, 80));
    EXPECT_EQ(net.m_layout.m_bShowGrid, 1);
    EXPECT_EQ(net.m_layout.m_bSnapToGrid, 1);
}

// The replaced circuit leaves nothing behind: stimuli, groups and links go with it.
TEST_F(NetworkNeuronOpsTest, AMatrixReplacesTheWholeCircuit)
{
    net.CreateDefaultNetwork();
    net.m_circuit.AddGroup(std::make_unique<CNetworkGroup>());
    ASSERT_TRUE(Build(1, 2, NetworkMatrixShape::None));
    EXPECT_EQ(net.m_circuit.NeuronCount(), 2);
    EXPECT_EQ(net.m_circuit.m_stimMarkers.GetSize(), 0);
    EXPECT_EQ(net.m_circuit.m_groups.GetSize(), 0);
    EXPECT_EQ(net.m_circuit.m_cxList.GetSize(), 0);
}

TEST_F(NetworkNeuronOpsTest, TooLargeAMatrixIsRefusedBeforeAnythingGoes)
{
    struct Case {
        int rows, columns;
        bool refused;
    };
    const Case cases[] = {{0, 5, true},       {5, 0, true},       {10000, 10000, true}, {10000, 11, true},
                          {100, 1000, false}, {1000, 100, false}, {1, 1, false}};
    for (const Case& c : cases) {
        NetworkMatrixShape shape;
        shape.rows = c.rows;
        shape.columns = c.columns;
        EXPECT_EQ(!NetworkMatrixRefusal(shape).isEmpty(), c.refused) << c.rows << " x " << c.columns;
    }
    AddNeurons(3);
    EXPECT_FALSE(Build(10000, 11, NetworkMatrixShape::Chain));
    EXPECT_EQ(net.m_circuit.NeuronCount(), 3);
}

// During a run a shown neuron is deleted only with consent; a refusal keeps the circuit.
TEST_F(NetworkNeuronOpsTest, AMatrixAsksBeforeDeletingANeuronTheResultsShow)
{
    AddNeurons(3);
    net.m_traceChoice.m_traceKinds[0].neurons = {2};
    net.m_axes[0].m_bVisible = 1;
    RunState = RUN_PAUSED;
    const QString question = QStringLiteral("You cannot delete a neuron showing on the Results screen. Clear screen?");
    ui.ExpectMessage(question, IDNO);
    EXPECT_FALSE(Build(2, 2, NetworkMatrixShape::Chain));
    EXPECT_EQ(net.m_circuit.NeuronCount(), 3);
    ui.ExpectMessage(question, IDYES);
    EXPECT_TRUE(Build(2, 2, NetworkMatrixShape::Chain));
    EXPECT_EQ(net.m_circuit.NeuronCount(), 4);
}

TEST_F(NetworkNeuronOpsTest, ZappingTakesTheSelectedNeuronsAndTheMembersOfSelectedGroups)
{
    AddNeurons(5);
    net.m_circuit.AddGroup(std::make_unique<CNetworkGroup>());
    net.m_circuit.Neuron(1)->tag = 0;
    net.m_circuit.Neuron(3)->tag = 0;
    net.m_circuit.Group(0)->selected = 1;
    net.m_circuit.Neuron(4)->selected = 1;
    net.m_circuit.Neuron(3)->selected = 1; // in the group too: once
    const std::vector<int> targets = net.m_editing.GetSelectedNeuronsAndGroupMembers();
    EXPECT_EQ(targets, (std::vector<int>{1, 3, 4}));
    net.m_circuit.Neuron(4)->m_bZapped = 1;
    EXPECT_EQ(net.m_circuit.SetZapped(targets, true), (std::vector<int>{1, 3}));
    EXPECT_EQ(net.m_circuit.CountZappedNeurons(), 3);
    EXPECT_EQ(net.m_circuit.SetZapped({4, 7, -1}, false), (std::vector<int>{4}));
}

// Neuron 129 (index 128) takes neuron 1's colours; the 128 colours differ.
TEST_F(NetworkNeuronOpsTest, AutoColourRepeatsAfter128DistinctColours)
{
    AddNeurons(130);
    net.m_circuit.AutoColourNeurons();
    EXPECT_EQ(net.m_circuit.Neuron(0)->m_fillColour, COLORREF(0xB81AFF));
    EXPECT_EQ(net.m_circuit.Neuron(0)->m_secondColour, COLORREF(0xB81AFF));
    EXPECT_EQ(net.m_circuit.Neuron(7)->m_fillColour, COLORREF(0x8C7B3D));
    EXPECT_EQ(net.m_circuit.Neuron(128)->m_fillColour, net.m_circuit.Neuron(0)->m_fillColour);
    EXPECT_EQ(net.m_circuit.Neuron(128)->m_secondColour, net.m_circuit.Neuron(0)->m_secondColour);
    EXPECT_EQ(net.m_circuit.Neuron(129)->m_fillColour, net.m_circuit.Neuron(1)->m_fillColour);
    std::set<COLORREF> colours;
    for (int i = 0; i < kAutoColours; ++i)
        colours.insert(NetworkAutoColour(i));
    EXPECT_EQ(colours.size(), size_t(kAutoColours));
}

// The neuron lists of shown axes come first, one trace per listed neuron; a list that
// shows stimulus currents, or [Ca] in place of the potential, shows no potential.
TEST_F(NetworkNeuronOpsTest, TheTraceOfANeuronsPotential)
{
    AddNeurons(4);
    net.m_axes[0].m_bVisible = 1;
    net.m_axes[1].m_bVisible = 0;
    net.m_axes[2].m_bVisible = 1;
    net.m_traceChoice.m_traceKinds[0].neurons = {2, 0};
    net.m_traceChoice.m_traceKinds[1].neurons = {1};
    net.m_traceChoice.m_traceKinds[2].neurons = {3};
    EXPECT_EQ(net.m_editing.FindNeuronTrace(2), 0);
    EXPECT_EQ(net.m_editing.FindNeuronTrace(0), 1);
    EXPECT_EQ(net.m_editing.FindNeuronTrace(1), -1); // its axis is hidden
    EXPECT_EQ(net.m_editing.FindNeuronTrace(3), 2);
    EXPECT_EQ(net.m_editing.FindNeuronTrace(4), -1);
    EXPECT_EQ(net.m_editing.FindNeuronTrace(-1), -1);
    net.m_traceChoice.m_traceKinds[2].lead = 1;
    EXPECT_EQ(net.m_editing.FindNeuronTrace(3), -1);
    // The monitored potential follows the lists.
    net.m_traceChoice.m_traceKinds[0].extra = 1;
    net.m_axes[NetworkRunControl::TraceKindToAxis(0)].m_bVisible = 1;
    net.m_traceChoice.m_nMonitoredNeuron = 3;
    EXPECT_EQ(net.m_editing.FindNeuronTrace(3), 3);
    net.m_traceChoice.m_nResultsOption = 1;
    EXPECT_EQ(net.m_editing.FindNeuronTrace(2), -1);
}

} // namespace
} // namespace networktest
