// The cable setup view driven as a user drives it: edits, electrode drags, the space
// constant's marker, the colour strip during a run, and the configuration, puzzle and
// colour-map dialogs.
#include "CableTestSupport.h"
#include "scope/ScopeTestSupport.h"
#include "views/ViewTestSupport.h"

#include "WidgetDriving.h"
#include "controls/ColourMap.h"
#include "controls/NumericEditWithSpin.h"
#include "modelbase/RunController.h"
#include "models/cable/CableConfig.h"
#include "models/cable/CableSetup.h"
#include "platform/Controls.h"
#include "platform/Messages.h"
#include "platform/ScriptedServices.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <limits>

namespace {

using namespace cabletest;
using viewtest::TestDocument;

// The document's run with a model that counts the runs it was asked for and refuses them.
class CountingRun : public IRunnable {
public:
    // Counts the request and then refuses it, so that no run begins and the run state stays as the
    // test set it.
    bool PrepareRun() override
    {
        ++starts;
        return false;
    }
    bool StepRun() override { return false; }
    int starts = 0;
};

class CableSetupTest : public CableTest {
protected:
    CableSetupTest() : doc(std::make_unique<CCableData>())
    {
        // The runnable is in place before the view is set up, so any start the view asks for
        // reaches the counter.
        doc.Run().SetRunnable(&results);
        view.SetDocument(&doc);
        view.resize(900, 570);
        SendMessage(&view, WM_INITIALUPDATE);
        // Setting up may send hints of its own. They are dropped so that a test can compare the
        // whole list with what its own action sent.
        doc.hints.clear();
    }

    CCableData& Data() { return *static_cast<CCableData*>(doc.m_pData.get()); }
    CNumericEditWithSpin* Edit(int id) { return GetDlgItemAs<CNumericEditWithSpin>(&view, id); }
    QWidget* Item(int id) { return GetDlgItem(&view, id); }
    // Asks whether the control itself was hidden. isVisible would be false for all controls as
    // long as the view is not on screen.
    bool Shown(int id) { return !Item(id)->isHidden(); }

    // The user changes a value with the edit's spin or typing: the edit stores it and tells the view.
    void Change(int id, double value) { Edit(id)->Set(value, true); }

    // The point at the middle of electrode i's marker, on the view.
    QPoint MarkerOf(int electrode) { return QPoint(view.ElectrodeX(electrode), view.CableTop() - 8); }
    // The move and the release wait in the queue, so that a press that starts the base
    // view's rubber band finds them.
    void Drag(QPoint from, QPoint to)
    {
        viewtest::PostDrag(&view, to);
        viewtest::Press(&view, from);
        // If the press did not start a rubber band, the posted move and release are still in the
        // queue and are delivered here.
        QCoreApplication::processEvents();
    }

    // grab draws the widget into a picture even when it is not on screen.
    QImage Picture() { return view.grab().toImage(); }

    // Members are destroyed in reverse order: the view goes first, then the document it looks at,
    // then the runnable the document points to. Keep this order when adding members.
    ScriptedServices services;
    CountingRun results;
    TestDocument doc;
    CCableSetup view;
};

// Colours equal within one step of each channel (HSL conversions round).
bool SameColour(COLORREF a, COLORREF b)
{
    // The channels are widened to int, so the difference may be negative before abs is taken; in
    // bytes it would wrap round.
    const auto near = [](int x, int y) { return std::abs(x - y) <= 1; };
    return near(GetRValue(a), GetRValue(b)) && near(GetGValue(a), GetGValue(b)) && near(GetBValue(a), GetBValue(b));
}

// ---- Run on change ----

struct RunCase {
    // One edit made in a given run state. The last field is the number of runs it should ask for,
    // 0 or 1.
    int editId;
    double value;
    std::int32_t runState;
    int expectedStarts;
};

TEST_F(CableSetupTest, EditsStartARunOnlyWhenAskedAndIdle_TheLengthNever)
{
    // The length gives 0 even when idle. The other edits give 1 on a clean or a stopped screen and
    // 0 while a run is going or paused.
    const RunCase cases[] = {
        {CCableSetup::IDC_CABLE_LENGTH, 8.0, RUN_NONE, 0},
        {CCableSetup::IDC_CABLE_LENGTH, 9.0, RUN_STOPPED, 0},
        {CCableSetup::IDC_DIAMETER, 30.0, RUN_NONE, 1},
        {CCableSetup::IDC_RM, 20.0, RUN_STOPPED, 1},
        {CCableSetup::IDC_AMP1, 2.0, RUN_NONE, 1},
        {CCableSetup::IDC_DELAY2, 60.0, RUN_STOPPED, 1},
        {CCableSetup::IDC_ELECTRODE_POS1 + 2, 2.5, RUN_NONE, 1},
        {CCableSetup::IDC_DIAMETER, 40.0, RUN_RUNNING, 0},
        {CCableSetup::IDC_CM, 2.0, RUN_PAUSED, 0},
    };
    // On for all rows, so that a 0 is due to the edit or to the run state and not to the option.
    Data().m_bAutoRun = 1;
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.editId);
        RunState = c.runState;
        // The counter is shared by all rows, so each row starts from 0.
        results.starts = 0;
        Change(c.editId, c.value);
        EXPECT_EQ(results.starts, c.expectedStarts);
    }
}

TEST_F(CableSetupTest, WithoutRunOnChangeNoEditStartsARun)
{
    Data().m_bAutoRun = 0;
    Change(CCableSetup::IDC_DIAMETER, 30.0);
    Change(CCableSetup::IDC_AMP2, 3.0);
    EXPECT_EQ(results.starts, 0);
}

