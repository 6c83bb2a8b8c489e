// The connexion commands of the setup view driven as a user drives them: connexions drawn
// from neuron to neuron, chains, the dialog's settings kept for the next connexion, the
// Hebbian memory's question, picks by a click and from the context menu, deleting all,
// and the random strength's switches.
#include "NetworkSetupTestSupport.h"

#include "controls/EditID.h"
#include "controls/NumericEditWithSpin.h"
#include "models/network/dialogs/NetworkEditCx.h"
#include "models/network/editor/NetworkCxCommands.h"
#include "models/network/editor/NetworkSetupIds.h"
#include "platform/Controls.h"
#include "platform/ScriptedServices.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QListWidget>
#include <tuple>

namespace {

using namespace nettest;
using Ec = CNetworkEditCx;

// Shared by the tests of add, chain and edit. In them, Cancel leaves the memory flags and the
// circuit as they were, while OK clears the flag that raised the question and lets the command go
// on.
const QString kHebbQuestion = QStringLiteral(
    "You are not allowed to add or delete connexions with Retain Hebb memory selected or after Randomize Hebb "
    "memory(in Memory menu of Results view).\nContinue Edit and loose memory(OK) or retain memory and loose "
    "Edit(Cancel)?");

// The index counts from 0, while the text of the field counts from 1: neuron index 2 shows as "3".
// The id must belong to a CEditID, since the result of the cast is used unchecked.
void SetId(CDialog& dlg, int id, int index)
{
    dynamic_cast<CEditID*>(dlg.GetDlgItem(id))->SetID(index, TRUE, FALSE);
}

// click() raises the button's clicked signal as a user's press does; setChecked() would change the
// state without it.
void Click(CDialog& dlg, int id)
{
    GetDlgItemAs<QAbstractButton>(&dlg, id)->click();
}

// The row is the type number itself: row 2 ends up as m_nType 2 in the connexion. Tests that also
// change the kind click it before they choose the type.
void ChooseType(CDialog& dlg, int type)
{
    GetDlgItemAs<QListWidget>(&dlg, Ec::IDC_TYPE_LIST)->setCurrentRow(type);
}

void SetDelay(CDialog& dlg, double delay)
{
    GetDlgItemAs<CNumericEditWithSpin>(&dlg, Ec::IDC_DELAY)->Set(delay, false);
}

// Neurons 1 and 2 of the default circuit at (100, 300) and (400, 300), joined by 1 -> 2;
// neurons 3 to 6 in a row below them.
class NetworkCxCommandsTest : public NetworkSetupTest {
protected:
    // The loop puts neurons 2 to 5 (counted from 0) at x = 100, 250, 400 and 550 on y = 500.
    NetworkCxCommandsTest()
    {
        N(0).MoveCentreTo(100, 300);
        N(1).MoveCentreTo(400, 300);
        for (int i = 0; i < 4; ++i)
            AddNeuronAt(100 + 150 * i, 500);
        Paint();
        // Cleared last, because the set-up above edits the document too; from here on the flag
        // tells what the test itself did.
        doc.modified = false;
    }
    // A command, then the input posted for the pick it arms.
    void Command(UINT id)
    {
        // The pick is armed by the command and fed by the events delivered after it, so a test
        // queues its mouse or key input before calling this. A failed ASSERT leaves this helper
        // alone; the test body carries on.
        ASSERT_TRUE(view.OnCmdMsg(id, nullptr)) << id;
        viewtest::DeliverPosted();
    }
    // A drag from one neuron's centre to another's, for the view's drawing.
    void QueueDraw(int from, int to)
    {
        // The move between press and release is what makes this a drag; QueueClick leaves it out.
        // Nothing reaches the view until the posted events are delivered.
        const QPoint a = Q(N(from).GetCentre()), b = Q(N(to).GetCentre());
        viewtest::PostMouse(&view, QEvent::MouseButtonPress, a);
        viewtest::PostMouse(&view, QEvent::MouseMove, b);
        viewtest::PostMouse(&view, QEvent::MouseButtonRelease, b);
    }
    void QueueClick(CPoint p)
    {
        viewtest::PostMouse(&view, QEvent::MouseButtonPress, Q(p));
        viewtest::PostMouse(&view, QEvent::MouseButtonRelease, Q(p));
    }
    void QueueEscape()
    {
        // The event must come from new: postEvent takes ownership and the queue deletes it after
        // delivery.
        QCoreApplication::postEvent(&view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    }
    // The point comes from the connexion's layout, so a connexion added straight to the data needs
    // a Paint() before its symbol can be clicked.
    CPoint Symbol(int i) { return CPoint(Cx(i).x, Cx(i).y); }
    // Order: source, target, kind, type, delay, with neurons counted from 0. The delays are
    // compared exactly, which holds for values such as 2.5 that a double stores without rounding.
    std::tuple<int, int, int, int, double> Row(int i)
    {
        return {Cx(i).m_nSource, Cx(i).m_nTarget, Cx(i).m_nKind, Cx(i).m_nType, Cx(i).m_dDelay};
    }
    // Order: kind, type, delay, the settings with which the next connexion starts.
    std::tuple<int, int, double> Defaults()
    {
        return {Data().m_editing.m_nDefaultCxKind, Data().m_editing.m_nDefaultCxType,
                Data().m_editing.m_dDefaultCxDelay};
    }
    // Starts at 1 in each test, for the connexion 0 -> 1 of the default circuit.
    int Count() { return Data().m_circuit.m_cxList.GetSize(); }

    // Records the status bar: statusTexts[0] holds the request for a drag, statusTexts[1] the ESC
    // hint of the repeated drawing. An empty string shows that the text was taken away again.
    ScriptedServices services;
};

TEST_F(NetworkCxCommandsTest, ChainFromFiveToTwoMakesThreeConnexionsDownwardsWithTheDialogsSettings)
{
    ui.ScriptDialog([](CDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Synaptic Connection"));
        EXPECT_EQ(dlg.GetDlgItemText(Ec::IDC_FROM_LABEL), QStringLiteral("First source neuron"));
        EXPECT_EQ(dlg.GetDlgItemText(Ec::IDC_FROM), QStringLiteral("1"));
        EXPECT_EQ(dlg.GetDlgItemText(Ec::IDC_TO), QStringLiteral("2"));
        EXPECT_EQ(dlg.GetDlgItemText(Ec::IDC_DELAY), QStringLiteral("0"));
        EXPECT_TRUE(GetDlgItemAs<QAbstractButton>(&dlg, Ec::IDC_SPIKING)->isChecked());
        // Indices 4 and 1 are the neurons shown as 5 and 2. The first end is the higher one, so
        // the chain has to count down.
        SetId(dlg, Ec::IDC_FROM, 4);
        SetId(dlg, Ec::IDC_TO, 1);
        ChooseType(dlg, 2);
        SetDelay(dlg, 2.5);
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    Command(ID_NET_CHAIN_CX);
    // One connexion was there and the chain adds three, 4 -> 3, 3 -> 2 and 2 -> 1, appended in
    // that order as rows 1 to 3.
    ASSERT_EQ(Count(), 4);
    EXPECT_EQ(Row(1), std::make_tuple(4, 3, int(CX_SPIKING), 2, 2.5));
    EXPECT_EQ(Row(2), std::make_tuple(3, 2, int(CX_SPIKING), 2, 2.5));
    EXPECT_EQ(Row(3), std::make_tuple(2, 1, int(CX_SPIKING), 2, 2.5));
    EXPECT_EQ(Defaults(), std::make_tuple(int(CX_SPIKING), 2, 2.5));
    EXPECT_TRUE(doc.modified);
}

TEST_F(NetworkCxCommandsTest, ChainFromThreeToThreeMakesNoneButKeepsTheSettings)
{
    // The dialog refuses equal ends; the command makes no connexion of them either.
    ui.ScriptDialog([](CDialog& dlg) {
        SetId(dlg, Ec::IDC_FROM, 2);
        SetId(dlg, Ec::IDC_TO, 2);
        Click(dlg, Ec::IDC_NONSPIKING);
        ChooseType(dlg, 4);
        // OK is not pressed here, unlike in the chain test above: the returned value alone ends
        // the dialog, so the equal ends get past its refusal and reach the command.
        return IDOK;
    });
    Command(ID_NET_CHAIN_CX);
    EXPECT_EQ(Count(), 1);
    // Kind and type come from the dialog although no connexion was made; the delay was not touched
    // and stays 0.
    EXPECT_EQ(Defaults(), std::make_tuple(int(CX_NONSPIKING), 4, 0.0));
}

TEST_F(NetworkCxCommandsTest, TheEditDialogsKindTypeAndDelayBecomeAddsDefaults)
{
    ui.ScriptDialog([](CDialog& dlg) {
        EXPECT_EQ(dlg.GetDlgItemText(Ec::IDC_FROM_LABEL), QStringLiteral("Source neuron"));
        // Set before the kind is changed, so the check of row 0 below also shows that switching to
        // electrical keeps the delay of 2.
        SetDelay(dlg, 2);
        Click(dlg, Ec::IDC_ELECTRICAL);
        ChooseType(dlg, 2);
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    ASSERT_TRUE(EditConnexion(view, 0));
    EXPECT_EQ(Row(0), std::make_tuple(0, 1, int(CX_ELECTRICAL), 2, 2.0));
    // The next connexion drawn starts as electrical "c" with delay 2; the dialog's Cancel
    // takes it back.
    QueueDraw(2, 3);
    ui.ScriptDialog([](CDialog& dlg) {
        EXPECT_TRUE(GetDlgItemAs<QAbstractButton>(&dlg, Ec::IDC_ELECTRICAL)->isChecked());
        EXPECT_EQ(GetDlgItemAs<QListWidget>(&dlg, Ec::IDC_TYPE_LIST)->currentRow(), 2);
        EXPECT_EQ(dlg.GetDlgItemText(Ec::IDC_DELAY), QStringLiteral("2"));
        EXPECT_EQ(dlg.GetDlgItemText(Ec::IDC_FROM), QStringLiteral("3"));
        EXPECT_EQ(dlg.GetDlgItemText(Ec::IDC_TO), QStringLiteral("4"));
        return IDCANCEL;
    });
    Command(ID_NET_ADD_CX);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Row(0), std::make_tuple(0, 1, int(CX_ELECTRICAL), 2, 2.0));
}

// A stray click on a neuron is no connexion onto itself: the status bar asks for a drag,
// and the drag that follows makes the connexion.
TEST_F(NetworkCxCommandsTest, AClickWithoutADragMakesNoConnexionAndTheStatusBarAsksForADrag)
{
    // Press and release on the same spot, with no move between them. No dialog is scripted yet, as
    // none should open for this.
    QueueClick(N(2).GetCentre());
    Command(ID_NET_ADD_CX);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(services.statusTexts[0], QStringLiteral("Drag from the source neuron to the target neuron."));
    ui.ScriptDialog([](CDialog& dlg) {
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    QueueDraw(2, 3);
    // No second command is sent: the stray click left the pick armed, and the drag is taken by the
    // same ID_NET_ADD_CX.
    viewtest::DeliverPosted();
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(std::pair(Cx(1).m_nSource, Cx(1).m_nTarget), std::pair(2, 3));
    EXPECT_EQ(services.statusTexts[0], QString());
}

// Cancel in the dialog of a drawn connexion leaves the circuit as it was, also when the
// drawing repeats.
TEST_F(NetworkCxCommandsTest, CancellingTheDialogOfADrawnConnexionLeavesTheCircuitAsItWas)
{
    const auto before = Row(0);
    // Drawn over the existing 0 -> 1, so that taking back the new connexion must leave the older
    // one with the same ends in place.
    QueueDraw(0, 1);
    ui.ScriptDialog([this](CDialog&) {
        // Posted from inside the dialog so that it arrives after the Cancel, when the command
        // already waits for its next drawing. It ends the repetition, and both status texts are
        // empty afterwards.
        QueueEscape();
        return IDCANCEL;
    });
    Command(ID_NET_MULTI_ADD_CX);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Row(0), before);
    EXPECT_EQ(services.statusTexts[1], QString());
    EXPECT_EQ(services.statusTexts[0], QString());
}

TEST_F(NetworkCxCommandsTest, TheDialogsEndsFactorsAndGainGoToTheConnexion)
{
    // The two switches are turned on before the dialog opens, since the test fills in both the
    // random factor and the gain.
    Data().m_params.m_bUseRandomStrength = 1;
    Data().m_layout.m_bShowGain = 1;
    ui.ScriptDialog([](CDialog& dlg) {
        EXPECT_FALSE(dlg.GetDlgItem(Ec::IDC_RANDOM)->isHidden());
        SetId(dlg, Ec::IDC_FROM, 5);
        SetId(dlg, Ec::IDC_TO, 4);
        for (auto [id, text] : {std::pair(Ec::IDC_RANDOM, "0.25"), std::pair(Ec::IDC_GAIN, "3")}) {
            auto* edit = GetDlgItemAs<QLineEdit>(&dlg, id);
            edit->setText(QString::fromLatin1(text));
            // setText() resets the modified flag of a QLineEdit, so it is set again by hand to
            // make the text count as typed.
            edit->setModified(true);
        }
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    ASSERT_TRUE(EditConnexion(view, 0));
    EXPECT_EQ(std::tuple(Cx(0).m_nSource, Cx(0).m_nTarget, Cx(0).m_dRandomFactor, Cx(0).m_dGain),
              std::tuple(5, 4, 0.25, 3.0));
    // Looks for the hint anywhere in the list, so further hints sent by the same edit do no harm.
    EXPECT_NE(std::find(doc.hints.begin(), doc.hints.end(), HINT_NETWORK_CIRCUIT), doc.hints.end());
}

TEST_F(NetworkCxCommandsTest, WithRetainedMemoryAddAsksAndCancelKeepsTheMemoryAndAddsNothing)
{
    Data().m_params.m_bRetainHebb = 1;
    Data().m_circuit.m_bMemoryStale = 0;
    // Cancel ends the command before any pick, which is why no drawing is queued for this first
    // round.
    ui.ExpectMessage(kHebbQuestion, IDCANCEL);
    Command(ID_NET_ADD_CX);
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(ui.messages.back().Buttons(), UINT(MB_OKCANCEL));
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(std::pair(Data().m_params.m_bRetainHebb, Data().m_circuit.m_bMemoryStale), std::pair(1, 0));
    EXPECT_FALSE(doc.modified);

    ui.ExpectMessage(kHebbQuestion, IDOK);
    QueueDraw(2, 3);
    // Cancelling the connexion's dialog does not undo the answer already given: the count stays 1,
    // yet the pair of retain and stale goes from (1, 0) to (0, 1).
    ui.ScriptDialog([](CDialog&) { return IDCANCEL; });
    Command(ID_NET_ADD_CX);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(std::pair(Data().m_params.m_bRetainHebb, Data().m_circuit.m_bMemoryStale), std::pair(0, 1));
}

TEST_F(NetworkCxCommandsTest, ARandomisedMemoryIsAskedAboutByChainAndTheMarkIsSetEvenWithoutAQuestion)
{
    // Here the randomised flag raises the question. OK clears it and sets the stale mark, even
    // though the chain dialog is then cancelled.
    Data().m_circuit.m_bHebbRandomised = 1;
    Data().m_circuit.m_bMemoryStale = 0;
    ui.ExpectMessage(kHebbQuestion, IDOK);
    ui.ScriptDialog([](CDialog&) { return IDCANCEL; });
    Command(ID_NET_CHAIN_CX);
    EXPECT_EQ(std::pair(Data().m_circuit.m_bHebbRandomised, Data().m_circuit.m_bMemoryStale), std::pair(0, 1));
    // No memory held: no question, and the mark is set all the same.
    Data().m_circuit.m_bMemoryStale = 0;
    // The drawing is given up at once, so the stale mark checked below comes from starting the
    // command and not from a new connexion.
    QueueEscape();
    Command(ID_NET_ADD_CX);
    EXPECT_EQ(Data().m_circuit.m_bMemoryStale, 1);
    EXPECT_EQ(Count(), 1);
}

TEST_F(NetworkCxCommandsTest, TheEditDialogsOkAsksAboutAMemoryAndItsCancelChangesNothing)
{
    Data().m_params.m_bRetainHebb = 1;
    Data().m_circuit.m_bMemoryStale = 0;
    ui.ScriptDialog([](CDialog& dlg) {
        Click(dlg, Ec::IDC_ELECTRICAL);
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    // In an edit the question follows the dialog's OK. Answered with Cancel, it drops the
    // electrical kind just chosen, and the defaults for the next connexion keep their old values
    // too.
    ui.ExpectMessage(kHebbQuestion, IDCANCEL);
    EXPECT_FALSE(EditConnexion(view, 0));
    EXPECT_EQ(Row(0), std::make_tuple(0, 1, int(CX_SPIKING), 0, 0.0));
    EXPECT_EQ(std::pair(Data().m_params.m_bRetainHebb, Data().m_circuit.m_bMemoryStale), std::pair(1, 0));
    EXPECT_EQ(Defaults(), std::make_tuple(int(CX_SPIKING), 0, 0.0));
    ui.ScriptDialog([](CDialog& dlg) {
        Click(dlg, Ec::IDC_ELECTRICAL);
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    ui.ExpectMessage(kHebbQuestion, IDOK);
    EXPECT_TRUE(EditConnexion(view, 0));
    EXPECT_EQ(Cx(0).m_nKind, int(CX_ELECTRICAL));
    EXPECT_EQ(std::pair(Data().m_params.m_bRetainHebb, Data().m_circuit.m_bMemoryStale), std::pair(0, 1));
}

TEST_F(NetworkCxCommandsTest, MultiAddEndedAtOnceByEscapeChangesNothing)
{
    QueueEscape();
    Command(ID_NET_MULTI_ADD_CX);
    EXPECT_EQ(Count(), 1);
    EXPECT_FALSE(doc.modified);
    EXPECT_EQ(services.statusTexts[1], QString());
}

TEST_F(NetworkCxCommandsTest, MultiAddDrawsUntilADrawingIsGivenUpWithTheHintInTheStatusBar)
{
    QueueDraw(2, 5);
    // Each script posts the input for the following drawing, because the command asks for it after
    // the dialog has closed. The ESC hint is checked here as it must show while the command is
    // still running.
    ui.ScriptDialog([this](CDialog& dlg) {
        EXPECT_EQ(services.statusTexts[1], QStringLiteral("ESC to cancel."));
        dlg.ClickButton(IDOK);
        // A connexion onto one neuron: off it and back.
        const QPoint centre = Q(N(5).GetCentre());
        viewtest::PostMouse(&view, QEvent::MouseButtonPress, centre);
        // Leaving the neuron first is what tells a loop from a click: press on 5, out to empty
        // space, back and release on 5 gives 5 -> 5.
        viewtest::PostMouse(&view, QEvent::MouseMove, QPoint(700, 100));
        viewtest::PostMouse(&view, QEvent::MouseMove, centre);
        viewtest::PostMouse(&view, QEvent::MouseButtonRelease, centre);
        return IDOK;
    });
    ui.ScriptDialog([this](CDialog& dlg) {
        dlg.ClickButton(IDOK);
        // The next drawing ends on no neuron.
        viewtest::PostMouse(&view, QEvent::MouseButtonPress, Q(N(2).GetCentre()));
        viewtest::PostMouse(&view, QEvent::MouseMove, QPoint(700, 100));
        viewtest::PostMouse(&view, QEvent::MouseButtonRelease, QPoint(700, 100));
        return IDOK;
    });
    Command(ID_NET_MULTI_ADD_CX);
    // The original connexion, 2 -> 5 and the loop 5 -> 5. The third drawing ends the command
    // without a dialog, so two scripts are enough.
    ASSERT_EQ(Count(), 3);
    EXPECT_EQ(std::pair(Cx(1).m_nSource, Cx(1).m_nTarget), std::pair(2, 5));
    EXPECT_EQ(std::pair(Cx(2).m_nSource, Cx(2).m_nTarget), std::pair(5, 5));
    EXPECT_EQ(services.statusTexts[1], QString());
}

TEST_F(NetworkCxCommandsTest, ADrawingFromANeuronInAGroupMakesNoConnexion)
{
    Data().m_circuit.AddGroup(std::make_unique<CNetworkGroup>());
    // A tag of 0 puts neuron 2 in a group. Its drag to neuron 3 is the same one that makes a
    // connexion in other tests, and no dialog is scripted for it here.
    N(2).tag = 0;
    QueueDraw(2, 3);
    Command(ID_NET_ADD_CX);
    EXPECT_EQ(Count(), 1);
}

TEST_F(NetworkCxCommandsTest, PropertiesAndDeleteTakeTheConnexionWhoseSymbolIsClicked)
{
    Data().m_editing.AddConnexion(2, 3);
    // Gives the connexion just added its place on the sheet, which Symbol(1) reads below.
    Paint();
    // A click on no connexion opens nothing and deletes nothing.
    QueueClick(CPoint(700, 100));
    Command(ID_NET_CX_PROPERTIES);
    QueueClick(CPoint(700, 100));
    Command(ID_NET_DELETE_CX);
    EXPECT_EQ(Count(), 2);
    QueueClick(Symbol(1));
    ui.ScriptDialog([](CDialog& dlg) {
        EXPECT_EQ(dlg.GetDlgItemText(Ec::IDC_FROM), QStringLiteral("3"));
        return IDCANCEL;
    });
    Command(ID_NET_CX_PROPERTIES);
    QueueClick(Symbol(0));
    Command(ID_NET_DELETE_CX);
    ASSERT_EQ(Count(), 1);
    // Deleting row 0 moves the connexion 2 -> 3 up from row 1, so it is now found at index 0.
    EXPECT_EQ(Row(0), std::make_tuple(2, 3, int(CX_SPIKING), 0, 0.0));
    EXPECT_TRUE(doc.modified);
}

TEST_F(NetworkCxCommandsTest, TheContextCommandsTakeTheContextsConnexion)
{
    Data().m_editing.AddConnexion(2, 3);
    CNetworkSetup::ContextTarget target;
    target.cx = 1;
    target.set = true;
    view.SetContext(target);
    ui.ScriptDialog([](CDialog& dlg) {
        EXPECT_EQ(dlg.GetDlgItemText(Ec::IDC_TO), QStringLiteral("4"));
        Click(dlg, Ec::IDC_NONSPIKING);
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    Command(ID_NET_CTX_EDIT_CX);
    EXPECT_EQ(Cx(1).m_nKind, int(CX_NONSPIKING));
    // Set again because the edit command has used up the first target.
    view.SetContext(target);
    Command(ID_NET_CTX_DELETE_CX);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(std::pair(Cx(0).m_nSource, Cx(0).m_nTarget), std::pair(0, 1));
    // The target serves one command: without one, a click picks the connexion.
    EXPECT_FALSE(view.TakeContext().set);
    // With no target the command falls back to a pick; Escape gives that up, so the remaining
    // connexion stays.
    QueueEscape();
    Command(ID_NET_CTX_DELETE_CX);
    EXPECT_EQ(Count(), 1);
}

TEST_F(NetworkCxCommandsTest, DeleteAllAsksFirstAndKeepsTheMatrices)
{
    // Makes 2 -> 3, 3 -> 4 and 4 -> 5, hence the count of 4 with the connexion already there.
    Data().m_editing.AddChain(2, 5);
    Data().m_circuit.m_matrices.emplace_back();
    ui.ExpectMessage(QStringLiteral("Are you sure you want to delete all connexions?"), IDNO);
    Command(ID_NET_DELETE_ALL_CX);
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONQUESTION));
    EXPECT_EQ(ui.messages.back().Buttons(), UINT(MB_YESNO));
    ui.ExpectMessage(QStringLiteral("Are you sure you want to delete all connexions?"), IDYES);
    Command(ID_NET_DELETE_ALL_CX);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Data().m_circuit.m_matrices.size(), 1u);
    EXPECT_TRUE(doc.modified);
}

TEST_F(NetworkCxCommandsTest, TheRandomStrengthSwitchesToggleAndShowAsChecked)
{
    // Pairs each command with the parameter it switches, as a pointer to member, so both go
    // through the same steps. Both flags must start at 0, as the first toggle is expected to give
    // 1.
    for (auto [id, flag] : {std::pair(ID_NET_USE_RANDOM_STRENGTH, &NetworkParams::m_bUseRandomStrength),
                            std::pair(ID_NET_STRENGTH_EACH_RUN, &NetworkParams::m_bStrengthEachRun)}) {
        Command(id);
        EXPECT_EQ(Data().m_params.*flag, 1) << id;
        CCmdUI update(id);
        // With a CCmdUI in place of nullptr the view reports the command's state and does not run
        // it; the next Command() still finds the flag at 1 and turns it to 0.
        view.OnCmdMsg(id, &update);
        EXPECT_EQ(update.m_nCheck, 1) << id;
        Command(id);
        EXPECT_EQ(Data().m_params.*flag, 0) << id;
    }
    EXPECT_TRUE(doc.modified);
}

} // namespace
