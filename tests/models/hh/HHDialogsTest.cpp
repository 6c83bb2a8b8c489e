// The Hodgkin-Huxley setup view's "&Set puzzle" and "&Configure view..." dialogs: what
// they read from the model data, what they write back, and the rules between their boxes.
#include "HHSetupTestSupport.h"

#include "modelbase/AppState.h"
#include "modelbase/ArchiveState.h"
#include "models/hh/HHDialogs.h"
#include "platform/Commands.h"

#include <QCheckBox>
#include <QRadioButton>

namespace {

using namespace hhsetuptest;

// Finds the checkbox with this id in the running dialog. The tests use the result without a null
// check, so an id that yields no checkbox would crash the test instead of failing an expectation.
QCheckBox* Box(CDialog& dlg, int id)
{
    return GetDlgItemAs<QCheckBox>(&dlg, id);
}

QRadioButton* Radio(CDialog& dlg, int id)
{
    return GetDlgItemAs<QRadioButton>(&dlg, id);
}

// Drives both dialogs through the view's commands. A test first queues a script for the dialog,
// then sends the command; the script works the boxes while the dialog is open, and the hints
// recorded by the document are afterwards handed back to the view. Only then do checks on the
// view's controls, such as Shown() and Edit(), reflect the new model data.
class HHDialogsTest : public HHSetupTest {
protected:
    // An answer of 1 passes the password gate, so a test meets the gate only if it sets another
    // answer.
    HHDialogsTest() { doc.passwordAnswer = 1; }
    // The spin switch outlives the fixture, so it is cleared here; otherwise a test that sets it
    // would change what the next one starts with.
    ~HHDialogsTest() override { m_bAllowEditAllSpin = 0; }

