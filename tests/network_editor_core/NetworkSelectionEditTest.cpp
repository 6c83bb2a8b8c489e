// Duplicating and deleting the layout's selection, and renumbering neurons by clicks:
// every reference to a neuron (connexion ends, markers, groups, compartment links,
// matrices, result lists) must still name the same neuron afterwards.
#include "network/NetworkTestSupport.h"

#include "membrane/Stim.h"
#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "views/Annotation.h"

#include <map>

namespace networktest {
namespace {

// Sets up a row of four named neurons and runs the editing commands of net.m_editing and
// CNetworkRenumber on it. Deleting, copying or moving a neuron shifts list indices, so the names
// given at construction serve as identities that travel with the neurons. A test fills in
// connexions, markers, groups, links or lists by index, runs one command, then turns the resulting
// indices back into names or IDs. Indices in the network are zero-based, while CxIds and the
// comments count neurons from 1.
class NetworkSelectionEditTest : public MembraneTest {
protected:
    // Neurons named "N1" … centred on (100 + 100 i, 100), radius 20 (size factor 100).
    explicit NetworkSelectionEditTest(int neurons = 4)
    {
        // Snapping is off so that positions stay exact; with it on, a copy's centre is rounded to
        // the grid and expectations such as (150, 400) need not hold.
        net.m_layout.m_bSnapToGrid = 0;
        for (int i = 0; i < neurons; ++i) {
            CNetworkNeuron* n = net.m_editing.AddNeuron(0, 0);
            // The size has to be set before the centring: x and y are the top left corner, so the
            // centre depends on the radius. With radius 20 and centre (100, 100) the first neuron
            // lies at (80, 80), the position that the duplication tests measure their moves from.
            n->m_dNeuronFactor = 100;
            n->MoveCentreTo(100 + 100 * i, 100);
            n->name = QStringLiteral("N%1").arg(i + 1);
        }
    }
    // RunState lives outside the fixture, so a test that sets RUN_STOPPED would otherwise pass
    // that state on to the next test.
    ~NetworkSelectionEditTest() override { RunState = RUN_NONE; }

    // The connexions as pairs of neuron names, in list order.
    std::vector<std::pair<QString, QString>> CxNames() const
    {
        std::vector<std::pair<QString, QString>> names;
        for (const auto& item : net.m_circuit.m_cxList) {
            const auto* cx = static_cast<const CNetworkConnexion*>(item.get());
            // Both ends are looked up at the time of the call. Lists taken before and after a
            // renumbering are therefore equal only if the stored indices were changed in step with
            // the neurons.
            names.emplace_back(net.m_circuit.Neuron(cx->m_nSource)->name, net.m_circuit.Neuron(cx->m_nTarget)->name);
        }
        return names;
    }
    std::vector<std::pair<int, int>> CxIds() const
    {
        std::vector<std::pair<int, int>> ids;
        for (const auto& item : net.m_circuit.m_cxList) {
            const auto* cx = static_cast<const CNetworkConnexion*>(item.get());
            // One is added to each end to give IDs: source 0 and target 1 come out as {1, 2}.
            ids.emplace_back(cx->m_nSource + 1, cx->m_nTarget + 1);
        }
        return ids;
    }
    QString NameAt(int i) const { return net.m_circuit.Neuron(i)->name; }
    std::vector<QString> Names(const std::vector<std::int32_t>& indices) const
    {
        std::vector<QString> names;
        for (int i : indices)
            names.push_back(NameAt(i));
        return names;
    }
    // Returns the first match in list order, or -1 when no neuron has the name, a value that
    // CNetworkRenumber::Click takes as a miss.
    int IndexOf(const char* name) const
    {
        for (int i = 0; i < net.m_circuit.NeuronCount(); ++i)
            if (NameAt(i) == QString::fromUtf8(name))
                return i;
        return -1;
    }

