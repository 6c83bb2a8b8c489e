// The patch results view's analysis menu and sample rate, driven by their commands: offered
// only for a stopped run (a run read from a file too), the copy and the Vantrell file of
// the dwell times, the sample rate with its limits, and the analysis windows they open.
#include "FileSizeLimit.h"
#include "PatchResultsFixture.h"
#include "WidgetDriving.h"

#include "controls/OneValueDlgs.h"
#include "graphs/BurstAnalysis.h"
#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "models/patch/PatchData.h"
#include "models/patch/PatchResults.h"
#include "models/patch/PatchViewData.h"
#include "models/patch/SojournAnalysis.h"
#include "models/patch/StateDisplay.h"
#include "platform/Commands.h"
#include "platform/Dialog.h"
#include "platform/Menu.h"
#include "platform/Messages.h"
#include "platform/Random.h"
#include "platform/ScriptedServices.h"
#include "views/ModelMenus.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace basetest;
using R = CPatchResults;

// Sends command ids to a patch results view and checks what comes of them: menu state, clipboard,
// saved files, dialogs and the document's data. A test usually puts dwell lists straight into the
// data through LoadRun, so no simulation has to run first, and then calls OnCmdMsg. Whatever the
// command will ask for (a file name, a dialog's result, a message) is scripted on ui beforehand,
// since the command asks for it during the call.
class PatchCommandsTest : public patchtest::PatchResultsTest {
protected:
    // The picture test expects its copied and saved images to have exactly this size, so change
    // the two together.
    PatchCommandsTest() : PatchResultsTest(7, QSize(800, 600)) {}
    bool Enabled(UINT id)
    {
        // Passing a CCmdUI asks for the command's state; the tests pass nullptr instead to carry
        // the command out.
        CCmdUI cmd(id);
        results->OnCmdMsg(id, &cmd);
        return cmd.m_bEnabled;
    }
    // A file's lists, offered as a stopped run's.
    void LoadRun(std::vector<double> open, std::vector<double> closed)
    {
        Data().m_openDwells = std::move(open);
        Data().m_closedDwells = std::move(closed);
        // The lists were changed without the view's knowledge, so this update must come after both
        // assignments.
        doc.UpdateAllViews(1);
    }
};

// The sample rate is left out of this list because it is offered before any run exists, as the
// first test checks.
const UINT kStoppedOnly[] = {R::ID_VIEW_OPEN_SHUT_DATA, R::ID_ANALYSE_OPEN_TIMES,   R::ID_ANALYSE_CLOSED_TIMES,
                             R::ID_ANALYSE_BURSTS,      R::ID_COPY_OPEN_SHUT_TIMES, R::ID_SAVE_RESULTS_TO_FILE};

TEST_F(PatchCommandsTest, TheAnalysesAreOfferedOnlyForAStoppedRunAndForALoadedOne)
{
    for (UINT id : kStoppedOnly)
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(R::ID_SAMPLE_RATE));
    LoadRun({1.0, 2.0}, {0.5, 0.5});
    EXPECT_EQ(RunState, RUN_STOPPED);
    for (UINT id : kStoppedOnly)
        EXPECT_TRUE(Enabled(id)) << id;
    Data().m_bFastMode = 1;
    // Starting withdraws the offers the loaded lists had just earned: the same six ids must now be
    // disabled.
    results->OnStart();
    EXPECT_EQ(RunState, RUN_RUNNING);
    for (UINT id : kStoppedOnly)
        EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(PatchCommandsTest, TheModelMenuHasTheAnalysisMenuAndTheSampleRate)
{
    // Texts from all popups gather in one list, so the comparison below checks their order too,
    // and fails if there is no popup and the loop body never runs.
    QStringList analysis;
    for (const MenuItem& popup : ModelPopups(1)) {
        EXPECT_EQ(popup.text, QStringLiteral("Analysis"));
        for (const MenuItem& item : popup.items)
            analysis << item.text;
    }
    bool sampleRate = false;
    for (const MenuItem& item : ModelOptionItems(1))
        sampleRate = sampleRate || item.id == R::ID_SAMPLE_RATE;
    EXPECT_EQ(analysis,
              (QStringList{"&View Open/Shut Data", "&Open Time Analysis", "&Closed Time Analysis",
                           "Analyse Open &Bursts", "Copy Open/Shut &Times", "Save Results in Vantrell format"}));
    EXPECT_TRUE(sampleRate);
}

