// The network results out and the readings of its plot: the spike-times and bar-values
// texts against hand-written fixtures, the Vantrell bodies of each display mode and the
// commands each mode allows, the measurement rows and readouts of each mode, and the
// plot variables offered to the phase plot.
#include "FileSizeLimit.h"
#include "modelbase/BaseTestSupport.h"
#include "views/ViewTestSupport.h"

#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkResults.h"
#include "models/network/results/NetworkResultsCommands.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "platform/ScriptedServices.h"
#include "scope/DatumLine.h"
#include "views/MeasureWindow.h"
#include "views/ModelMenus.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace basetest;
using viewtest::StateOf;

namespace {

// Builds the default circuit on the heap because the document takes ownership of it. The run
// settings stay as created, so a test that needs a finished run goes through RunWhole.
std::unique_ptr<CNetworkData> IoNetwork()
{
    auto data = std::make_unique<CNetworkData>();
    data->CreateDefaultNetwork();
    return data;
}

// Member order matters: the view is given a plain pointer to the document, so the view is declared
// last and destroyed first. The scripted services come before both and outlive them.
class NetworkResultsIoTest : public BaseTest {
protected:
    NetworkResultsIoTest() : doc(IoNetwork())
    {
        view.SetDocument(&doc);
        view.resize(900, 600);
        view.show();
        // The initial update comes only after the document is attached, and the queued show and
        // resize events are then delivered. Tests that place cursors by m_rcFrame depend on this
        // order.
        SendMessage(&view, WM_INITIALUPDATE);
        QCoreApplication::processEvents();
    }

    CNetworkData& Data() { return doc.DataOf<CNetworkData>(); }
    // Clicks the real radio button instead of writing m_nDisplayMode, so the view's own handling
    // of a mode change runs too. The id must belong to a radio button, as the cast is not checked.
    void Display(int id) { static_cast<QRadioButton*>(GetDlgItem(&view, id))->click(); }
    // With m_bProgressive at 0 the whole run finishes inside OnStart, so no idle loop is needed. A
    // further start adds a sweep to the ones already recorded. The ASSERT leaves only this helper
    // when it fails; the calling test goes on.
    void RunWhole()
    {
        Data().m_bProgressive = 0;
        view.OnStart();
        ASSERT_EQ(RunState, RUN_STOPPED);
    }
    // Takes x in the view's pixels and hands the cursor over to the view. The order of the calls
    // counts: the first cursor is reported as red, the second as blue.
    void AddCursor(int x)
    {
        auto cursor = std::make_unique<CMeasureCursor>();
        cursor->x = x;
        view.m_measureCursors.Add(std::move(cursor));
    }
    bool Enabled(UINT id) { return StateOf(view, id).enabled; }

