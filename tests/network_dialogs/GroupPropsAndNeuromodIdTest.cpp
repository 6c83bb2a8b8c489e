// "Group Properties" (the description and colour applied to a list of groups, the
// question before unapplied changes are dropped) and "Neuromodulator ID" (a letter a-z
// and a source neuron), driven through their controls.
#include "modelbase/BaseTestSupport.h"

#include "WidgetDriving.h"
#include "controls/AlphaEditWithSpin.h"
#include "controls/EditID.h"
#include "models/network/core/NetworkData.h"
#include "models/network/dialogs/NetworkGroupProps.h"
#include "models/network/dialogs/NeuromodID.h"
#include "platform/Controls.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using Props = CNetworkGroupProps;

// The constructor puts four groups, G1 to G4, into the network before a dialog exists. Group
// indices are zero-based in the code and one-based in the controls, so Open(2) shows G3 as "3".
// The dialog is declared after the network, so it is destroyed first and does not outlive the data
// it was given.
class GroupPropsTest : public basetest::BaseTest {
protected:
    GroupPropsTest()
    {
        for (int i = 0; i < 4; ++i) {
            auto group = std::make_unique<CNetworkGroup>();
            group->name = QStringLiteral("G%1").arg(i + 1);
            network.m_circuit.AddGroup(std::move(group));
        }
    }
    // A second call replaces the earlier dialog but keeps the network, so a test can close one
    // dialog and look at the same groups through another. The count in applied carries on across
    // calls. The callback is set before InitDialog, so it is in place for the first Apply.
    void Open(int group)
    {
        dlg = std::make_unique<Props>(network, group);
        dlg->SetOnApplied([this] { ++applied; });
        dlg->InitDialog();
        ShowActive(dlg.get());
    }
    QLineEdit* Edit(int id) { return GetDlgItemAs<QLineEdit>(dlg.get(), id); }
    void ClickApply() { GetDlgItemAs<QPushButton>(dlg.get(), Props::IDC_APPLY)->click(); }
    QString Name(int g) { return network.m_circuit.Group(g)->name; }

    CNetworkData network;
    std::unique_ptr<Props> dlg;
    int applied = 0;
};

TEST_F(GroupPropsTest, OpensOnTheGroupWithItsIdAsTheList)
{
    Open(2);
    EXPECT_EQ(Edit(Props::IDC_DESCRIPTION)->text(), QStringLiteral("G3"));
    EXPECT_EQ(Edit(Props::IDC_APPLY_LIST)->text(), QStringLiteral("3"));
    EXPECT_EQ(Edit(Props::IDC_GROUP)->text(), QStringLiteral("3"));
    EXPECT_EQ(dlg->GetDlgItemText(Props::IDC_MAX), QStringLiteral("Max = 4"));
}

// The same edit is applied twice, first with an empty list and then with "1-3". The empty list
// must leave the names and colours alone and must not report an apply.
TEST_F(GroupPropsTest, AnEmptyListChangesNothingAndARangeSetsEachGroup)
{
    Open(0);
    TypeAndLeave(Edit(Props::IDC_DESCRIPTION), QStringLiteral("Oscillator"));
    dlg->SetColour(RGB(1, 2, 3));
    Edit(Props::IDC_APPLY_LIST)->setText(QString());
    ClickApply();
    for (int g = 0; g < 4; ++g) {
        EXPECT_EQ(Name(g), QStringLiteral("G%1").arg(g + 1)) << g;
        // This is the colour of a group that nothing has been applied to, so it shows that the
        // RGB(1, 2, 3) chosen above did not get through.
        EXPECT_EQ(network.m_circuit.Group(g)->m_colour, RGB(192, 192, 255)) << g;
    }
    EXPECT_EQ(applied, 0);

    // Both values are entered again, so the second half does not depend on what the Apply with an
    // empty list left in the controls.
    TypeAndLeave(Edit(Props::IDC_DESCRIPTION), QStringLiteral("Oscillator"));
    dlg->SetColour(RGB(1, 2, 3));
    // The range is one-based and includes both ends: "1-3" reaches indices 0, 1 and 2, and G4 at
    // index 3 keeps its name.
    Edit(Props::IDC_APPLY_LIST)->setText(QStringLiteral("1-3"));
    ClickApply();
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(Name(g), QStringLiteral("Oscillator")) << g;
        EXPECT_EQ(network.m_circuit.Group(g)->m_colour, RGB(1, 2, 3)) << g;
    }
    EXPECT_EQ(Name(3), QStringLiteral("G4"));
    // The callback runs once for an Apply, not once for a group: three groups changed and the
    // count is 1.
    EXPECT_EQ(applied, 1);
    // Applied: the list is the group's own ID again, nothing waits to be applied.
    EXPECT_EQ(Edit(Props::IDC_APPLY_LIST)->text(), QStringLiteral("1"));
    EXPECT_FALSE(dlg->HasUnappliedChanges());
}

