// The Wilson-Cowan results view's tools: the settling-time dialog, the phase plot fed as
// the run goes, the timing analysis, one scale for like axes and the "Copy" menu.
#include "WilCowTestSupport.h"

#include "views/ViewTestSupport.h"

#include "controls/OneValueDlgs.h"
#include "graphs/PhasePlot.h"
#include "models/wilcow/WilCowResults.h"
#include "models/wilcow/WilCowTraceSetup.h"
#include "platform/Controls.h"
#include "platform/ScriptedServices.h"
#include "views/FlagsDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>

using namespace wctest;

namespace {

// Opens the results view's tools by their commands or buttons and checks what they leave in the
// model, the view and the plots. The fixture pairs a document with a shown view as the other
// results tests do, and StepToEnd plays the idle loop for progressive runs. Dialogs are modal, so
// the script that answers one, and the messages expected from it, are set up before the command
// that opens it. The phase plot and the timing analysis each open and close by the same command,
// so a second call is expected to remove them.
class WilCowResultsToolsTest : public WilCowTest {
protected:
    WilCowResultsToolsTest() : doc(std::make_unique<CWilCowData>())
    {
        view.SetDocument(&doc);
        view.resize(900, 560);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        QCoreApplication::processEvents();
    }
    ~WilCowResultsToolsTest() override { CloseStimulusFiles(); }

    CWilCowData& Data() { return static_cast<CWilCowData&>(*doc.m_pData); }
    // Has no limit of its own: it returns when IdleStep reports that the run is over, or at once
    // if no run is going.
    void StepToEnd()
    {
        while (doc.Run().IdleStep()) {
        }
    }

    ScriptedServices services;
    viewtest::TestDocument doc;
    // Declared after the document it points at, so that it is destroyed first.
    CWilCowResults view;
};

} // namespace

TEST_F(WilCowResultsToolsTest, SettlingTimeDialogEditsTheSettlingTime)
{
    Data().m_dSettleTime = 5;
    ui.ScriptDialog([](CDialog& dialog) {
        // The cast to a reference throws if the command opened some other dialog, which fails the
        // test.
        auto& dlg = dynamic_cast<CSettlingTime&>(dialog);
        EXPECT_DOUBLE_EQ(dlg.m_dValue, 5.0);
        dlg.m_dValue = 12.5;
        return IDOK;
    });
    view.OnCmdMsg(CWilCowResults::ID_SETTLING_TIME, nullptr);
    EXPECT_DOUBLE_EQ(Data().m_dSettleTime, 12.5);
    // Cancel must drop the edit, so the 12.5 accepted before has to remain.
    ui.ScriptDialog([](CDialog&) { return IDCANCEL; });
    view.OnCmdMsg(CWilCowResults::ID_SETTLING_TIME, nullptr);
    EXPECT_DOUBLE_EQ(Data().m_dSettleTime, 12.5);
}

TEST_F(WilCowResultsToolsTest, PhasePlotGetsEverySampleOfAProgressiveOrWholeRun)
{
    // The plot is opened before the start because it is fed while samples are taken.
    view.OnCmdMsg(CScopeView::ID_PHASE_PLOT, nullptr);
    auto* plot = dynamic_cast<CPhasePlot*>(view.m_pPhasePlot.get());
    ASSERT_NE(plot, nullptr);
    view.OnStart();
    ASSERT_TRUE(view.m_bPhasePlotLive);
    StepToEnd();
    ASSERT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(plot->PointCount(), 4001) << "200 ms at 0.05 ms and sample 0";

    // Empties the plot too; otherwise the second run's 4001 points would come on top of the first
    // 4001.
    view.ClearResults();
    Data().m_bProgressive = 0;
    view.OnStart();
    EXPECT_EQ(plot->PointCount(), 4001);
    // Closes the plot and destroys it, so the pointer taken above must not be used after this
    // line.
    view.OnCmdMsg(CScopeView::ID_PHASE_PLOT, nullptr);
    EXPECT_EQ(view.m_pPhasePlot, nullptr);
}