    ScriptedServices services;
    viewtest::TestDocument doc;
    CNetworkResults view;
};

TEST_F(NetworkResultsIoTest, SpikeTimesTextEndsEachSweepAtItsFirstRowWithoutSpikes)
{
    CNetworkData& d = Data();
    // Spikes are kept as step numbers and printed in ms, so this step size fixes the expected
    // times: 10 x 0.5 = 5, 20 x 0.5 = 10 and 30 x 0.5 = 15.
    d.m_dStep = 0.5;
    d.m_traceChoice.m_displayList = {0, 1};
    // Sweep 1: N1 at steps 10 and 30, N2 at 20. Sweep 2: no spike at all.
    d.m_runState.m_eventLists = {{{10, 30}, {20}}, {{}, {}}};
    // Row k holds the k-th spike of each listed neuron. N2 has no second spike, so its cell is
    // empty but keeps its tab. A third row would have no spike and ends sweep 1; in sweep 2 that
    // is already the first row, so only its heading is left.
    EXPECT_EQ(NetworkSpikeTimesText(*view.m_pNetData), QStringLiteral("N1\tN2\t\n"
                                                                      "Sweep 1\n"
                                                                      "5.000000\t10.000000\t\n"
                                                                      "15.000000\t\t\n"
                                                                      "Sweep 2\n"));
    // One sweep: no sweep line.
    d.m_runState.m_eventLists.pop_back();
    EXPECT_EQ(NetworkSpikeTimesText(*view.m_pNetData),
              QStringLiteral("N1\tN2\t\n5.000000\t10.000000\t\n15.000000\t\t\n"));
}

TEST_F(NetworkResultsIoTest, BarValuesTextListsTheRangeOfEachSweep)
{
    CNetworkData& d = Data();
    // The range counts neurons from 1 and includes both ends, while a sweep's values count from 0
    // at the start of the range: -60.5 belongs to neuron 2 and -70 to neuron 3.
    d.m_traceChoice.m_indexRange = {2, 3};
    d.m_auxTrace.m_sweeps = {{-60.5f, -70.0f}};
    EXPECT_EQ(NetworkBarValuesText(*view.m_pNetData),
              QStringLiteral("Neuron #\tmem pot (mV)\n2\t-60.500000\n3\t-70.000000\n"));
    // A second, short sweep: the missing bar reads 0.
    d.m_auxTrace.m_sweeps.push_back({-55.25f});
    // The column heading is written once, and the "Sweep n" lines appear only now that there is
    // more than one sweep.
    EXPECT_EQ(NetworkBarValuesText(*view.m_pNetData),
              QStringLiteral("Neuron #\tmem pot (mV)\nSweep 1\n2\t-60.500000\n3\t-70.000000\n"
                             "Sweep 2\n2\t-55.250000\n3\t0.000000\n"));
}

TEST_F(NetworkResultsIoTest, VoltageVsNeuronDisablesTheVantrellCommandsButCopiesTheBars)
{
    Display(CNetworkResults::IDC_DISPLAY_VOLTAGES);
    // Copying the text needs recorded bars, so it is disabled here and enabled after the run; the
    // two Vantrell commands stay disabled in this mode either way.
    for (UINT id : {UINT(CScopeView::ID_SAVE_VANTRELL), UINT(CScopeView::ID_COPY_VANTRELL),
                    UINT(CScopeView::ID_COPY_RESULTS_TEXT)})
        EXPECT_FALSE(Enabled(id)) << id << " before a run";
    RunWhole();
    EXPECT_FALSE(Enabled(CScopeView::ID_SAVE_VANTRELL));
    EXPECT_FALSE(Enabled(CScopeView::ID_COPY_VANTRELL));
    EXPECT_TRUE(Enabled(CScopeView::ID_COPY_RESULTS_TEXT));
    EXPECT_TRUE(Enabled(CScopeView::ID_SAVE_RESULTS_TEXT));
    ASSERT_TRUE(view.OnCmdMsg(CScopeView::ID_COPY_RESULTS_TEXT, nullptr));
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("Neuron #\tmem pot (mV)\n1\t"))) << copied.toStdString();
    // The command must put the same text on the clipboard as the function gives directly, which
    // ties this test to the fixtures checked above.
    EXPECT_EQ(copied, NetworkBarValuesText(*view.m_pNetData));
}

TEST_F(NetworkResultsIoTest, SavingTheTextOnAFullDiskKeepsTheOldFile)
{
    Display(CNetworkResults::IDC_DISPLAY_VOLTAGES);
    CNetworkData& d = Data();
    d.m_traceChoice.m_indexRange = {2, 3};
    QTemporaryDir dir;
    for (const bool large : {false, true}) {
        // Tries a short and a long text. One sweep gives 3 lines, the heading and two bars; 1000
        // sweeps give 1 + 1000 x 3 = 3001 lines, as each then has its own sweep line.
        d.m_auxTrace.m_sweeps.assign(large ? 1000 : 1, {-60.5f, -70.0f});
        testsupport::ExpectFullDiskKeepsOldFile(dir.path(), QStringLiteral("bars.txt"), large, false,
                                                [this](const QString& path) {
                                                    view.Commands().SaveResultsText(path);
                                                    return testsupport::kNoResult;
                                                });
    }
}

