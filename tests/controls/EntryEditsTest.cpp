// The Enter-aware, letter and ID edits, driven with keys, typing and spin clicks.
#include "ControlTestDialog.h"
#include "controls/A2zEdit.h"
#include "controls/AlphaEditWithSpin.h"
#include "controls/ControlMessages.h"
#include "controls/EditEnter.h"
#include "controls/EditID.h"
#include "controls/EditSupport.h"
#include "controls/NumericEditWithSpin.h"
#include "controls/NumericSpinProps.h"
#include "platform/ScriptedServices.h"
#include "platform/ScriptedUi.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
// Drives the Enter-aware, letter, ID and numeric edits as a user would and checks the value, the
// text, the focus and the messages the dialog receives. Each edit takes the place of a control in
// a ControlTestDialog row, mostly paired with a spin button. Typed text is committed when the edit
// is left; a valid entry updates the value and notifies the dialog, and a refused one puts the old
// text back. Some notifications are posted, so a test runs processEvents before it counts them.
// Where a refusal shows a message box, its answer must be queued first.
enum { IDC_EDIT = 1600, IDC_SPIN = 1601 };

// The click lands 2 pixels from the top edge for up and 2 pixels from the bottom edge for down, so
// it hits the wanted arrow whatever the height of the spin.
void ClickSpin(CSpinButtonCtrl* spin, bool up)
{
    QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(5, up ? 2 : spin->height() - 2));
}

// ui is declared before dlg, so it is in place before the dialog is built and is destroyed after
// it.
struct EntryFixture : ::testing::Test {
    ScriptedUi ui;
    ControlTestDialog dlg;
    EntryFixture() { dlg.AddRow(IDC_EDIT, IDC_SPIN); }
};
} // namespace

