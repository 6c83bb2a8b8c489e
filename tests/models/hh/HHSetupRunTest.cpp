// What the Hodgkin-Huxley setup view does besides editing values: the drug toggles, the
// clamp-mode change and its question, runs started by Start and by "Run on change", the
// Start button's text, and the commands still to come.
#include "HHSetupTestSupport.h"

#include "models/hh/HHResults.h"

#include "controls/BitmapCheckButton.h"
#include "controls/Label.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

using namespace hhsetuptest;

// The scripted Ui is given this text when a question is expected, so it has to match the view's
// wording. The tests that change the clamp mode while RunState is stopped or paused need it.
const QString kEraseQuestion = QStringLiteral("Warning: this will erase stored data in the Results screen. Continue?");

// Ties one drug's flag in the data to the control ids and texts that present it. The flag is a
// pointer to member, so one loop can read Data().*row.flag for whichever drug the row names.
struct DrugRow {
    std::int32_t CHHData::*flag;
    int check;
    int button;
    int plus;
    const char* checkText;
    const char* plusText;
    const char* tooltip;
};

// The order counts: tests pick rows by index, and the puzzle test applies row 0 and then expects
// control 1105, which is that row's plus label.
const DrugRow kDrugs[] = {
    {&CHHData::m_bTTX, 1033, 1004, 1105, "TTX", "+TTX", "Apply/remove TTX"},
    {&CHHData::m_bTEA, 1034, 1005, 1106, "TEA", "+TEA", "Apply/remove TEA"},
    {&CHHData::m_bScorpToxin, 1035, 1006, 1107, "Scorp Tx", "+Scorp Tx", "Apply/remove scorpion toxin"},
};

// The tests act on the view's widgets as a user would, then read the effect in four places: the
// data, the list of hints sent through the document, the messages shown by the scripted Ui, and
// the number of runs asked of the results view. RunState is program-wide and is set by hand where
// a test needs a certain state.
class HHSetupRunTest : public HHSetupTest {
protected:
    QCheckBox* Check(const DrugRow& row) { return ItemAs<QCheckBox>(row.check); }
    CBitmapCheckButton* Button(const DrugRow& row) { return ItemAs<CBitmapCheckButton>(row.button); }
    QRadioButton* Radio(int id) { return ItemAs<QRadioButton>(id); }
    // Stores one short sweep in every trace, as a finished run leaves them.
    void StoreSweep()
    {
        // Only the traces change here. RunState stays as it was, so a test can have stored sweeps
        // with or without a finished run.
        for (const auto& trace : Data().m_traces) {
            trace->StartSweep(1.0);
        }
    }
    // One trace with a sweep is enough for true, so expecting false demands that every trace be
    // empty.
    bool HasStoredSweeps() const
    {
        for (const auto& trace : static_cast<const CHHData&>(*doc.m_pData).m_traces)
            if (trace->GetSweepCount() > 0)
                return true;
        return false;
    }
};

TEST_F(HHSetupRunTest, CheckBoxAndBitmapButtonOfADrugAgreeWithItsFlag)
{
    for (const DrugRow& row : kDrugs) {
        SCOPED_TRACE(row.checkText);
        ASSERT_NE(Check(row), nullptr);
        ASSERT_NE(Button(row), nullptr);
        EXPECT_EQ(Check(row)->text(), QString::fromUtf8(row.checkText));
        EXPECT_EQ(GetDlgItemText(&view, row.plus), QString::fromUtf8(row.plusText));
        EXPECT_EQ(view.GetToolTip().GetToolText(Check(row)), QString::fromUtf8(row.tooltip));
        EXPECT_EQ(view.GetToolTip().GetToolText(Button(row)), QString::fromUtf8(row.tooltip));
        // The plus label is on view only while the drug is applied, and the drugs start off.
        EXPECT_FALSE(Shown(row.plus));

        // The three clicks take the flag through 1, 0 and 1, first by the check box and then twice
        // by the bitmap button. After each click the other widget must have followed, whichever
        // one was used.
        Check(row)->click();
        EXPECT_EQ(Data().*row.flag, 1);
        EXPECT_TRUE(Check(row)->isChecked());
        EXPECT_EQ(Button(row)->m_bChecked, 1);
        EXPECT_TRUE(Shown(row.plus));

        Button(row)->click();
        EXPECT_EQ(Data().*row.flag, 0);
        EXPECT_FALSE(Check(row)->isChecked());
        EXPECT_EQ(Button(row)->m_bChecked, 0);
        EXPECT_FALSE(Shown(row.plus));

        Button(row)->click();
        EXPECT_EQ(Data().*row.flag, 1);
        EXPECT_TRUE(Check(row)->isChecked());
    }
    // Three drugs with three clicks each give nine hints, all of them 8. No click may send a
    // second hint or skip one.
    EXPECT_EQ(doc.hints, std::vector<int>(9, 8));
    // Only its own flag moves.
    EXPECT_EQ(Data().m_bTTX + Data().m_bTEA + Data().m_bScorpToxin, 3);
}