TEST_F(WilCowResultsToolsTest, TimingOpensOnAStoppedRunAndCloses)
{
    // A whole run reaches the stopped state within OnStart, with sweeps for the analysis to work
    // on.
    Data().m_bProgressive = 0;
    view.OnStart();
    ASSERT_EQ(RunState, RUN_STOPPED);
    view.OnCmdMsg(CWilCowResults::ID_TIMING, nullptr);
    EXPECT_NE(view.m_pTimingAnalysis, nullptr);
    view.OnCmdMsg(CWilCowResults::ID_TIMING, nullptr);
    EXPECT_EQ(view.m_pTimingAnalysis, nullptr);
}

TEST_F(WilCowResultsToolsTest, SameScaleGivesTheReferenceScaleToAxesOfItsKind)
{
    CWilCowData& d = Data();
    for (int a : {1, 2, 3})
        d.m_axes[a].m_bVisible = 1;
    // An axis's kind is what it shows, activities or drives. One list switched to drives sets this
    // axis apart from the three others.
    d.m_traceLists[WC_E][2].showInput = 1; // axis 3 shows drives
    const auto scale = [&d](int a) { return std::make_pair(d.m_axes[a].m_dTop, d.m_axes[a].m_dBottom); };
    const auto set = [&d](int a, double top, double bottom) {
        d.m_axes[a].m_dTop = top;
        d.m_axes[a].m_dBottom = bottom;
    };
    set(0, 2, -1);
    set(1, 1, 0);
    set(2, 7, 3);
    set(3, 1, 0);
    // Nothing selected: the first visible axis to every other of its kind.
    view.OnCmdMsg(CWilCowResults::ID_SAME_SCALE, nullptr);
    EXPECT_EQ(scale(1), std::make_pair(2.0, -1.0));
    EXPECT_EQ(scale(2), std::make_pair(7.0, 3.0));
    EXPECT_EQ(scale(3), std::make_pair(2.0, -1.0));

    // Two selected: the first of them to the other only.
    set(1, 5, 4);
    d.m_axes[1].m_bHighlighted = 1;
    d.m_axes[3].m_bHighlighted = 1;
    view.OnCmdMsg(CWilCowResults::ID_SAME_SCALE, nullptr);
    EXPECT_EQ(scale(0), std::make_pair(2.0, -1.0));
    EXPECT_EQ(scale(3), std::make_pair(5.0, 4.0));
}

TEST_F(WilCowResultsToolsTest, CopyMenuOffersTextImageAndFile)
{
    QMenu* menu = view.CopyMenu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    // The list is compared as a whole, so a new entry or a changed order shows up here.
    EXPECT_EQ(texts, (QStringList{"Copy text", "Save image", "Save text"}));
}

