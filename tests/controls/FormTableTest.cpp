// Forms built from a table of controls, and the dialogs built that way, checked control by
// control against their tables as written out here.
#include "controls/FormTable.h"
#include "controls/EditEnter.h"
#include "controls/NumericSpinCntrlDblProps.h"
#include "controls/OneValueDlgs.h"
#include "platform/Controls.h"
#include "platform/ScriptedUi.h"
#include "tooltip/RichToolTip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Builds forms from constant tables and compares the resulting controls with what the tables say.
// Rows with a cell go into a grid, which BuildForm returns, rows marked kButtonRow go into a line
// of buttons beneath it, and rows with a rectangle are placed directly without a layout. Tooltips
// are added in a separate step that finds the finished controls by id. The last tests apply the
// same idea to real dialogs, checking ids, texts and tooltips against lists written out here.
constexpr FormControl kEveryKind[] = {
    {.id = 10, .kind = FormKind::Static, .text = "Caption \xc2\xb5V", .cell = {0, 0}},
    {.id = 11, .kind = FormKind::Edit, .text = "initial", .tooltip = "Plain edit", .cell = {0, 1}, .minWidth = 50},
    {.id = 12, .kind = FormKind::EnterEdit, .tooltip = "Enter edit", .cell = {1, 1}},
    {.id = 13, .kind = FormKind::Check, .text = "&Check", .cell = {2, 0}},
    {.id = 14, .kind = FormKind::Radio, .text = "Radio", .cell = {2, 1}},
    {.id = 15, .kind = FormKind::Combo, .cell = {3, 0}},
    {.id = 16, .kind = FormKind::List, .cell = {3, 1}},
    {.kind = FormKind::Static, .text = "No id", .cell = {4, 0, 1, 2}},
    {.id = 17, .kind = FormKind::Button, .text = "Apply", .tooltip = "Apply now", .cell = kButtonRow},
    {.id = 18, .kind = FormKind::DefaultButton, .text = "OK", .cell = kButtonRow},
};
// Uniqueness is checked while compiling, so a repeated id in this table stops the build. The
// static without an id does not count.
static_assert(HasUniqueIds(kEveryKind));

// The two rows without an id may repeat; it is the id 5, used by a static and an edit, that makes
// the check fail.
constexpr FormControl kRepeated[] = {
    {.id = 5, .kind = FormKind::Static},
    {.kind = FormKind::Static},
    {.kind = FormKind::Static},
    {.id = 5, .kind = FormKind::Edit},
};
static_assert(!HasUniqueIds(kRepeated));

// These rows have rectangles in dialog units, given as x, y, width and height, and no cells.
constexpr FormControl kPlaced[] = {
    {.id = 20, .kind = FormKind::Group, .text = "Group", .rect = {4, 2, 100, 40}},
    {.id = 21, .kind = FormKind::Edit, .rect = {10, 14, 40, 12}},
};

// Gives null both when the form has no control with this id and when the control is of another
// type, so one check covers presence and kind.
template <class T> T* As(QWidget& form, int id)
{
    return dynamic_cast<T*>(GetDlgItem(&form, id));
}

} // namespace

