// The view side of the model kit: the setup view's edits bound to a parameter table, and
// the flags dialog built from a form table and flag rows. Driven as a user drives them.
#include "ViewTestSupport.h"

#include "controls/ControlMessages.h"
#include "controls/NumericEditWithSpin.h"
#include "modelbase/ParamTable.h"
#include "platform/Controls.h"
#include "platform/Messages.h"
#include "tests/WidgetDriving.h"
#include "tooltip/RichToolTip.h"
#include "views/FlagsDialog.h"
#include "views/ParamEdits.h"

#include <QCheckBox>
#include <QRadioButton>

using namespace viewtest;

namespace {

// Both tables below reach into this struct through its members, so they hold no object of their
// own and one table can serve several models. The tests count on the starting values: gain 2.5,
// share 0.25, count 3, and the show, puzzle and trace flags set.
struct Model {
    double m_dGain = 2.5;
    double m_dShare = 0.25; // shown in percent
    std::int32_t m_nCount = 3;
    CNumericSpinProps m_records[2];
    CNumericSpinPropsInt m_countRecord;
    std::int32_t m_bShowGain = 1;
    std::int32_t m_bPuzzle[2] = {1, 1};
    std::int32_t m_bTraces[3] = {1, 1, 1};
    std::int32_t m_nMode = 0;
};

// Step, minimum and maximum are in the units the edit shows. With scale 100, the share's step of 5
// changes the field by 0.05, and its limit of 100 stands for a field value of 1. The count row
// binds an integer field instead, and names no puzzle flag, view flag or tooltip, so those
// features have nothing to act on there.
const ParamRow<Model> kRows[] = {
    {.name = "gain",
     .edit = 100,
     .spin = 200,
     .value = FieldOf<&Model::m_dGain>,
     .record = ElementOf<&Model::m_records, 0>,
     .step = 0.5,
     .minimum = 0,
     .maximum = 10,
     .puzzle = ElementOf<&Model::m_bPuzzle, 0>,
     .view = FieldOf<&Model::m_bShowGain>,
     .tooltip = "The gain"},
    {.name = "share",
     .edit = 101,
     .spin = 201,
     .value = FieldOf<&Model::m_dShare>,
     .record = ElementOf<&Model::m_records, 1>,
     .step = 5,
     .minimum = 0,
     .maximum = 100,
     .puzzle = ElementOf<&Model::m_bPuzzle, 1>,
     .tooltip = "The share",
     .scale = 100},
    {.name = "count",
     .edit = 102,
     .spin = 202,
     .intValue = FieldOf<&Model::m_nCount>,
     .intRecord = FieldOf<&Model::m_countRecord>,
     .minimum = 1,
     .maximum = 9,
     .format = "%d"},
};

// A setup view in miniature: it hands its edits' changes to the binding, as the views do.
class KitView : public QWidget, public CMessageTarget {
public:
    KitView()
    {
        // The edits must exist before the loop below can look them up by id and place them.
        edits.Create(this, kRows);
        resize(300, 200);
        int y = 0;
        // The offset grows before it is used, so the edits land at y 30, 60 and 90, inside the
        // height of 200.
        for (const auto& row : kRows)
            edits.Edit(row.edit)->move(10, y += 30);
    }
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM) override
    {
        // The message carries the id of the changed edit in wParam, and the binding uses that id
        // to find the row whose field takes the value.
        if (message == WM_NUMERIC_CHANGED) {
            edits.OnValueChanged(int(wParam));
            ++changes;
        }
        return 0;
    }
    CNumericEditWithSpin* Edit(int id) { return edits.Edit(id); }

    CParamEdits edits;
    int changes = 0;
};

class ParamEditsTest : public BaseTest {
protected:
    ParamEditsTest()
    {
        // Each data object gets its spin defaults before it is bound; the test that binds a second
        // model keeps the same order.
        SetSpinDefaults(kRows, model);
        view.edits.Bind(kRows, model);
        // Qt reports a child as visible only while its parents are shown, so the visibility checks
        // need the view on screen first.
        ShowActive(&view);
    }
    // Declared before the view, so it is destroyed after it and outlives the edits bound to it.
    Model model;
    KitView view;
};

TEST_F(ParamEditsTest, EachEditShowsAndTakesItsRowsField)
{
    EXPECT_EQ(view.Edit(100)->text(), QStringLiteral("2.5"));
    EXPECT_EQ(view.Edit(101)->text(), QStringLiteral("25"));
    EXPECT_EQ(view.Edit(102)->text(), QStringLiteral("3"));
    TypeAndLeave(view.Edit(100), QStringLiteral("7"));
    TypeAndLeave(view.Edit(102), QStringLiteral("8"));
    EXPECT_EQ(model.m_dGain, 7.0);
    EXPECT_EQ(model.m_nCount, 8);
    // One message for each edit that was changed and left.
    EXPECT_EQ(view.changes, 2);
    // The binding answers to the edit's id, not to the id of its spin.
    EXPECT_FALSE(view.edits.Owns(200));
    EXPECT_TRUE(view.edits.Owns(102));
}

