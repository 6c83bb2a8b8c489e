// The cable results view's measurements and text exports, on sweeps filled by hand so
// that every expected cell can be read off the fixture.
#include "CableResultsFixture.h"
#include "FileSizeLimit.h"

#include "platform/CFormat.h"
#include "views/MeasureWindow.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

using namespace cabletest;

namespace {

// Sample k of sweep s of trace i: i + 10 s + k / 1000.
float Sample(int trace, int sweep, int k)
{
    // The sum is made in double and narrowed to float once. Trace 2, sweep 1, sample 500 gives 2 +
    // 10 + 0.5 = 12.5, so a wrong trace, sweep or sample shows up in the cell.
    return float(trace + 10 * sweep + k / 1000.0);
}

// The fill helpers write sweeps straight into the data without a run, then call Stopped so that
// the view counts them as complete. TimeAt and IndexAt work out separately what a cursor should
// read, from the frame's own geometry, so the tests don't depend on a fixed window layout.
class CableMeasureTest : public CableResultsTest {
protected:
    // Two stopped voltage-time sweeps of 1001 samples.
    void FillTimeSweeps()
    {
        for (int i = 0; i < CCableData::kTraces; ++i) {
            CDatTrace& trace = *Data().Trace(i);
            trace.ClearSweeps();
            for (int s = 0; s < 2; ++s) {
                // Samples are appended from here on, so the new sweep must start empty for sample
                // k to land at index k.
                trace.AddSweep(1001);
                for (int k = 0; k <= 1000; ++k)
                    trace.m_sweeps.back().push_back(Sample(i, s, k));
            }
        }
        Stopped(2);
    }

    // Distance sweeps whose point k holds base + k.
    void FillDistanceSweeps(int points, std::initializer_list<float> bases)
    {
        SetMode(CCableData::kDistanceMode);
        // 99 points stand for a symmetric cable, from minus the length to plus the length. Any
        // other count is laid out from 0 to the length.
        Data().m_symmetric = points == 99 ? 1 : 0;
        // Sweeps are added to those already in the trace. A test that fills twice must call
        // ClearSweeps in between, or the count given to Stopped below will be less than the number
        // of sweeps held.
        for (float base : bases) {
            Data().m_auxTrace.AddSweep(unsigned(points));
            for (int k = 0; k < points; ++k)
                Data().m_auxTrace.m_sweeps.back().push_back(base + float(k));
        }
        Stopped(int(bases.size()));
    }

    void Stopped(int sweeps)
    {
        // The run state and the count are set before the controls are updated, so that the update
        // finds the finished state.
        RunState = RUN_STOPPED;
        view.m_nCompletedSweeps = sweeps;
        view.UpdateSweepControls();
    }

    // The time a cursor's line at x measures, and the sample it reads.
    double TimeAt(int x) { return (x - view.m_rcFrame.left) * 100.0 / view.m_rcFrame.Width(); }
    // The frame spans 100 ms and samples lie 0.1 ms apart, hence 1001 of them. A cursor at 33.37
    // ms gives 333.7 and so sample 334: the nearest one, not the one before.
    int IndexAt(int x) { return int(std::lround(TimeAt(x) / 0.1)); }
    int Left() { return view.m_rcFrame.left; }
    int Width() { return view.m_rcFrame.Width(); }
};

TEST_F(CableMeasureTest, HeadingsFollowTheDisplay)
{
    const QStringList all{"Sweep", "Time (ms)", "E1 (mV)", "E2 (mV)", "E3 (mV)", "E4 (mV)", "E5 (mV)", "Stim (nA)"};
    EXPECT_EQ(view.GetMeasureHeadings(), all);
    Data().m_oneElectrode = 1;
    EXPECT_EQ(view.GetMeasureHeadings(), (QStringList{"Sweep", "Time (ms)", "E1 (mV)", "Stim (nA)"}));
    // One electrode is still set here, and the distance headings must come out the same
    // regardless.
    SetMode(CCableData::kDistanceMode);
    EXPECT_EQ(view.GetMeasureHeadings(), (QStringList{"Sweep", "Distance (mm)", "Voltage (mV)"}));
}

TEST_F(CableMeasureTest, NoMeasurementBeforeASweepIsComplete)
{
    AddCursor(Left() + 10);
    ui.ExpectMessage(QStringLiteral("You need at least one completed sweep of data to make a measurement."));
    const std::vector<QStringList> rows = view.GetMeasurements();
    // The refusal is one empty row, not an empty list, so a caller can't take the size alone as a
    // sign of data.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].isEmpty());
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONEXCLAMATION));
}