TEST_F(NetworkResultsIoTest, VantrellOfTracesWithUnequalSweepsIsRefusedBeforeAnyFileDialog)
{
    // Two runs give each trace two sweeps; dropping one from trace 1 below makes the counts
    // unequal.
    RunWhole();
    view.OnStart();
    ASSERT_EQ(RunState, RUN_STOPPED);
    // The command is enabled while the counts agree; the refusal tested below comes when the
    // command is carried out.
    EXPECT_TRUE(Enabled(CScopeView::ID_SAVE_VANTRELL));
    Data().Trace(1)->m_sweeps.pop_back();
    for (UINT id : {UINT(CScopeView::ID_SAVE_VANTRELL), UINT(CScopeView::ID_COPY_VANTRELL)}) {
        ui.ExpectMessage(
            QStringLiteral("All traces must have the same number of sweeps for saving in Vantrell format."));
        view.OnCmdMsg(id, nullptr);
        EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONSTOP));
    }
    // The sweep counts are compared before a file name is asked for, so the refused save leaves no
    // file request behind.
    EXPECT_TRUE(ui.fileRequests.empty());
}

TEST_F(NetworkResultsIoTest, TraceBodySaysWhereItWasSaved)
{
    RunWhole();
    const CVantrellRecording rec = view.Commands().TraceRecording();
    EXPECT_EQ(rec.note, QStringLiteral(": File: Saved from Axonetta\r\n\r\n"));
    EXPECT_EQ(rec.channels.size(), 3u);
    EXPECT_EQ(rec.sweepCount, 1);
}

TEST_F(NetworkResultsIoTest, SpikeBodyNamesEachListedNeuronAndCountsItsSpikesOverTheSweeps)
{
    Display(CNetworkResults::IDC_DISPLAY_RASTER);
    RunWhole();
    view.OnStart();
    CNetworkData& d = Data();
    ASSERT_EQ(d.m_runState.m_eventLists.size(), 2u);
    // The neurons are renamed after the runs: the events must carry the new names, while the
    // stimulus channel checked further down is still called "N1 stim".
    d.m_circuit.Neuron(0)->name = QStringLiteral("Alpha");
    d.m_circuit.Neuron(1)->name = QStringLiteral("Beta");
    // Replaces the recorded spikes with known ones, nested as sweep, then neuron, then step. Alpha
    // fires only in sweep 1 and Beta only in sweep 2.
    d.m_runState.m_eventLists = {{{4, 50}, {}}, {{}, {7}}};
    // Events lie on one time line running through all sweeps, so a spike's mark is its step plus
    // the samples of the sweeps before it. Beta's step 7 in sweep 2 becomes perSweep + 7.
    const int perSweep = d.m_nSamplesPerSweep;
    const CVantrellEventRecording rec = view.Commands().SpikeRecording();
    EXPECT_EQ(rec.base.note, QStringLiteral(": File: Saved from Axonetta\r\nSpikes only\r\n\r\n"));
    // One event for the sweep starts, then one for each of the two listed neurons.
    ASSERT_EQ(rec.events.size(), 3u);
    EXPECT_EQ(rec.events[0].name, QStringLiteral("Sweep #"));
    EXPECT_EQ(rec.events[0].marks, (std::vector<std::int32_t>{0, perSweep}));
    EXPECT_EQ(rec.events[1].name, QStringLiteral("Alpha"));
    EXPECT_EQ(rec.events[1].marks, (std::vector<std::int32_t>{4, 50}));
    EXPECT_DOUBLE_EQ(rec.events[1].level, 0.5); // 1 x 0.8 / 2 + 0.1
    EXPECT_EQ(rec.events[2].marks, (std::vector<std::int32_t>{perSweep + 7}));
    EXPECT_DOUBLE_EQ(rec.events[2].level, 0.9); // 2 x 0.8 / 2 + 0.1
    EXPECT_EQ(rec.events[2].colour, d.m_circuit.Neuron(1)->m_fillColour);
    // The default axes: N1 and N2 potentials, N1's stimulus.
    ASSERT_EQ(rec.base.channels.size(), 3u);
    EXPECT_EQ(rec.base.channels[2].name, QStringLiteral("N1 stim"));
    EXPECT_EQ(rec.base.channels[2].units, QStringLiteral("nA"));
    EXPECT_EQ(rec.base.channels[0].units, QStringLiteral("mV"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("spikes.vntl-dat"));
    // The answer has to be queued before the command runs, since the command asks for the file
    // name while it is being handled.
    ui.AnswerFile(path);
    ASSERT_TRUE(view.OnCmdMsg(CScopeView::ID_SAVE_VANTRELL, nullptr));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.left(2), QByteArray::fromHex("2700"));
    const QString note = QStringLiteral("Spikes only");
    // The note is searched for as UTF-16 text; size() counts 16-bit units, hence twice as many
    // bytes.
    EXPECT_TRUE(bytes.contains(QByteArray(reinterpret_cast<const char*>(note.utf16()), note.size() * 2)));
}

