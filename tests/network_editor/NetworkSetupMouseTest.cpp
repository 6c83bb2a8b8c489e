// The setup view driven with the mouse and keys: the click rule, the rubber band, bend
// nodes, connexion ends, stimulus markers and the arrow keys.
#include "NetworkSetupTestSupport.h"

#include "models/network/editor/NetworkSetupIds.h"
#include "views/Annotation.h"
#include "views/ImageAddIn.h"

#include <cmath>

namespace {

using namespace nettest;

// Neuron 0 at (100, 300), neuron 1 at (400, 300), the default connexion 0 -> 1 along
// y = 300, the default stimulus marker on neuron 0.
class NetworkMouseTest : public NetworkSetupTest {
protected:
    // The base fixture has already built the default network and shown the view at 800 x 600 with
    // snap off, so these centres are exact. The neurons must be moved before the paint: painting
    // lays the connexion out again, and the drags below press on points of that laid-out path,
    // such as (250, 300).
    NetworkMouseTest()
    {
        N(0).MoveCentreTo(100, 300);
        N(1).MoveCentreTo(400, 300);
        Paint();
    }
    // The point where a connexion's end is grabbed, as the last layout left it. It moves when the
    // connexion is retargeted or its neurons move, so it is read afresh for every drag.
    CPoint End(int cx) { return CPoint(Cx(cx).x, Cx(cx).y); }
};

TEST_F(NetworkMouseTest, APressThatMovesUnderTwoPixelsSelectsAndMovesNothing)
{
    const CPoint c = N(1).GetCentre();
    // One pixel on each axis is still a click. Since the neuron stays put, the saved centre also
    // serves as the press point of the next two drags.
    Drag(c, CPoint(c.x + 1, c.y - 1));
    EXPECT_EQ(N(1).GetCentre(), c);
    EXPECT_TRUE(N(1).selected);
    Drag(c, CPoint(c.x + 1, c.y));
    EXPECT_TRUE(N(1).selected); // a click never deselects
    // Forty pixels is well past the click threshold, and with snap off the neuron lands exactly
    // where it was dropped.
    Drag(c, CPoint(c.x + 40, c.y));
    EXPECT_EQ(N(1).GetCentre(), CPoint(c.x + 40, c.y));
}

TEST_F(NetworkMouseTest, TheAnnotationCommandsArmPicksThatEscapeGivesUpAndTheNextClickCompletes)
{
    viewtest::ExpectAnnotationCommandsArmPicks(ui, view, QPoint(600, 100));
}

TEST_F(NetworkMouseTest, ARubberBandRoundNothingDeselectsEverything)
{
    // One object of each other selectable kind, so that the test fails if the band clears the
    // neurons but forgets groups, annotations or images.
    Data().m_circuit.AddGroup(std::make_unique<CNetworkGroup>());
    view.AnnotationList()->Add(viewtest::Note(600, 100));
    view.ImageList()->Add(viewtest::Picture(600, 200));
    N(0).selected = N(1).selected = 1;
    Data().m_circuit.Group(0)->selected = 1;
    view.AnnotationList()->GetAt(0)->selected = 1;
    view.ImageList()->GetAt(0)->selected = 1;
    // The band starts and ends in the empty lower right, clear of the neurons at y = 300 and of
    // the note and picture placed higher up.
    Drag(CPoint(650, 450), CPoint(700, 500));
    EXPECT_FALSE(N(0).selected);
    EXPECT_FALSE(N(1).selected);
    EXPECT_FALSE(Data().m_circuit.Group(0)->selected);
    EXPECT_FALSE(view.AnnotationList()->GetAt(0)->selected);
    EXPECT_FALSE(view.ImageList()->GetAt(0)->selected);
}

TEST_F(NetworkMouseTest, ANodeDroppedOnTheSourceIsRemovedWithANotice)
{
    QString notice;
    // The answer has to be queued before the drag, because the notice opens while the drop is
    // being handled. The script holds a reference to the string, which therefore has to outlive
    // the drag.
    AnswerNotice(notice);
    // The press is on the middle of the segment between x = 100 and x = 400, which starts a new
    // bend node; the drop is on the source itself.
    Drag(CPoint(250, 300), N(0).GetCentre());
    EXPECT_TRUE(Cx(0).m_nodes.empty());
    EXPECT_EQ(notice, QStringLiteral("You cannot place a connection angle node within the draw boundaries of the "
                                     "source. Node removed."));
}

TEST_F(NetworkMouseTest, ASegmentDraggedMakesABendNodeAndTheNodeDragsAgain)
{
    Drag(CPoint(250, 300), CPoint(250, 200));
    ASSERT_EQ(Cx(0).m_nodes.size(), 1u);
    // The drop at (250, 200) less the source's centre (100, 300) gives (150, -100).
    EXPECT_EQ(Cx(0).m_nodes[0], CPoint(150, -100)); // relative to the source's centre
    ASSERT_EQ(Cx(0).m_path.size(), 3u);
    // This press is on the existing node, so it moves that node instead of adding a second: (260,
    // 150) less (100, 300) is (160, -150).
    Drag(CPoint(250, 200), CPoint(260, 150));
    ASSERT_EQ(Cx(0).m_nodes.size(), 1u);
    EXPECT_EQ(Cx(0).m_nodes[0], CPoint(160, -150));
}

TEST_F(NetworkMouseTest, TwoNodesDroppedOnOnePointKeepOne)
{
    // With the source at (100, 300), these offsets put the nodes at (200, 200) and (300, 200) in
    // the layout. The paint then routes the path through them, so that the second can be grabbed.
    Cx(0).m_nodes = {CPoint(100, -100), CPoint(200, -100)};
    Paint();
    Drag(CPoint(300, 200), CPoint(200, 200));
    EXPECT_EQ(Cx(0).m_nodes, std::vector<CPoint>{CPoint(100, -100)});
}

TEST_F(NetworkMouseTest, EscapeCancelsANodeDrag)
{
    // The events are sent singly because Drag gives no chance to press a key between the move and
    // the release. The release after Escape must not bring the node back.
    viewtest::SendMouse(&view, QEvent::MouseButtonPress, QPoint(250, 300));
    viewtest::SendMouse(&view, QEvent::MouseMove, QPoint(250, 150));
    viewtest::SendKey(&view, Qt::Key_Escape);
    viewtest::SendMouse(&view, QEvent::MouseButtonRelease, QPoint(250, 150));
    Paint();
    EXPECT_TRUE(Cx(0).m_nodes.empty());
}

TEST_F(NetworkMouseTest, ACtrlDropOfAnEndOnAnotherNeuronKeepsTheConnexionAndAddsACopy)
{
    const int n2 = AddNeuronAt(400, 100);
    Cx(0).m_dDelay = 3;
    Cx(0).m_dGain = 0.5;
    Cx(0).m_nType = 2;
    Cx(0).m_nodes = {CPoint(100, 50)};
    Paint();
    Drag(End(0), N(n2).GetCentre(), Qt::ControlModifier);
    ASSERT_EQ(Data().m_circuit.m_cxList.GetSize(), 2);
    EXPECT_EQ(Cx(0).m_nTarget, 1);
    const CNetworkConnexion& copy = Cx(1);
    EXPECT_EQ(copy.m_nSource, 0);
    EXPECT_EQ(copy.m_nTarget, n2);
    EXPECT_EQ(copy.m_nType, 2);
    EXPECT_EQ(copy.m_dDelay, 3);
    EXPECT_EQ(copy.m_dGain, 0.5);
    // The copy has the same source, and nodes are stored relative to the source, so the offsets
    // carry over unchanged.
    EXPECT_EQ(copy.m_nodes, std::vector<CPoint>{CPoint(100, 50)});
}

TEST_F(NetworkMouseTest, AnEndDroppedOnAnotherNeuronRetargetsAndOnEmptyLayoutDoesNothing)
{
    const int n2 = AddNeuronAt(400, 100);
    Paint();
    // No neuron lies at (600, 500), so the end goes back to its old target.
    Drag(End(0), CPoint(600, 500));
    EXPECT_EQ(Cx(0).m_nTarget, 1);
    Drag(End(0), N(n2).GetCentre());
    EXPECT_EQ(Cx(0).m_nTarget, n2);
    // Without Ctrl the connexion itself is changed, so the count stays at one.
    EXPECT_EQ(Data().m_circuit.m_cxList.GetSize(), 1);
}

// The distance from the neuron's centre to the marker's anchor.
double AnchorDistance(const CNeuromodStimUIbase& marker, int size)
{
    CPoint p[2];
    marker.GetAnchorPoints(p, size);
    return std::hypot(p[1].x - p[0].x, p[1].y - p[0].y);
}

TEST_F(NetworkMouseTest, AStimulusMarkerDraggedRoundItsNeuronStaysTwentyPixelsOutside)
{
    ASSERT_GT(Data().m_circuit.m_stimMarkers.GetSize(), 0);
    CNetworkStimUI& marker = *Data().m_circuit.StimMarker(0);
    ASSERT_EQ(marker.m_pNeuron, &N(0));
    const double outside = N(0).GetRadius() + CNeuromodStimUIbase::kStimSize;
    // The drops lie about 150, 192 and 81 pixels from the neuron's centre, above, lower right and
    // left of it. The marker must end at the same distance each time, so only the direction of a
    // drop counts.
    for (const CPoint to : {CPoint(100, 150), CPoint(250, 420), CPoint(20, 310)}) {
        Drag(marker.GetRect().CenterPoint(), to);
        EXPECT_EQ(marker.m_pNeuron, &N(0));
        // Offsets are whole pixels, so the distance may be out by a fraction of one.
        EXPECT_NEAR(AnchorDistance(marker, CNeuromodStimUIbase::kStimSize), outside, 1.0);
    }
    // This marker is never added to the circuit. It gets just its neuron and circuit by hand, to
    // check the same distance rule with the other marker size.
    auto neuromod = std::make_unique<CNetworkNeuromodUI>();
    neuromod->m_pNeuron = &N(1);
    neuromod->m_pCircuit = &Data().m_circuit;
    EXPECT_NEAR(AnchorDistance(*neuromod, CNeuromodStimUIbase::kNeuromodSize),
                N(1).GetRadius() + CNeuromodStimUIbase::kNeuromodSize, 1.0);
}

TEST_F(NetworkMouseTest, ACtrlDragOfAStimulusOntoItsOwnNeuronIsRefused)
{
    CNetworkStimUI& marker = *Data().m_circuit.StimMarker(0);
    const CPoint offset = marker.m_offset;
    const int markers = Data().m_circuit.m_stimMarkers.GetSize();
    ui.ExpectMessage(QStringLiteral("You cannot duplicate a stimulus onto the same neuron. Add a new stimulus if "
                                    "that is what you want."));
    Drag(marker.GetRect().CenterPoint(), N(0).GetCentre(), Qt::ControlModifier);
    EXPECT_EQ(marker.m_offset, offset);
    EXPECT_EQ(Data().m_circuit.m_stimMarkers.GetSize(), markers);
}

TEST_F(NetworkMouseTest, ACtrlDragOfAStimulusOntoAnotherNeuronSharesTheStimulus)
{
    CNetworkStimUI& marker = *Data().m_circuit.StimMarker(0);
    const int markers = Data().m_circuit.m_stimMarkers.GetSize();
    Drag(marker.GetRect().CenterPoint(), N(1).GetCentre(), Qt::ControlModifier);
    // The new marker is appended, so its index is the old count; the size is asserted before that
    // index is used.
    ASSERT_EQ(Data().m_circuit.m_stimMarkers.GetSize(), markers + 1);
    const CNetworkStimUI& copy = *Data().m_circuit.StimMarker(markers);
    EXPECT_EQ(copy.m_pNeuron, &N(1));
    // Both markers point to one stimulus object rather than to equal ones.
    EXPECT_EQ(copy.m_pStim, marker.m_pStim);
    EXPECT_EQ(marker.m_pNeuron, &N(0));
}

TEST_F(NetworkMouseTest, ArrowKeysMoveTheSelectionByTheSnapSpacingOrOnePixel)
{
    N(1).selected = 1;
    const CPoint c = N(1).GetCentre();
    Data().m_layout.m_bSnapToGrid = 0;
    viewtest::SendKey(&view, Qt::Key_Right);
    EXPECT_EQ(N(1).GetCentre(), CPoint(c.x + 1, c.y));
    Data().m_layout.m_bSnapToGrid = 1;
    Data().m_layout.m_nGridSpacing = 50;
    viewtest::SendKey(&view, Qt::Key_Down);
    EXPECT_EQ(N(1).GetCentre().y, c.y + 50);
}

TEST_F(NetworkMouseTest, ACtrlDragOfTheSelectionCopiesItWithItsConnexions)
{
    N(0).selected = N(1).selected = 1;
    const CPoint c0 = N(0).GetCentre();
    // The pressed neuron belongs to the selection, so the whole selection is copied. Neurons 0 and
    // 1 become 2 and 3, and connexion 0 -> 1 is repeated between the copies as 2 -> 3.
    Drag(c0, CPoint(c0.x, c0.y + 150), Qt::ControlModifier);
    ASSERT_EQ(Data().m_circuit.NeuronCount(), 4);
    EXPECT_EQ(N(2).GetCentre(), CPoint(c0.x, c0.y + 150));
    EXPECT_EQ(N(0).GetCentre(), c0);
    ASSERT_EQ(Data().m_circuit.m_cxList.GetSize(), 2);
    EXPECT_EQ(std::pair(Cx(1).m_nSource, Cx(1).m_nTarget), std::pair(2, 3));
    EXPECT_TRUE(N(0).selected); // the selection stays; the copies are not selected
    EXPECT_FALSE(N(2).selected);
}

TEST_F(NetworkMouseTest, ACtrlDragOfAnUnselectedNeuronCopiesItAlone)
{
    N(1).selected = 1;
    const CPoint c0 = N(0).GetCentre();
    Drag(c0, CPoint(c0.x, c0.y + 150), Qt::ControlModifier);
    ASSERT_EQ(Data().m_circuit.NeuronCount(), 3);
    EXPECT_EQ(N(2).GetCentre(), CPoint(c0.x, c0.y + 150));
    ASSERT_EQ(Data().m_circuit.m_cxList.GetSize(), 2);
    // The target was not copied, so the new neuron's connexion goes to the original one: 0 -> 1
    // gives 2 -> 1.
    EXPECT_EQ(std::pair(Cx(1).m_nSource, Cx(1).m_nTarget), std::pair(2, 1));
    EXPECT_FALSE(N(0).selected);
    EXPECT_TRUE(N(1).selected);
}

TEST_F(NetworkMouseTest, TheDeleteKeyDeletesTheSelection)
{
    N(1).selected = 1;
    EXPECT_TRUE(viewtest::SendKey(&view, Qt::Key_Delete));
    EXPECT_EQ(Data().m_circuit.NeuronCount(), 1);
    // The connexion cannot outlive its target, so deleting neuron 1 takes 0 -> 1 with it.
    EXPECT_EQ(Data().m_circuit.m_cxList.GetSize(), 0);
}

TEST_F(NetworkMouseTest, AddNeuronPutsOneWhereTheUserClicksAndEscapeGivesItUp)
{
    view.OnCmdMsg(ID_NET_ADD_NEURON, nullptr);
    EXPECT_TRUE(view.IsPicking());
    viewtest::SendKey(&view, Qt::Key_Escape);
    EXPECT_FALSE(view.IsPicking());
    view.OnCmdMsg(ID_NET_ADD_NEURON, nullptr);
    Drag(CPoint(600, 450), CPoint(600, 450));
    // Two default neurons and one added: the pick given up with Escape left nothing behind.
    ASSERT_EQ(Data().m_circuit.NeuronCount(), 3);
    EXPECT_EQ(N(2).GetCentre(), CPoint(600, 450));
}

// Four neurons clicked 3, 1, 4, 2 take the IDs 1 to 4 in that order, every connexion
// still joining the same neurons.
TEST_F(NetworkMouseTest, ReNumberGivesTheClickedNeuronsTheNextIDsAndKeepsTheirConnexions)
{
    AddNeuronAt(100, 500);
    AddNeuronAt(400, 500);
    Data().m_editing.AddConnexion(2, 3);
    // Pointers are kept because the indices change under the test. The old indices 2, 0, 3, 1
    // become 0, 1, 2, 3, and the pick ends by itself once the last neuron is clicked.
    std::vector<CNetworkNeuron*> clicked = {&N(2), &N(0), &N(3), &N(1)};
    Paint();
    view.OnCmdMsg(ID_NET_RENUMBER, nullptr);
    for (CNetworkNeuron* neuron : clicked)
        Drag(neuron->GetCentre(), neuron->GetCentre());
    EXPECT_FALSE(view.IsPicking());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(&N(i), clicked[size_t(i)]) << i;
    // 0 -> 1 is now 2 -> 4; 2 -> 3 is now 1 -> 3 (0-based: 1 -> 3 and 0 -> 2).
    EXPECT_EQ(std::pair(Cx(0).m_nSource, Cx(0).m_nTarget), std::pair(1, 3));
    EXPECT_EQ(std::pair(Cx(1).m_nSource, Cx(1).m_nTarget), std::pair(0, 2));
}

TEST_F(NetworkMouseTest, ATypeItemIsCheckedOnlyWhileItsWindowIsOpen)
{
    EXPECT_EQ(viewtest::StateOf(view, ID_NET_SPIKING_TYPES).check, 0);
    view.OnCmdMsg(ID_NET_SPIKING_TYPES, nullptr);
    EXPECT_TRUE(view.Windows().TypeDialog(SynapseTypeTables::KindSpiking) != nullptr);
    EXPECT_EQ(viewtest::StateOf(view, ID_NET_SPIKING_TYPES).check, 1);
    // The same command closes the window when it is already open.
    view.OnCmdMsg(ID_NET_SPIKING_TYPES, nullptr);
    EXPECT_EQ(viewtest::StateOf(view, ID_NET_SPIKING_TYPES).check, 0);
}

} // namespace
