// The Goldman results view: the run state under Pause and Measure, the measurement
// headings and rows, the text report, the typed range and the drawing's guards.
#include "FileSizeLimit.h"
#include "GoldmanViewTestSupport.h"

#include "graphs/MeasureGrid.h"
#include "platform/Gdi.h"
#include "scope/DatumLine.h"
#include "views/MeasureWindow.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>

using namespace goldmantest;

namespace {

class GoldmanResultsTest : public GoldmanViewTest {
protected:
    void AddCursorAt(int x, COLORREF colour)
    {
        auto cursor = std::make_unique<CMeasureCursor>();
        cursor->x = x;
        cursor->colour = colour;
        results->m_measureCursors.Add(std::move(cursor));
    }
    // Histories whose value i is base + i, so that an index reads back as its value.
    void NumberHistories()
    {
        for (int i = 0; i < CGoldmanData::kHistoryLength; ++i) {
            Data().m_VmHistory[size_t(i)] = float(i);
            Data().m_noiseHistory[size_t(i)] = 1000.0f; // never measured
            Data().m_ENaHistory[size_t(i)] = float(2000 + i);
            Data().m_EKHistory[size_t(i)] = float(4000 + i);
            Data().m_EClHistory[size_t(i)] = float(6000 + i);
        }
    }
};

// ---- Run state ----

TEST_F(GoldmanResultsTest, TheModelRunsWhileItsViewLivesAndAReplacedViewLeavesTheRunAlone)
{
    EXPECT_EQ(RunState, RUN_RUNNING);
    auto second = std::make_unique<CGoldmanResults>();
    second->SetDocument(&doc);
    SendMessage(second.get(), WM_INITIALUPDATE);
    results.reset(); // the old view goes after the new one started the run
    EXPECT_EQ(RunState, RUN_RUNNING);
    second.reset();
    EXPECT_EQ(RunState, RUN_NONE);
}

TEST_F(GoldmanResultsTest, PauseTogglesRunningAndPausedAndRestartsFromAnyOtherState)
{
    struct Case {
        int before, after;
    };
    for (const Case c : {Case{RUN_RUNNING, RUN_PAUSED},
                         {RUN_PAUSED, RUN_RUNNING},
                         {RUN_STOPPED, RUN_RUNNING},
                         {RUN_NONE, RUN_RUNNING}}) {
        SCOPED_TRACE(c.before);
        RunState = c.before;
        ResultsButton(CGoldmanResults::IDC_PAUSE)->click();
        EXPECT_EQ(RunState, c.after);
        EXPECT_EQ(ResultsButton(CGoldmanResults::IDC_PAUSE)->isChecked(), c.after == RUN_PAUSED);
    }
}

TEST_F(GoldmanResultsTest, MeasurePausesAndDisablesPauseAndClosingRestoresBoth)
{
    QAbstractButton* measure = ResultsButton(CBaseResults::IDC_MEASURE);
    QAbstractButton* pause = ResultsButton(CGoldmanResults::IDC_PAUSE);
    measure->click();
    ASSERT_NE(results->MeasureWindow(), nullptr);
    EXPECT_EQ(RunState, RUN_PAUSED);
    EXPECT_FALSE(pause->isEnabled());
    measure->click();
    EXPECT_EQ(results->MeasureWindow(), nullptr);
    EXPECT_EQ(RunState, RUN_RUNNING);
    EXPECT_TRUE(pause->isEnabled());

    // Closed with the window's own close box.
    measure->click();
    results->MeasureWindow()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(results->MeasureWindow(), nullptr);
    EXPECT_EQ(RunState, RUN_RUNNING);
    EXPECT_TRUE(pause->isEnabled());
}

// The measurement window's cursors show on the chart as soon as it opens, and the blue
// one as soon as "2 cursors" is ticked, before any drag.
TEST_F(GoldmanResultsTest, TheMeasureCursorsShowAsSoonAsTheyAreMade)
{
    services.measureWindow = [](CBaseResults* owner) { return CreateMeasureGrid(owner).release(); };
    QCoreApplication::processEvents();
    const auto lineAt = [this](int x, QRgb colour) {
        const QImage picture = results->grab().toImage();
        int hits = 0;
        for (int y = results->m_rcChart.top + 1; y < results->m_rcChart.bottom; ++y)
            hits += picture.pixel(x, y) == colour ? 1 : 0;
        return hits > results->m_rcChart.Height() / 2;
    };
    ResultsButton(CBaseResults::IDC_MEASURE)->click();
    auto* window = static_cast<CMeasureGrid*>(results->MeasureWindow());
    ASSERT_TRUE(window);
    ASSERT_EQ(results->m_measureCursors.GetSize(), 1);
    const int red = results->m_measureCursors.GetAt(0)->x + 3;
    EXPECT_TRUE(lineAt(red, qRgb(255, 0, 0)));

    static_cast<QAbstractButton*>(window->GetDlgItem(CMeasureGrid::IDC_TWO_CURSORS))->click();
    ASSERT_EQ(results->m_measureCursors.GetSize(), 2);
    const int blue = results->m_measureCursors.GetAt(1)->x + 3;
    EXPECT_TRUE(lineAt(blue, qRgb(0, 0, 255)));
}

TEST_F(GoldmanResultsTest, MeasuringWhilePausedLeavesTheRunPaused)
{
    ResultsButton(CGoldmanResults::IDC_PAUSE)->click();
    ResultsButton(CBaseResults::IDC_MEASURE)->click();
    results->OnCmdMsg(CBaseResults::ID_MEASURE, nullptr); // the menu command closes it too
    EXPECT_EQ(results->MeasureWindow(), nullptr);
    EXPECT_EQ(RunState, RUN_PAUSED);
    EXPECT_TRUE(ResultsButton(CGoldmanResults::IDC_PAUSE)->isChecked());
}

// ---- Measurements ----

TEST_F(GoldmanResultsTest, HeadingsFollowThePuzzleOnlyKAndChlorideFlags)
{
    struct Case {
        const char* name;
        int onlyK, showCl, vm, ek, ena, ecl;
        QStringList headings;
    };
    const QStringList all{"Rel Time", "Mem pot(mV)", "Na equil (mV)", "K equil (mV)", "Cl equil (mV)"};
    const Case cases[] = {
        {"all", 0, 1, 1, 1, 1, 1, all},
        {"no membrane", 0, 1, 0, 1, 1, 1, {"Rel Time", "Na equil (mV)", "K equil (mV)", "Cl equil (mV)"}},
        {"no chloride", 0, 0, 1, 1, 1, 1, {"Rel Time", "Mem pot(mV)", "Na equil (mV)", "K equil (mV)"}},
        {"Cl trace hidden", 0, 1, 1, 1, 1, 0, {"Rel Time", "Mem pot(mV)", "Na equil (mV)", "K equil (mV)"}},
        {"only K", 1, 1, 1, 1, 1, 1, {"Rel Time", "Mem pot(mV)", "K equil (mV)"}},
        {"only K, K hidden", 1, 1, 1, 0, 1, 1, {"Rel Time", "Mem pot(mV)"}},
        {"Na hidden", 0, 1, 1, 1, 0, 1, {"Rel Time", "Mem pot(mV)", "K equil (mV)", "Cl equil (mV)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data().m_onlyK = c.onlyK;
        Data().m_showCl = c.showCl;
        Data().m_puzzleShowVm = c.vm;
        Data().m_puzzleShowEK = c.ek;
        Data().m_puzzleShowENa = c.ena;
        Data().m_puzzleShowECl = c.ecl;
        EXPECT_EQ(results->GetMeasureHeadings(), c.headings);
    }
}

TEST_F(GoldmanResultsTest, OneCursorGivesOneRowOfHistoryValuesWithoutNoise)
{
    NumberHistories();
    const CRect chart = results->m_rcChart;
    ASSERT_GT(chart.Width(), 100);
    // r = (x - left + 3) / width; the cursor's line is at x + 3.
    const int x = chart.left - 3 + chart.Width() / 4;
    AddCursorAt(x, RGB(255, 0, 0));
    const double r = double(chart.Width() / 4) / chart.Width();
    const int index = int(std::floor(r * 1000 + 0.5));
    const auto rows = results->GetMeasurements();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0],
              (QStringList{QString::asprintf("%.2f", r), QString::asprintf("%.2f", double(index)),
                           QString::asprintf("%.2f", 2000.0 + index), QString::asprintf("%.2f", 4000.0 + index),
                           QString::asprintf("%.2f", 6000.0 + index)}));
}

TEST_F(GoldmanResultsTest, ACursorAtOrBeyondTheRightEdgeReadsTheNewestValue)
{
    NumberHistories();
    for (int x : {results->m_rcChart.right - 3, results->m_rcChart.right + 40}) {
        SCOPED_TRACE(x);
        results->m_measureCursors.RemoveAll();
        AddCursorAt(x, RGB(255, 0, 0));
        const auto rows = results->GetMeasurements();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0], QStringLiteral("1.00"));
        EXPECT_EQ(rows[0][1], QStringLiteral("999.00"));
    }
}