// ---- Measurements ----

TEST_F(NetworkResultsIoTest, HeadingsFollowTheDisplayMode)
{
    // The trace names are already available as headings before any run.
    EXPECT_EQ(view.GetMeasureHeadings(), (QStringList{"Sweep", "Time (ms)", "N1 (mV)", "N2 (mV)", "N1 stim (nA)"}));
    Display(CNetworkResults::IDC_DISPLAY_RASTER);
    EXPECT_EQ(view.GetMeasureHeadings(), (QStringList{"     ", "Time (ms)"}));
    Display(CNetworkResults::IDC_DISPLAY_VOLTAGES);
    EXPECT_EQ(view.GetMeasureHeadings(), (QStringList{"Sweep", "Neuron", "mem pot (mV)"}));
}

TEST_F(NetworkResultsIoTest, MeasuringBeforeACompletedRunSaysSoAndGivesOneEmptyRow)
{
    AddCursor(100);
    ui.ExpectMessage(QStringLiteral("You need at least one completed sweep of data to make a measurement."));
    const std::vector<QStringList> rows = view.GetMeasurements();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].isEmpty());
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONEXCLAMATION));
}

TEST_F(NetworkResultsIoTest, CursorsOutsideThePlotMeasureTheWindowsEnds)
{
    Display(CNetworkResults::IDC_DISPLAY_RASTER);
    RunWhole();
    const CNetworkData& d = Data();
    // The line lies 3 pixels right of the cursor's x.
    AddCursor(view.m_rcFrame.left - 20);
    AddCursor(view.m_rcFrame.right);
    const std::vector<QStringList> rows = view.GetMeasurements();
    ASSERT_EQ(rows.size(), 3u);
    // With the 3 pixel offset the lines fall at left - 17 and right + 3, both outside the plot.
    // The times are held to the window's start and end instead of being extrapolated.
    EXPECT_EQ(rows[0], (QStringList{"red", QString::asprintf("%lf", d.m_dWindowStart)}));
    EXPECT_EQ(rows[1], (QStringList{"blue", QString::asprintf("%lf", d.m_dWindowEnd)}));
    // The difference is the first cursor minus the second, so it is negative here.
    EXPECT_EQ(rows[2], (QStringList{"red-blue", QString::asprintf("%lf", d.m_dWindowStart - d.m_dWindowEnd)}));
}

TEST_F(NetworkResultsIoTest, BarCursorsReadTheirNeuronsAndOnlyDifferenceKeepsTheirDifference)
{
    Display(CNetworkResults::IDC_DISPLAY_VOLTAGES);
    CNetworkData& d = Data();
    RunWhole();
    // Range and bars are set after the run, which would otherwise supply its own values. The run
    // is still needed, because measuring without a completed sweep gives only a message.
    d.m_traceChoice.m_indexRange = {1, 2};
    d.m_auxTrace.m_sweeps = {{-60.0f, -70.5f}};
    AddCursor(view.m_rcFrame.left - 30); // left of the first bar: neuron 1
    AddCursor(view.m_rcFrame.right);     // over the last bar: neuron 2
    std::vector<QStringList> rows = view.GetMeasurements();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (QStringList{"1 red", "1", "-60.000000"}));
    EXPECT_EQ(rows[1], (QStringList{"1 blue", "2", "-70.500000"}));
    // Neuron 1 - 2 = -1, and -60 - (-70.5) = 10.5. The difference is printed without the trailing
    // zeros that the value rows have.
    EXPECT_EQ(rows[2], (QStringList{"1 red-blue", "-1", "10.5"}));
    // The differences-only switch belongs to the measure window, so the window must be open before
    // it can be set.
    view.OnMeasure();
    ASSERT_TRUE(view.MeasureWindow());
    view.MeasureWindow()->m_bDifferencesOnly = 1;
    rows = view.GetMeasurements();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], QStringLiteral("1 red-blue"));
}

