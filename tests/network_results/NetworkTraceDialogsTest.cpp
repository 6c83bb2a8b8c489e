// The trace windows of the results view: the critical period's range, the raster list
// of "Spike vs Time", and "Trace and Axis Setup" with its enable rules and every check it
// makes on OK; and the "Traces" button taking a dialog's choice into the traces.
#include "modelbase/BaseTestSupport.h"
#include "views/ViewTestSupport.h"

#include "membrane/ChanGate.h"
#include "membrane/VoltDepChan.h"
#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkDisplayDlgs.h"
#include "models/network/results/NetworkResults.h"
#include "models/network/results/NetworkResultsCommands.h"
#include "models/network/results/NetworkTraceSetup.h"
#include "platform/ScriptedServices.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace basetest;

namespace {

// Plays the part of the user in the trace dialogs: a test sets a dialog's members, runs
// InitDialog, types into controls by ID and clicks buttons, then looks at the members and at
// whether the dialog ended. A message is announced through ui before the click that raises it. The
// setup dialog is built on the fixture's network, while the two smaller dialogs need only their
// own members. The last test uses its own document and view, so that a choice can be followed from
// the dialog into the headings of the results.
class NetworkTraceDialogsTest : public BaseTest {
protected:
    NetworkTraceDialogsTest()
    {
        data.CreateDefaultNetwork();
        // Fills the network up to ten neurons, so that the numbers typed below name existing ones.
        // AddNeuron raises the count, which ends the loop and also moves each new neuron 20
        // further right.
        while (data.m_circuit.NeuronCount() < 10)
            data.m_editing.AddNeuron(100 + 20 * data.m_circuit.NeuronCount(), 300);
    }

    // Neuron 0 gets three channels; the second has two gates.
    void GiveChannels()
    {
        CNetworkNeuron& neuron = *data.m_circuit.Neuron(0);
        neuron.m_channels.clear();
        // Gate counts in channel order. The lists count channels from 1, so channel 2 is the one
        // with gates a and b, and channels 1 and 3 have gate a alone.
        for (int gates : {1, 2, 1}) {
            auto chan = std::make_unique<CVoltDepChan>();
            for (int g = 0; g < gates; ++g)
                chan->m_gates.push_back(std::make_unique<CChanGate>());
            neuron.m_channels.push_back(std::move(chan));
        }
    }

    // A setup whose only choice is N1 on the first axis.
    std::unique_ptr<CNetworkTraceSetup> Setup(int canEdit = 1)
    {
        auto dlg = std::make_unique<CNetworkTraceSetup>(data);
        // The members are set before InitDialog, which carries them to the controls. One valid
        // axis lets OK succeed by itself, so a refusal in a test comes from what that test
        // changed.
        dlg->m_bShow[0] = 1;
        dlg->m_strNeurons[0] = QStringLiteral("1");
        dlg->m_bCanEdit = canEdit;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(dlg->InitDialog());
        return dlg;
    }
    // The cast is unchecked: id must belong to a line edit. Controls that repeat per axis are
    // reached as the base ID plus the slot number.
    static QLineEdit* Edit(CDialog& dlg, int id) { return static_cast<QLineEdit*>(dlg.GetDlgItem(id)); }