TEST_F(CableMeasureTest, OneCursorGivesARowPerSweepWithHiddenTracesEmpty)
{
    FillTimeSweeps();
    // Index 2 is E3. Its cell stays in the row as an empty string, so the later columns keep their
    // places under the headings.
    Data().m_electrodeOn[2] = 0;
    const int x = Left() + Width() / 3;
    AddCursor(x);
    const int k = IndexAt(x);
    const std::vector<QStringList> rows = view.GetMeasurements();
    ASSERT_EQ(rows.size(), 2u);
    for (int s = 0; s < 2; ++s) {
        QStringList expected{QString::number(s + 1), FormatC("%lf", TimeAt(x))};
        for (int i = 0; i < CCableData::kTraces; ++i)
            expected << (i == 2 ? QString() : FormatC("%f", double(Sample(i, s, k))));
        EXPECT_EQ(rows[size_t(s)], expected);
    }
}

TEST_F(CableMeasureTest, TwoCursorsGiveRedBlueAndTheirDifference)
{
    FillTimeSweeps();
    Data().m_electrodeOn[2] = 0;
    const int red = Left() + Width() / 4;
    const int blue = Left() + Width() / 2;
    // The first cursor added is the red one and the second the blue one, so the order of these two
    // calls decides the sign of the difference.
    AddCursor(red);
    AddCursor(blue);
    const std::vector<QStringList> rows = view.GetMeasurements();
    // Two sweeps with three rows each: red, blue, then red minus blue.
    ASSERT_EQ(rows.size(), 6u);
    const std::vector<QString> labels{"1 red", "1 blue", "1 red-blue", "2 red", "2 blue", "2 red-blue"};
    for (size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(rows[r][0], labels[r]);
    QStringList redRow{"1 red", FormatC("%lf", TimeAt(red))};
    // Both times are narrowed to float before the subtraction, and the expected text has to repeat
    // that to agree in its last digit. At a quarter and a half of the frame the result is about 25
    // - 50 = -25.
    QStringList diff{"1 red-blue", FormatC("%.5g", double(float(TimeAt(red)) - float(TimeAt(blue))))};
    for (int i = 0; i < CCableData::kTraces; ++i) {
        const float a = Sample(i, 0, IndexAt(red));
        const float b = Sample(i, 0, IndexAt(blue));
        redRow << (i == 2 ? QString() : FormatC("%.5g", double(a)));
        diff << (i == 2 ? QString() : FormatC("%.5g", double(a - b)));
    }
    EXPECT_EQ(rows[0], redRow);
    EXPECT_EQ(rows[2], diff);

    // Only the differences; then only the highlighted sweep.
    view.OnMeasure();
    // The differences option lives in the measure window, so the window has to be open before it
    // can be set.
    ASSERT_NE(view.MeasureWindow(), nullptr);
    view.MeasureWindow()->m_bDifferencesOnly = 1;
    std::vector<QStringList> only = view.GetMeasurements();
    ASSERT_EQ(only.size(), 2u);
    EXPECT_EQ(only[0], diff);
    EXPECT_EQ(only[1][0], QStringLiteral("2 red-blue"));
    view.MeasureWindow()->m_bDifferencesOnly = 0;
    // SelectSweep counts from 0 while the labels count from 1, so this highlights the sweep
    // labelled 2.
    view.SelectSweep(1);
    only = view.GetMeasurements();
    ASSERT_EQ(only.size(), 3u);
    EXPECT_EQ(only[0][0], QStringLiteral("2 red"));
    EXPECT_EQ(only[2][0], QStringLiteral("2 red-blue"));
    view.CloseMeasureWindow();
}

TEST_F(CableMeasureTest, OneElectrodeMeasuresE1AndTheStimulusInFullFormat)
{
    FillTimeSweeps();
    Data().m_oneElectrode = 1;
    const int x = Left() + Width() / 5;
    AddCursor(x);
    AddCursor(x + 7);
    const std::vector<QStringList> rows = view.GetMeasurements();
    ASSERT_EQ(rows.size(), 6u);
    const int k = IndexAt(x);
    // Trace 0 is E1 and trace 5 the stimulus. Even with two cursors the values are written with %f
    // here, where the display of all electrodes uses %.5g.
    EXPECT_EQ(rows[0], (QStringList{"1 red", FormatC("%lf", TimeAt(x)), FormatC("%f", double(Sample(0, 0, k))),
                                    FormatC("%f", double(Sample(5, 0, k)))}));
}

TEST_F(CableMeasureTest, DistanceCursorsReadTheSweepPointAndAreHeldToItsEnds)
{
    FillDistanceSweeps(99, {0.0f, 100.0f});
    // The first argument is in pixels from the frame's left edge, the second is the number of
    // points. The result is held between 0 and the last point.
    EXPECT_EQ(view.DistancePointAt(Width(), 99), 98);
    EXPECT_EQ(view.DistancePointAt(Width() + 40, 99), 98);
    EXPECT_EQ(view.DistancePointAt(-40, 99), 0);
    EXPECT_EQ(view.DistancePointAt(Width(), 50), 49) << "a shorter sweep gives its own last point";
    AddCursor(Left() + Width() + 30); // beyond the right edge
    std::vector<QStringList> rows = view.GetMeasurements();
    ASSERT_EQ(rows.size(), 2u);
    const double length = Data().m_cableLength;
    // The position itself is not held to the cable's ends, only the point read is. With a length
    // of 5 and a frame 600 wide, 30 pixels beyond the edge give 10 * 630 / 600 - 5 = 5.5 mm, while
    // the voltage is still that of point 98.
    const double d = 2 * length * (Width() + 30) / Width() - length;
    EXPECT_EQ(rows[0], (QStringList{"1", FormatC("%lf", d), FormatC("%f", 98.0)}));
    EXPECT_EQ(rows[1], (QStringList{"2", FormatC("%lf", d), FormatC("%f", 198.0)}));

    AddCursor(Left() - 50); // the blue one, left of the scope
    rows = view.GetMeasurements();
    ASSERT_EQ(rows.size(), 6u);
    // Left of the frame the blue cursor reads point 0, which makes the voltage difference below 98
    // - 0.
    EXPECT_EQ(rows[1][2], FormatC("%f", 0.0));
    EXPECT_EQ(rows[2],
              (QStringList{"1 red-blue", FormatC("%.5g", double(float(d) - float(2 * length * -50 / Width() - length))),
                           FormatC("%.5g", 98.0)}));
}

TEST_F(CableMeasureTest, DistanceTextHasFiftyOrNinetyNineLines)
{
    Data().m_cableLength = 5.0;
    FillDistanceSweeps(50, {0.0f, 1.0f, 2.0f});
    // The third sweep is shorter: its missing points read 0.
    Data().m_auxTrace.m_sweeps[2].resize(10);
    QStringList lines = view.DistanceText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 52); // heading, 50 points, nothing after the last newline
    EXPECT_EQ(lines[0], QStringLiteral("mm\tSwp 1 (mV)\tSwp 2 (mV)\tSwp 3 (mV)"));
    EXPECT_EQ(lines[1], QStringLiteral("0\t0.000000\t1.000000\t2.000000"));
    EXPECT_EQ(lines[2], QStringLiteral("0.102041\t1.000000\t2.000000\t3.000000")); // 5 / 49
    // This is point 49, the last. The third sweep now ends at point 9, so its column reads 0
    // instead of 51.
    EXPECT_EQ(lines[50], QStringLiteral("5\t49.000000\t50.000000\t0.000000"));
    EXPECT_TRUE(lines[51].isEmpty());

    // Without this the 99-point sweep would become a fourth column beside the three old ones.
    Data().m_auxTrace.ClearSweeps();
    FillDistanceSweeps(99, {0.0f});
    lines = view.DistanceText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 101);
    EXPECT_EQ(lines[0], QStringLiteral("mm\tSwp 1 (mV)"));
    EXPECT_EQ(lines[1], QStringLiteral("-5\t0.000000"));
    EXPECT_EQ(lines[2], QStringLiteral("-4.89796\t1.000000")); // -5 + 10 / 98
    // Point 49 is the middle of 99: -5 + 10 * 49 / 98 = 0.
    EXPECT_EQ(lines[50], QStringLiteral("0\t49.000000"));
    EXPECT_EQ(lines[99], QStringLiteral("5\t98.000000"));
}

