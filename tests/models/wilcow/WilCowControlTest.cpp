// The Wilson-Cowan "Experimental Control" pane driven through its controls: stimuli
// created by typing target units, shared by several unit parts, edited, retyped and
// deleted; the type controls, the time unit, sample files and equations; the panel
// following the model when units or markers go, and locked while a run is paused.
#include "WilCowTestSupport.h"
#include "views/ViewTestSupport.h"

#include "controls/NumericEditWithSpin.h"
#include "membrane/Stim.h"
#include "modelbase/AppState.h"
#include "models/wilcow/WilCowControl.h"
#include "models/wilcow/WilCowSetup.h"
#include "platform/Controls.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

using namespace wctest;
using viewtest::TestDocument;
using D = CWilCowControlDlg;

// Four units stand in a row: the one a new model has, and three more at x = 250, 400 and 550.
// Target lists count them from 1 while the model counts from 0, so unit "4" on the panel is
// Unit(3).
class WilCowControlTest : public WilCowTest {
protected:
    WilCowControlTest() : doc(std::make_unique<CWilCowData>())
    {
        // Some tests change the model directly, as with DeleteUnit, and expect the panel to
        // follow. For that the model has to know its document.
        Data().m_pDoc = &doc;
        // With the grid on, units could be moved off the places given here, and the mouse tests
        // aim at exact pixels.
        Data().m_bSnapGrid = 0;
        for (int k = 0; k < 3; ++k)
            Data().AddUnit(NewUnit(100 + 150 * (k + 1), 100));
        // The view needs its document before the initial update, which fills the panel the tests
        // work on. The hints sent up to then are thrown away, so a test sees only those it causes.
        view.SetDocument(&doc);
        view.resize(800, 600);
        SendMessage(&view, WM_INITIALUPDATE);
        doc.hints.clear();
    }

    CWilCowData& Data() { return *static_cast<CWilCowData*>(doc.m_pData.get()); }
    D& Panel() { return *view.ControlDlg(); }
    template <class T> T* Item(int id) { return GetDlgItemAs<T>(&Panel(), id); }
    // Types text into an edit and leaves it.
    void Type(int id, const QString& text)
    {
        // In Qt, setText does not emit editingFinished, which comes only from the user pressing
        // Enter or leaving the field. It is sent by hand so that the panel's handler runs.
        auto* edit = Item<QLineEdit>(id);
        edit->setText(text);
        emit edit->editingFinished();
    }
    // The ID list shown, without the blank the list format ends with.
    QString Shown(int id) { return Item<QLineEdit>(id)->text().trimmed(); }
    QStringList Rows()
    {
        QStringList rows;
        for (int r = 0; r < Panel().List()->count(); ++r)
            rows << Panel().List()->item(r)->text();
        return rows;
    }

    // Members are destroyed in reverse order, so the view goes first, while the document it shows
    // still exists. Keep the view declared after the document.
    ScriptedServices services;
    TestDocument doc;
    CWilCowSetup view;
};

TEST_F(WilCowControlTest, TypedTargetsMakeOneStimulusSharedByEveryListedPart)
{
    // Row 0 stands for a stimulus not made yet. Values set there wait on the panel, and the first
    // target typed creates a stimulus with them.
    Panel().Edit(D::IDC_AMP)->Set(0.8, true); // row "0 (new)": only the panel's value
    EXPECT_EQ(Data().StimCount(), 0);
    Type(D::IDC_E_TARGETS, QStringLiteral("1-3"));

    ASSERT_EQ(Data().StimCount(), 1);
    CStim* stim = Data().Stim(0);
    EXPECT_EQ(stim->flag, 3); // the use count
    EXPECT_DOUBLE_EQ(stim->amplitude, 0.8);
    ASSERT_EQ(Data().m_markers.GetSize(), 3);
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(Data().Marker(m).m_pStim, stim);
        // A part flag of 1 means E and 0 means I, and all three markers get the same flag because
        // the list was typed in the E field.
        EXPECT_EQ(Data().Marker(m).m_nPartFlag, 1);
        EXPECT_EQ(Data().Marker(m).m_nDy, -1);
    }
    // The row number is the stimulus index plus one, as row 0 is taken by "0 (new)". Creating a
    // stimulus also selects it, so row 1 goes with selected index 0.
    EXPECT_EQ(Rows(), (QStringList{"0 (new)", "1"}));
    EXPECT_EQ(Panel().List()->currentRow(), 1);
    EXPECT_EQ(Data().m_nSelectedStim, 0);
    // The field is written again from the markers, so the text comes back in the list's own format
    // and not as it was typed.
    EXPECT_EQ(Shown(D::IDC_E_TARGETS), QStringLiteral("1 - 3"));
    EXPECT_TRUE(Item<QPushButton>(D::IDC_DEL_SEL)->isEnabled());
    EXPECT_TRUE(doc.modified);
}

