// The value table and the XY scatter window: sharing and sorting of rows, the trendline
// against an independent computation and its refusals, the log-axis refusals, the text
// export and the axis titles.
#include "graphs/XYScatter.h"
#include "controls/ControlMessages.h"
#include "graphs/DenseMatrix.h"
#include "graphs/XYGraph.h"
#include "platform/Controls.h"
#include "platform/ScriptedUi.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QRandomGenerator>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Checks three layers in turn: the shared value table, the line fit on plain arrays, and the
// scatter dialog that uses both. The dialog tests load a small table, work the controls through
// button clicks, combo indexes or messages, and read the result back from the dialog's fields, its
// texts and the graph's curves. An expected message or a colour answer is scripted before the
// click that asks for it.
CDenseMatrix MatrixOf(const std::vector<std::vector<double>>& rows)
{
    // The first row sets the column count, so there must be at least one row and no later row may
    // be longer than the first.
    CDenseMatrix m(int(rows.size()), int(rows[0].size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            m.Set(int(r), int(c), rows[r][c]);
    return m;
}

TEST(DenseMatrix, CopiesShareUntilOneWrites)
{
    CDenseMatrix a(2, 3, 1.5);
    CDenseMatrix b = a;
    EXPECT_EQ(a.Refs(), 2);
    EXPECT_EQ(a.Row(0), b.Row(0));
    // Writing through b must first give b a body of its own. The count on both sides then falls
    // from 2 to 1, a keeps 1.5 at (1, 2), and the cells of b that were not written keep their
    // copied values.
    b.Set(1, 2, 7.0);
    EXPECT_EQ(a.Refs(), 1);
    EXPECT_EQ(b.Refs(), 1);
    EXPECT_EQ(a(1, 2), 1.5);
    EXPECT_EQ(b(1, 2), 7.0);
    EXPECT_EQ(b(0, 0), 1.5);
}

TEST(DenseMatrix, RetiredBodiesAreReusedWhileAMatrixLives)
{
    // Holds one matrix alive throughout, because the cache of retired bodies goes when the last
    // matrix does.
    CDenseMatrix keeper(1, 1);
    const double* first = nullptr;
    {
        CDenseMatrix a(4, 5);
        first = a.Row(0);
    }
    EXPECT_EQ(CDenseMatrix::CachedBodies(), 1);
    CDenseMatrix b(4, 5);
    // The same address shows that the 4 x 5 body was taken back out of the cache, which leaves the
    // cache empty again.
    EXPECT_EQ(b.Row(0), first);
    EXPECT_EQ(CDenseMatrix::CachedBodies(), 0);
    {
        std::vector<CDenseMatrix> many;
        for (int i = 0; i < 6; ++i)
            many.emplace_back(2, 2);
    }
    // Six bodies are retired with the vector but only four stay cached, so the cache is bounded.
    EXPECT_EQ(CDenseMatrix::CachedBodies(), 4);
    keeper = CDenseMatrix();
    b = CDenseMatrix();
    EXPECT_EQ(CDenseMatrix::CachedBodies(), 0); // the last matrix took the cache with it
}

TEST(DenseMatrix, SortingKeepsRowsWholeAndOrdersTheKey)
{
    for (int rows : {1, 2, 7, 8, 9, 50, 1000}) {
        // Seeding with the row count gives the same keys on every run, so a failure can be
        // repeated.
        QRandomGenerator random{quint32(rows)};
        CDenseMatrix m(rows, 3);
        for (int r = 0; r < rows; ++r) {
            const double key = double(random.bounded(rows / 2 + 1)); // many equal keys
            // Column 0 records the original row number, and column 2 mixes the key with it: key 3
            // in row 4 gives 34. A row torn apart by the sort therefore no longer matches the
            // copy.
            m.Set(r, 0, double(r));
            m.Set(r, 1, key);
            m.Set(r, 2, key * 10 + r);
        }
        // This copy shares the body of m, so the sort has to detach before it moves anything;
        // otherwise the reference data would be sorted too.
        const CDenseMatrix before = m;
        SortRowsByColumn(m, 1);
        if (rows > 1) {
            EXPECT_EQ(before.Refs(), 1) << "the shared body was detached";
        }
        std::vector<bool> seen(size_t(rows), false);
        for (int r = 0; r < rows; ++r) {
            if (r > 0) {
                ASSERT_LE(m(r - 1, 1), m(r, 1)) << rows;
            }
            const int original = int(m(r, 0));
            // No original row may turn up twice. As the number of rows is unchanged, this also
            // proves that none was lost. The order among equal keys is left open.
            ASSERT_FALSE(seen[size_t(original)]);
            seen[size_t(original)] = true;
            EXPECT_EQ(m(r, 1), before(original, 1));
            EXPECT_EQ(m(r, 2), before(original, 2));
        }
    }
}

// Worked by hand for (1, 2.1), (2, 3.9), (3, 6.2), (4, 7.8): means 2.5 and 5.0,
// Sxx = 2.25 + 0.25 + 0.25 + 2.25 = 5, Sxy = 4.35 + 0.55 + 0.6 + 4.2 = 9.7, so the slope
// is 1.94 and the intercept 5 - 1.94 x 2.5 = 0.15.
TEST(Trendline, LeastSquaresMatchesTheHandComputation)
{
    const double x[] = {1, 2, 3, 4};
    const double y[] = {2.1, 3.9, 6.2, 7.8};
    const TrendFit fit = FitTrendline(x, y, 4);
    ASSERT_TRUE(fit.ok);
    EXPECT_NEAR(fit.slope, 1.94, 1e-12);
    EXPECT_NEAR(fit.intercept, 0.15, 1e-12);
}

TEST(Trendline, LargeXStillFitsTheLine)
{
    // y = -3x + 2 exactly, at x near 1e6 where the textbook sums lose their digits.
    std::vector<double> x, y;
    for (int i = 0; i < 5; ++i) {
        x.push_back(1e6 + 0.25 * i);
        y.push_back(-3 * x.back() + 2);
    }
    const TrendFit fit = FitTrendline(x.data(), y.data(), 5);
    ASSERT_TRUE(fit.ok);
    EXPECT_NEAR(fit.slope, -3.0, 1e-6);
    // A slope error of 1e-6 carried over a distance of 1e6 shifts the intercept by about 1, hence
    // the wide tolerance.
    EXPECT_NEAR(fit.intercept, 2.0, 1.0); // the intercept lies 1e6 away from the data
}

TEST(Trendline, RefusesWhenXDoesNotSpread)
{
    const double one[] = {3};
    const double same[] = {2, 2, 2};
    // In binary, 0.1 added three times comes to slightly more than 0.3, so a mean taken from the
    // sum can miss 0.1 and leave a tiny false spread. That must still count as no spread.
    const double tenths[] = {0.1, 0.1, 0.1};
    const double y[] = {1, 5, 9};
    EXPECT_FALSE(FitTrendline(one, y, 1).ok);
    EXPECT_FALSE(FitTrendline(same, y, 3).ok);
    EXPECT_FALSE(FitTrendline(tenths, y, 3).ok);
    EXPECT_FALSE(FitTrendline(same, y, 0).ok);
    // Comparisons with NaN are false, so a plain test for a spread of zero or less would let this
    // one through.
    const double nan[] = {1, std::nan(""), 3};
    EXPECT_FALSE(FitTrendline(nan, y, 3).ok);
}

class XYScatterTest : public ::testing::Test {
protected:
    // Names and data must be in place before InitDialog, which sets the dialog up from them.
    void Open(std::vector<std::vector<double>> rows,
              QStringList names = {QStringLiteral("Time (ms)"), QStringLiteral("Voltage (mV)")})
    {
        dialog.m_names = names;
        dialog.m_data = MatrixOf(rows);
        dialog.InitDialog();
    }
    // The combo indexes are the table's column numbers. Qt signals an index change only when the
    // index differs, so choosing the current column again triggers nothing.
    void Choose(int xColumn, int yColumn)
    {
        GetDlgItemAs<QComboBox>(&dialog, CXYScatter::IDC_X_PARAM)->setCurrentIndex(xColumn);
        GetDlgItemAs<QComboBox>(&dialog, CXYScatter::IDC_Y_PARAM)->setCurrentIndex(yColumn);
    }

    // Declared before the dialog, so it is constructed first and destroyed last.
    ScriptedUi ui;
    CXYScatter dialog;
};

TEST_F(XYScatterTest, PlotsTheChosenColumnsWithTitlesWithoutUnits)
{
    Open({{1, 10}, {2, 20}, {3, 15}});
    Choose(0, 1);
    CXYGraph* graph = dialog.Graph();
    ASSERT_EQ(graph->GetCurveCount(), 1);
    EXPECT_EQ(graph->Curve(0).count, 3);
    EXPECT_EQ(graph->Curve(0).y[2], 15.0);
    EXPECT_EQ(graph->Curve(0).symbol, 1);
    EXPECT_EQ(graph->m_xLabel, QStringLiteral("Time"));
    EXPECT_EQ(graph->m_yLabel, QStringLiteral("Voltage"));
    EXPECT_EQ(dialog.GetDlgItemText(CXYScatter::IDC_COUNT), QStringLiteral("3"));
    // Both zero lines are on at the start.
    EXPECT_EQ(graph->m_vertLines, std::vector<double>{0.0});
    EXPECT_EQ(graph->m_horzLines, std::vector<double>{0.0});
}

TEST_F(XYScatterTest, TheTrendlineSpansThePlottedX)
{
    Open({{1, 2.1}, {2, 3.9}, {3, 6.2}, {4, 7.8}});
    Choose(0, 1);
    dialog.ClickButton(CXYScatter::IDC_TREND);
    EXPECT_EQ(dialog.GetDlgItemText(CXYScatter::IDC_SLOPE), QStringLiteral("1.940"));
    EXPECT_EQ(dialog.GetDlgItemText(CXYScatter::IDC_INTERCEPT), QStringLiteral("0.150"));
    ASSERT_EQ(dialog.Graph()->GetCurveCount(), 2);
    const XYCurve& trend = dialog.Graph()->Curve(1);
    EXPECT_EQ(trend.colour, RGB(192, 192, 192));
    EXPECT_EQ(trend.x[0], 1.0);
    // The trendline is a curve of two points, at the smallest and largest x. At x = 4 its height
    // is 1.94 x 4 + 0.15 = 7.91.
    EXPECT_EQ(trend.x[1], 4.0);
    EXPECT_NEAR(trend.y[1], 1.94 * 4 + 0.15, 1e-12);
}

TEST_F(XYScatterTest, ATrendlineOnLogAxesFitsThePowerLaw)
{
    // y = 3 x^2: log10 y = 2 log10 x + log10 3.
    Open({{1, 3}, {2, 12}, {5, 75}, {10, 300}});
    Choose(0, 1);
    dialog.ClickButton(CXYScatter::IDC_LOG_X);
    dialog.ClickButton(CXYScatter::IDC_LOG_Y);
    dialog.ClickButton(CXYScatter::IDC_TREND);
    // Slope and intercept stay in log10 units, while the drawn end point is converted back: 10^(2
    // x 1 + 0.4771) = 300.
    EXPECT_NEAR(dialog.m_slope, 2.0, 1e-12);
    EXPECT_NEAR(dialog.m_intercept, std::log10(3.0), 1e-12);
    EXPECT_NEAR(dialog.m_trendY[1], 300.0, 1e-9); // back in data units
    EXPECT_EQ(dialog.GetDataAsText(),
              QStringLiteral("Log(Time (ms))\tLog(Voltage (mV))\n0.000000\t0.477121\n0.301030\t1.079181\n"
                             "0.698970\t1.875061\n1.000000\t2.477121\n"));
}

TEST_F(XYScatterTest, AFailedFitIsSaidAndTurnedOff)
{
    Open({{2, 1}, {2, 5}, {2, 9}});
    Choose(0, 1);
    ui.ExpectMessage(QStringLiteral("Error calculating trendline. Cancelling."));
    dialog.ClickButton(CXYScatter::IDC_TREND);
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONERROR));
    // The refusal must undo the click completely: flag cleared, slope text empty, and only the
    // data curve left.
    EXPECT_EQ(dialog.m_bTrendline, 0);
    EXPECT_EQ(dialog.GetDlgItemText(CXYScatter::IDC_SLOPE), QString());
    EXPECT_EQ(dialog.Graph()->GetCurveCount(), 1);
}

