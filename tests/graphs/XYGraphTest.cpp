// The XY graph: nice limits, autoscaling and its widening, the limit boxes with their
// checks and focus cycle, pixels and the readout, and the log-axis refusal at paint.
#include "GraphTestSupport.h"

#include "WidgetDriving.h"
#include "controls/EditEnter.h"
#include "graphs/GraphFrame.h"
#include "platform/ScriptedUi.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace graphtest;

namespace {

// The graph sits in an owner that records the messages it sends, and ScriptedUi answers its
// message boxes. At 400 x 300 the plot covers x 70 to 390 and y 10 to 245, the numbers the pixel
// tests are built on.
class XYGraphTest : public ::testing::Test {
protected:
    XYGraphTest()
    {
        owner.resize(420, 320);
        graph = new CXYGraph;
        graph->Create(&owner, QRect(0, 0, 400, 300));
    }
    QString BoxText(int id) const { return graph->LimitBox(id)->text(); }

    // Declared before the owner, so it is destroyed after the owner and the graph and can still
    // answer while they are torn down.
    ScriptedUi ui;
    GraphOwner owner;
    // Qt deletes it together with its parent, so the fixture must not delete it.
    CXYGraph* graph; // a child of owner
};

struct NiceCase {
    double value;
    double lower;
    double upper;
};

// Worked by hand from e = trunc(log10|v| + 1) and a step of 10^(e - 2): 0.0123 takes
// steps of 0.01, 1234 steps of 100.
TEST(NiceLimits, RoundOutwardOnTheStepOfTheValue)
{
    // For 99.5, e is 2 and the step 1, giving 99 and 100. For 5, e is 1 and the step 0.1; 5 is
    // already a multiple, so both limits stay there. Negative values also round outward, so -1234
    // goes down to -1300 and up to -1200. Zero has no logarithm and must come back as 0.
    const NiceCase cases[] = {
        {0.0123, 0.01, 0.02},  {-0.0123, -0.02, -0.01}, {1234, 1200, 1300}, {-1234, -1300, -1200},    {5, 5, 5},
        {0.0, 0.0, 0.0},       {99.5, 99, 100},         {0.5, 0.5, 0.5},    {123456, 120000, 130000}, {7.777, 7.7, 7.8},
        {3.33e-7, 3e-7, 4e-7},
    };
    for (const NiceCase& c : cases) {
        // Relative to the limits, since the cases run from 1e-7 to 1e5; the floor keeps the
        // tolerance above zero for the case of 0.
        const double tolerance = 1e-12 * std::max(1e-6, std::fabs(c.lower) + std::fabs(c.upper));
        EXPECT_NEAR(NiceLowerLimit(c.value), c.lower, tolerance) << c.value;
        EXPECT_NEAR(NiceUpperLimit(c.value), c.upper, tolerance) << c.value;
    }
}

// Between the Y title's room and the bracket's upright at x 60 lie only the bracket's three
// arms, at y 10, at its middle tick and at its foot.
TEST(GraphFrame, TheYTitleStaysLeftOfItsBracket)
{
    const int cx = 400, cy = 300;
    // For a height of 300 these are 10, 127 and 245; 235 / 2 is an integer division and gives 117.
    const int arms[] = {10, (cy - 65) / 2 + 10, cy - 55};
    for (const char* title : {"Pump (nA)", "Frac block", "cond", "response"}) {
        QImage image(cx, cy, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter p(&image);
            DrawGraphFrame(p, cx, cy, GraphPlotRect(cx, cy), QString(), QString::fromLatin1(title), false);
        }
        int inked = 0, crossing = 0;
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < 60; ++x) {
                if (image.pixel(x, y) == qRgb(255, 255, 255))
                    continue;
                // Columns 0 to 49 are the title's room and must hold some ink; in columns 50 to 59
                // ink is allowed only on the rows of the arms.
                if (x < 50)
                    ++inked;
                else if (std::find(std::begin(arms), std::end(arms), y) == std::end(arms))
                    ++crossing;
            }
        // Without this a title that was not drawn would pass the crossing check.
        EXPECT_GT(inked, 0) << title;
        EXPECT_EQ(crossing, 0) << title;
    }
}

