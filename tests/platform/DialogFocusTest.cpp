// Where the keyboard is when a dialog opens: Enter must reach the default button, not
// whichever push button happens to take the first focus.
#include "WidgetDriving.h"
#include "platform/Dialog.h"

#include <QCheckBox>
#include <QPushButton>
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