TEST_F(CableSetupTest, TypedLengthRescalesTheDrawingAndTellsTheViews)
{
    ShowActive(&view);
    // Run on change is on, so the absence of a start below shows the rule for the length and not a
    // switched off option.
    Data().m_bAutoRun = 1;
    const int before = view.ElectrodeX(3); // 3 mm of 5
    TypeAndLeave(Edit(CCableSetup::IDC_CABLE_LENGTH), QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(Data().m_cableLength, 10.0);
    EXPECT_EQ(results.starts, 0);
    // One edit sends exactly one hint.
    EXPECT_EQ(doc.hints, std::vector<int>{11});
    // 3 mm of 10: the electrode moves towards the stimulus.
    const int width = view.CableRight() - view.CableLeft();
    // The product is cut down to a whole pixel just as the view does it; rounding here could
    // differ by one.
    EXPECT_EQ(view.ElectrodeX(3), view.CableLeft() + int(width * 0.3));
    EXPECT_LT(view.ElectrodeX(3), before);
}

TEST_F(CableSetupTest, TypedDiameterShowsTheNewConstants)
{
    ShowActive(&view);
    TypeAndLeave(Edit(CCableSetup::IDC_DIAMETER), QStringLiteral("80"));
    // Radius 40 um: ri = 0.1e3 / (pi 0.004^2) = 1.98944e6 Ohm/cm, rm = 10e3 / (2 pi 0.004) =
    // 3.97887e5 Ohm cm; lambda = sqrt(rm / ri) = 0.44721 cm; R = sqrt(rm ri) / 2 = 0.44488 MOhm.
    EXPECT_EQ(GetDlgItemText(&view, CCableSetup::IDC_LENGTH_CONST), QStringLiteral("4.47"));
    EXPECT_EQ(GetDlgItemText(&view, CCableSetup::IDC_INPUT_RES), QStringLiteral("0.44"));
    // The time constant is Rm times Cm and does not depend on the diameter, so it stays at 10 ms
    // while the other two change.
    EXPECT_EQ(GetDlgItemText(&view, CCableSetup::IDC_TIME_CONST), QStringLiteral("10.00"));
}

// ---- Electrode drags ----

TEST(CableDropPosition, LeftOfTheCableIsZeroRightOfItTheLength)
{
    // A pixel position along the view and the distance in millimetres it should give.
    struct Case {
        int p;
        double expected;
    };
    // Cable from 100 to 600 px showing 5 mm: 100 px per mm.
    const Case cases[] = {{-50, 0.0},  {99, 0.0},  {100, 0.0}, {350, 2.5},
                          {599, 4.99}, {600, 5.0}, {601, 5.0}, {5000, 5.0}};
    for (const Case& c : cases)
        EXPECT_NEAR(CCableSetup::DropPosition(c.p, 100, 600, 5.0), c.expected, 1e-12) << c.p;
    // A cable with no width puts everything at the stimulus.
    EXPECT_EQ(CCableSetup::DropPosition(10, 100, 100, 5.0), 0.0);
}

TEST_F(CableSetupTest, DraggingAnElectrodeOffEitherEndGivesZeroOrTheLength)
{
    // The drop is also 40 pixels above the cable: only the horizontal position counts.
    Drag(MarkerOf(2), QPoint(view.CableLeft() - 200, view.CableTop() - 40));
    EXPECT_EQ(Data().m_electrodePos[2], 0.0);
    EXPECT_EQ(Edit(CCableSetup::IDC_ELECTRODE_POS1 + 2)->text(), QStringLiteral("0.0"));
    // Two pixels inside the view's right edge, which is already beyond the end of the cable.
    Drag(MarkerOf(3), QPoint(view.width() - 2, view.CableTop() + 60));
    EXPECT_EQ(Data().m_electrodePos[3], 5.0);
    EXPECT_EQ(Edit(CCableSetup::IDC_ELECTRODE_POS1 + 3)->text(), QStringLiteral("5.0"));
}

TEST_F(CableSetupTest, ADropKeepsTheGrabOffsetAndMapsPixelsToMillimetres)
{
    const int width = view.CableRight() - view.CableLeft();
    // The press is 2 pixels to the right of the electrode's centre, though still on its marker.
    const QPoint grab(view.ElectrodeX(1) + 2, view.CableTop() - 5);
    const int target = view.CableLeft() + width / 2;
    // The drop is 2 pixels to the right of the target as well, so the offset cancels and the
    // electrode lands on the target itself.
    Drag(grab, QPoint(target + 2, grab.y()));
    // The whole-number division matches the one in target. For a width of 501, say, the target is
    // pixel 250 and the position 250 * 5 / 501 = 2.495 mm, not 2.5.
    EXPECT_NEAR(Data().m_electrodePos[1], (width / 2) * 5.0 / width, 1e-12);
}

TEST_F(CableSetupTest, OverlappingElectrodesGiveTheLowestNumberedOne)
{
    Data().m_electrodePos[1] = 3.0; // E2 on top of E4
    view.update();
    // The test means something only if both markers really share a pixel.
    ASSERT_EQ(view.ElectrodeX(1), view.ElectrodeX(3));
    EXPECT_EQ(view.ElectrodeAt(CPoint::From(MarkerOf(3))), 1);
    Drag(MarkerOf(3), QPoint(view.CableLeft(), view.CableTop() - 8));
    EXPECT_EQ(Data().m_electrodePos[1], 0.0);
    // Only the electrode that was picked moves; the one beneath it stays at 3 mm.
    EXPECT_EQ(Data().m_electrodePos[3], 3.0);
}

TEST_F(CableSetupTest, SwitchedOffElectrodesCannotBePicked)
{
    // Without this the lower numbered electrode would win, as in the test above. Switched off, it
    // lets the press through to the one below.
    Data().m_electrodeOn[1] = 0;
    Data().m_electrodePos[1] = 3.0; // under E4, which is on
    EXPECT_EQ(view.ElectrodeAt(CPoint::From(MarkerOf(3))), 3);
    Data().m_electrodeOn[3] = 0;
    EXPECT_EQ(view.ElectrodeAt(CPoint::From(MarkerOf(3))), -1);
    // With nothing to pick the drag must do nothing, so both positions are checked.
    Drag(MarkerOf(3), QPoint(view.CableLeft(), view.CableTop() - 8));
    EXPECT_EQ(Data().m_electrodePos[1], 3.0);
    EXPECT_EQ(Data().m_electrodePos[3], 3.0);
    // With one electrode shown only E1 can be picked.
    Data().m_electrodeOn[3] = 1;
    Data().m_oneElectrode = 1;
    EXPECT_EQ(view.ElectrodeAt(CPoint::From(MarkerOf(3))), -1);
    EXPECT_EQ(view.ElectrodeAt(CPoint::From(MarkerOf(0))), 0);
}

TEST_F(CableSetupTest, ElectrodesAreDrawnWhereTheyArePicked)
{
    CCableData& d = Data();
    // Takes a new picture at every call, so it sees changes made just before, and reads the pixel
    // 4 above the cable at the electrode's own position.
    const auto markerColour = [this](int electrode) {
        const QImage picture = Picture();
        return At(picture, view.ElectrodeX(electrode), view.CableTop() - 4);
    };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(markerColour(i), d.m_traceColours[i]) << i;
    d.m_electrodeOn[2] = 0;
    EXPECT_NE(markerColour(2), d.m_traceColours[2]);
    // Beyond the length shown: at the cable's end, and picked there.
    d.m_electrodePos[4] = 8.0;
    // 8 mm does not fit on the 5 mm shown, so the electrode is drawn at the end rather than
    // outside the cable.
    EXPECT_EQ(view.ElectrodeX(4), view.CableRight());
    EXPECT_EQ(markerColour(4), d.m_traceColours[4]);
    // Picking has to use the same limited position as drawing, or the user could see the electrode
    // and not get hold of it.
    EXPECT_EQ(view.ElectrodeAt(CPoint(view.CableRight(), view.CableTop() - 4)), 4);
    // One electrode: only E1.
    d.m_oneElectrode = 1;
    // The flag was set directly in the data, so the view has to be told before it shows one
    // electrode.
    view.OnUpdate(2);
    EXPECT_EQ(markerColour(0), d.m_traceColours[0]);
    for (int i = 1; i < 5; ++i)
        EXPECT_NE(markerColour(i), d.m_traceColours[i]) << i;
}

TEST_F(CableSetupTest, ADropStartsARunWhenAskedAndIdle)
{
    Data().m_bAutoRun = 1;
    // A run in progress must not be started again by a drop.
    RunState = RUN_RUNNING;
    Drag(MarkerOf(4), QPoint(view.CableLeft() + 10, view.CableTop() - 8));
    EXPECT_EQ(results.starts, 0);
    RunState = RUN_STOPPED;
    // The marker's place is worked out anew, so the press finds the electrode wherever the first
    // drop left it.
    Drag(MarkerOf(4), QPoint(view.CableLeft() + 40, view.CableTop() - 8));
    EXPECT_EQ(results.starts, 1);
}

TEST_F(CableSetupTest, ADropStaysWithinTheElectrodeEditsLimitsSoTheFileLoadsAgain)
{
    // The limit belongs to the edit, not to the cable: the cable still shows 5 mm, so the drop at
    // its right end asks for 5.0 and is held to 2.0.
    Data().m_electrodePosProps[0].m_dMax = 2.0; // narrowed by the user
    Drag(MarkerOf(0), QPoint(view.CableRight(), view.CableTop() - 8));
    EXPECT_EQ(Data().m_electrodePos[0], 2.0);

    CArchive out;
    Data().Serialize(out);
    CCableData loaded;
    // Reads back the very bytes written above into fresh data. A position outside the stored
    // limits would be at odds with the limits loaded beside it.
    CArchive in(out.Buffer());
    loaded.Serialize(in);
    EXPECT_EQ(loaded.m_electrodePos[0], 2.0);
}

TEST_F(CableSetupTest, ClickingAwayFromTheElectrodesChangesNothing)
{
    Drag(QPoint(view.ElectrodeX(2) + 30, view.CableTop() - 8), QPoint(view.CableLeft(), view.CableTop() - 8));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Data().m_electrodePos[i], double(i));
}

