// The patch setup view, driven as the user does: each pane's edits bound to the data with
// their defaults and limits, the general pane's matrix and open/shut radios, the choice of
// scheme and its lock during a run, run on change, and the configuration and puzzle
// dialogs with the password gate.
#include "WidgetDriving.h"
#include "modelbase/BaseTestSupport.h"

#include "controls/NumericEditWithSpin.h"
#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "models/patch/ChannelCartoons.h"
#include "models/patch/PatchData.h"
#include "models/patch/PatchDialogs.h"
#include "models/patch/PatchPanes.h"
#include "models/patch/PatchResults.h"
#include "models/patch/PatchSetup.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/Random.h"
#include "platform/ScriptedServices.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace basetest;
using S = CPatchSetup;

// A document reduced to what the setup view calls: the overrides answer from plain fields or
// record into them, so a test sets password before a command and reads notes and modified
// afterwards.
class SetupDocument : public CDocumentBase {
public:
    SetupDocument() { m_pData = std::make_unique<CPatchData>(); }
    int CheckPassword() override { return password; }
    const QString& GetTitle() const override { return title; }
    const QString& GetPathName() const override { return title; }
    void SetNotesRtf(const QByteArray& rtf) override { notes = rtf; }
    void OnSetPassword() override {}
    void SetModifiedFlag(bool modified) override { this->modified = modified; }
    QString title = QStringLiteral("Default");
    QByteArray notes;
    int password = 1;
    bool modified = false;
};

class PatchSetupTest : public BaseTest {
protected:
    PatchSetupTest()
    {
        RandomEngine().seed(5);
        setup = std::make_unique<CPatchSetup>();
        // The document has to be set before WM_INITIALUPDATE, because the handling of that message
        // already writes the help into the document's notes.
        setup->SetDocument(&doc);
        setup->resize(700, 500);
        ShowActive(setup.get());
        SendMessage(setup.get(), WM_INITIALUPDATE);
    }
    ~PatchSetupTest() override
    {
        // The views go before doc, whose address they were given. Destroying the members in
        // reverse order would do the same only as long as doc stays declared above them.
        results.reset();
        setup.reset();
    }

    // The cast is unchecked and holds because SetupDocument puts a CPatchData into m_pData.
    CPatchData& Data() { return static_cast<CPatchData&>(*doc.m_pData); }
    CNumericEditWithSpin* Edit(int type, int id) { return setup->Pane(type)->Edit(id); }
    QAbstractButton* Button(QWidget* w, int id) { return GetDlgItemAs<QAbstractButton>(w, id); }
    void Type(int type, int id, const char* text) { TypeAndLeave(Edit(type, id), QString::fromLatin1(text)); }
    // Tests that start a run call this first. The view gets its document before its initial update
    // but is not shown.
    void AddResults()
    {
        results = std::make_unique<CPatchResults>();
        results->SetDocument(&doc);
        results->resize(700, 500);
        SendMessage(results.get(), WM_INITIALUPDATE);
    }

    ScriptedServices services;
    SetupDocument doc;
    std::unique_ptr<CPatchSetup> setup;
    std::unique_ptr<CPatchResults> results;
};

// Each pane's edit, the value it shows at first, and the field it edits.
struct PaneCase {
    int type;
    int id;
    const char* shown;
    // A pointer to member, so that one table entry can read the same field from the live data and
    // from a copy of the parameters.
    double PatchParams::*field;
};