TEST_F(CableMeasureTest, CopyAndSaveGiveTheDisplaysTextOrSayThereIsNone)
{
    SetMode(CCableData::kDistanceMode);
    view.OnCopyResultsText();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("No visible data\n"));
    ui.ExpectMessage(QStringLiteral("No visible data\n"));
    view.OnSaveResultsText();

    FillDistanceSweeps(50, {0.0f});
    view.OnCopyButton(CCableResults::ID_MENU_COPY_TEXT);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), view.DistanceText());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("profile.txt"));
    ui.AnswerFile(path);
    view.OnCopyButton(CCableResults::ID_MENU_SAVE_TEXT);
    // One request in all: the earlier save, with nothing to write, showed its message and asked
    // for no file.
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    EXPECT_EQ(ui.fileRequests[0].title, QStringLiteral("Save data as text"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), view.DistanceText());
}

TEST_F(CableMeasureTest, SavingTheTextOnAFullDiskKeepsTheOldFile)
{
    QTemporaryDir dir;
    for (const bool large : {false, true}) {
        // Each pass starts from an empty trace, since the fill adds to what is there.
        Data().m_auxTrace.ClearSweeps();
        FillDistanceSweeps(large ? 1500 : 10, {0.0f, 1.0f});
        testsupport::ExpectFullDiskKeepsOldFile(dir.path(), QStringLiteral("profile.txt"), large, true,
                                                [this](const QString&) {
                                                    view.OnSaveResultsText();
                                                    return testsupport::kNoResult;
                                                });
    }
}

