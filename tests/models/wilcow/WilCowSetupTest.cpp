// The Wilson-Cowan setup view driven with the mouse and keys as a user drives it: units
// dragged and snapped, clicked, banded, Ctrl-dragged into copies with their connexions,
// connexion ends and stimulus markers dragged to other unit parts, the layout growing,
// and the drawing of the grid and the circuit.
#include "WilCowTestSupport.h"
#include "views/ViewTestSupport.h"

#include "controls/ColourMap.h"
#include "models/wilcow/WilCowSetup.h"
#include "platform/Controls.h"
#include "platform/Messages.h"

#include <QAbstractButton>

#include <QImage>
#include <functional>
#include <memory>

namespace {

using namespace wctest;
using viewtest::TestDocument;

// Unit size 30, grid spacing 100, margin 10: unit 0 at (100, 100) has its E part's centre
// at (130, 115) and its I part's at (160, 115); the view is large enough for a grid.
class WilCowSetupTest : public WilCowTest {
protected:
    // The layout fills the 800 x 600 view and snapping starts off, so drags end on the exact
    // pixels the tests name. The first Paint counts the grid lines that snapping relies on, and
    // clearing the hints leaves each test with the ones it causes itself.
    WilCowSetupTest() : doc(std::make_unique<CWilCowData>())
    {
        Data().m_nLayoutWidth = 800;
        Data().m_nLayoutHeight = 600;
        Data().m_bSnapGrid = 0;
        view.SetDocument(&doc);
        view.resize(800, 600);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        Paint();
        doc.hints.clear();
    }

    // The reference stays good for the whole test, as the document keeps the same data object.
    CWilCowData& Data() { return *static_cast<CWilCowData*>(doc.m_pData.get()); }
    // grab() draws at once, without waiting for the event loop, and so also refreshes the count of
    // grid lines.
    QImage Paint() { return view.grab().toImage(); }

    // A press with the drag's moves and release waiting in the queue for the view's loop.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The move to the halfway point, the final move and the release are queued first and the
        // press is sent last. A press that runs a loop of its own thus finds the rest of the drag
        // waiting; processEvents delivers whatever is left over.
        viewtest::PostMouse(&view, QEvent::MouseMove, (from + to) / 2, mods);
        viewtest::PostDrag(&view, to, mods);
        viewtest::Press(&view, from, mods);
        QCoreApplication::processEvents();
    }
    void Click(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier) { Drag(at, at, mods); }

    CWilCowUnit& AddUnitAt(int x, int y, int kind = WC_KIND_EI) { return Data().AddUnit(NewUnit(x, y, kind)); }
    // Parts default to E and the weight type to 0. The model takes ownership of the connexion, and
    // the pointer is there for looking at it.
    CWilCowCx* Connect(int s, int t, int sp = WC_E, int tp = WC_E, int w = 0)
    {
        return Data().AddConnection(std::make_unique<CWilCowCx>(s, t, sp, tp, w));
    }

    ScriptedServices services;
    TestDocument doc;
    // Declared last, so that it is destroyed before the document it points at.
    CWilCowSetup view;
};

