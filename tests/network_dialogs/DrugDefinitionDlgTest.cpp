// The drug definition window: the checks of OK (the pump and electrical synapses cannot
// be activated, names are unique as typed), the rows of modulating agents, and what the
// network takes back on OK: slots without a name switched off, the activators' names,
// the effects of an open timed-application window, and a running network's factors.
#include "DrugDlgFixture.h"

#include "controls/AlphaEditWithSpin.h"
#include "modelbase/AppState.h"
#include "models/network/dialogs/NetworkDrugs.h"

#include <QAbstractButton>

using namespace dlgtest;

namespace {

using DrugDlg = CNetworkDrugs;

const QString kPumpMessage =
    QStringLiteral("A drug cannot Activate the Na/K pump (Block or Modulate choice must be selected).");
const QString kElectricalMessage =
    QStringLiteral("A drug cannot Activate electrical synapses (Block or Modulate choice must be selected).");
const QString kDuplicateMessage =
    QStringLiteral("You have specified duplicate drugs (same name). A drug can only appear once in the list .");

class DrugDefinitionDlgTest : public basetest::BaseTest {
protected:
    DrugDefinitionDlgTest() { Reopen(); }
    void Reopen()
    {
        dlg = std::make_unique<DrugDlg>(editor);
        dlg->InitDialog();
    }
    void Type(int id, const QString& text) { dlg->SetDlgItemText(id, text); }
    void Action(int row, int action)
    {
        GetDlgItemAs<QAbstractButton>(dlg.get(), DrugDlg::IDC_ACTION + 4 * row + action)->click();
    }
    QLineEdit* Line(int id) { return GetDlgItemAs<QLineEdit>(dlg.get(), id); }
    CAlphaEditWithSpin* Letter(int row) { return GetDlgItemAs<CAlphaEditWithSpin>(dlg.get(), DrugDlg::IDC_TYPE + row); }
    // OK, expecting the message (or none): true when the window closed.
    bool Ok(const QString& message = {})
    {
        if (!message.isEmpty())
            ui.ExpectMessage(message);
        dlg->ClickButton(IDOK);
        if (!message.isEmpty()) {
            EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONSTOP));
        }
        return dlg->HasEnded();
    }

    DrugEditor editor;
    std::unique_ptr<DrugDlg> dlg;
};

