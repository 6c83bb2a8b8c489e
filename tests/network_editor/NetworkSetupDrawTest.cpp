// The setup view's picture: lanes, symbols and their pens, the "?" disc, the grid's line
// counts, the tooltips and the connexion hit tests.
#include "NetworkSetupTestSupport.h"

#include "models/network/core/NetworkLanes.h"
#include "models/network/editor/NetworkCxHits.h"
#include "models/network/editor/NetworkPainters.h"
#include "platform/Gdi.h"

#include <cmath>

namespace {

using namespace nettest;

// Neuron 0 at (100, 300), neuron 1 at (400, 300); the default connexion 0 -> 1.
class NetworkDrawTest : public NetworkSetupTest {
protected:
    NetworkDrawTest()
    {
        N(0).MoveCentreTo(100, 300);
        N(1).MoveCentreTo(400, 300);
        Paint();
    }
};

TEST_F(NetworkDrawTest, ThreeConnexionsFromOneDirectionTakeLanesZeroOneTwoAndMoveDownWhenOneGoes)
{
    Data().m_editing.AddConnexion(0, 1);
    Data().m_editing.AddConnexion(0, 1);
    Paint();
    const CPoint aim = N(0).GetCentre();
    for (int lane = 0; lane < 3; ++lane)
        EXPECT_EQ(CPoint(Cx(lane).x, Cx(lane).y), N(1).GetConnectPointForLane(aim, lane)) << lane;
    Data().m_circuit.m_cxList.RemoveAt(0);
    Paint();
    EXPECT_EQ(CPoint(Cx(0).x, Cx(0).y), N(1).GetConnectPointForLane(aim, 0));
    EXPECT_EQ(CPoint(Cx(1).x, Cx(1).y), N(1).GetConnectPointForLane(aim, 1));
}

// A neuron with no lane free within the last one is crowded: that connexion and every
// later one ends on its outline, whatever side it comes from, and a neuron that is not
// crowded still gives lanes.
TEST_F(NetworkDrawTest, ANeuronWithoutAFreeLaneTakesLaterConnexionsOnItsOutline)
{
    const int below = AddNeuronAt(400, 600);
    for (int i = 1; i <= ConnexionLanes::kMaxLanes; ++i)
        Data().m_editing.AddConnexion(0, 1);
    Data().m_editing.AddConnexion(below, 1);
    Data().m_editing.AddConnexion(1, below);
    Data().m_editing.AddConnexion(1, below);
    Paint();
    const CPoint aim = N(0).GetCentre();
    const int last = ConnexionLanes::kMaxLanes - 1;
    EXPECT_EQ(CPoint(Cx(last).x, Cx(last).y), N(1).GetConnectPointForLane(aim, last));
    EXPECT_EQ(CPoint(Cx(last + 1).x, Cx(last + 1).y), N(1).GetConnectPointForLane(aim, 0));
    EXPECT_EQ(CPoint(Cx(last + 2).x, Cx(last + 2).y), N(1).GetConnectPointForLane(N(below).GetCentre(), 0));
    EXPECT_EQ(CPoint(Cx(last + 4).x, Cx(last + 4).y), N(below).GetConnectPointForLane(N(1).GetCentre(), 1));
}

// Two connexions that reach one neuron from nearly the same side, one of them bent round:
// their symbols would lie 4 pixels apart on the outline, so the later one moves out a lane
// and neither covers the other.
TEST_F(NetworkDrawTest, SymbolsOfTwoConnexionsAtOneNeuronDoNotCoverEachOther)
{
    const int third = AddNeuronAt(250, 500);
    Data().m_editing.AddConnexion(third, 1, CX_ELECTRICAL, 0, 0.0)->m_nodes = {CPoint(-50, -190)};
    Paint();
    const CPoint a(Cx(0).x, Cx(0).y), b(Cx(1).x, Cx(1).y);
    // Where the second symbol would have gone without the first one there.
    const CPoint unmoved = N(1).GetConnectPointForLane(CPoint(200, 310), 0);
    ASSERT_LT(std::hypot(a.x - unmoved.x, a.y - unmoved.y), 18.0);
    EXPECT_GE(std::hypot(a.x - b.x, a.y - b.y), 18.0);
    EXPECT_EQ(b, N(1).GetConnectPointForLane(CPoint(200, 310), 1));
}

// The number "100" is drawn inside the circle of a small neuron (16 pixels across): nothing
// dark beside the outline, and the number's dark pixels within it.
TEST_F(NetworkDrawTest, TheNumberOfNeuron100StaysInsideItsCircle)
{
    while (Data().m_circuit.NeuronCount() < 100)
        AddNeuronAt(700, 520);
    while (N(99).GetDrawRect().Width() > 16)
        N(99).m_dNeuronFactor *= 0.9;
    N(99).MoveCentreTo(600, 150);
    N(99).m_fillColour = RGB(255, 255, 255);
    Data().m_layout.m_bShowID = 1;
    Data().m_layout.m_bNeuronDrawing = 1;
    Data().m_layout.m_bShowGrid = 0;
    const QImage image = Paint();
    const CRect r = N(99).GetDrawRect();
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0, radius = r.Width() / 2.0;
    int inside = 0, outside = 0;
    for (int y = r.top - 10; y < r.bottom + 10; ++y)
        for (int x = r.left - 20; x < r.right + 20; ++x) {
            if (QColor(image.pixel(x, y)).lightness() >= 150)
                continue;
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            inside += d < radius - 2;
            outside += d > radius + 1.5;
        }
    EXPECT_GT(inside, 5);
    EXPECT_EQ(outside, 0);
}

TEST_F(NetworkDrawTest, AConnexionInsideOneGroupIsNotLaidOutOnTheSetupView)
{
    Data().m_circuit.AddGroup(std::make_unique<CNetworkGroup>());
    N(0).tag = N(1).tag = 0;
    ConnexionLanes lanes;
    EXPECT_FALSE(Cx(0).LayoutPath(Data().m_circuit, lanes, false));
    EXPECT_TRUE(Cx(0).LayoutPath(Data().m_circuit, lanes, true));
}

// The electrical symbol's left edge is a vertical line: a row through it crosses the pen's
// width in pixels of the pen's colour.
struct PenCase {
    double gain;
    bool selected;
    COLORREF colour;
    int width;
};

class SymbolPenTest : public NetworkSetupTest, public ::testing::WithParamInterface<PenCase> {};

TEST_P(SymbolPenTest, ThePenFollowsTheGainAndTheSelection)
{
    const PenCase c = GetParam();
    CNetworkConnexion cx(0, 1, CX_ELECTRICAL, 0, 0);
    cx.x = 30;
    cx.y = 30;
    cx.m_dGain = c.gain;
    cx.selected = c.selected;
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        CDC dc(image);
        PaintConnexionSymbol(dc, cx, Data(), false);
    }
    int count = 0;
    for (int x = 15; x < 30; ++x)
        count += PixelAt(image, x, 26) == c.colour ? 1 : 0;
    EXPECT_EQ(count, c.width);
}

