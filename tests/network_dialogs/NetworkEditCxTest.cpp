// The connexion dialog: the chain's labels and its check of the two ends, the kind's
// radios with the type list and the delay, the limits of the delay and the factors, and
// the factors that are not shown.
#include "modelbase/BaseTestSupport.h"

#include "WidgetDriving.h"
#include "controls/EditID.h"
#include "controls/NumericEditWithSpin.h"
#include "models/network/core/NetworkData.h"
#include "models/network/dialogs/NetworkEditCx.h"
#include "platform/Controls.h"

#include <QAbstractButton>
#include <QListWidget>
#include <memory>

namespace {

using Ec = CNetworkEditCx;

// The tests use neuron indices as high as 3, so the network needs at least four neurons; two are
// added to the default ones for this. The network is declared before the dialog and so outlives
// it.
class NetworkEditCxTest : public basetest::BaseTest {
protected:
    NetworkEditCxTest()
    {
        network.CreateDefaultNetwork();
        network.m_editing.AddNeuron(300, 300);
        network.m_editing.AddNeuron(400, 300);
    }
    // Fills the dialog's members before InitDialog, which carries them into the controls. The ends
    // are indices 0 and 2, shown as "1" and "3". The random factor is asked for even for a chain,
    // so a chain test can see that it stays hidden all the same. The returned reference is good
    // until the next call replaces the dialog.
    Ec& Open(bool chain = false)
    {
        dlg = std::make_unique<Ec>(network);
        dlg->m_bChain = chain;
        dlg->m_nFrom = 0;
        dlg->m_nTo = 2;
        dlg->m_dDelay = 3.0;
        dlg->m_dGain = 2.5;
        dlg->m_dRandomFactor = 0.5;
        dlg->m_bShowRandom = 1;
        dlg->InitDialog();
        ShowActive(dlg.get());
        return *dlg;
    }
    QWidget* Item(int id) const { return dlg->GetDlgItem(id); }
    QLineEdit* Edit(int id) const { return GetDlgItemAs<QLineEdit>(dlg.get(), id); }
    CNumericEditWithSpin* Delay() const { return GetDlgItemAs<CNumericEditWithSpin>(dlg.get(), Ec::IDC_DELAY); }
    QListWidget* Types() const { return GetDlgItemAs<QListWidget>(dlg.get(), Ec::IDC_TYPE_LIST); }
    // Text typed and not yet left when OK is pressed.
    void TypeOnly(int id, const QString& text)
    {
        Edit(id)->setText(text);
        // QLineEdit::setText clears the modified flag, so the flag has to be set after it. The
        // edit then looks as if the user had typed in it and not yet left it.
        Edit(id)->setModified(true);
    }

    CNetworkData network;
    std::unique_ptr<Ec> dlg;
};

TEST_F(NetworkEditCxTest, AChainWithTheSameFirstAndLastNeuronIsRefusedAndTheDialogStaysOpen)
{
    Open(true);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Synaptic Connection"));
    EXPECT_EQ(dlg->GetDlgItemText(Ec::IDC_FROM_LABEL), QStringLiteral("First source neuron"));
    EXPECT_EQ(dlg->GetDlgItemText(Ec::IDC_TO_LABEL), QStringLiteral("Last target neuron"));
    // A chain has no random factor of its own.
    EXPECT_TRUE(Item(Ec::IDC_RANDOM)->isHidden());
    EXPECT_TRUE(Item(Ec::IDC_RANDOM_LABEL)->isHidden());
    // The last neuron becomes index 0, the same as m_nFrom, which is the one combination a chain
    // refuses.
    dynamic_cast<CEditID*>(Item(Ec::IDC_TO))->SetID(0, TRUE, FALSE);
    ui.ExpectMessage(QStringLiteral("The first and last neurons in a chain must be different."));
    dlg->ClickButton(IDOK);
    // A refused OK must not end the dialog, so the same dialog can be corrected and confirmed
    // below.
    EXPECT_FALSE(dlg->HasEnded());
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONEXCLAMATION));
    dynamic_cast<CEditID*>(Item(Ec::IDC_TO))->SetID(3, TRUE, FALSE);
    dlg->ClickButton(IDOK);
    EXPECT_EQ(dlg->EndCode(), IDOK);
    // The members hold zero-based indices after OK, just as they did before InitDialog.
    EXPECT_EQ(std::pair(dlg->m_nFrom, dlg->m_nTo), std::pair(0, 3));
}