TEST_F(WilCowControlTest, RetypedTargetsMoveTheMarkersAndAnEmptyListDropsTheStimulus)
{
    Type(D::IDC_E_TARGETS, QStringLiteral("1 2"));
    Type(D::IDC_I_TARGETS, QStringLiteral("4"));
    ASSERT_EQ(Data().StimCount(), 1);
    // The second argument is the part flag, 0 for I, and the result is zero-based: unit 4 comes
    // back as 3.
    EXPECT_EQ(Data().GetStimTargets(Data().Stim(0), 0), (std::vector<int>{3}));

    Type(D::IDC_E_TARGETS, QStringLiteral("2 3"));
    EXPECT_EQ(Data().GetStimTargets(Data().Stim(0), 1), (std::vector<int>{1, 2}));
    EXPECT_EQ(Data().Stim(0)->flag, 3);

    // Emptied on E: the list reloads without a selection; the I marker keeps it alive.
    Type(D::IDC_E_TARGETS, QString());
    EXPECT_EQ(Data().StimCount(), 1);
    EXPECT_EQ(Data().m_nSelectedStim, -1);
    EXPECT_EQ(Panel().List()->currentRow(), 0);

    // The selection was cleared by the emptied list, so the row has to be chosen again. Otherwise
    // the next edit would be meant for row 0 and not for this stimulus.
    Panel().List()->setCurrentRow(1);
    EXPECT_EQ(Shown(D::IDC_I_TARGETS), QStringLiteral("4"));
    Type(D::IDC_I_TARGETS, QString());
    // A stimulus lives only as long as a marker uses it, so removing the last one deletes it along
    // with its row.
    EXPECT_EQ(Data().StimCount(), 0);
    EXPECT_EQ(Data().m_markers.GetSize(), 0);
    EXPECT_EQ(Rows(), QStringList{"0 (new)"});
    EXPECT_EQ(Data().m_nSelectedStim, -1);
}

TEST_F(WilCowControlTest, AListWithAUnitOutOfRangeIsRefusedAndTheTextRestored)
{
    Type(D::IDC_E_TARGETS, QStringLiteral("2"));
    // The answer has to be waiting before the text is typed, because the refusal shows its message
    // from within the handler.
    ui.AnswerAllMessages(IDOK);
    // There are only four units, so 9 is out of range. The valid 2 in the same list is not taken
    // either: a list is accepted whole or not at all.
    Type(D::IDC_E_TARGETS, QStringLiteral("2 9"));
    EXPECT_FALSE(ui.messages.empty());
    EXPECT_EQ(Shown(D::IDC_E_TARGETS), QStringLiteral("2"));
    EXPECT_EQ(Data().m_markers.GetSize(), 1);
}

