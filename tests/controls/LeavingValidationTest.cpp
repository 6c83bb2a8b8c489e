// Checking an entry when it is left must neither loop nor trap the user.
#include "ControlTestDialog.h"
#include "controls/ControlMessages.h"
#include "controls/EditID.h"
#include "controls/NumericEditWithSpin.h"
#include "controls/NumericSpinProps.h"
#include "platform/ScriptedServices.h"
#include "platform/ScriptedUi.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
enum { IDC_ID = 1702, IDC_ID_SPIN = 1703 };

// A message box that takes the focus while it shows, as a real one does.
class FocusTakingUi : public ScriptedUi {
public:
    int MessageBox(const QString& text, UINT type, const QString& caption) override
    {
        QWidget* before = QApplication::activeWindow();
        QWidget box;
        auto* field = new QLineEdit(&box);
        box.show();
        QApplication::setActiveWindow(&box);
        field->setFocus();
        QCoreApplication::processEvents();
        box.hide();
        if (before)
            QApplication::setActiveWindow(before);
        QCoreApplication::processEvents();
        return ScriptedUi::MessageBox(text, type, caption);
    }
};

struct LeavingFixture : ::testing::Test {
    FocusTakingUi ui;
    ControlTestDialog dlg;
    CNumericEditWithSpin* edit = new CNumericEditWithSpin;
    ScriptedServices services;
    CEditID* id = new CEditID;
    CNumericSpinProps props;
    double value = 0.5;

    LeavingFixture()
    {
        props.m_dMin = 0;
        props.m_dMax = 1;
        dlg.AddRow(IDC_VALUE, IDC_VALUE_SPIN);
        dlg.AddRow(IDC_ID, IDC_ID_SPIN);
        edit->Bind(&value, &props);
        edit->Subclass(IDC_VALUE, IDC_VALUE_SPIN, &dlg);
        id->Attach(IDC_ID, IDC_ID_SPIN, &dlg, 0, 0, 0);
        dlg.ShowActive();
    }

    void TypeOnly(QLineEdit* e, const char* text)
    {
        e->setFocus(Qt::MouseFocusReason);
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(text));
    }
};
} // namespace

TEST_F(LeavingFixture, TheMessageBoxTakingTheFocusChecksNothingAgain)
{
    TypeOnly(edit, "abc");
    ui.AnswerMessage(IDOK);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), QStringLiteral("0.500000"));

    // A refused setting while the edit holds a bad entry: the box takes the focus from
    // the very edit it is about.
    TypeOnly(edit, "xyz");
    ui.AnswerMessage(IDOK);
    edit->Set(7.0, true);
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(value, 0.5);

    // Moving to the ID edit leaves the bad entry above, which is refused first.
    ui.ExpectMessage(QStringLiteral("Please enter a number between 0 and 1."));
    TypeOnly(id, "0");
    QTest::keyClick(id, Qt::Key_Tab);
    EXPECT_EQ(ui.messages.size(), 3u);
    EXPECT_TRUE(id->hasFocus());
}

TEST_F(LeavingFixture, ClosingTheDialogDoesNotTrapTheUser)
{
    TypeOnly(edit, "5");
    dlg.close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(dlg.HasEnded());
    EXPECT_EQ(value, 0.5);
}

TEST_F(LeavingFixture, CancelWithTheMouseStillCloses)
{
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dlg);
    SetDlgCtrlID(cancel, IDCANCEL);
    cancel->show();
    dlg.InitDialog();
    // InitDialog ran already; route the new button as the dialog does its own.
    QObject::connect(cancel, &QPushButton::clicked, &dlg, [this] { dlg.OnCancel(); });
    TypeOnly(edit, "5");
    ui.AnswerMessage(IDOK);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_LE(ui.messages.size(), 1u);
    EXPECT_TRUE(dlg.HasEnded());
    EXPECT_EQ(dlg.EndCode(), IDCANCEL);
    EXPECT_EQ(value, 0.5);
}

TEST_F(LeavingFixture, NothingIsCheckedWhileTheProgramHasNoDocument)
{
    services.hasActiveDocument = false;
    TypeOnly(edit, "5");
    QTest::keyClick(edit, Qt::Key_Tab);
    TypeOnly(id, "99");
    QTest::keyClick(id, Qt::Key_Tab);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(value, 0.5);
    EXPECT_EQ(id->GetID(), 0);
}