TEST_F(WilCowResultsToolsTest, TraceSetupShowsAndTakesTheAxesLists)
{
    CWilCowData& d = Data();
    d.AddUnit(NewUnit(100, 200));
    d.AddUnit(NewUnit(100, 300));
    doc.UpdateAllViews(WC_HINT_UNITS);
    ui.ScriptDialog([](CDialog& dlg) {
        using T = CWilCowTraceSetup;
        // Units are written counting from 1 and followed by a space, so a list of unit 0 alone
        // reads "1 ".
        EXPECT_EQ(dlg.GetDlgItemText(T::IDC_E_ACTIVITY), QStringLiteral("1 "));
        EXPECT_EQ(dlg.GetDlgItemText(T::IDC_I_ACTIVITY), QStringLiteral("1 "));
        EXPECT_FALSE(dlg.GetDlgItem(T::IDC_E_STIMULUS)->isEnabled()) << "the axis shows activities";
        EXPECT_FALSE(dlg.GetDlgItem(T::IDC_LABEL + 1)->isEnabled()) << "axis 2 is hidden";
        // Controls of one kind are numbered by axis: the base ID is the first axis, + 1 the
        // second.
        static_cast<QCheckBox*>(dlg.GetDlgItem(T::IDC_SHOW + 1))->setChecked(true);
        // Not in rising order on purpose: the order typed is the order of the traces.
        dlg.SetDlgItemText(T::IDC_E_ACTIVITY, QStringLiteral("3 1"));
        dlg.SetDlgItemText(T::IDC_I_ACTIVITY, QString());
        dlg.SetDlgItemText(T::IDC_SIZE + 1, QStringLiteral("2"));
        dlg.SetDlgItemText(T::IDC_LABEL + 1, QStringLiteral("drive"));
        // With three units 9 is out of range. It is dropped with the message expected below, while
        // the valid 2 is kept.
        dlg.SetDlgItemText(T::IDC_I_STIMULUS + 1, QStringLiteral("2 9"));
        dlg.ClickButton(IDOK);
        return -1;
    });
    ui.ExpectMessage(QStringLiteral("A unit was outside the allowed range and has been ignored, or there was "
                                    "unrecognized content.\nEnter unit IDs as space-separated digits in the range 1 - "
                                    "3."));
    GetDlgItemAs<QAbstractButton>(&view, CScopeView::IDC_TRACES)->click();
    // "3 1" typed is {2, 0} stored, counting from 0 and in the order entered.
    EXPECT_EQ(d.m_traceLists[WC_E][0].units, (std::vector<std::int32_t>{2, 0}));
    EXPECT_TRUE(d.m_traceLists[WC_I][0].units.empty());
    EXPECT_EQ(d.m_axes[1].m_bVisible, 1);
    EXPECT_EQ(d.m_axes[1].m_nAxisFlag, 2);
    EXPECT_EQ(d.m_axes[1].m_strCaption, QStringLiteral("drive"));
    // Filling the stimulus edit instead of the activity edit is what turns the list to drives.
    EXPECT_EQ(d.m_traceLists[WC_I][1].showInput, 1);
    EXPECT_EQ(d.m_traceLists[WC_I][1].units, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(view.GetMeasureHeadings(), (QStringList{"Sweep", "Time (ms)", "WC E3", "WC E1", "WC I2 stim"}));
}

TEST_F(WilCowResultsToolsTest, TraceSetupRefusedByThePuzzleAndLockedWithResults)
{
    // The refusal must come before the dialog opens; none is scripted at this point.
    Data().m_bAllowEditTraces = 0;
    ui.ExpectMessage(QStringLiteral("Trace editing/viewing is disabled as a Puzzle."));
    view.OnTraces();
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONEXCLAMATION));

    Data().m_bAllowEditTraces = 1;
    Data().m_bProgressive = 0;
    view.OnStart();
    ASSERT_EQ(RunState, RUN_STOPPED);
    ui.ScriptDialog([](CDialog& dlg) {
        using T = CWilCowTraceSetup;
        // isVisibleTo asks whether the control would show if its dialog did, so the answer does
        // not depend on the dialog being on screen.
        EXPECT_TRUE(dlg.GetDlgItem(T::IDC_WARNING)->isVisibleTo(&dlg));
        EXPECT_FALSE(dlg.GetDlgItem(T::IDC_SHOW)->isEnabled());
        EXPECT_TRUE(static_cast<QLineEdit*>(dlg.GetDlgItem(T::IDC_E_ACTIVITY))->isReadOnly());
        // Clearing unlocks the open dialog in place, so it need not be closed and opened again.
        dlg.ClickButton(T::IDC_CLEAR_NOW);
        EXPECT_TRUE(dlg.GetDlgItem(T::IDC_SHOW)->isEnabled());
        EXPECT_FALSE(static_cast<QLineEdit*>(dlg.GetDlgItem(T::IDC_E_ACTIVITY))->isReadOnly());
        // Cancel drops the edits but does not bring the results back: the state and the sweep
        // count below stay cleared.
        dlg.ClickButton(IDCANCEL);
        return -1;
    });
    view.OnTraces();
    EXPECT_EQ(RunState, RUN_NONE);
    EXPECT_EQ(Data().Trace(0)->GetSweepCount(), 0);
}