    CNetworkData data;
};

TEST_F(NetworkTraceDialogsTest, CriticalPeriodEndsAtLeastAMillisecondAfterItStarts)
{
    CNetworkCriticalPeriod dlg;
    dlg.m_dStart = 0.5;
    dlg.m_dEnd = 2.0;
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(dlg.GetDlgItemText(CNetworkCriticalPeriod::IDC_START), QStringLiteral("0.50"));
    dlg.SetDlgItemText(CNetworkCriticalPeriod::IDC_START, QStringLiteral("1"));
    // 1 and 1.0005 are in the right order but only 0.0005 apart, so a check for a reversed range
    // alone would let them pass.
    dlg.SetDlgItemText(CNetworkCriticalPeriod::IDC_END, QStringLiteral("1.0005"));
    ui.AnswerMessage(IDOK); // the range check's message
    dlg.ClickButton(IDOK);
    EXPECT_FALSE(dlg.HasEnded());
    dlg.SetDlgItemText(CNetworkCriticalPeriod::IDC_END, QStringLiteral("3"));
    dlg.ClickButton(IDOK);
    ASSERT_TRUE(dlg.HasEnded());
    // The start typed before the refused OK is still in its box; only the end was typed again.
    EXPECT_DOUBLE_EQ(dlg.m_dStart, 1.0);
    EXPECT_DOUBLE_EQ(dlg.m_dEnd, 3.0);
}

TEST_F(NetworkTraceDialogsTest, SpikeListWithoutAValidNeuronIsEmptiedAndTheDialogStays)
{
    CNetworkSpikeVsTimeTraces dlg;
    dlg.m_nNeurons = 10;
    dlg.m_strList = QStringLiteral("1");
    ASSERT_TRUE(dlg.InitDialog());
    // The numbers just below and just above 1 - 10, so no valid neuron is left in the list.
    dlg.SetDlgItemText(CNetworkSpikeVsTimeTraces::IDC_LIST, QStringLiteral("0 11"));
    ui.ExpectMessage(QStringLiteral("You must have at least 1 neuron in the range 1 - 10 in the display list."));
    dlg.ClickButton(IDOK);
    EXPECT_FALSE(dlg.HasEnded());
    EXPECT_EQ(dlg.GetDlgItemText(CNetworkSpikeVsTimeTraces::IDC_LIST), QString());
    dlg.SetDlgItemText(CNetworkSpikeVsTimeTraces::IDC_LIST, QStringLiteral("2-3 5"));
    dlg.ClickButton(IDOK);
    ASSERT_TRUE(dlg.HasEnded());
    // Typed numbers count from 1 and stored ones from 0: the range "2-3" gives 1 and 2, and "5"
    // gives 4.
    EXPECT_EQ(dlg.m_list, (std::vector<int>{1, 2, 4}));
}

TEST_F(NetworkTraceDialogsTest, SpikeListIsEditableOnlyAfterClearNow)
{
    CNetworkSpikeVsTimeTraces dlg;
    int cleared = 0;
    dlg.m_clearScreen = [&cleared] { ++cleared; };
    dlg.m_bCanEdit = 0;
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_FALSE(dlg.GetDlgItem(CNetworkSpikeVsTimeTraces::IDC_LIST)->isEnabled());
    // isVisibleTo asks about visibility relative to the dialog, so the answer does not depend on
    // the dialog itself being on the screen.
    EXPECT_TRUE(dlg.GetDlgItem(CNetworkSpikeVsTimeTraces::IDC_CLEAR_LABEL)->isVisibleTo(&dlg));
    dlg.ClickButton(CNetworkSpikeVsTimeTraces::IDC_CLEAR_NOW);
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(dlg.GetDlgItem(CNetworkSpikeVsTimeTraces::IDC_LIST)->isEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(CNetworkSpikeVsTimeTraces::IDC_CLEAR_LABEL)->isVisibleTo(&dlg));
}

TEST_F(NetworkTraceDialogsTest, WithResultsShownEveryInputWaitsForClear)
{
    auto dlg = Setup(0);
    using T = CNetworkTraceSetup;
    EXPECT_FALSE(dlg->GetDlgItem(T::IDC_SHOW + 0)->isEnabled());
    EXPECT_FALSE(dlg->GetDlgItem(T::IDC_SEPARATE)->isEnabled());
    // The lock shows as read-only on the text boxes, but as disabled on the controls tested above.
    EXPECT_TRUE(Edit(*dlg, T::IDC_NEURONS + 0)->isReadOnly());
    EXPECT_TRUE(Edit(*dlg, T::IDC_LABEL + 0)->isReadOnly());
    EXPECT_TRUE(dlg->GetDlgItem(T::IDC_CLEAR)->isVisibleTo(dlg.get()));
    int cleared = 0;
    dlg->m_clearScreen = [&cleared] { ++cleared; };
    dlg->ClickButton(T::IDC_CLEAR);
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(dlg->GetDlgItem(T::IDC_SHOW + 0)->isEnabled());
    EXPECT_FALSE(Edit(*dlg, T::IDC_NEURONS + 0)->isReadOnly());
    EXPECT_FALSE(dlg->GetDlgItem(T::IDC_CLEAR)->isVisibleTo(dlg.get()));
    // Cancel still closes.
    dlg->ClickButton(IDCANCEL);
    EXPECT_EQ(dlg->EndCode(), IDCANCEL);
}

TEST_F(NetworkTraceDialogsTest, AnAxisShowsEitherPotentialsOrStimuli)
{
    auto dlg = Setup();
    using T = CNetworkTraceSetup;
    // Setup shows only slot 0, so slot 2 must be ticked before its boxes can be used.
    static_cast<QCheckBox*>(dlg->GetDlgItem(T::IDC_SHOW + 2))->setChecked(true);
    EXPECT_TRUE(Edit(*dlg, T::IDC_STIMULI + 2)->isEnabled());
    Edit(*dlg, T::IDC_NEURONS + 2)->setText(QStringLiteral("4"));
    EXPECT_FALSE(Edit(*dlg, T::IDC_STIMULI + 2)->isEnabled());
    // The text in one box is what locks the other, so this one is emptied before the stimulus box
    // is filled.
    Edit(*dlg, T::IDC_NEURONS + 2)->clear();
    Edit(*dlg, T::IDC_STIMULI + 2)->setText(QStringLiteral("4"));
    EXPECT_FALSE(Edit(*dlg, T::IDC_NEURONS + 2)->isEnabled());
    // Both typed (say, before the axis was shown): refused.
    dlg->UpdateData(true);
    // The pull just before brought the typed stimulus "4" into the members; without it the push
    // below would write the old value back over it. Setting the member gets a neuron in although
    // its box is disabled.
    dlg->m_strNeurons[2] = QStringLiteral("3");
    dlg->UpdateData(false);
    ui.ExpectMessage(QStringLiteral("You cannot display stimulus current and membrane potential on the same axis."));
    dlg->ClickButton(IDOK);
    EXPECT_FALSE(dlg->HasEnded());
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONEXCLAMATION));
}

