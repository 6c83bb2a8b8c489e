// The setup view's options: "Configure view...", "Set puzzle..." behind the password gate
// and the choice of the synapse types whose connexions are drawn. Each dialog works on
// copies: Cancel leaves the network as it was, OK writes back and marks the document.
#include "NetworkSetupTestSupport.h"

#include "models/network/dialogs/NetworkConfigureDlg.h"
#include "models/network/dialogs/NetworkHideSynDlg.h"
#include "models/network/dialogs/NetworkPuzzleDlg.h"
#include "models/network/editor/NetworkCommandRules.h"
#include "models/network/editor/NetworkMatrixCommands.h"
#include "models/network/editor/NetworkSetupIds.h"
#include "platform/Controls.h"
#include "views/FlagsDialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <algorithm>
#include <cstring>

namespace {

using namespace nettest;
using viewtest::StateOf;
using Config = CNetworkConfigSetup;
using HideSyn = CNetworkHideSyn;

// Clicks the box only when its state differs, since a click toggles it and one on a box already
// right would undo it. Going through click() lets the dialog's own handlers run. A missing control
// ends only this helper, so the calling script goes on with the failure recorded.
void Check(CDialog& dlg, int id, bool on)
{
    auto* box = GetDlgItemAs<QAbstractButton>(&dlg, id);
    ASSERT_NE(box, nullptr) << id;
    if (box->isChecked() != on)
        box->click();
}

// The id must belong to a button of the dialog, as the pointer is used without a test.
bool IsChecked(const CDialog& dlg, int id)
{
    return GetDlgItemAs<QAbstractButton>(&dlg, id)->isChecked();
}

class NetworkConfigTest : public NetworkSetupTest {
protected:
    // Dialogs run inside this call, so a test queues its scripts, expected messages and the
    // password answer before it. The command must also be handled by the view: an id that it
    // passes over fails here.
    void Run(UINT id) { ASSERT_TRUE(view.OnCmdMsg(id, nullptr)) << id; }
    // The parameter is a reference to the whole array, so sizeof gives 4 * 26 * 4 = 416 bytes. As
    // a plain array parameter it would decay to a pointer and only the first few bytes would be
    // compared.
    bool TablesEqual(const std::int32_t (&expected)[4][26])
    {
        return std::memcmp(expected, Data().m_layout.m_bCxVisible, sizeof expected) == 0;
    }
};

// ---- Configure view ----

struct SpacingCase {
    const char* typed;
    bool accepted;
};

// Both bounds are inclusive: 10 and 200 are taken, while 201, one past the upper bound, and 5 are
// refused.
TEST_F(NetworkConfigTest, GridSpacingIsAcceptedFrom10To200)
{
    for (const SpacingCase c :
         {SpacingCase{"5", false}, SpacingCase{"201", false}, SpacingCase{"10", true}, SpacingCase{"200", true}}) {
        // Each pass starts again from 50, the value the dialog must open with and a refusal must
        // leave. The flag and the hints are cleared so that an accepted case cannot answer for the
        // next one.
        Data().m_layout.m_nGridSpacing = 50;
        doc.modified = false;
        doc.hints.clear();
        if (!c.accepted)
            ui.ExpectMessage(QStringLiteral("Please enter an integer between 10 and 200."));
        // The script runs later, from within Run, so it takes its own copy of the case.
        ui.ScriptDialog([c](CDialog& dlg) {
            EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Configure View"));
            EXPECT_EQ(dlg.GetDlgItemText(Config::IDC_GRID_SPACING), QStringLiteral("50"));
            dlg.SetDlgItemText(Config::IDC_GRID_SPACING, QString::fromLatin1(c.typed));
            dlg.ClickButton(IDOK);
            // A refused value keeps the dialog open after OK. The script then has to press Cancel
            // itself, or the dialog would have no end code to return.
            EXPECT_EQ(dlg.HasEnded(), c.accepted) << c.typed;
            if (!c.accepted)
                dlg.ClickButton(IDCANCEL);
            return dlg.EndCode();
        });
        Run(ID_NET_CONFIGURE_VIEW);
        // Typing "200" stores 200; typing "201" leaves the 50 set at the top of the loop.
        EXPECT_EQ(Data().m_layout.m_nGridSpacing, c.accepted ? QString::fromLatin1(c.typed).toInt() : 50) << c.typed;
        EXPECT_EQ(doc.modified, c.accepted) << c.typed;
        // The whole list is compared: an accepted value sends exactly one hint to the views, a
        // refused one sends none.
        EXPECT_EQ(doc.hints, c.accepted ? std::vector<int>{HINT_VIEW_FLAGS} : std::vector<int>{}) << c.typed;
    }
}

// Each box starts from its setting and OK writes every one back; the hidden two are
// carried through.
TEST_F(NetworkConfigTest, ConfigureViewWritesEveryControlBackOnOk)
{
    // The box of this setting is hidden, so the user cannot restore it. With 1 here, a dialog that
    // failed to carry the value through would show as a 0 in the comparison after OK.
    Data().m_layout.m_bShowLight = 1;
    // A recognisable axis top: ticking the default scales box must copy this 0.25 into the stored
    // top of the same axis.
    Data().m_axes[2].m_dTop = 0.25;
    ui.ScriptDialog([](CDialog& dlg) {
        for (int id :
             {Config::IDC_DRUGS, Config::IDC_STIM_TYPES, Config::IDC_STIM_ADD_DEL, Config::IDC_SHOW_GRID,
              Config::IDC_DISPLAY_MODE, Config::IDC_TRIGGER_MODE, Config::IDC_MANUAL_STIM, Config::IDC_SPIKE_FREQ,
              Config::IDC_SHOW_ID, Config::IDC_SHOW_STIM_BOX, Config::IDC_TIMEBASE_SLIDER})
            EXPECT_TRUE(IsChecked(dlg, id)) << id;
        for (int id : {Config::IDC_SHOW_GAIN, Config::IDC_SHOW_DESCRIPTION, Config::IDC_LOCK_ANNOTATIONS,
                       Config::IDC_LOCK_IMAGES, Config::IDC_DEFAULT_SCALES})
            EXPECT_FALSE(IsChecked(dlg, id)) << id;
        // isVisibleTo asks whether the control would show if the dialog did, so the answer does
        // not depend on the dialog itself being on the screen.
        EXPECT_FALSE(dlg.GetDlgItem(Config::IDC_RESPONSIVENESS)->isVisibleTo(&dlg));
        EXPECT_FALSE(dlg.GetDlgItem(Config::IDC_SHOW_LIGHT)->isVisibleTo(&dlg));
        EXPECT_TRUE(IsChecked(dlg, Config::IDC_SHOW_LIGHT));
        EXPECT_EQ(dlg.GetDlgItemText(Config::IDC_NEURON_RADIUS), QStringLiteral("12"));
        // Boxes that start checked are cleared here and boxes that start clear are ticked below,
        // so both directions of the write back are covered.
        for (int id : {Config::IDC_DRUGS, Config::IDC_STIM_ADD_DEL, Config::IDC_SPIKE_FREQ, Config::IDC_MANUAL_STIM,
                       Config::IDC_SHOW_ID})
            Check(dlg, id, false);
        for (int id : {Config::IDC_SHOW_GAIN, Config::IDC_LOCK_IMAGES, Config::IDC_DEFAULT_SCALES})
            Check(dlg, id, true);
        dlg.SetDlgItemText(Config::IDC_NEURON_RADIUS, QStringLiteral("30"));
        dlg.SetDlgItemText(Config::IDC_REFRESH, QStringLiteral("500"));
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    Run(ID_NET_CONFIGURE_VIEW);
    const CNetworkData& d = Data();
    // Five boxes were cleared but only three zeros stand here: the drugs box and the ID box have
    // fields of their own, compared next.
    EXPECT_EQ(std::vector<int>(std::begin(d.m_layout.m_bSections), std::end(d.m_layout.m_bSections)),
              (std::vector<int>{1, 0, 1, 1, 0, 0}));
    // The first two were cleared and the next two ticked by the script. The last three were not
    // touched and must come back as they were: annotations unlocked, light and grid on.
    EXPECT_EQ(std::tuple(d.m_layout.m_bDrugsSection, d.m_layout.m_bShowID, d.m_layout.m_bShowGain, d.m_bLockImages,
                         d.m_bLockAnnotations, d.m_layout.m_bShowLight, d.m_layout.m_bShowGrid),
              std::tuple(0, 0, 1, 1, 0, 1, 1));
    // The radius typed as 30 is kept as the drawing scale, and the refresh typed as 500 as the
    // spare time.
    EXPECT_EQ(std::tuple(d.m_layout.m_nDrawingScale, d.m_dSpareTime), std::tuple(30, 500.0));
    EXPECT_EQ(d.m_axes[2].m_dStoredTop, 0.25); // "Set as default scales"
    EXPECT_TRUE(doc.modified);
}

// The two reasons are tried one at a time. The lock is lifted before the run state changes, so the
// second refusal can come only from the paused run.
TEST_F(NetworkConfigTest, ConfigureViewIsDisabledWhileLockedOrRunning)
{
    EXPECT_TRUE(StateOf(view, ID_NET_CONFIGURE_VIEW).enabled);
    Data().m_bLockSetup = 1;
    EXPECT_FALSE(StateOf(view, ID_NET_CONFIGURE_VIEW).enabled);
    Data().m_bLockSetup = 0;
    RunState = RUN_PAUSED;
    EXPECT_FALSE(StateOf(view, ID_NET_CONFIGURE_VIEW).enabled);
}

// "Specific cx" edits the configuration's copies: they reach the network only with the
// configuration's own OK.
TEST_F(NetworkConfigTest, SpecificConnexionsReachTheNetworkOnlyWithTheConfigurationsOk)
{
    // The tables are compared with a copy taken before the dialogs, so the check of the cancelled
    // round does not depend on what the defaults are.
    std::int32_t before[4][26];
    std::memcpy(before, Data().m_layout.m_bCxVisible, sizeof before);
    // Cancel of the configuration after an OK of "Specific cx".
    ui.ScriptDialog([](CDialog& config) {
        config.ClickButton(Config::IDC_SPECIFIC_CX);
        return IDCANCEL;
    });
    // This script serves the nested dialog, which opens while the first script is still inside its
    // click on "Specific cx". Scripts are used in the order in which the dialogs open, so the
    // configuration's must be queued first.
    ui.ScriptDialog([](CDialog& hide) {
        EXPECT_EQ(hide.windowTitle(), QStringLiteral("Show/Hide Synapse Types"));
        hide.ClickButton(HideSyn::HideId(2));
        hide.ClickButton(IDOK);
        return IDOK;
    });
    Run(ID_NET_CONFIGURE_VIEW);
    EXPECT_TRUE(TablesEqual(before));
    // And with its OK.
    ui.ScriptDialog([](CDialog& config) {
        config.ClickButton(Config::IDC_SPECIFIC_CX);
        config.ClickButton(IDOK);
        return IDOK;
    });
    ui.ScriptDialog([](CDialog& hide) {
        hide.ClickButton(HideSyn::HideId(2));
        hide.ClickButton(IDOK);
        return IDOK;
    });
    Run(ID_NET_CONFIGURE_VIEW);
    // Column 2, the electrical types, is hidden for each of the 26 letters; the other two columns
    // keep their 1.
    for (int t = 0; t < 26; ++t)
        EXPECT_EQ(std::tuple(Data().m_layout.m_bCxVisible[0][t], Data().m_layout.m_bCxVisible[1][t],
                             Data().m_layout.m_bCxVisible[2][t]),
                  std::tuple(1, 1, 0))
            << t;
}

// ---- The puzzle ----

// A cancelled or wrong password opens no dialog and changes nothing.
TEST_F(NetworkConfigTest, SetPuzzleCancelledAtThePasswordGateChangesNothing)
{
    // Neither answer passes the gate; the tests below use 1 to get through.
    for (const int answer : {-1, 0}) {
        doc.passwordAnswer = answer;
        Run(ID_NET_SET_PUZZLE);
        // No script is queued here, so a dialog opened in spite of the answer would be recorded in
        // this list.
        EXPECT_TRUE(ui.dialogsShown.isEmpty()) << answer;
        // The permissions all start at 1, so a single 0 would show that something was written.
        EXPECT_TRUE(std::all_of(std::begin(Data().m_layout.m_bPuzzle), std::end(Data().m_layout.m_bPuzzle),
                                [](int p) { return p == 1; }));
        EXPECT_FALSE(doc.modified);
        EXPECT_TRUE(doc.hints.empty());
    }
}

// Ten boxes: the eight permissions, the configuration lock and "Allow full spin edit",
// which takes its program-wide switch with it on OK.
TEST_F(NetworkConfigTest, ThePuzzleShowsTenBoxesAndFullSpinEditSetsItsSwitch)
{
    doc.passwordAnswer = 1;
    // The switch belongs to the program, not to the network of this test, so its value is kept and
    // put back at the end. Otherwise later tests in the same process would inherit the flipped
    // one.
    const std::int32_t before = m_bAllowEditAllSpin;
    ui.ScriptDialog([before](CDialog& dlg) {
        const QList<QCheckBox*> boxes = dlg.findChildren<QCheckBox*>();
        // Only boxes that can be seen are counted, so hidden ones in the dialog do not disturb the
        // ten.
        EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(), [&dlg](QCheckBox* b) { return b->isVisibleTo(&dlg); }), 10);
        auto* box = GetDlgItemAs<QAbstractButton>(&dlg, IDC_NET_FULL_SPIN_EDIT);
        EXPECT_TRUE(box->isVisibleTo(&dlg));
        EXPECT_EQ(box->text(), QStringLiteral("Allow full spin edit"));
        EXPECT_EQ(box->isChecked(), before != 0);
        box->click();
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    Run(ID_NET_SET_PUZZLE);
    // One click flips whatever the box started with: a switch at 0 ends at 1, one that was set
    // ends at 0.
    EXPECT_EQ(m_bAllowEditAllSpin, before ? 0 : 1);
    // Reached even when the command fails, as the assertion inside Run leaves only Run.
    m_bAllowEditAllSpin = before;
}

// Unchecking "Allow add/del neurons" takes away the commands that add or delete neurons;
// "Lock configuration" takes away "Configure view...".
TEST_F(NetworkConfigTest, ThePuzzleSetsThePermissionsThatTheCommandsFollow)
{
    doc.passwordAnswer = 1;
    ui.ScriptDialog([](CDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Puzzle"));
        const QList<QLabel*> labels = dlg.findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QLabel* l) {
            return l->text() == QStringLiteral("Checked items may be shown, all unchecked items will be hidden.");
        }));
        // Relies on the permission ids being consecutive: each number in the range must name a
        // button, because IsChecked uses the pointer it finds without a test.
        for (int id = IDC_NET_ALLOW_ADD_DEL; id <= IDC_NET_ALLOW_ZAP; ++id)
            EXPECT_TRUE(IsChecked(dlg, id)) << id;
        // The two boxes work in opposite senses: clearing a permission takes commands away, while
        // ticking the lock does.
        Check(dlg, IDC_NET_ALLOW_ADD_DEL, false);
        Check(dlg, IDC_NET_LOCK_CONFIG, true);
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    const UINT addDel[] = {ID_NET_ADD_NEURON, ID_NET_DELETE_NEURON, ID_NET_MULTI_ADD_AUTOARRANGE,
                           ID_NET_MULTI_ADD_PLACEABLE, ID_NET_MULTI_DELETE_NEURONS};
    // The rules of the menu items; the view carries out some of these commands only in
    // other places of the editor.
    const auto enabled = [this](UINT id) { return NetworkCommandUpdate(id, Data(), NetworkCommandState{}).enabled; };
    // Without this the disabled commands after the dialog would prove nothing, as they might have
    // been disabled all along.
    for (UINT id : addDel)
        EXPECT_TRUE(enabled(id)) << id;
    Run(ID_NET_SET_PUZZLE);
    EXPECT_EQ(Data().m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowAddDel], 0);
    EXPECT_EQ(Data().m_bLockSetup, 1);
    // Two settings changed, yet the views are told once.
    EXPECT_EQ(doc.hints, std::vector<int>{HINT_VIEW_FLAGS});
    EXPECT_TRUE(doc.modified);
    for (UINT id : addDel)
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_FALSE(StateOf(view, ID_NET_ADD_NEURON).enabled);
    EXPECT_FALSE(StateOf(view, ID_NET_CONFIGURE_VIEW).enabled);
    // The puzzle command must outlast the lock it sets, as its dialog holds the box that lifts the
    // lock again.
    EXPECT_TRUE(StateOf(view, ID_NET_SET_PUZZLE).enabled);
}

// ---- Show/Hide Synapse Types ----

TEST_F(NetworkConfigTest, HideThenCancelLeavesTheTables)
{
    std::int32_t before[4][26];
    std::memcpy(before, Data().m_layout.m_bCxVisible, sizeof before);
    ui.ScriptDialog([](CDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Show/Hide Synapse Types"));
        dlg.ClickButton(HideSyn::HideId(2));
        // Type 7 stands for the column: the button has cleared the box in the dialog, so the
        // unchanged tables after Cancel are not due to a click that did nothing.
        EXPECT_FALSE(IsChecked(dlg, HideSyn::BoxId(2, 7)));
        dlg.ClickButton(IDCANCEL);
        return IDCANCEL;
    });
    // Returns false on Cancel and true on OK.
    EXPECT_FALSE(ShowHideSynapseTypes(view));
    EXPECT_TRUE(TablesEqual(before));
    EXPECT_FALSE(doc.modified);
}

// The buttons set a column or every column; a click on a box reads every box back; OK
// hands the tables over.
TEST_F(NetworkConfigTest, TheTypesChosenAreTakenOverOnOk)
{
    // One hidden type in column 1 shows that the dialog reads the table by column and then type:
    // box (1, 3) must start clear while (0, 3) stays checked.
    Data().m_layout.m_bCxVisible[1][3] = 0;
    ui.ScriptDialog([](CDialog& dlg) {
        EXPECT_FALSE(IsChecked(dlg, HideSyn::BoxId(1, 3)));
        EXPECT_TRUE(IsChecked(dlg, HideSyn::BoxId(0, 3)));
        auto& hide = static_cast<HideSyn&>(dlg);
        // The tooltip is made from both indices: column 2 is the electrical kind and type 2 the
        // letter c, counting from a = 0.
        EXPECT_EQ(hide.GetToolTip().GetToolText(dlg.GetDlgItem(HideSyn::BoxId(2, 2))),
                  QStringLiteral("Check to show connections made by electrical synapse type 'c'"));
        // Hide all and then show all leaves each entry at 1, including (1, 3), which was 0 on
        // opening. The later steps therefore start from full tables.
        dlg.ClickButton(HideSyn::IDC_HIDE_ALL);
        EXPECT_EQ(hide.m_bShow[0][0], 0);
        dlg.ClickButton(HideSyn::IDC_SHOW_ALL);
        EXPECT_EQ(hide.m_bShow[1][3], 1);
        // Column 0 is cleared and then only its last box, type z, ticked again. The click reads
        // the boxes back, so the 24 and more cleared ones must survive it as zeros.
        dlg.ClickButton(HideSyn::HideId(0));
        GetDlgItemAs<QAbstractButton>(&dlg, HideSyn::BoxId(0, 25))->click();
        EXPECT_EQ(hide.m_bShow[0][25], 1);
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    EXPECT_TRUE(ShowHideSynapseTypes(view));
    // In column 0 only t = 25 is visible. The other columns are full, including the type 3 that
    // was hidden before the dialog, because "show all" came after.
    for (int t = 0; t < 26; ++t)
        EXPECT_EQ(std::tuple(Data().m_layout.m_bCxVisible[0][t], Data().m_layout.m_bCxVisible[1][t],
                             Data().m_layout.m_bCxVisible[2][t]),
                  std::tuple(t == 25 ? 1 : 0, 1, 1))
            << t;
    EXPECT_TRUE(doc.modified);
}

} // namespace
