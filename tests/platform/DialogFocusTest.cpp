// Where the keyboard is in a dialog: when it opens, Enter must reach the default button,
// not whichever push button happens to take the first focus; a control reached by Tab in
// a dialog that scrolls is scrolled into view.
#include "WidgetDriving.h"
#include "platform/Dialog.h"
#include "platform/ScreenFit.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A dialog as the trace setups are while results lock them: its first boxes greyed, then
// a colour button, then OK (the default) and Cancel.
struct LockedDialog : CDialog {
    LockedDialog() : CDialog(100)
    {
        auto* column = new QVBoxLayout(this);
        for (int i = 0; i < 2; ++i) {
            auto* box = new QCheckBox(QStringLiteral("Axis"), this);
            box->setEnabled(false);
            column->addWidget(box);
        }
        colour = new QPushButton(QStringLiteral("Colour"), this);
        column->addWidget(colour);
        ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setDefault(true);
        column->addWidget(ok);
        column->addWidget(new QPushButton(QStringLiteral("Cancel"), this));
        QObject::connect(colour, &QPushButton::clicked, [this] { ++colourClicks; });
        QObject::connect(ok, &QPushButton::clicked, [this] { EndDialog(1); });
    }
    QPushButton* colour;
    QPushButton* ok;
    int colourClicks = 0;
};

} // namespace

TEST(DialogFocus, EnterInADialogWhoseFirstEnabledControlIsAButtonPressesTheDefault)
{
    LockedDialog dlg;
    ShowActive(&dlg);
    EXPECT_EQ(QApplication::focusWidget(), dlg.ok);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dlg.colourClicks, 0);
    EXPECT_TRUE(dlg.HasEnded());
    EXPECT_EQ(dlg.EndCode(), 1);
}

TEST(DialogFocus, AnEnabledFirstControlKeepsTheFirstFocus)
{
    LockedDialog dlg;
    const auto boxes = dlg.findChildren<QCheckBox*>();
    boxes.front()->setEnabled(true);
    ShowActive(&dlg);
    EXPECT_EQ(QApplication::focusWidget(), boxes.front());
}

TEST(DialogFocus, TabIntoAPartScrolledOutOfViewScrollsItIn)
{
    // Taller than the screen: the dialog takes the screen's height and scrolls.
    CDialog dlg(101);
    auto* column = new QVBoxLayout(&dlg);
    auto* top = new QLineEdit(&dlg);
    column->addWidget(top);
    column->addSpacing(QGuiApplication::primaryScreen()->availableGeometry().height() + 400);
    auto* foot = new QLineEdit(&dlg);
    column->addWidget(foot);
    foot->setFocus(); // the first focus, out of view: the dialog still opens at its top
    ShowActive(&dlg);
    ASSERT_TRUE(dlg.ScreenFit().IsScrolling());
    EXPECT_EQ(dlg.ScreenFit().ScrollPosition(), QPoint());
    const auto inView = [&dlg](QWidget* w) {
        const QRect client(QPoint(), dlg.size() - QSize(0, dlg.ScreenFit().Horizontal()->isVisible() ? 20 : 0));
        return client.contains(QRect(w->mapTo(&dlg, QPoint()), w->size()));
    };
    top->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(inView(top));
    ASSERT_FALSE(inView(foot));

    QTest::keyClick(top, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), foot);
    EXPECT_TRUE(inView(foot)) << "scrolled to " << dlg.ScreenFit().ScrollPosition().y();
    QTest::keyClick(foot, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), top);
    EXPECT_TRUE(inView(top)) << "scrolled back to " << dlg.ScreenFit().ScrollPosition().y();
}