TEST_F(XYGraphTest, AutoscaleRoundsOutwardAndRefreshesTheBoxes)
{
    const double x[] = {-0.0123, 0.4, 1234};
    const double y[] = {2.0, 3.0, 4.0};
    // Autoscaling is switched on first; adding the curve then sets the limits and refreshes the
    // boxes without a further call.
    graph->AutoscaleX(TRUE);
    graph->AddCurve(x, y, 3, 0, 0, 1);
    EXPECT_NEAR(graph->m_xMin, -0.02, 1e-12);
    EXPECT_NEAR(graph->m_xMax, 1300, 1e-9);
    EXPECT_EQ(BoxText(CXYGraph::IDC_XMAX), QStringLiteral("1300"));
    EXPECT_EQ(BoxText(CXYGraph::IDC_XMIN), QStringLiteral("-0.0200"));
    // The autoscaled axis is read-only; the other one may be typed in.
    EXPECT_TRUE(graph->LimitBox(CXYGraph::IDC_XMAX)->isReadOnly());
    EXPECT_FALSE(graph->LimitBox(CXYGraph::IDC_YMAX)->isReadOnly());
}

// 5 and -70 are already round, so both limits of an axis would fall on the same number and leave
// no range. They are moved apart by 0.001 on each side.
TEST_F(XYGraphTest, EqualDataWidenTheLimits)
{
    const double x[] = {5, 5, 5};
    const double y[] = {-70, -70, -70};
    graph->AutoscaleX(TRUE);
    graph->AutoscaleY(TRUE);
    graph->AddCurve(x, y, 3, 0, 1, 0);
    EXPECT_NEAR(graph->m_xMin, 4.999, 1e-12);
    EXPECT_NEAR(graph->m_xMax, 5.001, 1e-12);
    EXPECT_NEAR(graph->m_yMin, -70.001, 1e-12);
    EXPECT_NEAR(graph->m_yMax, -69.999, 1e-12);
}

TEST_F(XYGraphTest, YRangeComesFromPointsInsideTheXRange)
{
    // The curve runs backwards: its first point is beyond the X maximum, so it gives nothing.
    const double backwards[] = {20, 5, 1};
    const double y[] = {100, 3, 2};
    graph->m_xMin = 0;
    graph->m_xMax = 10;
    graph->AddCurve(backwards, y, 3, 0, 0, 1);
    // 5 and 1 lie inside 0..10, yet they are not counted either: nothing after the first point
    // beyond the X maximum is used. The Y limits are then 0 and 1.
    graph->ComputeYRange();
    EXPECT_EQ(graph->m_yMin, 0.0);
    EXPECT_EQ(graph->m_yMax, 1.0);

    const double forwards[] = {1, 5, 20};
    const double y2[] = {2, 3, 100};
    graph->DeleteAllCurves();
    graph->AddCurve(forwards, y2, 3, 0, 0, 1);
    // With X rising, the points at 1 and 5 count and the one at 20 does not, so Y runs from 2 to 3
    // and the 100 is left out.
    graph->ComputeYRange();
    EXPECT_EQ(graph->m_yMin, 2.0);
    EXPECT_EQ(graph->m_yMax, 3.0);
}

// The size of the shown number sets the decimals: four below 1, three below 10, two below 100 and
// one below 1000. On a log axis the logarithm itself is measured, so -2 gets three.
TEST_F(XYGraphTest, LimitBoxesShowDecimalsByMagnitude)
{
    graph->m_xMin = 0.5;
    graph->m_xMax = 5.25;
    graph->m_yMin = -42.126;
    graph->m_yMax = 999.94;
    graph->UpdateData(false);
    EXPECT_EQ(BoxText(CXYGraph::IDC_XMIN), QStringLiteral("0.5000"));
    EXPECT_EQ(BoxText(CXYGraph::IDC_XMAX), QStringLiteral("5.250"));
    EXPECT_EQ(BoxText(CXYGraph::IDC_YMIN), QStringLiteral("-42.13"));
    EXPECT_EQ(BoxText(CXYGraph::IDC_YMAX), QStringLiteral("999.9"));
    // On a log axis the boxes show logarithms.
    graph->m_bLogX = 1;
    graph->m_xMin = 0.01;
    graph->m_xMax = 1000;
    graph->UpdateData(false);
    EXPECT_EQ(BoxText(CXYGraph::IDC_XMIN), QStringLiteral("-2.000"));
    EXPECT_EQ(BoxText(CXYGraph::IDC_XMAX), QStringLiteral("3.000"));
}