TEST_F(CableMeasureTest, TimeTextCoversTheWindowWithHiddenTracesEmpty)
{
    CCableData& d = Data();
    d.m_electrodeOn[1] = 0;
    // The stimulus is hidden through its axis, whereas E2 above is hidden through its electrode
    // switch. Both must give empty cells.
    d.m_axes[CCableData::kStimAxis].m_bVisible = 0;
    // At 0.1 ms a sample, the window from 0.1 to 0.3 takes in samples 1 to 3, both ends included.
    d.m_dWindowStart = 0.1;
    d.m_dWindowEnd = 0.3;
    for (int i = 0; i < CCableData::kTraces; ++i) {
        CDatTrace& trace = *d.Trace(i);
        for (int s = 0; s < 2; ++s) {
            trace.AddSweep(6);
            // The second sweep stops at sample 2, inside the window, so its text must end at 0.2
            // ms.
            for (int k = 0; k < (s == 0 ? 6 : 3); ++k)
                trace.m_sweeps.back().push_back(float(i + s * 10 + k));
        }
    }
    Stopped(2);
    // The headings keep the hidden traces' names, and every row ends in a tab. A cell is trace +
    // 10 * sweep + sample: E1 in the second sweep at 0.1 ms is 0 + 10 + 1 = 11.
    const QString expected = QStringLiteral("Time (ms)\tE1 (mV)\tE2 (mV)\tE3 (mV)\tE4 (mV)\tE5 (mV)\tStim (nA)\t\n"
                                            "Sweep: 1\n"
                                            "0.100000\t1.000000\t\t3.000000\t4.000000\t5.000000\t\t\n"
                                            "0.200000\t2.000000\t\t4.000000\t5.000000\t6.000000\t\t\n"
                                            "0.300000\t3.000000\t\t5.000000\t6.000000\t7.000000\t\t\n"
                                            "Sweep: 2\n"
                                            "0.100000\t11.000000\t\t13.000000\t14.000000\t15.000000\t\t\n"
                                            "0.200000\t12.000000\t\t14.000000\t15.000000\t16.000000\t\t\n");
    EXPECT_EQ(view.TimeTracesText(), expected);
    view.OnCopyResultsText();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
}