TEST_F(NetworkResultsIoTest, ReadoutsNameTheNeuronUnderThePointer)
{
    Display(CNetworkResults::IDC_DISPLAY_VOLTAGES);
    Data().m_traceChoice.m_indexRange = {1, 2};
    // Two bars: the right half of the plot is neuron 2.
    EXPECT_EQ(view.FormatCursorTime(view.m_rcFrame.left + 1, 0), QStringLiteral("N 1"));
    EXPECT_EQ(view.FormatCursorTime(view.m_rcFrame.right - 1, 1), QStringLiteral("N\t2"));
    Display(CNetworkResults::IDC_DISPLAY_RASTER);
    RunWhole();
    // The pointer's height is turned into a neuron through the row height, so the raster must have
    // been drawn by a run first.
    ASSERT_GT(view.Live()->RowHeight(), 0);
    // Far below the rows: the last listed neuron; above them: the first.
    EXPECT_EQ(view.CopyCursorValues(view.m_rcFrame.bottom + 500, 0), QStringLiteral("N2"));
    EXPECT_EQ(view.CopyCursorValues(view.m_rcFrame.top, 1), QStringLiteral("\tN\t1\r\n"));
}

TEST_F(NetworkResultsIoTest, MembranePotentialTracesOfferTheirDerivativeFirst)
{
    CNetworkData& d = Data();
    d.m_traceChoice.m_traceKinds[0].extra = 1; // the monitored neuron's "mem pot (mV)"
    d.m_axes[16].m_bVisible = 1;
    ASSERT_TRUE(view.Run()->BuildTraceLabels(true));
    const PlotVariables vars = view.GetPlotVariables();
    // Three default traces give one entry each, and the monitored potential gives two, its
    // derivative and itself. Both carry trace number 3, so that number alone does not identify an
    // entry.
    ASSERT_EQ(vars.size(), 5u);
    EXPECT_EQ(vars[0], (std::pair<int, QString>{0, QStringLiteral("N1 (mV)")}));
    EXPECT_EQ(vars[3], (std::pair<int, QString>{3, QStringLiteral("dV/dt (mV/ms)")}));
    EXPECT_EQ(vars[4], (std::pair<int, QString>{3, QStringLiteral("N1 mem pot (mV)")}));
}

} // namespace

namespace {

// Every id under the items, sub-menus included.
void CollectIds(const std::vector<MenuItem>& items, std::vector<UINT>& ids)
{
    // Items with id 0 are left out of the list, but their sub-menus are still searched.
    for (const MenuItem& item : items) {
        if (item.id)
            ids.push_back(item.id);
        CollectIds(item.items, ids);
    }
}

// The commands are looked for in the model's popups and its file items together, so a command may
// move between the two without failing this test.
TEST(NetworkResultsMenus, TheModelsMenusReachTheResultsCommands)
{
    std::vector<UINT> ids;
    CollectIds(ModelPopups(3), ids);
    CollectIds(ModelFileItems(3), ids);
    for (UINT id : {UINT(CScopeView::ID_COPY_RESULTS_TEXT), UINT(CScopeView::ID_SAVE_RESULTS_TEXT),
                    UINT(CScopeView::ID_SAVE_VANTRELL), UINT(CScopeView::ID_COPY_VANTRELL),
                    UINT(CNetworkResults::ID_PLAY_SOUND), UINT(CNetworkResults::ID_STOP_SOUND)})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
}

} // namespace