// The box shows fewer digits than the limit has, so reading it back would shorten 3.14159265 to
// 3.142. A box whose text was not changed must leave its limit alone.
TEST_F(XYGraphTest, UntouchedBoxesKeepTheExactLimits)
{
    graph->m_xMax = 3.14159265;
    graph->UpdateData(false);
    // UpdateData(true) reads the boxes into the limits and returns false when one is refused;
    // UpdateData(false) writes the limits into the boxes.
    ASSERT_TRUE(graph->UpdateData(true));
    EXPECT_EQ(graph->m_xMax, 3.14159265);
}

TEST_F(XYGraphTest, TypedLimitsAreCheckedInOrder)
{
    graph->UpdateData(false);
    // X max below X min is refused with the range; the text stays for the user to mend.
    graph->LimitBox(CXYGraph::IDC_XMAX)->setText(QStringLiteral("-1"));
    // The lowest X max allowed lies 1e-05 above X min, which is 0 here; the upper bound is the
    // largest double.
    ui.ExpectMessage(QStringLiteral("Please enter a number between 1e-05 and 1.79769e+308."));
    EXPECT_FALSE(graph->UpdateData(true));
    EXPECT_EQ(graph->m_xMax, 10.0);
    EXPECT_EQ(BoxText(CXYGraph::IDC_XMAX), QStringLiteral("-1"));

    graph->LimitBox(CXYGraph::IDC_XMAX)->setText(QStringLiteral("abc"));
    ui.ExpectMessage(QStringLiteral("Please enter a number."));
    EXPECT_FALSE(graph->UpdateData(true));

    // X max read first: the X min check uses the new maximum.
    graph->LimitBox(CXYGraph::IDC_XMAX)->setText(QStringLiteral("4"));
    graph->LimitBox(CXYGraph::IDC_XMIN)->setText(QStringLiteral("5"));
    ui.ExpectMessage(QStringLiteral("Please enter a number between -1.79769e+308 and 4."));
    EXPECT_FALSE(graph->UpdateData(true));
    // The 4 was accepted and stored before X min was refused, so a false result does not mean that
    // nothing changed.
    EXPECT_EQ(graph->m_xMax, 4.0);

    // m_xAutoMax caps what may be typed as X max. The box for X min already says 1, but it is read
    // later, so the lower bound in the message still comes from the stored 0.
    graph->m_xAutoMax = 50;
    graph->LimitBox(CXYGraph::IDC_XMIN)->setText(QStringLiteral("1"));
    graph->LimitBox(CXYGraph::IDC_XMAX)->setText(QStringLiteral("60"));
    ui.ExpectMessage(QStringLiteral("Please enter a number between 1e-05 and 50."));
    EXPECT_FALSE(graph->UpdateData(true));
}

// The typed 3 is a base 10 logarithm, so the stored limit is 1000. The untouched minimum keeps its
// exact value and does not go through a logarithm and back.
TEST_F(XYGraphTest, TypedLogLimitsComeBackInDataUnits)
{
    graph->m_bLogY = 1;
    graph->m_yMin = 1;
    graph->m_yMax = 100;
    graph->UpdateData(false);
    graph->LimitBox(CXYGraph::IDC_YMAX)->setText(QStringLiteral("3"));
    ASSERT_TRUE(graph->UpdateData(true));
    EXPECT_NEAR(graph->m_yMax, 1000.0, 1e-9);
    EXPECT_EQ(graph->m_yMin, 1.0);
}

TEST_F(XYGraphTest, LeavingAnXBoxTellsTheOwnerAndRescalesY)
{
    const double x[] = {0, 5, 10};
    const double y[] = {1, 50, 100};
    graph->AddCurve(x, y, 3, 0, 0, 1);
    graph->AutoscaleY(TRUE);
    ASSERT_EQ(graph->m_yMax, 100.0);
    // The boxes react to losing the focus, and focus changes need an active window.
    ShowActive(&owner);
    TypeAndLeave(graph->LimitBox(CXYGraph::IDC_XMAX), QStringLiteral("5"));
    QApplication::processEvents();
    // With X cut at 5 the points at 0 and 5 remain, so the autoscaled Y maximum falls from 100 to
    // 50.
    EXPECT_EQ(graph->m_xMax, 5.0);
    EXPECT_EQ(graph->m_yMax, 50.0);
    EXPECT_EQ(owner.Count(WM_GRAPH_XLIMITS), 1);

    // A Y limit alone does not.
    TypeAndLeave(graph->LimitBox(CXYGraph::IDC_YMIN), QStringLiteral("-5"));
    QApplication::processEvents();
    EXPECT_EQ(owner.Count(WM_GRAPH_XLIMITS), 1);
}

