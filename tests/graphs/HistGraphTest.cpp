// The histogram graph as its owner and a user meet it: the frame's layout, values under
// the mouse, the limit boxes (hard limits, the focus leaving the graph, rebin requests),
// the three display modes with their Y scales, the bars and fitted curves as drawn, and
// the text export.
#include "GraphTestSupport.h"
#include "WidgetDriving.h"

#include "controls/EditEnter.h"
#include "graphs/HistCursorsCurves.h"
#include "platform/Controls.h"
#include "platform/ScriptedUi.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Hears the histogram as the dwell-time dialog would; a box before and after the graph
// stand for the dialog's other controls.
class HistOwner : public QWidget, public CMessageTarget {
public:
    // Qt takes the Tab order of siblings from the order they are created in, so before, graph,
    // after must be constructed in this order. The focus test expects to land in these two edits
    // on leaving the graph.
    HistOwner()
    {
        before = new QLineEdit(this);
        graph = new CHistCursorsCurves(this);
        after = new QLineEdit(this);
        before->setGeometry(0, 310, 60, 20);
        graph->setGeometry(0, 0, 400, 300);
        after->setGeometry(100, 310, 60, 20);
        resize(420, 340);
    }
    // Any lParam that isn't zero is read as a CPoint and copied, so a message that carries
    // something else there can't be sent to this owner. With lParam 0 the point becomes (-1, -1),
    // which lies outside the graph.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        messages.push_back(message);
        sender = reinterpret_cast<void*>(wParam);
        point = lParam ? *reinterpret_cast<const CPoint*>(lParam) : CPoint(-1, -1);
        return 0;
    }
    // Nothing empties the list between steps, so the counts run from the start of the test: a
    // second request shows as 2, and an unchanged count means that nothing new came.
    int Count(UINT message) const { return int(std::count(messages.begin(), messages.end(), message)); }

    QLineEdit* before;
    CHistCursorsCurves* graph;
    QLineEdit* after;
    std::vector<UINT> messages;
    void* sender = nullptr;
    CPoint point;
};

class HistGraphTest : public ::testing::Test {
protected:
    // Qt gives keyboard focus only within an active window, so the owner is shown and activated
    // before a test body moves the focus or types.
    HistGraphTest() : graph(owner.graph) { ShowActive(&owner); }
    QLineEdit* Box(int id) { return graph->LimitBox(id); }
    QImage Picture() { return graph->grab().toImage(); }
    // Bars must match this colour exactly, so a pixel blended with the background counts as
    // outside the bar. The edge checks depend on that.
    static bool IsTeal(QRgb c) { return c == qRgb(0, 128, 128); }
    // Looser than the teal test, because a thin line or a letter may be blended with what lies
    // behind it: (255, 70, 70) still counts as red, (255, 128, 128) does not.
    static bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; }
    // Goes through the setters, so hard limits set earlier apply to these values too. The message
    // counts in the tests below rely on the setters sending neither WM_HIST_REBIN nor
    // WM_HIST_YLIMITS.
    void SetLimits(double x0, double x1, double y0, double y1)
    {
        graph->SetXMin(x0);
        graph->SetXMax(x1);
        graph->SetYMin(y0);
        graph->SetYMax(y1);
    }

    // Members are built in this order and destroyed in reverse: the scripted answers are there
    // before the window and outlast it, and owner must precede graph, which is initialised from
    // it.
    ScriptedUi ui;
    HistOwner owner;
    CHistCursorsCurves* graph;
};