TEST_F(WilCowResultsToolsTest, ThePhasePlaneBoxTogglesThePlotAndShowsWithItsOption)
{
    auto* box = GetDlgItemAs<QCheckBox>(&view, CWilCowResults::IDC_PHASE_PLANE);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisibleTo(&view));
    // Clicked like a user would, so that the box's handler opens the plot and not just the check
    // mark changes.
    box->click();
    EXPECT_NE(view.m_pPhasePlot, nullptr);
    EXPECT_TRUE(box->isChecked());
    // The menu item closes it; the box follows.
    view.OnCmdMsg(CScopeView::ID_PHASE_PLOT, nullptr);
    EXPECT_EQ(view.m_pPhasePlot, nullptr);
    EXPECT_FALSE(box->isChecked());
    // The configuration hides the box and the manual stimulus controls.
    Data().m_bShowPhasePlane = 0;
    Data().m_bShowManualStim = 0;
    // The flags were written straight to the data; the controls are shown or hidden when this hint
    // arrives.
    doc.UpdateAllViews(HINT_VIEW_FLAGS);
    EXPECT_FALSE(box->isVisibleTo(&view));
    for (int id : {CWilCowResults::IDC_TARGET, CWilCowResults::IDC_AMP, CWilCowResults::IDC_DUR,
                   CWilCowResults::IDC_STIM, CWilCowResults::IDC_PART_E})
        EXPECT_FALSE(GetDlgItem(&view, id)->isVisibleTo(&view)) << id;
    // The run's own controls share the bar with the stimulus controls and must not vanish with
    // them.
    EXPECT_TRUE(GetDlgItem(&view, CWilCowResults::IDC_MAX_TIME)->isVisibleTo(&view));
}

TEST_F(WilCowResultsToolsTest, ClearingTheResultsClearsThePhasePlot)
{
    view.OnCmdMsg(CScopeView::ID_PHASE_PLOT, nullptr);
    auto* plot = dynamic_cast<CPhasePlot*>(view.m_pPhasePlot.get());
    ASSERT_NE(plot, nullptr);
    Data().m_bProgressive = 0;
    view.OnStart();
    // Makes sure there is something to clear, or the zero below would prove nothing.
    ASSERT_GT(plot->PointCount(), 0);
    view.ClearResults();
    EXPECT_EQ(plot->PointCount(), 0);
}

TEST_F(WilCowResultsToolsTest, PausingAScrollRunShowsTheEndOfTheRecord)
{
    CWilCowData& d = Data();
    d.m_nScrollMode = 1;
    // Far beyond the 350 ms at which the run is paused, so it cannot end by itself first.
    d.m_dMaxScrollTime = 1000.0;
    d.m_bAutoClear = 1;
    view.WriteForm();
    view.OnStart();
    // The state is tested as well as the time, so that a run ending early fails the next check
    // instead of looping for ever.
    while (RunState == RUN_RUNNING && d.m_dTime < 350.0)
        doc.Run().IdleStep();
    ASSERT_EQ(RunState, RUN_RUNNING);
    view.OnStart(); // Pause
    ASSERT_EQ(RunState, RUN_PAUSED);
    // The 200 ms screen ends where the run stands.
    EXPECT_NEAR(d.m_dWindowEnd, d.m_dTime, 1e-9);
    // Pausing near 350 ms shows roughly 150 to 350 ms, the last 200 ms of the record.
    EXPECT_NEAR(d.m_dWindowStart, d.m_dTime - 200.0, 1e-9);
}
