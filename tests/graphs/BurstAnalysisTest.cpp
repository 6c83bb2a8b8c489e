// Burst analysis on a record worked out by hand, its boundaries, the records that have
// nothing to average, the limit box, and the copied text with its tabs.
#include "graphs/BurstAnalysis.h"

#include "WidgetDriving.h"
#include "platform/Controls.h"
#include "platform/ScriptedUi.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Limit 2: closed times 5 and 3 separate bursts, 4 is the last boundary, and 2 itself is
// a boundary for the first and last search but a gap inside a burst in the count.
const std::vector<double> kClosed{5, 0.5, 1, 3, 0.2, 2, 4, 0.1};
// Opening i follows closed time i, so the opening of 1.0 comes after the closed time of 5. The
// eight openings add up to 10.8, and their mean is the 1.35 passed to the analysis.
const std::vector<double> kOpen{1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7};

TEST(AnalyseBursts, TheWorkedRecord)
{
    BurstResults r;
    ASSERT_TRUE(AnalyseBursts(kOpen, kClosed, 2.0, 1.35, r));
    // Boundaries 0 and 6; bursts after 5 and 3; gaps 0.5, 1, 0.2 and 2 inside bursts.
    EXPECT_EQ(r.burstCount, 2);
    // The closed times that start the two bursts count, 5 and 3; the 4 that ends the last burst
    // does not.
    EXPECT_DOUBLE_EQ(r.meanInterBurstDuration, 8.0 / 2);
    // Openings 0 to 5 lie between the boundaries and add up to 7.5. With the 3.7 of gaps inside
    // the bursts that makes 11.2, or 5.6 for each burst.
    EXPECT_DOUBLE_EQ(r.meanBurstDuration, (1.0 + 1.1 + 1.2 + 1.3 + 1.4 + 1.5 + 0.5 + 1 + 0.2 + 2) / 2);
    EXPECT_DOUBLE_EQ(r.meanIntraBurstGap, 3.7 / 4);
    EXPECT_DOUBLE_EQ(r.meanOpeningsPerBurst, 8.0 / 2); // all openings of the record
    EXPECT_DOUBLE_EQ(r.meanOpenTimePerBurst, 4.0 * 1.35);
}

TEST(AnalyseBursts, BoundariesAndRecordsWithoutBursts)
{
    BurstResults r;
    // The first boundary need not be the first closed time.
    ASSERT_TRUE(AnalyseBursts(std::vector<double>{1, 1, 1, 1}, std::vector<double>{0.5, 3, 0.4, 6}, 2.0, 1.0, r));
    // The boundaries are the 3 and the 6. The 0.5 before the first is ignored, which leaves 0.4 as
    // the only gap inside the burst.
    EXPECT_EQ(r.burstCount, 1);
    EXPECT_DOUBLE_EQ(r.meanIntraBurstGap, 0.4);
    // One boundary: nothing between, so nothing to average.
    ASSERT_TRUE(AnalyseBursts(std::vector<double>{1, 1}, std::vector<double>{0.5, 3}, 2.0, 1.0, r));
    // The call still returns true, since a boundary was found. The count is 0 and the means are
    // NaN, so callers must be ready for both.
    EXPECT_EQ(r.burstCount, 0);
    EXPECT_TRUE(std::isnan(r.meanBurstDuration));
    EXPECT_TRUE(std::isnan(r.meanIntraBurstGap));
    EXPECT_TRUE(std::isnan(r.meanOpenTimePerBurst));

    BurstResults untouched;
    // No closed time reaches the limit of 2, so the call returns false and leaves the results at
    // their initial -1. An empty record ends the same way.
    EXPECT_FALSE(AnalyseBursts(std::vector<double>{1, 1}, std::vector<double>{0.5, 1.9}, 2.0, 1.0, untouched));
    EXPECT_FALSE(AnalyseBursts({}, {}, 2.0, 1.0, untouched));
    EXPECT_EQ(untouched.burstCount, -1.0);
}