TEST_F(EntryFixture, EnterMovesOnAndNeverClosesTheDialog)
{
    // props and value stand outside the loop because the numeric edit is bound to their addresses
    // and must find them alive as long as its dialog exists.
    CNumericSpinProps props;
    double value = 1;
    using Make = std::function<QLineEdit*(ControlTestDialog&)>;
    // Each entry builds one kind of edit in the dialog it is given, so the loop below can put them
    // all through the same steps.
    const std::pair<const char*, Make> edits[] = {
        {"CEditEnter",
         [](ControlTestDialog& d) {
             auto* e = new CEditEnter;
             SubclassDlgItem(e, IDC_EDIT, &d);
             return e;
         }},
        {"CAxisEdit",
         [](ControlTestDialog& d) {
             auto* e = new CAxisEdit;
             SubclassDlgItem(e, IDC_EDIT, &d);
             return e;
         }},
        {"CDoubleEdit",
         [](ControlTestDialog& d) {
             auto* e = new CDoubleEdit;
             SubclassDlgItem(e, IDC_EDIT, &d);
             return e;
         }},
        {"Ca2zEdit",
         [](ControlTestDialog& d) {
             auto* e = new Ca2zEdit;
             e->Subclass(IDC_EDIT, IDC_SPIN, &d);
             return e;
         }},
        {"CAlphaEditWithSpin",
         [](ControlTestDialog& d) {
             auto* e = new CAlphaEditWithSpin;
             e->Subclass(IDC_EDIT, IDC_SPIN, &d);
             return e;
         }},
        {"CEditID",
         [](ControlTestDialog& d) {
             auto* e = new CEditID;
             e->Attach(IDC_EDIT, IDC_SPIN, &d, 0, 0, 0);
             return e;
         }},
        {"CNumericEditWithSpin",
         [&](ControlTestDialog& d) {
             auto* e = new CNumericEditWithSpin;
             e->Bind(&value, &props);
             e->Subclass(IDC_EDIT, IDC_SPIN, &d);
             return e;
         }},
    };
    for (const auto& [name, make] : edits) {
        SCOPED_TRACE(name);
        ControlTestDialog d;
        d.AddRow(IDC_EDIT, IDC_SPIN);
        QLineEdit* edit = make(d);
        // The window has to be active before the focus is set, since hasFocus is true only within
        // the active window.
        d.ShowActive();
        edit->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(edit, Qt::Key_Return);
        // Anything Enter has posted is delivered here; without this a late close of the dialog
        // would go unnoticed.
        QCoreApplication::processEvents();
        EXPECT_FALSE(d.HasEnded());
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.Next()->hasFocus());
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(EntryFixture, AxisEditPostsTabAndEnterWithShift)
{
    auto* edit = new CAxisEdit;
    SubclassDlgItem(edit, IDC_EDIT, &dlg);
    dlg.ShowActive();
    edit->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(edit, Qt::Key_Return);
    edit->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(dlg.Count(WM_EDIT_TABENTER), 0); // posted, not sent
    QCoreApplication::processEvents();
    ASSERT_EQ(dlg.Count(WM_EDIT_TABENTER), 2);
    // wParam tells whether Shift was held: 0 for the plain Enter, 1 for the Shift+Tab. lParam is
    // the id of the edit.
    EXPECT_EQ(dlg.received[0].wParam, 0u);
    EXPECT_EQ(dlg.received[0].lParam, IDC_EDIT);
    EXPECT_EQ(dlg.received[1].wParam, 1u);
    EXPECT_EQ(dlg.received[1].lParam, IDC_EDIT);
}

TEST_F(EntryFixture, DoubleEditPostsWhenLeft)
{
    auto* edit = new CDoubleEdit;
    SubclassDlgItem(edit, IDC_EDIT, &dlg);
    dlg.ShowActive();
    edit->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(dlg.Next()->hasFocus());
    EXPECT_EQ(edit->text(), QString()); // the Tab is not typed
    QCoreApplication::processEvents();
    ASSERT_NE(dlg.Last(WM_DOUBLEEDIT_LEFT), nullptr);
    EXPECT_EQ(dlg.Last(WM_DOUBLEEDIT_LEFT)->wParam, WPARAM(IDC_EDIT));
    EXPECT_EQ(dlg.Last(WM_DOUBLEEDIT_LEFT)->lParam, 0);
    // Leaving with Tab posts both messages, the one for the key and the one for the edit being
    // left.
    EXPECT_EQ(dlg.Count(WM_EDIT_TABENTER), 1);
}

TEST(DoubleEdit, EscapeGoesBackToTheResultsView)
{
    // A view holding a double edit beside the results.
    QWidget view;
    auto* results = new QWidget(&view);
    results->setFocusPolicy(Qt::StrongFocus);
    auto* edit = new CDoubleEdit(&view);
    ScriptedServices services;
    // Escape finds its target through the services, so the results widget is registered there
    // before the key is pressed.
    services.resultsView = results;
    view.show();
    QApplication::setActiveWindow(&view);
    (void)QTest::qWaitForWindowActive(&view);
    edit->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_TRUE(results->hasFocus());
}

// The variable counts from 0 and the edit shows numbers from 1, so id 4 appears as "5" and a typed
// 12 is stored as 11.
TEST_F(EntryFixture, NeuronIdEditInATwelveNeuronNetwork)
{
    ScriptedServices services;
    // The count of 12 sets the upper limit, which also appears in the message for refused entries.
    services.activeObjectCount = 12;
    int id = 4;
    auto* edit = new CNeuronEditID;
    edit->AttachBound(IDC_EDIT, IDC_SPIN, &dlg, &id);
    dlg.ShowActive();
    EXPECT_EQ(edit->text(), QStringLiteral("5"));

    // 1 and 12 are the two ends of the valid range.
    for (int typed : {1, 12}) {
        TypeAndLeave(edit, QString::number(typed));
        EXPECT_EQ(id, typed - 1);
        ASSERT_NE(dlg.Last(WM_EDIT_IDCHANGED), nullptr);
        EXPECT_EQ(dlg.Last(WM_EDIT_IDCHANGED)->wParam, WPARAM(IDC_EDIT));
        EXPECT_EQ(dlg.Last(WM_EDIT_IDCHANGED)->lParam, typed - 1);
    }
    EXPECT_TRUE(ui.messages.empty());
    // The number of messages so far is kept to show that the refused entries below add none.
    const size_t posted = dlg.received.size();

    // One above the range, one below, a text that is no number, and a number too large for a
    // 32-bit int, which must not wrap round into the range.
    for (const char* bad : {"13", "0", "x1", "99999999999"}) {
        SCOPED_TRACE(bad);
        ui.AnswerMessage(IDOK);
        TypeAndLeave(edit, QString::fromLatin1(bad));
        EXPECT_EQ(ui.LastMessage(), QStringLiteral("Please enter an ID number between 1 and 12"));
        EXPECT_EQ(id, 11);
        EXPECT_EQ(edit->text(), QStringLiteral("12"));
        EXPECT_TRUE(edit->hasFocus());
    }
    EXPECT_EQ(ui.messages.size(), 4u);
    EXPECT_EQ(dlg.received.size(), posted);

    // The spin stops at the last neuron.
    ClickSpin(edit->GetSpin(), true);
    // Id 11 is neuron 12, the last one, so the click up changes nothing and the click down gives
    // 10, shown as "11".
    EXPECT_EQ(id, 11);
    ClickSpin(edit->GetSpin(), false);
    EXPECT_EQ(id, 10);
    EXPECT_EQ(edit->text(), QStringLiteral("11"));
}

TEST_F(EntryFixture, IdEditWithNoneShownBlank)
{
    auto* edit = new CEditID;
    // An id of -1 means none and shows as a blank edit.
    edit->Attach(IDC_EDIT, IDC_SPIN, &dlg, -1, 1, 1);
    dlg.ShowActive();
    EXPECT_EQ(edit->text(), QString());
    TypeAndLeave(edit, QStringLiteral("3"));
    EXPECT_EQ(edit->GetID(), 2);
    // Blank is a valid entry here: it sets the id back to -1 and notifies the dialog without a
    // message box.
    TypeAndLeave(edit, QString());
    EXPECT_EQ(edit->GetID(), -1);
    EXPECT_EQ(edit->text(), QString());
    QCoreApplication::processEvents();
    ASSERT_EQ(dlg.Count(WM_EDIT_IDCHANGED), 2);
    EXPECT_EQ(dlg.Last(WM_EDIT_IDCHANGED)->lParam, -1);
    EXPECT_TRUE(ui.messages.empty());
    ui.AnswerMessage(IDOK);
    // 40000 lies above the limit of 32767, so it is refused with a message and the id stays at -1.
    edit->SetID(40000, false, true);
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("Please enter an ID number between 0 and 32767"));
    EXPECT_EQ(edit->GetID(), -1);
}

