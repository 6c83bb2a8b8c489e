// Control ids: each window's map finds its own controls, never those of a window inside
// it, and follows controls and their containers when they are deleted or move.
#include "platform/Controls.h"
#include "platform/Dialog.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
QLineEdit* Edit(QWidget* parent, int id)
{
    auto* edit = new QLineEdit(parent);
    SetDlgCtrlID(edit, id);
    return edit;
}
} // namespace

TEST(ControlIds, FoundInTheirWindowThroughContainers)
{
    QDialog dlg;
    auto* group = new QGroupBox(QStringLiteral("Group"), &dlg);
    auto* inner = new QWidget(group);
    QLineEdit* deep = Edit(inner, 1500);
    QLineEdit* top = Edit(&dlg, 1501);
    EXPECT_EQ(GetDlgItem(&dlg, 1500), deep);
    EXPECT_EQ(GetDlgItem(&dlg, 1501), top);
    // Asked of a container, only what it holds.
    EXPECT_EQ(GetDlgItem(group, 1500), deep);
    EXPECT_EQ(GetDlgItem(group, 1501), nullptr);
    EXPECT_EQ(GetDlgItem(&dlg, 1502), nullptr);
    EXPECT_EQ(GetDlgItem(nullptr, 1500), nullptr);
}

TEST(ControlIds, NeverReachIntoAWindowInside)
{
    QDialog outer;
    QLineEdit* outerEdit = Edit(&outer, 100);
    auto* innerDialog = new QDialog(&outer); // a window of its own, though a child
    QLineEdit* innerEdit = Edit(innerDialog, 100);
    QLineEdit* innerOnly = Edit(innerDialog, 200);
    auto* form = new QWidget(&outer); // a form inside the frame, marked as a window
    MarkDlgRoot(form);
    QLineEdit* formEdit = Edit(form, 300);

    EXPECT_EQ(GetDlgItem(&outer, 100), outerEdit);
    EXPECT_EQ(GetDlgItem(&outer, 200), nullptr);
    EXPECT_EQ(GetDlgItem(&outer, 300), nullptr);
    EXPECT_EQ(GetDlgItem(innerDialog, 100), innerEdit);
    EXPECT_EQ(GetDlgItem(innerDialog, 200), innerOnly);
    EXPECT_EQ(GetDlgItem(form, 300), formEdit);
    EXPECT_FALSE(GetDlgItems(&outer).contains(innerEdit));
}

TEST(ControlIds, MarkingAFormTakesTheControlsItAlreadyHas)
{
    QDialog dlg;
    auto* form = new QWidget(&dlg);
    QLineEdit* edit = Edit(form, 400);
    ASSERT_EQ(GetDlgItem(&dlg, 400), edit);
    MarkDlgRoot(form);
    EXPECT_TRUE(IsDlgRoot(form));
    EXPECT_EQ(GetDlgItem(&dlg, 400), nullptr);
    EXPECT_EQ(GetDlgItem(form, 400), edit);
}

TEST(ControlIds, AnEmbeddedDialogKeepsItsControls)
{
    // A dialog placed in a pane is no top-level window, but stays a window for ids.
    QWidget pane;
    auto* dlg = new CDialog(600);
    Edit(dlg, 601);
    dlg->setParent(&pane);
    ASSERT_FALSE(dlg->isWindow());
    EXPECT_NE(GetDlgItem(dlg, 601), nullptr);
    EXPECT_EQ(GetDlgItem(&pane, 601), nullptr);
}

TEST(ControlIds, ADeletedControlLeavesNoEntry)
{
    QDialog dlg;
    delete Edit(&dlg, 700);
    EXPECT_EQ(GetDlgItem(&dlg, 700), nullptr);
    EXPECT_TRUE(GetDlgItems(&dlg).isEmpty());
    // A container goes with its controls.
    auto* group = new QGroupBox(&dlg);
    Edit(group, 701);
    delete group;
    EXPECT_EQ(GetDlgItem(&dlg, 701), nullptr);
    // The id is free for a new control.
    QLineEdit* again = Edit(&dlg, 700);
    EXPECT_EQ(GetDlgItem(&dlg, 700), again);
}

TEST(ControlIds, FollowControlsThatMove)
{
    QDialog a;
    QDialog b;
    QLineEdit* edit = Edit(&a, 800);
    edit->setParent(&b);
    EXPECT_EQ(GetDlgItem(&a, 800), nullptr);
    EXPECT_EQ(GetDlgItem(&b, 800), edit);

    // A container moving takes its controls along, however deep.
    auto* group = new QGroupBox(&a);
    auto* inner = new QWidget(group);
    QLineEdit* deep = Edit(inner, 801);
    group->setParent(&b);
    EXPECT_EQ(GetDlgItem(&a, 801), nullptr);
    EXPECT_EQ(GetDlgItem(&b, 801), deep);

    // Taken out of every window, a container is a window itself.
    group->setParent(nullptr);
    EXPECT_EQ(GetDlgItem(&b, 801), nullptr);
    EXPECT_EQ(GetDlgItem(group, 801), deep);
    delete group;
}

TEST(ControlIds, ControlsMadeBeforeTheirWindowAreFoundOnceInIt)
{
    // Made without a parent, then laid out in the dialog.
    QDialog dlg;
    auto* label = new QLabel(QStringLiteral("Loose"));
    SetDlgCtrlID(label, 900);
    // A group filled while it is a window of its own, then put in the dialog.
    auto* group = new QGroupBox(QStringLiteral("Group"));
    auto* groupLayout = new QHBoxLayout(group);
    auto* button = new QPushButton(QStringLiteral("Button"));
    SetDlgCtrlID(button, 901);
    groupLayout->addWidget(button);
    EXPECT_EQ(GetDlgItem(group, 901), button);

    auto* layout = new QVBoxLayout;
    layout->addWidget(label);
    layout->addWidget(group);
    dlg.setLayout(layout);
    EXPECT_EQ(GetDlgItem(&dlg, 900), label);
    EXPECT_EQ(GetDlgItem(&dlg, 901), button);
    EXPECT_EQ(GetDlgItem(group, 901), button);
}

TEST(ControlIds, ANewIdReplacesTheOld)
{
    QDialog dlg;
    QLineEdit* edit = Edit(&dlg, 1000);
    SetDlgCtrlID(edit, 1001);
    EXPECT_EQ(GetDlgItem(&dlg, 1000), nullptr);
    EXPECT_EQ(GetDlgItem(&dlg, 1001), edit);
    EXPECT_EQ(GetDlgCtrlID(edit), 1001);
}

namespace {
class RoutingDialog : public CDialog {
public:
    explicit RoutingDialog(int templateId, QWidget* parent = nullptr) : CDialog(templateId, parent)
    {
        auto* button = new QPushButton(QStringLiteral("Run"), this);
        SetDlgCtrlID(button, 1100);
        AddCommand(1100, [this] { ++runs; });
    }
    int runs = 0;
};
} // namespace

TEST(ControlIds, ADialogRoutesOnlyItsOwnButtons)
{
    RoutingDialog outer(1);
    auto* inner = new RoutingDialog(2, &outer);
    outer.InitDialog();
    inner->InitDialog();
    GetDlgItemAs<QPushButton>(inner, 1100)->click();
    EXPECT_EQ(inner->runs, 1);
    EXPECT_EQ(outer.runs, 0);
    GetDlgItemAs<QPushButton>(&outer, 1100)->click();
    EXPECT_EQ(outer.runs, 1);
    EXPECT_EQ(inner->runs, 1);
}