TEST_F(WilCowControlTest, ARowShowsItsStimulusAndEditsGoToThatStimulusOnly)
{
    Panel().Edit(D::IDC_DELAY)->Set(25.0, true);
    Type(D::IDC_E_TARGETS, QStringLiteral("1"));
    // Back to row 0, so that the next delay and target make a second stimulus instead of changing
    // the first.
    Panel().List()->setCurrentRow(0);
    Panel().Edit(D::IDC_DELAY)->Set(40.0, true);
    Type(D::IDC_I_TARGETS, QStringLiteral("2"));
    ASSERT_EQ(Data().StimCount(), 2);
    EXPECT_DOUBLE_EQ(Data().Stim(0)->trigger.start, 25.0);
    EXPECT_DOUBLE_EQ(Data().Stim(1)->trigger.start, 40.0);

    // Choosing a row has to load that stimulus's values into the panel without writing the panel's
    // old ones, a delay of 40, into it.
    Panel().List()->setCurrentRow(1);
    EXPECT_DOUBLE_EQ(Panel().Edit(D::IDC_DELAY)->Value(), 25.0);
    EXPECT_EQ(Shown(D::IDC_E_TARGETS), QStringLiteral("1"));
    EXPECT_EQ(Shown(D::IDC_I_TARGETS), QString());
    Panel().Edit(D::IDC_AMP)->Set(-1.5, true);
    Item<QRadioButton>(D::IDC_SINE)->click();
    Item<QCheckBox>(D::IDC_BURST)->click();
    EXPECT_DOUBLE_EQ(Data().Stim(0)->amplitude, -1.5);
    EXPECT_EQ(Data().Stim(0)->trigger.kind, CEventTrigger::kSine);
    EXPECT_EQ(Data().Stim(0)->trigger.burst, 1);
    // The second stimulus was never selected during the edits and still has the amplitude and type
    // it was created with.
    EXPECT_DOUBLE_EQ(Data().Stim(1)->amplitude, 0.5);
    EXPECT_EQ(Data().Stim(1)->trigger.kind, CEventTrigger::kSinglePulse);
}

TEST_F(WilCowControlTest, EachTypeShowsItsOwnControls)
{
    // The sample file type is left out because choosing it asks for a file. Its name field is
    // still in the full list below, so it has to stay hidden for all five types here.
    struct Case {
        int radio;
        std::vector<int> shown;
    } cases[] = {
        {D::IDC_SINGLE, {D::IDC_AMP, D::IDC_DELAY, D::IDC_DUR}},
        {D::IDC_GAUSS,
         {D::IDC_AMP, D::IDC_DELAY, D::IDC_DUR, D::IDC_INTERVAL, D::IDC_SD, D::IDC_BURST, D::IDC_BURST_DUR}},
        {D::IDC_POISSON, {D::IDC_AMP, D::IDC_DELAY, D::IDC_DUR, D::IDC_INTERVAL, D::IDC_BURST, D::IDC_BURST_DUR}},
        {D::IDC_SINE, {D::IDC_AMP, D::IDC_DELAY, D::IDC_OFFSET, D::IDC_BURST, D::IDC_BURST_DUR, D::IDC_PERIOD}},
        {D::IDC_EQN, {D::IDC_EQUATION}},
    };
    const std::vector<int> all = {D::IDC_AMP,   D::IDC_DUR,      D::IDC_DELAY,    D::IDC_INTERVAL,
                                  D::IDC_SD,    D::IDC_PERIOD,   D::IDC_OFFSET,   D::IDC_BURST_DUR,
                                  D::IDC_BURST, D::IDC_EQUATION, D::IDC_FILE_NAME};
    for (const Case& c : cases) {
        Item<QRadioButton>(c.radio)->click();
        for (int id : all) {
            const bool expected = std::find(c.shown.begin(), c.shown.end(), id) != c.shown.end();
            // The view is not shown in this test, and in Qt isVisible is false for every child of
            // a window that is not shown. isHidden tells whether the control itself was hidden.
            EXPECT_EQ(!Panel().GetDlgItem(id)->isHidden(), expected) << "radio " << c.radio << " control " << id;
        }
    }
    // The burst duration only while "Burst" is ticked.
    Item<QRadioButton>(D::IDC_GAUSS)->click();
    // The equation case came last and hides the burst controls, so the Gaussian type is chosen
    // again first.
    EXPECT_FALSE(Panel().Edit(D::IDC_BURST_DUR)->isEnabled());
    Item<QCheckBox>(D::IDC_BURST)->click();
    EXPECT_TRUE(Panel().Edit(D::IDC_BURST_DUR)->isEnabled());
}

