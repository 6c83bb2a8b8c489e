// The Wilson-Cowan connexion dialogs, the weights' window, the configuration and puzzle
// dialogs and the options of the setup view, driven through the view's commands and the
// dialogs' own controls.
#include "WilCowTestSupport.h"
#include "views/ViewTestSupport.h"

#include "controls/A2zEdit.h"
#include "controls/EditID.h"
#include "controls/NetworkSelectNeurons.h"
#include "controls/NumericEditWithSpin.h"
#include "models/wilcow/WilCowConfig.h"
#include "models/wilcow/WilCowCxDialogs.h"
#include "models/wilcow/WilCowSetup.h"
#include "models/wilcow/WilCowUnitProps.h"
#include "platform/Controls.h"
#include "platform/Messages.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>

namespace {

using namespace wctest;
using viewtest::TestDocument;
using Props = CWilCowCxPropsDlg;
using Config = CWilCowConfig;
using Puzzle = CWilCowPuzzle;

const QString kSameEnds =
    QStringLiteral("Source and target must be different. Use Unit properties to set intra-unit connections.");
// A refused edit and a refused pick give the same text, so one constant serves both tests.
const QString kDuplicateCx =
    QStringLiteral("Duplicate connections are not allowed in the Wilson-Cowan module. Connection ignored.");

// Works for check boxes and radio buttons alike. In Qt, setChecked emits toggled but not clicked,
// so a handler tied to a click does not run from here.
void Check(CDialog& dlg, int id, bool on)
{
    GetDlgItemAs<QAbstractButton>(&dlg, id)->setChecked(on);
}

// Unit 0 at (100, 100) and unit 1 at (300, 300), unit size 30: E parts centred at
// (130, 115) and (330, 315), I parts at (160, 115) and (360, 315).
class WilCowDialogsTest : public WilCowTest {
protected:
    WilCowDialogsTest() : doc(std::make_unique<CWilCowData>())
    {
        // The last weight type is a global that outlives a dialog, and one test below leaves it at
        // 4. Without this reset the result of a test would depend on which ran before it.
        WilCowLastWeightType = 0;
        // The layout is as large as the view, so the tests can use layout positions as mouse
        // positions. Snapping is off to keep positions from being pulled to the grid.
        Data().m_nLayoutWidth = 800;
        Data().m_nLayoutHeight = 600;
        Data().m_bSnapGrid = 0;
        Data().AddUnit(NewUnit(300, 300));
        // The scripted services hold a count of their own, so both are set to the two units now in
        // the model.
        ActiveObjectCount = services.activeObjectCount = 2;
        doc.passwordAnswer = 1;
        view.SetDocument(&doc);
        view.resize(800, 600);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        // Hints sent while the view was being set up are dropped, because some tests compare the
        // whole list.
        doc.hints.clear();
    }

    CWilCowData& Data() { return *static_cast<CWilCowData*>(doc.m_pData.get()); }
    // A command, then the input posted for the pick it arms.
    void Command(UINT id)
    {
        // A command that is not handled fails here, but a fatal assertion leaves this helper alone
        // and the calling test goes on. Input for a pick must be posted before the call, since it
        // is delivered straight after the command.
        ASSERT_TRUE(view.OnCmdMsg(id, nullptr)) << id;
        viewtest::DeliverPosted();
    }
    CWilCowCx& Connect(int s, int t, int sp, int tp, int w)
    {
        // The result is dereferenced at once, and AddConnection returns null for a duplicate, so
        // callers must give ends that are not yet connected.
        return *Data().AddConnection(std::make_unique<CWilCowCx>(s, t, sp, tp, w));
    }
    // The two clicks that pick a connexion's ends, for the view's pick.
    void QueueClicks(QPoint from, QPoint to)
    {
        // The events are posted and not sent: the pick does not exist until the command runs, so
        // they have to wait in the queue.
        for (QPoint p : {from, to}) {
            viewtest::PostMouse(&view, QEvent::MouseMove, p);
            viewtest::PostMouse(&view, QEvent::MouseButtonPress, p);
            viewtest::PostMouse(&view, QEvent::MouseButtonRelease, p);
        }
    }