// ---- The space constant ----

struct MarkerCaseRow {
    // A cable length in millimetres with what should be seen for it; the space constant stays the
    // same in all rows.
    double length;
    CCableSetup::MarkerCase expected;
    int shownLabel; // 0 for none
    // Whether the dark green line is drawn at all. It can be missing while a label is still shown.
    bool line;
};

TEST_F(CableSetupTest, SpaceConstantMarkerFollowsLengthAndConstant)
{
    const double lambda = Data().m_lengthConstant; // sqrt(5) mm = 2.2361 mm at the defaults
    ASSERT_NEAR(lambda, 2.2360680, 1e-6);
    const MarkerCaseRow rows[] = {
        {5.0, CCableSetup::MarkerCase::RightLabel, CCableSetup::IDC_SPACE_CONST_RIGHT, true}, // lambda <= L/2
        {4.4721359549995796, CCableSetup::MarkerCase::RightLabel, CCableSetup::IDC_SPACE_CONST_RIGHT, true},
        {4.0, CCableSetup::MarkerCase::LeftLabel, CCableSetup::IDC_SPACE_CONST_LEFT, true}, // L/2 < lambda < L
        {lambda, CCableSetup::MarkerCase::LeftLabel, CCableSetup::IDC_SPACE_CONST_LEFT, false},
        {2.0, CCableSetup::MarkerCase::Beyond, CCableSetup::IDC_SPACE_CONST_BEYOND, false},
    };
    for (const MarkerCaseRow& r : rows) {
        SCOPED_TRACE(r.length);
        // Set in the data without the edit, so only the marker is placed again and no other
        // handler runs.
        Data().m_cableLength = r.length;
        view.PlaceSpaceConstantMarker();
        EXPECT_EQ(CCableSetup::SpaceConstantCase(Data()), r.expected);
        // At most one of the three labels may be shown, so the two others are checked to be hidden
        // as well.
        for (int id : {CCableSetup::IDC_SPACE_CONST_LEFT, CCableSetup::IDC_SPACE_CONST_RIGHT,
                       CCableSetup::IDC_SPACE_CONST_BEYOND})
            EXPECT_EQ(Shown(id), id == r.shownLabel) << id;
        // The dark green line reaches up to the cable at lambda's place on it.
        const int x = view.CableLeft() + int(std::lround((view.CableRight() - view.CableLeft()) * lambda / r.length));
        const QImage picture = Picture();
        const int below = view.RecordingCableRect().bottom + 2;
        // At a length of 2 mm lambda lies at 1.118 times the width, off the cable. The probe is
        // held to one pixel past its end.
        const int probe = std::min(x, view.CableRight() + 1); // lambda beyond the cable: its end
        EXPECT_EQ(At(picture, probe, below) == RGB(0, 128, 0), r.line) << At(picture, probe, below);
    }
}