TEST_F(NetworkTraceDialogsTest, NeuromodulatorTypesAreCutAtTheirFirstIllegalLetter)
{
    using T = CNetworkTraceSetup;
    const QString warning =
        QStringLiteral("Neuromodulation concentration types must be in range a-z. Illegal characters "
                       "have been excluded.");
    {
        auto dlg = Setup();
        // The cut falls at "1", so the legal "d" behind it is lost too. "abc" remains, and OK goes
        // through after the warning.
        dlg->SetDlgItemText(T::IDC_CONC_TYPES, QStringLiteral("abc1d"));
        ui.ExpectMessage(warning);
        dlg->ClickButton(IDOK);
        ASSERT_TRUE(dlg->HasEnded());
        EXPECT_EQ(dlg->m_strConcTypes, QStringLiteral("abc"));
    }
    auto dlg = Setup();
    // The first character is already illegal, so the cut leaves nothing, and this time the dialog
    // stays open.
    dlg->SetDlgItemText(T::IDC_CONC_TYPES, QStringLiteral("1ab"));
    ui.ExpectMessage(warning);
    dlg->ClickButton(IDOK);
    EXPECT_FALSE(dlg->HasEnded());
    EXPECT_EQ(dlg->GetDlgItemText(T::IDC_CONC_TYPES), QString());
}