TEST_F(GoldmanResultsTest, TwoCursorsGiveRedBlueAndDifferenceRowsOrOnlyTheDifference)
{
    NumberHistories();
    Data().m_onlyK = 1; // membrane and K columns only
    const CRect chart = results->m_rcChart;
    AddCursorAt(chart.left - 3, RGB(255, 0, 0));       // r = 0, index 0
    AddCursorAt(chart.right - 3, RGB(0, 0, 255));      // r = 1, index 999
    ResultsButton(CBaseResults::IDC_MEASURE)->click(); // keeps the cursors there
    ASSERT_NE(results->MeasureWindow(), nullptr);
    auto rows = results->GetMeasurements();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (QStringList{"0.00 red", "0.00", "4000.00"}));
    EXPECT_EQ(rows[1], (QStringList{"1.00 blue", "999.00", "4999.00"}));
    EXPECT_EQ(rows[2], (QStringList{"-1.00 red-blue", "-999.00", "-999.00"}));

    results->MeasureWindow()->m_bDifferencesOnly = 1;
    rows = results->GetMeasurements();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], QStringLiteral("-1.00 red-blue"));
}

TEST_F(GoldmanResultsTest, TheMeasurementWindowGivesOneRedCursorAndABlueOneOnlyWithTwoCursors)
{
    services.measureWindow = [](CBaseResults* owner) { return CreateMeasureGrid(owner).release(); };
    auto colour = [&](int i) { return static_cast<CMeasureCursor*>(results->m_measureCursors.GetAt(i))->colour; };
    ResultsButton(CBaseResults::IDC_MEASURE)->click();
    ASSERT_NE(results->MeasureWindow(), nullptr);
    ASSERT_EQ(results->m_measureCursors.GetSize(), 1);
    EXPECT_EQ(colour(0), RGB(255, 0, 0));
    EXPECT_EQ(results->GetMeasurements().size(), 1u);

    auto* two = static_cast<QAbstractButton*>(results->MeasureWindow()->GetDlgItem(CMeasureGrid::IDC_TWO_CURSORS));
    two->click();
    ASSERT_EQ(results->m_measureCursors.GetSize(), 2);
    EXPECT_EQ(colour(1), RGB(0, 0, 255));
    EXPECT_EQ(results->GetMeasurements().size(), 3u);
    two->click();
    EXPECT_EQ(results->m_measureCursors.GetSize(), 1);

    // Closing and opening again starts from the one red cursor.
    ResultsButton(CBaseResults::IDC_MEASURE)->click();
    EXPECT_EQ(results->m_measureCursors.GetSize(), 0);
    ResultsButton(CBaseResults::IDC_MEASURE)->click();
    EXPECT_EQ(results->m_measureCursors.GetSize(), 1);
}