TEST_F(CableSetupTest, HiddenSpaceConstantShowsNoValueNoLabelAndNoLine)
{
    // The first pass hides the constant through the puzzle, the second through the configuration's
    // derived values. The other flag stays on, so each has to work by itself.
    for (int hideBy = 0; hideBy < 2; ++hideBy) {
        CCableData& d = Data();
        d.m_puzzleShowLengthConst = hideBy == 0 ? 0 : 1;
        d.m_showDerivedParams = hideBy == 1 ? 0 : 1;
        view.OnUpdate(1);
        EXPECT_EQ(CCableSetup::SpaceConstantCase(d), CCableSetup::MarkerCase::Hidden);
        for (int id : {CCableSetup::IDC_SPACE_CONST_LEFT, CCableSetup::IDC_SPACE_CONST_RIGHT,
                       CCableSetup::IDC_SPACE_CONST_BEYOND})
            EXPECT_FALSE(Shown(id));
        const QImage picture = Picture();
        // With no line expected there is no one place to look, so every column along the cable is
        // searched.
        for (int x = view.CableLeft(); x <= view.CableRight(); ++x)
            ASSERT_NE(At(picture, x, view.RecordingCableRect().bottom + 2), RGB(0, 128, 0)) << x;
        // The puzzle leaves the control in place but empty and disabled, while the configuration
        // hides it altogether.
        if (hideBy == 0) {
            EXPECT_EQ(GetDlgItemText(&view, CCableSetup::IDC_LENGTH_CONST), QString());
            EXPECT_FALSE(Item(CCableSetup::IDC_LENGTH_CONST)->isEnabled());
        } else {
            EXPECT_FALSE(Shown(CCableSetup::IDC_LENGTH_CONST));
        }
    }
}

// ---- The colour strip ----

TEST(CableStripColour, BelowInsideAndAboveTheMap)
{
    CCableData d;
    d.m_colourMapMin = 0.0;
    d.m_colourMapMax = 5.0;
    d.m_colourMapOn = 0; // the heat scale
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(CCableSetup::StripColour(d, -0.001), RGB(0, 0, 0));
    EXPECT_EQ(CCableSetup::StripColour(d, -inf), RGB(0, 0, 0));
    // The map runs from its bottom up to but not including its top, so 5.0 already counts as
    // above.
    EXPECT_EQ(CCableSetup::StripColour(d, 5.0), RGB(255, 255, 255)); // the top is above
    EXPECT_EQ(CCableSetup::StripColour(d, 1e300), RGB(255, 255, 255));
    EXPECT_EQ(CCableSetup::StripColour(d, inf), RGB(255, 255, 255));
    // NaN is neither less than nor greater than anything, so a plain range test would not catch
    // it. It gets the colour of the bottom.
    EXPECT_EQ(CCableSetup::StripColour(d, nan), RGB(0, 0, 0));
    // Half way: 640 of the scale's 1280 steps, the middle of magenta to red.
    EXPECT_EQ(CCableSetup::StripColour(d, 2.5), RGB(255, 0, 127));
    EXPECT_EQ(CCableSetup::StripColour(d, 0.0), RGB(0, 0, 0)); // the bottom of the scale

    // One colour in shades of red: lightness 30/255 at the bottom and below, 241/255 at the
    // top and above; in HSL red at lightness l < 1/2 is (510 l, 0, 0), above it
    // (255, 510 l - 255, 510 l - 255).
    d.m_colourMapOn = 1;
    d.m_colourMapColour = RGB(255, 0, 0);
    // 510 * 30 / 255 = 60 for the dark end; the light end gives 510 * 241 / 255 - 255 = 227.
    const COLORREF dark = RGB(60, 0, 0);
    const COLORREF light = RGB(255, 227, 227);
    EXPECT_PRED2(SameColour, CCableSetup::StripColour(d, -3.0), dark);
    EXPECT_PRED2(SameColour, CCableSetup::StripColour(d, 0.0), dark);
    EXPECT_PRED2(SameColour, CCableSetup::StripColour(d, nan), dark);
    EXPECT_PRED2(SameColour, CCableSetup::StripColour(d, 5.0), light);
    EXPECT_PRED2(SameColour, CCableSetup::StripColour(d, 99.0), light);
    // Half way: lightness (105.5 + 30) / 255.
    EXPECT_PRED2(SameColour, CCableSetup::StripColour(d, 2.5), RGB(255, 16, 16));
    // A map of no span has no inside: below is dark, the rest light.
    d.m_colourMapMax = 0.0;
    EXPECT_PRED2(SameColour, CCableSetup::StripColour(d, -1.0), dark);
    EXPECT_PRED2(SameColour, CCableSetup::StripColour(d, 0.0), light);
}

