// The advanced HH setup view on a document of its own, beside a results view that counts
// the runs it was asked to start: the lists, the clamp controls, the drugs, the channel
// commands and the run state they wait for, and the drawing.
#include "AdvHHSetupFixture.h"
#include "WidgetDriving.h"

#include "controls/NumericEditWithSpin.h"
#include "controls/SizeNorm.h"
#include "graphs/AdvHHIntraNa.h"
#include "membrane/AdvHHIntraCa.h"
#include "membrane/BaseNeuron.h"
#include "models/advhh/AdvHHDrugs.h"
#include "models/advhh/AdvHHPassive.h"
#include "models/advhh/SynapseProps.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QWheelEvent>
#include <functional>

using namespace advhhtest;

namespace {

// The expected rows rest on the default document: two channels, five synapse types and only type A
// active. A row's text is put together from its position, an optional mark and the name, so each
// change below must show up in the row of the item it touched.
TEST_F(AdvHHSetupTest, ListsShowChannelsAndSynapseTypesInTheirFormats)
{
    EXPECT_EQ(Rows(CAdvHHSetup::IDC_CHANNEL_LIST),
              QStringList({QStringLiteral("1: Fast Na channel"), QStringLiteral("2: Delayed rectifier K")}));
    EXPECT_EQ(Rows(CAdvHHSetup::IDC_SYNAPSE_LIST),
              QStringList({QStringLiteral("* A: Nicotinic ACh"), QStringLiteral("B: glycine"),
                           QStringLiteral("C: GABA"), QStringLiteral("D: Muscarinic ACh"), QStringLiteral("E: NMDA")}));
    // List indices start at 0 and the labels at 1, so index 1 is the row that reads "2: Delayed
    // rectifier K".
    EXPECT_EQ(ItemAs<CColorListBox>(CAdvHHSetup::IDC_CHANNEL_LIST)->GetItemColour(1), RGB(0, 128, 0));

    // Blocking the selected channel marks its row.
    view.SelectChannel(1);
    // The block check acts on the selected channel, so SelectChannel has to come before the click.
    Click(CAdvHHSetup::IDC_BLOCK);
    EXPECT_EQ(Data().m_neuron.Channel(1).m_bBlocked, 1);
    EXPECT_EQ(Rows(CAdvHHSetup::IDC_CHANNEL_LIST).at(1), QStringLiteral("2: [blocked] Delayed rectifier K"));
    // Rewriting the row's text must not lose the selection, because the block and delete commands
    // work on the selected row.
    EXPECT_EQ(ItemAs<CColorListBox>(CAdvHHSetup::IDC_CHANNEL_LIST)->currentRow(), 1);

    // Making type B active puts the star before its letter.
    ItemAs<CColorListBox>(CAdvHHSetup::IDC_SYNAPSE_LIST)->setCurrentRow(1);
    // Selecting a row loads that type's state into the check box. Type B starts inactive, so the
    // click below turns it on and not off.
    EXPECT_FALSE(ItemAs<QAbstractButton>(CAdvHHSetup::IDC_SYNAPSE_ACTIVE)->isChecked());
    Click(CAdvHHSetup::IDC_SYNAPSE_ACTIVE);
    EXPECT_EQ(Data().m_synapses[1].m_bActive, 1);
    EXPECT_EQ(Rows(CAdvHHSetup::IDC_SYNAPSE_LIST).at(1), QStringLiteral("* B: glycine"));
}

TEST_F(AdvHHSetupTest, DeletingAChannelRenumbersTheOnesAfterIt)
{
    // A new channel goes to the end: with two channels present it gets index 2 and would be
    // labelled 3.
    view.OnAddChannel();
    ASSERT_EQ(Data().m_neuron.ChannelCount(), 3);
    EXPECT_EQ(ItemAs<CColorListBox>(CAdvHHSetup::IDC_CHANNEL_LIST)->currentRow(), 2) << "the new channel is selected";
    view.SelectChannel(1);
    // With index 1 gone, the added channel moves from index 2 to index 1, and its label changes
    // from 3 to 2. The labels are positions and not lasting identities.
    view.OnDeleteChannel();
    EXPECT_EQ(Rows(CAdvHHSetup::IDC_CHANNEL_LIST),
              QStringList({QStringLiteral("1: Fast Na channel"), QStringLiteral("2: Another fast Na channel")}));
    // The document gathers the hints of the whole test, so the check looks for this one anywhere
    // in the list and does not depend on what else was sent.
    EXPECT_NE(std::find(doc.hints.begin(), doc.hints.end(), ADVHH_HINT_GENERAL), doc.hints.end())
        << "the results view rebuilds its traces";

    // Nothing selected: the message, and nothing deleted.
    ui.ExpectMessage(QStringLiteral("Select the channel to delete"));
    // The delete above left no row selected, which is why this call meets the message. The
    // expected message has to be registered first, since it comes up inside the call.
    view.OnDeleteChannel();
    EXPECT_EQ(Data().m_neuron.ChannelCount(), 2);
}

TEST_F(AdvHHSetupTest, WithoutChannelsBlockSaysSoAndTheDeleteCommandsAreOff)
{
    view.OnDeleteAllChannels();
    ASSERT_EQ(Data().m_neuron.ChannelCount(), 0);
    EXPECT_TRUE(Rows(CAdvHHSetup::IDC_CHANNEL_LIST).isEmpty());
    ui.ExpectMessage(QStringLiteral("There are no voltage-dependent channels in the neuron."));
    // The click is the user's way to the block command, and with no channel there is nothing to
    // mark, so it has to end in the message.
    Click(CAdvHHSetup::IDC_BLOCK);
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONWARNING));
    // A click flips a checkable button before the view can react, so the view has to take the
    // check off again after its message.
    EXPECT_FALSE(ItemAs<QAbstractButton>(CAdvHHSetup::IDC_BLOCK)->isChecked());
    // Delete, delete all and save each need a channel to work on. Add does not, and it is the way
    // out of the empty state.
    EXPECT_FALSE(Enabled(CAdvHHSetup::ID_CHANNEL_DELETE));
    EXPECT_FALSE(Enabled(CAdvHHSetup::ID_CHANNEL_DELETE_ALL));
    EXPECT_FALSE(Enabled(CAdvHHSetup::ID_CHANNEL_SAVE));
    EXPECT_TRUE(Enabled(CAdvHHSetup::ID_CHANNEL_ADD));
}