// ---- Results text ----

TEST_F(GoldmanResultsTest, TheTextReportFollowsTheFlags)
{
    // Potentials at the defaults, from goldman_reference.py, as "%lf" gives them.
    const QString k = "extracellular [K]\t4.000000\nintracellular [K]\t140.000000\n"
                      "K equilibrium potential (mV)\t-89.817244\nK relative permeability\t1.000000\n";
    const QString na = "extracellular [Na]\t145.000000\nintracellular [Na]\t10.000000\n"
                       "Na equilibrium potential (mV)\t67.555879\nNa permeability re K\t0.040000\n";
    const QString cl = "extracellular [Cl]\t110.000000\nintracellular [Cl]\t4.000000\n"
                       "Cl equilibrium potential (mV)\t-83.724870\nCl permeability re K\t0.450000\n";
    const QString title = "Axonetta: Goldman model\n";
    const QString temperature = "Temperature (deg C)\t20.000000\n";
    const QString vm = "Membrane potential (mV)\t-70.621337\n";
    EXPECT_EQ(results->BuildResultsText(), title + k + na + cl + "Cl distribution\tRegulated\n" + temperature + vm);

    Data().m_puzzleShowClDistribution = 0;
    Data().m_puzzleShowVm = 0;
    Data().m_puzzleShowKIn = 0;
    Data().m_showTemperature = 0;
    EXPECT_EQ(results->BuildResultsText(), title + QString(k).remove("intracellular [K]\t140.000000\n") + na + cl);

    // Only potassium drops the Na lines; the Cl lines follow the chloride switch alone.
    Data().m_puzzleShowClDistribution = 1;
    Data().m_puzzleShowVm = 1;
    Data().m_puzzleShowKIn = 1;
    Data().m_showTemperature = 1;
    Data().m_onlyK = 1;
    Data().Calculate();
    EXPECT_EQ(results->BuildResultsText(),
              title + k + cl + "Cl distribution\tRegulated\n" + temperature + "Membrane potential (mV)\t-89.817244\n");
    Data().m_onlyK = 0;
    Data().m_showCl = 0;
    Data().m_clPassive = 1;
    Data().Calculate();
    EXPECT_FALSE(results->BuildResultsText().contains("[Cl]"));
    EXPECT_FALSE(results->BuildResultsText().contains("Cl distribution"));
}