TEST_F(ParamEditsTest, AScaledValueIsTypedAndLimitedInTheUnitsShown)
{
    TypeAndLeave(view.Edit(101), QStringLiteral("40"));
    EXPECT_EQ(model.m_dShare, 0.4);
    // One click adds the step in shown units, 40 to 45, which is stored as 0.45.
    view.Edit(101)->GetSpin()->ClickUp();
    EXPECT_EQ(model.m_dShare, 0.45);
    // The message has to be announced before the edit that provokes it. 120 is above the shown
    // maximum of 100, so the field keeps 0.45.
    ui.ExpectMessage(QStringLiteral("Please enter a number between 0 and 100."));
    TypeAndLeave(view.Edit(101), QStringLiteral("120"));
    EXPECT_EQ(model.m_dShare, 0.45);
    // A field changed behind the view shows at the next refresh.
    model.m_dShare = 0.05;
    view.edits.Refresh();
    EXPECT_EQ(view.Edit(101)->text(), QStringLiteral("5"));
}

TEST_F(ParamEditsTest, ANewDataObjectIsFollowed)
{
    Model other;
    other.m_dGain = 4;
    SetSpinDefaults(kRows, other);
    view.edits.Bind(kRows, other);
    // Binding alone brings the new object's value into the edit; no refresh is called.
    EXPECT_EQ(view.Edit(100)->text(), QStringLiteral("4"));
    TypeAndLeave(view.Edit(100), QStringLiteral("6"));
    TypeAndLeave(view.Edit(101), QStringLiteral("10"));
    EXPECT_EQ(other.m_dGain, 6.0);
    EXPECT_EQ(other.m_dShare, 0.1);
    // The first model keeps its starting values, which shows that edits after the second Bind no
    // longer reach it.
    EXPECT_EQ(model.m_dGain, 2.5);
    EXPECT_EQ(model.m_dShare, 0.25);
}

TEST_F(ParamEditsTest, ThePuzzleBlanksValuesAndTheViewFlagHidesEdits)
{
    // Index 1 is the share's puzzle flag, and zero blanks the value. The view flag cleared next
    // belongs to the gain, so each effect is seen on a different edit.
    model.m_bPuzzle[1] = 0;
    model.m_bShowGain = 0;
    view.edits.ApplyPuzzle();
    view.edits.ApplyView();
    EXPECT_FALSE(view.Edit(100)->isVisible());
    EXPECT_TRUE(view.Edit(101)->isVisible());
    EXPECT_EQ(view.Edit(101)->text(), QString());
    EXPECT_FALSE(view.Edit(101)->isEnabled());
    EXPECT_FALSE(view.Edit(101)->GetSpin()->isEnabled());
    // The count row has no puzzle flag, so blanking passes it by.
    EXPECT_TRUE(view.Edit(102)->isEnabled());
    // Still in use, and shown again with its present value.
    model.m_dShare = 0.3;
    // A refresh must not reveal a value that the puzzle hides, even when the field has changed.
    view.edits.Refresh();
    EXPECT_EQ(view.Edit(101)->text(), QString());
    model.m_bPuzzle[1] = 1;
    model.m_bShowGain = 1;
    view.edits.ApplyPuzzle();
    view.edits.ApplyView();
    // ApplyPuzzle reads the field afresh: 0.3 set while blanked appears as 30.
    EXPECT_EQ(view.Edit(101)->text(), QStringLiteral("30"));
    EXPECT_TRUE(view.Edit(101)->isEnabled());
    EXPECT_TRUE(view.Edit(100)->isVisible());
}

TEST_F(ParamEditsTest, EachEditCarriesItsRowsTooltip)
{
    CRichToolTip tips;
    tips.Create(&view);
    view.edits.AddTooltips(tips);
    EXPECT_EQ(tips.GetToolText(view.Edit(100)), QStringLiteral("The gain"));
    EXPECT_EQ(tips.GetToolText(view.Edit(101)), QStringLiteral("The share"));
}

// ---- The flags dialog ----

enum { IDC_SHOW_GAIN = 300, IDC_PUZZLE_GAIN, IDC_TRACES, IDC_OWN, IDC_MODE_A, IDC_MODE_B };

// Each rectangle is left, top, width, height: Cancel starts at 50 and is 40 wide. The two radio
// ids follow each other, which lets one flag row cover both.
constexpr FormControl kForm[] = {
    {.id = IDC_SHOW_GAIN, .kind = FormKind::Check, .text = "Gain", .tooltip = "Show the gain", .rect = {4, 4, 80, 10}},
    {.id = IDC_PUZZLE_GAIN, .kind = FormKind::Check, .text = "Puzzle", .rect = {4, 16, 80, 10}},
    {.id = IDC_TRACES, .kind = FormKind::Check, .text = "Traces", .rect = {4, 28, 80, 10}},
    {.id = IDC_OWN, .kind = FormKind::Check, .text = "Own", .rect = {4, 40, 80, 10}},
    {.id = IDC_MODE_A, .kind = FormKind::Radio, .text = "A", .rect = {4, 52, 80, 10}},
    {.id = IDC_MODE_B, .kind = FormKind::Radio, .text = "B", .rect = {4, 64, 80, 10}},
    {.id = IDOK, .kind = FormKind::DefaultButton, .text = "OK", .rect = {4, 80, 40, 14}},
    {.id = IDCANCEL, .kind = FormKind::Button, .text = "Cancel", .rect = {50, 80, 40, 14}},
};