TEST_F(AdvHHSetupTest, TheChannelSetChangesOnlyWithoutARunGoingOnOrPaused)
{
    // The open states are those without a live run: a stopped run leaves results behind but no
    // longer holds the channels, while a paused one can go on and still needs them.
    const struct {
        std::int32_t state;
        bool open;
    } cases[] = {{RUN_NONE, true}, {RUN_RUNNING, false}, {RUN_PAUSED, false}, {RUN_STOPPED, true}};
    QGuiApplication::clipboard()->clear(); // an earlier test may have copied a channel
    // Each pass relies on what the one before left behind. In the first, two channels become three
    // by the add, none by the delete, then two again; the running and paused passes must both keep
    // those two, and the stopped pass empties and refills the neuron once more.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        RunState = c.state;
        EXPECT_EQ(Enabled(CAdvHHSetup::ID_CHANNEL_ADD), c.open);
        EXPECT_EQ(Enabled(CAdvHHSetup::ID_CHANNEL_DELETE), c.open);
        EXPECT_EQ(Enabled(CAdvHHSetup::ID_CHANNEL_DELETE_ALL), c.open);
        EXPECT_EQ(Enabled(CAdvHHSetup::ID_CHANNEL_LOAD), c.open);
        // Paste stays off in the open states too, because it needs a channel on the clipboard as
        // well as a free channel set.
        EXPECT_FALSE(Enabled(CAdvHHSetup::ID_CHANNEL_PASTE)) << "nothing on the clipboard";
        // A command that comes anyway changes nothing while a run holds the channels.
        const int before = Data().m_neuron.ChannelCount();
        // The handlers are called directly, past the enabled state, so this checks that they test
        // the run state themselves.
        view.OnAddChannel();
        view.SelectChannel(0);
        view.OnDeleteAllChannels();
        if (c.open) {
            EXPECT_EQ(Data().m_neuron.ChannelCount(), 0);
            // Two channels are put back so that the next pass has something to delete. Adding also
            // selects the new channel, and the delete command is expected to be on in the open
            // states.
            view.OnAddChannel();
            view.OnAddChannel();
        } else {
            EXPECT_EQ(Data().m_neuron.ChannelCount(), before);
        }
    }
    RunState = RUN_NONE;
    EXPECT_TRUE(Enabled(CAdvHHSetup::ID_NEURON_LOAD));
    // Loading a neuron is stricter than changing channels: RUN_STOPPED opens the channel commands
    // in the table above but still rules out a load.
    RunState = RUN_STOPPED;
    EXPECT_FALSE(Enabled(CAdvHHSetup::ID_NEURON_LOAD)) << "a neuron loads only without results";
}

TEST_F(AdvHHSetupTest, ClampModeChangeAsksOnlyWithAResultsRun)
{
    Click(CAdvHHSetup::IDC_VOLTAGE_CLAMP);
    EXPECT_EQ(Data().m_nClampMode, CAdvHHData::VOLTAGE_CLAMP) << "no run: nothing asked";
    // The whole list is compared, so this also proves that the change sent exactly one hint and
    // did not clear any results.
    EXPECT_EQ(doc.hints, std::vector<int>({ADVHH_HINT_CLAMP_MODE}));

    RunState = RUN_PAUSED;
    // The answer must be in place before the click, because the question is asked while the click
    // is being handled.
    ui.ExpectMessage(QStringLiteral("Warning: this will erase stored data in the Results screen. Continue?"), IDNO);
    Click(CAdvHHSetup::IDC_CURRENT_CLAMP);
    EXPECT_EQ(Data().m_nClampMode, CAdvHHData::VOLTAGE_CLAMP);
    // The click had already moved the check to the other radio button. After a No the view has to
    // set both buttons back to match the unchanged mode in the document.
    EXPECT_TRUE(ItemAs<QAbstractButton>(CAdvHHSetup::IDC_VOLTAGE_CLAMP)->isChecked());
    EXPECT_FALSE(ItemAs<QAbstractButton>(CAdvHHSetup::IDC_CURRENT_CLAMP)->isChecked());
    EXPECT_EQ(RunState, RUN_PAUSED);

    // Yes: the results go, and the mode changes.
    ui.ExpectMessage(QStringLiteral("Warning: this will erase stored data in the Results screen. Continue?"), IDYES);
    // Hints from the first mode change are dropped here, so the checks below see only those that
    // this click causes.
    doc.hints.clear();
    Click(CAdvHHSetup::IDC_CURRENT_CLAMP);
    EXPECT_EQ(Data().m_nClampMode, CAdvHHData::CURRENT_CLAMP);
    EXPECT_EQ(RunState, RUN_NONE);
    EXPECT_NE(std::find(doc.hints.begin(), doc.hints.end(), HINT_CLEAR_RESULTS), doc.hints.end());
    // The mode hint has to be the last one, so views hear of the new mode only after the old
    // results have been cleared.
    EXPECT_EQ(doc.hints.back(), ADVHH_HINT_CLAMP_MODE);
    // The run state is RUN_NONE again after the Yes, so this change needs no answer prepared.
    Click(CAdvHHSetup::IDC_VOLTAGE_CLAMP);

    // The clamp group follows the mode: the current-clamp edits are off in voltage clamp.
    EXPECT_FALSE(Item(1075)->isEnabled());
    EXPECT_TRUE(Item(1092)->isEnabled());
    EXPECT_FALSE(Item(CAdvHHSetup::IDC_CC_EXPRESSION_ON)->isEnabled());
    EXPECT_TRUE(Item(CAdvHHSetup::IDC_VC_EXPRESSION_ON)->isEnabled());
}

