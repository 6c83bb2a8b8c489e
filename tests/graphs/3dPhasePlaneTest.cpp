// The 3-D phase plane dialog driven through its controls: tooltips, rotation by mouse and
// by timer, the presets, the bounds and their autoscale, the colours, and what it shows
// where no OpenGL context can be made (as here, on the offscreen platform; the picture
// itself is checked by the OpenGL tests).
#include "graphs/3dPhasePlane.h"
#include "controls/ClrButton.h"
#include "controls/EditEnter.h"
#include "platform/Controls.h"
#include "platform/ScriptedUi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Drives a C3dPhasePlane over four points and reads the outcome back from its graph control and
// its boxes. The constructor only fills the plane's public fields; Open then builds the dialog,
// shows it and waits for it to become active, so a test calls it before touching a control. Type
// and Drag send input through Qt, and their effects are read from the graph's angles, bounds, step
// and colours. Message boxes and colour choices are answered by the scripted ui, which has to be
// told what to expect before the action that raises them.
class PhasePlaneTest : public ::testing::Test {
protected:
    // The plane is given raw pointers into the fixture's vectors, so these must not be resized
    // while it lives. The count comes from x alone, which means y, z and colours must be as long
    // as x.
    PhasePlaneTest()
    {
        plane.m_pX = x.data();
        plane.m_pY = y.data();
        plane.m_pZ = z.data();
        plane.m_pTimeColours = colours.data();
        plane.m_nCount = int(x.size());
        plane.m_fMinX = -80;
        plane.m_fMaxX = 40;
        plane.m_fMinY = -100;
        plane.m_fMaxY = 350;
        plane.m_fMinZ = 0;
        plane.m_fMaxZ = 0.123456f;
        plane.m_strXCaption = QStringLiteral("X = V");
        plane.m_strYCaption = QStringLiteral("Y = dV/dT");
    }
    void Open()
    {
        // A failed ASSERT leaves only Open, not the test that called it, so the checks after the
        // call still run and may fail as a consequence.
        ASSERT_TRUE(plane.InitDialog());
        plane.show();
        plane.activateWindow();
        // Focus events reach a box only in the active window; without this wait, Type could leave
        // a box without its check ever running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&plane));
    }
    CGLScatterGraph& Graph() { return *plane.Graph(); }
    QLineEdit* Box(int id) { return GetDlgItemAs<QLineEdit>(&plane, id); }
    // Types into a box and leaves it, as a user tabbing on would. Leaving a box checks
    // the whole dialog, so the box left before is settled first.
    void Type(int id, const QString& text)
    {
        Box(id)->setFocus();
        // Focusing the box takes focus from the one before it. Running the events here lets that
        // box's check finish before the new text is in place.
        QApplication::processEvents();
        Box(id)->setText(text);
        // The preset button is only given the focus, not clicked, so the graph's angles stay as
        // they were.
        GetDlgItem(&plane, C3dPhasePlane::IDC_PRESET_TOP)->setFocus();
        QApplication::processEvents();
    }
    // One press, one move and one release: the whole distance arrives as a single step, and the
    // expected angles follow from the difference between the two points.
    void Drag(QPoint from, QPoint to)
    {
        QTest::mousePress(&Graph(), Qt::LeftButton, {}, from);
        QTest::mouseMove(&Graph(), to);
        QTest::mouseRelease(&Graph(), Qt::LeftButton, {}, to);
    }

    // Members are destroyed in reverse order, so the plane goes before the arrays it points into
    // and the scripted ui goes last.
    ScriptedUi ui;
    // The data lie inside the starting bounds, X from -60 to 30 within -80 to 40, so an autoscaled
    // bound differs visibly from the one it replaces.
    std::vector<float> x{-60, 0, 20, 30}, y{0, 300, -50, 10}, z{0, 0.041152f, 0.082304f, 0.123456f};
    std::vector<COLORREF> colours{RGB(0, 0, 191), RGB(128, 0, 191), RGB(255, 0, 191), RGB(255, 115, 0)};
    C3dPhasePlane plane;
};

