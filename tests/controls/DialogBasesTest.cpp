// The dialog bases: minimum size, scrolling and the shrunk form.
#include "controls/ExTooltipDialog.h"
#include "controls/FixMinSizeDlg.h"
#include "controls/RunLock.h"
#include "controls/ScrollableDlg.h"
#include "controls/ShrinkingDlg.h"
#include "platform/Controls.h"
#include "platform/ScriptedUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

TEST(FixMinSizeDlg, OpeningSizeIsTheLeast)
{
    CFixMinSizeDlg dlg(100);
    dlg.resize(400, 300);
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(dlg.minimumSize(), QSize(400, 300));
    dlg.show();
    dlg.resize(300, 200);
    EXPECT_EQ(dlg.size(), QSize(400, 300));
    dlg.resize(640, 480);
    EXPECT_EQ(dlg.size(), QSize(640, 480));
    // The size box sits in the corner.
    auto* box = dynamic_cast<QSizeGrip*>(dlg.GetDlgItem(CFixMinSizeDlg::IDC_SIZEBOX));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->geometry().bottomRight(), QPoint(639, 479));
}

namespace {
// Content of 300 by 600 pixels with a button at its foot.
class TallDialog : public CScrollableDlg {
public:
    TallDialog() : CScrollableDlg(101)
    {
        foot = new QPushButton(QStringLiteral("Foot"), this);
        foot->setGeometry(10, 560, 100, 30);
    }
    bool OnInitDialog() override
    {
        CScrollableDlg::OnInitDialog();
        InitScrolling();
        return true;
    }
    QPushButton* foot;
};
} // namespace

TEST(ScrollableDlg, ScrollsContentWhenMadeSmaller)
{
    TallDialog dlg;
    dlg.resize(300, 600);
    dlg.InitDialog();
    dlg.show();
    const QSize full = dlg.size();
    EXPECT_EQ(dlg.maximumSize(), full);
    EXPECT_EQ(dlg.ClientSize(), QSize(300, 600));
    EXPECT_FALSE(dlg.VertBar()->isEnabled());
    EXPECT_TRUE(dlg.VertBar()->isVisible());

    dlg.resize(full.width(), full.height() - 300);
    EXPECT_TRUE(dlg.VertBar()->isEnabled());
    EXPECT_EQ(dlg.m_nVertPage, dlg.ClientSize().height());
    EXPECT_EQ(dlg.VertBar()->pageStep(), dlg.ClientSize().height());
    EXPECT_EQ(dlg.VertBar()->maximum(), 600 - dlg.m_nVertPage);
    EXPECT_FALSE(dlg.HorzBar()->isEnabled());

    dlg.VertBar()->setValue(120);
    EXPECT_EQ(dlg.m_nVertPos, 120);
    EXPECT_EQ(dlg.foot->y(), 560 - 120);
    dlg.ScrollVert(10000); // no further than the content
    EXPECT_EQ(dlg.m_nVertPos, 600 - dlg.m_nVertPage);

    dlg.resize(full);
    EXPECT_EQ(dlg.m_nVertPos, 0);
    EXPECT_EQ(dlg.m_nVertPage, 0);
    EXPECT_FALSE(dlg.VertBar()->isEnabled());
    EXPECT_EQ(dlg.foot->y(), 560);
}

TEST(ScrollableDlg, WheelScrollsByLines)
{
    TallDialog dlg;
    dlg.resize(300, 600);
    dlg.InitDialog();
    dlg.show();
    // Four notches at three lines a notch: 12 lines, so 12 / 3 = 4 line scrolls.
    EXPECT_EQ(dlg.WheelPixels(-480, 3), 4 * 60);
    EXPECT_EQ(dlg.WheelPixels(-120, 3), 60);  // below 6 lines: one line
    EXPECT_EQ(dlg.WheelPixels(240, 3), -120); // 6 lines: two, upwards

    // Not scrollable yet: the wheel is left to others.
    QWheelEvent idle(QPointF(50, 50), dlg.mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -480), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&dlg, &idle);
    EXPECT_FALSE(idle.isAccepted());

    dlg.resize(dlg.width(), 300);
    const int oldLines = QApplication::wheelScrollLines();
    QApplication::setWheelScrollLines(3);
    QWheelEvent wheel(QPointF(50, 50), dlg.mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -480), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&dlg, &wheel);
    QApplication::setWheelScrollLines(oldLines);
    EXPECT_EQ(dlg.m_nVertPos, 240);
    EXPECT_EQ(dlg.foot->y(), 560 - 240);
}