TEST_F(GoldmanResultsTest, SaveTextWritesTheReportToTheChosenFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("goldman.txt"));
    ui.AnswerFile(path);
    results->OnCmdMsg(CGoldmanResults::ID_SAVE_RESULTS_TEXT, nullptr);
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    EXPECT_EQ(ui.fileRequests[0].title, QStringLiteral("Save data as text"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), results->BuildResultsText());
}

TEST_F(GoldmanResultsTest, SavingTheTextOnAFullDiskKeepsTheOldFile)
{
    // The report is a few lines: it always waits whole in the writer's buffer.
    QTemporaryDir dir;
    testsupport::ExpectFullDiskKeepsOldFile(dir.path(), QStringLiteral("goldman.txt"), false, true,
                                            [this](const QString&) {
                                                results->OnCmdMsg(CGoldmanResults::ID_SAVE_RESULTS_TEXT, nullptr);
                                                return testsupport::kNoResult;
                                            });
}

// ---- The range ----

TEST_F(GoldmanResultsTest, AutoscaleTakesTheSetupRangeAndLocksTheEdits)
{
    auto* top = static_cast<QLineEdit*>(ResultsItem(CGoldmanResults::IDC_AXIS_TOP));
    auto* bottom = static_cast<QLineEdit*>(ResultsItem(CGoldmanResults::IDC_AXIS_BOTTOM));
    EXPECT_TRUE(top->isReadOnly());
    EXPECT_EQ(top->text(), QStringLiteral("100"));
    EXPECT_EQ(bottom->text(), QStringLiteral("-100"));
    EXPECT_EQ(top->palette().color(QPalette::Text), QColor(Qt::black));
    ResultsButton(CGoldmanResults::IDC_AUTOSCALE)->click();
    EXPECT_EQ(Data().m_autoscaleY, 0);
    EXPECT_FALSE(top->isReadOnly());
    EXPECT_EQ(top->palette().color(QPalette::Text), QColor(Qt::red));
}