TEST(AnalyseBursts, ARecordThatStartsOpenHasOneClosedTimeFewer)
{
    // Three openings, two closed times: only two openings have a closed time before them.
    BurstResults r;
    ASSERT_TRUE(AnalyseBursts(std::vector<double>{1, 2, 3}, std::vector<double>{3, 4}, 2.0, 1.0, r));
    EXPECT_EQ(r.burstCount, 1);
    // The third opening has no closed time paired with it and is left out, giving 2 / 1.
    EXPECT_DOUBLE_EQ(r.meanOpeningsPerBurst, 2.0);
    // Both closed times are boundaries, so the burst holds only the first opening, of length 1,
    // and no gap.
    EXPECT_DOUBLE_EQ(r.meanBurstDuration, 1.0);
}

// Puts the dialog on the worked record above and makes its window active, so that typed keys and
// focus changes reach the limit box as they would for a user.
class BurstDialogTest : public ::testing::Test {
protected:
    BurstDialogTest() : dialog(kOpen, kClosed, 1.35)
    {
        dialog.InitDialog();
        ShowActive(&dialog);
    }
    QString Text(int id) { return dialog.GetDlgItemText(id); }
    QLineEdit* Limit() { return GetDlgItemAs<QLineEdit>(&dialog, CBurstAnalysis::IDC_DEFINITION); }
    bool CopyEnabled() { return dialog.GetDlgItem(CBurstAnalysis::IDC_COPY)->isEnabled(); }
    void TypeLimit(const QString& text)
    {
        Limit()->setFocus();
        // Selecting the old text makes the first key replace it; otherwise the new digits would be
        // added to the old limit.
        Limit()->selectAll();
        QTest::keyClicks(Limit(), text);
        // Return settles the entry: the range check runs on it, not on each key.
        QTest::keyClick(Limit(), Qt::Key_Return);
    }

    ScriptedUi ui;
    CBurstAnalysis dialog;
};

TEST_F(BurstDialogTest, AnalyseShowsTwoDecimalsAndCopiesWhatItShows)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Analyse Open Bursts"));
    EXPECT_EQ(Text(CBurstAnalysis::IDC_DEFINITION), QStringLiteral("2"));
    EXPECT_EQ(Text(CBurstAnalysis::IDC_BURST_COUNT), QString()); // empty until analysed
    dialog.ClickButton(CBurstAnalysis::IDC_ANALYSE);
    EXPECT_EQ(Text(CBurstAnalysis::IDC_OPENINGS), QStringLiteral("4.00"));
    EXPECT_EQ(Text(CBurstAnalysis::IDC_BURST_DURATION), QStringLiteral("5.60"));
    EXPECT_EQ(Text(CBurstAnalysis::IDC_INTER_BURST), QStringLiteral("4.00"));
    // The mean gap is 3.7 / 4 = 0.925, which two decimals show as 0.93.
    EXPECT_EQ(Text(CBurstAnalysis::IDC_INTRA_BURST), QStringLiteral("0.93"));
    EXPECT_EQ(Text(CBurstAnalysis::IDC_OPEN_TIME), QStringLiteral("5.40"));
    EXPECT_EQ(Text(CBurstAnalysis::IDC_BURST_COUNT), QStringLiteral("2.00"));

    dialog.ClickButton(CBurstAnalysis::IDC_COPY);
    // The whole text is compared, including the two tabs after the openings label and the CR LF
    // line ends.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Time units: ms\r\n"
                                                                "Definition: maximum time between bursts:\t2.00\r\n"
                                                                "Mean number of openings per burst:\t\t4.00\r\n"
                                                                "Mean burst duration:\t5.60\r\n"
                                                                "Mean inter-burst duration:\t4.00\r\n"
                                                                "Mean intra-burst duration:\t0.93\r\n"
                                                                "Mean total open time per burst:\t5.40\r\n"
                                                                "Number of bursts detected:\t2.00\r\n"));
}