namespace {
// A marker region of 200 by 100 at the corner, with the expand box inside it.
class PropsDialog : public CShrinkingDlg {
public:
    PropsDialog() : CShrinkingDlg(102)
    {
        auto* marker = new QGroupBox(this);
        SetDlgCtrlID(marker, IDC_MARKER);
        marker->setGeometry(0, 0, 200, 100);
        auto* expand = new QCheckBox(QStringLiteral("More"), this);
        SetDlgCtrlID(expand, IDC_EXPANDED);
        expand->setGeometry(10, 10, 80, 20);
        below = new QLineEdit(this);
        below->setGeometry(10, 150, 100, 24);
        straddling = new QLineEdit(this);
        straddling->setGeometry(10, 90, 100, 24);
        right = new QPushButton(QStringLiteral("Right"), this);
        right->setGeometry(250, 10, 80, 24);
        resize(400, 300);
    }
    int OnExpandChanged() override
    {
        ++changes;
        return changes;
    }
    QLineEdit* below;
    QLineEdit* straddling;
    QPushButton* right;
    int changes = 0;
};
} // namespace

TEST(ShrinkingDlg, ShowsTheFullOrTheMarkedForm)
{
    ScriptedUi ui;
    PropsDialog dlg;
    dlg.InitDialog();
    dlg.show();
    EXPECT_EQ(dlg.changes, 1);
    EXPECT_EQ(dlg.size(), QSize(400, 300));

    dlg.ClickButton(CShrinkingDlg::IDC_EXPANDED);
    EXPECT_EQ(dlg.m_bExpanded, 0);
    EXPECT_EQ(dlg.size(), QSize(200, 105));
    EXPECT_FALSE(dlg.below->isEnabled());
    EXPECT_FALSE(dlg.right->isEnabled());
    EXPECT_TRUE(dlg.straddling->isEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(CShrinkingDlg::IDC_EXPANDED)->isEnabled());
    EXPECT_EQ(dlg.changes, 2);

    QTest::keyClick(dlg.straddling, Qt::Key_Escape);
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.HasEnded());
    EXPECT_TRUE(dlg.isVisible());

    EXPECT_EQ(dlg.SetExpanded(1), 3);
    EXPECT_EQ(dlg.size(), QSize(400, 300));
    EXPECT_TRUE(dlg.below->isEnabled());
    EXPECT_TRUE(dynamic_cast<QCheckBox*>(dlg.GetDlgItem(CShrinkingDlg::IDC_EXPANDED))->isChecked());
}

// A run locks the shrunk dialog: its entries grey, its Cancel (inside a box) and the
// window opened from it keep their ways out, and Escape closes it as Cancel does.
// Unlocked, exactly the controls the lock greyed take input again: those the shrunk form
// had disabled stay disabled.
TEST(RunLock, GreysAllButTheWaysOutAndGivesBackOnlyWhatItGreyed)
{
    ScriptedUi ui;
    PropsDialog dlg;
    auto* box = new QGroupBox(&dlg);
    box->setGeometry(100, 10, 95, 60); // inside the shrunk form
    auto* cancel = NewControl<QPushButton>(box, IDCANCEL, QStringLiteral("Cancel"));
    auto* boxEdit = new QLineEdit(box);
    auto* child = new CShrinkingDlg(103, &dlg);
    auto* childEdit = new QLineEdit(child);
    auto* childClose = new QPushButton(QStringLiteral("Close"), child);
    MarkAsWayOut(*childClose);
    dlg.InitDialog();
    dlg.show();
    dlg.ClickButton(CShrinkingDlg::IDC_EXPANDED); // shrunk: "below" and "Right" disabled
    ASSERT_FALSE(dlg.below->isEnabled());

    LockForRun(dlg, true);
    EXPECT_TRUE(IsLockedForRun(dlg));
    EXPECT_TRUE(IsLockedForRun(*child));
    for (QWidget* greyed : std::vector<QWidget*>{dlg.straddling, boxEdit, childEdit, dlg.below, dlg.right})
        EXPECT_FALSE(greyed->isEnabled());
    for (QWidget* wayOut : std::vector<QWidget*>{&dlg, cancel, child, childClose})
        EXPECT_TRUE(wayOut->isEnabled());

    LockForRun(dlg, false);
    EXPECT_FALSE(IsLockedForRun(dlg));
    EXPECT_FALSE(IsLockedForRun(*child));
    for (QWidget* again : std::vector<QWidget*>{dlg.straddling, boxEdit, childEdit})
        EXPECT_TRUE(again->isEnabled());
    EXPECT_FALSE(dlg.below->isEnabled());
    EXPECT_FALSE(dlg.right->isEnabled());

    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.HasEnded()) << "unlocked, Escape stays ignored";
    LockForRun(dlg, true);
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.HasEnded());
    EXPECT_EQ(dlg.EndCode(), IDCANCEL);
}