TEST_F(PatchCommandsTest, CopyPutsEveryDwellOnTheClipboard)
{
    // The lists differ in length on purpose: the third row has a shut time but no opening, and
    // must keep its tab with an empty second column.
    LoadRun({0.5, 0.25}, {1.0, 2.0, 3.0});
    results->OnCmdMsg(R::ID_COPY_OPEN_SHUT_TIMES, nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("Closed duration (ms)\tOpen duration (ms)\r\n1.000000\t0.500000\r\n2.000000\t0.250000\r\n"
                             "3.000000\t\r\n"));
}

TEST_F(PatchCommandsTest, TheResultsPictureIsCopiedAndSavedFromTheEditMenu)
{
    results->OnCmdMsg(R::ID_COPY_RESULTS_IMAGE, nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(800, 600));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("results.png"));
    // The answer has to be queued before the save command, which asks for the path while it runs.
    ui.AnswerFile(path);
    results->OnCmdMsg(R::ID_SAVE_RESULTS_IMAGE, nullptr);
    EXPECT_EQ(QImage(path).size(), QSize(800, 600));
}

TEST_F(PatchCommandsTest, TheVantrellFileIsWrittenAndTheFlickersAreReported)
{
    // A shut time of 0.001 ms between two openings at 0.01 ms a sample: one off-flicker.
    LoadRun({0.5, 0.3}, {0.2, 0.001});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.vntl-dat"));
    ui.AnswerFile(path);
    ui.ExpectMessage(QStringLiteral("There were 1 off-flickers and 0 on-flickers that have been ignored.\r\nIf this "
                                    "number is too high, increase the sample rate (Options: Speed)."));
    // The run reads shut 0.2, open 0.5, shut 0.001, open 0.3 ms, which is 20, 50, 0.1 and 30
    // samples. With the 0.1 sample gap ignored, the two openings join into one that starts at 20
    // and ends at 20 + 50 + 30 = 100.
    results->OnCmdMsg(R::ID_SAVE_RESULTS_TO_FILE, nullptr);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // One opening from sample 20 to 100: its record holds end 100 (64 00 00 00) and start 20 (14 00 00 00).
    EXPECT_TRUE(bytes.contains(Hex("01 00 00 00  00 00 00 00  64 00 00 00  14 00 00 00")));
    EXPECT_EQ(ui.fileRequests.size(), 1u);
}

TEST_F(PatchCommandsTest, SavingTheVantrellFileOnAFullDiskKeepsTheOldFile)
{
    // A Vantrell file's fixed blocks alone are larger than the writer's buffer.
    LoadRun({0.5, 0.3}, {0.2, 0.25});
    QTemporaryDir dir;
    // The second shut time of 0.25 ms is 25 samples, so unlike the run above this one has no
    // flicker.
    testsupport::ExpectFullDiskKeepsOldFile(dir.path(), QStringLiteral("run.vntl-dat"), true, true,
                                            [this](const QString&) {
                                                results->OnCmdMsg(R::ID_SAVE_RESULTS_TO_FILE, nullptr);
                                                return testsupport::kNoResult;
                                            });
}

TEST_F(PatchCommandsTest, AVantrellExportThatCannotFitIsRefusedBeforeAnyFileIsAsked)
{
    // At this interval the two dwells of 5e5 ms come to 1e12 samples, far beyond what a four-byte
    // sample position can hold.
    Data().m_dSampleInterval = 1e-6;
    LoadRun({5e5}, {5e5});
    ui.ExpectMessage(QStringLiteral("The run is too long to be saved in Vantrell format at this sample rate.\r\n"
                                    "Lower the sample rate or the number of openings."));
    results->OnCmdMsg(R::ID_SAVE_RESULTS_TO_FILE, nullptr);
    // No file answer is scripted, and the empty list shows that the length is checked before the
    // prompt.
    EXPECT_TRUE(ui.fileRequests.empty());
}