    // Runs "Set puzzle" with a script that changes boxes and presses OK.
    void SetPuzzle(std::function<void(CDialog&)> change)
    {
        // The script has to be queued before the command is sent, because the dialog opens and
        // closes within OnCmdMsg.
        ui.ScriptDialog([change](CDialog& dlg) {
            change(dlg);
            dlg.ClickButton(IDOK);
            return IDOK;
        });
        view.OnCmdMsg(CBaseSetup::ID_SET_PUZZLE, nullptr);
        DeliverHints();
    }
    // Works like SetPuzzle, but the closing button can be chosen, so a test can tick boxes and
    // then leave with IDCANCEL.
    void Configure(std::function<void(CDialog&)> change, int answer = IDOK)
    {
        ui.ScriptDialog([change, answer](CDialog& dlg) {
            change(dlg);
            dlg.ClickButton(answer);
            return answer;
        });
        view.OnCmdMsg(CBaseSetup::ID_CONFIGURE_VIEW, nullptr);
        DeliverHints();
    }
    // The hints the view sent to all views come back to it, as the document does it.
    void DeliverHints()
    {
        // The position is kept between calls, so each hint reaches the view once even when a test
        // opens several dialogs. The size is read again on every pass, so a hint added during
        // OnUpdate is delivered too.
        for (; m_delivered < doc.hints.size(); ++m_delivered)
            view.OnUpdate(doc.hints[m_delivered]);
    }
    bool ConfigureOffered()
    {
        // With a CCmdUI the command is only asked for its state and no dialog opens, so no script
        // is needed. The return value says that the view handles the command; m_bEnabled says
        // whether it is on offer.
        CCmdUI cmd(CBaseSetup::ID_CONFIGURE_VIEW);
        EXPECT_TRUE(view.OnCmdMsg(CBaseSetup::ID_CONFIGURE_VIEW, &cmd));
        return cmd.m_bEnabled;
    }
    std::vector<std::int32_t> RateFlags()
    {
        // Two pointers cannot be read as int32 elements, so the braces pick the iterator-range
        // constructor and copy the flags from alpha m up to the end of the traces. Comparing the
        // result with a six-element vector therefore also checks that exactly six rates close the
        // list.
        return {Data().m_bPuzzleTrace + HH_ALPHA_M, Data().m_bPuzzleTrace + HH_TRACE_COUNT};
    }

private:
    std::size_t m_delivered = 0;
};

// ---- Puzzle ----

TEST_F(HHDialogsTest, TheRatesBoxReadsTheFirstRateAndWritesAllSix)
{
    // In each row, before holds the six stored flags, shown is the tick expected on opening, and
    // tick is the state left when OK is pressed. In the last row 1,0,1,0,1,0 opens ticked because
    // the first flag is 1, and OK turns it into six ones.
    const struct {
        std::vector<std::int32_t> before;
        bool shown;
        bool tick;
    } cases[] = {
        {{0, 1, 1, 1, 1, 1}, false, true}, // only alpha m counts
        {{1, 0, 0, 0, 0, 0}, true, false},
        {{1, 0, 1, 0, 1, 0}, true, true}, // left ticked: all six shown again
    };
    for (const auto& c : cases) {
        std::copy(c.before.begin(), c.before.end(), Data().m_bPuzzleTrace + HH_ALPHA_M);
        // Starts as the wrong answer, so the comparison below fails if the script never ran.
        bool seen = !c.shown;
        SetPuzzle([&](CDialog& dlg) {
            seen = Box(dlg, CHHPuzzle::IDC_RATES)->isChecked();
            Box(dlg, CHHPuzzle::IDC_RATES)->setChecked(c.tick);
        });
        EXPECT_EQ(seen, c.shown);
        EXPECT_EQ(RateFlags(), std::vector<std::int32_t>(6, c.tick ? 1 : 0));
        // The traces before the rates are left alone.
        for (int t = 0; t < HH_ALPHA_M; ++t)
            EXPECT_EQ(Data().m_bPuzzleTrace[t], 1) << t;
    }
}

TEST_F(HHDialogsTest, EachPuzzleBoxClearsItsOwnFlag)
{
    // Pairs each box id with the one flag it must clear. The ids do not run in step with the flags
    // everywhere: 1133 belongs to n and 1134 to h, and the two gamma boxes are 1121 and 1142. The
    // pointers lead straight into the model data, so the same data object must live through the
    // whole loop.
    const struct {
        int box;
        std::int32_t* flag;
    } rows[] = {
        {1111, &Data().m_bPuzzle[HZ_PATCH_COUNT]},    {1112, &Data().m_bPuzzle[HZ_EXT_K]},
        {1113, &Data().m_bPuzzle[HZ_EXT_NA]},         {1114, &Data().m_bPuzzle[HZ_INT_K]},
        {1115, &Data().m_bPuzzle[HZ_INT_NA]},         {1116, &Data().m_bPuzzle[HZ_CAPACITANCE]},
        {1117, &Data().m_bPuzzle[HZ_G_LEAK]},         {1118, &Data().m_bPuzzle[HZ_G_NA_MAX]},
        {1119, &Data().m_bPuzzle[HZ_G_K_MAX]},        {1121, &Data().m_bPuzzle[HZ_GAMMA_NA]},
        {1142, &Data().m_bPuzzle[HZ_GAMMA_K]},        {1120, &Data().m_bPuzzle[HZ_KINETICS]},
        {1138, &Data().m_bPuzzle[HZ_DRUGS]},          {1139, &Data().m_bPuzzle[HZ_TEMPERATURE]},
        {1122, &Data().m_bPuzzleTrace[HH_VOLT]},      {1123, &Data().m_bPuzzleTrace[HH_NA_EQUIL]},
        {1124, &Data().m_bPuzzleTrace[HH_K_EQUIL]},   {1125, &Data().m_bPuzzleTrace[HH_STIM]},
        {1126, &Data().m_bPuzzleTrace[HH_I_NA]},      {1127, &Data().m_bPuzzleTrace[HH_I_K]},
        {1128, &Data().m_bPuzzleTrace[HH_I_LEAK]},    {1129, &Data().m_bPuzzleTrace[HH_I_CAP]},
        {1130, &Data().m_bPuzzleTrace[HH_G_NA]},      {1131, &Data().m_bPuzzleTrace[HH_G_K]},
        {1132, &Data().m_bPuzzleTrace[HH_M]},         {1134, &Data().m_bPuzzleTrace[HH_H]},
        {1133, &Data().m_bPuzzleTrace[HH_N]},         {1135, &Data().m_bPuzzleTrace[HH_NA_OPEN]},
        {1136, &Data().m_bPuzzleTrace[HH_K_OPEN]},    {1140, &Data().m_bPuzzleTrace[HH_NA_PATCH_I]},
        {1141, &Data().m_bPuzzleTrace[HH_K_PATCH_I]}, {1137, &Data().m_bTraceIDs},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.box);
        SetPuzzle([&](CDialog& dlg) {
            // Runs before the box is unticked, and so also proves that the previous pass put its
            // flag back. Hidden boxes are passed over, since the full spin edit switch follows its
            // own setting.
            for (QCheckBox* box : dlg.findChildren<QCheckBox*>()) {
                // Everything shown at first, nothing locked.
                if (!box->isHidden()) {
                    // For the lock box the right side is true, so it must be unticked; for the
                    // others it is false, so they must be ticked.
                    EXPECT_NE(box->isChecked(), GetDlgCtrlID(box) == CHHPuzzle::IDC_LOCK_CONFIG) << GetDlgCtrlID(box);
                }
            }
            Box(dlg, row.box)->setChecked(false);
        });
        EXPECT_EQ(*row.flag, 0);
        // Counts the zeros over all the flags, not just the expected one. A box wired to two flags
        // gives 2 and fails here, although its own flag was cleared correctly.
        int cleared = 0;
        for (std::int32_t f : Data().m_bPuzzle)
            cleared += f == 0;
        for (std::int32_t f : Data().m_bPuzzleTrace)
            cleared += f == 0;
        cleared += Data().m_bTraceIDs == 0;
        EXPECT_EQ(cleared, 1);
        *row.flag = 1;
    }
}