TEST_F(HistGraphTest, FrameLayoutForTheClientSize)
{
    // A client area of 400 by 300 leaves margins of 70 left, 10 above, 10 right and 55 below, so
    // the plot is 320 by 235 pixels. The pixel positions in the later tests follow from these
    // numbers.
    EXPECT_EQ(graph->m_plotRect, CRect(70, 10, 390, 245));
    // The X boxes line up with the plot's sides: the left one starts at 70 and the right one ends
    // at 340 + 50 = 390. Their text is aligned to the same sides.
    EXPECT_EQ(Box(CBaseGraph::IDC_XMIN)->geometry(), QRect(70, 265, 50, 17));
    EXPECT_EQ(Box(CBaseGraph::IDC_XMAX)->geometry(), QRect(340, 265, 50, 17));
    EXPECT_EQ(Box(CBaseGraph::IDC_YMAX)->geometry(), QRect(2, 16, 50, 17));
    EXPECT_EQ(Box(CBaseGraph::IDC_YMIN)->geometry(), QRect(2, 226, 50, 17));
    EXPECT_EQ(graph->m_xTitleAnchor, CPoint(230, 270));
    EXPECT_EQ(graph->m_yTitleAnchor, CPoint(25, 122));
    EXPECT_TRUE(Box(CBaseGraph::IDC_XMIN)->alignment() & Qt::AlignLeft);
    EXPECT_TRUE(Box(CBaseGraph::IDC_XMAX)->alignment() & Qt::AlignRight);
}