TEST_F(AdvHHSetupTest, UserEquationTurnsTheAdaptiveStepOffAndShowsTheExpression)
{
    // Adaptive stepping is switched on first so that choosing the equation has something to reset;
    // the message and the cleared flag below are the two signs of it.
    Data().m_bAdaptive = 1;
    ui.ExpectMessage(QStringLiteral("You cannot use an adaptive step size with a user-defined stimulus or clamp "
                                    "protocol. Resetting to fixed step size."));
    Click(CAdvHHSetup::IDC_CC_EXPRESSION_ON);
    EXPECT_EQ(Data().m_bCCExpression, 1);
    EXPECT_EQ(Data().m_bAdaptive, 0);
    // The expression edit takes the place of the pulse controls: 1075 and 1069 go while it is
    // shown.
    EXPECT_TRUE(Shown(CAdvHHSetup::IDC_CC_EXPRESSION));
    EXPECT_FALSE(Shown(1075));
    EXPECT_FALSE(Shown(1069));
    EXPECT_TRUE(Shown(1068)) << "the group box stays";
    // This default gives 2 from t = 5 up to but not including 5.5, and 0 elsewhere: at t = 5.2 the
    // first two tests fail and the last value is taken.
    EXPECT_EQ(ItemAs<QLineEdit>(CAdvHHSetup::IDC_CC_EXPRESSION)->text(),
              QStringLiteral("t < 5 ? 0 : t >= 5.5 ? 0 : 2"));

    // A bad expression is refused with the parser's message and the old one comes back.
    ui.AnswerMessage(IDOK);
    // The answer prepared above names no text, unlike ExpectMessage, so the parser's exact wording
    // is not fixed by this test.
    auto* edit = ItemAs<QLineEdit>(CAdvHHSetup::IDC_CC_EXPRESSION);
    edit->setText(QStringLiteral("t <"));
    // The argument false picks the current-clamp expression, as the checks on m_strCCExpression
    // show. The text is stored only if it parses; otherwise the edit is reloaded from the
    // document.
    view.OnExpressionEdited(false);
    EXPECT_EQ(Data().m_strCCExpression, QStringLiteral("t < 5 ? 0 : t >= 5.5 ? 0 : 2"));
    EXPECT_EQ(edit->text(), Data().m_strCCExpression);
    edit->setText(QStringLiteral("t < 2 ? 1 : 0"));
    view.OnExpressionEdited(false);
    EXPECT_EQ(Data().m_strCCExpression, QStringLiteral("t < 2 ? 1 : 0"));
}

TEST_F(AdvHHSetupTest, SelectedModeOnlyMovesTheVoltageRowsUpOnceAndBackOnce)
{
    // Both positions are taken before any switch changes, as the reference for the shift and for
    // the way back.
    const int bothY = Item(1092)->y();
    const int exprY = Item(CAdvHHSetup::IDC_VC_EXPRESSION)->y();
    Data().Switch(CAdvHHData::SW_SELECTED_MODE_ONLY) = 1;
    // The shift is relative to where the rows stand, so a second call with the same switch would
    // move them twice if the view did not keep track of it. RowsMoved gives that state.
    view.ApplyViewConfiguration();
    view.ApplyViewConfiguration();
    EXPECT_TRUE(view.RowsMoved());
    EXPECT_FALSE(Shown(1092)) << "current clamp: only its rows";
    EXPECT_TRUE(Shown(1075));
    // In this configuration a mode change swaps the visible rows, and the voltage rows show at the
    // raised position.
    Click(CAdvHHSetup::IDC_VOLTAGE_CLAMP);
    EXPECT_TRUE(Shown(1092));
    EXPECT_FALSE(Shown(1075));
    EXPECT_EQ(Item(1092)->y(), bothY - view.m_nRowShift) << "where the current-clamp rows were";
    EXPECT_EQ(Item(1092)->y(), Item(1075)->y() + (bothY - Item(1075)->y()) - view.m_nRowShift);

    Data().Switch(CAdvHHData::SW_SELECTED_MODE_ONLY) = 0;
    // The same holds for the way back: the second call finds the rows already returned and must
    // not push them below their starting place.
    view.ApplyViewConfiguration();
    view.ApplyViewConfiguration();
    EXPECT_FALSE(view.RowsMoved());
    EXPECT_EQ(Item(1092)->y(), bothY);
    // The expression edit belongs to the voltage rows, so it has to move up and come back together
    // with them even while it is not in use.
    EXPECT_EQ(Item(CAdvHHSetup::IDC_VC_EXPRESSION)->y(), exprY);
    EXPECT_TRUE(Shown(1092));
    EXPECT_TRUE(Shown(1075));
}

