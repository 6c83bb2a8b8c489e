// The layout editor's data operations: the selection and its moves, the extent of the
// diagram, group boxes and sizes, the stimulus and neuromodulator markers' geometry.
//
// Neurons here have the size factor 100, so that at the layout zoom of 2 their radius is
// sqrt(100) x 2 = 20 pixels and their drawn box 40 x 40.
#include "network/NetworkTestSupport.h"

#include "membrane/Stim.h"
#include "models/network/core/NetworkData.h"
#include "models/network/core/NetworkStim.h"
#include "views/Annotation.h"

namespace networktest {
namespace {

// Puts the neurons in a row, 100 pixels apart at y = 100, so that the expected rectangles can be
// written as plain numbers. The code counts neurons from 0 while the comments count from 1:
// "neuron 4" is Neuron(3), centred on (400, 100). GoogleTest builds a new fixture for each test,
// so selections and groups never carry over.
class NetworkSelectionTest : public MembraneTest {
protected:
    // Neuron i centred on (100 + 100 i, 100).
    explicit NetworkSelectionTest(int neurons = 4)
    {
        for (int i = 0; i < neurons; ++i) {
            // The size factor is set before the neuron is centred, so that the move works with the
            // final 40 x 40 box.
            CNetworkNeuron* n = net.m_editing.AddNeuron(0, 0);
            n->m_dNeuronFactor = 100;
            n->MoveCentreTo(100 + 100 * i, 100);
        }
    }
    // Membership is kept in the neurons, not in the group: each member's tag holds the group's
    // index. The new group is the last in the list, so that index is GetSize() - 1. A neuron has
    // one tag, so naming it here takes it out of an earlier group. An empty list gives a group
    // without neurons.
    CNetworkGroup* AddGroup(std::initializer_list<int> members)
    {
        CNetworkGroup* group = net.m_circuit.AddGroup(std::make_unique<CNetworkGroup>());
        for (int n : members)
            net.m_circuit.Neuron(n)->tag = net.m_circuit.m_groups.GetSize() - 1;
        return group;
    }
    CAnnotation* AddAnnotation(int x, int y)
    {
        auto note = std::make_unique<CAnnotation>();
        note->x = x;
        note->y = y;
        // Taken before the move, which leaves note null; the list owns the annotation from then
        // on.
        CAnnotation* added = note.get();
        net.m_addIns.Add(std::move(note));
        return added;
    }
    CNetworkData net;
};

// Each kind of item is selected alone and cleared before the next, so that a true answer from
// AnythingSelected can come from that kind only.
TEST_F(NetworkSelectionTest, TheSelectionIsAskedOfNeuronsGroupsAnnotationsAndImages)
{
    EXPECT_FALSE(net.m_editing.AnythingSelected());
    EXPECT_FALSE(net.m_circuit.AnyNeuronSelected());
    net.m_circuit.Neuron(1)->selected = 1;
    net.m_circuit.Neuron(3)->selected = 1;
    EXPECT_TRUE(net.m_circuit.AnyNeuronSelected());
    EXPECT_EQ(net.m_circuit.CountSelectedNeurons(), 2);
    EXPECT_EQ(net.m_circuit.GetSelectedNeurons(), (std::vector<int>{1, 3}));
    // Neurons 2 and 4: boxes (180, 80)-(220, 120) and (380, 80)-(420, 120), each a
    // pixel wider and two taller for the hit.
    EXPECT_EQ(net.m_circuit.GetSelectionRect(), CRect(179, 78, 421, 122));
    net.m_circuit.DeselectAllNeurons();
    EXPECT_FALSE(net.m_editing.AnythingSelected());
    EXPECT_TRUE(net.m_circuit.GetSelectionRect().IsRectEmpty());

    AddGroup({});
    // The first group stays unselected, so the result {1} is the group's index in the list and not
    // a count.
    AddGroup({})->selected = 1;
    EXPECT_EQ(net.m_circuit.GetSelectedGroups(), (std::vector<int>{1}));
    EXPECT_TRUE(net.m_editing.AnythingSelected());
    // A selected group is not a selected neuron: this question looks at the neurons' own flags.
    EXPECT_FALSE(net.m_circuit.AnyNeuronSelected());
    net.m_circuit.Group(1)->selected = 0;
    AddAnnotation(5, 5)->selected = 1;
    EXPECT_TRUE(net.m_editing.AnythingSelected());
    net.m_addIns.GetAt(0)->selected = 0;
    // Images are held in m_addInsExtra, apart from the annotations in m_addIns, so
    // AnythingSelected has to look through both lists.
    auto image = std::make_unique<CAddIn>();
    image->selected = 1;
    net.m_addInsExtra.Add(std::move(image));
    EXPECT_TRUE(net.m_editing.AnythingSelected());
}

TEST_F(NetworkSelectionTest, MovingTheSelectionMovesAGroupsNeuronsOnce)
{
    // Neuron 1 is not selected itself, so only its group can carry it along. Neuron 0 is reached
    // twice, by its group and by its own flag; a second move would leave it at (114, 94) instead
    // of (107, 97).
    AddGroup({0, 1})->selected = 1;
    net.m_circuit.Neuron(0)->selected = 1; // also selected itself: still moved once
    net.m_circuit.Neuron(2)->selected = 1;
    CAnnotation* note = AddAnnotation(10, 20);
    note->selected = 1;
    AddAnnotation(30, 40);
    net.m_editing.MoveSelection(7, -3);
    EXPECT_EQ(net.m_circuit.Neuron(0)->GetCentre(), CPoint(107, 97));
    EXPECT_EQ(net.m_circuit.Neuron(1)->GetCentre(), CPoint(207, 97));
    EXPECT_EQ(net.m_circuit.Neuron(2)->GetCentre(), CPoint(307, 97));
    EXPECT_EQ(net.m_circuit.Neuron(3)->GetCentre(), CPoint(400, 100));
    EXPECT_EQ(CPoint(note->x, note->y), CPoint(17, 17));
    EXPECT_EQ(CPoint(net.m_addIns.GetAt(1)->x, net.m_addIns.GetAt(1)->y), CPoint(30, 40));
}

TEST_F(NetworkSelectionTest, AnArrowKeyMovesByTheGridSpacingWithSnapElseAPixel)
{
    // The directions as the cases show them: 1 is up, 2 down, 3 left and 4 right, with y growing
    // downwards. With snap on, a step is the grid spacing; with snap off it is one pixel whatever
    // the spacing.
    struct Case {
        int snap, spacing, direction;
        CPoint centre;
    } cases[] = {
        {1, 50, 4, {150, 100}}, {0, 50, 4, {101, 100}}, {1, 50, 1, {100, 50}},
        {1, 20, 3, {80, 100}},  {0, 20, 2, {100, 101}},
    };
    for (const Case& c : cases) {
        // Put back to the start for each case, so that the steps do not add up.
        net.m_circuit.Neuron(0)->MoveCentreTo(100, 100);
        net.m_circuit.Neuron(0)->selected = 1;
        net.m_layout.m_bSnapToGrid = c.snap;
        net.m_layout.m_nGridSpacing = c.spacing;
        EXPECT_TRUE(net.m_editing.NudgeSelection(c.direction));
        EXPECT_EQ(net.m_circuit.Neuron(0)->GetCentre(), c.centre) << c.snap << " " << c.spacing << " " << c.direction;
    }
    net.m_circuit.DeselectAllNeurons();
    // With nothing selected the nudge reports false and leaves the neurons where they are.
    EXPECT_FALSE(net.m_editing.NudgeSelection(4));
    EXPECT_EQ(net.m_circuit.Neuron(1)->GetCentre(), CPoint(200, 100));
}

TEST_F(NetworkSelectionTest, TheDiagramReachesTheFarthestNeuronOrGroup)
{
    // Neuron 4's hit box ends at 421, 122.
    EXPECT_EQ(net.m_circuit.GetDiagramExtent(), CPoint(421, 122));
    // The two coordinates are found separately: the bottom now comes from this neuron, 300 + 20 +
    // 2 = 322, while the right edge of 421 still comes from the last one.
    net.m_circuit.Neuron(1)->MoveCentreTo(200, 300); // hit box bottom 322
    EXPECT_EQ(net.m_circuit.GetDiagramExtent(), CPoint(421, 322));
    CNetworkGroup* empty = AddGroup({});
    // An empty group counts with its own box: 500 + 100 = 600 passes the neurons' 421, but 10 + 50
    // = 60 stays below 322, so only x grows.
    empty->x = 500;
    empty->y = 10;
    EXPECT_EQ(net.m_circuit.GetDiagramExtent(), CPoint(600, 322)); // its own box: 100 x 50
}

TEST_F(NetworkSelectionTest, AGroupsBoxIsItsNeuronsWithAMarginOf20)
{
    CNetworkGroup* group = AddGroup({0, 2});
    // The plain boxes are joined here, without the extra pixels of the hit boxes: left 100 - 20 =
    // 80, right 300 + 20 = 320. The margin comes in with GetDrawRect.
    EXPECT_EQ(net.m_circuit.GetGroupRect(0), CRect(80, 80, 320, 120));
    EXPECT_EQ(group->GetDrawRect(), CRect(60, 60, 340, 140));
    // Without neurons there is nothing to enclose, so the drawn box falls back on the group's own
    // position and size, by default (200, 200) and 100 x 50.
    CNetworkGroup* empty = AddGroup({});
    EXPECT_TRUE(net.m_circuit.GetGroupRect(1).IsRectEmpty());
    EXPECT_EQ(empty->GetDrawRect(), CRect(200, 200, 300, 250));
    // An index without a group throws, which sets it apart from an existing but empty group with
    // its empty rectangle.
    EXPECT_THROW(net.m_circuit.GetGroupRect(2), std::invalid_argument);
    EXPECT_THROW(net.m_circuit.GetGroupRect(-1), std::invalid_argument);
}

TEST_F(NetworkSelectionTest, AGroupsSizeSnapsToHalfTheGridSpacing)
{
    // With spacing 20 the step is 10: 104 becomes 100 and 47 becomes 50. A negative height keeps
    // its sign and rounds by the same amount, -47 to -50.
    struct Case {
        int snap, spacing, width, height;
        CSize size;
    } cases[] = {
        {1, 20, 104, 47, {100, 50}},
        {1, 20, 104, -47, {100, -50}},
        {0, 20, 104, 47, {104, 47}},
        {1, 50, 130, 60, {125, 50}}, // halves of 25: 5.2 → 5, 2.4 → 2
    };
    CNetworkGroup* group = AddGroup({});
    for (const Case& c : cases) {
        net.m_layout.m_bSnapToGrid = c.snap;
        net.m_layout.m_nGridSpacing = c.spacing;
        group->SetSize(c.width, c.height, net.m_layout.GroupSnap());
        EXPECT_EQ(group->GetSize(), c.size) << c.width << " x " << c.height;
    }
}

TEST_F(NetworkSelectionTest, AStimulusMarkerSits20PixelsOutsideItsNeuron)
{
    // Centre (200, 100), radius 20: the marker point lies 40 pixels from the centre.
    struct Case {
        // The offset gives only a direction; its length does not matter. (3, 4) has length 5, so
        // the marker lies at (200 + 24, 100 + 32). The distance of 40 is the radius of 20 plus 20.
        CPoint offset, marker;
    } cases[] = {
        {{0, 0}, {240, 100}},  // no direction: to the right
        {{0, -3}, {200, 60}},  // straight up
        {{0, 3}, {200, 140}},  // straight down
        {{3, 4}, {224, 132}},  // 40 x (0.6, 0.8)
        {{-1, 1}, {172, 128}}, // 40 / sqrt 2 = 28.28 → 28
    };
    net.m_editing.AddStimulus(1, std::make_unique<CStim>(), 0, 0);
    CNetworkStimUI* marker = net.m_circuit.StimMarker(0);
    for (const Case& c : cases) {
        marker->m_offset = c.offset;
        // GetMarkerPoint fills both points: p[0] the centre measured from, p[1] the marker, which
        // is also the middle of its 20 x 16 rectangle.
        CPoint p[2];
        marker->GetMarkerPoint(p);
        EXPECT_EQ(p[0], CPoint(200, 100));
        EXPECT_EQ(p[1], c.marker) << c.offset.x << ", " << c.offset.y;
        EXPECT_EQ(marker->GetRect(), CRect(c.marker.x - 10, c.marker.y - 8, c.marker.x + 10, c.marker.y + 8));
    }
    // The older stimulus element of files before the stimulus list: the same place.
    CNetworkStim old;
    // This element is tied to its neuron by pointer, and its untouched offset gives the same place
    // as (0, 0) above.
    old.m_pNeuron = net.m_circuit.Neuron(1);
    CPoint p[2];
    old.GetMarkerPoint(p);
    EXPECT_EQ(p[1], CPoint(240, 100));
    EXPECT_EQ(old.GetRect(), CRect(230, 92, 250, 108));
}

TEST_F(NetworkSelectionTest, AStimulusMarkerOnAGroupedNeuronSits20PixelsOutsideTheGroup)
{
    // Neurons 1 and 3 in a group: its box (60, 60)-(340, 140), centre (200, 100).
    AddGroup({0, 2});
    net.m_editing.AddStimulus(0, std::make_unique<CStim>(), 0, 0);
    net.m_circuit.AttachLayoutElements();
    struct Case {
        // The distance depends on the direction, because the box is wider than it is high: 140 +
        // 20 = 160 sideways, but 40 + 20 = 60 upwards. Both points are measured from the group's
        // centre, not from the neuron's (100, 100).
        CPoint offset, marker;
    } cases[] = {
        {{0, 0}, {360, 100}}, // the right edge at 140 from the centre, and 20 more
        {{0, -3}, {200, 40}}, // the top edge at 40
        {{-3, 0}, {40, 100}},
    };
    for (const Case& c : cases) {
        net.m_circuit.StimMarker(0)->m_offset = c.offset;
        CPoint p[2];
        net.m_circuit.StimMarker(0)->GetMarkerPoint(p);
        EXPECT_EQ(p[0], CPoint(200, 100));
        EXPECT_EQ(p[1], c.marker) << c.offset.x << ", " << c.offset.y;
    }
}

TEST_F(NetworkSelectionTest, NeuromodulatorMarkersAreHitOnlyWhileConnexionsAreShown)
{
    // Two markers on neuron 1 (centre (100, 100)), 14 pixels outside: at (134, 100)
    // and, the later one on top, at (100, 66); each hit within 9 pixels.
    for (CPoint offset : {CPoint(3, 0), CPoint(0, -3)}) {
        auto marker = std::make_unique<CNetworkNeuromodUI>();
        marker->m_pNeuron = net.m_circuit.Neuron(0);
        marker->m_offset = offset;
        net.m_circuit.m_neuromodMarkers.Add(std::move(marker));
    }
    net.m_circuit.AttachLayoutElements();
    EXPECT_EQ(net.m_editing.HitTestNeuromodMarkers(CPoint(134, 100)), 0);
    // 8 pixels off both ways is 11.3 in a straight line and still a hit, so the area is a box and
    // not a circle. The next point, 9 pixels to the right, already misses.
    EXPECT_EQ(net.m_editing.HitTestNeuromodMarkers(CPoint(142, 108)), 0);
    EXPECT_EQ(net.m_editing.HitTestNeuromodMarkers(CPoint(143, 100)), -1);
    EXPECT_EQ(net.m_editing.HitTestNeuromodMarkers(CPoint(100, 66)), 1);
    EXPECT_EQ(net.m_editing.HitTestNeuromodMarkers(CPoint(100, 100)), -1);
    // The markers stay in the list; the setting alone turns the earlier hit into a miss.
    net.m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowConnexions] = 0;
    EXPECT_EQ(net.m_editing.HitTestNeuromodMarkers(CPoint(134, 100)), -1);
}

} // namespace
} // namespace networktest