TEST_F(HistGraphTest, ValuesUnderTheMouseSaturateOutsideThePlot)
{
    SetLimits(0, 10, 0, 10);
    struct Case {
        CPoint at;
        double x, y;
    };
    // Y counts upwards from the plot's bottom at 245. For (230, 127), x is 160 / 320 of 10 = 5,
    // and y is 118 / 235 of 10, about 5.02.
    const Case cases[] = {
        {{69, 9}, 0, 10},  // left of and above the plot
        {{70, 245}, 0, 0}, // its corner
        {{230, 127}, 5, 10.0 * 118 / 235},
        {{390, 246}, 10, 0}, // the right edge, below the plot
        {{395, 100}, 10, 10.0 * 145 / 235},
    };
    for (const Case& c : cases) {
        double x = -1, y = -1;
        graph->PixelToValue(c.at, x, y);
        EXPECT_DOUBLE_EQ(x, c.x) << c.at.x;
        EXPECT_DOUBLE_EQ(y, c.y) << c.at.y;
    }
    // The margins alone need 80 pixels across and 65 down, so a graph of 60 by 50 has no room left
    // for a plot.
    graph->resize(60, 50); // no plot: the minima, and no division by zero
    // Starting from -1 shows that PixelToValue writes both results even when there is no plot,
    // rather than leaving them as they were.
    double x = -1, y = -1;
    graph->PixelToValue(CPoint(30, 20), x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(HistGraphTest, TheMouseIsReportedToTheOwner)
{
    const QPoint at(200, 100);
    QMouseEvent move(QEvent::MouseMove, at, graph->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(graph, &move);
    // The message numbers are written out here, so changing the value of a constant fails this
    // test even if sender and receiver still agree.
    EXPECT_EQ(owner.messages.back(), WM_USER + 23);
    EXPECT_EQ(owner.sender, graph);
    EXPECT_EQ(owner.point, CPoint(200, 100));
    for (auto [button, message] : {std::pair{Qt::LeftButton, WM_USER + 22}, {Qt::RightButton, WM_USER + 25}}) {
        QMouseEvent press(QEvent::MouseButtonPress, at, graph->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(graph, &press);
        EXPECT_EQ(owner.messages.back(), message);
        EXPECT_EQ(owner.point, CPoint(200, 100));
    }
    // The owner still holds (200, 100) from the last press, so the (-1, -1) below can only come
    // from the leave message itself.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(graph, &leave);
    EXPECT_EQ(owner.messages.back(), WM_USER + 24);
    EXPECT_EQ(owner.point, CPoint(-1, -1)); // lParam 0
}

TEST_F(HistGraphTest, SettersKeepToTheHardLimitsAndShowTheirDecimals)
{
    // The hard limits must be in place first, since the setters compare with them when called: 100
    // is cut to 50 and -3 is raised to 0.
    graph->m_dHardXMax = 50;
    graph->m_dHardYMin = 0;
    graph->SetXMax(100);
    graph->SetYMin(-3);
    EXPECT_EQ(graph->m_dXMax, 50);
    EXPECT_EQ(graph->m_dYMin, 0);
    EXPECT_EQ(Box(CBaseGraph::IDC_XMAX)->text(), QStringLiteral("50.0")); // as many decimals as 50 needs
    graph->SetXMin(0.05);
    EXPECT_EQ(Box(CBaseGraph::IDC_XMIN)->text(), QStringLiteral("0.050"));
    // A fixed number of decimals replaces the one chosen from the value, so 50.0 becomes 50.00.
    // Assigning the field doesn't touch the boxes; UpdateEdits rewrites them.
    graph->m_nXDecimals = 2;
    graph->UpdateEdits();
    EXPECT_EQ(Box(CBaseGraph::IDC_XMAX)->text(), QStringLiteral("50.00"));
}

TEST_F(HistGraphTest, TypedLimitsAskForARebinOrOnlyRedraw)
{
    // The bins depend on the X limits alone. A new Y limit therefore only changes the scale and is
    // reported as WM_HIST_YLIMITS, while a new X limit needs the owner to count again.
    SetLimits(0, 10, 0, 10);
    TypeAndLeave(Box(CBaseGraph::IDC_YMAX), QStringLiteral("20"));
    // Requests to the owner may be posted, so the event loop has to run before the counts are
    // read.
    QApplication::processEvents();
    EXPECT_EQ(graph->m_dYMax, 20);
    EXPECT_EQ(owner.Count(WM_HIST_YLIMITS), 1);
    EXPECT_EQ(owner.Count(WM_HIST_REBIN), 0);

    TypeAndLeave(Box(CBaseGraph::IDC_XMAX), QStringLiteral("12"));
    QApplication::processEvents();
    EXPECT_EQ(graph->m_dXMax, 12);
    EXPECT_EQ(owner.Count(WM_HIST_REBIN), 1);
    EXPECT_EQ(owner.sender, graph);

    // Leaving a box untouched changes nothing and asks nothing.
    Box(CBaseGraph::IDC_XMIN)->setFocus();
    // The box loses the focus with its text unchanged, so both counts must stay at the 1 they
    // reached above.
    QTest::keyClick(Box(CBaseGraph::IDC_XMIN), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(owner.Count(WM_HIST_REBIN), 1);
    EXPECT_EQ(owner.Count(WM_HIST_YLIMITS), 1);
}

TEST_F(HistGraphTest, LimitsBeyondTheHardOnesOrPastTheOtherLimitAreRefused)
{
    SetLimits(0, 10, 0, 10);
    graph->m_dHardXMin = 0;
    // The range offered joins two sources: 0 is the hard minimum and 10 the present X maximum.
    // Each expected message is queued before the typing that brings it up.
    ui.ExpectMessage(QStringLiteral("Please enter a number between 0 and 10."));
    TypeAndLeave(Box(CBaseGraph::IDC_XMIN), QStringLiteral("-5"));
    ui.ExpectMessage(QStringLiteral("Please enter a number between 0 and 10."));
    // Equal to the maximum is refused as well, although the message says between 0 and 10: the two
    // limits may not meet.
    TypeAndLeave(Box(CBaseGraph::IDC_XMIN), QStringLiteral("10"));
    ui.ExpectMessage(QStringLiteral("Please enter a number."));
    TypeAndLeave(Box(CBaseGraph::IDC_XMIN), QStringLiteral("abc"));
    QApplication::processEvents();
    EXPECT_EQ(graph->m_dXMin, 0);
    EXPECT_EQ(owner.Count(WM_HIST_REBIN), 0);
    EXPECT_EQ(owner.Count(WM_HIST_YLIMITS), 0);
    graph->UpdateEdits(); // the box shows the kept limit before the fixture ends
    QApplication::processEvents();
}

TEST_F(HistGraphTest, TabLeavesTheGraphAndShiftTabFromYMinimumGoesToYMaximum)
{
    // Focus given to the graph is passed on to a box, and the reason decides which: Tab enters at
    // Y maximum, Shift+Tab at X maximum.
    graph->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), Box(CBaseGraph::IDC_YMAX));
    // One Tab leaves the graph at once instead of visiting the other three boxes, so a user
    // tabbing through the dialog stops here only once.
    QTest::keyClick(Box(CBaseGraph::IDC_YMAX), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), owner.after);

    Box(CBaseGraph::IDC_YMIN)->setFocus();
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so both are given. Only from Y
    // maximum does it leave the graph backwards.
    QTest::keyClick(Box(CBaseGraph::IDC_YMIN), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Box(CBaseGraph::IDC_YMAX));
    QTest::keyClick(Box(CBaseGraph::IDC_YMAX), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), owner.before);

    Box(CBaseGraph::IDC_XMIN)->setFocus();
    // Return acts as Tab does and moves on to the control after the graph.
    QTest::keyClick(Box(CBaseGraph::IDC_XMIN), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), owner.after);
    // Coming back with Shift+Tab lands in X maximum.
    graph->setFocus(Qt::BacktabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), Box(CBaseGraph::IDC_XMAX));
    QApplication::processEvents();
}