TEST_F(PatchCommandsTest, TheSampleRateSetsTheIntervalAndCancelLeavesItAndTheDisplay)
{
    const double before = results->StateDisplay()->PixelsPerSample();
    ui.ScriptDialog([](CDialog& dlg) {
        // The rate is the reciprocal of the interval in ms: 1 / 0.01 = 100 per ms, that is 100
        // kHz.
        EXPECT_EQ(static_cast<CSampleRate&>(dlg).m_dRate, 100.0);
        return IDCANCEL;
    });
    results->OnCmdMsg(R::ID_SAMPLE_RATE, nullptr);
    EXPECT_EQ(Data().m_dSampleInterval, 0.01);
    EXPECT_EQ(results->StateDisplay()->PixelsPerSample(), before);

    ui.ScriptDialog([](CDialog& dlg) {
        static_cast<CSampleRate&>(dlg).m_dRate = 50.0;
        return IDOK;
    });
    results->OnCmdMsg(R::ID_SAMPLE_RATE, nullptr);
    EXPECT_DOUBLE_EQ(Data().m_dSampleInterval, 0.02);
    // Each sample now spans 0.02 ms instead of 0.01, so its width on the display has to change.
    EXPECT_NE(results->StateDisplay()->PixelsPerSample(), before);

    // A rate whose interval no file could hold is refused.
    ui.ScriptDialog([](CDialog& dlg) {
        static_cast<CSampleRate&>(dlg).m_dRate = 1e8;
        return IDOK;
    });
    ui.ExpectMessage(QStringLiteral("Please enter a number between 1 and 1e+06."));
    results->OnCmdMsg(R::ID_SAMPLE_RATE, nullptr);
    // The interval stays at the 0.02 accepted just before, not the default of 0.01.
    EXPECT_DOUBLE_EQ(Data().m_dSampleInterval, 0.02);
}

TEST_F(PatchCommandsTest, TheWindowsOpenOnTheRunsDwellsInTheirOrder)
{
    // A general scheme whose state 1 is open: the run began with an opening.
    Data().m_nModelType = PatchParams::GENERAL;
    // Flags count from 0, so entry 0 is state 1.
    Data().m_generalOpen[0] = 1;
    LoadRun({1.0, 3.0, 5.0}, {2.0, 4.0});
    ui.ScriptDialog([](CDialog& dlg) {
        const auto& viewer = static_cast<CPatchViewData&>(dlg);
        // Starting with an opening, the lists interleave as open 1, shut 2, open 3, shut 4, open
        // 5.
        EXPECT_EQ(viewer.Record().durations, (std::vector<double>{1, 2, 3, 4, 5}));
        EXPECT_TRUE(viewer.Record().IsOpen(0));
        return IDOK;
    });
    results->OnCmdMsg(R::ID_VIEW_OPEN_SHUT_DATA, nullptr);
    ui.ScriptDialog([](CDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Sojourn Analysis"));
        EXPECT_EQ(static_cast<CSojournAnalysis&>(dlg).m_nSource, 1);
        return IDOK;
    });
    results->OnCmdMsg(R::ID_ANALYSE_CLOSED_TIMES, nullptr);
    ui.ScriptDialog([](CDialog& dlg) {
        // Shut time i comes before opening i: the openings from the second on.
        auto& bursts = static_cast<CBurstAnalysis&>(dlg);
        // Both shut times exceed 1.5 ms, so each separates bursts. The openings of 1 and 5 ms are
        // bounded on one side only and stay out of the count and the mean.
        bursts.m_dDefinition = 1.5;
        bursts.OnAnalyse();
        // The shut times of 2 and 4 ms bound one burst: the 3 ms opening between them.
        EXPECT_EQ(bursts.m_results.burstCount, 1.0);
        EXPECT_EQ(bursts.m_results.meanBurstDuration, 3.0);
        return IDOK;
    });
    results->OnCmdMsg(R::ID_ANALYSE_BURSTS, nullptr);
    // The checks above sit inside the scripts and would be skipped silently if a command opened no
    // dialog; this count catches that.
    EXPECT_EQ(ui.dialogsShown.size(), 3);
}

} // namespace