TEST_F(WilCowControlTest, WithoutTheTypeOptionOnlyTheCurrentTypeAndFileAreOffered)
{
    Item<QRadioButton>(D::IDC_POISSON)->click();
    Data().m_bShowStimTypes = 0;
    // Changing the option only sets a value in the model; the panel takes it up with the update.
    // The loop relies on the type buttons having consecutive ids from IDC_SINGLE in the order of
    // the trigger kinds, so button t belongs to kind t.
    doc.UpdateAllViews(1);
    for (int t = 0; t < D::kTypes; ++t)
        EXPECT_EQ(!Panel().GetDlgItem(D::IDC_SINGLE + t)->isHidden(),
                  t == CEventTrigger::kPoissonTrain || t == CEventTrigger::kSampleFile)
            << t;
    // The add/delete option off: no delete buttons, the target lists read-only.
    Data().m_bShowStimAddDel = 0;
    doc.UpdateAllViews(1);
    EXPECT_TRUE(Panel().GetDlgItem(D::IDC_DEL_SEL)->isHidden());
    EXPECT_TRUE(Panel().GetDlgItem(D::IDC_DEL_ALL)->isHidden());
    // Typing targets can create or delete a stimulus, so the lists are locked together with the
    // delete buttons, though they stay readable.
    EXPECT_TRUE(Item<QLineEdit>(D::IDC_E_TARGETS)->isReadOnly());
}

TEST_F(WilCowControlTest, TimesAreShownInTheChosenUnitAndStoredInMilliseconds)
{
    Type(D::IDC_E_TARGETS, QStringLiteral("1"));
    Item<QRadioButton>(D::IDC_S)->click();
    // The factor is the number of milliseconds in the shown unit: 100 ms divided by 1000 is shown
    // as 0.1. The stored duration remains 100, so switching back to milliseconds loses nothing.
    EXPECT_EQ(Data().m_nTimeUnitFactor, 1000);
    EXPECT_EQ(Panel().Edit(D::IDC_DUR)->text(), QStringLiteral("0.1"));
    EXPECT_EQ(Panel().Edit(D::IDC_AMP)->text(), QStringLiteral("0.5")); // not a time
    EXPECT_DOUBLE_EQ(Data().Stim(0)->duration, 100.0);
    // Other views show times too, so the change of unit is announced to them by a hint of its own.
    EXPECT_NE(std::find(doc.hints.begin(), doc.hints.end(), WC_HINT_TIME_UNITS), doc.hints.end());
    Item<QRadioButton>(D::IDC_MS)->click();
    EXPECT_EQ(Panel().Edit(D::IDC_DUR)->text(), QStringLiteral("100"));
}