TEST_F(HistGraphTest, BinCountAndAutomaticScalesTellTheOwner)
{
    graph->SetBinCount(40); // the same count: nothing
    QApplication::processEvents();
    EXPECT_EQ(owner.Count(WM_HIST_REBIN), 0);
    // A count that isn't zero makes the clearing visible: changing the number of bins must drop
    // the old contents, as they belong to bins of another width.
    graph->m_bins[3] = 7;
    graph->SetBinCount(25);
    EXPECT_EQ(graph->m_bins, std::vector<float>(25, 0.0f));
    EXPECT_EQ(owner.Count(WM_HIST_REBIN), 0); // posted, not sent
    QApplication::processEvents();
    EXPECT_EQ(owner.Count(WM_HIST_REBIN), 1);
    // This value doesn't fit a signed 32-bit int, so it has to be capped while still unsigned. The
    // change of count also posts the request that the next check finds.
    graph->SetBinCount(4000000000u);
    EXPECT_EQ(graph->m_bins.size(), size_t(CHist::kMaxBins));

    // The second argument decides whether the owner is asked to rebin; the boxes become read-only
    // either way.
    graph->SetAutoScaleX(true, false);
    EXPECT_TRUE(Box(CBaseGraph::IDC_XMIN)->isReadOnly());
    EXPECT_TRUE(Box(CBaseGraph::IDC_XMAX)->isReadOnly());
    QApplication::processEvents();
    EXPECT_EQ(owner.Count(WM_HIST_REBIN), 2); // the count above only
    graph->SetAutoScaleX(true, true);
    QApplication::processEvents();
    EXPECT_EQ(owner.Count(WM_HIST_REBIN), 3);
    graph->SetAutoScaleX(false, true);
    EXPECT_FALSE(Box(CBaseGraph::IDC_XMIN)->isReadOnly());

    graph->m_bins = {2, 9, 4};
    // The Y limits are worked out at once from the bins held here, without the owner: {2, 9, 4}
    // gives 2 to 9.
    graph->SetAutoScaleY(true);
    EXPECT_TRUE(Box(CBaseGraph::IDC_YMAX)->isReadOnly());
    EXPECT_EQ(graph->m_dYMax, 9);
    EXPECT_EQ(graph->m_dYMin, 2);
}

TEST_F(HistGraphTest, AutomaticYLimitsInEachMode)
{
    struct Case {
        int mode;
        std::vector<float> bins;
        double top, bottom;
    };
    // Limits are in the units shown, so {4, 9, 16} as square roots runs from 2 to 4. An empty bin
    // has no logarithm and is left out, and bins that are all equal or all zero still get a range
    // above zero.
    const Case cases[] = {
        {CHist::kCounts, {0, 3, 7}, 7, 0},
        {CHist::kCounts, {0, 0, 0}, 1, 0},
        {CHist::kCounts, {5, 5, 5}, 5, 0}, // no range of their own: from 0
        {CHist::kLnCounts, {0, float(std::exp(2.0)), 1}, 2, -0.5},
        {CHist::kLnCounts, {0, 0}, 0.1, -0.5},
        {CHist::kLnCounts, {1, 1}, 0, -1},
        {CHist::kSqrtCounts, {4, 9, 16}, 4, 2},
        {CHist::kSqrtCounts, {0, 0}, 1, 0},
    };
    for (const Case& c : cases) {
        graph->m_nDisplayMode = c.mode;
        graph->m_bins = c.bins;
        graph->AutoScaleY();
        // The bins are floats, so e squared is rounded when stored and its logarithm comes back
        // only close to 2. Hence the tolerance.
        EXPECT_NEAR(graph->m_dYMax, c.top, 1e-6) << c.mode;
        EXPECT_NEAR(graph->m_dYMin, c.bottom, 1e-6) << c.mode;
    }
    graph->m_bins.clear();
    graph->AutoScaleY(); // no bins: the limits stay
    EXPECT_EQ(graph->m_dYMin, 0);
}