TEST_F(HHDialogsTest, UntickingNHidesTheNTraceAndLeavesH)
{
    SetPuzzle([](CDialog& dlg) { Box(dlg, CHHPuzzle::IDC_TRACE_N)->setChecked(false); });
    // A trace is visible only if it is selected, its axis is shown and its puzzle flag is set.
    // Both gates get the first two conditions, so the puzzle flag alone decides: h passes and n
    // does not. If the two neighbouring boxes were swapped, both expectations would fail.
    for (int gate : {HH_H, HH_N}) {
        Data().m_bTraceSelected[CHHData::CURRENT_CLAMP][gate] = 1;
        Data().m_bAxisShown[CHHData::CURRENT_CLAMP][Data().GetTraceAxisIndex(gate)] = 1;
    }
    EXPECT_FALSE(Data().IsTraceVisible(HH_N));
    EXPECT_TRUE(Data().IsTraceVisible(HH_H));
}

TEST_F(HHDialogsTest, LockConfigurationTakesConfigureViewAwayUntilCleared)
{
    ASSERT_TRUE(ConfigureOffered());
    SetPuzzle([](CDialog& dlg) { Box(dlg, CHHPuzzle::IDC_LOCK_CONFIG)->setChecked(true); });
    EXPECT_EQ(Data().m_bLockSetup, 1);
    EXPECT_FALSE(ConfigureOffered());
    // Asked all the same, it opens nothing.
    view.OnCmdMsg(CBaseSetup::ID_CONFIGURE_VIEW, nullptr);
    // The list still holds only the first Puzzle dialog. This has to be checked before the next
    // SetPuzzle, which adds a second entry.
    EXPECT_EQ(ui.dialogsShown, QStringList{"Puzzle"});

    // The lock leaves the puzzle command itself working, which is how the lock can be taken off
    // again.
    SetPuzzle([](CDialog& dlg) {
        EXPECT_TRUE(Box(dlg, CHHPuzzle::IDC_LOCK_CONFIG)->isChecked());
        Box(dlg, CHHPuzzle::IDC_LOCK_CONFIG)->setChecked(false);
    });
    EXPECT_TRUE(ConfigureOffered());
}

// A stopped run counts as no run, whereas a paused one can still continue and so blocks the dialog
// like a running one.
TEST_F(HHDialogsTest, ConfigureViewIsOfferedOnlyWithoutARun)
{
    const struct {
        std::int32_t state;
        bool offered;
    } cases[] = {{RUN_NONE, true}, {RUN_STOPPED, true}, {RUN_RUNNING, false}, {RUN_PAUSED, false}};
    for (const auto& c : cases) {
        RunState = c.state;
        EXPECT_EQ(ConfigureOffered(), c.offered) << c.state;
    }
    // RunState is shared beyond this test, so it goes back to its idle value. The checks above are
    // EXPECTs, which do not leave the function, so this line is reached even when one fails.
    RunState = RUN_NONE;
}

