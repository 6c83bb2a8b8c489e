// The editing operations the run and the results view rely on: deleting neurons with the
// user's consent and the selection notice, the last neuron, what the results show, the grid.
#include "NetworkTestSupport.h"

#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"

namespace networktest {
namespace {

// Exercises the network's editing calls on four neurons placed in a row: deletion, visibility in
// the results, snapping, and the grouping and text table of neuron properties. Most tests set
// public fields of the network directly, make a call and then read back the circuit, trace choice
// or axes. An expected dialog is announced through ui before the call that raises it. RunState
// lives outside the network, so the destructor puts it back to RUN_NONE for whatever runs next.
class NetworkEditTest : public MembraneTest {
protected:
    NetworkEditTest()
    {
        for (int i = 0; i < 4; ++i)
            net.m_editing.AddNeuron(100 + 100 * i, 100);
    }
    ~NetworkEditTest() override { RunState = RUN_NONE; }
    CNetworkData net;
};

TEST_F(NetworkEditTest, TheLastNeuronGivesWayToADefaultOneAtTheFirstGridNode)
{
    net.m_layout.m_nGridSpacing = 40;
    net.m_editing.AddConnexion(0, 1);
    // Counts down because deletion renumbers the neurons above the deleted one: taken from the
    // top, 3, 2 and 1 each still name an existing neuron.
    for (int i = 3; i > 0; --i)
        ASSERT_TRUE(net.m_editing.DeleteNeuron(i));
    net.m_circuit.Neuron(0)->name = QStringLiteral("renamed");
    net.m_traceChoice.m_traceKinds[5].neurons = {0};
    ASSERT_TRUE(net.m_editing.DeleteNeuron(0));
    ASSERT_EQ(net.m_circuit.NeuronCount(), 1);
    EXPECT_EQ(net.m_circuit.Neuron(0)->name, QStringLiteral("Neuron"));
    EXPECT_EQ(net.m_circuit.Neuron(0)->GetCentre(), CPoint(10 + 40, 10 + 40));
    EXPECT_EQ(net.m_circuit.m_cxList.GetSize(), 0);
    EXPECT_EQ(net.m_traceChoice.m_traceKinds[0].neurons, (std::vector<std::int32_t>{0}));
    EXPECT_TRUE(net.m_traceChoice.m_traceKinds[5].neurons.empty());
    EXPECT_EQ(net.m_axes[0].m_bVisible, 1);
}

TEST_F(NetworkEditTest, AShownNeuronIsDeletedDuringARunOnlyWithConsent)
{
    net.m_traceChoice.m_traceKinds[0].neurons = {2};
    net.m_axes[0].m_bVisible = 1;
    // Neuron 2 is listed on the visible axis 0 while the run is merely stopped, so its deletion
    // needs an answer: IDNO leaves four neurons, IDYES three.
    RunState = RUN_STOPPED;
    const QString question = QStringLiteral("You cannot delete a neuron showing on the Results screen. Clear screen?");
    ui.ExpectMessage(question, IDNO);
    EXPECT_FALSE(net.m_editing.DeleteNeuron(2));
    EXPECT_EQ(net.m_circuit.NeuronCount(), 4);
    ui.ExpectMessage(question, IDYES);
    EXPECT_TRUE(net.m_editing.DeleteNeuron(2));
    EXPECT_EQ(net.m_circuit.NeuronCount(), 3);
    // A neuron not shown goes without a question.
    EXPECT_TRUE(net.m_editing.DeleteNeuron(0));
}

TEST_F(NetworkEditTest, ASelectionLeftBeyondTheListFallsBackToOneWithANotice)
{
    // This number counts from one. Deleting one of four neurons leaves three, so 4 is out of range
    // and becomes 1; further down, 2 of two is still in range and stays.
    net.m_traceChoice.m_nFollowedNeuron = 4;
    ui.ExpectMessage(QStringLiteral("A neuron selection (stimulus target, trigger or display) is no longer valid and "
                                    "the selection has been set to 1."));
    ASSERT_TRUE(net.m_editing.DeleteNeuron(1));
    EXPECT_EQ(net.m_traceChoice.m_nFollowedNeuron, 1);
    net.m_traceChoice.m_nFollowedNeuron = 2;
    ASSERT_TRUE(net.m_editing.DeleteNeuron(2));
    EXPECT_EQ(net.m_traceChoice.m_nFollowedNeuron, 2);
}

TEST_F(NetworkEditTest, WhatTheResultsShow)
{
    net.m_traceChoice.m_traceKinds[0].neurons = {1};
    net.m_traceChoice.m_traceKinds[2].neurons = {3};
    // Neuron 3 is listed under kind 2 alone, whose lead is 1, and counts as shown only when the
    // second argument is true.
    net.m_traceChoice.m_traceKinds[2].lead = 1;
    net.m_axes[0].m_bVisible = 1;
    net.m_axes[2].m_bVisible = 1;
    EXPECT_TRUE(net.m_editing.IsNeuronShown(1, false));
    EXPECT_FALSE(net.m_editing.IsNeuronShown(0, true));
    EXPECT_TRUE(net.m_editing.IsNeuronShown(3, true));
    EXPECT_FALSE(net.m_editing.IsNeuronShown(3, false));
    net.m_axes[0].m_bVisible = 0;
    EXPECT_FALSE(net.m_editing.IsNeuronShown(1, true));
    // In mode 1 the display list decides: neuron 2 is shown although no trace kind lists it.
    net.m_nDisplayMode = 1;
    net.m_traceChoice.m_displayList = {0, 2};
    EXPECT_TRUE(net.m_editing.IsNeuronShown(2, false));
    EXPECT_FALSE(net.m_editing.IsNeuronShown(1, false));
    // Mode 2 takes a range of indices with both ends included, so {1, 2} shows 1 and 2 but not 3.
    net.m_nDisplayMode = 2;
    net.m_traceChoice.m_indexRange = {1, 2};
    EXPECT_TRUE(net.m_editing.IsNeuronShown(1, false));
    EXPECT_TRUE(net.m_editing.IsNeuronShown(2, false));
    EXPECT_FALSE(net.m_editing.IsNeuronShown(3, false));
}

TEST_F(NetworkEditTest, SnappingToTheGrid)
{
    net.m_layout.m_nGridSpacing = 10;
    net.m_layout.m_nLayoutOrigin = 0;
    // Grid nodes lie at the origin plus whole spacings, beginning with one spacing: 10, 20, 30.
    // The nearest wins, a point halfway goes to the lower node (25 gives 20), and 0 is raised to
    // the first node, 10.
    const int cases[][2] = {{3, 10}, {14, 10}, {16, 20}, {0, 10}, {25, 20}, {26, 30}};
    for (const auto& c : cases)
        EXPECT_EQ(net.m_editing.SnapToGrid(c[0], c[0]), CPoint(c[1], c[1])) << c[0];
    // Not past the columns last drawn.
    net.m_layout.m_nGridColumns = 2;
    EXPECT_EQ(net.m_editing.SnapToGrid(26, 0).x, 20);
    net.m_layout.m_nLayoutOrigin = 5;
    EXPECT_EQ(net.m_editing.SnapToGrid(8, 8), CPoint(15, 15));
}

TEST_F(NetworkEditTest, NeuronsInClassesOfEqualProperties)
{
    CNetworkData empty;
    EXPECT_TRUE(empty.m_circuit.GroupNeuronsByProperties().empty());
    EXPECT_TRUE(empty.m_circuit.GroupNeuronsByDescription().empty());
    EXPECT_EQ(empty.m_circuit.CopyNeuronPropertiesAsText(),
              QStringLiteral("ID\tCapacitance\tLeak equilibrium\tLeak conductance\tSpike threshold\tAHP "
                             "conductance\tVDC # Max conductance ...\r\n"));

    using Classes = std::vector<std::vector<int>>;
    // One differing property is enough for a class of its own. Classes are ordered by their lowest
    // index, as {0, 2, 3} before {1} shows below.
    net.m_circuit.Neuron(3)->m_dTonicCurrent = 1;
    EXPECT_EQ(net.m_circuit.GroupNeuronsByProperties(), (Classes{{0, 1, 2}, {3}}));
    net.m_circuit.Neuron(3)->m_dTonicCurrent = 0;
    net.m_circuit.Neuron(1)->m_dTonicCurrent = 1;
    EXPECT_EQ(net.m_circuit.GroupNeuronsByProperties(), (Classes{{0, 2, 3}, {1}}));
    // Neuron 1 still has its different tonic current, yet it stays with 0 and 3: this grouping
    // does not look at that property.
    net.m_circuit.Neuron(2)->name = QStringLiteral("other");
    EXPECT_EQ(net.m_circuit.GroupNeuronsByDescription(), (Classes{{0, 1, 3}, {2}}));
}

TEST_F(NetworkEditTest, TheTableListsNeuronsWithVariedProperties)
{
    EXPECT_FALSE(net.m_circuit.AnyNeuronFlagged());
    net.m_circuit.Neuron(2)->m_bVary[CBaseNeuron::kLeakG] = 1;
    net.m_circuit.Neuron(2)->m_dVaried[CBaseNeuron::kLeakG] = 0.25;
    EXPECT_TRUE(net.m_circuit.AnyNeuronFlagged());
    // Rows count from one, so index 2 is listed as 3. The three tabs pass over capacitance and
    // leak equilibrium to the leak conductance; values not flagged stay empty.
    EXPECT_TRUE(net.m_circuit.CopyNeuronPropertiesAsText().endsWith(QStringLiteral("\r\n3\t\t\t0.250000\t\t\t\r\n")));
    net.m_params.m_bUseRandomParams = 0;
    EXPECT_FALSE(net.m_editing.AnyNeuronMatchesRandomTarget());
    net.m_params.m_bUseRandomParams = 1;
    EXPECT_TRUE(net.m_editing.AnyNeuronMatchesRandomTarget());
    EXPECT_EQ(net.m_circuit.Neuron(2)->m_dWorking[CBaseNeuron::kLeakG], 0.25);
}

} // namespace
} // namespace networktest