TEST_F(PhasePlaneTest, EveryControlHasItsTooltip)
{
    Open();
    EXPECT_EQ(plane.windowTitle(), QStringLiteral("3-D Phase Plane"));
    const struct {
        int id;
        const char* tip;
    } tips[] = {
        {C3dPhasePlane::IDC_BACK_COLOUR, "Background colour: click to change"},
        {C3dPhasePlane::IDC_AUTO_X, "Autoscale the X axis"},
        {C3dPhasePlane::IDC_AUTO_Y, "Autoscale the Y axis"},
        {C3dPhasePlane::IDC_AUTO_Z, "Autoscale the Z axis"},
        {C3dPhasePlane::IDC_MIN_X, "Minimum scale value for X axis"},
        {C3dPhasePlane::IDC_MAX_X, "Maximum scale value for X axis"},
        {C3dPhasePlane::IDC_MIN_Y, "Minimum scale value for Y axis"},
        {C3dPhasePlane::IDC_MAX_Y, "Maximum scale value for Y axis"},
        {C3dPhasePlane::IDC_MIN_Z, "Minimum scale value for Z axis"},
        {C3dPhasePlane::IDC_MAX_Z, "Maximum scale value for Z axis"},
        {C3dPhasePlane::IDC_ROTATE_NONE, "No graph rotation"},
        {C3dPhasePlane::IDC_ROTATE_MOUSE, "Rotate graph by dragging with mouse"},
        {C3dPhasePlane::IDC_ROTATE_AUTO_Y, "Autorotate graph about Y axis"},
        {C3dPhasePlane::IDC_ROTATE_AUTO_X, "Autorotate graph about X axis"},
        {C3dPhasePlane::IDC_SPEED, "Set relative autorotation speed (0.1 - 30)"},
        {C3dPhasePlane::IDC_PRESET_DEFAULT, "Set graph with default orientation (viewed from above right)"},
        {C3dPhasePlane::IDC_PRESET_FRONT, "View graph from front (X-Y display)"},
        {C3dPhasePlane::IDC_PRESET_SIDE, "View graph from side (Z-Y display)"},
        {C3dPhasePlane::IDC_PRESET_TOP, "View graph from top (X-Z display)"},
        {IDOK, "Close dialog"},
        {C3dPhasePlane::IDC_COPY, "Copy 3-D display as bitmap"},
    };
    // EXPECT lets the loop go on after a wrong tip, and the id in the message tells which control
    // failed.
    for (const auto& t : tips)
        EXPECT_EQ(plane.GetToolTip().GetToolText(plane.GetDlgItem(t.id)), QString::fromLatin1(t.tip)) << t.id;
    EXPECT_EQ(plane.GetDlgItemText(C3dPhasePlane::IDC_ROTATE_AUTO_X), QStringLiteral("Auto x"));
    EXPECT_EQ(plane.GetDlgItemText(C3dPhasePlane::IDC_BACK_COLOUR_LABEL), QStringLiteral("Back colour"));
}

TEST_F(PhasePlaneTest, TheGraphStartsAsALineThroughTheOpenersData)
{
    Open();
    EXPECT_EQ(Graph().m_nCount, 4);
    // Comparing addresses shows that the graph reads the opener's arrays themselves and not a
    // copy.
    EXPECT_EQ(Graph().m_pZ, z.data());
    EXPECT_EQ(Graph().m_pColours, colours.data());
    EXPECT_EQ(Graph().m_bDrawLines, 1);
    EXPECT_EQ(Graph().m_bDrawPoints, 0);
    EXPECT_EQ(Graph().m_fMinX, -80.0f);
    EXPECT_EQ(Graph().m_fMaxY, 350.0f);
    EXPECT_EQ(Graph().m_fMaxZ, 0.123456f);
    EXPECT_EQ(plane.GetDlgItemText(C3dPhasePlane::IDC_MAX_Z), QStringLiteral("0.123456"));
    EXPECT_EQ(plane.GetDlgItemText(C3dPhasePlane::IDC_MIN_Y), QStringLiteral("-100"));
    EXPECT_EQ(Graph().m_nRotationMode, ROTATE_MOUSE);
    // The step is the speed with its sign turned, so a speed of 1 lowers the angle by one degree a
    // tick.
    EXPECT_EQ(Graph().m_fStep, -1.0f);
    EXPECT_EQ(Graph().m_fAngleX, 10.0f);
    EXPECT_EQ(Graph().m_fAngleY, -15.0f);
    // While the points carry their time colours the single line colour has no use, so its button
    // and label are disabled.
    EXPECT_FALSE(plane.GetDlgItem(C3dPhasePlane::IDC_LINE_COLOUR)->isEnabled());
    EXPECT_FALSE(plane.GetDlgItem(C3dPhasePlane::IDC_LINE_COLOUR_LABEL)->isEnabled());
}