TEST_F(WilCowControlTest, ASampleFileMustStartWithANumberElseTheTypeGoesBack)
{
    QTemporaryDir dir;
    // The file object closes at the end of the lambda, so the text is on disk before the panel
    // opens the file.
    const auto write = [&dir](const char* name, const char* text) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    };
    // Blanks before the first number are allowed; only the start of the first line decides whether
    // the file is accepted.
    const QString good = write("good.txt", "  0.25\n0.5\n");
    const QString words = write("words.txt", "samples\n1\n");
    const QString empty = write("empty.txt", "");

    Type(D::IDC_E_TARGETS, QStringLiteral("1"));
    // The starting type is deliberately not the default single pulse, so that going back to the
    // previous type can be told from going back to the default.
    Item<QRadioButton>(D::IDC_GAUSS)->click();
    // The file choice and the expected message are both queued before the click, since the click
    // runs the whole exchange before it returns.
    ui.AnswerFile(words);
    ui.ExpectMessage(QStringLiteral("Unable to read a number from first line in file %1.").arg(words));
    Item<QRadioButton>(D::IDC_FILE)->click();
    EXPECT_TRUE(Item<QRadioButton>(D::IDC_GAUSS)->isChecked());
    EXPECT_EQ(Data().Stim(0)->trigger.kind, CEventTrigger::kGaussianTrain);
    EXPECT_EQ(Item<QLineEdit>(D::IDC_FILE_NAME)->text(), QString());

    // An empty file has no first line to look at and gets its own message, but the type goes back
    // in the same way.
    ui.AnswerFile(empty);
    ui.ExpectMessage(QStringLiteral("Unable to read any line from file %1.").arg(empty));
    Item<QRadioButton>(D::IDC_FILE)->click();
    EXPECT_TRUE(Item<QRadioButton>(D::IDC_GAUSS)->isChecked());

    ui.AnswerFile(good);
    Item<QRadioButton>(D::IDC_FILE)->click();
    // Only an accepted file changes the stimulus, and then the kind, the stored name and the shown
    // name all change together.
    EXPECT_EQ(Data().Stim(0)->trigger.kind, CEventTrigger::kSampleFile);
    EXPECT_EQ(Data().Stim(0)->fileName, good);
    EXPECT_EQ(Item<QLineEdit>(D::IDC_FILE_NAME)->text(), good);
    EXPECT_FALSE(Panel().GetDlgItem(D::IDC_FILE_NAME)->isHidden());
    EXPECT_EQ(ui.fileRequests.back().title, QStringLiteral("Open stimulus file"));
}

TEST_F(WilCowControlTest, ARefusedEquationPutsThePreviousTextBack)
{
    Type(D::IDC_E_TARGETS, QStringLiteral("1"));
    Item<QRadioButton>(D::IDC_EQN)->click();
    Type(D::IDC_EQUATION, QStringLiteral("t > 20 ? 0.3 : 0"));
    EXPECT_EQ(Data().Stim(0)->equation, QStringLiteral("t > 20 ? 0.3 : 0"));
    ui.AnswerMessage(IDOK); // the parser's own message
    // The open bracket is never closed, so the parser refuses the text, and the field and the
    // stimulus both keep the earlier equation.
    Type(D::IDC_EQUATION, QStringLiteral("t > (20"));
    EXPECT_EQ(Item<QLineEdit>(D::IDC_EQUATION)->text(), QStringLiteral("t > 20 ? 0.3 : 0"));
    EXPECT_EQ(Data().Stim(0)->equation, QStringLiteral("t > 20 ? 0.3 : 0"));
    // Checks that the old equation still works and has not just been put back as text: at t = 30
    // the condition t > 20 holds, which gives 0.3.
    EXPECT_DOUBLE_EQ(Data().Stim(0)->GetValue(30.0), 0.3);
}

// A new equation or sample file of the selected stimulus is kept in the file: the document
// is marked changed.
TEST_F(WilCowControlTest, ANewEquationOrSampleFileOfAStimulusMarksTheDocumentChanged)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("samples.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0.25\n0.5\n");
    // Closed here so that the lines are written out before the panel reads them.
    file.close();
    Type(D::IDC_E_TARGETS, QStringLiteral("1"));
    Item<QRadioButton>(D::IDC_EQN)->click();
    // Making the stimulus has already marked the document, so the flag is cleared just before the
    // one edit that is under test.
    doc.modified = false;
    Type(D::IDC_EQUATION, QStringLiteral("t > 20 ? 0.3 : 0"));
    EXPECT_TRUE(doc.modified);

    // Cleared again, or the mark left by the equation would make the file check pass by itself.
    doc.modified = false;
    ui.AnswerFile(file.fileName());
    Item<QRadioButton>(D::IDC_FILE)->click();
    EXPECT_EQ(Data().Stim(0)->fileName, file.fileName());
    EXPECT_TRUE(doc.modified);
}

