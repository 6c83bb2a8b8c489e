// The record of dwell times in order of occurrence, its texts, the openings of the Vantrell
// export with their flickers and its bytes against a hand-written layout, and the record
// viewer's trace and paging.
#include "WidgetDriving.h"
#include "modelbase/BaseTestSupport.h"

#include "graphs/GraphCopyButton.h"
#include "models/patch/PatchExports.h"
#include "models/patch/PatchViewData.h"
#include "platform/Controls.h"

#include <QBuffer>
#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

using namespace basetest;

// ---- The record ----

struct RecordCase {
    const char* name;
    std::vector<double> open;
    std::vector<double> closed;
    bool firstOpen;
    std::vector<double> expected;
};

TEST(PatchRecord, InterleavesTheListsFromTheLevelOfState1)
{
    const RecordCase cases[] = {
        {"shut first, ended shut", {2, 4}, {1, 3, 5}, false, {1, 2, 3, 4, 5}},
        {"shut first, ended open", {2, 4}, {1, 3}, false, {1, 2, 3, 4}},
        {"open first, ended open", {1, 3, 5}, {2, 4}, true, {1, 2, 3, 4, 5}},
        {"open first, ended shut", {1, 3}, {2, 4}, true, {1, 2, 3, 4}},
        {"empty", {}, {}, false, {}},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PatchRecord r = BuildPatchRecord(c.open, c.closed, c.firstOpen);
        EXPECT_EQ(r.durations, c.expected);
        for (size_t i = 0; i < r.durations.size(); ++i)
            EXPECT_EQ(r.IsOpen(i), (i % 2 == 0) == c.firstOpen);
    }
}

TEST(PatchRecord, TheTextsHaveALineForEveryDwell)
{
    const PatchRecord r = BuildPatchRecord(std::vector<double>{0.5}, std::vector<double>{1.25, 2}, false);
    EXPECT_EQ(FormatRecordText(r), QStringLiteral("0\t1.250000\n1\t0.500000\n0\t2.000000\n"));
    EXPECT_EQ(FormatOpenShutTimes(std::vector<double>{0.5}, std::vector<double>{1.25, 2}),
              QStringLiteral("Closed duration (ms)\tOpen duration (ms)\r\n1.250000\t0.500000\r\n2.000000\t\r\n"));
    // A run that began open has an opening more: it is copied too.
    EXPECT_EQ(FormatOpenShutTimes(std::vector<double>{1, 3}, std::vector<double>{2}),
              QStringLiteral("Closed duration (ms)\tOpen duration (ms)\r\n2.000000\t1.000000\r\n\t3.000000\r\n"));
}

// ---- The openings ----

TEST(PatchOpenings, SamplesRoundToTheNearestAndFlickersAreJoinedOrDropped)
{
    // 0.004 ms shut then 0.5 ms open at 0.01 ms: samples 0 to 50.
    PatchOpenings o =
        BuildOpenings(BuildPatchRecord(std::vector<double>{0.5}, std::vector<double>{0.004}, false), 0.01);
    ASSERT_EQ(o.intervals.size(), 1u);
    EXPECT_EQ(o.intervals[0], (std::pair<std::int64_t, std::int64_t>{0, 50}));
    // A shut time under half a sample joins two openings: one off-flicker.
    o = BuildOpenings(BuildPatchRecord(std::vector<double>{0.1, 0.2}, std::vector<double>{0.1, 0.004}, false), 0.01);
    ASSERT_EQ(o.intervals.size(), 1u);
    EXPECT_EQ(o.intervals[0], (std::pair<std::int64_t, std::int64_t>{10, 40}));
    EXPECT_EQ(o.offFlickers, 1);
    // An opening under half a sample that touches nothing is dropped: one on-flicker.
    o = BuildOpenings(BuildPatchRecord(std::vector<double>{0.1, 0.004}, std::vector<double>{0.1, 0.1}, false), 0.01);
    ASSERT_EQ(o.intervals.size(), 1u);
    EXPECT_EQ(o.onFlickers, 1);
    EXPECT_EQ(FlickerMessage(o), QStringLiteral("There were 0 off-flickers and 1 on-flickers that have been "
                                                "ignored.\r\nIf this number is too high, increase the sample rate "
                                                "(Options: Speed)."));
    // A run that began open: its first opening starts at sample 0, never past the shut list.
    o = BuildOpenings(BuildPatchRecord(std::vector<double>{0.2, 0.3}, std::vector<double>{0.1}, true), 0.01);
    ASSERT_EQ(o.intervals.size(), 2u);
    EXPECT_EQ(o.intervals[0], (std::pair<std::int64_t, std::int64_t>{0, 20}));
    EXPECT_EQ(o.intervals[1], (std::pair<std::int64_t, std::int64_t>{30, 60}));
}