TEST_F(DrugDefinitionDlgTest, OpensOnTheSlotsOfTheNetwork)
{
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Define Drugs and/or Light (optogenetics)"));
    EXPECT_EQ(Line(DrugDlg::IDC_NAME + 0)->text(), QStringLiteral("α BT"));
    EXPECT_EQ(Line(DrugDlg::IDC_SPIKING + 1)->text(), QStringLiteral("bc"));
    EXPECT_EQ(Line(DrugDlg::IDC_ELECTRICAL + 2)->text(), QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_TRUE(GetDlgItemAs<QAbstractButton>(dlg.get(), DrugDlg::IDC_ACTION + 4 * 3 + 1)->isChecked())
        << "ACh activates";
    EXPECT_EQ(Line(DrugDlg::IDC_SPIKING + 4)->maxLength(), 26);
    for (int row = 0; row < DrugDlg::kRows; ++row)
        EXPECT_FALSE(Letter(row)->isEnabled()) << row;
}

// "Pmp" anywhere in the channel text refuses Activate; Block or Modulate may name it.
TEST_F(DrugDefinitionDlgTest, ThePumpCannotBeActivatedWhereverPmpStands)
{
    for (const char* channels : {"Pmp", "Kv Pmp", "xPmpy"}) {
        Reopen();
        Type(DrugDlg::IDC_NAME + 5, QStringLiteral("ouabain"));
        Type(DrugDlg::IDC_CHANNELS + 5, QString::fromLatin1(channels));
        Action(5, NetworkDrug::kActivate);
        EXPECT_FALSE(Ok(kPumpMessage)) << channels;
        Action(5, NetworkDrug::kBlock);
        EXPECT_TRUE(Ok()) << channels;
        EXPECT_EQ(dlg->Edited()[5].channels, QString::fromLatin1(channels));
    }
}

TEST_F(DrugDefinitionDlgTest, ElectricalSynapsesCannotBeActivated)
{
    Type(DrugDlg::IDC_NAME + 6, QStringLiteral("opener"));
    Type(DrugDlg::IDC_ELECTRICAL + 6, QStringLiteral("a"));
    Action(6, NetworkDrug::kActivate);
    EXPECT_FALSE(Ok(kElectricalMessage));
    Type(DrugDlg::IDC_ELECTRICAL + 6, QString());
    EXPECT_TRUE(Ok());
}

TEST_F(DrugDefinitionDlgTest, NamesMustDifferAsTypedButNotInCase)
{
    Type(DrugDlg::IDC_NAME + 7, QStringLiteral("ach")); // row 4 holds "ACh"
    EXPECT_TRUE(Ok());
    Reopen();
    Type(DrugDlg::IDC_NAME + 7, QStringLiteral("ACh"));
    EXPECT_FALSE(Ok(kDuplicateMessage));
    // Rows without a name never clash.
    Type(DrugDlg::IDC_NAME + 7, QString());
    EXPECT_TRUE(Ok());
}

TEST_F(DrugDefinitionDlgTest, AModulatingRowShowsItsTypeReadOnly)
{
    CNetworkNeuromodSynapse& c = editor.network.m_types.m_neuromodTypes[2];
    c.m_strDescription = QStringLiteral("serotonin");
    c.m_strChannelTargets = QStringLiteral("KCa");
    c.m_strSpikingTargets = QStringLiteral("ab");
    Action(8, NetworkDrug::kModulate);
    EXPECT_TRUE(Letter(8)->isEnabled());
    EXPECT_TRUE(Line(DrugDlg::IDC_NAME + 8)->isReadOnly());
    Letter(8)->SetValue(u'c', TRUE);
    EXPECT_EQ(Line(DrugDlg::IDC_NAME + 8)->text(), QStringLiteral("serotonin"));
    EXPECT_EQ(Line(DrugDlg::IDC_CHANNELS + 8)->text(), QStringLiteral("KCa"));
    EXPECT_EQ(Line(DrugDlg::IDC_SPIKING + 8)->text(), QStringLiteral("ab"));
    EXPECT_FALSE(Line(DrugDlg::IDC_NAME + 9)->isReadOnly());
    ASSERT_TRUE(Ok());
    EXPECT_EQ(dlg->Edited()[8].name, QStringLiteral("serotonin"));
    EXPECT_EQ(dlg->Edited()[8].action, NetworkDrug::kModulate);
    EXPECT_EQ(dlg->Edited()[8].modulator, 2);
    // Back to Block: the row is written freely again, the letter edit disabled.
    Reopen();
    Action(8, NetworkDrug::kBlock);
    EXPECT_FALSE(Letter(8)->isEnabled());
    EXPECT_FALSE(Line(DrugDlg::IDC_NAME + 8)->isReadOnly());
}

// Through the editor's command: OK gives the network the definitions; Cancel nothing.
TEST_F(DrugDefinitionDlgTest, OkDefinesTheDrugsAndCancelLeavesThem)
{
    CNetworkData& net = editor.network;
    net.m_params.m_drugs[1].applied = 1;
    ui.ScriptDialog([](CDialog& d) {
        d.SetDlgItemText(DrugDlg::IDC_NAME + 1, QString()); // picrotoxin goes
        d.SetDlgItemText(DrugDlg::IDC_NAME + 5, QStringLiteral("opener"));
        d.SetDlgItemText(DrugDlg::IDC_CHANNELS + 5, QStringLiteral("Kv"));
        GetDlgItemAs<QAbstractButton>(&d, DrugDlg::IDC_ACTION + 4 * 5 + 1)->click();
        d.ClickButton(IDOK);
        return IDOK;
    });
    EXPECT_TRUE(DefineNetworkDrugs(editor));
    EXPECT_TRUE(net.m_params.m_drugs[1].name.isEmpty());
    EXPECT_EQ(net.m_params.m_drugs[1].applied, 0) << "a slot without a name is switched off";
    EXPECT_EQ(net.m_params.m_drugs[5].channels, QStringLiteral("Kv"));
    EXPECT_EQ(net.m_params.m_strActivatorNames, QStringLiteral("ACh opener "));

    ui.ScriptDialog([](CDialog& d) {
        d.SetDlgItemText(DrugDlg::IDC_NAME + 5, QStringLiteral("other"));
        d.ClickButton(IDCANCEL);
        return IDCANCEL;
    });
    EXPECT_FALSE(DefineNetworkDrugs(editor));
    EXPECT_EQ(net.m_params.m_drugs[5].name, QStringLiteral("opener"));
}

// A slot made modulating while the timed window is open: its effect and its strength's
// maximum follow at once.
TEST_F(DrugDefinitionDlgTest, ModulatingLiftsTheOpenTimedWindowsStrengthMaximumAtOnce)
{
    CNetworkDrugTimeStrength timed(editor);
    timed.InitDialog();
    editor.timed = &timed;
    editor.network.m_types.m_neuromodTypes[0].m_strDescription = QStringLiteral("dopamine");
    auto* strength = GetDlgItemAs<CNumericEditWithSpin>(&timed, CNetworkDrugTimeStrength::IDC_STRENGTH + 0);
    ui.AnswerMessage(IDOK); // the range message: a strength of 3 is refused
    strength->Set(3, true);
    EXPECT_EQ(editor.network.m_params.m_drugs[0].strength, 1.0) << "a block is a fraction";
    ui.ScriptDialog([](CDialog& d) {
        GetDlgItemAs<QAbstractButton>(&d, DrugDlg::IDC_ACTION + 2)->click();
        d.ClickButton(IDOK);
        return IDOK;
    });
    ASSERT_TRUE(DefineNetworkDrugs(editor));
    EXPECT_EQ(timed.GetDlgItemText(CNetworkDrugTimeStrength::IDC_EFFECT + 0), QStringLiteral("modulate"));
    EXPECT_EQ(timed.GetDlgItemText(CNetworkDrugTimeStrength::IDC_NAME + 0), QStringLiteral("dopamine"));
    strength->Set(3, true);
    EXPECT_EQ(editor.network.m_params.m_drugs[0].strength, 3.0);
}

// During a run the next step works with the new definitions: a modulator applied under
// type a moves to type b, and a blocker renamed away stops blocking.
TEST_F(DrugDefinitionDlgTest, ARunningNetworkTakesTheNewDefinitionsAtOnce)
{
    CNetworkData& net = editor.network;
    net.CreateDefaultNetwork();
    net.m_params.m_drugs[5].name = QStringLiteral("mod");
    net.m_params.m_drugs[5].action = NetworkDrug::kModulate;
    net.m_params.m_drugs[5].modulator = 0;
    net.m_params.m_drugs[5].strength = 2;
    net.m_params.m_drugs[5].applied = 1;
    net.m_params.m_drugs[0].applied = 1; // α BT blocks spiking type a
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    RunState = RUN_PAUSED;
    RunFor(net, 5);
    EXPECT_DOUBLE_EQ(net.m_types.m_neuromodTypes[0].m_dApplied, 2.0);
    EXPECT_DOUBLE_EQ(net.m_types.m_spikingTypes[0].m_dDrugFactor, 0.0);

    auto edited = net.m_runControl.DrugDefinitions();
    edited[5].modulator = 1;
    edited[0].name.clear();
    net.m_runControl.DefineDrugs(edited);
    EXPECT_DOUBLE_EQ(net.m_types.m_neuromodTypes[0].m_dApplied, 0.0);
    EXPECT_DOUBLE_EQ(net.m_types.m_neuromodTypes[1].m_dApplied, 2.0);
    EXPECT_EQ(net.m_params.m_drugs[5].applied, 1);
    EXPECT_DOUBLE_EQ(net.m_types.m_spikingTypes[0].m_dDrugFactor, 1.0);
    RunFor(net, 1);
}

} // namespace
