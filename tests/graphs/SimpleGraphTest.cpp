// The simple graph: its layout, the frame and grid it paints, the clip of what a
// subclass draws, the mouse readout, and the limit boxes with their checks and cycle.
#include "GraphTestSupport.h"

#include "WidgetDriving.h"
#include "controls/EditEnter.h"
#include "graphs/SimpleGraph.h"
#include "platform/ScriptedUi.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

using namespace graphtest;

namespace {

// Paints the whole widget red from its drawing hook: what shows is what the clip lets by.
class FloodGraph : public CSimpleGraph {
public:
    using CSimpleGraph::CSimpleGraph;
    // Lets a test check that one grab paints the graph once.
    int draws = 0;

protected:
    void DrawGraph(QPainter& p) override
    {
        ++draws;
        // rect() is the whole widget, so a pixel outside the plot stays white only if the base
        // class set its clip before calling this hook.
        p.fillRect(rect(), QColor(255, 0, 0));
    }
};

class SimpleGraphTest : public ::testing::Test {
protected:
    SimpleGraphTest()
    {
        // The owner is larger than the 400 x 300 graph, so it cuts nothing off it.
        owner.resize(420, 320);
        graph = new FloodGraph(&owner);
        graph->setGeometry(0, 0, 400, 300);
        owner.show(); // the layout follows the size once the graph is shown
    }
    QString BoxText(int id) const { return graph->LimitBox(id)->text(); }
    // Sends a move in the graph's own coordinates with no button held. sendEvent delivers it
    // before returning, so the owner's record can be checked on the next line.
    void MoveMouse(QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(graph, &move);
    }