TEST_F(AdvHHSetupTest, DrugChecksFollowTheirNamesAndThePlusLabelTheApplied)
{
    // A check box depends on the drug's name and the plus label on a drug being applied. The three
    // fields set here give one named drug and one without a name, neither of them applied.
    Data().m_drugs[0].name = QStringLiteral("TTX");
    Data().m_drugs[0].list = QStringLiteral("1");
    Data().m_drugs[1].name.clear();
    // The fields were written straight into the document, which tells no view, so the controls
    // have to be refreshed by hand.
    view.UpdateDrugControls();
    EXPECT_TRUE(Shown(CAdvHHSetup::IDC_DRUG1));
    EXPECT_EQ(ItemAs<QAbstractButton>(CAdvHHSetup::IDC_DRUG1)->text(), QStringLiteral("TTX"));
    EXPECT_FALSE(Shown(CAdvHHSetup::IDC_DRUG1 + 1)) << "a drug without a name has no check box";
    EXPECT_FALSE(Shown(CAdvHHSetup::IDC_PLUS_DRUGS)) << "named but not applied";
    Click(CAdvHHSetup::IDC_DRUG1);
    EXPECT_EQ(Data().m_drugs[0].applied, 1);
    EXPECT_TRUE(Shown(CAdvHHSetup::IDC_PLUS_DRUGS));
    // This second click takes the first drug off again, so the plus label checked after the next
    // click is owed to cadmium alone.
    Click(CAdvHHSetup::IDC_DRUG1);
    Click(CAdvHHSetup::IDC_CADMIUM);
    EXPECT_EQ(Data().m_bCadmium, 1);
    EXPECT_TRUE(Shown(CAdvHHSetup::IDC_PLUS_DRUGS));

    // Cadmium is still applied at this point. The switch hides the controls and the label whatever
    // the drugs' state.
    Data().Switch(CAdvHHData::SW_DRUGS) = 0;
    view.ApplyViewConfiguration();
    EXPECT_FALSE(Shown(CAdvHHSetup::IDC_CADMIUM));
    EXPECT_FALSE(Shown(CAdvHHSetup::IDC_DRUG1));
    EXPECT_FALSE(Shown(CAdvHHSetup::IDC_PLUS_DRUGS));
}

TEST_F(AdvHHSetupTest, PuzzleHidesTheExtracellularCalciumAsAnEmptyDisabledEdit)
{
    // A puzzle switch conceals the value but leaves its edit in place, so the student can see that
    // something is being withheld. The cell size switch further down removes the control
    // altogether.
    Data().Switch(CAdvHHData::PZ_EXTRACELLULAR_CA) = 0;
    view.ApplyViewConfiguration();
    auto* edit = ItemAs<CNumericEditWithSpin>(CAdvHHSetup::IDC_CA_OUT);
    EXPECT_TRUE(Shown(CAdvHHSetup::IDC_CA_OUT));
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_FALSE(edit->isEnabled());
    // Only the concealed edit is emptied; its neighbour still shows the default diameter.
    EXPECT_EQ(ItemAs<CNumericEditWithSpin>(CAdvHHSetup::IDC_DIAMETER)->text(), QStringLiteral("50"));

    Data().Switch(CAdvHHData::SW_CELL_SIZE) = 0;
    view.ApplyViewConfiguration();
    EXPECT_FALSE(Shown(CAdvHHSetup::IDC_DIAMETER));
    // Control 1557 goes together with the diameter edit, so nothing is left beside an empty place.
    EXPECT_FALSE(Shown(1557));
}

TEST_F(AdvHHSetupTest, ADiameterSetsTheRelativeSizeAndRunsOnChange)
{
    // Runs on change happen only with this flag set, so without it the count below would stay at
    // 0.
    Data().m_bAutoRun = 1;
    auto* edit = ItemAs<CNumericEditWithSpin>(CAdvHHSetup::IDC_DIAMETER);
    // With true as its second argument Set acts like an entry by the user: the value reaches the
    // document and the view reacts to it.
    edit->Set(100, true);
    EXPECT_DOUBLE_EQ(Data().m_neuron.m_dDiameter, 100);
    // The factor is measured against the default diameter of 50: 100 / 50 = 2. It is a ratio of
    // diameters and not of areas, which would give 4.
    EXPECT_DOUBLE_EQ(Data().m_neuron.m_dNeuronFactor, 2.0);
    EXPECT_EQ(results.runs, 1);

    // No new run while one is paused.
    RunState = RUN_PAUSED;
    edit->Set(60, true);
    // The count is still the 1 from before, so the entry made during the pause started nothing.
    EXPECT_EQ(results.runs, 1);
}