// Giving the focus back to the refused box moves the focus once more, which must not check the
// limit and show the message a second time.
TEST_F(XYGraphTest, ARefusedLimitIsSaidOnceAndTheFocusGoesBack)
{
    ShowActive(&owner);
    TypeAndLeave(graph->LimitBox(CXYGraph::IDC_XMAX), QStringLiteral("5"));
    QApplication::processEvents();
    EXPECT_EQ(BoxText(CXYGraph::IDC_XMAX), QStringLiteral("5.000"));
    ui.ExpectMessage(QStringLiteral("Please enter a number between -1.79769e+308 and 5."));
    TypeAndLeave(graph->LimitBox(CXYGraph::IDC_XMIN), QStringLiteral("6"));
    QApplication::processEvents();
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), graph->LimitBox(CXYGraph::IDC_XMIN));
    // The refused 6 stays out of the limit, which keeps its old value.
    EXPECT_EQ(graph->m_xMin, 0.0);
    graph->UpdateData(false); // the box shows the kept limit again before the fixture ends
    QApplication::processEvents();
}

// Tab must select the next box's text as well as move there. Otherwise the 5 would be added to the
// text already in the box.
TEST_F(XYGraphTest, TypingAfterTabReplacesTheNextBoxsText)
{
    ShowActive(&owner);
    TypeAndLeave(graph->LimitBox(CXYGraph::IDC_YMAX), QStringLiteral("20"));
    ASSERT_EQ(QApplication::focusWidget(), graph->LimitBox(CXYGraph::IDC_YMIN));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
    EXPECT_EQ(BoxText(CXYGraph::IDC_YMIN), QStringLiteral("5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(graph->m_yMin, 5.0);
}

// The order is Y max, Y min, X min, X max and back to Y max. Tab is used on odd steps and Enter on
// even ones, so both keys are shown to follow the same cycle and Shift+Tab to run it backwards
// across the wrap.
TEST_F(XYGraphTest, TabAndEnterCycleThroughTheBoxes)
{
    ShowActive(&owner);
    const int cycle[] = {CXYGraph::IDC_YMAX, CXYGraph::IDC_YMIN, CXYGraph::IDC_XMIN, CXYGraph::IDC_XMAX,
                         CXYGraph::IDC_YMAX};
    graph->LimitBox(cycle[0])->setFocus(Qt::MouseFocusReason);
    for (int i = 1; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), i % 2 ? Qt::Key_Tab : Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), graph->LimitBox(cycle[i])) << i;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), graph->LimitBox(CXYGraph::IDC_XMAX));
    QApplication::processEvents(); // the boxes left, untouched: nothing to refuse
}

// The graph itself does not keep the focus. The direction of the tabbing decides the box: the
// first of the cycle going forwards, the last going backwards.
TEST_F(XYGraphTest, TheGraphPassesItsFocusToABox)
{
    ShowActive(&owner);
    graph->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), graph->LimitBox(CXYGraph::IDC_YMAX));
    graph->setFocus(Qt::BacktabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), graph->LimitBox(CXYGraph::IDC_XMAX));
    QApplication::processEvents();
}

TEST_F(XYGraphTest, PixelsFollowTheLimits)
{
    // Plot 70..390 x 10..245 for a 400 x 300 graph; limits 0..10 on both axes.
    graph->ComputeScales();
    CPoint p;
    ASSERT_TRUE(graph->ValueToPoint(5, 5, p));
    // 5 of 10 units is 117.5 pixels, cut to 117, so the point lies at y 128. Pixels count
    // downwards, hence the subtraction from the bottom.
    EXPECT_EQ(p.x, 70 + 160);
    EXPECT_EQ(p.y, 245 - int(5 * 235 / 10.0));
    double x = 0, y = 0;
    ASSERT_TRUE(graph->PointToValue(CPoint(230, 10), x, y));
    EXPECT_NEAR(x, 5.0, 1e-12);
    EXPECT_NEAR(y, 10.0, 1e-12);
    // The right edge is outside the plot: x 389 is the last column that gives a value, and 69 is
    // one short of the left edge.
    EXPECT_FALSE(graph->PointToValue(CPoint(390, 100), x, y));
    EXPECT_FALSE(graph->PointToValue(CPoint(69, 100), x, y));
}

