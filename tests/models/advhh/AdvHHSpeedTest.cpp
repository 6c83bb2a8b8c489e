// The "Speed options" dialog through the results view's "Integration" command: locked
// under recorded results, the ranges of its values, and the fixed step forced for a
// user-defined protocol.
#include "AdvHHResultsFixture.h"

#include "modelbase/AppState.h"
#include "models/advhh/AdvHHSpeed.h"

#include <QRadioButton>
#include <gtest/gtest.h>

using namespace advhhtest;

namespace {

using Speed = CAdvHHSpeed;
// The order matters: StoresTheValuesAndTheStepKind pairs these controls by index with the texts it
// types.
constexpr int kSpeedEdits[] = {Speed::IDC_STEP,   Speed::IDC_MAX_STEP,  Speed::IDC_MAX_DV,
                               Speed::IDC_MIN_DV, Speed::IDC_MAX_DPROB, Speed::IDC_MIN_DPROB};

class AdvHHSpeedTest : public AdvHHTest {
protected:
    // The dialog is modal, so its script has to be queued before the command opens it. The null
    // pointer makes the call carry out the command; the script has finished by the time it
    // returns, so it may capture locals by reference.
    void Open(ScriptedUi::DialogScript script)
    {
        ui.ScriptDialog(std::move(script));
        v.view.OnCmdMsg(CScopeView::ID_INTEGRATION, nullptr);
    }
    bool CommandEnabled()
    {
        // Passing a CCmdUI only asks for the state, so no dialog opens and no script is needed.
        CCmdUI cmd(CScopeView::ID_INTEGRATION);
        v.view.OnCmdMsg(CScopeView::ID_INTEGRATION, &cmd);
        return cmd.m_bEnabled;
    }