INSTANTIATE_TEST_SUITE_P(Gains, SymbolPenTest,
                         ::testing::Values(PenCase{1.0, false, RGB(0, 0, 0), 1}, PenCase{0.5, false, RGB(0, 0, 255), 2},
                                           PenCase{2.0, false, RGB(255, 0, 0), 2},
                                           PenCase{1.0, true, RGB(0, 0, 0), 2}));

TEST_F(NetworkSetupTest, WithoutLeaveToShowConnexionsASymbolIsAGreyDiscWithAQuestionMark)
{
    CNetworkConnexion cx(0, 1, CX_SPIKING, 0, 0);
    cx.x = 30;
    cx.y = 30;
    Data().m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowConnexions] = 0;
    const auto draw = [&] {
        QImage image(60, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        CDC dc(image);
        PaintConnexionSymbol(dc, cx, Data(), false);
        return image;
    };
    const QImage disc = draw();
    EXPECT_EQ(PixelAt(disc, 24, 30), COLORREF(0xE0E0E0));
    // Another type letter draws the same: no letter is shown.
    cx.m_nType = 5;
    EXPECT_EQ(draw(), disc);
}

TEST_F(NetworkSetupTest, WithTheGridHiddenItsLineCountsAreStillKept)
{
    Data().m_layout.m_bShowGrid = 0;
    Data().m_layout.m_nGridSpacing = 50;
    Paint();
    // Layout (10, 10)-(790, 590): x = 60 ... 760, y = 60 ... 560.
    EXPECT_EQ(view.GridLinesX(), 15);
    EXPECT_EQ(view.GridLinesY(), 11);
    EXPECT_EQ(Data().m_layout.m_nGridColumns, 15);
    EXPECT_EQ(Data().m_layout.m_nGridRows, 11);
}