// A range of zero would mean dividing by zero in the scales. The single value is placed halfway
// across instead, at 70 + 160.
TEST_F(XYGraphTest, EqualLimitsStillGiveFinitePixels)
{
    graph->m_xMin = graph->m_xMax = 3;
    graph->m_yMin = graph->m_yMax = 0;
    graph->ComputeScales();
    EXPECT_TRUE(std::isfinite(graph->m_xScale));
    EXPECT_TRUE(std::isfinite(graph->m_yScale));
    CPoint p;
    ASSERT_TRUE(graph->ValueToPoint(3, 0, p));
    EXPECT_EQ(p.x, 70 + 160);
}

// Zero and negative values have no logarithm, so the conversion reports false and sets no usable
// point; callers must check the result before they use it.
TEST_F(XYGraphTest, LogAxesSkipValuesTheyCannotShow)
{
    graph->m_bLogX = 1;
    graph->m_xMin = 1;
    graph->m_xMax = 1000;
    graph->ComputeScales();
    CPoint p;
    EXPECT_FALSE(graph->ValueToPoint(0, 1, p));
    EXPECT_FALSE(graph->ValueToPoint(-2, 1, p));
    ASSERT_TRUE(graph->ValueToPoint(10, 0, p));
    // Integer division gives 106, so the point lies at x 176.
    EXPECT_EQ(p.x, 70 + 320 / 3); // one decade of three
}

TEST_F(XYGraphTest, TheReadoutIsInLogUnitsOnLogAxes)
{
    graph->m_bLogX = 1;
    graph->m_xMin = 1;
    graph->m_xMax = 1000;
    graph->m_bLogY = 1;
    graph->m_bNaturalLog = 1;
    graph->m_yMin = 1;
    graph->m_yMax = std::exp(2.0);
    QMouseEvent move(QEvent::MouseMove, QPointF(230, 127), QPointF(230, 127), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the owner's count can be checked at once.
    QApplication::sendEvent(graph, &move);
    ASSERT_EQ(owner.Count(WM_GRAPH_MOUSEMOVE), 1);
    EXPECT_NEAR(owner.x, 1.5 * std::log(10.0), 1e-9);  // halfway along three decades, in ln
    EXPECT_NEAR(owner.y, 2.0 - 117.0 / 235 * 2, 1e-9); // ln, 117 pixels below the top
}

// The paint finds the bad limit and clears the log flag there and then, but the message waits for
// the event loop. That is why it can still be scripted after the grab.
TEST_F(XYGraphTest, ALogAxisWithANonPositiveLimitTurnsLinearAtThePaint)
{
    const double x[] = {0, 1, 2};
    const double y[] = {1, 2, 3};
    graph->AddCurve(x, y, 3, RGB(255, 0, 0), 1, 1);
    graph->m_bLogX = 1;
    graph->m_xMin = 0;
    (void)graph->grab();
    EXPECT_EQ(graph->m_bLogX, 0);
    ui.ExpectMessage(QStringLiteral("You can't take the log of 0 or less"));
    QApplication::processEvents();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].Icon(), UINT(MB_ICONERROR));
    (void)graph->grab(); // once only
    QApplication::processEvents();
}

TEST_F(XYGraphTest, CurvesAreDrawnInTheirColourInsideThePlot)
{
    const double x[] = {2, 8, 50};
    const double y[] = {2, 8, 5};
    // The grid could share pixels with the curve, so it is off while colours are compared.
    graph->m_bGrid = 0;
    graph->AddCurve(x, y, 3, RGB(255, 0, 0), 2, 0);
    const QImage image = graph->grab().toImage();
    graph->ComputeScales();
    CPoint p;
    // 32 pixels per unit across and 23.5 up put the point (2, 2) at x 134, y 198.
    ASSERT_TRUE(graph->ValueToPoint(2, 2, p));
    EXPECT_EQ(image.pixelColor(p.x, p.y), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(p.x + 1, p.y), QColor(255, 0, 0)); // the plus's arm
    // Nothing red outside the plot, though the third point lies far right.
    for (int px = 391; px < 399; ++px)
        for (int py = 0; py < 300; ++py)
            ASSERT_NE(image.pixelColor(px, py), QColor(255, 0, 0)) << px << "," << py;
}

} // namespace