TEST_F(PhasePlaneTest, DraggingTurnsAThirdOfADegreePerPixelOnlyInMouseMode)
{
    Open();
    // 30 pixels to the right add 10 degrees: -15 + 10 = -5. No vertical movement leaves X at 10.
    Drag({100, 100}, {130, 100});
    EXPECT_FLOAT_EQ(Graph().m_fAngleY, -5.0f);
    EXPECT_FLOAT_EQ(Graph().m_fAngleX, 10.0f);
    EXPECT_EQ(Graph().m_bDragging, 0);
    // 9 pixels upwards take 3 degrees off: 10 - 3 = 7.
    Drag({100, 100}, {100, 91});
    EXPECT_FLOAT_EQ(Graph().m_fAngleX, 7.0f);
    plane.ClickButton(C3dPhasePlane::IDC_ROTATE_NONE);
    // In mouse mode this drag would add 20 degrees to both angles; with rotation off neither
    // moves.
    Drag({100, 100}, {160, 160});
    EXPECT_FLOAT_EQ(Graph().m_fAngleY, -5.0f);
    EXPECT_FLOAT_EQ(Graph().m_fAngleX, 7.0f);
}

TEST_F(PhasePlaneTest, AutoYTurnsTheSpeedPerTickAndMouseStopsItAtOnce)
{
    Open();
    Type(C3dPhasePlane::IDC_SPEED, QStringLiteral("2"));
    EXPECT_EQ(Graph().m_fStep, -2.0f);
    plane.ClickButton(C3dPhasePlane::IDC_ROTATE_AUTO_Y);
    EXPECT_NE(Graph().m_nTimerId, 0);
    // The first tick is waited for and not timed, since a loaded machine may deliver it late. The
    // limit of 10 seconds only ends a run in which no tick comes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Graph().m_fAngleY < -15.0f; }, 10000));
    QTest::qWait(50);
    // -15 turned by -2 per tick, a whole number of ticks.
    const float ticks = (Graph().m_fAngleY + 15.0f) / -2.0f;
    // After three ticks, for example, the angle is -21 and (-21 + 15) / -2 = 3. The number of
    // ticks is left open because it depends on timing.
    EXPECT_GE(ticks, 1.0f);
    EXPECT_FLOAT_EQ(ticks, std::round(ticks));
    EXPECT_EQ(Graph().m_fAngleX, 10.0f);
    plane.ClickButton(C3dPhasePlane::IDC_ROTATE_MOUSE);
    // Read straight after the click, so that any tick still delivered during the wait below shows
    // up as a difference.
    const float stopped = Graph().m_fAngleY;
    EXPECT_EQ(Graph().m_nTimerId, 0);
    QTest::qWait(100);
    EXPECT_EQ(Graph().m_fAngleY, stopped);

    // "Auto x" turns about X; closing the dialog stops the timer.
    plane.ClickButton(C3dPhasePlane::IDC_ROTATE_AUTO_X);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Graph().m_fAngleX < 10.0f; }, 10000));
    EXPECT_EQ(Graph().m_fAngleY, stopped);
    // The dialog is closed while the X rotation is still running; otherwise a timer id of 0 would
    // prove nothing about closing.
    plane.ClickButton(IDOK);
    EXPECT_TRUE(plane.HasEnded());
    EXPECT_EQ(Graph().m_nTimerId, 0);
}

TEST_F(PhasePlaneTest, ASpeedOutsideItsRangeIsRefusedAndTheStepKept)
{
    Open();
    for (const char* bad : {"31", "0.05"}) {
        // The message is announced first because it appears inside Type, at the moment the box
        // loses the focus.
        ui.ExpectMessage(QStringLiteral("Please enter a number between 0.1 and 30."));
        Type(C3dPhasePlane::IDC_SPEED, QString::fromLatin1(bad));
        EXPECT_EQ(Graph().m_fStep, -1.0f) << bad;
    }
    // The upper limit itself is accepted, and a refused entry does not block the next one.
    Type(C3dPhasePlane::IDC_SPEED, QStringLiteral("30"));
    EXPECT_EQ(Graph().m_fStep, -30.0f);
}

TEST_F(PhasePlaneTest, ThePresetsSetTheirAngles)
{
    Open();
    const struct {
        int id;
        float x, y;
    } presets[] = {{C3dPhasePlane::IDC_PRESET_SIDE, 0, -90},
                   {C3dPhasePlane::IDC_PRESET_FRONT, 0, 0},
                   {C3dPhasePlane::IDC_PRESET_TOP, 90, 0},
                   {C3dPhasePlane::IDC_PRESET_DEFAULT, 10, -15}};
    // The default preset comes last: the graph starts at 10 and -15, so trying it first would pass
    // even if the button did nothing.
    for (const auto& p : presets) {
        plane.ClickButton(p.id);
        EXPECT_EQ(Graph().m_fAngleX, p.x) << p.id;
        EXPECT_EQ(Graph().m_fAngleY, p.y) << p.id;
    }
}