// "Del sel" deletes the selected stimulus with every marker it has, whatever their places
// in the marker list; the other stimuli keep theirs.
TEST_F(WilCowControlTest, DeleteSelectedRemovesTheSelectedStimulusWithAllItsMarkers)
{
    Type(D::IDC_E_TARGETS, QStringLiteral("1"));
    Panel().List()->setCurrentRow(0);
    Type(D::IDC_E_TARGETS, QStringLiteral("2 3"));
    Type(D::IDC_I_TARGETS, QStringLiteral("4"));
    ASSERT_EQ(Data().StimCount(), 2);
    // The pointer is kept so that the survivor can be shown to be the same object; its index alone
    // would not prove that.
    CStim* first = Data().Stim(0);
    EXPECT_EQ(Data().m_nSelectedStim, 1);

    Item<QPushButton>(D::IDC_DEL_SEL)->click();
    ASSERT_EQ(Data().StimCount(), 1);
    EXPECT_EQ(Data().Stim(0), first);
    ASSERT_EQ(Data().m_markers.GetSize(), 1);
    EXPECT_EQ(Data().Marker(0).m_pStim, first);
    EXPECT_EQ(Rows(), (QStringList{"0 (new)", "1"}));
    // After a deletion no other stimulus is selected in its place, so a second click on the button
    // cannot delete one the user did not choose.
    EXPECT_EQ(Panel().List()->currentRow(), 0);
    EXPECT_EQ(Data().m_nSelectedStim, -1);
    EXPECT_FALSE(Item<QPushButton>(D::IDC_DEL_SEL)->isEnabled());

    // Nothing is selected at this point, and deleting all does not need a selection. The button
    // goes off only when no stimulus is left.
    Item<QPushButton>(D::IDC_DEL_ALL)->click();
    EXPECT_EQ(Data().StimCount(), 0);
    EXPECT_EQ(Data().m_markers.GetSize(), 0);
    EXPECT_FALSE(Item<QPushButton>(D::IDC_DEL_ALL)->isEnabled());
}

TEST_F(WilCowControlTest, DeletingAUnitKeepsTheSelectionOnTheSameStimulusOrClearsIt)
{
    Type(D::IDC_E_TARGETS, QStringLiteral("1"));
    Panel().List()->setCurrentRow(0);
    Type(D::IDC_E_TARGETS, QStringLiteral("3"));
    // Held by pointer because its index changes from 1 to 0 when the first stimulus goes. The
    // selection has to follow the object and not the number.
    CStim* second = Data().Stim(1);
    Panel().List()->setCurrentRow(2);

    // Unit 1 takes the first stimulus with it: the second becomes number 1, still selected.
    ASSERT_EQ(Data().DeleteUnit(0), 1);
    EXPECT_EQ(Rows(), (QStringList{"0 (new)", "1"}));
    EXPECT_EQ(Data().Stim(Data().m_nSelectedStim), second);
    EXPECT_EQ(Panel().List()->currentRow(), 1);
    EXPECT_EQ(Shown(D::IDC_E_TARGETS), QStringLiteral("2")); // unit 3 is now 2

    // Index 1 is now the unit that began as unit 3. It carries the only marker of the selected
    // stimulus, so both go and the selection is cleared.
    ASSERT_EQ(Data().DeleteUnit(1), 1);
    EXPECT_EQ(Rows(), QStringList{"0 (new)"});
    EXPECT_EQ(Data().m_nSelectedStim, -1);
    EXPECT_EQ(Panel().List()->currentRow(), 0);
}