TEST(WilCowSnapTest, CoordinatesSnapToTheNearestGridLineButNeverToTheMargin)
{
    // The value is measured from the margin and split into whole spacings and a remainder; the
    // upper line is taken when the remainder is more than half a spacing and that line is drawn.
    // So 56 goes to 60 with six lines, but to 50 with five, since there is no sixth.
    struct Case {
        int v, lines, expected;
    } cases[] = {
        {15, 5, 10},             // a remainder of half the spacing goes to the lower line
        {16, 5, 20}, {4, 5, 10}, // q = 0: the margin line is not chosen while lines exist
        {16, 0, 10},             // the grid never drawn: always the lower line
        {95, 5, 90},             // beyond the lines drawn: the lower line
        {56, 6, 60}, {56, 5, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CWilCowSetup::SnapCoord(c.v, 0, 10, c.lines), c.expected) << c.v << " with " << c.lines << " lines";
    // 26 lies 16 past the margin, one spacing and 6 more, so it goes up to the second line at 10 +
    // 20.
    EXPECT_EQ(CWilCowSetup::SnapCoord(26, 10, 10, 3), 30); // with a margin of 10
    EXPECT_EQ(CWilCowSetup::SnapCoord(37, 5, 0, 3), 37);   // no spacing, no snapping
}

TEST_F(WilCowSetupTest, TheGridIsDrawnDottedAndCountedForSnapping)
{
    // Layout (10, 10) - (790, 590): vertical lines at 110 ... 710, horizontal at 110 ... 510.
    const QImage picture = Paint();
    // Of the 780 pixels across, 7.8 spacings, seven whole ones fit; of the 580 down, 5.8, five do.
    EXPECT_EQ(view.GridLinesX(), 7);
    EXPECT_EQ(view.GridLinesY(), 5);
    int grey = 0;
    // Forty pixels down the first vertical line, clear of the horizontal ones at 210, 310 and 410
    // for the most part and of the unit.
    for (int y = 300; y < 340; ++y)
        grey += picture.pixel(110, y) == qRgb(192, 192, 192) ? 1 : 0;
    EXPECT_GT(grey, 5);  // dotted: some pixels ...
    EXPECT_LT(grey, 35); // ... not all
    // Hiding the grid also sets the count to 0 at the next painting, after which snapping takes
    // the lower line.
    Data().m_bShowGrid = 0;
    view.update();
    Paint();
    EXPECT_EQ(view.GridLinesX(), 0);
}

TEST_F(WilCowSetupTest, UnitsAreDrawnWithTheirPartsConnexionsAndMarkers)
{
    AddUnitAt(300, 300);
    Connect(0, 1, WC_E, WC_I, 2);
    Data().AddStim(1, 1, Pulse(1.0, 10, 10), 0, -3);
    view.update();
    const QImage picture = Paint();
    // Unit 0's E circle is filled with its fill colour (fixed colours by default).
    EXPECT_EQ(picture.pixel(130, 104), qRgb(0xA0, 0xFF, 0xA0));
    EXPECT_EQ(picture.pixel(160, 104), qRgb(0xFF, 0xA0, 0xA0)); // I: 0xA0A0FF as BGR
    // The connexion's badge lies short of unit 1's I anchor (360, 315), light yellow.
    const CRect badge = Data().Cx(0).GetRect();
    EXPECT_EQ(picture.pixel(badge.left + 2, badge.CenterPoint().y), qRgb(0xFF, 0xFF, 0x80));
    // The marker's white box sits s above unit 1's E anchor (330, 315).
    EXPECT_EQ(picture.pixel(330 - 8, 285 - 6), qRgb(255, 255, 255));
}

TEST_F(WilCowSetupTest, DraggingAnUnselectedUnitMovesItAndSnapsItWhenSnappingIsOn)
{
    // Moves by (53, 26). With snapping off the unit lands on 100 + 53 and 100 + 26 exactly.
    Drag(QPoint(130, 115), QPoint(183, 141));
    EXPECT_EQ(Data().Unit(0).x, 153);
    EXPECT_EQ(Data().Unit(0).y, 126);
    EXPECT_TRUE(doc.modified);
    // Centre (198, 141) snaps to (210, 110) with the lines drawn 100 apart from 10.
    Data().m_bSnapGrid = 1;
    // Two pixels are enough to count as a drag. The centre comes to (200, 141): 190 past the
    // margin is nearer to 200, and 131 is nearer to 100, which gives 210 and 110.
    Drag(QPoint(170, 140), QPoint(172, 140));
    EXPECT_EQ(Data().Unit(0).GetCentre(), CPoint(210, 110));
}

// A unit of any kind, snapped once, stays where it is when snapped again (after a file
// is opened, or the grid spacing changes back), and its circle sits on the grid line.
TEST_F(WilCowSetupTest, ASnappedUnitOfAnyKindStaysPutWhenSnappedAgain)
{
    Data().m_bSnapGrid = 1;
    // A spacing smaller than the unit, so a wrong reference point would let the unit creep on with
    // each further snap.
    Data().m_nGridSpacing = 25;
    for (int kind : {WC_KIND_EI, WC_KIND_E, WC_KIND_I}) {
        SCOPED_TRACE(kind);
        CWilCowUnit& unit = Data().Unit(0);
        unit.m_nKind = kind;
        // The kind changes the unit's shape, so each round starts again from the same corner. The
        // EI unit's centre (135, 115) is five spacings past the margin across and four and a bit
        // down, hence (135, 110).
        unit.x = 90;
        unit.y = 100;
        view.SnapAllUnits();
        const CPoint snapped(unit.x, unit.y);
        const CPoint centre = unit.GetCentre();
        // The margin is taken off first because the grid starts there and not at 0.
        EXPECT_EQ((centre.x - 10) % 25, 0);
        EXPECT_EQ((centre.y - 10) % 25, 0);
        if (kind != WC_KIND_EI) {
            EXPECT_EQ(centre, unit.GetEAnchor()); // the one circle
        }
        // Repeated, since a drift of one line per snap could pass unnoticed after a single round.
        for (int again = 0; again < 3; ++again)
            view.SnapAllUnits();
        EXPECT_EQ(CPoint(unit.x, unit.y), snapped);
    }
}

TEST_F(WilCowSetupTest, AClickOrADragOfOnePixelSelectsAndMovesNothing)
{
    // One pixel is taken for an unsteady click: the unit is selected but neither moved nor is the
    // document marked as modified.
    Drag(QPoint(130, 115), QPoint(131, 116));
    EXPECT_EQ(Data().Unit(0).x, 100);
    EXPECT_EQ(Data().Unit(0).selected, 1);
    EXPECT_FALSE(doc.modified);
}

TEST_F(WilCowSetupTest, ADragShowsItsOutlineWhereTheMouseIsUntilEscapeOrTheRightButtonCancelsIt)
{
    CWilCowStim* marker = Data().AddStim(0, 1, Pulse(1.0, 10, 10), 0, -3);
    // Taken after the marker was added, so that later differences come from the drag alone.
    const QImage before = Paint();
    // Counts the pixels of one row that differ from the picture before the drag, whatever colour
    // the outline has.
    const auto outlinePixels = [this, &before](int y, int left, int right) {
        const QImage picture = Paint();
        int n = 0;
        for (int x = left; x < right; ++x)
            n += picture.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
        return n;
    };
    // A unit (its rectangle 100, 100, 190, 130), the marker above it, the layout's handle.
    for (const QPoint from : {QPoint(130, 115), QPoint(130, 85), QPoint(785, 585)}) {
        for (const bool escape : {true, false}) {
            SCOPED_TRACE(testing::Message() << from.x() << "," << from.y() << (escape ? " Escape" : " right button"));
            // Single events are sent here instead of using Drag, as the test has to look at the
            // view between the press and the release.
            viewtest::SendMouse(&view, QEvent::MouseButtonPress, from);
            viewtest::SendMouse(&view, QEvent::MouseMove, from + QPoint(-60, -50));
            EXPECT_TRUE(view.IsDragging());
            if (from == QPoint(130, 115)) { // the dotted outline follows the mouse
                // Moved by (-60, -50), the unit's rectangle runs from 40 to 130 with its top edge
                // at 50. Being dotted, that edge changes some of the 90 pixels, not all.
                EXPECT_GT(outlinePixels(50, 40, 130), 20);
            }
            if (escape)
                viewtest::SendKey(&view, Qt::Key_Escape);
            else
                viewtest::SendMouse(&view, QEvent::MouseButtonPress, from, {}, Qt::RightButton);
            EXPECT_FALSE(view.IsDragging());
            // The button comes up after the cancel, as it does in real use, and must not drop what
            // was given up.
            viewtest::SendMouse(&view, QEvent::MouseButtonRelease, from + QPoint(-60, -50));
            EXPECT_EQ(outlinePixels(50, 40, 130), 0);
            // The unit, the marker and the layout size are checked in every round, whichever of
            // them was dragged.
            EXPECT_EQ(Data().Unit(0).GetRect(), CRect(100, 100, 190, 130));
            EXPECT_EQ(marker->m_pUnit, &Data().Unit(0));
            EXPECT_EQ(marker->MarkerPoint(), CPoint(130, 85));
            EXPECT_EQ(std::pair(Data().m_nLayoutWidth, Data().m_nLayoutHeight), std::pair(800, 600));
            EXPECT_FALSE(doc.modified);
        }
    }
}

TEST_F(WilCowSetupTest, AUnitDeletedWhileItIsDraggedIsNotDropped)
{
    AddUnitAt(300, 300);
    // Delete acts on the selection, so the unit is selected before the drag starts.
    Data().Unit(1).selected = 1;
    viewtest::SendMouse(&view, QEvent::MouseButtonPress, QPoint(330, 315));
    viewtest::SendMouse(&view, QEvent::MouseMove, QPoint(430, 415));
    // The key arrives in the middle of the drag and removes the very unit that is being moved.
    EXPECT_TRUE(viewtest::SendKey(&view, Qt::Key_Delete));
    ASSERT_EQ(Data().UnitCount(), 1);
    // The release finds no unit 1 any more; unit 0, the one left, must not be moved in its place.
    viewtest::SendMouse(&view, QEvent::MouseButtonRelease, QPoint(430, 415));
    EXPECT_FALSE(view.IsDragging());
    EXPECT_EQ(Data().Unit(0).GetRect(), CRect(100, 100, 190, 130));
}

TEST_F(WilCowSetupTest, ARubberBandSelectsTheUnitsWhollyInsideIt)
{
    AddUnitAt(300, 300);
    // Selected beforehand to show that a band replaces the selection and does not add to it.
    Data().Unit(1).selected = 1;
    // Starts on empty layout, which makes it a band. Unit 0 spans (100, 100) to (190, 130) and
    // lies within it.
    Drag(QPoint(50, 50), QPoint(250, 250));
    EXPECT_EQ(Data().Unit(0).selected, 1);
    EXPECT_EQ(Data().Unit(1).selected, 0);
    // Partly inside is not inside.
    Drag(QPoint(50, 50), QPoint(150, 250));
    EXPECT_EQ(Data().Unit(0).selected, 0);
}

TEST_F(WilCowSetupTest, DraggingASelectedUnitMovesTheWholeSelection)
{
    AddUnitAt(300, 300);
    AddUnitAt(500, 100);
    Data().Unit(0).selected = 1;
    Data().Unit(1).selected = 1;
    // Pressing on one selected unit keeps the selection. Both selected units move by (20, 30), the
    // third stays.
    Drag(QPoint(130, 115), QPoint(150, 145));
    EXPECT_EQ(Data().Unit(0).GetRect().TopLeft(), CPoint(120, 130));
    EXPECT_EQ(Data().Unit(1).GetRect().TopLeft(), CPoint(320, 330));
    EXPECT_EQ(Data().Unit(2).GetRect().TopLeft(), CPoint(500, 100));
}

TEST_F(WilCowSetupTest, CtrlDragOfAnUnselectedUnitCopiesItWithConnexionsToItsPartners)
{
    AddUnitAt(300, 100);
    AddUnitAt(500, 100);
    Connect(0, 1, WC_E, WC_I, 4); // reaches the dragged unit 1
    Connect(1, 2, WC_I, WC_E, 5);
    Connect(0, 2, WC_E, WC_E, 6); // between two units left alone: not copied
    Data().Unit(1).m_dTau[WC_E] = 12.5;
    Drag(QPoint(305, 125), QPoint(305, 325), Qt::ControlModifier); // beside the connexion's badge
    // The copy is added behind the existing units and gets index 3.
    ASSERT_EQ(Data().UnitCount(), 4);
    EXPECT_EQ(Data().Unit(1).GetRect().TopLeft(), CPoint(300, 100)); // the original stays
    EXPECT_EQ(Data().Unit(3).GetRect().TopLeft(), CPoint(300, 300));
    // A value changed from its default shows that the unit's parameters are copied, not just its
    // shape.
    EXPECT_DOUBLE_EQ(Data().Unit(3).m_dTau[WC_E], 12.5);
    EXPECT_EQ(Data().Unit(3).selected, 0);
    // Three connexions and two copies: 0 to 1 gives 0 to 3, and 1 to 2 gives 3 to 2. Parts and
    // weight types go along unchanged.
    ASSERT_EQ(Data().m_cxs.GetSize(), 5);
    const CWilCowCx& in = Data().Cx(3);
    EXPECT_EQ(std::tuple(in.m_nSource, in.m_nTarget, in.m_nSourcePart, in.m_nTargetPart, in.m_nWeightType),
              std::tuple(0, 3, int(WC_E), int(WC_I), 4));
    const CWilCowCx& out = Data().Cx(4);
    EXPECT_EQ(std::tuple(out.m_nSource, out.m_nTarget, out.m_nSourcePart, out.m_nTargetPart, out.m_nWeightType),
              std::tuple(3, 2, int(WC_I), int(WC_E), 5));
    // The global count of objects has to follow the number of units.
    EXPECT_EQ(ActiveObjectCount, 4);
}

TEST_F(WilCowSetupTest, CtrlDragOfASelectionCopiesTheConnexionsBetweenCopiesToTheCopies)
{
    AddUnitAt(300, 100);
    Connect(0, 1, WC_I, WC_E, 7);
    // Both ends are selected, so both are copied: units 0 and 1 become 2 and 3.
    Data().Unit(0).selected = Data().Unit(1).selected = 1;
    Drag(QPoint(130, 115), QPoint(130, 315), Qt::ControlModifier);
    ASSERT_EQ(Data().UnitCount(), 4);
    // A single new connexion, from copy to copy. None is added between a copy and an original.
    ASSERT_EQ(Data().m_cxs.GetSize(), 2);
    EXPECT_EQ(std::pair(Data().Cx(1).m_nSource, Data().Cx(1).m_nTarget), std::pair(2, 3));
    EXPECT_EQ(Data().Cx(1).m_nWeightType, 7);
}

TEST_F(WilCowSetupTest, DraggingAUnitBeyondTheLayoutGrowsItInWholeSteps)
{
    // Made narrower than the view so that the drag can go past the layout's edge; the repaint
    // brings the grid up to date.
    Data().m_nLayoutWidth = 400;
    view.update();
    Paint();
    // The unit's right edge ends at 90 + 700 = 790, plus the margin 800: 400 + 2 x 250 = 900.
    Drag(QPoint(130, 115), QPoint(730, 115));
    EXPECT_EQ(Data().Unit(0).GetRect().right, 790);
    EXPECT_EQ(Data().m_nLayoutWidth, 900);
    // The unit moved sideways and still fits the height, so the two directions grow independently.
    EXPECT_EQ(Data().m_nLayoutHeight, 600);
    // The drag sends this one hint, whichever number of steps the layout grew by.
    EXPECT_EQ(doc.hints, std::vector<int>{CWilCowSetup::HINT_LAYOUT_SIZE});
}

TEST_F(WilCowSetupTest, AConnexionEndDraggedToAnotherUnitPartIsRetargetedOrCopiedWithCtrl)
{
    AddUnitAt(300, 100);
    AddUnitAt(300, 300);
    Connect(0, 1, WC_E, WC_E, 3);
    // The badge is the handle for the connexion's target end, so drags start from its centre.
    const QPoint badge = Data().Cx(0).GetRect().CenterPoint().ToQPoint();
    Drag(badge, QPoint(360, 315)); // unit 2's I part
    ASSERT_EQ(Data().m_cxs.GetSize(), 1);
    EXPECT_EQ(std::pair(Data().Cx(0).m_nTarget, Data().Cx(0).m_nTargetPart), std::pair(2, int(WC_I)));
    // Asked for again, because the badge moves with the end just retargeted.
    const QPoint moved = Data().Cx(0).GetRect().CenterPoint().ToQPoint();
    Drag(moved, QPoint(330, 115), Qt::ControlModifier); // a copy onto unit 1's E part
    // With Ctrl the original keeps its target, unit 2, and the copy is appended with the same
    // weight type.
    ASSERT_EQ(Data().m_cxs.GetSize(), 2);
    EXPECT_EQ(std::pair(Data().Cx(1).m_nTarget, Data().Cx(1).m_nTargetPart), std::pair(1, int(WC_E)));
    EXPECT_EQ(Data().Cx(1).m_nWeightType, 3);
    // Released on empty layout: nothing changes.
    Drag(moved, QPoint(600, 500));
    EXPECT_EQ(Data().Cx(0).m_nTarget, 2);
}

TEST_F(WilCowSetupTest, AConnexionEndDroppedOntoAnExistingConnexionIsRefusedAsADuplicate)
{
    AddUnitAt(300, 100);
    Connect(0, 1, WC_E, WC_E);
    // Differs from the first in its target part alone, which is enough not to be a duplicate.
    Connect(0, 1, WC_E, WC_I);
    ui.ExpectMessage(
        QStringLiteral("Duplicate connections are not allowed in the Wilson-Cowan module. Connection ignored."));
    Drag(Data().Cx(1).GetRect().CenterPoint().ToQPoint(), QPoint(330, 115));
    EXPECT_EQ(Data().Cx(1).m_nTargetPart, int(WC_I));
}

TEST_F(WilCowSetupTest, HiddenConnexionsCannotBeDragged)
{
    AddUnitAt(300, 300);
    Connect(0, 1);
    Data().m_bShowCx = 0;
    // The rectangle can still be worked out while connexions are hidden, so the press goes exactly
    // where the badge would be.
    const QPoint badge = Data().Cx(0).GetRect().CenterPoint().ToQPoint();
    Drag(badge, QPoint(360, 315));
    EXPECT_EQ(Data().Cx(0).m_nTargetPart, int(WC_E));
}

TEST_F(WilCowSetupTest, AMarkerDraggedToAnotherUnitPartMovesThereOrIsCopiedSharingItsStimulus)
{
    AddUnitAt(300, 300);
    CWilCowStim* marker = Data().AddStim(0, 1, Pulse(1.0, 10, 10), 0, -3);
    // Kept for the comparison below: a copied marker must point at this very object.
    CStim* stim = marker->m_pStim;
    // Marker at (130, 85), s above unit 0's E anchor. Onto unit 1's I part:
    Drag(QPoint(130, 85), QPoint(360, 315));
    EXPECT_EQ(marker->m_pUnit, &Data().Unit(1));
    EXPECT_EQ(marker->m_nPartFlag, 0);
    EXPECT_EQ(Data().m_nSelectedStim, 0);
    // A copy onto unit 0's I part shares the stimulus.
    const QPoint at = marker->MarkerPoint().ToQPoint();
    Drag(at, QPoint(160, 115), Qt::ControlModifier);
    ASSERT_EQ(Data().m_markers.GetSize(), 2);
    EXPECT_EQ(Data().Marker(1).m_pStim, stim);
    // The flag has gone to 2 with two markers on the stimulus, while the model still holds one
    // stimulus.
    EXPECT_EQ(stim->flag, 2);
    EXPECT_EQ(Data().StimCount(), 1);
}

TEST_F(WilCowSetupTest, AMarkerReleasedOnItsOwnPartOrEmptySpaceTurnsACopyThereIsRefused)
{
    CWilCowStim* marker = Data().AddStim(0, 1, Pulse(1.0, 10, 10), 0, -3);
    // To the right of the unit, on empty layout: the marker turns towards the release.
    Drag(QPoint(130, 85), QPoint(400, 115));
    EXPECT_EQ(marker->m_pUnit, &Data().Unit(0));
    EXPECT_EQ(CPoint(marker->m_nDx, marker->m_nDy), CPoint(3, 0));
    EXPECT_EQ(marker->MarkerPoint(), CPoint(160, 115));
    ui.ExpectMessage(QStringLiteral("You cannot duplicate a stimulus onto the same sub-unit. Add a new "
                                    "stimulus if that is what you want."));
    Drag(QPoint(160, 115), QPoint(128, 115), Qt::ControlModifier);
    EXPECT_EQ(Data().m_markers.GetSize(), 1);
}

TEST_F(WilCowSetupTest, DeleteRemovesTheSelectedUnitsButNeverTheLast)
{
    AddUnitAt(300, 300);
    AddUnitAt(500, 300);
    Connect(0, 2);
    Data().Unit(1).selected = 1;
    EXPECT_TRUE(viewtest::SendKey(&view, Qt::Key_Delete));
    ASSERT_EQ(Data().UnitCount(), 2);
    // Taking out unit 1 moves unit 2 down to index 1, and the connexion's target has to be
    // renumbered with it.
    EXPECT_EQ(Data().Cx(0).m_nTarget, 1);
    // Searched for rather than compared as a list, since other hints may come with the deletion.
    EXPECT_NE(std::find(doc.hints.begin(), doc.hints.end(), WC_HINT_UNITS), doc.hints.end());
    // With all the units selected the deletion stops at the last one and says so.
    Data().Unit(0).selected = Data().Unit(1).selected = 1;
    ui.ExpectMessage(QStringLiteral("There must be at least one Wilson Cowan unit in the model. Ignoring delete."));
    viewtest::SendKey(&view, Qt::Key_Delete);
    EXPECT_EQ(Data().UnitCount(), 1);
}

TEST_F(WilCowSetupTest, ArrowKeysNudgeSelectedUnitsByOnePixelOrTheGridSpacing)
{
    // False means the key was not used and is left for others to handle.
    EXPECT_FALSE(viewtest::SendKey(&view, Qt::Key_Left)); // nothing selected
    Data().Unit(0).selected = 1;
    EXPECT_TRUE(viewtest::SendKey(&view, Qt::Key_Left));
    EXPECT_EQ(Data().Unit(0).x, 99);
    Data().m_bSnapGrid = 1;
    EXPECT_TRUE(viewtest::SendKey(&view, Qt::Key_Down));
    // With snapping on the nudge is one grid spacing, 100 + 100, and not one pixel.
    EXPECT_EQ(Data().Unit(0).y, 200);
}

TEST_F(WilCowSetupTest, TheViewIsDisabledWhileARunGoesOn)
{
    RunState = RUN_RUNNING;
    // The view looks at RunState when this hint arrives, so the state is set before the hint is
    // sent.
    doc.UpdateAllViews(CWilCowSetup::HINT_RUN_STATE);
    EXPECT_FALSE(view.isEnabled());
    RunState = RUN_STOPPED;
    doc.UpdateAllViews(CWilCowSetup::HINT_RUN_STATE);
    EXPECT_TRUE(view.isEnabled());
}

TEST_F(WilCowSetupTest, WithoutCircuitChangesUnitsStayPut)
{
    Data().m_bAllowChangeCircuit = 0;
    Drag(QPoint(130, 115), QPoint(300, 300));
    EXPECT_EQ(Data().Unit(0).x, 100);
}

// ---- The circuit's commands ----

TEST_F(WilCowSetupTest, TheAnnotationCommandsArmPicksThatEscapeGivesUpAndTheNextClickCompletes)
{
    // The point has to lie on empty layout, well away from the unit at (100, 100).
    viewtest::ExpectAnnotationCommandsArmPicks(ui, view, QPoint(600, 200));
}

// Adds what the menu commands need. A command that wants a place or an object arms a pick and
// waits for a click, so a test first posts the clicks or the Escape and then calls Command, which
// arms the pick and has the queue delivered.
class WilCowCommandTest : public WilCowSetupTest {
protected:
    // A command, then the input posted for the pick it arms.
    void Command(UINT id)
    {
        ASSERT_TRUE(view.OnCmdMsg(id, nullptr)) << id;
        viewtest::DeliverPosted();
    }
    // Asks the view for the command's state as a menu would, without carrying the command out.
    bool Enabled(UINT id) { return viewtest::StateOf(view, id).enabled; }
    // Left clicks for the view's picks.
    void PostClicks(std::initializer_list<QPoint> points, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        for (QPoint p : points) {
            // Press and release are posted as a pair, so that one pick's click is complete before
            // the next begins.
            viewtest::PostMouse(&view, QEvent::MouseButtonPress, p, mods);
            viewtest::PostMouse(&view, QEvent::MouseButtonRelease, p, mods);
        }
    }
    // Clicks for a command that arms one pick after another, and the Escape after them
    // when asked.
    void ClickInTurn(std::initializer_list<std::pair<QPoint, Qt::KeyboardModifiers>> clicks, bool escapeAfter)
    {
        for (const auto& [p, mods] : clicks)
            PostClicks({p}, mods);
        // Posted behind the clicks, so it ends the pick that is still armed after the last of
        // them.
        if (escapeAfter)
            PostEscape();
    }
    void PostEscape()
    {
        // The event queue takes ownership of the event and deletes it after delivery.
        QCoreApplication::postEvent(&view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    }
    // Joins the names in index order: "CAB" says that the unit named C is now the first.
    QString Names()
    {
        QString s;
        for (int i = 0; i < Data().UnitCount(); ++i)
            s += Data().Unit(i).name;
        return s;
    }
};

TEST_F(WilCowCommandTest, ReNumberByClickingUnitsThreeOneTwoNumbersThemOneTwoThree)
{
    AddUnitAt(300, 100);
    AddUnitAt(500, 100);
    Data().Unit(0).name = QStringLiteral("A");
    Data().Unit(1).name = QStringLiteral("B");
    Data().Unit(2).name = QStringLiteral("C");
    Connect(0, 2, WC_E, WC_I, 1);
    // The clicks go between the two circles of each unit, on its centre at x + 45. Three clicks
    // number all three units, so no Escape is needed.
    ClickInTurn({{QPoint(545, 115), {}}, {QPoint(145, 115), {}}, {QPoint(345, 115), {}}}, false);
    Command(CWilCowSetup::ID_WC_RENUMBER);
    EXPECT_EQ(Names(), QStringLiteral("CAB"));
    // The connexion ran from A to C. A is now at index 1 and C at 0, so both ends have to be
    // renumbered.
    EXPECT_EQ(std::pair(Data().Cx(0).m_nSource, Data().Cx(0).m_nTarget), std::pair(1, 0));
    EXPECT_EQ(doc.hints.back(), WC_HINT_UNITS);
}

TEST_F(WilCowCommandTest, ReNumberWithCtrlGoesOnAfterTheUnitClickedAndEscapeEndsIt)
{
    AddUnitAt(300, 100);
    AddUnitAt(500, 100);
    Data().Unit(0).name = QStringLiteral("A");
    Data().Unit(1).name = QStringLiteral("B");
    Data().Unit(2).name = QStringLiteral("C");
    // Ctrl on unit 1: numbering goes on at 2.
    ClickInTurn({{QPoint(145, 115), Qt::ControlModifier}, {QPoint(545, 115), {}}}, true);
    Command(CWilCowSetup::ID_WC_RENUMBER);
    // A keeps number 1, C is clicked next and gets 2, and B, not clicked, is left with 3.
    EXPECT_EQ(Names(), QStringLiteral("ACB"));
}

TEST_F(WilCowCommandTest, DeleteAllButOneLeavesUnitOneAndNoConnexions)
{
    for (int i = 1; i < 5; ++i)
        AddUnitAt(100 + 150 * i, 300);
    // Both connexions have one end at the unit that stays; they must go because their other end
    // does.
    Connect(0, 4);
    Connect(3, 0);
    EXPECT_TRUE(Enabled(CWilCowSetup::ID_WC_DELETE_ALL_BUT_ONE));
    Command(CWilCowSetup::ID_WC_DELETE_ALL_BUT_ONE);
    EXPECT_EQ(Data().UnitCount(), 1);
    EXPECT_EQ(Data().m_cxs.GetSize(), 0);
    EXPECT_EQ(Data().Unit(0).GetRect().TopLeft(), CPoint(100, 100));
    // The command would have nothing to do now and is disabled.
    EXPECT_FALSE(Enabled(CWilCowSetup::ID_WC_DELETE_ALL_BUT_ONE)); // one unit left
}

TEST_F(WilCowCommandTest, ConnexionsCopiedAndPastedBackWithYesAreTheSame)
{
    AddUnitAt(300, 100);
    Connect(0, 1, WC_E, WC_I, 2);
    Connect(1, 0, WC_I, WC_E, 25);
    Command(CWilCowSetup::ID_WC_COPY_CX);
    // Added after copying, so it is not among the copied ones and has to be gone after pasting
    // with Yes.
    Connect(1, 1, WC_E, WC_I, 3);
    ui.ExpectMessage(QStringLiteral("Delete existing connexions before pasting?"), IDYES);
    Command(CWilCowSetup::ID_WC_PASTE_CX);
    // Three deleted and two pasted back, with their parts and weight types.
    ASSERT_EQ(Data().m_cxs.GetSize(), 2);
    EXPECT_EQ(std::tuple(Data().Cx(1).m_nSource, Data().Cx(1).m_nSourcePart, Data().Cx(1).m_nWeightType),
              std::tuple(1, int(WC_I), 25));
    // No keeps them; a duplicate is refused by the model's check.
    ui.ExpectMessage(QStringLiteral("Delete existing connexions before pasting?"), IDNO);
    ui.ExpectMessage(
        QStringLiteral("Duplicate connections are not allowed in the Wilson-Cowan module. Connection ignored."));
    ui.ExpectMessage(
        QStringLiteral("Duplicate connections are not allowed in the Wilson-Cowan module. Connection ignored."));
    Command(CWilCowSetup::ID_WC_PASTE_CX);
    EXPECT_EQ(Data().m_cxs.GetSize(), 2);
}

TEST_F(WilCowCommandTest, DeleteAllConnexionsAsksFirst)
{
    AddUnitAt(300, 100);
    Connect(0, 1);
    ui.ExpectMessage(QStringLiteral("Are you sure you want to delete all connexions?"), IDNO);
    Command(CWilCowSetup::ID_WC_DELETE_ALL_CX);
    // No leaves the connexion in place; the same command with Yes then removes it.
    EXPECT_EQ(Data().m_cxs.GetSize(), 1);
    ui.ExpectMessage(QStringLiteral("Are you sure you want to delete all connexions?"), IDYES);
    Command(CWilCowSetup::ID_WC_DELETE_ALL_CX);
    EXPECT_EQ(Data().m_cxs.GetSize(), 0);
    // With no connexions left the command is disabled.
    EXPECT_FALSE(Enabled(CWilCowSetup::ID_WC_DELETE_ALL_CX));
}

TEST_F(WilCowCommandTest, AConnexionAUnitOrAMarkerClickedIsDeleted)
{
    AddUnitAt(300, 300);
    Connect(0, 1);
    Data().AddStim(1, 1, Pulse(1.0, 10, 10), 0, -3);
    // The badge has to be asked for while the connexion exists, and the click posted before the
    // command that picks it up.
    PostClicks({Data().Cx(0).GetRect().CenterPoint().ToQPoint()});
    Command(CWilCowSetup::ID_WC_DELETE_CX);
    EXPECT_EQ(Data().m_cxs.GetSize(), 0);
    // 30 pixels above unit 1's E anchor, where the offset (0, -3) puts the marker.
    PostClicks({QPoint(330, 285)});
    Command(CWilCowSetup::ID_WC_DELETE_STIM);
    EXPECT_EQ(Data().m_markers.GetSize(), 0);
    // Deleting a stimulus's last marker deletes the stimulus as well.
    EXPECT_EQ(Data().StimCount(), 0);
    // Escape gives up the pick, so both units must still be there.
    PostEscape();
    Command(CWilCowSetup::ID_WC_DELETE_UNIT);
    EXPECT_EQ(Data().UnitCount(), 2);
    PostClicks({QPoint(345, 315)});
    Command(CWilCowSetup::ID_WC_DELETE_UNIT);
    EXPECT_EQ(Data().UnitCount(), 1);
}

TEST_F(WilCowCommandTest, AUnitAddedFromTheMenuIsPlacedWhereTheUserClicks)
{
    PostClicks({QPoint(400, 300)});
    Command(CWilCowSetup::ID_WC_ADD_UNIT_I);
    ASSERT_EQ(Data().UnitCount(), 2);
    EXPECT_EQ(Data().Unit(1).m_nKind, int(WC_KIND_I));
    EXPECT_EQ(Data().Unit(1).PartAt(CPoint(400, 290)), int(WC_I));
    EXPECT_EQ(ActiveObjectCount, 2);
    PostEscape();
    Command(CWilCowSetup::ID_WC_ADD_UNIT_E);
    // Escape instead of a click: no unit is added.
    EXPECT_EQ(Data().UnitCount(), 2);
    RunState = RUN_STOPPED; // adding needs no run at all
    EXPECT_FALSE(Enabled(CWilCowSetup::ID_WC_ADD_UNIT_EI));
}

// Clicked onto a unit at the default grid, a new unit goes to the nearest grid node where
// nothing stands, not on top of the unit.
TEST_F(WilCowCommandTest, AUnitAddedOnAnotherGoesToTheNearestFreeGridNode)
{
    Data().m_bSnapGrid = 1;
    view.SnapAllUnits();
    // A point is on a node if snapping leaves both its coordinates unchanged.
    const auto onNode = [this](CPoint p) {
        const int m = Data().m_nLayoutMargin;
        const int s = Data().m_nGridSpacing;
        return CWilCowSetup::SnapCoord(p.x, m, s, view.GridLinesX()) == p.x &&
               CWilCowSetup::SnapCoord(p.y, m, s, view.GridLinesY()) == p.y;
    };
    // The centre (145, 115) snaps to (110, 110), the first node of the grid.
    const CPoint first = Data().Unit(0).GetCentre();
    ASSERT_TRUE(onNode(first));
    const QPoint onIt = Data().Unit(0).GetDrawRect().CenterPoint().ToQPoint();
    // Three units, because three neighbouring nodes are free: (210, 110), (110, 210) and (210,
    // 210). The other neighbours would lie on the margin at 10, which is not a grid line.
    for (int added = 1; added <= 3; ++added) {
        PostClicks({onIt});
        Command(CWilCowSetup::ID_WC_ADD_UNIT_EI);
        ASSERT_EQ(Data().UnitCount(), added + 1);
        const CPoint at = Data().Unit(added).GetCentre();
        EXPECT_TRUE(onNode(at)) << added;
        // The larger of the two distances is one spacing for side and diagonal neighbours alike.
        EXPECT_EQ(std::max(std::abs(at.x - first.x), std::abs(at.y - first.y)), Data().m_nGridSpacing)
            << added << ": the nearest ring of nodes";
    }
    // Compares each pair of units once.
    for (int i = 0; i < Data().UnitCount(); ++i)
        for (int j = i + 1; j < Data().UnitCount(); ++j)
            EXPECT_FALSE(CRect().IntersectRect(Data().Unit(i).GetDrawRect(), Data().Unit(j).GetDrawRect()))
                << i << " covers " << j;
}

// The default layout holds one grid node: a unit added on the first goes to the next node
// and the layout grows to hold it.
TEST_F(WilCowCommandTest, AUnitWithNoFreeNodeInTheLayoutGrowsTheLayout)
{
    Data().m_bSnapGrid = 1;
    // From 10 to 170 there is room for a single line at 110 in either direction, hence the one
    // node.
    Data().m_nLayoutWidth = 180;
    Data().m_nLayoutHeight = 180;
    view.update();
    // Drawing counts the lines again; without it the snap would go by the seven and five of the
    // larger layout.
    Paint();
    view.SnapAllUnits();
    PostClicks({Data().Unit(0).GetDrawRect().CenterPoint().ToQPoint()});
    Command(CWilCowSetup::ID_WC_ADD_UNIT_EI);
    ASSERT_EQ(Data().UnitCount(), 2);
    const CRect added = Data().Unit(1).GetDrawRect();
    EXPECT_FALSE(CRect().IntersectRect(Data().Unit(0).GetDrawRect(), added));
    // The layout must have grown far enough to hold the whole drawn unit, not just its centre.
    EXPECT_LE(added.right, Data().m_nLayoutWidth);
    EXPECT_LE(added.bottom, Data().m_nLayoutHeight);
}

TEST_F(WilCowCommandTest, TheLayoutAreaGrowsBy250AndResetsToTheUnitsOrTheClient)
{
    Command(CWilCowSetup::ID_LAYOUT_H);
    // 800 + 250, with the height left alone.
    EXPECT_EQ(std::pair(Data().m_nLayoutWidth, Data().m_nLayoutHeight), std::pair(1050, 600));
    Command(CWilCowSetup::ID_LAYOUT_HV);
    EXPECT_EQ(std::pair(Data().m_nLayoutWidth, Data().m_nLayoutHeight), std::pair(1300, 850));
    AddUnitAt(1000, 50);
    Command(CWilCowSetup::ID_LAYOUT_RESET);
    // The width goes back to the right edge of the unit at 1000, 90 pixels wide; the height to the
    // view's 600, as the units end above that.
    EXPECT_EQ(std::pair(Data().m_nLayoutWidth, Data().m_nLayoutHeight), std::pair(1090, 600));
    // Each command sends the same hint once.
    EXPECT_EQ(doc.hints, (std::vector<int>{13, 13, 13}));
}

// The grown layout runs past the 800 x 600 view: bars show over it, and dragging one scrolls
// the units and their tooltips; the reset layout fits and the bars go.
TEST_F(WilCowCommandTest, ScrollBarsShowOverTheGrownLayoutAndScrollTheUnits)
{
    const auto [across, down] = viewtest::ScrollBarsOf(view);
    ASSERT_NE(across, nullptr);
    ASSERT_NE(down, nullptr);
    EXPECT_FALSE(across->isVisibleTo(&view));
    Command(CWilCowSetup::ID_LAYOUT_H);
    EXPECT_TRUE(across->isVisibleTo(&view));
    // The layout is as high as the view, but the horizontal bar takes some of that height, so the
    // vertical bar is needed too.
    EXPECT_TRUE(down->isVisibleTo(&view));
    EXPECT_EQ(across->maximum(), viewtest::BarMaximum(view, 1050, 800));
    EXPECT_EQ(down->maximum(), viewtest::BarMaximum(view, 600, 600));

    const QRect unit = Data().Unit(0).GetDrawRect().ToQRect();
    // Just the unit's rectangle, to be looked for again at its scrolled place.
    const QImage before = view.grab().toImage().copy(unit);
    viewtest::DragScrollBarHandle(across, 20);
    const int scrolled = view.GetScrollPosition().x;
    EXPECT_GT(scrolled, 0);
    EXPECT_EQ(scrolled, across->value());
    // Keeps the shifted rectangle within the picture; beyond its left edge the copy could not
    // match.
    ASSERT_LE(scrolled, unit.left());
    const QImage after = view.grab().toImage();
    // The same pixels are found shifted left by the scrolled distance, and the old place has
    // changed.
    EXPECT_EQ(after.copy(unit.translated(-scrolled, 0)), before);
    EXPECT_NE(after.copy(unit), before);

    Command(CWilCowSetup::ID_LAYOUT_RESET);
    EXPECT_FALSE(across->isVisibleTo(&view));
    EXPECT_FALSE(down->isVisibleTo(&view));
    // Once the bars are gone the view cannot stay scrolled, or part of the layout would be out of
    // reach.
    EXPECT_EQ(view.GetScrollPosition(), CPoint(0, 0));
}

TEST_F(WilCowCommandTest, HideConnexionsTogglesAndIsCheckedWhileHidden)
{
    Command(CWilCowSetup::ID_WC_HIDE_CX);
    EXPECT_EQ(Data().m_bShowCx, 0);
    // The check mark is the reverse of m_bShowCx: it is set while connexions are hidden.
    EXPECT_EQ(viewtest::StateOf(view, CWilCowSetup::ID_WC_HIDE_CX).check, 1);
    Data().m_bAllowChangeCircuit = 0;
    EXPECT_FALSE(Enabled(CWilCowSetup::ID_WC_HIDE_CX));
    EXPECT_FALSE(Enabled(CWilCowSetup::ID_WC_RENUMBER));
}

TEST_F(WilCowCommandTest, TheColourMapEditsTheActivityScaleAndUnitsFollowActivity)
{
    ui.ScriptDialog([](CDialog& dlg) {
        auto& map = static_cast<CColourMap&>(dlg);
        // The dialog opens with the model's scale, 0 to 0.5, and colour mode 0.
        EXPECT_EQ(map.m_dVoltBottom, 0.0);
        EXPECT_EQ(map.m_dVoltTop, 0.5);
        EXPECT_EQ(map.m_nColourMode, 0);
        dlg.SetDlgItemText(CColourMap::IDC_VOLT_TOP, QStringLiteral("0.8"));
        // The choice of monochrome comes back as m_bActivityShading.
        GetDlgItemAs<QAbstractButton>(&dlg, CColourMap::IDC_MONOCHROME)->setChecked(true);
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    Command(CWilCowSetup::ID_WC_EDIT_COLOUR_MAP);
    EXPECT_DOUBLE_EQ(Data().m_dActivityMax, 0.8);
    EXPECT_EQ(Data().m_bActivityShading, 1);
    // Colour from activity: E at 0.2 of 0.8 in shades of the activity colour.
    Command(CWilCowSetup::ID_WC_COLOUR_FROM_ACTIVITY);
    EXPECT_EQ(Data().m_bFixedColours, 0);
    EXPECT_EQ(viewtest::StateOf(view, CWilCowSetup::ID_WC_COLOUR_FROM_ACTIVITY).check, 1);
    view.update();
    const QImage picture = Paint();
    // COLORREF keeps red in its lowest byte, unlike qRgb, so the channels are taken out one by one
    // before comparing.
    const COLORREF e = Data().Unit(0).GetActivityColourE();
    EXPECT_EQ(picture.pixel(130, 104), qRgb(GetRValue(e), GetGValue(e), GetBValue(e)));
    // Makes sure the activity colour differs from the fixed fill, or the pixel test could not tell
    // the two modes apart.
    EXPECT_NE(e, COLORREF(0xA0FFA0));
}

TEST_F(WilCowCommandTest, TheContextMenuOffersWhatLiesUnderTheClickAndActsOnIt)
{
    AddUnitAt(300, 300);
    Connect(0, 1);
    Data().AddStim(1, 1, Pulse(1.0, 10, 10), 0, -3);
    // Building the menu also sets what the ID_WC_CTX commands act on, so the texts for a point are
    // asked for just before the command meant for it.
    const auto texts = [this](QPoint at) {
        QStringList t;
        for (const MenuItem& item : view.BuildContextMenu(CPoint(at.x(), at.y())).items)
            t << item.text;
        return t.join(u'|');
    };
    const QPoint badge = Data().Cx(0).GetRect().CenterPoint().ToQPoint();
    EXPECT_EQ(texts(badge), QStringLiteral("Edit connection|Delete connection"));
    Command(CWilCowSetup::ID_WC_CTX_DELETE_CX);
    EXPECT_EQ(Data().m_cxs.GetSize(), 0);
    // The connexion is gone and the marker above unit 1 is next; it is found at its own place, not
    // as part of the unit.
    EXPECT_EQ(texts(QPoint(330, 285)), QStringLiteral("Delete stimulus"));
    Command(CWilCowSetup::ID_WC_CTX_DELETE_STIM);
    EXPECT_EQ(Data().m_markers.GetSize(), 0);
    EXPECT_EQ(texts(QPoint(345, 315)), QStringLiteral("Unit properties|Delete unit|Add stimulus to unit"));
    Command(CWilCowSetup::ID_WC_CTX_DELETE_UNIT);
    EXPECT_EQ(Data().UnitCount(), 1);
    EXPECT_EQ(texts(QPoint(145, 115)), QStringLiteral("Unit properties|Add stimulus to unit")); // the last stays
    Data().m_bAllowUnitProps = 0;
    EXPECT_EQ(texts(QPoint(145, 115)), QStringLiteral("Add stimulus to unit"));
    // The empty text between the two bars is the separator between the annotation and the unit
    // entries.
    EXPECT_EQ(texts(QPoint(600, 400)), QStringLiteral("Add annotation|Add image||Add EI unit|Add E unit|Add I unit"));
    // Uses the point of the menu built last, (600, 400), and waits for no further click.
    Command(CWilCowSetup::ID_WC_CTX_ADD_UNIT_E);
    ASSERT_EQ(Data().UnitCount(), 2);
    EXPECT_EQ(Data().Unit(1).m_nKind, int(WC_KIND_E));
    EXPECT_EQ(Data().Unit(1).GetEAnchor(), CPoint(600, 400)); // its circle where the click was
    Data().m_bAllowChangeCircuit = 0;
    // With circuit changes disallowed the unit entries and their separator go, while annotations
    // remain on offer.
    EXPECT_EQ(texts(QPoint(600, 200)), QStringLiteral("Add annotation|Add image"));
}

} // namespace