// A look at one of the cell's property windows, closed with Cancel with nothing typed,
// leaves the document as it was: not taken for changed (leaving the program would ask to
// save it) and no new run.
TEST_F(AdvHHSetupTest, APropertyWindowCancelledUntouchedChangesNothing)
{
    // Automatic runs are on, so an edit reported by mistake while a window opens or closes would
    // show up in the run count.
    Data().m_bAutoRun = 1;
    // Each window is reached through a function and not a stored pointer, because it does not
    // exist before the click and has to be asked for again after the close.
    const struct {
        const char* name;
        int button;
        std::function<CDialog*()> window;
    } windows[] = {
        {"passive", CAdvHHSetup::IDC_PASSIVE, [this] { return view.GetPassiveDialog(); }},
        {"calcium", CAdvHHSetup::IDC_CALCIUM, [this] { return view.GetCalciumDialog(); }},
        {"sodium", CAdvHHSetup::IDC_SODIUM, [this] { return view.GetSodiumDialog(); }},
        {"synapses", CAdvHHSetup::IDC_SYNAPSE_PROPS, [this] { return view.GetSynapseDialog(); }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        // The flag is reset in each pass, so a failure points to the window named in the trace.
        doc.modified = false;
        Click(w.button);
        CDialog* dialog = w.window();
        ASSERT_TRUE(dialog);
        dialog->ClickButton(IDCANCEL);
        // Qt puts off a deleteLater until an event loop runs, and none does here, so the pending
        // deletions are carried out by hand. The dialog pointer must not be used after this line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w.window());
        EXPECT_FALSE(doc.modified);
        EXPECT_EQ(results.runs, 0);
    }

    // A value typed and then cancelled is taken back, and the run shows the old value again.
    Click(CAdvHHSetup::IDC_PASSIVE);
    // The lookup returns a general widget, and the cast makes sure that control 1061 really is the
    // numeric edit before Set is called on it.
    auto* leak = dynamic_cast<CNumericEditWithSpin*>(view.GetPassiveDialog()->GetDlgItem(1061));
    ASSERT_TRUE(leak);
    const double before = Data().m_neuron.m_dMean[BaseNeuronParams::kLeakG];
    const int runs = results.runs;
    // Edits in this window act at once, without Apply: the value goes into the document and a run
    // starts, which is the first of the two counted here.
    leak->Set(before * 2, true);
    EXPECT_EQ(results.runs, runs + 1);
    view.GetPassiveDialog()->ClickButton(IDCANCEL);
    EXPECT_DOUBLE_EQ(Data().m_neuron.m_dMean[BaseNeuronParams::kLeakG], before);
    // Cancel puts the old value back and runs again, so the total is two more than before the
    // edit.
    EXPECT_EQ(results.runs, runs + 2);
    // The value is the old one again, but the document still counts as changed once something was
    // typed.
    EXPECT_TRUE(doc.modified);
}

TEST_F(AdvHHSetupTest, TheDrawingShowsBathNeuronAndTheActiveSynapses)
{
    // Grabbing the view makes it paint, and the letters and the label checked below follow from
    // the same drawing.
    const QImage picture = view.grab().toImage();
    const CAdvHHSetup::Layout& l = view.GetLayout();
    // Just inside the bath's outline, below the neuron, and the neuron's middle.
    EXPECT_EQ(At(picture, l.bath.left + 4, l.bath.bottom - 4), RGB(0, 192, 192));
    EXPECT_EQ(At(picture, l.neuron.left + 12, l.neuron.CenterPoint().y), RGB(0, 255, 0));
    // Each active type adds its letter and a space, and only type A is active in the default
    // document.
    EXPECT_EQ(GetDlgItemText(&view, CAdvHHSetup::IDC_SYNAPSE_LETTERS), QStringLiteral("A "));
    EXPECT_TRUE(Shown(CAdvHHSetup::IDC_SYNAPSES_LABEL));

    for (CSynapse& s : Data().m_synapses)
        s.m_bActive = 0;
    // The picture is dropped; the grab is there to make the view paint with the changed synapses,
    // which were altered without telling it.
    view.grab();
    EXPECT_FALSE(Shown(CAdvHHSetup::IDC_SYNAPSES_LABEL)) << "no active type: no label";
}

} // namespace