TEST_F(PhasePlaneTest, AutoscaleShowsTheScaledBoundsReadOnlyAndLeavesThemWhenTurnedOff)
{
    Open();
    auto* autoZ = GetDlgItemAs<QAbstractButton>(&plane, C3dPhasePlane::IDC_AUTO_Z);
    autoZ->click();
    // 0 stays 0; 0.123456 rounds up at five digits.
    EXPECT_EQ(Graph().m_bAutoscaleZ, 1);
    // The largest Z is 0.123456, and rounding up to five digits gives 0.12346, so the top point
    // still lies within the bound.
    EXPECT_FLOAT_EQ(Graph().m_fMaxZ, 0.12346f);
    EXPECT_EQ(Graph().m_fMinZ, 0.0f);
    EXPECT_EQ(plane.GetDlgItemText(C3dPhasePlane::IDC_MAX_Z), QStringLiteral("0.12346"));
    EXPECT_TRUE(Box(C3dPhasePlane::IDC_MAX_Z)->isReadOnly());
    EXPECT_TRUE(Box(C3dPhasePlane::IDC_MIN_Z)->isReadOnly());
    // Only the autoscaled axis is locked; the X boxes can still be typed into.
    EXPECT_FALSE(Box(C3dPhasePlane::IDC_MAX_X)->isReadOnly());
    autoZ->click();
    EXPECT_EQ(Graph().m_bAutoscaleZ, 0);
    EXPECT_FALSE(Box(C3dPhasePlane::IDC_MAX_Z)->isReadOnly());
    // Turning autoscale off makes the boxes editable again but does not bring back the earlier
    // 0.123456.
    EXPECT_EQ(plane.GetDlgItemText(C3dPhasePlane::IDC_MAX_Z), QStringLiteral("0.12346"));
    EXPECT_FLOAT_EQ(Graph().m_fMaxZ, 0.12346f);

    // X: -60 ... 30.
    GetDlgItemAs<QAbstractButton>(&plane, C3dPhasePlane::IDC_AUTO_X)->click();
    // -60 and 30 need fewer than five digits, so they become the bounds unrounded in place of -80
    // and 40.
    EXPECT_EQ(Graph().m_fMinX, -60.0f);
    EXPECT_EQ(Graph().m_fMaxX, 30.0f);
    EXPECT_EQ(plane.GetDlgItemText(C3dPhasePlane::IDC_MIN_X), QStringLiteral("-60"));
}

TEST_F(PhasePlaneTest, ATypedBoundGoesToTheGraphAndCrossedBoundsAreRefused)
{
    Open();
    Type(C3dPhasePlane::IDC_MAX_X, QStringLiteral("55.5"));
    EXPECT_EQ(Graph().m_fMaxX, 55.5f);
    EXPECT_EQ(Graph().m_fMinX, -80.0f);
    Type(C3dPhasePlane::IDC_MIN_Z, QStringLiteral("-0.5"));
    EXPECT_EQ(Graph().m_fMinZ, -0.5f);
    // A minimum at or above the maximum would leave no cube to draw in.
    for (const char* bad : {"55.5", "60"}) {
        ui.ExpectMessage(QStringLiteral("The minimum must be less than the maximum."));
        // The maximum is 55.5 from the step above, so the first value tests equality and the
        // second a crossing. Both put the old -80 back in the box as well as keeping it in the
        // graph.
        Type(C3dPhasePlane::IDC_MIN_X, QString::fromLatin1(bad));
        EXPECT_EQ(Graph().m_fMinX, -80.0f) << bad;
        EXPECT_EQ(plane.GetDlgItemText(C3dPhasePlane::IDC_MIN_X), QStringLiteral("-80")) << bad;
    }
    ui.ExpectMessage(QStringLiteral("The minimum must be less than the maximum."));
    // -200 lies below the Y minimum of -100, so the same rule is met from the maximum's side.
    Type(C3dPhasePlane::IDC_MAX_Y, QStringLiteral("-200"));
    EXPECT_EQ(Graph().m_fMaxY, 350.0f);
    // Not a number.
    ui.ExpectMessage(QStringLiteral("Please enter a number."));
    Type(C3dPhasePlane::IDC_MAX_Y, QStringLiteral("big"));
    EXPECT_EQ(Graph().m_fMaxY, 350.0f);
}