TEST_F(HHDialogsTest, ThePuzzleOpensOnlyPastThePasswordGate)
{
    // No script is queued for this refusal, and the empty dialog list shows that the gate opened
    // neither the notice nor the puzzle.
    doc.passwordAnswer = 0; // wrong or cancelled
    view.OnCmdMsg(CBaseSetup::ID_SET_PUZZLE, nullptr);
    EXPECT_TRUE(ui.dialogsShown.isEmpty());
    EXPECT_TRUE(doc.hints.empty());

    doc.passwordAnswer = 2; // none set: the notice offers one, then the puzzle opens
    // Answers the notice, which comes first. SetPuzzle then queues the script for the puzzle
    // itself, so the two scripts must stay in this order.
    ui.ScriptDialog([](CDialog& dlg) {
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    SetPuzzle([](CDialog& dlg) { Box(dlg, CHHPuzzle::IDC_TEMPERATURE)->setChecked(false); });
    EXPECT_EQ(doc.setPasswordCalls, 1);
    ASSERT_EQ(ui.dialogsShown.size(), 2);
    EXPECT_EQ(ui.dialogsShown.last(), QStringLiteral("Puzzle"));
    // The earlier refusal sent no hint, so the single entry comes from the accepted puzzle.
    EXPECT_EQ(doc.hints, std::vector<int>{2});
    // The temperature is now hidden on the view, and still used.
    EXPECT_EQ(Edit(1042)->text(), QString());
    EXPECT_FALSE(Edit(1042)->isEnabled());
    // Hiding affects only the display: the edit is blank, while the model keeps 6.0 and does not
    // take a zero from the empty text.
    EXPECT_EQ(Data().m_dTemperature, 6.0);
}

TEST_F(HHDialogsTest, ACancelledPuzzleChangesNothing)
{
    // Flips every box, hidden ones included, so that any value written back on Cancel would differ
    // from its default and be noticed.
    ui.ScriptDialog([](CDialog& dlg) {
        for (QCheckBox* box : dlg.findChildren<QCheckBox*>())
            box->setChecked(!box->isChecked());
        dlg.ClickButton(IDCANCEL);
        return IDCANCEL;
    });
    view.OnCmdMsg(CBaseSetup::ID_SET_PUZZLE, nullptr);
    for (std::int32_t f : Data().m_bPuzzle)
        EXPECT_EQ(f, 1);
    for (std::int32_t f : Data().m_bPuzzleTrace)
        EXPECT_EQ(f, 1);
    EXPECT_EQ(Data().m_bLockSetup, 0);
    EXPECT_EQ(m_bAllowEditAllSpin, 0);
    EXPECT_TRUE(doc.hints.empty());
}

TEST_F(HHDialogsTest, TheFullSpinEditSwitchPassesThroughUnseen)
{
    // Set to 1 because that is not the value the fixture leaves behind. If OK failed to carry the
    // hidden box through, the switch would fall back to 0 and the last check would show it.
    m_bAllowEditAllSpin = 1;
    SetPuzzle([](CDialog& dlg) {
        QCheckBox* full = Box(dlg, CHHPuzzle::IDC_FULL_SPIN_EDIT);
        EXPECT_TRUE(full->isHidden());
        EXPECT_FALSE(full->isEnabled());
        EXPECT_TRUE(full->isChecked());
    });
    EXPECT_EQ(m_bAllowEditAllSpin, 1);
}

// ---- Configure view ----

TEST_F(HHDialogsTest, UntickingTheClampChoiceForcesSelectedOnly)
{
    Configure([](CDialog& dlg) {
        auto& config = static_cast<CHHConfigSetup&>(dlg);
        EXPECT_TRUE(Radio(dlg, CHHConfigSetup::IDC_BOTH_MODES)->isChecked());
        // click() acts as the user does and emits clicked, which setChecked() does not, so the
        // rule between the boxes is exercised while the dialog is still open.
        Box(dlg, CHHConfigSetup::IDC_CLAMP_CHOICE)->click();
        EXPECT_TRUE(Radio(dlg, CHHConfigSetup::IDC_SELECTED_ONLY)->isChecked());
        EXPECT_FALSE(Radio(dlg, CHHConfigSetup::IDC_BOTH_MODES)->isEnabled());
        EXPECT_FALSE(Radio(dlg, CHHConfigSetup::IDC_SELECTED_ONLY)->isEnabled());
        // The pair of radios has one value, counted from zero: 0 is both modes and 1 is selected
        // only. The same 1 is found in HV_CLAMP_PARAMS after OK.
        EXPECT_EQ(config.Value(CHHConfigSetup::IDC_BOTH_MODES), 1);
        // Ticked again: "Selected only" stays, but may be changed.
        Box(dlg, CHHConfigSetup::IDC_CLAMP_CHOICE)->click();
        EXPECT_TRUE(Radio(dlg, CHHConfigSetup::IDC_SELECTED_ONLY)->isChecked());
        EXPECT_TRUE(Radio(dlg, CHHConfigSetup::IDC_BOTH_MODES)->isEnabled());
        // The third click leaves the choice unticked (off, on, off), so OK stores 0 for
        // HV_CLAMP_CHOICE along with the forced 1 for the parameters.
        Box(dlg, CHHConfigSetup::IDC_CLAMP_CHOICE)->click();
    });
    EXPECT_EQ(Data().m_nView[HV_CLAMP_PARAMS], 1);
    EXPECT_EQ(Data().m_nView[HV_CLAMP_CHOICE], 0);
    EXPECT_EQ(doc.hints, std::vector<int>{2});
    EXPECT_FALSE(Shown(CHHSetup::IDC_CURRENT_CLAMP));
    EXPECT_TRUE(view.RowsShifted());

    // Opened with the choice hidden, the radios start disabled.
    Configure([](CDialog& dlg) {
        EXPECT_FALSE(Radio(dlg, CHHConfigSetup::IDC_BOTH_MODES)->isEnabled());
        EXPECT_TRUE(Radio(dlg, CHHConfigSetup::IDC_SELECTED_ONLY)->isChecked());
    });
}

TEST_F(HHDialogsTest, BoxesThePuzzleHidesStayDisabledWithTheirStoredValues)
{
    // The four hidden groups hold both ones and zeros. A disabled box that was always saved as
    // unticked would lose the ones, and one always saved as ticked would lose the zeros.
    Data().m_bPuzzle[HZ_DRUGS] = 0;
    Data().m_nView[HV_DRUGS] = 1;
    Data().m_bPuzzle[HZ_KINETICS] = 0;
    Data().m_nView[HV_KINETICS] = 0;
    Data().m_bPuzzle[HZ_PATCH_COUNT] = 0;
    Data().m_nView[HV_PATCH_COUNT] = 1;
    Data().m_bPuzzle[HZ_TEMPERATURE] = 0;
    Data().m_nView[HV_TEMPERATURE] = 0;
    const struct {
        int box;
        bool checked;
    } hidden[] = {{CHHConfigSetup::IDC_DRUGS, true},
                  {CHHConfigSetup::IDC_KINETICS, false},
                  {CHHConfigSetup::IDC_PATCH_COUNT, true},
                  {CHHConfigSetup::IDC_TEMPERATURE, false}};
    Configure([&](CDialog& dlg) {
        for (const auto& h : hidden) {
            EXPECT_FALSE(Box(dlg, h.box)->isEnabled()) << h.box;
            EXPECT_EQ(Box(dlg, h.box)->isChecked(), h.checked) << h.box;
        }
        // The control case: concentrations are still permitted by the puzzle, so their box must
        // stay usable.
        EXPECT_TRUE(Box(dlg, CHHConfigSetup::IDC_CONCENTRATIONS)->isEnabled());
    });
    EXPECT_EQ(Data().m_nView[HV_DRUGS], 1);
    EXPECT_EQ(Data().m_nView[HV_KINETICS], 0);
    EXPECT_EQ(Data().m_nView[HV_PATCH_COUNT], 1);
    EXPECT_EQ(Data().m_nView[HV_TEMPERATURE], 0);
    // The permissions are inputs only.
    EXPECT_EQ(Data().m_bPuzzle[HZ_DRUGS], 0);
    EXPECT_EQ(Data().m_bPuzzle[HZ_KINETICS], 0);
    EXPECT_FALSE(Shown(1033));
}

TEST_F(HHDialogsTest, SingleChannelConductanceFollowsMembraneProperties)
{
    // Starting without membrane properties makes the dialog open with the dependent box disabled.
    // The click then has to enable it at once, before OK is pressed.
    Data().m_nView[HV_MEMBRANE] = 0;
    Configure([](CDialog& dlg) {
        EXPECT_FALSE(Box(dlg, CHHConfigSetup::IDC_GAMMA)->isEnabled());
        Box(dlg, CHHConfigSetup::IDC_MEMBRANE)->click();
        EXPECT_TRUE(Box(dlg, CHHConfigSetup::IDC_GAMMA)->isEnabled());
    });
    EXPECT_EQ(Data().m_nView[HV_MEMBRANE], 1);
    EXPECT_TRUE(Shown(1114));
}

TEST_F(HHDialogsTest, ConfigureWritesEveryFlagBack)
{
    Configure([](CDialog& dlg) {
        // Each box is moved away from its default, so a flag that is not written back keeps its
        // old value and fails. Membrane is left alone and must still be 1 afterwards.
        for (int id : {CHHConfigSetup::IDC_CONCENTRATIONS, CHHConfigSetup::IDC_TIMEBASE_SLIDER})
            Box(dlg, id)->setChecked(false);
        for (int id : {CHHConfigSetup::IDC_LOCK_ANNOTATIONS, CHHConfigSetup::IDC_LOCK_IMAGES})
            Box(dlg, id)->setChecked(true);
    });
    CHHData& d = Data();
    EXPECT_EQ(d.m_nView[HV_CONCENTRATIONS], 0);
    EXPECT_EQ(d.m_bPositionBar, 0);
    EXPECT_EQ(d.m_bLockAnnotations, 1);
    EXPECT_EQ(d.m_bLockImages, 1);
    EXPECT_EQ(d.m_nView[HV_MEMBRANE], 1);
    EXPECT_FALSE(Shown(1049));
    EXPECT_TRUE(doc.modified);
}

TEST_F(HHDialogsTest, ABlankSetupViewHidesEveryControlUntilCleared)
{
    Configure([](CDialog& dlg) { Box(dlg, CHHConfigSetup::IDC_BLANK_VIEW)->setChecked(true); });
    EXPECT_EQ(Data().m_bBlankSetup, 1);
    // isVisibleTo asks whether a control would show if the view did, so the check also works when
    // the view itself is not on screen. A plain isVisible would be false for every control of an
    // unshown view and prove nothing.
    for (QWidget* control : GetDlgItems(&view))
        EXPECT_FALSE(control->isVisibleTo(&view)) << GetDlgCtrlID(control);
    Configure([](CDialog& dlg) {
        EXPECT_TRUE(Box(dlg, CHHConfigSetup::IDC_BLANK_VIEW)->isChecked());
        Box(dlg, CHHConfigSetup::IDC_BLANK_VIEW)->setChecked(false);
    });
    EXPECT_TRUE(Shown(CHHSetup::IDC_START));
    EXPECT_TRUE(Shown(1042));
    // Groups the configuration hides stay hidden, drug plus labels with no drug too.
    EXPECT_FALSE(Shown(CHHSetup::IDC_PLUS_TTX));
}

TEST_F(HHDialogsTest, SetAsDefaultScalesMakesThePresentScalesTheOnesRevertRestores)
{
    CHHData& d = Data();
    // Axis 0 has separate defaults for each clamp mode and axis 1 does not, so the two cover both
    // ways of storing a scale.
    d.m_axes[0].SetRange(80.0, -120.0); // voltage, kept per clamp mode
    d.m_axes[1].SetRange(7.0, -7.0);    // another axis
    Configure([](CDialog& dlg) { Box(dlg, CHHConfigSetup::IDC_DEFAULT_SCALES)->setChecked(true); });
    EXPECT_EQ(d.m_axes[0].m_dStoredTop, 80.0);
    EXPECT_EQ(d.m_axes[0].m_dStoredBottom, -120.0);
    EXPECT_EQ(d.m_axes[1].m_dStoredTop, 7.0);

    // Moves the present ranges away from the stored ones; without this the reset could do nothing
    // and the checks would still pass.
    d.m_axes[0].SetRange(10.0, -10.0);
    d.m_axes[1].SetRange(1.0, -1.0);
    d.ResetAxesToDefaults();
    EXPECT_EQ(d.m_axes[0].m_dTop, 80.0);
    EXPECT_EQ(d.m_axes[0].m_dBottom, -120.0);
    EXPECT_EQ(d.m_axes[1].m_dTop, 7.0);
    EXPECT_EQ(d.m_axes[1].m_dBottom, -7.0);

    // Not remembered: clear at the next opening; Cancel with it ticked changes nothing.
    d.m_axes[0].SetRange(20.0, -20.0);
    Configure(
        [](CDialog& dlg) {
            EXPECT_FALSE(Box(dlg, CHHConfigSetup::IDC_DEFAULT_SCALES)->isChecked());
            Box(dlg, CHHConfigSetup::IDC_DEFAULT_SCALES)->setChecked(true);
        },
        IDCANCEL);
    // The present top is 20 at this point, so a Cancel that stored the scales anyway would leave
    // 20 here instead of 80.
    EXPECT_EQ(d.m_axes[0].m_dStoredTop, 80.0);
    d.ResetAxesToDefaults();
    EXPECT_EQ(d.m_axes[0].m_dTop, 80.0);
}

} // namespace