    AdvHHResultsView v;
};

TEST_F(AdvHHSpeedTest, StoresTheValuesAndTheStepKind)
{
    Open([](CDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Speed options"));
        EXPECT_TRUE(IsEnabled(dlg, Speed::IDC_STEP));
        EXPECT_FALSE(IsEnabled(dlg, Speed::IDC_MAX_STEP)) << "fixed step: its limits are locked";
        // The limits accept input only in adaptive mode, so the choice has to come before the
        // typing.
        static_cast<QRadioButton*>(dlg.GetDlgItem(Speed::IDC_ADAPTIVE))->click();
        for (int id : kSpeedEdits)
            EXPECT_TRUE(IsEnabled(dlg, id)) << id;
        // One text for each entry of kSpeedEdits in order, all different, so a value stored in the
        // wrong place would be noticed.
        const char* typed[] = {"0.02", "5", "4", "0.4", "0.03", "0.002"};
        for (int i = 0; i < 6; ++i)
            TypeInto(dlg, kSpeedEdits[i], QString::fromLatin1(typed[i]));
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    const CAdvHHData& d = v.Data();
    EXPECT_EQ(d.m_bAdaptive, 1);
    EXPECT_DOUBLE_EQ(d.m_dStep, 0.02);
    EXPECT_DOUBLE_EQ(d.m_dAdaptive[CAdvHHData::MAX_STEP], 5);
    EXPECT_DOUBLE_EQ(d.m_dAdaptive[CAdvHHData::MAX_DV], 4);
    EXPECT_DOUBLE_EQ(d.m_dAdaptive[CAdvHHData::MIN_DV], 0.4);
    // The two DPROB edits end up in the DGATE entries of the array.
    EXPECT_DOUBLE_EQ(d.m_dAdaptive[CAdvHHData::MAX_DGATE], 0.03);
    EXPECT_DOUBLE_EQ(d.m_dAdaptive[CAdvHHData::MIN_DGATE], 0.002);
}

TEST_F(AdvHHSpeedTest, RefusesValuesOutOfRangeAndStaysOpen)
{
    // The cases lie just past a limit: for the greatest step both 0 and 100.5 fall outside 0.0001
    // to 100. The fixed step has its own upper limit of 50.
    const struct {
        int id;
        const char* text;
        const char* message;
    } cases[] = {
        {Speed::IDC_MAX_STEP, "0", "Please enter a number between 0.0001 and 100."},
        {Speed::IDC_MAX_STEP, "100.5", "Please enter a number between 0.0001 and 100."},
        {Speed::IDC_STEP, "51", "Please enter a number between 0.0001 and 50."},
        {Speed::IDC_MAX_DPROB, "0.06", "Please enter a number between 1e-05 and 0.05."},
        {Speed::IDC_MIN_DPROB, "0.000000001", "Please enter a number between 1e-08 and 0.01."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const double step = v.Data().m_dStep;
        Open([&](CDialog& dlg) {
            // Adaptive is chosen in each case so that the limit edits can be typed into, and so
            // that Cancel also has a changed step kind to discard.
            static_cast<QRadioButton*>(dlg.GetDlgItem(Speed::IDC_ADAPTIVE))->click();
            TypeInto(dlg, c.id, QString::fromLatin1(c.text));
            ui.ExpectMessage(QString::fromLatin1(c.message));
            dlg.ClickButton(IDOK);
            EXPECT_FALSE(dlg.HasEnded());
            // The dialog is still open after the refusal and has to be ended here, or the command
            // would not return.
            dlg.ClickButton(IDCANCEL);
            return IDCANCEL;
        });
        EXPECT_EQ(v.Data().m_bAdaptive, 0) << "Cancel stores nothing";
        EXPECT_EQ(v.Data().m_dStep, step);
    }
}

TEST_F(AdvHHSpeedTest, RecordedResultsLockEveryValue)
{
    v.RunToEnd();
    ASSERT_EQ(RunState, RUN_STOPPED);
    // The command stays available with recorded results, so the values used for them can still be
    // looked at.
    EXPECT_TRUE(CommandEnabled());
    const double limits = v.Data().m_dAdaptive[CAdvHHData::MAX_DV];
    Open([](CDialog& dlg) {
        for (int id : {int(Speed::IDC_FIXED), int(Speed::IDC_ADAPTIVE)})
            EXPECT_FALSE(IsEnabled(dlg, id)) << id;
        for (int id : kSpeedEdits)
            EXPECT_FALSE(IsEnabled(dlg, id)) << id;
        // Leaving with OK, not Cancel, checks that the locked dialog does not alter the stored
        // values on its way out.
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    EXPECT_DOUBLE_EQ(v.Data().m_dStep, 0.01);
    EXPECT_EQ(v.Data().m_dAdaptive[CAdvHHData::MAX_DV], limits);
    EXPECT_EQ(v.Data().m_bAdaptive, 0);

    RunState = RUN_PAUSED;
    EXPECT_FALSE(CommandEnabled()) << "a paused run keeps its step";
    RunState = RUN_NONE;
}

TEST_F(AdvHHSpeedTest, AUserDefinedProtocolKeepsTheFixedStep)
{
    // The first pass uses an expression for current clamp only and the second for voltage clamp
    // only, so each flag has to be enough by itself.
    for (int voltageClamp = 0; voltageClamp < 2; ++voltageClamp) {
        CAdvHHData& d = v.Data();
        d.m_bCCExpression = voltageClamp ? 0 : 1;
        d.m_bVCExpression = voltageClamp;
        Open([&](CDialog& dlg) {
            static_cast<QRadioButton*>(dlg.GetDlgItem(Speed::IDC_ADAPTIVE))->click();
            ui.ExpectMessage(AdvHHAdaptiveRefusal());
            dlg.ClickButton(IDOK);
            // Unlike a value out of range, this refusal does not keep the dialog open: after the
            // message OK goes through, and the fixed step is what gets stored.
            EXPECT_TRUE(dlg.HasEnded());
            return IDOK;
        });
        EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONEXCLAMATION));
        EXPECT_EQ(d.m_bAdaptive, 0) << voltageClamp;
    }
}

} // namespace