// The ids repeat from pane to pane (1050 occurs three times), so an edit is found by type and id
// together. Each field appears once, which the test below relies on when it skips only the entry
// under test.
const PaneCase kPaneCases[] = {
    {PatchParams::SIMPLE, 1050, "1000", &PatchParams::m_simpleAlpha},
    {PatchParams::SIMPLE, 1049, "250", &PatchParams::m_simpleBeta},
    {PatchParams::AGONIST, 1018, "1", &PatchParams::m_agonistConc},
    {PatchParams::AGONIST, 1050, "2000", &PatchParams::m_agonistAlpha},
    {PatchParams::AGONIST, 1049, "2000", &PatchParams::m_agonistBeta},
    {PatchParams::AGONIST, 1057, "100", &PatchParams::m_agonistKPlus},
    {PatchParams::AGONIST, 1017, "500", &PatchParams::m_agonistKMinus},
    {PatchParams::ANTAGONIST, 1061, "1", &PatchParams::m_antagonistConc},
    {PatchParams::ANTAGONIST, 1050, "1000", &PatchParams::m_antagonistAlpha},
    {PatchParams::ANTAGONIST, 1049, "500", &PatchParams::m_antagonistBeta},
    {PatchParams::ANTAGONIST, 1057, "500", &PatchParams::m_antagonistKPlus},
    {PatchParams::ANTAGONIST, 1017, "100", &PatchParams::m_antagonistKMinus},
};

TEST_F(PatchSetupTest, EachPaneEditShowsItsDefaultAndTypingSetsOnlyItsField)
{
    for (const PaneCase& c : kPaneCases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " edit " << c.id);
        Data().m_nModelType = c.type;
        doc.UpdateAllViews(0);
        // Earlier passes have typed 123.5 into other fields, so finding the default here also
        // shows that none of them reached this edit.
        EXPECT_EQ(Edit(c.type, c.id)->text(), QString::fromLatin1(c.shown));
        // Copies just the PatchParams part of the data. It has to be taken anew in each pass,
        // since the fields typed earlier keep their 123.5.
        const PatchParams before = Data();
        // 123.5 differs from the defaults in the table and has an exact binary form, so the
        // comparison below can be exact.
        Type(c.type, c.id, "123.5");
        EXPECT_EQ(Data().*c.field, 123.5);
        for (const PaneCase& other : kPaneCases) {
            if (other.field != c.field) {
                EXPECT_EQ(Data().*other.field, before.*other.field);
            }
        }
    }
}

TEST_F(PatchSetupTest, AValueOutsideZeroTo99999IsRefusedAndTheOldValueStays)
{
    for (const char* text : {"100000", "-1", "abc"}) {
        SCOPED_TRACE(text);
        // The answer is queued before the typing, because the refusal puts up its message while
        // the edit is being left.
        ui.AnswerMessage(IDOK);
        Type(PatchParams::SIMPLE, 1050, text);
        EXPECT_EQ(Data().m_simpleAlpha, 1000.0);
        EXPECT_EQ(ui.messages.size(), 1u);
        ui.messages.clear();
    }
    Type(PatchParams::SIMPLE, 1050, "99999");
    EXPECT_EQ(Data().m_simpleAlpha, 99999.0);
    Type(PatchParams::SIMPLE, 1050, "0");
    EXPECT_EQ(Data().m_simpleAlpha, 0.0);
}

TEST_F(PatchSetupTest, TheGeneralMatrixPutsRateFromIToKInRowIColumnK)
{
    // Five states give four rates a row, because the diagonal has none. Row 1 has entries 0 to 3,
    // so 1 -> 4 is entry 2; row 3 has entries 8 to 11, and 3 -> 4 is the third of them, after 3 ->
    // 1 and 3 -> 2.
    CPatchPane* pane = setup->Pane(PatchParams::GENERAL);
    // Row 3, column 4: the rate from state 3 to state 4 is entry 4 x 2 + 2.
    const QRect cell = pane->Edit(1016 + 10)->geometry();
    EXPECT_EQ(cell.y(), pane->Edit(1016 + 8)->geometry().y()); // 3 -> 1 starts row 3
    EXPECT_EQ(cell.x(), pane->Edit(1016 + 2)->geometry().x()); // 1 -> 4 is in column 4
    // The diagonal is empty: no edit of row 3 lies in column 3.
    const int column3 = pane->Edit(1016 + 1)->geometry().x(); // 1 -> 3
    for (int i = 8; i < 12; ++i)
        EXPECT_NE(pane->Edit(1016 + i)->geometry().x(), column3);
    Data().m_nModelType = PatchParams::GENERAL;
    doc.UpdateAllViews(0);
    Type(PatchParams::GENERAL, 1016 + 10, "42");
    EXPECT_EQ(Data().m_generalRates[10], 42.0);
    // A typed rate is a change to save.
    EXPECT_TRUE(doc.modified);
}