TEST_F(PhasePlaneTest, ColourTimeOffDrawsEverythingInTheLineColour)
{
    Open();
    plane.ClickButton(C3dPhasePlane::IDC_COLOUR_TIME);
    EXPECT_EQ(plane.m_bColourTime, 0);
    // Fatal on failure: if the graph still pointed at the opener's colours, the checks that follow
    // would be about the wrong array.
    ASSERT_NE(Graph().m_pColours, colours.data());
    // The range copied is four words long, one for each point of the fixture.
    const std::vector<COLORREF> shown(Graph().m_pColours, Graph().m_pColours + 4);
    EXPECT_EQ(shown, std::vector<COLORREF>(4, RGB(255, 255, 0)));
    EXPECT_TRUE(plane.GetDlgItem(C3dPhasePlane::IDC_LINE_COLOUR)->isEnabled());
    EXPECT_TRUE(plane.GetDlgItem(C3dPhasePlane::IDC_LINE_COLOUR_LABEL)->isEnabled());

    ui.AnswerColour(RGB(0, 128, 255));
    plane.ClickButton(C3dPhasePlane::IDC_LINE_COLOUR);
    // The colour picker opens on the colour in force, here the yellow the line starts with.
    EXPECT_EQ(ui.colourRequests, std::vector<COLORREF>{RGB(255, 255, 0)});
    EXPECT_EQ(std::vector<COLORREF>(Graph().m_pColours, Graph().m_pColours + 4),
              std::vector<COLORREF>(4, RGB(0, 128, 255)));
    EXPECT_EQ(GetDlgItemAs<CClrButton>(&plane, C3dPhasePlane::IDC_LINE_COLOUR)->GetFaceColour(), RGB(0, 128, 255));

    plane.ClickButton(C3dPhasePlane::IDC_COLOUR_TIME);
    // Switching back restores the opener's own array, so the time colours survive a change of line
    // colour.
    EXPECT_EQ(Graph().m_pColours, colours.data());
    EXPECT_FALSE(plane.GetDlgItem(C3dPhasePlane::IDC_LINE_COLOUR)->isEnabled());
}

TEST_F(PhasePlaneTest, TheBackgroundColourGoesToTheButtonAndTheScene)
{
    Open();
    EXPECT_EQ(Graph().m_clearColour, RGB(0, 0, 0));
    ui.AnswerColour(RGB(255, 255, 255));
    plane.ClickButton(C3dPhasePlane::IDC_BACK_COLOUR);
    EXPECT_EQ(Graph().m_clearColour, RGB(255, 255, 255));
    EXPECT_EQ(GetDlgItemAs<CClrButton>(&plane, C3dPhasePlane::IDC_BACK_COLOUR)->GetFaceColour(), RGB(255, 255, 255));
    // Cancelled: nothing changes.
    plane.ClickButton(C3dPhasePlane::IDC_BACK_COLOUR);
    // Only one colour was queued and the first click used it, so the second request counts as
    // cancelled and white stays.
    EXPECT_EQ(Graph().m_clearColour, RGB(255, 255, 255));
}

TEST_F(PhasePlaneTest, WithoutOpenGLTheWindowSaysWhyAndCopiesNothing)
{
    // The checks below describe a window without a context and would mean nothing where one can be
    // made, so the test stops here in that case.
    ASSERT_FALSE(COpenGLWnd::OpenGLAvailable()) << "offscreen tests run without a display";
    Open();
    EXPECT_FALSE(Graph().HasGL());
    EXPECT_FALSE(Graph().GLProblem().isEmpty());
    const QImage shown = Graph().grab().toImage();
    ASSERT_FALSE(shown.isNull());
    // The message is drawn: the window is not one plain colour.
    const QRgb corner = shown.pixel(2, 2);
    // Both loop conditions look at this flag, so the scan ends at the first pixel that differs
    // from the one near the corner.
    bool text = false;
    for (int py = 0; py < shown.height() && !text; ++py)
        for (int px = 0; px < shown.width() && !text; ++px)
            text = shown.pixel(px, py) != corner;
    EXPECT_TRUE(text);
    EXPECT_FALSE(Graph().CopyToClipboard());
    plane.ClickButton(C3dPhasePlane::IDC_COPY);
    // With no picture to read back, the frame is a null image, which callers can test for.
    EXPECT_TRUE(Graph().GrabFrame().isNull());
}

} // namespace