TEST_F(NetworkDrawTest, ConnexionTooltipsNameTheKindTypeDelayAndAGainOtherThanOne)
{
    Cx(0).m_dDelay = 2.5;
    Data().m_types.m_spikingTypes[0].m_strDescription = QStringLiteral("ACh");
    Paint();
    const CPoint at(Cx(0).x, Cx(0).y);
    EXPECT_EQ(view.TooltipTextAt(at), QStringLiteral("spiking chemical synapse\nACh\ndelay = 2.5 ms"));
    Cx(0).m_dGain = 2;
    EXPECT_EQ(view.TooltipTextAt(at),
              QStringLiteral("spiking chemical synapse\nACh\ndelay = 2.5 ms\ngain modulator = 2"));
    EXPECT_EQ(view.TooltipTextAt(N(0).GetCentre()), QStringLiteral("1: ") + N(0).name);
}

TEST_F(NetworkDrawTest, AHiddenTypeIsNeitherDrawnHitNorGivenATooltip)
{
    const CPoint at(Cx(0).x, Cx(0).y);
    const CPoint mid(250, 300);
    ASSERT_TRUE(HitTestConnexionSegment(Data(), mid));
    EXPECT_EQ(HitTestConnexions(Data(), at), 0);
    Data().m_layout.m_bCxVisible[CX_SPIKING][0] = 0;
    Paint();
    EXPECT_FALSE(HitTestConnexionSegment(Data(), mid));
    EXPECT_EQ(HitTestConnexions(Data(), at), -1);
    EXPECT_TRUE(view.TooltipTextAt(at).isEmpty());
}

TEST_F(NetworkDrawTest, NothingIsHitUnlessBothConnexionSwitchesAreOn)
{
    for (int which : {NetworkLayoutSettings::kAllowConnexions, NetworkLayoutSettings::kAllowSynTypes}) {
        Data().m_layout.m_bPuzzle[which] = 0;
        Paint();
        EXPECT_FALSE(HitTestConnexionSegment(Data(), CPoint(250, 300))) << which;
        Data().m_layout.m_bPuzzle[which] = 1;
    }
}

TEST_F(NetworkDrawTest, TheSegmentProbeIsThePointInflatedByTwoPixels)
{
    // The line runs straight across from neuron 0 to neuron 1.
    ASSERT_EQ(Cx(0).m_path.size(), 2u);
    const int y = Cx(0).m_path[0].y;
    ASSERT_EQ(Cx(0).m_path[1].y, y);
    EXPECT_TRUE(HitTestConnexionSegment(Data(), CPoint(250, y + 2)));
    EXPECT_FALSE(HitTestConnexionSegment(Data(), CPoint(250, y + 3)));
    EXPECT_TRUE(HitTestConnexionSegment(Data(), CPoint(250, y - 2)));
    EXPECT_FALSE(HitTestConnexionSegment(Data(), CPoint(250, y - 3)));
}