TEST_F(PatchSetupTest, TheOpenShutRadiosSetTheFlagsAndMarkTheDocument)
{
    Data().m_nModelType = PatchParams::GENERAL;
    doc.UpdateAllViews(0);
    CPatchPane* pane = setup->Pane(PatchParams::GENERAL);
    // The radios come in pairs, open at IDC_GENERAL_OPEN1 + 2 * s and shut one id higher, with s
    // counted from 0. The test thus expects state 5 (s = 4) to start open and the other four shut.
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(
            GetDlgItemAs<QRadioButton>(pane, CPatchPane::IDC_GENERAL_OPEN1 + 2 * s + (s == 4 ? 0 : 1))->isChecked(),
            true);
    Button(pane, CPatchPane::IDC_GENERAL_OPEN1 + 2 * 1)->click();     // state 2 open
    Button(pane, CPatchPane::IDC_GENERAL_OPEN1 + 2 * 4 + 1)->click(); // state 5 shut
    // A flag of 1 means open. State 2 has been opened and state 5 shut, so only the second flag is
    // left at 1.
    const std::int32_t expected[5] = {0, 1, 0, 0, 0};
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(Data().m_generalOpen[s], expected[s]);
    EXPECT_TRUE(doc.modified);
}

// The results view's cartoon of the general scheme follows the open and shut choices made
// on the setup view: a state made open is drawn hollow, one made shut solid.
TEST_F(PatchSetupTest, TheResultsCartoonFollowsTheOpenShutChoices)
{
    AddResults();
    Data().m_nModelType = PatchParams::GENERAL;
    Data().m_bAutoRun = 0; // no run to draw the cartoon anew
    doc.UpdateAllViews(0);
    results->show();
    QCoreApplication::processEvents();
    CCartoonWnd* cartoon = results->Cartoon(PatchParams::GENERAL);
    // Beside state 2's and state 5's centres, where no transition's line runs.
    const auto at = [cartoon](double x, double y) {
        cartoon->grab();
        return cartoon->Picture().pixelColor(int(x * cartoon->width() / 72.0), int(y * cartoon->height() / 60.0));
    };
    EXPECT_EQ(at(60, 25), QColor(0, 0, 255));   // state 2 shut: solid
    EXPECT_EQ(at(12.5, 25), QColor(Qt::white)); // state 5 open: hollow
    CPatchPane* pane = setup->Pane(PatchParams::GENERAL);
    Button(pane, CPatchPane::IDC_GENERAL_OPEN1 + 2 * 1)->click();     // state 2 open
    Button(pane, CPatchPane::IDC_GENERAL_OPEN1 + 2 * 4 + 1)->click(); // state 5 shut
    EXPECT_EQ(at(60, 25), QColor(Qt::white));
    EXPECT_EQ(at(12.5, 25), QColor(0, 0, 255));
}