TEST_F(HistGraphTest, TextExportWithTheLimitsInForce)
{
    graph->m_bins = {1, 2.5f, 0, 4};
    // The counts outside the limits are separate fields, not bins. They form the first and last
    // rows, beside the lower and the upper limit.
    graph->m_nCountBelow = 3;
    graph->m_nCountAbove = 1;
    // Four bins over 0 to 2 are 0.5 wide, which gives the lower bounds 0, 0.5, 1 and 1.5 in the
    // rows below.
    SetLimits(0, 2, 0, 5);
    const QString expected = QStringLiteral("Count <\t0.000000\t3\r\n"
                                            "Count bin LB\t0.000000\t1.000000\r\n"
                                            "Count bin LB\t0.500000\t2.500000\r\n"
                                            "Count bin LB\t1.000000\t0.000000\r\n"
                                            "Count bin LB\t1.500000\t4.000000\r\n"
                                            "Count >=\t2.000000\t1\r\n");
    EXPECT_EQ(graph->FormatAsText(), expected);
    graph->m_nDisplayMode = CHist::kLnCounts; // the stored values, whatever is shown
    graph->CopyAsText();
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
    // One row a bin and the two rows for the counts outside: 40 + 2 = 42.
    graph->m_bins.assign(40, 0.0f);
    EXPECT_EQ(graph->FormatAsText().count(QStringLiteral("\r\n")), 42);
}

TEST_F(HistGraphTest, ThePictureCopiedOrSavedIsTheWholeGraph)
{
    graph->CopyImage();
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(400, 300));
    // The answer must be waiting before SaveImage asks for a file name. The request is recorded
    // even though it is cancelled, so its title can be checked.
    ui.AnswerFile(QString()); // cancelled
    graph->SaveImage();
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    EXPECT_EQ(ui.fileRequests[0].title, QStringLiteral("Save image"));
}

TEST_F(HistGraphTest, BarsAreDrawnWhereTheirBinsSay)
{
    // Four bars 78.75 pixels wide with a pixel between: x 71-148, 150-228, 230-308, 310-388.
    SetLimits(0, 4, 0, 10);
    // Four bars and five gaps of one pixel, the outer two included, fill the plot: 4 x 78.75 + 5 =
    // 320.
    graph->m_bins = {5, 10, 0, 2};
    const QImage image = Picture();
    // The plot's lowest row is 244, as its bottom of 245 is exclusive. A bar 118 pixels high
    // therefore has its top row at 245 - 118 = 127, and one of 47 pixels at 198.
    EXPECT_TRUE(IsTeal(image.pixel(100, 127))); // 5 of 10: 117.5 rounds to 118 pixels
    EXPECT_FALSE(IsTeal(image.pixel(100, 126)));
    EXPECT_TRUE(IsTeal(image.pixel(71, 244)));
    EXPECT_TRUE(IsTeal(image.pixel(148, 244)));
    EXPECT_FALSE(IsTeal(image.pixel(149, 244))); // the gap
    EXPECT_TRUE(IsTeal(image.pixel(150, 244)));
    EXPECT_TRUE(IsTeal(image.pixel(200, 10)));   // full height
    EXPECT_FALSE(IsTeal(image.pixel(260, 244))); // empty bin
    EXPECT_TRUE(IsTeal(image.pixel(320, 198)));  // 2 of 10: 47 pixels
    EXPECT_FALSE(IsTeal(image.pixel(320, 197)));

    graph->m_nDisplayMode = CHist::kLnCounts; // ln 1 = 0 is a bar of no height; 0 has no bar
    graph->m_bins = {1, 0, 0, 0};
    // With -1 at the bottom, ln 1 = 0 stands half way up the plot. The bar grows from the lower
    // limit and not from the value 0, so it can be seen here.
    SetLimits(0, 4, -1, 1);
    const QImage logs = Picture();
    EXPECT_TRUE(IsTeal(logs.pixel(100, 244)));  // from the bottom at -1 up to 0
    EXPECT_FALSE(IsTeal(logs.pixel(200, 244))); // no logarithm, no bar
}