namespace {
// Watches its edit itself, as a dialog that checks what the user leaves does.
class WatchingDialog : public CExTooltipDialog {
public:
    WatchingDialog() : CExTooltipDialog(103)
    {
        edit = new QLineEdit(this);
        edit->installEventFilter(this);
    }
    bool PreTranslateMessage(QObject* watched, QEvent* event) override
    {
        if (watched == edit && event->type() == QEvent::FocusOut)
            ++hooked;
        return CExTooltipDialog::PreTranslateMessage(watched, event);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == edit && event->type() == QEvent::FocusOut)
            ++filtered;
        return CExTooltipDialog::eventFilter(watched, event);
    }
    QLineEdit* edit;
    int hooked = 0;
    int filtered = 0;
};
} // namespace

TEST(ExTooltipDialog, ControlEventsReachTheHookAndTheDialogsOwnFilterOnce)
{
    WatchingDialog dlg;
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(dlg.edit, &out);
    EXPECT_EQ(dlg.hooked, 1);
    EXPECT_EQ(dlg.filtered, 1);
}

namespace {
// Records the widgets whose user events reached the hook, and the key presses it saw.
class RecordingDialog : public CExTooltipDialog {
public:
    RecordingDialog() : CExTooltipDialog(104) {}
    bool PreTranslateMessage(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::User)
            seen.push_back(watched);
        if (event->type() == QEvent::KeyPress)
            ++keys;
        return CExTooltipDialog::PreTranslateMessage(watched, event);
    }
    std::vector<QObject*> seen;
    int keys = 0;
};

// Swallows every key press of the widget it watches.
class KeySwallower : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::KeyPress; }
};
} // namespace

TEST(ExTooltipDialog, TheHookSeesTheDialogsOwnWidgetsOnly)
{
    RecordingDialog dlg;
    auto* direct = new QLineEdit(&dlg);
    auto* group = new QGroupBox(&dlg);
    auto* nested = new QLineEdit(group); // below a child that was already in place
    auto* built = new QWidget;           // a part built apart, then moved in
    auto* builtChild = new QLineEdit(built);
    built->setParent(&dlg);
    QWidget otherWindow;
    auto* otherControl = new QLineEdit(&otherWindow);
    QDialog ownedWindow(&dlg); // a window of its own, though the dialog owns it
    auto* ownedControl = new QLineEdit(&ownedWindow);

    for (QObject* receiver : std::initializer_list<QObject*>{&dlg, direct, group, nested, built, builtChild,
                                                             &otherWindow, otherControl, &ownedWindow, ownedControl}) {
        QEvent event(QEvent::User);
        QApplication::sendEvent(receiver, &event);
    }
    EXPECT_EQ(dlg.seen, (std::vector<QObject*>{&dlg, direct, group, nested, built, builtChild}));
}

TEST(ExTooltipDialog, TheHookSeesEventsBeforeFiltersTheDialogInstalledWhileBuilding)
{
    RecordingDialog dlg;
    auto* edit = new QLineEdit(&dlg);
    KeySwallower swallower;
    edit->installEventFilter(&swallower);
    dlg.show();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(edit, &press);
    EXPECT_EQ(dlg.keys, 1);
    EXPECT_EQ(edit->text(), QString()); // the swallowing filter still had its say
}