    CNetworkData net;
};

using Pairs = std::vector<std::pair<int, int>>;

TEST_F(NetworkSelectionEditTest, DuplicatingTwoJoinedNeuronsCopiesTheirConnexions)
{
    // 1 → 2 with a bend, and 3 → 1; neurons 1 and 2 selected.
    net.m_editing.AddConnexion(0, 1)->m_nodes = {CPoint(50, -40)};
    net.m_editing.AddConnexion(2, 0)->m_nodes = {CPoint(0, 60)};
    net.m_circuit.Neuron(0)->selected = 1;
    net.m_circuit.Neuron(1)->selected = 1;
    // The first selected neuron's position (80, 80) goes to (130, 380): a move of (50, 300).
    ASSERT_TRUE(net.m_editing.DuplicateSelection(CPoint(130, 380)));
    // Copies are appended behind the four originals in list order, so index 0 is copied to 4 and
    // index 1 to 5. The original indices stay valid.
    ASSERT_EQ(net.m_circuit.NeuronCount(), 6);
    EXPECT_EQ(net.m_circuit.Neuron(4)->GetCentre(), CPoint(150, 400));
    EXPECT_EQ(net.m_circuit.Neuron(5)->GetCentre(), CPoint(250, 400));
    // The selection stays on the originals and the copies come out unselected.
    EXPECT_EQ(net.m_circuit.Neuron(4)->selected, 0);
    EXPECT_EQ(net.m_circuit.Neuron(0)->selected, 1);
    // Each connexion touching a copied neuron gets one copy, with just the copied ends replaced: 1
    // → 2 gives 5 → 6, and 3 → 1 gives 3 → 5 because neuron 3 was not selected.
    EXPECT_EQ(CxIds(), (Pairs{{1, 2}, {3, 1}, {5, 6}, {3, 5}}));
    // Between two copies the bend is kept; a copy to an unchanged end is straight.
    EXPECT_EQ(net.m_circuit.m_cxList.At(2)->m_nodes, (std::vector<CPoint>{CPoint(50, -40)}));
    EXPECT_TRUE(net.m_circuit.m_cxList.At(3)->m_nodes.empty());
    EXPECT_EQ(net.m_circuit.m_cxList.At(2)->selected, 0);
}

TEST_F(NetworkSelectionEditTest, DuplicatingTheSpecsThreeNeuronsGivesFourAndFive)
{
    // Three neurons: 1 → 2 and 3 → 1; 1 and 2 copied become 4 and 5, with 4 → 5 and 3 → 4.
    net.m_editing.DeleteNeuron(3);
    net.m_editing.AddConnexion(0, 1);
    net.m_editing.AddConnexion(2, 0);
    net.m_circuit.Neuron(0)->selected = net.m_circuit.Neuron(1)->selected = 1;
    ASSERT_TRUE(net.m_editing.DuplicateSelection(CPoint(0, 300)));
    EXPECT_EQ(net.m_circuit.NeuronCount(), 5);
    // With three neurons left, the copies take indices 3 and 4, which are IDs 4 and 5.
    EXPECT_EQ(CxIds(), (Pairs{{1, 2}, {3, 1}, {4, 5}, {3, 4}}));
}

TEST_F(NetworkSelectionEditTest, ACopiedNeuronTakesItsMarkersLinksAndTypeAlong)
{
    auto marker = std::make_unique<CNetworkNeuromodUI>();
    // The marker refers to its neuron by pointer, not by index, so its copy has to point at the
    // new neuron object rather than share the original's pointer.
    marker->m_pNeuron = net.m_circuit.Neuron(1);
    marker->m_nModulator = 4;
    net.m_circuit.m_neuromodMarkers.Add(std::move(marker));
    net.m_editing.AddStimulus(1, std::make_unique<CStim>(), 0, 0);
    net.m_circuit.m_compartLinks.Assign({1, 2});
    // Links hold zero-based indices. This one joins IDs 3 and 4, and index 3 is left unselected
    // below, so only one of its ends is copied.
    net.m_circuit.m_compartLinks.Assign({2, 3});
    CNetworkConnexion* cx = net.m_editing.AddConnexion(1, 2);
    cx->m_nKind = CX_ELECTRICAL;
    cx->m_nType = 5;
    cx->m_dGain = 0.5;
    net.m_circuit.Neuron(1)->selected = net.m_circuit.Neuron(2)->selected = 1;
    ASSERT_TRUE(net.m_editing.DuplicateSelection(CPoint(0, 0)));
    ASSERT_EQ(net.m_circuit.m_neuromodMarkers.GetSize(), 2);
    EXPECT_EQ(net.m_circuit.NeuromodMarker(1)->m_pNeuron, net.m_circuit.Neuron(4));
    EXPECT_EQ(net.m_circuit.NeuromodMarker(1)->m_nModulator, 4);
    // Stimuli are not duplicated with their neurons.
    EXPECT_EQ(net.m_circuit.m_stimMarkers.GetSize(), 1);
    // The link between the two copies; the one to neuron 4, which was not copied, not.
    EXPECT_EQ(net.m_circuit.m_compartLinks.m_links, (std::vector<CCompartLinks::Link>{{1, 2}, {2, 3}, {4, 5}}));
    const CNetworkConnexion* copy = net.m_circuit.m_cxList.At(1);
    // Indices 1 and 2 are copied to 4 and 5. Kind, type and gain are set to particular values
    // above so that a copy made with fresh settings would fail the checks that follow.
    EXPECT_EQ(std::make_pair(copy->m_nSource, copy->m_nTarget), std::make_pair(4, 5));
    EXPECT_EQ(copy->m_nKind, CX_ELECTRICAL);
    EXPECT_EQ(copy->m_nType, 5);
    EXPECT_EQ(copy->m_dGain, 0.5);
}

TEST_F(NetworkSelectionEditTest, DuplicatingAGroupCopiesItsNeuronsIntoTheNewGroup)
{
    CNetworkGroup* group = net.m_circuit.AddGroup(std::make_unique<CNetworkGroup>());
    group->name = QStringLiteral("pool");
    group->m_colour = RGB(1, 2, 3);
    group->selected = 1;
    // A neuron belongs to a group through its tag, the group's index in m_groups; 0 is the group
    // just added. Index 2 is not selected itself and is copied only because its group is.
    net.m_circuit.Neuron(1)->tag = net.m_circuit.Neuron(2)->tag = 0;
    net.m_circuit.Neuron(1)->selected = 1; // selected as well: copied once, with its group
    net.m_editing.AddConnexion(1, 2);
    net.m_editing.AddConnexion(0, 1);
    // The reference is neuron 2 (first selected neuron) at (180, 80).
    ASSERT_TRUE(net.m_editing.DuplicateSelection(CPoint(180, 280)));
    // Six and not seven: index 1 is reached both by its own selection and through its group, yet
    // is copied once.
    ASSERT_EQ(net.m_circuit.NeuronCount(), 6);
    ASSERT_EQ(net.m_circuit.m_groups.GetSize(), 2);
    EXPECT_EQ(net.m_circuit.Group(1)->name, QStringLiteral("pool"));
    EXPECT_EQ(net.m_circuit.Group(1)->m_colour, RGB(1, 2, 3));
    // The copies must carry the new group's index 1. Had they kept tag 0, they would have joined
    // the original group, which the next check rules out.
    EXPECT_EQ(net.m_circuit.GetNeuronsInGroup(1), (std::vector<int>{4, 5}));
    EXPECT_EQ(net.m_circuit.GetNeuronsInGroup(0), (std::vector<int>{1, 2}));
    EXPECT_EQ(net.m_circuit.Neuron(4)->GetCentre(), CPoint(200, 300));
    // The connexion inside the group, 2 → 3, is copied as 5 → 6; the one coming in from outside, 1
    // → 2, keeps its source and becomes 1 → 5.
    EXPECT_EQ(CxIds(), (Pairs{{2, 3}, {1, 2}, {5, 6}, {1, 5}}));
}

TEST_F(NetworkSelectionEditTest, DuplicatingSnapsTheNeuronsToTheGrid)
{
    net.m_layout.m_bSnapToGrid = 1;
    // Centres go to the nearest multiple of 50 from origin 0: 113 is 13 past 100 and goes down,
    // while 227 is 27 past 200 and goes up to 250.
    net.m_layout.m_nGridSpacing = 50;
    net.m_layout.m_nLayoutOrigin = 0;
    net.m_circuit.Neuron(0)->selected = 1;
    // (80, 80) to (93, 207): the copy's centre (113, 227) snaps to (100, 250).
    ASSERT_TRUE(net.m_editing.DuplicateSelection(CPoint(93, 207)));
    EXPECT_EQ(net.m_circuit.Neuron(4)->GetCentre(), CPoint(100, 250));
}

TEST_F(NetworkSelectionEditTest, AnAnnotationAloneIsCopiedToTheClickUnlessLocked)
{
    // Nothing is selected yet, so the command reports false.
    EXPECT_FALSE(net.m_editing.DuplicateSelection(CPoint(10, 10)));
    auto note = std::make_unique<CAnnotation>();
    note->x = 30;
    note->y = 40;
    note->name = QStringLiteral("hello");
    note->selected = 1;
    net.m_addIns.Add(std::move(note));
    ASSERT_TRUE(net.m_editing.DuplicateSelection(CPoint(300, 200)));
    EXPECT_EQ(net.m_circuit.NeuronCount(), 4);
    ASSERT_EQ(net.m_addIns.GetSize(), 2);
    const CAddIn* copy = net.m_addIns.GetAt(1);
    EXPECT_EQ(CPoint(copy->x, copy->y), CPoint(300, 200));
    EXPECT_EQ(copy->name, QStringLiteral("hello"));
    EXPECT_EQ(copy->selected, 0);
    net.m_bLockAnnotations = 1;
    // With annotations locked the command still returns true, although no annotation is added.
    EXPECT_TRUE(net.m_editing.DuplicateSelection(CPoint(0, 0)));
    EXPECT_EQ(net.m_addIns.GetSize(), 2);
}

TEST_F(NetworkSelectionEditTest, DeletingASelectedGroupDeletesItsNeurons)
{
    // Group 1 holds neurons 1 and 2, group 2 neuron 4; group 1 selected.
    net.m_circuit.AddGroup(std::make_unique<CNetworkGroup>())->selected = 1;
    net.m_circuit.AddGroup(std::make_unique<CNetworkGroup>());
    net.m_circuit.Neuron(0)->tag = net.m_circuit.Neuron(1)->tag = 0;
    net.m_circuit.Neuron(3)->tag = 1;
    net.m_editing.AddConnexion(0, 2);
    net.m_editing.AddConnexion(2, 3);
    // Add-ins in this second list are covered by the same command: the selected one goes and the
    // unselected one stays.
    auto image = std::make_unique<CAddIn>();
    image->selected = 1;
    net.m_addInsExtra.Add(std::move(image));
    net.m_addInsExtra.Add(std::make_unique<CAddIn>());
    ASSERT_TRUE(net.m_editing.DeleteSelection());
    ASSERT_EQ(net.m_circuit.NeuronCount(), 2);
    EXPECT_EQ(NameAt(0), QStringLiteral("N3"));
    EXPECT_EQ(NameAt(1), QStringLiteral("N4"));
    ASSERT_EQ(net.m_circuit.m_groups.GetSize(), 1);
    // Removing group index 0 lowers the later group from 1 to 0, and removing two neurons lowers
    // N4 from index 3 to 1. Its tag and its place must both follow for this to hold.
    EXPECT_EQ(net.m_circuit.GetNeuronsInGroup(0), (std::vector<int>{1}));
    // 1 → 3 goes with its source neuron; 3 → 4 survives as 1 → 2.
    EXPECT_EQ(CxIds(), (Pairs{{1, 2}}));
    EXPECT_EQ(net.m_addInsExtra.GetSize(), 1);
    EXPECT_FALSE(net.m_editing.AnythingSelected());
}

TEST_F(NetworkSelectionEditTest, ARefusedDeletionEndsTheCommandWithTheLaterNeuronsDeleted)
{
    net.m_nDisplayMode = 1;
    // The display list is zero-based, so it is N2 that shows in the results and whose deletion
    // raises the question.
    net.m_traceChoice.m_displayList = {1};
    RunState = RUN_STOPPED;
    for (int i : {0, 1, 3})
        net.m_circuit.Neuron(i)->selected = 1;
    // The expected question and its answer, No, must be registered before the deletion that asks
    // it. Refusing does not bring back neurons already deleted.
    ui.ExpectMessage(QStringLiteral("You cannot delete a neuron showing on the Results screen. Clear screen?"), IDNO);
    EXPECT_FALSE(net.m_editing.DeleteSelection());
    // Neuron 4 went (deletion runs from the last); 2 was refused and 1 is left.
    EXPECT_EQ(Names({0, 1, 2}), (std::vector<QString>{"N1", "N2", "N3"}));
    EXPECT_EQ(net.m_circuit.NeuronCount(), 3);
}

TEST_F(NetworkSelectionEditTest, RenumberingByClicksKeepsEveryReferenceOnItsNeuron)
{
    // 1 → 2, 2 → 3, 4 → 1; a marker on 3; links 1-2 and 3-4; a matrix 2 → 4; result list
    // of kind 0 {1, 3}; display list {4}; the monitored neuron 2.
    net.m_editing.AddConnexion(0, 1);
    net.m_editing.AddConnexion(1, 2);
    net.m_editing.AddConnexion(3, 0);
    net.m_editing.AddStimulus(2, std::make_unique<CStim>(), 0, 0);
    net.m_circuit.m_compartLinks.Assign({0, 1});
    net.m_circuit.m_compartLinks.Assign({2, 3});
    // Conductances run parallel to the links: 5 belongs to N1-N2 and 7 to N3-N4.
    net.m_circuit.m_compartLinks.m_conductances = {5.0, 7.0};
    CCxMatrix matrix;
    matrix.m_pre = {1};
    matrix.m_post = {3};
    net.m_circuit.m_matrices.push_back(matrix);
    net.m_traceChoice.m_traceKinds[0].neurons = {0, 2};
    net.m_traceChoice.m_displayList = {3};
    net.m_traceChoice.m_nMonitoredNeuron = 1;
    // Unlike the monitored neuron, which is an index, this field counts from 1. Both therefore
    // name N2, and the check at the end subtracts 1 here.
    net.m_traceChoice.m_nFollowedNeuron = 2;
    const auto cxBefore = CxNames();

    // Clicks on 3, 1, 4, 2 (by their IDs before the renumbering).
    CNetworkRenumber renumber(net);
    // Each click moves the neuron to the next place and shifts those between, so the index is
    // looked up afresh every time. The order runs N3 N1 N2 N4 after the first click, is unchanged
    // by the second, and becomes N3 N1 N4 N2 with the third.
    EXPECT_TRUE(renumber.Click(IndexOf("N3"), false));
    EXPECT_TRUE(renumber.Click(IndexOf("N1"), false));
    EXPECT_TRUE(renumber.Click(IndexOf("N4"), false));
    EXPECT_FALSE(renumber.Click(IndexOf("N2"), false)); // the last place: done
    EXPECT_TRUE(renumber.Done());

    EXPECT_EQ(Names({0, 1, 2, 3}), (std::vector<QString>{"N3", "N1", "N4", "N2"}));
    EXPECT_EQ(CxNames(), cxBefore);
    EXPECT_EQ(net.m_circuit.StimMarker(0)->m_pNeuron, net.m_circuit.Neuron(0));
    // Links as pairs of names: N1-N2 is now 2-4 and N3-N4 is 1-3, sorted, conductances along.
    EXPECT_EQ(net.m_circuit.m_compartLinks.m_links, (std::vector<CCompartLinks::Link>{{0, 2}, {1, 3}}));
    // N1-N2 becomes {1, 3} and N3-N4 becomes {0, 2}. Sorting swaps the two links, so the
    // conductances must swap with them or each link would take the other's value.
    EXPECT_EQ(net.m_circuit.m_compartLinks.m_conductances, (std::vector<double>{7.0, 5.0}));
    EXPECT_EQ(Names(net.m_circuit.m_matrices[0].m_pre), (std::vector<QString>{"N2"}));
    EXPECT_EQ(Names(net.m_circuit.m_matrices[0].m_post), (std::vector<QString>{"N4"}));
    // The list keeps its own order, not that of the new indices: {0, 2} has become {1, 0}.
    EXPECT_EQ(Names(net.m_traceChoice.m_traceKinds[0].neurons), (std::vector<QString>{"N1", "N3"}));
    EXPECT_EQ(Names(net.m_traceChoice.m_displayList), (std::vector<QString>{"N4"}));
    EXPECT_EQ(NameAt(net.m_traceChoice.m_nMonitoredNeuron), QStringLiteral("N2"));
    EXPECT_EQ(NameAt(net.m_traceChoice.m_nFollowedNeuron - 1), QStringLiteral("N2"));
}

TEST_F(NetworkSelectionEditTest, ACtrlClickGoesOnNumberingAfterTheClickedNeuron)
{
    net.m_editing.AddConnexion(3, 1);
    CNetworkRenumber renumber(net);
    EXPECT_TRUE(renumber.Click(1, true)); // neuron 2 stays; next place is 3
    EXPECT_EQ(renumber.NextPosition(), 2);
    EXPECT_TRUE(renumber.Click(3, false)); // neuron 4 becomes ID 3
    // Index 3 moves to place 2 and pushes N3 from 2 to 3, so the connexion N4 → N2 reads 3 → 2.
    EXPECT_EQ(Names({0, 1, 2, 3}), (std::vector<QString>{"N1", "N2", "N4", "N3"}));
    EXPECT_EQ(CxIds(), (Pairs{{3, 2}}));
    EXPECT_FALSE(renumber.Click(-1, false)); // a miss ends it
    EXPECT_TRUE(renumber.Done());
    // Once ended, a click on a valid neuron is refused too and leaves the order as it was.
    EXPECT_FALSE(renumber.Click(0, false));
    EXPECT_EQ(NameAt(0), QStringLiteral("N1"));
}

TEST_F(NetworkSelectionEditTest, MovingANeuronRefusesABadIndex)
{
    // Valid indices are 0 to 3 for both arguments: 4 is one past the end as a source, and -1 is
    // refused as a destination. Moving a neuron to its own place is allowed and changes nothing.
    EXPECT_THROW(net.m_editing.MoveNeuron(4, 0), std::invalid_argument);
    EXPECT_THROW(net.m_editing.MoveNeuron(0, -1), std::invalid_argument);
    net.m_editing.MoveNeuron(2, 2);
    EXPECT_EQ(NameAt(2), QStringLiteral("N3"));
}

} // namespace
} // namespace networktest