namespace {

TEST(AdvHHPassiveValues, ASphereOfFiftyMicrometresHasTheTextbookValues)
{
    // Area = pi d^2 = pi (50e-4 cm)^2 = 7.853982e-5 cm^2.
    const PassiveDerived d = ComputePassiveDerived(50, 0.3, 1.0);
    // The densities are multiplied by the area: 0.3 mS/cm^2 x 7.853982e-5 cm^2 = 2.35619e-5 mS,
    // which is 23.5619 nS. In the same way 1.0 uF/cm^2 gives 78.5398 pF.
    EXPECT_NEAR(d.leakG_nS, 23.5619, 5e-5);
    EXPECT_NEAR(d.cap_pF, 78.5398, 5e-5);
    // Resistance is the inverse of the leak, 1 / 23.5619 nS = 42.4413 MOhm. The time constant is
    // capacitance over leak, 78.5398 / 23.5619 = 3.3333 ms, and does not depend on the diameter.
    EXPECT_NEAR(d.resistance_MOhm, 42.4413, 5e-5);
    EXPECT_NEAR(d.tau_ms, 3.3333, 5e-5);
    // No leak: no finite resistance, shown as 0 rather than as a NaN.
    const PassiveDerived none = ComputePassiveDerived(50, 0, 1.0);
    EXPECT_EQ(none.resistance_MOhm, 0);
    // The time constant divides by the leak as well, so it needs the same guard as the resistance.
    EXPECT_EQ(none.tau_ms, 0);
}

// Options > "Surface scaling helper" opens the helper on the neuron's diameter, checked
// while it is open, and closes it again.
TEST_F(AdvHHSetupTest, TheSurfaceScalingCommandTogglesTheHelperOnTheNeuronsDiameter)
{
    // The same call serves two purposes: with a CCmdUI it only asks for the command's state, and
    // with a null pointer it carries the command out.
    const auto checked = [this] {
        CCmdUI ui(CAdvHHSetup::ID_SURFACE_SCALING);
        EXPECT_TRUE(view.OnCmdMsg(CAdvHHSetup::ID_SURFACE_SCALING, &ui));
        return ui.m_nCheck == 1;
    };
    // The diameter is set before the helper opens and differs from the default of 50, so finding
    // 20 in the helper proves that it was taken from this neuron.
    Data().m_neuron.m_dDiameter = 20;
    EXPECT_FALSE(checked());
    view.OnCmdMsg(CAdvHHSetup::ID_SURFACE_SCALING, nullptr);
    CSizeNorm* helper = view.SurfaceScalingHelper();
    ASSERT_TRUE(helper);
    EXPECT_TRUE(helper->isVisible());
    EXPECT_EQ(helper->windowTitle(), QStringLiteral("Spherical Surface Scaling Helper"));
    EXPECT_EQ(helper->m_dDiameter, 20);
    EXPECT_TRUE(checked());
    view.OnCmdMsg(CAdvHHSetup::ID_SURFACE_SCALING, nullptr);
    // The closed helper is deleted by a posted event, so the view's pointer is checked only after
    // that event has been handled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(view.SurfaceScalingHelper());
    EXPECT_FALSE(checked());
}

TEST_F(AdvHHSetupTest, PassiveDialogTogglesShowsDerivedValuesAndRevertsToItsSnapshot)
{
    // Both densities are fixed here, so the derived values below match the sphere of 50 um worked
    // out in the test of ComputePassiveDerived.
    Data().m_neuron.m_dMean[BaseNeuronParams::kLeakG] = 0.3;
    Data().m_neuron.m_dMean[BaseNeuronParams::kCapacitance] = 1.0;
    Click(CAdvHHSetup::IDC_PASSIVE);
    CAdvHHPassive* dialog = view.GetPassiveDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(ItemAs<QAbstractButton>(CAdvHHSetup::IDC_PASSIVE)->isChecked());
    EXPECT_EQ(dialog->GetDlgItemText(CAdvHHPassive::IDC_LEAK_G_ABS), QStringLiteral("23.5619"));
    EXPECT_EQ(dialog->GetDlgItemText(CAdvHHPassive::IDC_CAP_ABS), QStringLiteral("78.5398"));
    EXPECT_EQ(dialog->GetDlgItemText(CAdvHHPassive::IDC_RESISTANCE), QStringLiteral("42.4413"));
    EXPECT_EQ(dialog->GetDlgItemText(CAdvHHPassive::IDC_TAU), QStringLiteral("3.3333"));

    // A new diameter shows at once in the open dialog: four times the area.
    ItemAs<CNumericEditWithSpin>(CAdvHHSetup::IDC_DIAMETER)->Set(100, true);
    // The leak density stays at 0.3 and the area grows with the square of the diameter: 4 x
    // 23.5619 = 94.2478.
    EXPECT_EQ(dialog->GetDlgItemText(CAdvHHPassive::IDC_LEAK_G_ABS), QStringLiteral("94.2478"));

    // Typed, applied, typed again, reverted: the applied value.
    auto* leak = dynamic_cast<CNumericEditWithSpin*>(dialog->GetDlgItem(1061));
    ASSERT_TRUE(leak);
    leak->Set(0.5, true);
    EXPECT_DOUBLE_EQ(Data().m_neuron.m_dMean[BaseNeuronParams::kLeakG], 0.5);
    // Apply moves the snapshot that Revert and Cancel go back to from the opening value 0.3 to the
    // present 0.5.
    dialog->ClickButton(CAdvHHPassive::IDC_APPLY);
    // The 0.7 is in the document as soon as it is set, so Revert has to restore the document as
    // well as the edit.
    leak->Set(0.7, true);
    dialog->ClickButton(CAdvHHPassive::IDC_REVERT);
    EXPECT_DOUBLE_EQ(Data().m_neuron.m_dMean[BaseNeuronParams::kLeakG], 0.5);
    EXPECT_DOUBLE_EQ(leak->text().toDouble(), 0.5);

    // Cancel reverts to the last Apply and closes through the view.
    leak->Set(0.9, true);
    dialog->ClickButton(IDCANCEL);
    EXPECT_DOUBLE_EQ(Data().m_neuron.m_dMean[BaseNeuronParams::kLeakG], 0.5);
    EXPECT_EQ(view.GetPassiveDialog(), nullptr);
    EXPECT_FALSE(ItemAs<QAbstractButton>(CAdvHHSetup::IDC_PASSIVE)->isChecked());

    // Without the derived-values permission they are not shown.
    Data().Switch(CAdvHHData::PZ_DERIVED) = 0;
    // The switch was changed while the window was closed, and the new window takes it into account
    // as it opens.
    Click(CAdvHHSetup::IDC_PASSIVE);
    ASSERT_TRUE(view.GetPassiveDialog());
    // isVisibleTo asks whether the control would show if its parent did, so the answer does not
    // depend on the dialog itself being on screen.
    EXPECT_FALSE(view.GetPassiveDialog()->GetDlgItem(CAdvHHPassive::IDC_TAU)->isVisibleTo(view.GetPassiveDialog()));
    // The button works as a toggle: pressing it while its window is open closes the window.
    Click(CAdvHHSetup::IDC_PASSIVE);
    EXPECT_EQ(view.GetPassiveDialog(), nullptr);
}

} // namespace