TEST_F(GoldmanResultsTest, ATypedTopAtOrBelowTheBottomIsRefusedAndTheOldValueStays)
{
    ShowActive(results.get());
    ResultsButton(CGoldmanResults::IDC_AUTOSCALE)->click();
    auto* top = static_cast<QLineEdit*>(ResultsItem(CGoldmanResults::IDC_AXIS_TOP));
    for (const char* typed : {"-100", "-250"}) {
        SCOPED_TRACE(typed);
        ui.ExpectMessage(QStringLiteral("The top of the axis must be above its bottom."));
        TypeAndLeave(top, QString::fromLatin1(typed));
        EXPECT_EQ(Data().m_axisTop, 100.0);
        EXPECT_EQ(top->text(), QStringLiteral("100"));
    }
    TypeAndLeave(top, QStringLiteral("50"));
    EXPECT_EQ(Data().m_axisTop, 50.0);
    // The readout follows the typed range: the chart's top row reads 50 mV.
    EXPECT_NEAR(results->ValueAtY(results->m_rcChart.top), 50.0, 1e-9);
    EXPECT_NEAR(results->ValueAtY(results->m_rcChart.bottom), -100.0, 1e-9);
}

TEST_F(GoldmanResultsTest, AZeroRangeNeverDividesAndTheChartStaysOnScreen)
{
    Data().m_axisTop = 5.0; // as a damaged state would leave it
    Data().m_axisBottom = 5.0;
    QImage image(results->m_rcChart.Width(), results->m_rcChart.Height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc(image);
    results->DrawChart(dc, CPoint(0, 0));
    EXPECT_TRUE(std::isfinite(results->ValueAtY(10)));
    EXPECT_EQ(results->YOfValue(1e300), results->m_rcChart.bottom);
}

TEST_F(GoldmanResultsTest, APuzzleHidingEveryTraceLeavesTheChartEmpty)
{
    for (std::int32_t CGoldmanData::*flag : {&CGoldmanData::m_puzzleShowVm, &CGoldmanData::m_puzzleShowEK,
                                             &CGoldmanData::m_puzzleShowENa, &CGoldmanData::m_puzzleShowECl})
        Data().*flag = 0;
    QImage image(results->m_rcChart.Width(), results->m_rcChart.Height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc(image);
    results->DrawChart(dc, CPoint(0, 0));
    QImage white(image.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(image, white);
}

TEST_F(GoldmanResultsTest, TheMembraneTraceIsDrawnWithItsNoiseInItsColour)
{
    Data().m_axisTop = 100.0;
    Data().m_axisBottom = -100.0;
    for (int i = 0; i < CGoldmanData::kHistoryLength; ++i) {
        Data().m_VmHistory[size_t(i)] = -50.0f;
        Data().m_noiseHistory[size_t(i)] = 25.0f;
    }
    Data().m_puzzleShowEK = Data().m_puzzleShowENa = Data().m_puzzleShowECl = 0;
    const int h = 200;
    QImage image(1000, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    results->m_rcChart = CRect(0, 0, 1000, h);
    CDC dc(image);
    results->DrawChart(dc, CPoint(0, 0));
    // -25 mV on a 200-row chart from -100 to 100: row 200 - 75 = 125.
    EXPECT_EQ(image.pixel(500, 125), QColor(0, 0, 255).rgb());
    EXPECT_EQ(image.pixel(500, 150), QColor(Qt::white).rgb());
}

// ---- Painting ----

TEST_F(GoldmanResultsTest, ManyStepsAskForOneFramePerScreenRefresh)
{
    ASSERT_TRUE(results->isVisible());
    QCoreApplication::processEvents(); // the first paint of both views
    // A burst of steps far shorter than a screen refresh: the first is shown at once, the
    // rest together when the refresh is over.
    for (int i = 0; i < 500; ++i)
        results->RedrawChart();
    EXPECT_EQ(results->m_nRedraws, 500);
    EXPECT_EQ(results->m_nChartFrames, 1);
    QElapsedTimer clock;
    clock.start();
    while (results->m_nChartFrames == 1 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QTest::qWait(40);
    EXPECT_EQ(results->m_nChartFrames, 2);
}

// A frame repaints only the rows of the traces that moved: none while every trace stays
// where it was, and, when one trace steps, the rows it left and the rows it took, not
// those of a trace that did not move.
TEST_F(GoldmanResultsTest, AFrameRepaintsOnlyTheRowsOfTheTracesThatMoved)
{
    struct PaintRecorder : QObject {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } recorder;
    const auto flat = [](boost::circular_buffer<float>& h, float v, int from) {
        for (int i = from; i < CGoldmanData::kHistoryLength; ++i)
            h[size_t(i)] = v;
    };
    CGoldmanData& d = Data();
    d.m_axisBottom = -100;
    d.m_axisTop = 100;
    flat(d.m_ENaHistory, 50, 0);
    flat(d.m_EKHistory, -80, 0);
    flat(d.m_EClHistory, -60, 0);
    flat(d.m_VmHistory, -70, 0);
    flat(d.m_noiseHistory, 0, 0);
    results->update();
    QCoreApplication::processEvents();
    results->installEventFilter(&recorder);
    const auto frame = [this, &recorder] {
        recorder.painted = QRegion();
        QTest::qWait(40); // a screen refresh has passed: the frame is drawn at once
        results->RedrawChart();
        QCoreApplication::processEvents();
        return recorder.painted.intersected(results->m_rcChart.ToQRect());
    };
    EXPECT_TRUE(frame().isEmpty()) << "nothing moved";

    flat(d.m_EKHistory, -20, 900);
    const QRegion moved = frame();
    const int x = results->m_rcChart.CenterPoint().x;
    EXPECT_TRUE(moved.contains(QPoint(x, results->YOfValue(-80))));
    EXPECT_TRUE(moved.contains(QPoint(x, results->YOfValue(-20))));
    EXPECT_FALSE(moved.contains(QPoint(x, results->YOfValue(50)))) << "the sodium trace stayed";
    EXPECT_TRUE(frame().isEmpty()) << "and nothing moved since";
    results->removeEventFilter(&recorder);
}

// A chart that no step can change costs nothing: without noise, once every trace holds
// only its present value, a step asks for no next step; the noise box, or an edit of the
// model, wakes the run again. With noise every step asks for the next.
TEST_F(GoldmanResultsTest, AChartNoStepCanChangeAsksForNoStepUntilSomethingChanges)
{
    ASSERT_EQ(RunState, RUN_RUNNING);
    QCoreApplication::processEvents();
    // Takes one step once a frame has passed; how often the run then asked for a step.
    const auto step = [this] {
        QTest::qWait(40);
        const long steps = results->m_nSteps;
        results->StepRun();
        EXPECT_EQ(results->m_nSteps, steps + 1);
        const int wakes = services.wakes;
        QTest::qWait(100);
        return services.wakes - wakes;
    };
    const auto clearNoise = [this] { std::fill(Data().m_noiseHistory.begin(), Data().m_noiseHistory.end(), 0.0f); };
    Data().m_noiseOn = 1;
    EXPECT_GE(step(), 1) << "noise";
    ResultsButton(CGoldmanResults::IDC_NOISE)->click();
    ASSERT_EQ(Data().m_noiseOn, 0);
    EXPECT_GE(step(), 1) << "the noise drawn before scrolls by";
    clearNoise();
    EXPECT_EQ(step(), 0) << "nothing can change";
    EXPECT_EQ(step(), 0) << "still nothing";

    int wakes = services.wakes;
    ResultsButton(CGoldmanResults::IDC_NOISE)->click();
    EXPECT_EQ(services.wakes, wakes + 1) << "the noise box wakes the run";
    EXPECT_GE(step(), 1);
    ResultsButton(CGoldmanResults::IDC_NOISE)->click();
    clearNoise();
    EXPECT_EQ(step(), 0);

    // An edit of the model: the new potentials scroll in, step after step.
    wakes = services.wakes;
    Data().m_KOut *= 2;
    Data().Calculate();
    doc.UpdateAllViews(0);
    EXPECT_EQ(services.wakes, wakes + 1) << "the edit wakes the run";
    EXPECT_GE(step(), 1);
    EXPECT_GE(step(), 1);
}

// At a frame only the noisy membrane trace is placed again, and the paint of its rows
// walks it and the one flat trace lying there, not the flat traces elsewhere. Frame after
// frame, and after a flat trace jumps, the screen shows what a whole repaint draws.
TEST_F(GoldmanResultsTest, AFrameWalksOnlyTheTracesItChangesAndTheScreenMatchesAWholeRepaint)
{
    CGoldmanData& d = Data();
    d.m_axisBottom = -100;
    d.m_axisTop = 100;
    d.m_noiseOn = 1;
    d.m_noiseSD = 2.0;
    d.m_Vm = -70;
    d.m_ECl = -70; // in the membrane trace's rows
    d.m_ENa = 50;
    d.m_EK = -90;
    for (int i = 0; i < CGoldmanData::kHistoryLength; ++i)
        d.IdleStep();
    results->update();
    QCoreApplication::processEvents();
    const auto frame = [&] {
        QTest::qWait(40); // a screen refresh has passed: the frame is drawn at once
        d.IdleStep();
        results->RedrawChart();
        QCoreApplication::processEvents();
    };
    const QRect chart = results->m_rcChart.ToQRect();
    const auto screenMatchesWholeRepaint = [&] {
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(results->winId()).toImage().copy(chart);
        const QImage whole = results->grab().toImage().copy(chart);
        return screen.convertToFormat(QImage::Format_RGB32) == whole.convertToFormat(QImage::Format_RGB32);
    };
    for (int i = 0; i < 3; ++i) {
        results->m_nPointsPlaced = results->m_nPointsDrawn = 0;
        frame();
        EXPECT_EQ(results->m_nPointsPlaced, CGoldmanData::kHistoryLength) << "the membrane trace alone";
        EXPECT_EQ(results->m_nPointsDrawn, 2 * CGoldmanData::kHistoryLength) << "the membrane and chloride traces";
    }
    EXPECT_TRUE(screenMatchesWholeRepaint());

    d.m_EK = -20;
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_TRUE(screenMatchesWholeRepaint()) << "after the potassium trace jumped";
    std::fill(d.m_EKHistory.begin(), d.m_EKHistory.end(), -20.0f);
    frame();
    EXPECT_TRUE(screenMatchesWholeRepaint()) << "after the potassium trace left its old rows";
}

TEST_F(GoldmanResultsTest, TheContextCommandCopiesTheValueAtTheClick)
{
    results->m_ptClick = CPoint(results->m_rcChart.left + 5, results->m_rcChart.top);
    results->OnCopyValueAtMouse();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("mV\t100.0"));
}

} // namespace