TEST(FormTable, MakesEachKindWithItsIdAndText)
{
    QWidget form;
    QGridLayout* grid = BuildForm(&form, kEveryKind);
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(As<QLabel>(form, 10), nullptr);
    // Table texts are UTF-8: the bytes c2 b5 become the single character U+00B5.
    EXPECT_EQ(As<QLabel>(form, 10)->text(), QString::fromUtf8("Caption \u00b5V"));
    ASSERT_NE(As<QLineEdit>(form, 11), nullptr);
    EXPECT_EQ(As<QLineEdit>(form, 11)->text(), QStringLiteral("initial"));
    // minWidth is in dialog units too, so it is converted before it is compared with the width in
    // pixels.
    EXPECT_EQ(As<QLineEdit>(form, 11)->minimumWidth(), DluToPixelsX(50));
    EXPECT_NE(As<CEditEnter>(form, 12), nullptr);
    EXPECT_EQ(As<CEditEnter>(form, 11), nullptr); // a plain edit is no Enter edit
    ASSERT_NE(As<QCheckBox>(form, 13), nullptr);
    EXPECT_EQ(As<QCheckBox>(form, 13)->text(), QStringLiteral("&Check"));
    EXPECT_NE(As<QRadioButton>(form, 14), nullptr);
    EXPECT_NE(As<QComboBox>(form, 15), nullptr);
    EXPECT_NE(As<QListWidget>(form, 16), nullptr);
    ASSERT_NE(As<QPushButton>(form, 17), nullptr);
    EXPECT_FALSE(As<QPushButton>(form, 17)->isDefault());
    ASSERT_NE(As<QPushButton>(form, 18), nullptr);
    EXPECT_TRUE(As<QPushButton>(form, 18)->isDefault());

    // The grid holds the cells; the static without id spans both columns of row 4.
    auto* loose = qobject_cast<QLabel*>(grid->itemAtPosition(4, 1)->widget());
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->text(), QStringLiteral("No id"));
    // A control without an id in its row reports id 0.
    EXPECT_EQ(GetDlgCtrlID(loose), 0);
    EXPECT_EQ(grid->itemAtPosition(3, 1)->widget(), GetDlgItem(&form, 16));

    // The buttons sit under the grid, in table order, at the right.
    form.show();
    // Positions mean something only after the layout has run, so the form is shown and sized
    // before the coordinates are compared.
    form.adjustSize();
    QWidget* apply = GetDlgItem(&form, 17);
    QWidget* ok = GetDlgItem(&form, 18);
    EXPECT_LT(apply->x(), ok->x());
    EXPECT_GT(apply->y(), loose->y());
    // The right edges may differ by one pixel.
    EXPECT_GE(ok->geometry().right(), GetDlgItem(&form, 16)->geometry().right() - 1);
}

TEST(FormTable, PlacesRectanglesInDialogUnits)
{
    QWidget form;
    // Null means that no grid was made, as the rows place themselves.
    EXPECT_EQ(BuildForm(&form, kPlaced), nullptr);
    EXPECT_EQ(form.layout(), nullptr);
    // 4 dialog units across are 8 pixels, 8 down are 16.
    EXPECT_EQ(GetDlgItem(&form, 20)->geometry(), QRect(8, 4, 200, 80));
    // Each unit is two pixels both ways: 10, 14, 40, 12 becomes 20, 28, 80, 24.
    EXPECT_EQ(GetDlgItem(&form, 21)->geometry(), QRect(20, 28, 80, 24));
}

TEST(FormTable, TooltipsForTheRowsThatHaveOne)
{
    QWidget form;
    // The controls must exist before the tooltips are added, since each tooltip is attached to a
    // control looked up by its id.
    BuildForm(&form, kEveryKind);
    CRichToolTip tips;
    tips.Create(&form);
    AddFormTooltips(tips, &form, kEveryKind);
    EXPECT_EQ(tips.GetToolText(GetDlgItem(&form, 11)), QStringLiteral("Plain edit"));
    EXPECT_EQ(tips.GetToolText(GetDlgItem(&form, 12)), QStringLiteral("Enter edit"));
    EXPECT_EQ(tips.GetToolText(GetDlgItem(&form, 17)), QStringLiteral("Apply now"));
    // The check box row has no tooltip, so asking for one gives an empty string.
    EXPECT_EQ(tips.GetToolText(GetDlgItem(&form, 13)), QString());
}

