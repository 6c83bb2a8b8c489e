// The timed-application window: which entries a row enables, the effects and strength
// limits by kind, times in the network's unit, Apply, Revert and Cancel, and edits that a
// running network takes at its next step.
#include "DrugDlgFixture.h"

#include "modelbase/AppState.h"

#include <QAbstractButton>

using namespace dlgtest;

namespace {

using Timed = CNetworkDrugTimeStrength;

class DrugTimeStrengthDlgTest : public basetest::BaseTest {
protected:
    DrugTimeStrengthDlgTest() { Reopen(); }
    void Reopen()
    {
        dlg = std::make_unique<Timed>(editor);
        dlg->InitDialog();
        ShowActive(dlg.get());
    }
    CNumericEditWithSpin* Edit(int id) { return GetDlgItemAs<CNumericEditWithSpin>(dlg.get(), id); }
    QWidget* Item(int id) { return dlg->GetDlgItem(id); }
    void Click(int id) { GetDlgItemAs<QAbstractButton>(dlg.get(), id)->click(); }
    void Enter(int id, const QString& text) { TypeAndLeave(Edit(id), text); }

    DrugEditor editor;
    std::unique_ptr<Timed> dlg;
};

// Cancel after only a look tells the editor of no change: it would mark the file changed
// (leaving the program would ask to save it) and run the model again.
TEST_F(DrugTimeStrengthDlgTest, CancelAfterALookTellsOfNoChange)
{
    dlg->ClickButton(IDCANCEL);
    ASSERT_EQ(editor.closed.size(), 1u);
    EXPECT_TRUE(editor.drugEdits.empty());
}

TEST_F(DrugTimeStrengthDlgTest, ShowsTheAgentsAndTheirEffects)
{
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Drug/Light Timed Application and Strength"));
    EXPECT_EQ(dlg->GetDlgItemText(Timed::IDC_NAME + 0), QStringLiteral("α BT"));
    EXPECT_EQ(dlg->GetDlgItemText(Timed::IDC_EFFECT + 0), QStringLiteral("block"));
    EXPECT_EQ(dlg->GetDlgItemText(Timed::IDC_EFFECT + 3), QStringLiteral("activate"));
    EXPECT_EQ(dlg->GetDlgItemText(Timed::IDC_EFFECT + Timed::kTtxRow), QStringLiteral("block"));
    EXPECT_EQ(dlg->GetDlgItemText(Timed::IDC_EFFECT + Timed::kCdRow), QStringLiteral("block"));
    EXPECT_EQ(Item(Timed::IDC_STRENGTH + Timed::kTtxRow), nullptr) << "TTX and Cd have no strength";
    EXPECT_EQ(dlg->GetToolTip().GetToolText(Item(Timed::IDC_STRENGTH + 0)),
              QStringLiteral("Fraction effect of drug application (0 = no effect, 1 = maximum effect, i.e. full "
                             "block or activation)"));
    EXPECT_EQ(dlg->GetToolTip().GetToolText(Item(Timed::IDC_NAME + 0)), QStringLiteral("Name of  drug/light"));
}

// On time and duration follow "Auto", "Repeat" too; the gap needs both.
TEST_F(DrugTimeStrengthDlgTest, TheGapNeedsAutoAndRepeat)
{
    struct Case {
        bool autoOn, repeatOn, onEnabled, repeatEnabled, gapEnabled;
    };
    const Case cases[] = {
        {false, false, false, false, false},
        {true, false, true, true, false},
        {true, true, true, true, true},
        {false, true, false, false, false},
    };
    for (int row : {2, int(Timed::kTtxRow), int(Timed::kCdRow)}) {
        for (const Case& c : cases) {
            auto* autoBox = GetDlgItemAs<QAbstractButton>(dlg.get(), Timed::IDC_AUTO + row);
            auto* repeatBox = GetDlgItemAs<QAbstractButton>(dlg.get(), Timed::IDC_REPEAT + row);
            // Repeat first, while Auto (still or again) lets it be clicked.
            if (!autoBox->isChecked())
                Click(Timed::IDC_AUTO + row);
            if (repeatBox->isChecked() != c.repeatOn)
                Click(Timed::IDC_REPEAT + row);
            if (autoBox->isChecked() != c.autoOn)
                Click(Timed::IDC_AUTO + row);
            EXPECT_EQ(Item(Timed::IDC_ON + row)->isEnabled(), c.onEnabled) << row;
            EXPECT_EQ(Item(Timed::IDC_DURATION + row)->isEnabled(), c.onEnabled) << row;
            EXPECT_EQ(Item(Timed::IDC_REPEAT + row)->isEnabled(), c.repeatEnabled) << row;
            EXPECT_EQ(Item(Timed::IDC_GAP + row)->isEnabled(), c.gapEnabled) << row << c.autoOn << c.repeatOn;
        }
    }
    EXPECT_EQ(editor.network.m_params.m_cd.repeat, 1);
    // "Auto" also asks the control pane for its captions; "Repeat" does not.
    editor.drugEdits.clear();
    Click(Timed::IDC_AUTO + 1);
    Click(Timed::IDC_REPEAT + 1);
    EXPECT_EQ(editor.drugEdits, (std::vector<bool>{true, false}));
    EXPECT_EQ(editor.network.m_params.m_drugs[1].timed, 1);
    EXPECT_EQ(editor.network.m_params.m_drugs[1].repeat, 1);
}

TEST_F(DrugTimeStrengthDlgTest, TimesAreTypedInTheNetworksUnitAndKeptInMs)
{
    ASSERT_EQ(editor.network.m_nTimeUnitFactor, 1000);
    Click(Timed::IDC_AUTO + 0);
    Enter(Timed::IDC_ON + 0, QStringLiteral("0.5"));
    EXPECT_DOUBLE_EQ(editor.network.m_params.m_drugs[0].onTime, 500);
    Enter(Timed::IDC_DURATION + 0, QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(editor.network.m_params.m_drugs[0].duration, 2000);
    editor.network.m_nTimeUnitFactor = 1;
    dlg->RefreshEffects();
    EXPECT_EQ(Edit(Timed::IDC_ON + 0)->text(), QStringLiteral("500"));
}

TEST_F(DrugTimeStrengthDlgTest, ABlockOrActivationIsAFractionAndAModulatorAConcentration)
{
    NetworkDrug& drug = editor.network.m_params.m_drugs[4];
    drug.name = QStringLiteral("mod");
    drug.action = NetworkDrug::kModulate;
    drug.strength = 4;
    editor.network.m_params.m_drugs[5].name = QStringLiteral("blocker");
    editor.network.m_params.m_drugs[5].strength = 3; // as a file may hold it
    dlg->RefreshEffects();
    EXPECT_DOUBLE_EQ(editor.network.m_params.m_drugs[5].strength, 1.0);
    EXPECT_EQ(Edit(Timed::IDC_STRENGTH + 5)->text(), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(drug.strength, 4.0);
    EXPECT_EQ(dlg->GetDlgItemText(Timed::IDC_EFFECT + 4), QStringLiteral("modulate"));
    EXPECT_EQ(dlg->GetToolTip().GetToolText(Item(Timed::IDC_STRENGTH + 4)),
              QStringLiteral("Concentration of applied modulator (arbitrary units)"));
    Enter(Timed::IDC_STRENGTH + 4, QStringLiteral("25"));
    EXPECT_DOUBLE_EQ(drug.strength, 25.0);
}

// Cancel puts back what Apply locked in, not what the window opened with.
TEST_F(DrugTimeStrengthDlgTest, CancelAfterApplyRestoresTheAppliedValues)
{
    CNetworkData& net = editor.network;
    Enter(Timed::IDC_STRENGTH + 0, QStringLiteral("0.5"));
    Click(Timed::IDC_AUTO + Timed::kTtxRow);
    Enter(Timed::IDC_ON + Timed::kTtxRow, QStringLiteral("0.1"));
    dlg->ClickButton(Timed::IDC_APPLY);
    Enter(Timed::IDC_STRENGTH + 0, QStringLiteral("0.2"));
    Click(Timed::IDC_AUTO + Timed::kTtxRow);
    Click(Timed::IDC_AUTO + 1);
    Click(Timed::IDC_REPEAT + 1);
    EXPECT_DOUBLE_EQ(net.m_params.m_drugs[0].strength, 0.2);
    dlg->ClickButton(IDCANCEL);
    EXPECT_DOUBLE_EQ(net.m_params.m_drugs[0].strength, 0.5);
    EXPECT_EQ(net.m_params.m_ttx.timed, 1);
    EXPECT_DOUBLE_EQ(net.m_params.m_ttx.onTime, 100);
    EXPECT_EQ(net.m_params.m_drugs[1].timed, 0);
    EXPECT_EQ(net.m_params.m_drugs[1].repeat, 0);
    ASSERT_EQ(editor.closed.size(), 1u);
    EXPECT_EQ(editor.closed[0], dlg.get());
    // Revert without closing: to the same values; OK closes keeping the changes.
    Reopen();
    Enter(Timed::IDC_STRENGTH + 0, QStringLiteral("0.3"));
    dlg->ClickButton(Timed::IDC_REVERT);
    EXPECT_DOUBLE_EQ(net.m_params.m_drugs[0].strength, 0.5);
    EXPECT_EQ(Edit(Timed::IDC_STRENGTH + 0)->text(), QStringLiteral("0.5"));
    Enter(Timed::IDC_STRENGTH + 0, QStringLiteral("0.3"));
    dlg->ClickButton(IDOK);
    EXPECT_DOUBLE_EQ(net.m_params.m_drugs[0].strength, 0.3);
    EXPECT_EQ(editor.closed.size(), 2u);
}

// A paused run takes the new timing at its next step: an application whose time has
// passed starts at once, and one whose end has passed ends.
TEST_F(DrugTimeStrengthDlgTest, ARunningNetworkTakesNewTimesAtTheNextStep)
{
    CNetworkData& net = editor.network;
    net.CreateDefaultNetwork();
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    RunState = RUN_PAUSED;
    RunFor(net, 20);
    EXPECT_EQ(net.m_params.m_drugs[0].applied, 0);
    // On at 0 ms for 10 ms, long past; repeated after gaps of 10 ms its second period
    // starts at 20 ms, the next step.
    Click(Timed::IDC_AUTO + 0);
    RunFor(net, net.m_dStep);
    EXPECT_EQ(net.m_params.m_drugs[0].applied, 0);
    Click(Timed::IDC_REPEAT + 0);
    RunFor(net, net.m_dStep);
    EXPECT_EQ(net.m_params.m_drugs[0].applied, 1);
    EXPECT_DOUBLE_EQ(net.m_types.m_spikingTypes[0].m_dDrugFactor, 0.0);
    RunFor(net, 10);
    EXPECT_EQ(net.m_params.m_drugs[0].applied, 0);
    Click(Timed::IDC_AUTO + 0);
    RunFor(net, 20);
    EXPECT_EQ(net.m_params.m_drugs[0].applied, 0) << "not timed any more";
    // After the run, an edit leaves the recorded run as it was.
    RunState = RUN_STOPPED;
    net.m_params.m_drugs[0].applied = 1;
    Click(Timed::IDC_AUTO + 0);
    EXPECT_DOUBLE_EQ(net.m_types.m_spikingTypes[0].m_dDrugFactor, 1.0);
}

// A modulator's strength edited while it is applied: its type carries the new amount,
// and taking the modulator off leaves nothing behind.
TEST_F(DrugTimeStrengthDlgTest, AnAppliedModulatorsTypeFollowsItsStrength)
{
    CNetworkData& net = editor.network;
    net.CreateDefaultNetwork();
    NetworkDrug& drug = net.m_params.m_drugs[6];
    drug.name = QStringLiteral("mod");
    drug.action = NetworkDrug::kModulate;
    drug.strength = 3;
    drug.applied = 1;
    dlg->RefreshEffects();
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    RunState = RUN_PAUSED;
    EXPECT_DOUBLE_EQ(net.m_types.m_neuromodTypes[0].m_dApplied, 3.0);
    Enter(Timed::IDC_STRENGTH + 6, QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(net.m_types.m_neuromodTypes[0].m_dApplied, 1.0);
    auto definitions = net.m_runControl.DrugDefinitions();
    definitions[6].name.clear();
    net.m_runControl.DefineDrugs(definitions);
    EXPECT_DOUBLE_EQ(net.m_types.m_neuromodTypes[0].m_dApplied, 0.0);
}

} // namespace