TEST_F(WilCowControlTest, APausedRunLocksEveryStimulusEditButStart)
{
    Type(D::IDC_E_TARGETS, QStringLiteral("1"));
    // The run state is a global that tells nobody of a change, so the hint has to be sent for the
    // panel to look at it again.
    RunState = RUN_PAUSED;
    doc.UpdateAllViews(HINT_RUN_STATE);
    EXPECT_EQ(Item<QPushButton>(D::IDC_START)->text(), QStringLiteral("&Continue"));
    EXPECT_TRUE(Item<QPushButton>(D::IDC_START)->isEnabled());
    for (int id : {int(D::IDC_AMP), int(D::IDC_DUR), int(D::IDC_SINGLE), int(D::IDC_FILE), int(D::IDC_E_TARGETS),
                   int(D::IDC_I_TARGETS), int(D::IDC_DEL_SEL), int(D::IDC_DEL_ALL), int(D::IDC_STIM_LIST)})
        EXPECT_FALSE(Panel().GetDlgItem(id)->isEnabled()) << id;
    // Even a handler reached while locked changes nothing.
    Item<QLineEdit>(D::IDC_E_TARGETS)->setText(QStringLiteral("2 3"));
    // A signal sent by hand reaches its handler even when the field is disabled, and so does a
    // direct call. This shows that the handlers check the run state themselves.
    emit Item<QLineEdit>(D::IDC_E_TARGETS)->editingFinished();
    Panel().OnDeleteSelected();
    EXPECT_EQ(Data().m_markers.GetSize(), 1);

    RunState = RUN_RUNNING;
    doc.UpdateAllViews(HINT_RUN_STATE);
    EXPECT_EQ(Item<QPushButton>(D::IDC_START)->text(), QStringLiteral("&Pause"));
    RunState = RUN_STOPPED;
    doc.UpdateAllViews(HINT_RUN_STATE);
    EXPECT_EQ(Item<QPushButton>(D::IDC_START)->text(), QStringLiteral("&Start"));
    EXPECT_TRUE(Panel().GetDlgItem(D::IDC_E_TARGETS)->isEnabled());
    // The stimulus stayed selected through the pause, so the delete button comes back with the
    // other controls.
    EXPECT_TRUE(Panel().GetDlgItem(D::IDC_DEL_SEL)->isEnabled());
}

TEST_F(WilCowControlTest, TheContextMenuAttachesTheSelectedStimulusOrANewOne)
{
    // Unit 2's E anchor is at (280, 115), its I part to the right of it.
    view.BuildContextMenu(CPoint(280, 115));
    // The menu is built first because that records which unit part lies under the point; the
    // command then acts on that part.
    view.OnCmdMsg(CWilCowSetup::ID_WC_CTX_ADD_STIM, nullptr);
    ASSERT_EQ(Data().StimCount(), 1);
    EXPECT_EQ(Data().Marker(0).m_nPartFlag, 1);
    // A marker added from the menu has no direction from the mouse and points straight up, at (0,
    // -3).
    EXPECT_EQ(Data().Marker(0).m_nDy, -3);
    EXPECT_EQ(Panel().List()->currentRow(), 1);

    view.BuildContextMenu(CPoint(310, 118));
    view.OnCmdMsg(CWilCowSetup::ID_WC_CTX_ADD_STIM, nullptr);
    EXPECT_EQ(Data().StimCount(), 1);
    EXPECT_EQ(Data().Stim(0)->flag, 2);
    EXPECT_EQ(Data().Marker(1).m_nPartFlag, 0);
    EXPECT_EQ(Shown(D::IDC_I_TARGETS), QStringLiteral("2"));
}