TEST_F(GroupPropsTest, ChangingGroupAfterAnEditAsksFirst)
{
    Open(0);
    TypeAndLeave(Edit(Props::IDC_DESCRIPTION), QStringLiteral("Edited"));
    ASSERT_TRUE(dlg->HasUnappliedChanges());
    const QString question =
        QStringLiteral("You have made changes but not applied them. These will be lost if you continue. Continue?");
    // The answer is queued before the call because the question is asked and answered inside
    // OnGroupChanged.
    ui.ExpectMessage(question, IDNO);
    dlg->OnGroupChanged(1);
    EXPECT_EQ(dlg->EditedGroup(), 0);
    // After No the group control has to go back as well. It shows "1" for index 0, so the number
    // shown and the group being edited stay in step.
    EXPECT_EQ(Edit(Props::IDC_GROUP)->text(), QStringLiteral("1"));
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONQUESTION));
    ui.ExpectMessage(question, IDYES);
    dlg->OnGroupChanged(1);
    EXPECT_EQ(dlg->EditedGroup(), 1);
    EXPECT_EQ(Edit(Props::IDC_DESCRIPTION)->text(), QStringLiteral("G2"));
    // Yes drops the typed text without applying it: the first group is still G1, not "Edited".
    EXPECT_EQ(Name(0), QStringLiteral("G1"));
    // Without changes no question.
    dlg->OnGroupChanged(2);
    // Yes also has to clear the unapplied state, or this second change of group would ask again.
    // No answer is queued for it.
    EXPECT_EQ(dlg->EditedGroup(), 2);
}

// Cancel keeps what Apply did; OK applies the list.
TEST_F(GroupPropsTest, OkAppliesAndCancelKeepsWhatWasApplied)
{
    Open(1);
    TypeAndLeave(Edit(Props::IDC_DESCRIPTION), QStringLiteral("Kept"));
    ClickApply();
    TypeAndLeave(Edit(Props::IDC_DESCRIPTION), QStringLiteral("Dropped"));
    // Cancel discards just the text typed since the last Apply. "Kept" is already in the network
    // and is not rolled back.
    dlg->OnCancel();
    EXPECT_EQ(Name(1), QStringLiteral("Kept"));

    Open(3);
    TypeAndLeave(Edit(Props::IDC_DESCRIPTION), QStringLiteral("By OK"));
    // No Apply comes before this, so OK itself must write the description to the group in the
    // list, here the dialog's own group 4.
    dlg->OnOK();
    EXPECT_EQ(Name(3), QStringLiteral("By OK"));
}

// ---- Neuromodulator ID ----

class NeuromodIdTest : public basetest::BaseTest {
protected:
    // The neuron and the modulator are set before InitDialog, because the controls must show them
    // as soon as the dialog is up. Both are zero-based.
    void Open(int neuron, int modulator)
    {
        dlg = std::make_unique<CNeuromodID>();
        dlg->m_nNeuron = neuron;
        dlg->m_nModulator = modulator;
        dlg->InitDialog();
        ShowActive(dlg.get());
    }
    QLineEdit* Letter() { return GetDlgItemAs<QLineEdit>(dlg.get(), CNeuromodID::IDC_LETTER); }
    std::unique_ptr<CNeuromodID> dlg;
};

TEST_F(NeuromodIdTest, TypeIndex25ShowsZAndSpinningUpStaysThere)
{
    // The letter is the index counted from a, so 0 is a, 3 is d and 25 is z, the last one.
    Open(0, 25);
    EXPECT_EQ(Letter()->text(), QStringLiteral("z"));
    // Up stops at z; down goes back to y.
    dlg->LetterEdit().GetSpin()->ClickUp();
    EXPECT_EQ(Letter()->text(), QStringLiteral("z"));
    dlg->LetterEdit().GetSpin()->ClickDown();
    EXPECT_EQ(Letter()->text(), QStringLiteral("y"));
    dlg->OnOK();
    // OK turns the letter back into an index: y is 24. The step up that was stopped at z leaves no
    // trace, or one step down would not have reached y.
    EXPECT_EQ(dlg->m_nModulator, 24);
}

TEST_F(NeuromodIdTest, OkWithoutChangesGivesBackTheValues)
{
    Open(0, 3);
    EXPECT_EQ(Letter()->text(), QStringLiteral("d"));
    // The edit takes a single character, so text such as "ab" cannot be typed in.
    EXPECT_EQ(Letter()->maxLength(), 1);
    dlg->OnOK();
    EXPECT_EQ(dlg->m_nModulator, 3);
    EXPECT_EQ(dlg->m_nNeuron, 0);
}

} // namespace
