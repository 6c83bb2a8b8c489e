// The advanced HH "Configure" and "Puzzle" dialogs from the setup view's Options: the
// clamp-choice rule, the default scales of one clamp mode, the elapsed-time range, the
// views following at once, and the puzzle's advice and configuration lock.
#include "AdvHHSetupFixture.h"

#include "models/advhh/AdvHHConfig.h"

#include <QLineEdit>
#include <QRadioButton>

using namespace advhhtest;

namespace {

using Config = CAdvHHConfig;
using Puzzle = CAdvHHPuzzle;

// Drives the dialogs through the setup view's command handler, the way the menu does. A test
// queues a script, sends the command, lets the script click and press OK, and then checks the
// model's switches or the view's controls.
class AdvHHConfigTest : public AdvHHSetupTest {
protected:
    void Configure(ScriptedUi::DialogScript script)
    {
        ui.ScriptDialog(std::move(script));
        view.OnCmdMsg(CBaseSetup::ID_CONFIGURE_VIEW, nullptr);
    }
    // Being static, it can be called from scripts that capture nothing. It hides any one-argument
    // Click inside this class, and the cast is unchecked, so the id must belong to a button.
    static void Click(CDialog& dlg, int id) { static_cast<QAbstractButton*>(dlg.GetDlgItem(id))->click(); }
    bool ConfigureEnabled()
    {
        // With a CCmdUI the command is only queried for its state; with nullptr, as in Configure,
        // it is carried out.
        CCmdUI cmd(CBaseSetup::ID_CONFIGURE_VIEW);
        view.OnCmdMsg(CBaseSetup::ID_CONFIGURE_VIEW, &cmd);
        return cmd.m_bEnabled;
    }
};

TEST_F(AdvHHConfigTest, WithoutTheClampChoiceOnlyTheSelectedModeShows)
{
    // Starts from 0 so that the 1 found at the end can only come from the dialog.
    Data().Switch(CAdvHHData::SW_SELECTED_MODE_ONLY) = 0;
    Configure([](CDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Configure"));
        EXPECT_TRUE(dlg.GetDlgItem(Config::IDC_BOTH_MODES)->isEnabled());
        // Taking the clamp choice away selects the second radio and disables both, so the user
        // cannot go back to showing both modes while the choice is off.
        Click(dlg, Config::IDC_CLAMP_CHOICE);
        EXPECT_TRUE(static_cast<QRadioButton*>(dlg.GetDlgItem(Config::IDC_BOTH_MODES + 1))->isChecked());
        EXPECT_FALSE(dlg.GetDlgItem(Config::IDC_BOTH_MODES)->isEnabled());
        EXPECT_FALSE(dlg.GetDlgItem(Config::IDC_BOTH_MODES + 1)->isEnabled());
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    EXPECT_EQ(Data().Switch(CAdvHHData::SW_CLAMP_CHOICE), 0);
    EXPECT_EQ(Data().Switch(CAdvHHData::SW_SELECTED_MODE_ONLY), 1);
}

// Each radio group shows its own choice: the channel options' radio does not take the
// check from the clamp parameters' one.
TEST_F(AdvHHConfigTest, AFreshModelOpensWithOneRadioOfEachGroupChecked)
{
    const auto checked = [](CDialog& dlg, int id) {
        return static_cast<QRadioButton*>(dlg.GetDlgItem(id))->isChecked();
    };
    Configure([&](CDialog& dlg) {
        EXPECT_TRUE(checked(dlg, Config::IDC_BOTH_MODES));
        EXPECT_FALSE(checked(dlg, Config::IDC_BOTH_MODES + 1));
        EXPECT_TRUE(checked(dlg, Config::IDC_CHANNELS_FULL));
        // Choosing in one group leaves the other as it was.
        Click(dlg, Config::IDC_CHANNELS_FULL + 2);
        EXPECT_TRUE(checked(dlg, Config::IDC_BOTH_MODES));
        Click(dlg, Config::IDC_BOTH_MODES + 1);
        EXPECT_TRUE(checked(dlg, Config::IDC_CHANNELS_FULL + 2));
        EXPECT_FALSE(checked(dlg, Config::IDC_BOTH_MODES));
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    // Each switch stores the offset of the checked radio within its group: the second radio gives
    // 1, the third gives 2.
    EXPECT_EQ(Data().Switch(CAdvHHData::SW_SELECTED_MODE_ONLY), 1);
    EXPECT_EQ(Data().Switch(CAdvHHData::SW_CHANNEL_OPTIONS), 2);
}

TEST_F(AdvHHConfigTest, DefaultScalesChangeOnlyTheClampModeInForce)
{
    CAdvHHData& d = Data();
    d.m_nClampMode = CAdvHHData::VOLTAGE_CLAMP;
    // Values unlike the defaults, and whole numbers, so they survive the conversion to float and
    // can be compared exactly.
    d.m_axes[CAdvHHData::AXIS_CURRENT].m_dTop = 77;
    d.m_axes[CAdvHHData::AXIS_CURRENT].m_dBottom = -33;
    // The first index is the clamp mode, 0 for current and 1 for voltage clamp. The current clamp
    // value is kept from before the dialog to show that it stays put.
    const float ccTop = d.m_fDefTop[0][CAdvHHData::AXIS_CURRENT];
    Configure([](CDialog& dlg) {
        Click(dlg, Config::IDC_DEFAULT_SCALES);
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    EXPECT_EQ(d.m_fDefTop[1][CAdvHHData::AXIS_CURRENT], 77.0f);
    EXPECT_EQ(d.m_fDefBottom[1][CAdvHHData::AXIS_CURRENT], -33.0f);
    EXPECT_EQ(d.m_fDefTop[0][CAdvHHData::AXIS_CURRENT], ccTop);
}

TEST_F(AdvHHConfigTest, TheElapsedTimeIntervalKeepsItsRange)
{
    Configure([&](CDialog& dlg) {
        auto* edit = static_cast<QLineEdit*>(dlg.GetDlgItem(Config::IDC_ELAPSED));
        EXPECT_EQ(edit->text().toDouble(), 250.0);
        edit->setText(QStringLiteral("0.5"));
        // The expected message has to be announced before OK raises it. 0.5 lies below the lower
        // limit of 1, so OK must leave the dialog open; the same dialog then accepts 500.
        ui.ExpectMessage(QStringLiteral("Please enter a number between 1 and 1e+06."));
        dlg.ClickButton(IDOK);
        EXPECT_FALSE(dlg.HasEnded());
        edit->setText(QStringLiteral("500"));
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    EXPECT_EQ(Data().m_dSpareTime, 500.0);
}

TEST_F(AdvHHConfigTest, TheSetupViewFollowsTheConfigurationAtOnce)
{
    // Without this check the test could pass on a control that was hidden from the start.
    ASSERT_TRUE(Shown(CAdvHHSetup::IDC_PASSIVE));
    Configure([](CDialog& dlg) {
        Click(dlg, Config::IDC_PASSIVE);
        Click(dlg, Config::IDC_SYNAPSES);
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    // No update is sent by the test itself: the view has to have changed by the time the command
    // returns. The single synapse switch hides both the list and its button.
    EXPECT_FALSE(Shown(CAdvHHSetup::IDC_PASSIVE));
    EXPECT_FALSE(Shown(CAdvHHSetup::IDC_SYNAPSE_LIST));
    EXPECT_FALSE(Shown(CAdvHHSetup::IDC_SYNAPSE_PROPS));
}

TEST_F(AdvHHConfigTest, PuzzleAdvisesOnABlockTheEditorCouldUndoAndLocksTheConfiguration)
{
    doc.passwordAnswer = 1;
    // The lock is only proved by a change from enabled to disabled.
    ASSERT_TRUE(ConfigureEnabled());
    // Queued directly, since Configure would send the configuration command instead of the puzzle
    // one.
    ui.ScriptDialog([](CDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Puzzle"));
        // Direct block is withdrawn while editing channel properties stays allowed, the
        // combination that brings up the advice. Withdrawing the synapse properties does not
        // prevent it.
        Click(dlg, Puzzle::IDC_DIRECT_BLOCK);
        Click(dlg, Puzzle::IDC_SYNAPSE_PROPS);
        Click(dlg, Puzzle::IDC_LOCK_CONFIG);
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    ui.ExpectMessage(QStringLiteral("If you want to prevent direct block of channels you are advised to also prevent "
                                    "editing channel properties (or channel can be blocked by setting conductance to "
                                    "0)."));
    view.OnCmdMsg(CBaseSetup::ID_SET_PUZZLE, nullptr);
    // The advice is not a refusal: the choices are stored as made, 0 meaning withdrawn, and the
    // view hides the matching controls.
    EXPECT_EQ(Data().Switch(CAdvHHData::PZ_DIRECT_BLOCK), 0);
    EXPECT_EQ(Data().Switch(CAdvHHData::PZ_SYNAPSE_PROPS), 0);
    EXPECT_FALSE(Shown(CAdvHHSetup::IDC_SYNAPSE_PROPS));
    EXPECT_FALSE(Shown(CAdvHHSetup::IDC_BLOCK));
    EXPECT_FALSE(ConfigureEnabled());
}

} // namespace
