// Pictures of the membrane patch model for looking at: the main window after a run, each
// scheme's pane, the sojourn analysis after a three-component fit, the record viewer and
// the configuration and puzzle dialogs.
#include "app/AppFixture.h"
#include "shots/ShotsFolder.h"

#include "app/AxonettaDoc.h"
#include "app/ResultsPane.h"
#include "graphs/MixtureSample.h"
#include "modelbase/AppState.h"
#include "models/patch/PatchData.h"
#include "models/patch/PatchDialogs.h"
#include "models/patch/PatchExports.h"
#include "models/patch/PatchSetup.h"
#include "models/patch/PatchViewData.h"
#include "models/patch/SojournAnalysis.h"
#include "platform/Controls.h"
#include "tests/WidgetDriving.h"

#include <QLineEdit>

// Renders the patch model's windows and dialogs and saves each as a PNG through ShotPath; the
// checks cover that a picture was saved, not what it shows. The first test drives the whole
// application: it switches the model, runs it to the end, then reuses the active setup view for
// each pane. The other two need no application and build their dialogs on a local CPatchData,
// which is filled before InitDialog and outlives the dialogs.
TEST(PatchShots, MainWindowAfterARunAndEachPane)
{
    AppFixture f;
    f.app.SwitchModel(1, QStringLiteral("default"));
    CAxonettaDoc* doc = f.app.GetDocument();
    // The cast is unchecked and holds only because SwitchModel has just made the patch model
    // current.
    auto& data = static_cast<CPatchData&>(*doc->m_pData);
    data.m_bFastMode = 1;
    data.m_nOpenLimit = 500;
    doc->UpdateAllViews(1);
    doc->Run().Start();
    // The run is stepped here by hand, so the picture is taken only after RunState has left
    // RUN_RUNNING.
    while (RunState == RUN_RUNNING)
        doc->Run().IdleStep();
    QTest::qWait(100);
    EXPECT_TRUE(f.frame->grab().save(ShotPath("patch-main.png")));
    auto* setup = dynamic_cast<CPatchSetup*>(f.frame->GetActiveView());
    ASSERT_NE(setup, nullptr);
    // Indexed by m_nModelType, so the order must follow the type values: 0 is simple, 3 is
    // general.
    const char* names[] = {"patch-pane-simple.png", "patch-pane-agonist.png", "patch-pane-antagonist.png",
                           "patch-pane-general.png"};
    for (int type = 3; type >= 0; --type) {
        data.m_nModelType = type;
        doc->UpdateAllViews(0);
        QTest::qWait(50);
        EXPECT_TRUE(setup->grab().save(ShotPath(names[type])));
    }
}

TEST(PatchShots, SojournAnalysisAfterAFitAndTheRecordViewer)
{
    ScriptedUi ui;
    CPatchData data;
    // Three open components, whose fractions 0.5, 0.3 and 0.2 sum to 1, match the count of 3 typed
    // in before the fit.
    data.m_openDwells = MixtureSample({0.2, 2.0, 20.0}, {0.5, 0.3, 0.2}, 20000, 5);
    data.m_closedDwells = MixtureSample({1.0, 30.0}, {0.8, 0.2}, 20000, 6);
    CSojournAnalysis dlg(data, 0);
    dlg.InitDialog();
    ShowActive(&dlg);
    QCoreApplication::processEvents();
    // The count has to be in the field before the fit button is clicked.
    TypeAndLeave(GetDlgItemAs<QLineEdit>(&dlg, CSojournAnalysis::IDC_NUM_EXPON), QStringLiteral("3"));
    dlg.ClickButton(CSojournAnalysis::IDC_FIT);
    EXPECT_TRUE(dlg.grab().save(ShotPath("patch-sojourn-log.png")));
    // The same dialog is kept, so the second picture shows the same dwells and fit.
    dlg.ClickButton(CSojournAnalysis::IDC_NORMAL);
    EXPECT_TRUE(dlg.grab().save(ShotPath("patch-sojourn-linear.png")));

    CPatchViewData viewer(BuildPatchRecord(data.m_openDwells, data.m_closedDwells, false));
    viewer.InitDialog();
    ShowActive(&viewer);
    viewer.ClickButton(CPatchViewData::IDC_NEXT_LINE);
    EXPECT_TRUE(viewer.grab().save(ShotPath("patch-record-viewer.png")));
}

TEST(PatchShots, ConfigurationAndPuzzle)
{
    CPatchData data;
    CPatchConfigView config(data);
    config.InitDialog();
    config.show();
    EXPECT_TRUE(config.grab().save(ShotPath("patch-configure.png")));
    CPatchHideShow puzzle(data);
    puzzle.InitDialog();
    puzzle.show();
    EXPECT_TRUE(puzzle.grab().save(ShotPath("patch-puzzle.png")));
}