TEST_F(PatchSetupTest, TheModelRadiosShowOnePaneAndAreLockedWhileARunIsGoingOrPaused)
{
    AddResults();
    // The four radios have consecutive ids in the order of the scheme numbers, which makes
    // IDC_SIMPLE + type the right one.
    for (int type : {3, 1, 2, 0}) {
        Button(setup.get(), S::IDC_SIMPLE + type)->click();
        EXPECT_EQ(Data().m_nModelType, type);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(setup->Pane(i)->isVisibleTo(setup.get()), i == type);
    }
    auto* start = GetDlgItemAs<QPushButton>(setup.get(), S::IDC_START);
    start->click();
    EXPECT_EQ(RunState, RUN_RUNNING);
    EXPECT_EQ(start->text(), QStringLiteral("&Pause"));
    start->click();
    EXPECT_EQ(RunState, RUN_PAUSED);
    EXPECT_EQ(start->text(), QStringLiteral("&Continue"));
    // The lock is checked while paused: a paused run can still be continued, so its scheme and
    // values must not change.
    for (int id = S::IDC_SIMPLE; id <= S::IDC_GENERAL; ++id)
        EXPECT_FALSE(Button(setup.get(), id)->isEnabled());
    EXPECT_FALSE(Edit(PatchParams::SIMPLE, 1050)->isEnabled());
    // The test takes no idle step, so the run ends without an opening and End() puts up this
    // message; it must be expected beforehand.
    ui.ExpectMessage(QStringLiteral("The channel never opened"));
    doc.Run().End();
    EXPECT_EQ(start->text(), QStringLiteral("&Start"));
    EXPECT_TRUE(Button(setup.get(), S::IDC_GENERAL)->isEnabled());
    EXPECT_TRUE(Edit(PatchParams::SIMPLE, 1050)->isEnabled());
}

TEST_F(PatchSetupTest, AChangedValueStartsARunOnlyWhenTheModelRunsOnChange)
{
    AddResults();
    Type(PatchParams::SIMPLE, 1049, "300");
    EXPECT_EQ(RunState, RUN_NONE);
    // With a CCmdUI, OnCmdMsg() only reports the command's state; with nullptr it carries the
    // command out, here switching the check on.
    CCmdUI check(S::ID_RUN_ON_CHANGE);
    setup->OnCmdMsg(S::ID_RUN_ON_CHANGE, &check);
    EXPECT_EQ(check.m_nCheck, 0);
    setup->OnCmdMsg(S::ID_RUN_ON_CHANGE, nullptr);
    setup->OnCmdMsg(S::ID_RUN_ON_CHANGE, &check);
    EXPECT_EQ(check.m_nCheck, 1);
    EXPECT_EQ(Data().m_bAutoRun, 1);
    Type(PatchParams::SIMPLE, 1049, "400");
    EXPECT_EQ(RunState, RUN_RUNNING);
    EXPECT_EQ(Data().m_simpleBeta, 400.0);
}

TEST_F(PatchSetupTest, TheConfigurationHidesTheModelChoiceAndCancelChangesNothing)
{
    // Cancel comes first, so both passes start from the same settings: the choice shown and the
    // images unlocked.
    for (int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        // The script is queued before the command that opens the dialog and runs while it is open.
        // Both boxes are clicked in either pass; only OK may carry them into the data.
        ui.ScriptDialog([answer](CDialog& dlg) {
            static_cast<QCheckBox*>(dlg.GetDlgItem(CPatchConfigView::IDC_SHOW_MODEL_CHOICE))->click();
            static_cast<QCheckBox*>(dlg.GetDlgItem(CPatchConfigView::IDC_LOCK_IMAGES))->click();
            if (answer == IDOK)
                dlg.ClickButton(IDOK);
            return answer;
        });
        setup->OnCmdMsg(S::ID_CONFIGURE_VIEW, nullptr);
        EXPECT_EQ(Data().m_bShowModelChoice, answer == IDOK ? 0 : 1);
        EXPECT_EQ(Data().m_bLockImages, answer == IDOK ? 1 : 0);
    }
    for (int id : {int(S::IDC_SIMPLE), int(S::IDC_GENERAL), int(S::IDC_MODEL_GROUP)})
        EXPECT_FALSE(GetDlgItem(setup.get(), id)->isVisibleTo(setup.get()));
    doc.UpdateAllViews(0);
    EXPECT_FALSE(GetDlgItem(setup.get(), S::IDC_MODEL_GROUP)->isVisibleTo(setup.get()));
    EXPECT_TRUE(setup->Pane(PatchParams::SIMPLE)->isVisibleTo(setup.get()));
}