TEST_F(XYScatterTest, ASingleRowCannotBeFitted)
{
    Open({{1, 1}});
    ui.ExpectMessage(QStringLiteral("Error calculating trendline. Cancelling."));
    dialog.ClickButton(CXYScatter::IDC_TREND);
}

TEST_F(XYScatterTest, LogOfDataAtOrBelowZeroIsRefused)
{
    // Autoscale puts the X minimum at 1 and the Y minimum at -5.
    Open({{1, -5}, {2, 3}, {4, 8}});
    Choose(0, 1);
    dialog.ClickButton(CXYScatter::IDC_LOG_X);
    EXPECT_EQ(dialog.Graph()->m_bLogX, 1);
    ui.ExpectMessage(QStringLiteral("You can't take the log of 0 or less"));
    dialog.ClickButton(CXYScatter::IDC_LOG_Y);
    EXPECT_EQ(dialog.m_bLogY, 0);
    EXPECT_EQ(dialog.Graph()->m_bLogY, 0);

    // With autoscaling off and positive limits, the data themselves are checked.
    dialog.ClickButton(CXYScatter::IDC_AUTO_Y);
    // With 1 as the lower limit the axis check passes, so the refusal has to come from the -5 in
    // the first row and carries a different text.
    dialog.Graph()->m_yMin = 1;
    ui.ExpectMessage(QStringLiteral("Y data contains values <= 0. You can't take the log of 0 or less. "
                                    "Cancelling log Y."));
    dialog.ClickButton(CXYScatter::IDC_LOG_Y);
    EXPECT_EQ(dialog.m_bLogY, 0);
    EXPECT_EQ(dialog.Graph()->m_bLogY, 0);
}