TEST_F(BurstDialogTest, CopyBeforeAnalysingGivesMinusOnes)
{
    EXPECT_TRUE(CopyEnabled());
    dialog.ClickButton(CBurstAnalysis::IDC_COPY);
    // The six results are still at -1; the limit has its own line and reads 2.00, so it does not
    // add to the count.
    EXPECT_EQ(QApplication::clipboard()->text().count(QStringLiteral("-1.00")), 6);
}

TEST_F(BurstDialogTest, EditingTheLimitResetsTheResultsUntilTheNextAnalysis)
{
    dialog.ClickButton(CBurstAnalysis::IDC_ANALYSE);
    TypeLimit(QStringLiteral("4.5"));
    EXPECT_EQ(dialog.m_dDefinition, 4.5);
    // The old results belong to the old limit, so they go back to -1 and copying is blocked until
    // they are worked out again.
    EXPECT_EQ(dialog.m_results.burstCount, -1.0);
    EXPECT_FALSE(CopyEnabled());
    dialog.ClickButton(CBurstAnalysis::IDC_ANALYSE);
    EXPECT_TRUE(CopyEnabled());
    EXPECT_EQ(Text(CBurstAnalysis::IDC_BURST_COUNT), QStringLiteral("0.00")); // only 5 reaches 4.5
    // A single boundary encloses no burst, so the mean is NaN and appears as n/a, both here and in
    // the copied text.
    EXPECT_EQ(Text(CBurstAnalysis::IDC_BURST_DURATION), QStringLiteral("n/a"));
    dialog.ClickButton(CBurstAnalysis::IDC_COPY);
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("Mean burst duration:\tn/a\r\n")));
}

TEST_F(BurstDialogTest, ALimitOutOfRangeIsRefusedOnlyWhenTheBoxIsLeft)
{
    ui.ExpectMessage(QStringLiteral("Please enter a number between 0.001 and 1e+06."));
    Limit()->setFocus();
    Limit()->selectAll();
    QTest::keyClicks(Limit(), QStringLiteral("0.0005")); // "0.000" on the way is no refusal
    // The value is already below the minimum of 0.001 here, yet no message may appear before the
    // entry is finished.
    EXPECT_TRUE(ui.messages.empty());
    QTest::keyClick(Limit(), Qt::Key_Return);
    EXPECT_EQ(ui.messages.size(), 1u);
    // The refusal keeps the limit in force and puts its text back in the box.
    EXPECT_EQ(dialog.m_dDefinition, 2.0);
    EXPECT_EQ(Text(CBurstAnalysis::IDC_DEFINITION), QStringLiteral("2"));
}

TEST_F(BurstDialogTest, NoBurstsIsSaidAndChangesNothing)
{
    // The longest closed time is 5, so a limit of 10 leaves no boundary at all. That brings the
    // message, whereas 4.5 still finds one boundary and gives a count of 0.
    TypeLimit(QStringLiteral("10"));
    ui.ExpectMessage(QStringLiteral("There are no bursts in the data with this definition."));
    dialog.ClickButton(CBurstAnalysis::IDC_ANALYSE);
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(dialog.m_results.burstCount, -1.0);
    // Typing the limit disabled copying, and an analysis that finds nothing does not enable it
    // again.
    EXPECT_FALSE(CopyEnabled());
}

TEST(BurstDialog, AnEmptyRecordHasNoBursts)
{
    ScriptedUi ui;
    const std::vector<double> none;
    // With no openings there is no mean open time either, so 0 is passed. The analysis must end in
    // the message without reading an element.
    CBurstAnalysis dialog(none, none, 0.0);
    dialog.InitDialog();
    ui.ExpectMessage(QStringLiteral("There are no bursts in the data with this definition."));
    dialog.ClickButton(CBurstAnalysis::IDC_ANALYSE);
}

} // namespace