// The traces box stands for three flags in a row, starting at element 0. The own box has no flag,
// so it starts from its initial value and is read from the dialog. The radio row names the first
// button, and the field holds the offset from it: 0 is A, 1 is B.
const FlagRow<Model> kFlags[] = {
    {.check = IDC_SHOW_GAIN, .flag = FieldOf<&Model::m_bShowGain>},
    {.check = IDC_PUZZLE_GAIN, .flag = ElementOf<&Model::m_bPuzzle, 0>},
    {.check = IDC_TRACES, .flag = ElementOf<&Model::m_bTraces, 0>, .count = 3},
    {.check = IDC_OWN, .initial = 1},
    {.check = IDC_MODE_A, .flag = FieldOf<&Model::m_nMode>, .radio = true},
};

class FlagsDialogTest : public BaseTest {
protected:
    FlagsDialogTest() : doc(std::make_unique<CAxonettaData>()) {}
    // Runs the dialog with a script that changes its boxes and presses the button.
    bool Run(std::function<void(CFlagsDialog&)> change, int button, int* own = nullptr)
    {
        CFlagsDialog dlg(9100, QStringLiteral("Flags"), kForm, 100, 100);
        dlg.SetFlags(kFlags, model);
        // The script must be in place before the dialog runs, since it supplies the input that
        // ends it.
        ui.ScriptDialog([&](CDialog& d) {
            change(static_cast<CFlagsDialog&>(d));
            d.ClickButton(button);
            return button;
        });
        const bool ok = RunFlagsDialog(dlg, &doc);
        // No model field holds this box, so its state is taken from the dialog object after it has
        // closed.
        if (own)
            *own = dlg.Value(IDC_OWN);
        return ok;
    }
    static QCheckBox* Box(CDialog& dlg, int id) { return GetDlgItemAs<QCheckBox>(&dlg, id); }

    Model model;
    TestDocument doc;
};

TEST_F(FlagsDialogTest, TheBoxesStartFromTheFlagsAndOnlyOKWritesThemBack)
{
    model.m_bPuzzle[0] = 0;
    model.m_bTraces[0] = 0;
    model.m_nMode = 1;
    // This runs in both passes, so its opening checks also prove that the cancelled pass left the
    // flags as they were.
    const auto change = [](CFlagsDialog& dlg) {
        EXPECT_TRUE(Box(dlg, IDC_SHOW_GAIN)->isChecked());
        EXPECT_FALSE(Box(dlg, IDC_PUZZLE_GAIN)->isChecked());
        EXPECT_FALSE(Box(dlg, IDC_TRACES)->isChecked());
        EXPECT_TRUE(Box(dlg, IDC_OWN)->isChecked());
        EXPECT_TRUE(GetDlgItemAs<QRadioButton>(&dlg, IDC_MODE_B)->isChecked());
        EXPECT_EQ(dlg.GetToolTip().GetToolText(Box(dlg, IDC_SHOW_GAIN)), QStringLiteral("Show the gain"));
        Box(dlg, IDC_SHOW_GAIN)->setChecked(false);
        Box(dlg, IDC_TRACES)->setChecked(true);
        Box(dlg, IDC_OWN)->setChecked(false);
        GetDlgItemAs<QRadioButton>(&dlg, IDC_MODE_A)->setChecked(true);
    };
    EXPECT_FALSE(Run(change, IDCANCEL));
    EXPECT_EQ(model.m_bShowGain, 1);
    EXPECT_EQ(model.m_bTraces[2], 1);
    EXPECT_EQ(model.m_nMode, 1);
    EXPECT_FALSE(doc.modified);
    EXPECT_TRUE(doc.hints.empty());

    // Starts at a value no box gives, so the 0 checked below must come from the dialog.
    int own = -1;
    EXPECT_TRUE(Run(change, IDOK, &own));
    EXPECT_EQ(model.m_bShowGain, 0);
    EXPECT_EQ(model.m_bPuzzle[0], 0);
    // One box, three flags.
    EXPECT_EQ(std::vector<std::int32_t>(std::begin(model.m_bTraces), std::end(model.m_bTraces)),
              std::vector<std::int32_t>(3, 1));
    EXPECT_EQ(model.m_nMode, 0);
    EXPECT_EQ(own, 0);
    EXPECT_TRUE(doc.modified);
    // Two runs but a single hint: the cancelled one sent none.
    EXPECT_EQ(doc.hints, std::vector<int>{HINT_VIEW_FLAGS});
}

} // namespace