TEST_F(CableSetupTest, StripColoursTheCableDuringARunAndGoesWhenItStops)
{
    CCableData& d = Data();
    // Filled by hand, as no run computes it here. 2.5 is half way up the default map of 0 to 5,
    // and the five odd values follow.
    d.m_profile.assign(CCableData::kProfilePoints, 2.5f);
    d.m_profile[0] = -10.0f;                                   // below
    d.m_profile[10] = 10.0f;                                   // above
    d.m_profile[20] = std::numeric_limits<float>::quiet_NaN(); // never a pixel of no colour
    d.m_profile[30] = std::numeric_limits<float>::infinity();  // above
    d.m_profile[49] = -std::numeric_limits<float>::infinity(); // below
    // One pixel inside the left edge and half way down, so the probe hits its own stretch even if
    // that is narrow.
    const auto centre = [this](int k) {
        const CRect r = view.StripRect(k);
        return QPoint(r.left + 1, (r.top + r.bottom) / 2);
    };
    RunState = RUN_RUNNING;
    view.OnUpdate(CCableSetup::HINT_RUN_STATE);
    EXPECT_EQ(GetDlgItemText(&view, CCableSetup::IDC_START), QStringLiteral("&Pause"));
    QImage picture = Picture();
    EXPECT_EQ(At(picture, centre(0).x(), centre(0).y()), RGB(0, 0, 0));
    EXPECT_EQ(At(picture, centre(10).x(), centre(10).y()), RGB(255, 255, 255));
    EXPECT_EQ(At(picture, centre(20).x(), centre(20).y()), RGB(0, 0, 0));
    EXPECT_EQ(At(picture, centre(30).x(), centre(30).y()), RGB(255, 255, 255));
    EXPECT_EQ(At(picture, centre(49).x(), centre(49).y()), RGB(0, 0, 0));
    // A point with an ordinary value, as a check that the strip does more than show its two end
    // colours.
    EXPECT_EQ(At(picture, centre(5).x(), centre(5).y()), RGB(255, 0, 127));
    // The strip's points follow one another along the cable without gaps.
    for (int k = 1; k < CCableData::kProfilePoints; ++k)
        EXPECT_LE(view.StripRect(k).left, view.StripRect(k - 1).right) << k;
    // The last stretch reaches the end of the cable, so none of the plain cable shows through
    // there.
    EXPECT_GE(view.StripRect(CCableData::kProfilePoints - 1).right, view.CableRight());

    RunState = RUN_STOPPED;
    view.OnUpdate(CCableSetup::HINT_RUN_STATE);
    EXPECT_EQ(GetDlgItemText(&view, CCableSetup::IDC_START), QStringLiteral("&Start"));
    picture = Picture();
    // The profile still holds its values. Only the run state has changed, and that is enough to
    // bring back the cable's own colour.
    EXPECT_EQ(At(picture, centre(5).x(), centre(5).y()), RGB(0, 192, 192));
    EXPECT_EQ(At(picture, centre(0).x(), centre(0).y()), RGB(0, 192, 192));
}

// ---- Controls ----

TEST_F(CableSetupTest, ElectrodeCheckBoxesShowAndHideElectrodes)
{
    QCheckBox* e3 = GetDlgItemAs<QCheckBox>(&view, CCableSetup::IDC_ELECTRODE_ON1 + 2);
    ASSERT_TRUE(e3->isChecked());
    e3->click();
    EXPECT_EQ(Data().m_electrodeOn[2], 0);
    // The position edit goes with its electrode; the box itself stays, or there would be no way to
    // switch the electrode on again.
    EXPECT_FALSE(Shown(CCableSetup::IDC_ELECTRODE_POS1 + 2));
    // One click, one hint. The second click below is not covered by this check.
    EXPECT_EQ(doc.hints, std::vector<int>{12});
    EXPECT_EQ(view.ElectrodeAt(CPoint::From(MarkerOf(2))), -1);
    e3->click();
    EXPECT_EQ(Data().m_electrodeOn[2], 1);
    EXPECT_TRUE(Shown(CCableSetup::IDC_ELECTRODE_POS1 + 2));
}