TEST(PatchOpenings, ARunWhosePositionsPassTheFile32BitsIsRefused)
{
    const PatchOpenings o =
        BuildOpenings(BuildPatchRecord(std::vector<double>{0.5}, std::vector<double>{0.5}, false), 0.01);
    EXPECT_TRUE(PatchVantrellRefusal(o, 1.0, 0.01).isEmpty());
    // 5e5 ms at 1e-6 ms a sample: 5e11 samples.
    const PatchOpenings huge =
        BuildOpenings(BuildPatchRecord(std::vector<double>{1.0}, std::vector<double>{5e5}, false), 1e-6);
    EXPECT_FALSE(PatchVantrellRefusal(huge, 5e5 + 1.0, 1e-6).isEmpty());
    EXPECT_FALSE(PatchVantrellRefusal(PatchOpenings{}, 1.0, 0.01).isEmpty());
}

TEST(PatchVantrell, TheFileFollowsTheLayoutByteForByte)
{
    const PatchOpenings o =
        BuildOpenings(BuildPatchRecord(std::vector<double>{0.5}, std::vector<double>{0.004}, false), 0.01);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(WritePatchVantrell(buffer, o, 0.504, 0.01, QDate(2024, 3, 6)));
    const QByteArray bytes = buffer.data();
    // Code 39, the interval 0.01, one channel, the array {0, 50 + 10}, "start FltTail", "".
    const QByteArray head =
        Hex("27 00  7B 14 AE 47 E1 7A 84 3F  01 00 00 00  02 00  00 00 00 00  3C 00 00 00"
            "FF FE FF 0D  73 00 74 00 61 00 72 00 74 00 20 00 46 00 6C 00 74 00 54 00 61 00 69 00 6C 00"
            "FF FE FF 00");
    EXPECT_EQ(bytes.left(head.size()).toHex(' '), head.toHex(' '));
    const QString comment = QStringLiteral(
        "Wednesday, March 06, 2024\r\n: File: Saved from Axonetta\r\nPatch model channel conductance\r\n\r\n");
    const int commentBytes = 4 + 2 * int(comment.size());
    // Then 44 bytes of window, 128 channel records of 44, 578 bytes of display settings.
    const qsizetype conductance = head.size() + commentBytes + 44 + 128 * 44 + 578;
    const QByteArray record = Hex("00  01 00 00 00  FF FF FF FF  FF FE FF 00"
                                  "FF FE FF 0B  43 00 6F 00 6E 00 64 00 75 00 63 00 74 00 61 00 6E 00 63 00 65 00"
                                  "01 00 00 00  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                                  "9A 99 99 99 99 99 B9 3F  01 00 00 00"
                                  "00 00 00 00  32 00 00 00  00 00 00 00  00 00 80 3F 00 00 80 3F 00 00 80 3F"
                                  "FF FE FF 00  00 00 00 00"
                                  "00 00 00 00  00 00 00 00");
    EXPECT_EQ(bytes.mid(conductance, record.size()).toHex(' '), record.toHex(' '));
    // 998 empty records of 57 bytes, four zeros and the guard string.
    const QByteArray tail = Hex("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                                "FF FE FF 0C  67 00 75 00 61 00 72 00 64 00 20 00 73 00 74 00 72 00 69 00 6E 00 67 00");
    EXPECT_EQ(bytes.size(), conductance + record.size() + 998 * 57 + tail.size());
    EXPECT_EQ(bytes.right(tail.size()).toHex(' '), tail.toHex(' '));
}

// ---- The record viewer ----

TEST(RecordViewer, TheTraceRunsLineByLineWithItsTransitions)
{
    // 10 ms per division: 50 ms a line over a band 100 pixels wide, 0.5 ms a pixel.
    RecordPageLayout layout;
    layout.band = QRect(100, 0, 100, 200);
    layout.upper = {10, 50, 90, 130, 170};
    layout.lower = {30, 70, 110, 150, 190};
    const PatchRecord r = BuildPatchRecord(std::vector<double>{20}, std::vector<double>{10, 80}, false);
    const std::vector<double> ends{10, 30, 110};
    const std::vector<QLine> expected = {
        {100, 30, 120, 30},   {120, 10, 120, 30},  // shut 10 ms, then the opening
        {120, 10, 160, 10},   {160, 10, 160, 30},  // open 20 ms
        {160, 30, 200, 30},                        // shut 80 ms: 40 pixels here ...
        {100, 70, 200, 70},                        // ... 100 on the next line, at the same level
        {100, 110, 120, 110}, {120, 90, 120, 110}, // ... and the last 20
    };
    EXPECT_EQ(RecordPageLines(r, ends, 0.0, 10.0, layout), expected);
    // From 25 ms: the opening's last 5 ms first.
    const std::vector<QLine> later = RecordPageLines(r, ends, 25.0, 10.0, layout);
    ASSERT_FALSE(later.empty());
    EXPECT_EQ(later[0], QLine(100, 10, 110, 10));
    // Past the end, and on a band without width, nothing.
    EXPECT_TRUE(RecordPageLines(r, ends, 110.0, 10.0, layout).empty());
    layout.band.setWidth(0);
    EXPECT_TRUE(RecordPageLines(r, ends, 0.0, 10.0, layout).empty());
}

class RecordViewerTest : public BaseTest {
protected:
    RecordViewerTest()
    {
        std::vector<double> open(100, 1.0);
        std::vector<double> closed(100, 9.0);
        dlg = std::make_unique<CPatchViewData>(BuildPatchRecord(open, closed, false)); // 1000 ms
        dlg->InitDialog();
        ShowActive(dlg.get());
    }
    QString LineStart(int i) { return GetDlgItemAs<QLabel>(dlg.get(), CPatchViewData::IDC_LINE_START1 + i)->text(); }
    int Scroll() { return GetDlgItemAs<QScrollBar>(dlg.get(), CPatchViewData::IDC_SCROLL)->sliderPosition(); }

    std::unique_ptr<CPatchViewData> dlg;
};

TEST_F(RecordViewerTest, PagingMovesByLinesAndPagesAndStopsAtTheStart)
{
    EXPECT_EQ(LineStart(0), QStringLiteral("0"));
    EXPECT_EQ(LineStart(4), QStringLiteral("200"));
    dlg->ClickButton(CPatchViewData::IDC_NEXT_LINE);
    EXPECT_EQ(dlg->m_dViewStart, 50.0);
    EXPECT_EQ(LineStart(1), QStringLiteral("100"));
    EXPECT_EQ(Scroll(), 500); // 50 of 1000 ms
    dlg->OnScroll(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(dlg->m_dViewStart, 300.0);
    dlg->OnScroll(QAbstractSlider::SliderPageStepSub);
    dlg->OnScroll(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(dlg->m_dViewStart, 0.0);
    EXPECT_EQ(Scroll(), 0);
    dlg->OnThumbReleased(5000);
    EXPECT_EQ(dlg->m_dViewStart, 450.0); // half of 1000 ms, less a line
    dlg->ClickButton(CPatchViewData::IDC_BEGINNING);
    EXPECT_EQ(dlg->m_dViewStart, 0.0);
}

TEST_F(RecordViewerTest, TheScaleEditChangesTheLineLengthAndRefusesOutOfRange)
{
    auto* edit = GetDlgItemAs<QLineEdit>(dlg.get(), CPatchViewData::IDC_MS_PER_DIVISION);
    EXPECT_EQ(edit->text(), QStringLiteral("10"));
    TypeAndLeave(edit, QStringLiteral("20"));
    EXPECT_EQ(dlg->LineLength(), 100.0);
    EXPECT_EQ(LineStart(2), QStringLiteral("200"));
    ui.ExpectMessage(QStringLiteral("Please enter a number between 1 and 10000."));
    TypeAndLeave(edit, QStringLiteral("0.5"));
    EXPECT_EQ(dlg->m_dMsPerDivision, 20.0);
    EXPECT_EQ(edit->text(), QStringLiteral("20"));
}

TEST_F(RecordViewerTest, CopyTextPutsTheRecordOnTheClipboardAndTheTraceIsDrawnInBlue)
{
    dlg->OnCopyCommand(ID_GRAPH_COPY_TEXT);
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("0\t9.000000\n1\t1.000000\n0\t9.000000\n")));
    EXPECT_EQ(text.count(QLatin1Char('\n')), 200);
    const QImage shot = dlg->grab().toImage();
    const std::vector<QLine> lines = RecordPageLines(dlg->Record(), dlg->Ends(), 0.0, 10.0, dlg->Layout());
    ASSERT_FALSE(lines.empty());
    const QPoint mid = (lines[0].p1() + lines[0].p2()) / 2;
    EXPECT_EQ(shot.pixelColor(mid * shot.devicePixelRatio()), QColor(0, 0, 255));
}

} // namespace