    // Members are destroyed in reverse order, so the view goes first, while the document it was
    // given still exists. Keep it last.
    ScriptedServices services;
    TestDocument doc;
    CWilCowSetup view;
};

// ---- Connexion properties ----

TEST_F(WilCowDialogsTest, TheDialogStartsFromTheLastWeightTypeAndOkSetsTheConnexion)
{
    CWilCowCx& cx = Connect(0, 1, WC_E, WC_I, 2); // type "c"
    // The script runs when EditConnexion opens the dialog, so it has to be registered beforehand.
    // Units are stored from 0 but shown from 1: unit 0 appears as "1".
    ui.ScriptDialog([](CDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Inter-Unit Connection Properties"));
        EXPECT_EQ(dlg.GetDlgItemText(Props::IDC_SOURCE), QStringLiteral("1"));
        EXPECT_EQ(dlg.GetDlgItemText(Props::IDC_TARGET), QStringLiteral("2"));
        EXPECT_TRUE(GetDlgItemAs<QAbstractButton>(&dlg, Props::IDC_SOURCE_E)->isChecked());
        EXPECT_TRUE(GetDlgItemAs<QAbstractButton>(&dlg, Props::IDC_TARGET_I)->isChecked());
        // Not the connexion's own "c": the last type chosen, "a" with weight 16.
        EXPECT_EQ(dlg.GetDlgItemText(Props::IDC_WEIGHT_TYPE), QStringLiteral("a"));
        EXPECT_EQ(dlg.GetDlgItemText(Props::IDC_WEIGHT_VALUE), QStringLiteral("16.000"));
        Check(dlg, Props::IDC_SOURCE_I, true);
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    EXPECT_TRUE(view.EditConnexion(0));
    // Pressing OK writes all of the dialog's values. The type therefore changes from 2 to 0,
    // although nobody touched the letter, along with the source part that was switched to I.
    EXPECT_EQ(std::tuple(cx.m_nSourcePart, cx.m_nTargetPart, cx.m_nWeightType), std::tuple(int(WC_I), int(WC_I), 0));
    EXPECT_TRUE(doc.modified);
}

TEST_F(WilCowDialogsTest, ALetterChangedShowsItsWeightAndBecomesTheNextDialogsStart)
{
    CWilCowCx& cx = Connect(0, 1, WC_E, WC_E, 0);
    ui.ScriptDialog([](CDialog& dlg) {
        auto* letter = dynamic_cast<Ca2zEdit*>(dlg.GetDlgItem(Props::IDC_WEIGHT_TYPE));
        letter->SetLetter(4, TRUE); // "e": 20
        EXPECT_EQ(dlg.GetDlgItemText(Props::IDC_WEIGHT_VALUE), QStringLiteral("20.000"));
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    view.EditConnexion(0);
    EXPECT_EQ(cx.m_nWeightType, 4);
    // The accepted letter is stored as the last type, which is where the second dialog below gets
    // its "e".
    EXPECT_EQ(WilCowLastWeightType, 4);
    // Without the weights' permission the value stays hidden, whatever the type.
    Data().m_bAllowCxWeights = 0;
    ui.ScriptDialog([](CDialog& dlg) {
        EXPECT_EQ(dlg.GetDlgItemText(Props::IDC_WEIGHT_TYPE), QStringLiteral("e"));
        EXPECT_EQ(dlg.GetDlgItemText(Props::IDC_WEIGHT_VALUE), QString());
        return IDCANCEL;
    });
    // Cancelling is reported as no edit, whereas an accepted dialog returns true.
    EXPECT_FALSE(view.EditConnexion(0));
}

TEST_F(WilCowDialogsTest, EqualEndsAreRefusedAndTheDialogStaysOpen)
{
    CWilCowCx& cx = Connect(0, 1, WC_E, WC_E, 3);
    ui.ExpectMessage(kSameEnds);
    ui.ScriptDialog([](CDialog& dlg) {
        // SetID counts from 0, so this makes the target the same unit as the source.
        dynamic_cast<CEditID*>(dlg.GetDlgItem(Props::IDC_TARGET))->SetID(0, TRUE, FALSE);
        dlg.ClickButton(IDOK);
        // A refused OK must leave the dialog running for the user to correct. The script then
        // gives up with Cancel, since nothing else would end it.
        EXPECT_FALSE(dlg.HasEnded());
        return IDCANCEL;
    });
    EXPECT_FALSE(view.EditConnexion(0));
    EXPECT_EQ(std::tuple(cx.m_nTarget, cx.m_nWeightType), std::tuple(1, 3)); // Cancel changed nothing
    EXPECT_EQ(WilCowLastWeightType, 0);
}

TEST_F(WilCowDialogsTest, AnEditThatCopiesAnotherConnexionIsRefusedAndPutBack)
{
    Connect(0, 1, WC_E, WC_E, 0);
    // This differs from the first connexion in its source part as well as its weight. Once the
    // source is switched to E, just the weight type is left, and that does not tell two connexions
    // apart.
    CWilCowCx& second = Connect(0, 1, WC_I, WC_E, 1);
    ui.ExpectMessage(kDuplicateCx);
    ui.ScriptDialog([](CDialog& dlg) {
        Check(dlg, Props::IDC_SOURCE_E, true);
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    // Here the dialog itself accepts OK, and the refusal comes afterwards, when the result is
    // compared with the other connexions. Both the part and the weight type must return to their
    // old values.
    EXPECT_FALSE(view.EditConnexion(1));
    EXPECT_EQ(std::tuple(second.m_nSourcePart, second.m_nWeightType), std::tuple(int(WC_I), 1));
}

TEST_F(WilCowDialogsTest, AddPicksTwoUnitPartsAndAppendsOnlyWhatTheDialogConfirmed)
{
    // Cancel has to come first: it adds nothing, so the second round can pick the same ends
    // without meeting a duplicate.
    for (int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        QueueClicks(QPoint(130, 115), QPoint(360, 315));
        ui.ScriptDialog([answer](CDialog& dlg) {
            EXPECT_TRUE(GetDlgItemAs<QAbstractButton>(&dlg, Props::IDC_SOURCE_E)->isChecked());
            EXPECT_TRUE(GetDlgItemAs<QAbstractButton>(&dlg, Props::IDC_TARGET_I)->isChecked());
            if (answer == IDOK)
                dlg.ClickButton(IDOK);
            return answer;
        });
        Command(CWilCowSetup::ID_WC_ADD_CX);
        EXPECT_EQ(Data().m_cxs.GetSize(), answer == IDOK ? 1 : 0);
    }
    EXPECT_EQ(std::tuple(Data().Cx(0).m_nSource, Data().Cx(0).m_nTarget, Data().Cx(0).m_nTargetPart),
              std::tuple(0, 1, int(WC_I)));
    // The same ends again: refused before any dialog.
    ui.ExpectMessage(kDuplicateCx);
    // No dialog is scripted for this third pick, because the ends alone settle that it is a
    // duplicate.
    QueueClicks(QPoint(130, 115), QPoint(360, 315));
    Command(CWilCowSetup::ID_WC_ADD_CX);
    EXPECT_EQ(Data().m_cxs.GetSize(), 1);
}

TEST_F(WilCowDialogsTest, AddTakesTwoClicksAndEscapeAfterTheFirstAddsNothing)
{
    // The first click's button held to unit 2's I part and released there is no second click.
    viewtest::PostMouse(&view, QEvent::MouseButtonPress, QPoint(130, 115));
    // Moving with the button held and releasing over another part completes one click, not two.
    // The pick is still waiting for its target when Escape arrives.
    viewtest::PostMouse(&view, QEvent::MouseMove, QPoint(360, 315));
    viewtest::PostMouse(&view, QEvent::MouseButtonRelease, QPoint(360, 315));
    // The event is created with new because postEvent takes ownership of it and the queue deletes
    // it after delivery.
    QCoreApplication::postEvent(&view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    Command(CWilCowSetup::ID_WC_ADD_CX);
    EXPECT_EQ(Data().m_cxs.GetSize(), 0);
    EXPECT_FALSE(doc.modified);
}

TEST_F(WilCowDialogsTest, MultiAddRepeatsUntilAPickGivesUpWithTheHintInTheStatusBar)
{
    QueueClicks(QPoint(130, 115), QPoint(330, 315));
    // The Escape is posted from inside the script, once the first pick is complete, so that it
    // ends the second pick and not the first.
    ui.ScriptDialog([this](CDialog& dlg) {
        EXPECT_EQ(services.statusTexts[0], QStringLiteral("ESC to cancel."));
        dlg.ClickButton(IDOK);
        // The next pick is given up with Escape.
        QCoreApplication::postEvent(&view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        return IDOK;
    });
    Command(CWilCowSetup::ID_WC_MULTI_ADD_CX);
    // Giving up the second pick keeps what the first one added, and the hint is taken out of the
    // status bar.
    EXPECT_EQ(Data().m_cxs.GetSize(), 1);
    EXPECT_EQ(services.statusTexts[0], QString());
}

TEST_F(WilCowDialogsTest, ADoubleClickOnAConnexionEditsItOnlyWithBothPermissions)
{
    CWilCowCx& cx = Connect(0, 1, WC_E, WC_E, 0);
    // The centre of the connexion's rectangle is the point the view tests for a click on it.
    const QPoint badge = cx.GetRect().CenterPoint().ToQPoint();
    ui.ScriptDialog([](CDialog& dlg) {
        Check(dlg, Props::IDC_TARGET_I, true);
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    viewtest::SendMouse(&view, QEvent::MouseButtonDblClick, badge);
    EXPECT_EQ(cx.m_nTargetPart, int(WC_I));
    // Each round sets all three flags and then clears one through its member pointer, so a double
    // click that does nothing can be put down to that flag.
    for (auto flag : {&CWilCowData::m_bAllowCxWeights, &CWilCowData::m_bAllowChangeCircuit, &CWilCowData::m_bShowCx}) {
        Data().m_bAllowCxWeights = Data().m_bAllowChangeCircuit = Data().m_bShowCx = 1;
        Data().*flag = 0;
        viewtest::SendMouse(&view, QEvent::MouseButtonDblClick, cx.GetRect().CenterPoint().ToQPoint());
    }
    EXPECT_EQ(ui.dialogsShown.size(), 1); // no dialog without any one of them
}

TEST_F(WilCowDialogsTest, TheContextMenuEditsTheConnexionUnderTheClick)
{
    CWilCowCx& cx = Connect(0, 1, WC_E, WC_E, 0);
    QStringList texts;
    for (const MenuItem& item : view.BuildContextMenu(cx.GetRect().CenterPoint()).items)
        texts << item.text;
    EXPECT_EQ(texts.join(u'|'), QStringLiteral("Edit connection|Delete connection"));
    ui.ScriptDialog([](CDialog& dlg) {
        Check(dlg, Props::IDC_SOURCE_I, true);
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    // The command passes just an id and names no connexion. The menu was built over the badge
    // beforehand, so keep that order.
    Command(CWilCowSetup::ID_WC_CTX_EDIT_CX);
    EXPECT_EQ(cx.m_nSourcePart, int(WC_I));
}

// ---- The weights ----

TEST(WilCowWeightsTest, RestoringPutsBackOnlyWhatDiffersByTheTolerance)
{
    CWilCowData d;
    // The copy holds the 26 values together with their edit properties, and restoring compares
    // both against it.
    const WilCowWeightBackup backup = BackUpWeights(d);
    EXPECT_FALSE(RestoreWeights(d, backup));
    // A difference of 5e-8 counts as equal: the call reports no change and leaves the slightly
    // different value in place.
    d.m_dWeight[1] = 15.0 + 5e-8; // "b": below the tolerance, kept
    EXPECT_FALSE(RestoreWeights(d, backup));
    EXPECT_EQ(d.m_dWeight[1], 15.0 + 5e-8);
    d.m_dWeight[1] = 2.0;
    EXPECT_TRUE(RestoreWeights(d, backup));
    EXPECT_EQ(d.m_dWeight[1], 15.0);
    // Each case alters one property and leaves the weight itself alone, to prove that every one of
    // these is compared. The step moves by just 1e-6, which is already more than the tolerance
    // allows.
    struct Case {
        const char* what;
        void (*change)(CNumericSpinProps&);
    } cases[] = {
        {"step", [](CNumericSpinProps& p) { p.m_dStep += 1e-6; }},
        {"maximum", [](CNumericSpinProps& p) { p.m_dMax = 10; }},
        {"format", [](CNumericSpinProps& p) { p.m_strFormat = QStringLiteral("%lg"); }},
        {"accelerated step", [](CNumericSpinProps& p) { p.m_nAccelStep = 9; }},
        {"delay", [](CNumericSpinProps& p) { p.m_nAccelDelay = 1; }},
    };
    // The rounds share one table. Each restore must put everything back, or the next round would
    // report a change left over from the one before.
    for (const Case& c : cases) {
        c.change(d.m_weightProps[7]);
        EXPECT_TRUE(RestoreWeights(d, backup)) << c.what;
        EXPECT_EQ(d.m_weightProps[7].m_strFormat, QStringLiteral("%.2lf")) << c.what;
        EXPECT_EQ(d.m_weightProps[7].m_dMax, 500.0) << c.what;
    }
}

TEST_F(WilCowDialogsTest, AnOpenUnitPropertiesWindowShowsTheWeightsAsTheWeightsWindowChangesThem)
{
    Command(CWilCowSetup::ID_WC_EDIT_UNIT_PROPS);
    CWilCowUnitPropsDlg* props = view.UnitProps();
    ASSERT_TRUE(props);
    const int eToI = CWilCowUnitPropsDlg::IDC_WEIGHT_VALUE + 1; // unit 1's E to I uses "b"
    EXPECT_EQ(props->GetDlgItemText(eToI), QStringLiteral("15.00"));
    Command(CWilCowSetup::ID_WC_WEIGHTS);
    // The new value reaches the table and the other window at once, without waiting for OK.
    view.WeightsWindow()->Edit(1)->Set(2.5, true);
    EXPECT_EQ(props->GetDlgItemText(eToI), QStringLiteral("2.50"));
    // Cancel restores the old weight, and the properties window must follow that change too, not
    // keep showing 2.50.
    view.WeightsWindow()->ClickButton(IDCANCEL);
    EXPECT_EQ(props->GetDlgItemText(eToI), QStringLiteral("15.00"));
}

TEST_F(WilCowDialogsTest, TheWeightsWindowEditsTheTableAndCancelPutsItBack)
{
    Command(CWilCowSetup::ID_WC_WEIGHTS);
    CWilCowCxWtDlg* window = view.WeightsWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(viewtest::StateOf(view, CWilCowSetup::ID_WC_WEIGHTS).check, 1);
    // The window is modeless, so the view's commands stay usable while it is open, as the toggling
    // further down needs.
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->GetDlgItemText(CWilCowCxWtDlg::IDC_FIRST_WEIGHT + 1), QStringLiteral("15.00"));
    // Edits go directly into the model's table. Cancel therefore has to write the old value back,
    // and cannot just drop what was typed.
    window->Edit(1)->Set(2.0, true); // "b"
    EXPECT_EQ(Data().m_dWeight[1], 2.0);
    EXPECT_TRUE(doc.modified);
    window->ClickButton(IDCANCEL);
    EXPECT_EQ(Data().m_dWeight[1], 15.0);
    EXPECT_FALSE(view.WeightsWindow());
    EXPECT_EQ(viewtest::StateOf(view, CWilCowSetup::ID_WC_WEIGHTS).check, 0);
    // OK keeps the change; the command closes an open window too.
    Command(CWilCowSetup::ID_WC_WEIGHTS);
    // Index 25 is "z", the last letter, which starts at 0.
    view.WeightsWindow()->Edit(25)->Set(3.5, true);
    view.WeightsWindow()->ClickButton(IDOK);
    EXPECT_EQ(Data().m_dWeight[25], 3.5);
    // The first command opens the window and the second closes it again.
    Command(CWilCowSetup::ID_WC_WEIGHTS);
    Command(CWilCowSetup::ID_WC_WEIGHTS);
    EXPECT_FALSE(view.WeightsWindow());
    // Data read from a file closes it: it edits the table it was opened on.
    Command(CWilCowSetup::ID_WC_WEIGHTS);
    // Hint 1 is the one that announces newly read data. A window left open would go on editing,
    // and on Cancel restore, weights from before the read.
    doc.UpdateAllViews(1);
    EXPECT_FALSE(view.WeightsWindow());
    // Without the weights' permission the command is disabled, so the window cannot be opened from
    // the menu.
    Data().m_bAllowCxWeights = 0;
    EXPECT_FALSE(viewtest::StateOf(view, CWilCowSetup::ID_WC_WEIGHTS).enabled);
}

// ---- Configuration and puzzle ----

TEST_F(WilCowDialogsTest, TheConfigurationRefusesASpacingOutOfRangeAndStoresWhatIsInRange)
{
    // One notice is expected for each of the two bad spacings tried below.
    ui.ExpectMessage(QStringLiteral("Please enter an integer between 10 and 200."));
    ui.ExpectMessage(QStringLiteral("Please enter an integer between 10 and 200."));
    ui.ScriptDialog([](CDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Configure Views"));
        EXPECT_EQ(dlg.GetDlgItemText(Config::IDC_GRID_SPACING), QStringLiteral("100"));
        EXPECT_EQ(dlg.GetDlgItemText(Config::IDC_UNIT_SIZE), QStringLiteral("30"));
        // 5 lies below the lower limit of 10 and 250 above the upper limit of 200. Both must leave
        // the dialog open, so that the same dialog can then take 50.
        for (const char* bad : {"5", "250"}) {
            dlg.SetDlgItemText(Config::IDC_GRID_SPACING, QString::fromLatin1(bad));
            dlg.ClickButton(IDOK);
            EXPECT_FALSE(dlg.HasEnded()) << bad;
        }
        dlg.SetDlgItemText(Config::IDC_GRID_SPACING, QStringLiteral("50"));
        dlg.SetDlgItemText(Config::IDC_UNIT_SIZE, QStringLiteral("40"));
        dlg.SetDlgItemText(Config::IDC_REFRESH, QStringLiteral("500"));
        Check(dlg, Config::IDC_SHOW_GRID, false);
        Check(dlg, Config::IDC_MANUAL_STIM, false);
        Check(dlg, Config::IDC_STIM_TYPES, false);
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    Command(CWilCowSetup::ID_CONFIGURE_VIEW);
    const CWilCowData& d = Data();
    EXPECT_EQ(std::tuple(d.m_nGridSpacing, d.m_nUnitSize, d.m_dSpareTime), std::tuple(50, 40, 500.0));
    // The three boxes cleared in the script are stored as 0. The phase plane box was not touched
    // and keeps its 1.
    EXPECT_EQ(std::tuple(d.m_bShowGrid, d.m_bShowManualStim, d.m_bShowStimTypes, d.m_bShowPhasePlane),
              std::tuple(0, 0, 0, 1));
    // The accepted OK tells the views once; the two refused attempts must not add hints of their
    // own.
    EXPECT_EQ(doc.hints, std::vector<int>{HINT_VIEW_FLAGS});
}

TEST_F(WilCowDialogsTest, SetAsDefaultScalesKeepsThePresentScales)
{
    // The present top is changed first, so that the stored one can be seen to take its value from
    // the axis.
    Data().m_axes[3].m_dTop = 0.25;
    ui.ScriptDialog([](CDialog& dlg) {
        Check(dlg, Config::IDC_DEFAULT_SCALES, true);
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    Command(CWilCowSetup::ID_CONFIGURE_VIEW);
    EXPECT_EQ(Data().m_axes[3].m_dStoredTop, 0.25);
}

TEST_F(WilCowDialogsTest, ThePuzzleSetsThePermissionsBehindThePasswordGate)
{
    // No dialog is scripted here: the gate has to stop the command before one opens.
    doc.passwordAnswer = 0; // a wrong password: no dialog
    Command(CWilCowSetup::ID_SET_PUZZLE);
    EXPECT_TRUE(ui.dialogsShown.isEmpty());
    doc.passwordAnswer = 1;
    ui.ScriptDialog([](CDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Puzzle"));
        EXPECT_FALSE(dlg.GetDlgItem(Puzzle::IDC_FULL_SPIN_EDIT)->isEnabled());
        // All four permissions start granted. They are checked as set before being cleared, so the
        // zeros below are known to come from this dialog.
        for (int id :
             {Puzzle::IDC_CHANGE_CIRCUIT, Puzzle::IDC_UNIT_PROPS, Puzzle::IDC_CX_WEIGHTS, Puzzle::IDC_EDIT_TRACES}) {
            EXPECT_TRUE(GetDlgItemAs<QAbstractButton>(&dlg, id)->isChecked()) << id;
            Check(dlg, id, false);
        }
        Check(dlg, Puzzle::IDC_LOCK_CONFIG, true);
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    Command(CWilCowSetup::ID_SET_PUZZLE);
    const CWilCowData& d = Data();
    EXPECT_EQ(std::tuple(d.m_bAllowChangeCircuit, d.m_bAllowUnitProps, d.m_bAllowCxWeights, d.m_bAllowEditTraces,
                         d.m_bLockSetup),
              std::tuple(0, 0, 0, 0, 1));
    // The lock takes "Configure view" away; a locked circuit takes the circuit's commands.
    EXPECT_FALSE(viewtest::StateOf(view, CWilCowSetup::ID_CONFIGURE_VIEW).enabled);
    // With the circuit locked, its editing commands are disabled. The weights' command goes as
    // well, its own permission having been cleared in the same dialog.
    for (UINT id : {CWilCowSetup::ID_WC_ADD_CX, CWilCowSetup::ID_WC_ADD_UNIT_EI, CWilCowSetup::ID_WC_RENUMBER,
                    CWilCowSetup::ID_WC_WEIGHTS})
        EXPECT_FALSE(viewtest::StateOf(view, id).enabled) << id;
}

// ---- Options of the view ----

TEST_F(WilCowDialogsTest, SelectUnitsSelectsExactlyTheListedUnits)
{
    // A third unit gives the range "2-3" two units to select, while "9" still names none.
    Data().AddUnit(NewUnit(500, 300));
    Data().Unit(0).selected = 1;
    ui.AnswerMessage(IDOK); // the range notice of "9"
    ui.ScriptDialog([](CDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Select Units"));
        EXPECT_EQ(dlg.GetDlgItemText(CNetworkSelectNeurons::IDC_LABEL), QStringLiteral("List units to select"));
        EXPECT_EQ(dlg.GetDlgItemText(CNetworkSelectNeurons::IDC_LIST).trimmed(), QStringLiteral("1"));
        // The list counts from 1, so "2-3" selects indices 1 and 2, and 9 is dropped after its
        // notice. Unit 0 was selected but is not listed, so it must lose its selection.
        dlg.SetDlgItemText(CNetworkSelectNeurons::IDC_LIST, QStringLiteral("2-3 9"));
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    Command(CWilCowSetup::ID_WC_SELECT_UNITS);
    EXPECT_EQ(Data().m_units.GetSelectedIndices(), (std::vector<int>{1, 2}));
}

TEST_F(WilCowDialogsTest, DuplicateSelectionCopiesTheSelectionToTheClickWithItsConnexions)
{
    Connect(0, 1, WC_E, WC_I, 5);
    EXPECT_FALSE(viewtest::StateOf(view, CWilCowSetup::ID_WC_DUPLICATE_SELECTION).enabled);
    Data().Unit(1).selected = 1;
    EXPECT_TRUE(viewtest::StateOf(view, CWilCowSetup::ID_WC_DUPLICATE_SELECTION).enabled);
    // The click that places the copy is queued first, because the command waits for it.
    viewtest::PostMouse(&view, QEvent::MouseButtonPress, QPoint(500, 100));
    viewtest::PostMouse(&view, QEvent::MouseButtonRelease, QPoint(500, 100));
    Command(CWilCowSetup::ID_WC_DUPLICATE_SELECTION);
    ASSERT_EQ(Data().UnitCount(), 3);
    // The position is the unit's top left corner: the copy of the unit at (300, 300) lands with
    // that corner on the click.
    EXPECT_EQ(std::pair(Data().Unit(2).x, Data().Unit(2).y), std::pair(500, 100));
    ASSERT_EQ(Data().m_cxs.GetSize(), 2);
    // Unit 0 was not selected, yet its connexion to unit 1 is copied because one end was. The copy
    // runs from 0 to the new unit 2 with the same weight type, and the original stays.
    EXPECT_EQ(std::tuple(Data().Cx(1).m_nSource, Data().Cx(1).m_nTarget, Data().Cx(1).m_nWeightType),
              std::tuple(0, 2, 5));
    // A stopped run is enough to disable the command, even with units selected.
    RunState = RUN_STOPPED;
    EXPECT_FALSE(viewtest::StateOf(view, CWilCowSetup::ID_WC_DUPLICATE_SELECTION).enabled);
}

TEST_F(WilCowDialogsTest, TimeUnitsSwitchTheFactorAndTellTheViews)
{
    Command(CWilCowSetup::ID_WC_TIME_S);
    // The factor is the number of milliseconds in the unit shown: 1000 for seconds and 1 for
    // milliseconds.
    EXPECT_EQ(Data().m_nTimeUnitFactor, 1000);
    EXPECT_EQ(viewtest::StateOf(view, CWilCowSetup::ID_WC_TIME_S).check, 1);
    EXPECT_EQ(viewtest::StateOf(view, CWilCowSetup::ID_WC_TIME_MS).check, 0);
    Command(CWilCowSetup::ID_WC_TIME_MS);
    EXPECT_EQ(Data().m_nTimeUnitFactor, 1);
    // Each switch sends one hint, so two commands leave exactly two.
    EXPECT_EQ(doc.hints, (std::vector<int>{HINT_VIEW_FLAGS, HINT_VIEW_FLAGS}));
}

TEST_F(WilCowDialogsTest, TheHandleAtTheLayoutsCornerResizesItButNeverOverTheUnits)
{
    // Layout 800 x 600 with a margin of 10: the handle is the square up to (790, 590).
    EXPECT_EQ(view.LayoutBox().GetRect(), CRect(780, 580, 790, 590));
    // The moves are queued before the press is sent, so that a drag begun by the press finds them
    // waiting. The final call delivers whatever is left.
    const auto drag = [this](QPoint from, QPoint to) {
        viewtest::PostMouse(&view, QEvent::MouseMove, (from + to) / 2);
        viewtest::PostDrag(&view, to);
        viewtest::Press(&view, from);
        QCoreApplication::processEvents();
    };
    // The pointer moves by (-185, -85) and the layout's corner follows by the same amount: 800 -
    // 185 = 615 and 600 - 85 = 515. The corner keeps its distance of 15 from the pointer.
    drag(QPoint(785, 585), QPoint(600, 500));
    EXPECT_EQ(std::pair(Data().m_nLayoutWidth, Data().m_nLayoutHeight), std::pair(615, 515));
    EXPECT_EQ(doc.hints.back(), int(CWilCowSetup::HINT_LAYOUT_SIZE));
    // Unit 2 reaches (390, 330): the layout keeps it inside.
    drag(QPoint(600, 500), QPoint(100, 100));
    // Following the pointer would give 115 by 115. The size stops at the units' extent plus the
    // margin, 390 + 10 and 330 + 10.
    EXPECT_EQ(std::pair(Data().m_nLayoutWidth, Data().m_nLayoutHeight), std::pair(400, 340));
    // The units themselves must not be moved to make room for a smaller layout.
    EXPECT_EQ(Data().GetUnitsExtent(), CPoint(390, 330));
}

} // namespace