TEST_F(NetworkEditCxTest, ASingleConnexionShowsItsEndsAndTheRandomFactorWhenAsked)
{
    Open();
    EXPECT_EQ(dlg->GetDlgItemText(Ec::IDC_FROM_LABEL), QStringLiteral("Source neuron"));
    EXPECT_EQ(dlg->GetDlgItemText(Ec::IDC_TO_LABEL), QStringLiteral("Target neuron"));
    EXPECT_EQ(dlg->GetDlgItemText(Ec::IDC_FROM), QStringLiteral("1"));
    EXPECT_EQ(dlg->GetDlgItemText(Ec::IDC_TO), QStringLiteral("3"));
    EXPECT_FALSE(Item(Ec::IDC_RANDOM)->isHidden());
    EXPECT_EQ(dlg->GetDlgItemText(Ec::IDC_RANDOM), QStringLiteral("0.5"));
    // Equal ends make a connexion onto one neuron.
    dynamic_cast<CEditID*>(Item(Ec::IDC_TO))->SetID(0, TRUE, FALSE);
    // This is the same pair of ends that the chain refuses. Here no message is queued and OK goes
    // through.
    dlg->ClickButton(IDOK);
    EXPECT_EQ(dlg->EndCode(), IDOK);
    EXPECT_EQ(dlg->m_dRandomFactor, 0.5);
}

TEST_F(NetworkEditCxTest, ElecticalGreysTheDelayAndRefillsTheTypeListWithItsNames)
{
    // Index 2 gets a different name in the two tables, so the text of row 2 tells which table the
    // list was filled from. The names are set before Open because the list is filled while the
    // dialog is set up.
    network.m_types.m_spikingTypes[2].m_strDescription = QStringLiteral("ACh");
    network.m_types.m_electricalTypes[2].m_strDescription = QStringLiteral("gap");
    Open();
    // One row for each letter from a to z. The assertion stops the test before a missing row is
    // dereferenced.
    ASSERT_EQ(Types()->count(), 26);
    EXPECT_EQ(Types()->item(0)->text(), QStringLiteral("a: ") + network.m_types.m_spikingTypes[0].m_strDescription);
    EXPECT_EQ(Types()->item(2)->text(), QStringLiteral("c: ACh"));
    EXPECT_TRUE(Delay()->isEnabled());
    auto* electrical = GetDlgItemAs<QAbstractButton>(dlg.get(), Ec::IDC_ELECTRICAL);
    EXPECT_EQ(electrical->text(), QStringLiteral("Electical"));
    electrical->click();
    EXPECT_FALSE(Delay()->isEnabled());
    ASSERT_TRUE(Delay()->GetSpin());
    // The spin button is a widget of its own, so it is checked apart from the edit. If it stayed
    // enabled, the delay could still be changed with the mouse.
    EXPECT_FALSE(Delay()->GetSpin()->isEnabled());
    EXPECT_EQ(Types()->item(2)->text(), QStringLiteral("c: gap"));
    // The row is chosen under one kind and must survive the refills for the next two, so changing
    // the kind does not send the type back to a.
    Types()->setCurrentRow(2);
    GetDlgItemAs<QAbstractButton>(dlg.get(), Ec::IDC_SPIKING)->click();
    EXPECT_TRUE(Delay()->isEnabled());
    EXPECT_TRUE(Delay()->GetSpin()->isEnabled());
    EXPECT_EQ(Types()->currentRow(), 2);
    GetDlgItemAs<QAbstractButton>(dlg.get(), Ec::IDC_NONSPIKING)->click();
    dlg->ClickButton(IDOK);
    // OK stores the kind and the row together: the last radio clicked, and row 2, which was chosen
    // two kinds earlier.
    EXPECT_EQ(std::pair(dlg->m_nKind, dlg->m_nType), std::pair(int(CX_NONSPIKING), 2));
}