TEST_F(PatchSetupTest, ConfigureIsDisabledByTheLockAndDuringARun)
{
    CCmdUI cmd(S::ID_CONFIGURE_VIEW);
    setup->OnCmdMsg(S::ID_CONFIGURE_VIEW, &cmd);
    EXPECT_TRUE(cmd.m_bEnabled);
    Data().m_bLockSetup = 1;
    setup->OnCmdMsg(S::ID_CONFIGURE_VIEW, &cmd);
    EXPECT_FALSE(cmd.m_bEnabled);
    // The lock comes off before the run state is set, so a pause is the only remaining reason to
    // disable the command.
    Data().m_bLockSetup = 0;
    RunState = RUN_PAUSED;
    setup->OnCmdMsg(S::ID_CONFIGURE_VIEW, &cmd);
    EXPECT_FALSE(cmd.m_bEnabled);
}

TEST_F(PatchSetupTest, ThePuzzleHidesGroupsBehindThePasswordAndKeepsTheRun)
{
    doc.password = 0; // wrong
    setup->OnCmdMsg(S::ID_SET_PUZZLE, nullptr);
    EXPECT_TRUE(ui.dialogsShown.isEmpty());

    doc.password = 1;
    AddResults();
    // One dwell in each list and RUN_STOPPED set by hand make up a finished run. They come after
    // AddResults(), so its initial update is already over.
    Data().m_openDwells = {1.0};
    Data().m_closedDwells = {2.0};
    RunState = RUN_STOPPED;
    ui.ScriptDialog([](CDialog& dlg) {
        EXPECT_FALSE(dlg.GetDlgItem(CPatchHideShow::IDC_FULL_SPIN_EDIT)->isVisible());
        // Three of the four clicks take away a shown group, giving the zeros at 0, 1 and 6 of
        // expected; the fourth, on IDC_LOCK_CONFIG, sets m_bLockSetup instead.
        for (int id : {CPatchHideShow::IDC_SIMPLE_KINETICS, CPatchHideShow::IDC_AGONIST_CONC,
                       CPatchHideShow::IDC_GENERAL_OPEN, CPatchHideShow::IDC_LOCK_CONFIG})
            static_cast<QCheckBox*>(dlg.GetDlgItem(id))->click();
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    setup->OnCmdMsg(S::ID_SET_PUZZLE, nullptr);
    EXPECT_EQ(ui.dialogsShown, QStringList{QStringLiteral("Puzzle")});
    const std::int32_t expected[9] = {0, 0, 1, 1, 1, 1, 0, 1, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Data().m_showFlags[i], expected[i]) << i;
    EXPECT_EQ(Data().m_bLockSetup, 1);
    for (int id : {1049, 1050})
        EXPECT_FALSE(Edit(PatchParams::SIMPLE, id)->isVisibleTo(setup.get()));
    // The agonist pane is not the chosen one and is hidden as a whole, so visibility is asked
    // relative to the pane; relative to setup, edit 1050 would count as hidden too.
    EXPECT_FALSE(Edit(PatchParams::AGONIST, 1018)->isVisibleTo(setup->Pane(PatchParams::AGONIST)));
    EXPECT_TRUE(Edit(PatchParams::AGONIST, 1050)->isVisibleTo(setup->Pane(PatchParams::AGONIST)));
    // The hidden values stay in use, and the finished run is still there.
    EXPECT_EQ(Data().m_simpleAlpha, 1000.0);
    EXPECT_EQ(Data().m_openDwells.size(), 1u);
    EXPECT_EQ(RunState, RUN_STOPPED);
}

// The test only reads: the notes were filled when the constructor sent WM_INITIALUPDATE.
TEST_F(PatchSetupTest, TheFirstUpdateStreamsTheHelpIntoTheNotes)
{
    EXPECT_TRUE(doc.notes.contains("Patch model"));
    EXPECT_FALSE(doc.notes.contains("http"));
}

} // namespace