TEST_F(CableSetupTest, StartButtonStartsTheResultsViewsRun)
{
    GetDlgItemAs<QPushButton>(&view, CCableSetup::IDC_START)->click();
    // The view does not run anything itself: the click goes through the document to whatever
    // runnable is set there, here the counter.
    EXPECT_EQ(results.starts, 1);
    RunState = RUN_PAUSED;
    // The caption follows the run state only when the view is told of a change.
    view.OnUpdate(CCableSetup::HINT_RUN_STATE);
    EXPECT_EQ(GetDlgItemText(&view, CCableSetup::IDC_START), QStringLiteral("&Continue"));
}

TEST_F(CableSetupTest, DerivedValuesAtTheDefaults)
{
    // tau = Rm Cm = 10 kOhm cm2 x 1 uF/cm2 = 10 ms; R = 3.5588 MOhm; lambda = 2.2361 mm.
    EXPECT_EQ(GetDlgItemText(&view, CCableSetup::IDC_TIME_CONST), QStringLiteral("10.00"));
    EXPECT_EQ(GetDlgItemText(&view, CCableSetup::IDC_LENGTH_CONST), QStringLiteral("2.24"));
    EXPECT_EQ(GetDlgItemText(&view, CCableSetup::IDC_INPUT_RES), QStringLiteral("3.56"));
    EXPECT_EQ(Edit(CCableSetup::IDC_DIAMETER)->text(), QStringLiteral("20"));
    EXPECT_EQ(Edit(CCableSetup::IDC_ELECTRODE_POS1 + 4)->text(), QStringLiteral("4.0"));
    // Values the user enters are editable; the space constant is worked out from them and so is
    // not.
    EXPECT_TRUE(view.IsEditableControl(CCableSetup::IDC_CABLE_LENGTH));
    EXPECT_TRUE(view.IsEditableControl(CCableSetup::IDC_DELAY1));
    EXPECT_FALSE(view.IsEditableControl(CCableSetup::IDC_LENGTH_CONST));
}

TEST_F(CableSetupTest, DistanceRunLocksTheLengthEdit)
{
    // Called directly, as the results view's lock during a distance run would be. The edit turns
    // read only but keeps its value, and has to be released again.
    view.EnableCableEditing(false);
    EXPECT_TRUE(Edit(CCableSetup::IDC_CABLE_LENGTH)->isReadOnly());
    view.EnableCableEditing(true);
    EXPECT_FALSE(Edit(CCableSetup::IDC_CABLE_LENGTH)->isReadOnly());
}

// ---- Configure ----