namespace {
// One control of a dialog as its description gives it; text and tooltip empty for none.
struct Expected {
    int id;
    const char* text;
    const char* tooltip;
};

// Looks up each listed control by id and compares its text and tooltip. Controls of the dialog
// that are not listed are not reported, so a list may cover just a part of it.
void ExpectControls(CExTooltipDialog& dlg, std::initializer_list<Expected> controls)
{
    for (const Expected& c : controls) {
        SCOPED_TRACE(c.id);
        QWidget* control = dlg.GetDlgItem(c.id);
        // A missing control ends this helper at once, leaving the rest of the list unchecked, but
        // the calling test goes on.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(dlg.GetDlgItemText(c.id), QString::fromUtf8(c.text));
        EXPECT_EQ(dlg.GetToolTip().GetToolText(control), QString::fromUtf8(c.tooltip));
    }
}
} // namespace

TEST(FormTable, SpinControlPropertiesKeepsEveryIdTextAndTooltip)
{
    ScriptedUi ui;
    CNumericSpinCntrlDblProps dlg;
    // The format is set before InitDialog, which fills the edits from the members; control 1444 is
    // then expected to show it.
    dlg.m_strFormat = QStringLiteral("%lf");
    dlg.InitDialog();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Spin Control Properties"));
    // The comparison is exact, down to the blank at the end of the tooltip for 1442.
    ExpectControls(dlg, {
                            {1, "OK", "Apply changes and close dialog"},
                            {2, "Cancel", "Abandon changes and close dialog"},
                            {1441, "1", "Value step for each click of spin button"},
                            {1442, "0", "Maximum allowed value "},
                            {1443, "0", "Minimum allowed value"},
                            {1444, "%lf", "Display format: C-code standard"},
                            {1445, "5", "Accelerated steps if spin button held down"},
                            {1446, "5", "Delay before switching to accelerated steps"},
                            {1179, "Advanced", ""},
                            {1731, "Delta", ""},
                            {1732, "Max", ""},
                            {1733, "Min", ""},
                            {1734, "Format", ""},
                            {1735, "Acceleration", ""},
                            {1736, "delta (int)", ""},
                            {1737, "after sec", ""},
                        });
    // The texts cannot tell what kind of control holds them, so the Enter-aware edit and the check
    // box are checked by type.
    EXPECT_NE(dynamic_cast<CEditEnter*>(dlg.GetDlgItem(1441)), nullptr);
    EXPECT_NE(dynamic_cast<QCheckBox*>(dlg.GetDlgItem(1179)), nullptr);
}

TEST(FormTable, OneValueDialogsKeepTheirIdsTextsAndTooltips)
{
    ScriptedUi ui;
    CSettlingTime settling;
    // InitDialog creates and fills the controls without running the dialog, so no scripted answer
    // is needed.
    settling.InitDialog();
    EXPECT_EQ(settling.windowTitle(), QStringLiteral("Settling Time"));
    ExpectControls(settling, {{2063, "Settling time (ms)", ""},
                              {1879, "0",
                               "Run simulation for set time to allow it to stabilize before starting the "
                               "recording clock"},
                              {1, "OK", ""},
                              {2, "Cancel", ""}});
    CIntegStep step;
    step.InitDialog();
    EXPECT_EQ(step.windowTitle(), QStringLiteral("Integration"));
    ExpectControls(step, {{1017, "0.01", "Sets the integration time step. Smaller means more accurate but slower."}});
    QStringList statics;
    // The captions are searched for by text among all labels of the dialog, whatever their ids.
    for (QLabel* label : step.findChildren<QLabel*>())
        statics << label->text();
    EXPECT_TRUE(statics.contains(QStringLiteral("Integration time step (ms)")));
    EXPECT_TRUE(statics.contains(QStringLiteral("(only editable with cleared screen)")));
    CSampleRate rate;
    rate.InitDialog();
    EXPECT_EQ(rate.windowTitle(), QStringLiteral("Sample rate"));
    // The line break in this tooltip is a carriage return and a line feed, and both must come
    // through unchanged.
    ExpectControls(rate, {{1118, "10",
                           "Set the simulated experimental sample rate.\r\nOnly affects state display "
                           "speed and export to Vantrell."}});
}