namespace {

TEST(AdvHHDrugList, EachWholeTokenIsAChannelNumberOrAKnownLetter)
{
    const QString numbers =
        QStringLiteral("Enter space-separated values in range 1 - 2 for voltage-dependent channels, A-E for synapses.");
    const auto noChannel = [](int id) {
        return QStringLiteral("You have specified a voltage-dependent channel ID (%1) that does not exist.\nEnter "
                              "space-separated range 1 - 2.")
            .arg(id);
    };
    const auto noLetter = [](const char* token) {
        return QStringLiteral("You have specified a letter ID (%1) that cannot exist\nEnter space-separated range A - "
                              "E for synapses, or P for the sodium pump.")
            .arg(QLatin1String(token));
    };
    // Spaces and commas both separate, and an empty token as in "1,,E" is skipped. A whole number
    // outside 1 - 2 is named in the message, while "1x" and "-1" are not plain numbers and get the
    // general text. Letters pass in either case but only singly: "PUMP" is not taken as P, nor
    // "AB" as A and B.
    const struct {
        const char* list;
        QString fault;
    } cases[] = {
        {"1, A", {}},           {"2 b,c  P", {}},     {"", {}},
        {"9", noChannel(9)},    {"0", noChannel(0)},  {"1x", numbers},
        {"-1", numbers},        {"X", noLetter("X")}, {"PUMP", noLetter("PUMP")},
        {"AB", noLetter("AB")}, {"1,,E", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        // The second argument is the number of channels and gives the upper end of the range: with
        // 2, the entry 9 is refused.
        EXPECT_EQ(CheckDrugList(QString::fromLatin1(c.list), 2), c.fault);
    }
}

TEST_F(AdvHHSetupTest, DefinedDrugsAreStoredUpperCasedOnlyWhenEveryListPasses)
{
    // The script runs inside OnDefineDrugs while the dialog is open, so both it and the expected
    // message have to be registered before that call.
    ui.ScriptDialog([](CDialog& dialog) {
        dialog.SetDlgItemText(CAdvHHDrugs::IDC_NAME1, QStringLiteral("TTX"));
        dialog.SetDlgItemText(CAdvHHDrugs::IDC_LIST1, QStringLiteral("1, a"));
        dialog.SetDlgItemText(CAdvHHDrugs::IDC_LIST1 + 1, QStringLiteral("X"));
        dialog.ClickButton(IDOK); // refused: the dialog stays
        EXPECT_FALSE(dialog.HasEnded());
        // Only the faulty list is corrected. The entries typed for the first drug must still be
        // there when the second OK stores them all.
        dialog.SetDlgItemText(CAdvHHDrugs::IDC_LIST1 + 1, QStringLiteral("p"));
        dialog.ClickButton(IDOK);
        return dialog.EndCode();
    });
    ui.ExpectMessage(QStringLiteral("You have specified a letter ID (X) that cannot exist\nEnter space-separated range "
                                    "A - E for synapses, or P for the sodium pump."));
    view.OnDefineDrugs();
    // Upper-casing is the only change made to the text: "1, a" keeps its comma and space.
    EXPECT_EQ(Data().m_drugs[0].list, QStringLiteral("1, A"));
    EXPECT_EQ(Data().m_drugs[0].name, QStringLiteral("TTX"));
    EXPECT_EQ(Data().m_drugs[1].list, QStringLiteral("P"));
    // No separate refresh is called here, so storing the drugs has to update the check boxes
    // itself.
    EXPECT_TRUE(Shown(CAdvHHSetup::IDC_DRUG1));
    EXPECT_EQ(ItemAs<QAbstractButton>(CAdvHHSetup::IDC_DRUG1)->text(), QStringLiteral("TTX"));
}

} // namespace

namespace {

TEST_F(AdvHHSetupTest, CalciumDialogShowsTheEquilibriumAndFollowsTheBathEdit)
{
    // The bath value is in mM and the inner one in nM, so 2 becomes 2e6 nM in the logarithm worked
    // out below.
    ExtracellularCa = 2;
    Data().m_neuron.m_dCaInitial = 100;
    Click(CAdvHHSetup::IDC_CALCIUM);
    CAdvHHIntraCa* dialog = view.GetCalciumDialog();
    ASSERT_TRUE(dialog);
    // 12.667479895 x ln(2e6 / 100) = 125.45 mV.
    EXPECT_EQ(dialog->GetDlgItemText(CAdvHHIntraCa::IDC_EQUILIBRIUM), QStringLiteral("125.5"));
    // 1e6 / (V F) x 500 with V = 4/3 pi 25^3 um^3 = 65449.85: 0.0791774.
    EXPECT_NEAR(dialog->GetDlgItemText(CAdvHHIntraCa::IDC_FLUX_FACTOR).toDouble(), 0.0791774, 5e-7);

    // The bath's edit on the drawing and the dialog's edit show the one shared value.
    ItemAs<CNumericEditWithSpin>(CAdvHHSetup::IDC_CA_OUT)->Set(20, true);
    EXPECT_EQ(dialog->GetDlgItemText(CAdvHHIntraCa::IDC_CA_OUT), QStringLiteral("20"));
    // Ten times the outside calcium adds 12.667 x ln(10) = 29.17 mV to the 125.45 from before,
    // giving 154.62.
    EXPECT_EQ(dialog->GetDlgItemText(CAdvHHIntraCa::IDC_EQUILIBRIUM), QStringLiteral("154.6"));
    auto* initial = dynamic_cast<CNumericEditWithSpin*>(dialog->GetDlgItem(CAdvHHIntraCa::IDC_CA_INITIAL));
    ASSERT_TRUE(initial);
    initial->Set(200, true);
    EXPECT_DOUBLE_EQ(Data().m_neuron.m_dCaInitial, 200);

    // Cancel without Apply: the values the dialog opened with, on the drawing too.
    dialog->ClickButton(IDCANCEL);
    // The outside concentration is held apart from the neuron, so the dialog's snapshot has to
    // cover it in addition to the neuron's own values.
    EXPECT_DOUBLE_EQ(ExtracellularCa, 2);
    EXPECT_DOUBLE_EQ(Data().m_neuron.m_dCaInitial, 100);
    EXPECT_EQ(ItemAs<CNumericEditWithSpin>(CAdvHHSetup::IDC_CA_OUT)->text(), QStringLiteral("2"));
    EXPECT_EQ(view.GetCalciumDialog(), nullptr);
    EXPECT_FALSE(ItemAs<QAbstractButton>(CAdvHHSetup::IDC_CALCIUM)->isChecked());
}

TEST_F(AdvHHSetupTest, ANewNeuronClosesTheNeuronDialogs)
{
    // The two windows can be open side by side, and both edit values of the neuron that is about
    // to be replaced.
    Click(CAdvHHSetup::IDC_PASSIVE);
    Click(CAdvHHSetup::IDC_CALCIUM);
    ASSERT_TRUE(view.GetPassiveDialog() && view.GetCalciumDialog());
    auto neuron = std::make_unique<CBaseNeuron>();
    neuron->m_bIntegrateAndFire = 0;
    // Ownership of the new neuron passes to the view here, and the local pointer is empty
    // afterwards. A dialog left open would go on showing values of the neuron it was opened on.
    view.ApplyLoadedNeuron(std::move(neuron));
    EXPECT_EQ(view.GetPassiveDialog(), nullptr);
    EXPECT_EQ(view.GetCalciumDialog(), nullptr);
    EXPECT_FALSE(ItemAs<QAbstractButton>(CAdvHHSetup::IDC_PASSIVE)->isChecked());
}

} // namespace

namespace {

TEST_F(AdvHHSetupTest, ASmallViewScrollsOverTheFormWithItsDrawing)
{
    view.resize(400, 300);
    // The position is read after the resize and before the wheel turns, so the difference below is
    // due to scrolling alone.
    const QPoint listBefore = Item(CAdvHHSetup::IDC_CHANNEL_LIST)->pos();
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -480), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view, &wheel);
    // The distance is read back from the view and not assumed, so the test holds for any scroll
    // step as long as the view moved.
    const int dy = view.GetScrollPosition().y;
    ASSERT_GT(dy, 0);
    EXPECT_EQ(Item(CAdvHHSetup::IDC_CHANNEL_LIST)->pos(), listBefore - QPoint(0, dy));
    // The bath moved with the controls on it.
    const CAdvHHSetup::Layout& l = view.GetLayout();
    const QImage picture = view.grab().toImage();
    // The layout stays in the form's own coordinates while the view scrolls, so dy has to be taken
    // off to find the same spot in the picture.
    EXPECT_EQ(At(picture, l.bath.left + 4, l.bath.top + 4 - dy), RGB(0, 192, 192));
}

} // namespace