TEST_F(XYScatterTest, ChangingColumnsChecksTheLogAxesAgain)
{
    Open({{1, 0, 5}, {2, 3, 6}}, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    Choose(0, 2);
    dialog.ClickButton(CXYScatter::IDC_LOG_X);
    ASSERT_EQ(dialog.m_bLogX, 1);
    ui.ExpectMessage(QStringLiteral("X data contains values <= 0. You can't take the log of 0 or less. "
                                    "Cancelling log X."));
    // Column a holds 1 and 2, but column b starts with 0, so the log axis accepted earlier must be
    // dropped on the switch.
    GetDlgItemAs<QComboBox>(&dialog, CXYScatter::IDC_X_PARAM)->setCurrentIndex(1);
    EXPECT_EQ(dialog.m_bLogX, 0);
    EXPECT_EQ(dialog.Graph()->m_bLogX, 0);
}

TEST_F(XYScatterTest, LogXIsRefusedWhileTheAxisStartsAtZero)
{
    Open({{0.5, 1}, {3, 2}});
    dialog.ClickButton(CXYScatter::IDC_AUTO_X);
    // All the x values are positive; the axis limit alone causes this refusal.
    dialog.Graph()->m_xMin = 0;
    ui.ExpectMessage(QStringLiteral("You can't take the log of 0 or less"));
    dialog.ClickButton(CXYScatter::IDC_LOG_X);
    EXPECT_EQ(dialog.m_bLogX, 0);
}

TEST_F(XYScatterTest, SortingByXDrawsTheLineInAscendingX)
{
    Open({{3, 30}, {1, 10}, {2, 25}});
    Choose(0, 1);
    dialog.ClickButton(CXYScatter::IDC_SORT_X);
    const XYCurve& curve = dialog.Graph()->Curve(0);
    EXPECT_EQ(std::vector<double>(curve.x, curve.x + 3), (std::vector<double>{1, 2, 3}));
    // Each y must travel with its x: 25 belongs to x = 2 and moves from last to middle.
    EXPECT_EQ(std::vector<double>(curve.y, curve.y + 3), (std::vector<double>{10, 25, 30}));
    EXPECT_EQ(curve.joined, 1);
}

TEST_F(XYScatterTest, CopyTextGivesTheHeaderAndOneLinePerRow)
{
    Open({{1, -2.5}, {2, 3}});
    Choose(0, 1);
    dialog.OnCmdMsg(CXYScatter::ID_COPY_TEXT, nullptr);
    // The header keeps the units that the axis titles drop, and the last row ends with a newline
    // too.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("Time (ms)\tVoltage (mV)\n1.000000\t-2.500000\n2.000000\t3.000000\n"));
}

TEST_F(XYScatterTest, TheColourGoesToEveryCurve)
{
    Open({{1, 2.1}, {2, 3.9}, {3, 6.2}});
    dialog.ClickButton(CXYScatter::IDC_TREND);
    ui.AnswerColour(RGB(0, 128, 0));
    dialog.ClickButton(CXYScatter::IDC_COLOUR);
    // The colour chooser must be offered the current data colour, blue, as its starting value.
    EXPECT_EQ(ui.colourRequests, std::vector<COLORREF>{RGB(0, 0, 255)});
    EXPECT_EQ(dialog.Graph()->Curve(0).colour, RGB(0, 128, 0));
    EXPECT_EQ(dialog.Graph()->Curve(1).colour, RGB(0, 128, 0));
}

TEST_F(XYScatterTest, TheReadoutAndTheSymbolSizeFollowTheGraph)
{
    Open({{1, 2}, {2, 3}});
    double x = 1.23456, y = -0.5;
    // The message carries the addresses of two local doubles, so it must be handled before they go
    // out of scope.
    SendMessage(&dialog, WM_GRAPH_MOUSEMOVE, WPARAM(&x), LPARAM(&y));
    EXPECT_EQ(dialog.GetDlgItemText(CXYScatter::IDC_READ_X), QStringLiteral("1.235"));
    EXPECT_EQ(dialog.GetDlgItemText(CXYScatter::IDC_READ_Y), QStringLiteral("-0.500"));
    EXPECT_EQ(dialog.Graph()->m_symbolSize, 3);
    dialog.m_nSymbolSize = 7;
    // Setting the member alone does not reach the graph; this notification, with the control's id,
    // makes the dialog pass the size on.
    SendMessage(&dialog, WM_NUMERIC_CHANGED, CXYScatter::IDC_SIZE, 0);
    EXPECT_EQ(dialog.Graph()->m_symbolSize, 7);
}

TEST_F(XYScatterTest, CopyImagePutsTheGraphOnTheClipboard)
{
    Open({{1, 2}, {2, 3}});
    dialog.Graph()->resize(500, 360);
    dialog.ClickButton(CXYScatter::IDC_COPY);
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(500, 360));
}

TEST_F(XYScatterTest, TheDialogOpensOnTheColumnChoiceNotInTheGraph)
{
    Open({{1, 2}, {2, 3}});
    dialog.show();
    dialog.activateWindow();
    // Keyboard focus is settled only once the window is active, so the dialog is activated before
    // the focus is read.
    QApplication::setActiveWindow(&dialog);
    (void)QTest::qWaitForWindowActive(&dialog);
    EXPECT_EQ(QApplication::focusWidget(), dialog.GetDlgItem(CXYScatter::IDC_X_PARAM));
}

} // namespace