TEST_F(NetworkEditCxTest, ANegativeGainIsRefusedOnOk)
{
    // The network's layout decides whether the gain is shown, so this is set before the dialog is
    // built.
    network.m_layout.m_bShowGain = 1;
    Open();
    EXPECT_FALSE(Item(Ec::IDC_GAIN)->isHidden());
    EXPECT_EQ(dlg->GetDlgItemText(Ec::IDC_GAIN), QStringLiteral("2.5"));
    TypeOnly(Ec::IDC_GAIN, QStringLiteral("-0.1"));
    // The question's whole text is not given here because it goes on with an upper limit. Its
    // beginning is compared further down instead.
    ui.AnswerMessage(IDOK);
    dlg->ClickButton(IDOK);
    EXPECT_FALSE(dlg->HasEnded());
    EXPECT_TRUE(ui.LastMessage().startsWith(QStringLiteral("Please enter a number between 0 and")))
        << ui.LastMessage().toStdString();
    // The refused text must not reach the member, which still holds the 2.5 set in Open.
    EXPECT_EQ(dlg->m_dGain, 2.5);
    // Zero is the lower limit and is itself allowed, so the same dialog now closes.
    TypeOnly(Ec::IDC_GAIN, QStringLiteral("0"));
    dlg->ClickButton(IDOK);
    EXPECT_EQ(dlg->EndCode(), IDOK);
    EXPECT_EQ(dlg->m_dGain, 0.0);
}

TEST_F(NetworkEditCxTest, AHiddenGainOrRandomFactorKeepsTheCallersValue)
{
    network.m_layout.m_bShowGain = 0;
    network.m_types.m_spikingTypes[0].m_strDescription = QString();
    // The dialog is built here and not by Open, because Open asks for the random factor to be
    // shown.
    dlg = std::make_unique<Ec>(network);
    // The value has more digits than an edit is likely to show. If OK read it back from the text,
    // the exact comparison at the end would fail.
    dlg->m_dGain = 0.123456789012345678;
    dlg->m_dRandomFactor = 0.3;
    dlg->InitDialog();
    ShowActive(dlg.get());
    EXPECT_TRUE(Item(Ec::IDC_GAIN)->isHidden());
    EXPECT_TRUE(Item(Ec::IDC_GAIN_LABEL)->isHidden());
    EXPECT_TRUE(Item(Ec::IDC_RANDOM)->isHidden());
    // Even text marked as typed in the hidden edits must be ignored: 7 and 9 reach neither member.
    TypeOnly(Ec::IDC_GAIN, QStringLiteral("7"));
    TypeOnly(Ec::IDC_RANDOM, QStringLiteral("9"));
    dlg->ClickButton(IDOK);
    EXPECT_EQ(dlg->EndCode(), IDOK);
    EXPECT_EQ(dlg->m_dGain, 0.123456789012345678);
    EXPECT_EQ(dlg->m_dRandomFactor, 0.3);
}

TEST_F(NetworkEditCxTest, ADelayOutsideZeroTo250IsRefused)
{
    Open();
    // Left with Tab: the edit refuses it and shows the value it had.
    ui.AnswerMessage(IDOK);
    // 250.5 is just above the upper limit. Leaving the edit is enough to bring up the message; OK
    // has not been pressed yet.
    TypeAndLeave(Delay(), QStringLiteral("250.5"));
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(dlg->m_dDelay, 3.0);
    // Typed and not left when OK is pressed: the dialog stays open.
    TypeOnly(Ec::IDC_DELAY, QStringLiteral("-0.5"));
    ui.AnswerMessage(IDOK);
    dlg->ClickButton(IDOK);
    EXPECT_FALSE(dlg->HasEnded());
    // One more message, not two: the check made on OK reports the bad delay once.
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(dlg->m_dDelay, 3.0);
    // 250 is the upper limit and is itself accepted.
    TypeOnly(Ec::IDC_DELAY, QStringLiteral("250"));
    dlg->ClickButton(IDOK);
    EXPECT_EQ(dlg->EndCode(), IDOK);
    EXPECT_EQ(dlg->m_dDelay, 250.0);
}

} // namespace