TEST_F(HHSetupRunTest, TheDrugButtonShowsTheBitmapOfItsState)
{
    CBitmapCheckButton* button = Button(kDrugs[0]);
    // The pictures are compared as QImage, which compares by content. The null check below matters
    // because a missing first picture would also differ from a valid second one.
    const QImage off = button->CurrentBitmap().toImage();
    Check(kDrugs[0])->click();
    const QImage on = button->CurrentBitmap().toImage();
    EXPECT_FALSE(off.isNull());
    EXPECT_NE(on, off);
}

TEST_F(HHSetupRunTest, ADrugReRunsOnlyWhenNoRunIsGoingOnOrPaused)
{
    // This flag is the "Run on change" setting that lets a changed value start a run by itself.
    Data().m_bAutoRun = 1;
    const struct {
        std::int32_t state;
        int runs;
    } cases[] = {{RUN_NONE, 1}, {RUN_RUNNING, 0}, {RUN_PAUSED, 0}, {RUN_STOPPED, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        RunState = c.state;
        // The count goes back to zero so that each row is judged on its own click.
        results.runs = 0;
        Check(kDrugs[1])->click();
        EXPECT_EQ(results.runs, c.runs);
        EXPECT_EQ(RunState, c.state); // a running or paused run was not paused or continued
    }
    // Four clicks took the flag through 1, 0, 1 and 0, so it changed in the running and paused
    // states too, where no run was started.
    EXPECT_EQ(Data().m_bTEA, 0);
}

TEST_F(HHSetupRunTest, WithoutRunOnChangeADrugOnlyChangesTheFlag)
{
    // The test relies on "Run on change" being off in fresh data, as it doesn't set the flag
    // itself.
    Check(kDrugs[2])->click();
    EXPECT_EQ(Data().m_bScorpToxin, 1);
    EXPECT_EQ(results.runs, 0);
}

TEST_F(HHSetupRunTest, ChoosingTheActiveClampModeDoesNothing)
{
    // A stopped run with stored sweeps is the situation in which a real change of mode asks its
    // question, so silence here shows that the click was not taken as a change.
    RunState = RUN_STOPPED;
    StoreSweep();
    Radio(CHHSetup::IDC_CURRENT_CLAMP)->click();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(doc.hints.empty());
    EXPECT_TRUE(HasStoredSweeps());
}

TEST_F(HHSetupRunTest, BeforeAnyRunTheModeChangesWithoutAQuestion)
{
    // Sweeps are stored while RunState is still none. That no question comes shows that the run
    // state decides it, not the presence of sweeps.
    StoreSweep();
    Radio(CHHSetup::IDC_VOLTAGE_CLAMP)->click();
    EXPECT_EQ(Data().m_nClampMode, CHHData::VOLTAGE_CLAMP);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(HasStoredSweeps());
    EXPECT_EQ(doc.hints, std::vector<int>{10});
    // Both modes' parameters stay in view; only the chosen mode's can be edited.
    EXPECT_TRUE(Shown(1075));
    // 1075 belongs to the current clamp, 1092 and 1100 to the voltage clamp. The locked group
    // changes sides with the mode.
    EXPECT_FALSE(Edit(1075)->isEnabled());
    EXPECT_TRUE(Edit(1092)->isEnabled());
    EXPECT_TRUE(Edit(1100)->isEnabled());

    Radio(CHHSetup::IDC_CURRENT_CLAMP)->click();
    EXPECT_EQ(Data().m_nClampMode, CHHData::CURRENT_CLAMP);
    EXPECT_TRUE(Edit(1075)->isEnabled());
    EXPECT_FALSE(Edit(1092)->isEnabled());
    EXPECT_TRUE(Shown(1092));
}

TEST_F(HHSetupRunTest, NoKeepsTheModeTheRadiosAndTheResults)
{
    RunState = RUN_STOPPED;
    StoreSweep();
    // The answer is set up before the click because the question is asked and answered while the
    // click is being handled.
    ui.ExpectMessage(kEraseQuestion, IDNO);
    Radio(CHHSetup::IDC_VOLTAGE_CLAMP)->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].Icon(), UINT(MB_ICONWARNING));
    EXPECT_EQ(ui.messages[0].Buttons(), UINT(MB_YESNO));
    EXPECT_EQ(Data().m_nClampMode, CHHData::CURRENT_CLAMP);
    // Clicking a radio button checks it before the view hears of it, so after No the view has to
    // move the mark back to the mode that is still in force.
    EXPECT_TRUE(Radio(CHHSetup::IDC_CURRENT_CLAMP)->isChecked());
    EXPECT_FALSE(Radio(CHHSetup::IDC_VOLTAGE_CLAMP)->isChecked());
    EXPECT_TRUE(HasStoredSweeps());
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_TRUE(doc.hints.empty());
    EXPECT_TRUE(Edit(1075)->isEnabled());
}