// The starts, durations, ramps and gaps of the protocol reach as far as the longest sweep,
// so a refused entry names a limit a person can read.
TEST_F(AdvHHSetupTest, TimeEditsRefuseANegativeEntryNamingAReadableLimit)
{
    // These are all times, so they share one range, and zero is allowed: a ramp or gap of 0 is
    // valid.
    for (int p : {CAdvHHData::PULSE1_RAMP, CAdvHHData::PULSE2_RAMP, CAdvHHData::PULSE1_DUR, CAdvHHData::PULSE2_DUR,
                  CAdvHHData::PULSE1_START, CAdvHHData::PULSE2_START, CAdvHHData::STEP1_DUR, CAdvHHData::STEP1_START,
                  CAdvHHData::STEP_GAP, CAdvHHData::STEP2_DUR, CAdvHHData::STEP1_RAMP, CAdvHHData::STEP2_RAMP}) {
        EXPECT_EQ(Data().m_protocolSpin[p].m_dMax, 1e6) << p;
        EXPECT_EQ(Data().m_protocolSpin[p].m_dMin, 0.0) << p;
    }
    // An entry is checked when its edit loses the focus, and Qt gives focus only within an active
    // window, so the view is activated first.
    ShowActive(&view);
    const struct {
        int edit;
        int value;
    } cases[] = {{1077, CAdvHHData::PULSE1_DUR}, {1078, CAdvHHData::PULSE2_DUR}, {1081, CAdvHHData::PULSE1_START}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        const double before = Data().m_dProtocol[c.value];
        // The limit 1e6 appears as "1e+06" because numbers are written in the short general format
        // with an exponent.
        ui.ExpectMessage(QStringLiteral("Please enter a number between 0 and 1e+06."));
        TypeAndLeave(ItemAs<QLineEdit>(c.edit), QStringLiteral("-1"));
        // The refused entry must not reach the document, not even cut to the nearest limit, which
        // would be 0 here.
        EXPECT_EQ(Data().m_dProtocol[c.value], before);
    }
}