TEST_F(CableSetupTest, ConfigureWritesBackAndLeavesResetScalesUnlessAsked)
{
    CCableData& d = Data();
    // The stored scale and the one now in use are made different, so that it shows at the end
    // whether one was copied over the other.
    d.m_axes[0].m_dStoredTop = 5.0;
    d.m_axes[0].m_dStoredBottom = 0.0;
    d.m_axes[0].SetRange(12.0, -3.0);
    d.m_extraAxis.SetRange(8.0, 1.0);
    d.m_bLockAnnotations = 1;
    d.m_showModeSwitch = 0;
    d.m_bPositionBar = 0;
    // Checks first that the boxes start from the data, some on and some off, and then changes
    // three of them.
    ui.ScriptDialog([](CDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Configure"));
        const auto checked = [&dlg](int id) { return GetDlgItemAs<QCheckBox>(&dlg, id)->isChecked(); };
        EXPECT_TRUE(checked(CCableConfig::IDC_LOCK_ANNOTATIONS));
        EXPECT_FALSE(checked(CCableConfig::IDC_LOCK_IMAGES));
        EXPECT_FALSE(checked(CCableConfig::IDC_MODE_SWITCH));
        EXPECT_FALSE(checked(CCableConfig::IDC_TIMEBASE_SLIDER));
        EXPECT_TRUE(checked(CCableConfig::IDC_DIAMETER));
        EXPECT_FALSE(checked(CCableConfig::IDC_ONE_ELECTRODE));
        EXPECT_FALSE(checked(CCableConfig::IDC_DEFAULT_SCALES));
        GetDlgItemAs<QCheckBox>(&dlg, CCableConfig::IDC_ONE_ELECTRODE)->setChecked(true);
        GetDlgItemAs<QCheckBox>(&dlg, CCableConfig::IDC_SPECIFIC)->setChecked(false);
        GetDlgItemAs<QCheckBox>(&dlg, CCableConfig::IDC_LOCK_IMAGES)->setChecked(true);
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    // A command without a CCmdUI is carried out; with one, as further down, the view is only asked
    // whether it is available.
    view.OnCmdMsg(CBaseSetup::ID_CONFIGURE_VIEW, nullptr);
    EXPECT_EQ(d.m_oneElectrode, 1);
    EXPECT_EQ(d.m_showSpecificParams, 0);
    EXPECT_EQ(d.m_bLockImages, 1);
    // Boxes that were not touched must write back what they started with.
    EXPECT_EQ(d.m_showDiameter, 1);
    EXPECT_EQ(d.m_bLockAnnotations, 1);
    EXPECT_EQ(d.m_bPositionBar, 0);
    EXPECT_EQ(doc.hints, std::vector<int>{2});
    // Still 5 and 0, not the 12 and -3 in use, because the box for the default scales was left
    // off.
    EXPECT_EQ(d.m_axes[0].m_dStoredTop, 5.0);
    EXPECT_EQ(d.m_axes[0].m_dStoredBottom, 0.0);
    EXPECT_FALSE(Shown(CCableSetup::IDC_RI));
    EXPECT_FALSE(Shown(CCableSetup::IDC_ELECTRODE_ON1 + 1));
    // The remaining electrode cannot be switched off, so its box is disabled and the second
    // electrode's is hidden.
    EXPECT_FALSE(Item(CCableSetup::IDC_ELECTRODE_ON1)->isEnabled());

    ui.ScriptDialog([](CDialog& dlg) {
        GetDlgItemAs<QCheckBox>(&dlg, CCableConfig::IDC_DEFAULT_SCALES)->setChecked(true);
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    view.OnCmdMsg(CBaseSetup::ID_CONFIGURE_VIEW, nullptr);
    // With the box ticked the range in use becomes the stored one, for the trace's axis and for
    // the distance display's alike.
    EXPECT_EQ(d.m_axes[0].m_dStoredTop, 12.0);
    EXPECT_EQ(d.m_axes[0].m_dStoredBottom, -3.0);
    EXPECT_EQ(d.m_extraAxis.m_dStoredTop, 8.0);
    EXPECT_EQ(d.m_extraAxis.m_dStoredBottom, 1.0);
}

TEST_F(CableSetupTest, ConfigureCancelledChangesNothing)
{
    ui.ScriptDialog([](CDialog& dlg) {
        // A box is changed before Cancel, so the test would notice if the dialog wrote to the data
        // as it went along.
        GetDlgItemAs<QCheckBox>(&dlg, CCableConfig::IDC_DIAMETER)->setChecked(false);
        dlg.ClickButton(IDCANCEL);
        return IDCANCEL;
    });
    view.OnCmdMsg(CBaseSetup::ID_CONFIGURE_VIEW, nullptr);
    EXPECT_EQ(Data().m_showDiameter, 1);
    EXPECT_TRUE(doc.hints.empty());
}

// A teacher's change of the configuration or the puzzle is a change of the document, to
// be saved; a cancelled dialog is none.
TEST_F(CableSetupTest, ConfigureViewAndSetPuzzleMarkTheDocumentModified)
{
    // Answers the password question with yes, without which the puzzle dialog would not open.
    doc.passwordAnswer = 1;
    for (UINT command : {CBaseSetup::ID_CONFIGURE_VIEW, CBaseSetup::ID_SET_PUZZLE}) {
        for (int answer : {IDCANCEL, IDOK}) {
            SCOPED_TRACE(answer);
            // Cleared for each pass, or the OK of the first command would still count in the
            // second command's Cancel.
            doc.modified = false;
            ui.ScriptDialog([answer](CDialog& dlg) {
                dlg.ClickButton(answer);
                return answer;
            });
            view.OnCmdMsg(command, nullptr);
            EXPECT_EQ(doc.modified, answer == IDOK) << command;
        }
    }
}

TEST_F(CableSetupTest, ConfigureIsOfferedOnlyUnlockedAndIdle)
{
    struct Case {
        std::int32_t locked;
        std::int32_t state;
        bool enabled;
    };
    const Case cases[] = {{0, RUN_NONE, true},
                          {0, RUN_STOPPED, true},
                          {0, RUN_RUNNING, false},
                          {0, RUN_PAUSED, false},
                          {1, RUN_NONE, false}};
    for (const Case& c : cases) {
        Data().m_bLockSetup = c.locked;
        RunState = c.state;
        // This local hides the fixture's object of the same name inside the loop.
        CCmdUI ui(CBaseSetup::ID_CONFIGURE_VIEW);
        // The command is recognised even when it is not available; only the enabled flag tells the
        // two apart.
        ASSERT_TRUE(view.OnCmdMsg(CBaseSetup::ID_CONFIGURE_VIEW, &ui));
        EXPECT_EQ(ui.m_bEnabled, c.enabled) << c.locked << " " << c.state;
        // Asked all the same, it opens no dialog when it is not offered.
        if (!c.enabled)
            view.OnCmdMsg(CBaseSetup::ID_CONFIGURE_VIEW, nullptr);
    }
}

// ---- Puzzle ----

TEST_F(CableSetupTest, PuzzleHidesValuesAndTheirEdits)
{
    doc.passwordAnswer = 1;
    ui.ScriptDialog([](CDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Puzzle"));
        // Two entered values and two derived ones are hidden, so both kinds of control are
        // covered.
        for (int id : {CCablePuzzle::IDC_DIAMETER, CCablePuzzle::IDC_RM, CCablePuzzle::IDC_LENGTH_CONST,
                       CCablePuzzle::IDC_INPUT_RES})
            GetDlgItemAs<QCheckBox>(&dlg, id)->setChecked(false);
        GetDlgItemAs<QCheckBox>(&dlg, CCablePuzzle::IDC_LOCK_CONFIG)->setChecked(true);
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    view.OnCmdMsg(CBaseSetup::ID_SET_PUZZLE, nullptr);
    CCableData& d = Data();
    EXPECT_EQ(d.m_puzzleShowDiameter, 0);
    EXPECT_EQ(d.m_puzzleShowRm, 0);
    EXPECT_EQ(d.m_puzzleShowLengthConst, 0);
    EXPECT_EQ(d.m_puzzleShowInputRes, 0);
    // A box that was left alone keeps its value shown.
    EXPECT_EQ(d.m_puzzleShowCm, 1);
    EXPECT_EQ(d.m_bLockSetup, 1);
    EXPECT_EQ(doc.hints, std::vector<int>{2});

    EXPECT_EQ(Edit(CCableSetup::IDC_DIAMETER)->text(), QString());
    EXPECT_FALSE(Edit(CCableSetup::IDC_DIAMETER)->isEnabled());
    // The spin has to be disabled as well, or it could still change a value that cannot be seen.
    EXPECT_FALSE(Edit(CCableSetup::IDC_DIAMETER)->GetSpin()->isEnabled());
    EXPECT_EQ(Edit(CCableSetup::IDC_RM)->text(), QString());
    EXPECT_EQ(Edit(CCableSetup::IDC_CM)->text(), QStringLiteral("1"));
    EXPECT_EQ(GetDlgItemText(&view, CCableSetup::IDC_LENGTH_CONST), QString());
    EXPECT_FALSE(Item(CCableSetup::IDC_LENGTH_CONST)->isEnabled());
    EXPECT_EQ(GetDlgItemText(&view, CCableSetup::IDC_INPUT_RES), QString());
    EXPECT_EQ(GetDlgItemText(&view, CCableSetup::IDC_TIME_CONST), QStringLiteral("10.00"));
    // The marker would give the space constant away, so its label goes with the value.
    EXPECT_FALSE(Shown(CCableSetup::IDC_SPACE_CONST_RIGHT));
    // The hidden value stays in use, and a later refresh does not show it again.
    EXPECT_EQ(d.m_diameter, 20.0);
    // A refresh fills the edits from the data again, which is where a hidden value could slip back
    // in.
    view.OnUpdate(2);
    EXPECT_EQ(Edit(CCableSetup::IDC_DIAMETER)->text(), QString());
    // The configuration is locked.
    CCmdUI cmd(CBaseSetup::ID_CONFIGURE_VIEW);
    view.OnCmdMsg(CBaseSetup::ID_CONFIGURE_VIEW, &cmd);
    EXPECT_FALSE(cmd.m_bEnabled);
}

TEST_F(CableSetupTest, PuzzleAfterAWrongPasswordOpensNothing)
{
    doc.passwordAnswer = 0;
    view.OnCmdMsg(CBaseSetup::ID_SET_PUZZLE, nullptr);
    // Neither a dialog nor a hint: the command stops at the password.
    EXPECT_TRUE(ui.dialogsShown.isEmpty());
    EXPECT_TRUE(doc.hints.empty());
}

TEST_F(CableSetupTest, PuzzleOffersNothingForPulsesElectrodesOrLength)
{
    CCablePuzzle dlg(Data());
    dlg.InitDialog();
    QStringList offered;
    // The dialog is never put on screen, so its boxes are asked whether they were hidden and not
    // whether they are visible.
    for (QCheckBox* box : dlg.findChildren<QCheckBox*>())
        if (!box->isHidden())
            offered << box->text();
    // Sorted, so that the order in which the boxes were created does not matter to the comparison.
    offered.sort();
    EXPECT_EQ(offered, QStringList({"Axoplasmic resistance", "Diameter", "Input resistance", "Lock configuration",
                                    "Membrane capacitance", "Membrane resistance", "Space (length) constant",
                                    "Switch display modes", "Time constant", "Trace IDs"}));
    // The full spin-edit switch is kept but not offered.
    QWidget* full = dlg.GetDlgItem(CCablePuzzle::IDC_FULL_SPIN_EDIT);
    EXPECT_TRUE(full->isHidden());
    EXPECT_FALSE(full->isEnabled());
}

TEST_F(CableSetupTest, PuzzleRestoresShownValues)
{
    // Set in the data and followed by an update, so that the edit is already blank when the dialog
    // opens.
    Data().m_puzzleShowRi = 0;
    view.OnUpdate(1);
    EXPECT_EQ(Edit(CCableSetup::IDC_RI)->text(), QString());
    doc.passwordAnswer = 1;
    ui.ScriptDialog([](CDialog& dlg) {
        EXPECT_FALSE(GetDlgItemAs<QCheckBox>(&dlg, CCablePuzzle::IDC_RI)->isChecked());
        GetDlgItemAs<QCheckBox>(&dlg, CCablePuzzle::IDC_RI)->setChecked(true);
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    view.OnCmdMsg(CBaseSetup::ID_SET_PUZZLE, nullptr);
    // The value comes back from the data, which kept it while the edit was blank.
    EXPECT_EQ(Edit(CCableSetup::IDC_RI)->text(), QStringLiteral("0.1"));
    EXPECT_TRUE(Edit(CCableSetup::IDC_RI)->isEnabled());
}

// ---- Colour map ----

TEST_F(CableSetupTest, ColourMapDialogEditsTheStripsMap)
{
    ui.ScriptDialog([](CDialog& dlg) {
        // The command is expected to open this type of dialog; the cast does not check it.
        auto& map = static_cast<CColourMap&>(dlg);
        EXPECT_EQ(map.m_dVoltBottom, 0.0);
        EXPECT_EQ(map.m_dVoltTop, 5.0);
        EXPECT_EQ(map.m_nColourMode, 0);
        // The top is raised before the bottom is lowered, and the range now reaches below 0, which
        // the default map does not.
        dlg.SetDlgItemText(CColourMap::IDC_VOLT_TOP, QStringLiteral("20"));
        dlg.SetDlgItemText(CColourMap::IDC_VOLT_BOTTOM, QStringLiteral("-10"));
        GetDlgItemAs<QAbstractButton>(&dlg, CColourMap::IDC_MONOCHROME)->setChecked(true);
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    view.OnCmdMsg(CCableSetup::ID_EDIT_COLOUR_MAP, nullptr);
    // The numbers are read from the text only on OK, and top and bottom must each end up in their
    // own field.
    EXPECT_EQ(Data().m_colourMapMax, 20.0);
    EXPECT_EQ(Data().m_colourMapMin, -10.0);
    // 1 is the map of one colour in shades, 0 the heat scale.
    EXPECT_EQ(Data().m_colourMapOn, 1);
}

} // namespace