TEST_F(HHSetupRunTest, YesClearsTheResultsThenChangesTheMode)
{
    RunState = RUN_STOPPED;
    StoreSweep();
    // A window of 3 to 4 differs from the cleared one, which runs from 0 to the whole sweep
    // duration, so the reset can be seen.
    Data().m_dWindowStart = 3.0;
    Data().m_dWindowEnd = 4.0;
    ui.ExpectMessage(kEraseQuestion, IDYES);
    Radio(CHHSetup::IDC_VOLTAGE_CLAMP)->click();
    EXPECT_EQ(Data().m_nClampMode, CHHData::VOLTAGE_CLAMP);
    EXPECT_FALSE(HasStoredSweeps());
    EXPECT_EQ(Data().m_dWindowStart, 0.0);
    EXPECT_EQ(Data().m_dWindowEnd, Data().m_dSweepDuration);
    // The results view is told to clear (and its run goes back to none) before the mode.
    EXPECT_EQ(doc.hints, (std::vector<int>{HINT_CLEAR_RESULTS, HINT_RUN_STATE, HH_HINT_CLAMP_MODE}));
}

TEST_F(HHSetupRunTest, YesDuringAPausedRunAbandonsItAndItsPatchGates)
{
    // Patch channels are needed for the preparation to fill the gate lists. The assertion on
    // m_naGates makes sure there is something to abandon.
    Data().m_nPatchChannels = 20;
    ASSERT_TRUE(Data().PrepareRun(0));
    ASSERT_FALSE(Data().m_naGates.empty());
    RunState = RUN_PAUSED;
    ui.ExpectMessage(kEraseQuestion, IDYES);
    Radio(CHHSetup::IDC_VOLTAGE_CLAMP)->click();
    // The paused run ends as none instead of being continued, and both gate lists are emptied with
    // it.
    EXPECT_EQ(RunState, RUN_NONE);
    EXPECT_TRUE(Data().m_naGates.empty());
    EXPECT_TRUE(Data().m_kGates.empty());
    EXPECT_EQ(Data().m_nClampMode, CHHData::VOLTAGE_CLAMP);
}

TEST_F(HHSetupRunTest, TheClampModeReRunsWhenRunOnChangeIsSet)
{
    Data().m_bAutoRun = 1;
    Radio(CHHSetup::IDC_VOLTAGE_CLAMP)->click();
    EXPECT_EQ(results.runs, 1);
    // The first change came before any finished run and needed no answer. With the state set to
    // stopped, the second one must ask, clear and still start a run, which brings the running
    // total to 2.
    RunState = RUN_STOPPED;
    ui.ExpectMessage(kEraseQuestion, IDYES);
    Radio(CHHSetup::IDC_CURRENT_CLAMP)->click();
    EXPECT_EQ(results.runs, 2);
}