    ScriptedUi ui;
    // Declared after ui and so destroyed before it: the owner and the graph it holds go while ui
    // still exists.
    GraphOwner owner;
    FloodGraph* graph; // a child of owner
};

TEST_F(SimpleGraphTest, BoxesAndPlotArePlacedForTheClientSize)
{
    // The margins in a 400 x 300 client are 70 left, 10 top, 10 right (400 - 390) and 55 bottom
    // (300 - 245). That leaves a plot of 320 x 235 pixels, the figures the scale tests below rely
    // on.
    EXPECT_EQ(graph->m_plotRect, CRect(70, 10, 390, 245));
    struct Case {
        int id;
        QRect geometry;
    } cases[] = {
        {CSimpleGraph::IDC_YMAX, QRect(2, 10, 48, 17)},
        {CSimpleGraph::IDC_YMIN, QRect(2, 220, 48, 17)},
        {CSimpleGraph::IDC_XMIN, QRect(60, 265, 48, 17)},
        {CSimpleGraph::IDC_XMAX, QRect(342, 265, 48, 17)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(graph->LimitBox(c.id)->geometry(), c.geometry) << c.id;
    // The margins keep their size while the plot grows: 500 - 10 = 490 and 400 - 55 = 345. The X
    // maximum box stays flush with the plot's right edge, 442 + 48 = 490.
    graph->resize(500, 400);
    EXPECT_EQ(graph->m_plotRect, CRect(70, 10, 490, 345));
    EXPECT_EQ(graph->LimitBox(CSimpleGraph::IDC_XMAX)->pos(), QPoint(442, 365));
    // The longest texts fit their boxes.
    for (const char* text : {"-0.0371", "-999.9", "-12.34", "123456"}) {
        CDoubleEdit* box = graph->LimitBox(CSimpleGraph::IDC_YMIN);
        EXPECT_LE(box->fontMetrics().horizontalAdvance(QString::fromLatin1(text)), box->contentsRect().width() - 4)
            << text;
    }
}

TEST_F(SimpleGraphTest, TheFrameAndGridAreDrawnAndTheSubclassIsClippedToThePlot)
{
    graph->m_bGrid = 1;
    // grab() paints the widget synchronously, so the draw count is final when it returns.
    const QImage image = graph->grab().toImage();
    EXPECT_EQ(graph->draws, 1);
    const QColor black(0, 0, 0), red(255, 0, 0), white(255, 255, 255);
    // The Y bracket (50,10)-(60,10)-(60,245)-(50,245) and its tick at y = 127.
    EXPECT_EQ(image.pixelColor(55, 10), black);
    EXPECT_EQ(image.pixelColor(60, 100), black);
    // The tick is at half height in whole pixels: 10 + 235 / 2 = 10 + 117 = 127.
    EXPECT_EQ(image.pixelColor(52, 127), black);
    // The X bracket (70,265)-(70,255)-(390,255)-(390,265) and its tick at x = 230.
    EXPECT_EQ(image.pixelColor(200, 255), black);
    EXPECT_EQ(image.pixelColor(70, 260), black);
    EXPECT_EQ(image.pixelColor(230, 262), black);
    // Same row as the tick above but between the ticks at 230 and 390, so black here would mean a
    // solid band instead of ticks.
    EXPECT_EQ(image.pixelColor(300, 262), white);
    // The subclass's red fills the plot, one pixel taller, and nothing outside it.
    EXPECT_EQ(image.pixelColor(100, 100), red);
    EXPECT_EQ(image.pixelColor(100, 245), red);
    EXPECT_EQ(image.pixelColor(100, 246), white);
    // The left and top probes, 69 and 9, lie one pixel outside the plot's edges at 70 and 10, so a
    // clip one pixel too generous there would fail.
    EXPECT_EQ(image.pixelColor(69, 100), white);
    EXPECT_EQ(image.pixelColor(391, 100), white);
    EXPECT_EQ(image.pixelColor(100, 9), white);
}

TEST_F(SimpleGraphTest, TheGridIsFiveDottedGreyLinesEachWay)
{
    // The fixture's graph would paint red over the grid. This one is added after the owner was
    // shown, so Qt leaves it hidden, but grab() renders it all the same.
    auto plain = new CSimpleGraph(&owner); // draws nothing over the grid
    plain->setGeometry(0, 0, 400, 300);
    auto greyOnColumn = [&](const QImage& image, int x) {
        int count = 0;
        // Rows 11 to 244 are 234 pixels. The horizontal lines at 10 + 235 i / 4 cross at 68, 127
        // and 186, and leaving those out gives 231, the count a solid line would reach.
        for (int y = 11; y < 245; ++y)
            if (y != 68 && y != 127 && y != 186) // where the horizontal lines cross
                count += image.pixelColor(x, y) == QColor(128, 128, 128);
        return count;
    };
    const QImage withGrid = plain->grab().toImage();
    // x = 70 + 320 i / 4: 70, 150, 230, 310, 390; dotted, so some pixels and not all.
    for (int x : {150, 230, 310}) {
        // The bounds are wide on purpose: they tell a dotted line from a missing or solid one
        // without fixing the dot pattern.
        EXPECT_GT(greyOnColumn(withGrid, x), 40) << x;
        EXPECT_LT(greyOnColumn(withGrid, x), 231) << x;
    }
    // Column 190 is midway between the lines at 150 and 230.
    EXPECT_EQ(greyOnColumn(withGrid, 190), 0);
    // The flag takes effect at the next paint, with no other call in between.
    plain->m_bGrid = 0;
    EXPECT_EQ(greyOnColumn(plain->grab().toImage(), 150), 0);
}

TEST_F(SimpleGraphTest, PointsMapByTruncationAndEqualLimitsStayFinite)
{
    // ValueToPoint works from stored scales, so they are computed first, and again after each
    // change of limits below.
    graph->ComputeScales();
    CPoint p;
    ASSERT_TRUE(graph->ValueToPoint(5, 5, p));
    // The offset from the bottom is what gets truncated: 245 - 117 = 128. Truncating the finished
    // position, 245 - 117.5 = 127.5, would give 127.
    EXPECT_EQ(p, CPoint(70 + 160, 245 - 117)); // 5 x 23.5 = 117.5, truncated
    // A value that is not a number has no point, so callers must check the result before they use
    // p.
    EXPECT_FALSE(graph->ValueToPoint(NAN, 1, p));
    // Equal limits make a range of 0, and dividing the plot's size by it would not be finite. Both
    // a nonzero pair and a pair at 0 are tried, since widening in proportion to the value would do
    // nothing at 0.
    graph->m_xMin = graph->m_xMax = 3;
    graph->m_yMin = graph->m_yMax = 0;
    graph->ComputeScales();
    EXPECT_TRUE(std::isfinite(graph->m_xScale));
    EXPECT_TRUE(std::isfinite(graph->m_yScale));
    ASSERT_TRUE(graph->ValueToPoint(3, 0, p));
    // PtInRect leaves out the bottom edge, yet a value at the minimum may land exactly on it, so
    // that row is accepted separately.
    EXPECT_TRUE(graph->m_plotRect.PtInRect(p) || p.y == graph->m_plotRect.bottom);
}

TEST_F(SimpleGraphTest, ARangeTooNarrowForAFloatScaleIsDrawnWidened)
{
    graph->m_yMin = 0.0f;
    // The limits differ, so a check for equal limits alone would miss this: 235 / 1e-40 is
    // 2.35e42, beyond the largest float of about 3.4e38.
    graph->m_yMax = 1e-40f; // 235 pixels over it would overflow a float
    graph->ComputeScales();
    EXPECT_TRUE(std::isfinite(graph->m_yScale));
    CPoint p;
    ASSERT_TRUE(graph->ValueToPoint(5, 0, p));
    EXPECT_GE(p.y, graph->m_plotRect.top);
    EXPECT_LE(p.y, graph->m_plotRect.bottom);
    (void)graph->grab(); // and it paints
}

TEST_F(SimpleGraphTest, TheReadoutReportsDataUnderTheMouseInsideThePlot)
{
    graph->m_xMin = -80;
    graph->m_xMax = 40;
    graph->m_yMin = -100;
    graph->m_yMax = 400;
    // The left and top edges count as inside. Y grows upwards, so the top row reads the Y maximum.
    MoveMouse(QPoint(70, 10)); // the plot's top-left corner
    ASSERT_EQ(owner.Count(WM_GRAPH_MOUSEMOVE), 1);
    EXPECT_DOUBLE_EQ(owner.x, -80.0);
    EXPECT_DOUBLE_EQ(owner.y, 400.0);
    // (230 - 70) / 320 = 0.5 gives -80 + 0.5 x 120 = -20, and (151 - 10) / 235 = 0.6 gives 400 -
    // 0.6 x 500 = 100.
    MoveMouse(QPoint(230, 151)); // half way across, 0.6 of the way down
    EXPECT_DOUBLE_EQ(owner.x, -20.0);
    EXPECT_DOUBLE_EQ(owner.y, 100.0);
    // Row 245 is painted by the subclass but is not part of the readout, which stops at 244.
    MoveMouse(QPoint(230, 245)); // the bottom edge is outside
    MoveMouse(QPoint(30, 100));  // outside
    // The next point is well inside the plot, so only the cleared flag keeps the count at 2.
    graph->m_bReadout = 0;
    MoveMouse(QPoint(100, 100));
    EXPECT_EQ(owner.Count(WM_GRAPH_MOUSEMOVE), 2);
    QEvent leave(QEvent::Leave);
    // Leaving is reported even though the readout is still switched off.
    QApplication::sendEvent(graph, &leave);
    EXPECT_EQ(owner.Count(WM_GRAPH_MOUSELEAVE), 1);
}

TEST_F(SimpleGraphTest, BoxesShowDecimalsByMagnitudeAndUntouchedOnesReadBackExactly)
{
    graph->m_xMin = 0.5f;
    graph->m_xMax = 5.25f;
    graph->m_yMin = -42.126f;
    graph->m_yMax = 1234.6f;
    // false writes the limits into the boxes, and true reads the boxes back and checks them.
    graph->UpdateData(false);
    EXPECT_EQ(BoxText(CSimpleGraph::IDC_XMIN), QStringLiteral("0.5000"));
    EXPECT_EQ(BoxText(CSimpleGraph::IDC_XMAX), QStringLiteral("5.250"));
    EXPECT_EQ(BoxText(CSimpleGraph::IDC_YMIN), QStringLiteral("-42.13"));
    EXPECT_EQ(BoxText(CSimpleGraph::IDC_YMAX), QStringLiteral("1235"));
    ASSERT_TRUE(graph->UpdateData(true));
    // The box shows -42.13 and the other 1235, so parsing the text would shift both limits. A box
    // nobody edited must give back its stored value.
    EXPECT_EQ(graph->m_yMin, -42.126f);
    EXPECT_EQ(graph->m_yMax, 1234.6f);
}

TEST_F(SimpleGraphTest, TypedLimitsAreChecked)
{
    struct Case {
        int id;
        const char* text;
        const char* message; // null: accepted
    } cases[] = {
        {CSimpleGraph::IDC_XMAX, "0.0005", "Please enter a number between 0.001 and 3.40282e+38."},
        {CSimpleGraph::IDC_XMIN, "11", "Please enter a number between -3.40282e+38 and 10."},
        {CSimpleGraph::IDC_YMAX, "-1", "Please enter a number between 0.001 and 3.40282e+38."},
        {CSimpleGraph::IDC_YMIN, "abc", "Please enter a number."},
        {CSimpleGraph::IDC_XMAX, "0.002", nullptr},
        {CSimpleGraph::IDC_YMIN, "-1e30", nullptr},
    };
    for (const Case& c : cases) {
        // Each case starts again from 0 to 10, and the refresh also replaces text that the case
        // before left behind.
        graph->m_xMin = graph->m_yMin = 0;
        graph->m_xMax = graph->m_yMax = 10;
        graph->UpdateData(false);
        graph->LimitBox(c.id)->setText(QString::fromLatin1(c.text));
        // The reply has to be scripted before UpdateData(true), which raises the message.
        if (c.message)
            ui.ExpectMessage(QString::fromLatin1(c.message));
        EXPECT_EQ(graph->UpdateData(true), c.message == nullptr) << c.text;
        if (c.message) {
            EXPECT_EQ(graph->m_xMax, 10.0f) << c.text;
            EXPECT_EQ(graph->m_xMin, 0.0f) << c.text;
        }
    }
    // The last case is an accepted one and nothing resets the limits after the loop, so its value
    // is still there.
    EXPECT_EQ(graph->m_yMin, -1e30f);
}

TEST_F(SimpleGraphTest, LeavingAnXBoxTellsTheOwnerAndABadEntryChangesNothing)
{
    // Keyboard focus needs an active window; without one the focus checks below would mean
    // nothing.
    ShowActive(&owner);
    TypeAndLeave(graph->LimitBox(CSimpleGraph::IDC_XMAX), QStringLiteral("5"));
    QApplication::processEvents();
    EXPECT_EQ(graph->m_xMax, 5.0f);
    // The accepted entry is shown again in the box's own format, so 5 becomes 5.000.
    EXPECT_EQ(BoxText(CSimpleGraph::IDC_XMAX), QStringLiteral("5.000"));
    EXPECT_EQ(owner.Count(WM_GRAPH_XLIMITS), 1);
    // The scale follows the new limit without a call to ComputeScales here: 320 / 5 = 64 pixels
    // per unit.
    EXPECT_NEAR(graph->m_xScale, 320 / 5.0, 1e-4);

    TypeAndLeave(graph->LimitBox(CSimpleGraph::IDC_YMAX), QStringLiteral("20"));
    QApplication::processEvents();
    EXPECT_EQ(graph->m_yMax, 20.0f);
    // The Y limit was taken, but the owner is told of X changes only, so the count stays at 1.
    EXPECT_EQ(owner.Count(WM_GRAPH_XLIMITS), 1);

    // Refused once (the box it tabbed to loses the focus again, untouched: no second
    // message), and the focus is back in the box.
    ui.ExpectMessage(QStringLiteral("Please enter a number between -3.40282e+38 and 5."));
    TypeAndLeave(graph->LimitBox(CSimpleGraph::IDC_XMIN), QStringLiteral("6"));
    QApplication::processEvents();
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), graph->LimitBox(CSimpleGraph::IDC_XMIN));
    EXPECT_EQ(graph->m_xMin, 0.0f);
    EXPECT_EQ(owner.Count(WM_GRAPH_XLIMITS), 1);
    graph->UpdateData(false); // the box shows the kept limit again before the fixture ends
    QApplication::processEvents();
}

TEST_F(SimpleGraphTest, TypingAfterTabReplacesTheNextBoxsText)
{
    ShowActive(&owner);
    TypeAndLeave(graph->LimitBox(CSimpleGraph::IDC_YMAX), QStringLiteral("20"));
    ASSERT_EQ(QApplication::focusWidget(), graph->LimitBox(CSimpleGraph::IDC_YMIN));
    // The old text is not cleared first, so the box can read exactly 5 only if tabbing into it
    // selected its contents.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
    EXPECT_EQ(BoxText(CSimpleGraph::IDC_YMIN), QStringLiteral("5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(graph->m_yMin, 5.0f);
    EXPECT_EQ(graph->m_yMax, 20.0f);
}

TEST_F(SimpleGraphTest, TabAndEnterCycleThroughTheBoxesBothWays)
{
    ShowActive(&owner);
    // The first box is repeated at the end so that the last step checks the wrap from X maximum to
    // Y maximum.
    const int cycle[] = {CSimpleGraph::IDC_YMAX, CSimpleGraph::IDC_YMIN, CSimpleGraph::IDC_XMIN, CSimpleGraph::IDC_XMAX,
                         CSimpleGraph::IDC_YMAX};
    // The graph does not keep the focus itself but hands it to the first box.
    graph->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), graph->LimitBox(cycle[0]));
    for (int i = 1; i < 5; ++i) {
        // Odd steps press Tab and even ones Return, so each key is tried on two of the four moves,
        // and Return on the wrap.
        QTest::keyClick(QApplication::focusWidget(), i % 2 ? Qt::Key_Tab : Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), graph->LimitBox(cycle[i])) << i;
    }
    // The focus is on Y maximum after the full cycle, so going back wraps to X maximum.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), graph->LimitBox(CSimpleGraph::IDC_XMAX));
    QApplication::processEvents();
}

} // namespace