TEST_F(CableMeasureTest, DraggingADistanceSweepMovesTheDistanceScaleWithTheMouse)
{
    FillDistanceSweeps(99, {0.0f});
    // A flat sweep lies at the same height across the whole frame, so the press below hits it
    // whichever point is under the mouse.
    std::fill(Data().m_auxTrace.m_sweeps[0].begin(), Data().m_auxTrace.m_sweeps[0].end(), 2.5f);
    CVertAxis& axis = Data().m_extraAxis;
    ASSERT_DOUBLE_EQ(axis.m_dBottom, 0.0);
    ASSERT_DOUBLE_EQ(axis.m_dTop, 5.0);
    const double ppu = axis.m_dPixelsPerUnit;
    ASSERT_GT(ppu, 0.0);
    const QPoint on(Left() + Width() / 3, view.m_rcFrame.top + axis.ValueToPixel(2.5f));
    viewtest::Drag(&view, on, on + QPoint(0, 40));
    // 40 pixels down: the scale rises by the value of 40 pixels, so the sweep sits lower.
    EXPECT_NEAR(axis.m_dBottom, 40 / ppu, 1e-5);
    // Top and bottom move by the same amount, so the span stays 5. At 100 pixels per unit, 40
    // pixels would turn 0 to 5 into 0.4 to 5.4.
    EXPECT_NEAR(axis.m_dTop, 5.0 + 40 / ppu, 1e-5);
    // A press beside the sweep drags nothing. It starts the band of a selection, whose
    // loop takes the posted moves.
    viewtest::PostDrag(&view, on + QPoint(0, 80));
    // The sweep now lies 40 pixels below its first place and this press 30 above it, so they are
    // 70 pixels apart.
    viewtest::Press(&view, on + QPoint(0, -30));
    QCoreApplication::processEvents();
    EXPECT_NEAR(axis.m_dBottom, 40 / ppu, 1e-5);
}

TEST_F(CableMeasureTest, DistanceAutoscaleSeesEveryPointOfEverySweep)
{
    FillDistanceSweeps(99, {0.0f, 0.0f});
    CDatTrace::Sweep& first = Data().m_auxTrace.m_sweeps[0];
    CDatTrace::Sweep& second = Data().m_auxTrace.m_sweeps[1];
    std::fill(first.begin(), first.end(), 1.0f);
    std::fill(second.begin(), second.end(), 1.0f);
    first[98] = -7.5f;   // the last point of a symmetric sweep
    second[60] = 12.25f; // beyond the first 51 points
    // Comparisons with a NaN are false, so a range that took it in could lose its true ends. It
    // must leave no mark on the result.
    second[3] = std::numeric_limits<float>::quiet_NaN();
    view.GetAxisDataRange(-1);
    // The top comes from the second sweep and the bottom from the first, so neither sweep alone
    // would give this range. Both values are exact in float, which allows the strict comparison.
    EXPECT_DOUBLE_EQ(Data().m_extraAxis.m_dTop, 12.25);
    EXPECT_DOUBLE_EQ(Data().m_extraAxis.m_dBottom, -7.5);
}

} // namespace