// "Stimulus", "Add": the press picks the unit part, the release turns the marker.
TEST_F(WilCowControlTest, AddingAStimulusWithTheMousePicksThePartAndTurnsTheMarker)
{
    view.show();
    // Unit 2: E anchor (280, 115), I anchor (310, 115), centre (295, 115).
    viewtest::PostMouse(&view, QEvent::MouseButtonPress, QPoint(312, 116));
    // The release is 100 pixels to the left of the centre at (295, 115), which turns the marker to
    // (-3, 0).
    viewtest::PostDrag(&view, QPoint(195, 115));
    // The press and release are already in the queue when the command is given, so they are there
    // when it waits for the mouse. Posting them afterwards would leave it with nothing to follow.
    ASSERT_TRUE(view.OnCmdMsg(CWilCowSetup::ID_WC_ADD_STIM, nullptr));
    viewtest::DeliverPosted();
    ASSERT_EQ(Data().m_markers.GetSize(), 1);
    EXPECT_EQ(Data().Marker(0).m_pUnit, &Data().Unit(1));
    EXPECT_EQ(Data().Marker(0).m_nPartFlag, 0);
    EXPECT_EQ(Data().Marker(0).m_nDx, -3);
    EXPECT_EQ(Data().Marker(0).m_nDy, 0);
    EXPECT_EQ(Panel().List()->currentRow(), 1);

    // The selected stimulus is shared; downwards and right gives (2, 2).
    viewtest::PostMouse(&view, QEvent::MouseButtonPress, QPoint(430, 115));
    // Unit 3 has its E anchor at (430, 115) and its centre at (445, 115), so the release is 100
    // pixels right and 100 down. A marker is about 3 long in any direction: (2, 2) has a length of
    // 2.83.
    viewtest::PostDrag(&view, QPoint(545, 215));
    ASSERT_TRUE(view.OnCmdMsg(CWilCowSetup::ID_WC_ADD_STIM, nullptr));
    viewtest::DeliverPosted();
    ASSERT_EQ(Data().m_markers.GetSize(), 2);
    EXPECT_EQ(Data().StimCount(), 1);
    EXPECT_EQ(Data().Marker(1).m_nPartFlag, 1);
    EXPECT_EQ(Data().Marker(1).m_nDx, 2);
    EXPECT_EQ(Data().Marker(1).m_nDy, 2);
    EXPECT_EQ(Shown(D::IDC_E_TARGETS), QStringLiteral("3"));

    // While a run is paused nothing is added or deleted.
    RunState = RUN_PAUSED;
    for (UINT id : {CWilCowSetup::ID_WC_ADD_STIM, CWilCowSetup::ID_WC_DELETE_STIM, CWilCowSetup::ID_WC_DELETE_ALL_STIM})
        EXPECT_FALSE(viewtest::StateOf(view, id).enabled) << id;
    // Called directly, past the disabled command, to show that the view itself refuses to add a
    // marker while the run is paused.
    view.AddStimulusToUnit(0, 1, 0, -3);
    EXPECT_EQ(Data().m_markers.GetSize(), 2);
}

// A file read (hint 1) keeps its selected stimulus; a general update (hint 0) clears it.
TEST_F(WilCowControlTest, AReadFileShowsItsSelectedStimulusAndAGeneralUpdateClearsIt)
{
    // The stimuli go straight into the model, as reading a file would put them, so the panel knows
    // nothing of them until the update.
    Data().AddStim(0, 1, Pulse(0.7, 5, 20), 0, -2);
    Data().AddStim(1, 0, Pulse(0.9, 15, 30), 0, -2);
    Data().m_nSelectedStim = 1;
    doc.UpdateAllViews(1);
    EXPECT_EQ(Rows(), (QStringList{"0 (new)", "1", "2"}));
    EXPECT_EQ(Panel().List()->currentRow(), 2);
    EXPECT_DOUBLE_EQ(Panel().Edit(D::IDC_AMP)->Value(), 0.9);
    EXPECT_EQ(Shown(D::IDC_I_TARGETS), QStringLiteral("2"));
    // The general update clears the selection in the model as well as in the list, so later edits
    // go to a new stimulus. The two stimuli themselves are not touched by the calls made here.
    doc.UpdateAllViews(0);
    EXPECT_EQ(Panel().List()->currentRow(), 0);
    EXPECT_EQ(Data().m_nSelectedStim, -1);
    EXPECT_EQ(Shown(D::IDC_I_TARGETS), QString());
}

} // namespace