// At the drawing scale 12 a neuron of size 1 is a sphere of radius 12.
TEST_F(NetworkSetupTest, ALinkBetweenSpheresRunsFromOutlineToOutlineUnlessTheyOverlap)
{
    ASSERT_EQ(N(0).GetRadius(), 12);
    CPoint from, to;
    N(0).MoveCentreTo(100, 100);
    N(1).MoveCentreTo(130, 100);
    ASSERT_TRUE(CompartmentLinkLine(N(0), N(1), from, to));
    EXPECT_EQ(std::pair(from, to), std::pair(CPoint(112, 100), CPoint(118, 100)));
    N(1).MoveCentreTo(124, 100); // touching: a line of no length
    ASSERT_TRUE(CompartmentLinkLine(N(0), N(1), from, to));
    EXPECT_EQ(from, to);
    N(1).MoveCentreTo(123, 100);
    EXPECT_FALSE(CompartmentLinkLine(N(0), N(1), from, to));
}

// A cylinder of length 200 at scale 12: 48 x 24, its ends (223, 200) and (176, 200) when
// centred on (200, 200).
TEST_F(NetworkSetupTest, ALinkFromASphereToACylinderEndsAtItsNearerEndUnlessThatLiesInTheSphere)
{
    N(0).m_bCylinder = 1;
    N(0).m_dLength = 200;
    N(0).MoveCentreTo(200, 200);
    ASSERT_EQ(N(0).GetDrawRect(), CRect(176, 188, 224, 212));
    CPoint from, to;
    N(1).MoveCentreTo(240, 200);
    ASSERT_TRUE(CompartmentLinkLine(N(0), N(1), from, to));
    EXPECT_EQ(std::pair(from, to), std::pair(CPoint(228, 200), CPoint(223, 200)));
    N(1).MoveCentreTo(230, 200);
    EXPECT_FALSE(CompartmentLinkLine(N(0), N(1), from, to));
}

// Thirty connexions onto a neuron near the right edge of a layout narrower than the view,
// from a neuron on its right: their lanes reach past the frame, and nothing of them shows
// beside the layout.
TEST_F(NetworkDrawTest, ConnexionsOfANeuronAtTheLayoutsEdgeStayInsideTheFrame)
{
    Data().m_nLayoutWidth = 450;
    Data().m_nLayoutHeight = 450;
    view.OnUpdate(CNetworkSetup::HINT_LAYOUT_SIZE);
    const CRect frame = view.GetLayoutRect();
    N(0).MoveCentreTo(frame.right - 25, 200);
    N(1).MoveCentreTo(frame.right - 75, 200);
    for (int i = 0; i < 30; ++i)
        Data().m_editing.AddConnexion(0, 1);
    const QImage picture = Paint();
    CRect reach;
    for (int i = 0; i < Data().m_circuit.m_cxList.GetSize(); ++i)
        reach.UnionRect(reach, Cx(i).GetRect());
    ASSERT_GT(reach.right, frame.right + 2) << "the lanes reach past the frame";
    const COLORREF ground = PixelAt(picture, view.width() - 2, 10);
    int inked = 0;
    // Above the layout's resize box.
    for (int y = 0; y < frame.bottom - 10; ++y)
        for (int x = frame.right + 1; x < view.width(); ++x)
            inked += PixelAt(picture, x, y) != ground ? 1 : 0;
    EXPECT_EQ(inked, 0) << "pixels drawn beside the layout";
}

TEST_F(NetworkSetupTest, ResetLayoutAreaOnAnEmptyNetworkGivesTheClientSize)
{
    Data().m_editing.DeleteAll();
    Data().m_nLayoutWidth = 3000;
    Data().m_nLayoutHeight = 2000;
    view.ResetLayoutArea();
    EXPECT_EQ(Data().m_nLayoutWidth, view.width());
    EXPECT_EQ(Data().m_nLayoutHeight, view.height());
}

TEST_F(NetworkSetupTest, ATypeWindowToggles)
{
    for (int kind = 0; kind < 4; ++kind) {
        EXPECT_FALSE(view.Windows().TypeDialog(kind) != nullptr);
        view.Windows().OpenSynapseTypeDialog(kind);
        EXPECT_TRUE(view.Windows().TypeDialog(kind) != nullptr);
        view.Windows().OpenSynapseTypeDialog(kind);
        EXPECT_FALSE(view.Windows().TypeDialog(kind) != nullptr);
    }
}

} // namespace