TEST_F(HistGraphTest, EqualLimitsAndManyBinsStillDraw)
{
    // Nothing is compared in this test: it passes if painting gets through a span of zero on both
    // axes, and then through 2000 bins on 320 pixels.
    SetLimits(3, 3, 5, 5);
    graph->m_bins.assign(5, 5.0f);
    (void)Picture();                  // widened: no division by zero
    graph->m_bins.assign(2000, 1.0f); // more bins than pixels
    SetLimits(0, 1, 0, 1);
    (void)Picture();
}

TEST_F(HistGraphTest, FittedCurvesFollowTheDisplayMode)
{
    SetLimits(0, 4, 0, 4);
    // Empty bins draw no bars, so the curve is all there is to find in the plot.
    graph->m_bins.assign(4, 0.0f);
    // At 80 pixels a unit these lie at x 110, 190 and 270. The y values are chosen so that their
    // logarithms are 1, none and 3.
    const float x[] = {0.5f, 1.5f, 2.5f};
    const float y[] = {float(std::exp(1.0)), 0.0f, float(std::exp(3.0))};
    graph->AddCurve(x, 3, y, 3);
    ASSERT_EQ(graph->m_curves.size(), 1u);
    const auto& curve = graph->m_curves[0];
    EXPECT_EQ(curve.colour, RGB(255, 0, 0));
    EXPECT_EQ(curve.penWidth, 1);
    EXPECT_EQ(curve.penStyle, 0);
    EXPECT_TRUE(curve.visible);

    // ln: the zero is left out and the line joins (110, 187) to (270, 69).
    graph->m_nDisplayMode = CHist::kLnCounts;
    QImage image = Picture();
    // Looks one row up and down as well, because rounding may put the line a pixel off: ln value 1
    // falls at 245 - 58.75 = 186.25, not exactly on 187.
    auto redNear = [](const QImage& im, int px, int py) {
        for (int dy = -1; dy <= 1; ++dy)
            if (IsRed(im.pixel(px, py + dy)))
                return true;
        return false;
    };
    EXPECT_TRUE(redNear(image, 110, 187));
    // With the middle point left out, the line passes x 190 half way between rows 187 and 69,
    // which is 128.
    EXPECT_TRUE(redNear(image, 190, 128));
    // Counts: the middle point at 0 pulls the line down to the axis.
    graph->m_nDisplayMode = CHist::kCounts;
    // The last point is e cubed, about 20.1, so the scale must reach beyond the earlier 4 to hold
    // the curve.
    SetLimits(0, 4, 0, 30);
    image = Picture();
    EXPECT_TRUE(redNear(image, 190, 244));
    EXPECT_FALSE(redNear(image, 190, 128));

    // A hidden curve stays in the list but isn't drawn. The reference named curve still points
    // into the list, so it must not be used once the list is cleared below.
    graph->m_curves[0].visible = false;
    EXPECT_FALSE(redNear(Picture(), 190, 244));
    graph->m_curves.clear();
    EXPECT_FALSE(redNear(Picture(), 190, 244));
}

TEST_F(HistGraphTest, TheCentreMessageIsRedInTheMiddle)
{
    graph->m_bins.assign(4, 0.0f);
    graph->m_strCentreMessage = QStringLiteral("Need at least 20 events for this analysis");
    const QImage image = Picture();
    int red = 0;
    for (int x = 80; x < 380; ++x)
        for (int y = 127; y < 150; ++y)
            red += IsRed(image.pixel(x, y));
    // How many pixels the letters cover depends on the font, so the check asks for clearly more
    // than a few instead of an exact number.
    EXPECT_GT(red, 50);
    graph->m_strCentreMessage.clear();
    // The same area without the message must hold no red at all, which proves that the pixels
    // counted above belonged to the text.
    const QImage clear = Picture();
    red = 0;
    for (int x = 80; x < 380; ++x)
        for (int y = 127; y < 150; ++y)
            red += IsRed(clear.pixel(x, y));
    EXPECT_EQ(red, 0);
}

} // namespace