TEST_F(NetworkTraceDialogsTest, GateItemsAreCheckedAgainstTheNeuronsChannels)
{
    GiveChannels();
    using T = CNetworkTraceSetup;
    const struct {
        const char* list;
        const char* message; // none: accepted
    } cases[] = {
        {"2ab 3", nullptr},
        {"2c", "Format error in Gate Probability: channel 2 only has 2 gates, so gate ID must be in range 'a' to 'b'."},
        {"0a", "Format error in Gate Probability: voltage-dependent channel ID 0 out of range.\nNeuron 1 only has 3 "
               "channels."},
    };
    for (const auto& c : cases) {
        // A new dialog for each case, since an accepted list ends the one it was typed into.
        auto dlg = Setup();
        dlg->SetDlgItemText(T::IDC_GATES, QString::fromUtf8(c.list));
        if (c.message)
            ui.ExpectMessage(QString::fromUtf8(c.message));
        dlg->ClickButton(IDOK);
        EXPECT_EQ(dlg->HasEnded(), c.message == nullptr) << c.list;
        if (c.message) {
            EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONSTOP)) << c.list;
        }
    }
}

TEST_F(NetworkTraceDialogsTest, NoAxisShownIsRefusedAndANeuromodAxisOpensItExpanded)
{
    using T = CNetworkTraceSetup;
    auto dlg = Setup();
    EXPECT_FALSE(dlg->IsExpanded());
    static_cast<QCheckBox*>(dlg->GetDlgItem(T::IDC_SHOW + 0))->setChecked(false);
    ui.ExpectMessage(QStringLiteral("At least one axis must be visible"));
    dlg->ClickButton(IDOK);
    EXPECT_FALSE(dlg->HasEnded());

    // Built without Setup, because the slot has to be chosen before InitDialog for the dialog to
    // open expanded.
    CNetworkTraceSetup conc(data);
    conc.m_bShow[T::kConcSlot] = 1;
    ASSERT_TRUE(conc.InitDialog());
    EXPECT_TRUE(conc.IsExpanded());
}

TEST_F(NetworkTraceDialogsTest, TracesButtonTakesTheChoiceIntoTheTraces)
{
    ScriptedServices services;
    auto owned = std::make_unique<CNetworkData>();
    owned->CreateDefaultNetwork();
    // The document takes over the network, which is why it is reached through DataOf further down.
    viewtest::TestDocument doc(std::move(owned));
    CNetworkResults view;
    view.SetDocument(&doc);
    view.resize(900, 600);
    view.show();
    SendMessage(&view, WM_INITIALUPDATE);
    // Registered before Traces() is called, because the script runs while that call has the dialog
    // open.
    ui.ScriptDialog([](CDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Trace and Axis Setup"));
        auto& setup = static_cast<CNetworkTraceSetup&>(dlg);
        // The second axis of the default network shows neuron 2; the list text puts a space after
        // each number, the last one included.
        EXPECT_EQ(setup.GetDlgItemText(CNetworkTraceSetup::IDC_NEURONS + 1), QStringLiteral("2 "));
        setup.SetDlgItemText(CNetworkTraceSetup::IDC_NEURONS + 1, QStringLiteral("1 2"));
        setup.ClickButton(IDOK);
        return IDOK;
    });
    view.Commands().Traces();
    // N1 stands twice: once from the first axis, which was left alone, and once from the second,
    // which now holds "1 2".
    EXPECT_EQ(view.GetMeasureHeadings(),
              (QStringList{"Sweep", "Time (ms)", "N1 (mV)", "N1 (mV)", "N2 (mV)", "N1 stim (nA)"}));

    auto& d = doc.DataOf<CNetworkData>();
    d.m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowTraces] = 0;
    // No dialog is scripted for this second call; with the flag at 0 the message is what should
    // appear.
    ui.ExpectMessage(QStringLiteral("Trace editing/viewing is disabled as a Puzzle."));
    view.Commands().Traces();
}

} // namespace