TEST_F(EntryFixture, LetterEditKeepsToAToZ)
{
    // Letters are held as 0 to 25, so 24 is "y" and one click up reaches "z".
    int letter = 24;
    auto* edit = new Ca2zEdit;
    edit->SetBound(&letter);
    edit->Subclass(IDC_EDIT, IDC_SPIN, &dlg);
    dlg.ShowActive();
    EXPECT_EQ(edit->text(), QStringLiteral("y"));

    ClickSpin(edit->GetSpin(), true);
    EXPECT_EQ(letter, 25);
    ASSERT_EQ(dlg.Count(WM_EDIT_IDCHANGED), 1); // sent at once
    EXPECT_EQ(dlg.Last(WM_EDIT_IDCHANGED)->wParam, WPARAM(IDC_EDIT));
    EXPECT_EQ(dlg.Last(WM_EDIT_IDCHANGED)->lParam, 0);
    ClickSpin(edit->GetSpin(), true); // at "z"
    EXPECT_EQ(letter, 25);
    EXPECT_EQ(edit->text(), QStringLiteral("z"));
    // At the end of the range nothing changes, so no second message is sent.
    EXPECT_EQ(dlg.Count(WM_EDIT_IDCHANGED), 1);

    ui.AnswerMessage(IDOK);
    TypeAndLeave(edit, QStringLiteral("ab"));
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("enter a value in the range 'a' to 'z'"));
    EXPECT_EQ(edit->text(), QStringLiteral("z"));
    EXPECT_EQ(letter, 25);
    EXPECT_TRUE(edit->hasFocus());

    TypeAndLeave(edit, QStringLiteral("c"));
    EXPECT_EQ(letter, 2);
    // The refused "ab" sent nothing; only "c" raises the count from 1 to 2.
    EXPECT_EQ(dlg.Count(WM_EDIT_IDCHANGED), 2);

    ui.AnswerMessage(IDOK);
    // 26 is one past "z", so a value set from code is refused with a message just like a typed
    // one, and the bound variable keeps 2.
    edit->SetLetter(26, true);
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(letter, 2);
}

TEST_F(EntryFixture, AlphaEditStaysWithinItsRange)
{
    auto* edit = new CAlphaEditWithSpin;
    edit->SetRange(u'A', u'E');
    edit->SetValue(u'D', false);
    edit->Subclass(IDC_EDIT, IDC_SPIN, &dlg);
    dlg.ShowActive();
    EXPECT_EQ(edit->text(), QStringLiteral("D"));

    ClickSpin(edit->GetSpin(), true);
    ClickSpin(edit->GetSpin(), true); // at the highest
    EXPECT_EQ(edit->GetValue(), u'E');
    // Two clicks give one message: the first goes from D to E, the second finds the value already
    // at the top.
    ASSERT_EQ(dlg.Count(WM_ALPHA_CHANGED), 1);
    EXPECT_EQ(dlg.Last(WM_ALPHA_CHANGED)->wParam, WPARAM(IDC_EDIT));
    // The position of the spin remains 0; the letter itself is held by the edit.
    EXPECT_EQ(edit->GetSpin()->GetPos(), 0);

    // A letter outside the range is dropped without a message box and E comes back, while for "Bx"
    // the first letter is taken and the rest ignored.
    TypeAndLeave(edit, QStringLiteral("Z"));
    EXPECT_EQ(edit->GetValue(), u'E');
    EXPECT_EQ(edit->text(), QStringLiteral("E"));
    TypeAndLeave(edit, QStringLiteral("Bx"));
    EXPECT_EQ(edit->GetValue(), u'B');
    EXPECT_EQ(edit->text(), QStringLiteral("B"));
    EXPECT_EQ(dlg.Count(WM_ALPHA_CHANGED), 2);
    ClickSpin(edit->GetSpin(), false);
    ClickSpin(edit->GetSpin(), false); // at the lowest
    EXPECT_EQ(edit->GetValue(), u'A');
    // The first click goes from B to A and sends the third message; the second changes nothing.
    EXPECT_EQ(dlg.Count(WM_ALPHA_CHANGED), 3);
    EXPECT_TRUE(ui.messages.empty());
}