TEST_F(HHSetupRunTest, SelectedModeOnlyShowsOneGroupInOnePlace)
{
    QWidget* hold = Edit(1092);
    // Positions are noted before any row moves, as the expectations below are worked out from
    // them.
    const QPoint templatePlace = hold->pos();
    const int currentTop = Item(1068)->y();
    const int voltageTop = Item(1101)->y();
    Data().m_nView[HV_CLAMP_PARAMS] = 1;
    view.OnUpdate(2);
    EXPECT_TRUE(view.RowsShifted());
    EXPECT_TRUE(Shown(1075));
    EXPECT_FALSE(Shown(1092));
    // The voltage rows move up to where the current rows begin, even while they are still hidden.
    EXPECT_EQ(Item(1101)->y(), currentTop);

    Radio(CHHSetup::IDC_VOLTAGE_CLAMP)->click();
    EXPECT_FALSE(Shown(1075));
    EXPECT_TRUE(Shown(1092));
    EXPECT_TRUE(Shown(1101));
    // Every shifted control moves by the distance between the groups. If they began at 200 and
    // 260, for example, this field would sit 60 pixels above its template place.
    EXPECT_EQ(hold->pos(), templatePlace - QPoint(0, voltageTop - currentTop));

    // Back to both modes: the rows return once, however often the configuration applies.
    Data().m_nView[HV_CLAMP_PARAMS] = 0;
    // Applying the same configuration again must not move the rows a second time, so the view has
    // to remember whether they are shifted.
    view.OnUpdate(2);
    view.OnUpdate(2);
    view.OnUpdate(0);
    EXPECT_FALSE(view.RowsShifted());
    EXPECT_EQ(hold->pos(), templatePlace);
    EXPECT_EQ(Item(1101)->y(), voltageTop);
    EXPECT_TRUE(Shown(1075));
    EXPECT_TRUE(Shown(1092));
}

TEST_F(HHSetupRunTest, AnEditedValueReRunsOnlyWhenAsked)
{
    const struct {
        std::int32_t autoRun;
        std::int32_t state;
        int runs;
    } cases[] = {{0, RUN_NONE, 0}, {1, RUN_NONE, 1}, {1, RUN_RUNNING, 0}, {1, RUN_PAUSED, 0}, {1, RUN_STOPPED, 1}};
    double amplitude = 50;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.autoRun << " " << c.state);
        Data().m_bAutoRun = c.autoRun;
        RunState = c.state;
        results.runs = 0;
        // Each round enters a new value, from 55 up to 75, so that every Set is a real change. The
        // value is stored in every state; only the run depends on the state.
        amplitude += 5;
        Edit(1075)->Set(amplitude, true);
        EXPECT_EQ(Data().m_dStim1Amp, amplitude);
        EXPECT_EQ(results.runs, c.runs);
        EXPECT_EQ(RunState, c.state);
    }
}

TEST_F(HHSetupRunTest, ARefusedValueStartsNoRun)
{
    Data().m_bAutoRun = 1;
    ui.ExpectMessage(QStringLiteral("Please enter a number between 0.01 and 1000."));
    // 5000 lies above the upper limit of 1000, so the message comes, the stored 418 stays and "Run
    // on change" has nothing to act on.
    Edit(1050)->Set(5000, true);
    EXPECT_EQ(results.runs, 0);
    EXPECT_EQ(Data().m_dExtNa, 418.0);
}

TEST_F(HHSetupRunTest, StartAsksTheResultsViewInEveryState)
{
    auto* start = ItemAs<QPushButton>(CHHSetup::IDC_START);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(view.GetToolTip().GetToolText(start), QStringLiteral("Start an experiment"));
    start->click();
    EXPECT_EQ(results.runs, 1);
    // The state is set by hand to stand for a run in progress, in which the same button pauses.
    RunState = RUN_RUNNING;
    start->click(); // pauses
    EXPECT_EQ(RunState, RUN_PAUSED);
}

TEST_F(HHSetupRunTest, TheStartButtonFollowsTheRunState)
{
    auto* start = ItemAs<QPushButton>(CHHSetup::IDC_START);
    const struct {
        std::int32_t state;
        const char* text;
    } cases[] = {{RUN_RUNNING, "&Pause"}, {RUN_PAUSED, "&Continue"}, {RUN_STOPPED, "&Start"}, {RUN_NONE, "&Start"}};
    for (const auto& c : cases) {
        RunState = c.state;
        // Assigning RunState tells nobody, so the update is what makes the button read it. The "&"
        // in the texts marks the shortcut letter.
        view.OnUpdate(3);
        EXPECT_EQ(start->text(), QString::fromUtf8(c.text));
    }
    // Update 4 locks the button and update 6 frees it again.
    view.OnUpdate(4);
    EXPECT_FALSE(start->isEnabled());
    view.OnUpdate(6);
    EXPECT_TRUE(start->isEnabled());
}

TEST_F(HHSetupRunTest, TheSettingsDialogsAndTheKineticsWindowAreOffered)
{
    EXPECT_TRUE(view.HasCommand(CHHSetup::ID_CONFIGURE_VIEW));
    EXPECT_TRUE(view.HasCommand(CHHSetup::ID_SET_PUZZLE));
    EXPECT_TRUE(view.HasCommand(CHHSetup::ID_COPY_SETUP_IMAGE));
    EXPECT_TRUE(Shown(CHHSetup::IDC_KINETICS));
    EXPECT_TRUE(Item(CHHSetup::IDC_KINETICS)->isEnabled());
    EXPECT_EQ(view.GetToolTip().GetToolText(Item(CHHSetup::IDC_KINETICS)),
              QStringLiteral("Show a graph of channel gate voltage-dependent kinetics"));
}

TEST_F(HHSetupRunTest, TheViewConfigurationShowsAndHidesItsGroups)
{
    const struct {
        int flag;
        std::vector<int> controls;
    } groups[] = {
        {HV_PATCH_COUNT, {1022, 1029, 1028}},
        {HV_TEMPERATURE, {1042, 1040, 1041, 1104}},
        {HV_CONCENTRATIONS, {1049, 1050, 1051, 1052, 1044, 1045, 1046, 1047, 1048}},
        {HV_MEMBRANE, {1060, 1061, 1062, 1063, 1055, 1056, 1057, 1058, 1059, 1951, 1114, 1115, 1110, 1113}},
        {HV_GAMMA, {1114, 1115, 1110, 1113}},
        {HV_CLAMP_CHOICE, {1067, 1083, 1084}},
        {HV_KINETICS, {1009}},
        {HV_DRUGS, {1033, 1034, 1035, 1004, 1005, 1006, 1032}},
    };
    // Each group is seen shown, hidden and shown again. Controls 1114, 1115, 1110 and 1113 stand
    // in both the membrane and the gamma group, so they need both flags.
    for (const auto& g : groups) {
        SCOPED_TRACE(g.flag);
        for (int id : g.controls)
            EXPECT_TRUE(Shown(id)) << id;
        Data().m_nView[g.flag] = 0;
        view.OnUpdate(2);
        for (int id : g.controls)
            EXPECT_FALSE(Shown(id)) << id;
        // The flag has to be set again before the next round: with the membrane group left off,
        // the gamma controls would fail their first check.
        Data().m_nView[g.flag] = 1;
        view.OnUpdate(2);
        for (int id : g.controls)
            EXPECT_TRUE(Shown(id)) << id;
    }
}

TEST_F(HHSetupRunTest, DrugsAndKineticsAlsoNeedThePuzzlePermission)
{
    // The plus label needs an applied drug, so TTX is applied first to give the puzzle something
    // to hide.
    Check(kDrugs[0])->click();
    ASSERT_TRUE(Shown(1105));
    Data().m_bPuzzle[HZ_DRUGS] = 0;
    Data().m_bPuzzle[HZ_KINETICS] = 0;
    view.OnUpdate(2);
    for (int id : {1033, 1004, 1032, 1105, 1009})
        EXPECT_FALSE(Shown(id)) << id;
    // The drug stayed applied while hidden, so the TTX label returns with the permission, while
    // the TEA label stays away because TEA was never applied.
    Data().m_bPuzzle[HZ_DRUGS] = 1;
    view.OnUpdate(2);
    EXPECT_TRUE(Shown(1105));
    EXPECT_FALSE(Shown(1106));
}

} // namespace
