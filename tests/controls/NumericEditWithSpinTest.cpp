// The numeric edit with spin, driven as a user drives it: typing, leaving, clicking the spin.
#include "controls/NumericEditWithSpin.h"
#include "ControlTestDialog.h"
#include "controls/ControlMessages.h"
#include "controls/NumericSpinProps.h"
#include "platform/ScriptedServices.h"
#include "platform/ScriptedUi.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Gives the tests one dialog with a single edit and spin row, a spin record for each number kind,
// and a double to bind. A test binds the edit to a value and a record, attaches it with Subclass,
// and shows the dialog before anything that needs focus or the mouse. It then checks four
// outcomes: the text, the stored number, the count of change messages and the scripted message
// boxes.
struct NumericEditFixture : ::testing::Test {
    ScriptedUi ui;
    ControlTestDialog dlg;
    CNumericEditWithSpin* edit = new CNumericEditWithSpin;
    CNumericSpinProps props;
    CNumericSpinPropsInt propsInt;
    CNumericSpinPropsFloat propsFloat;
    double bound = 0;

    NumericEditFixture() { dlg.AddRow(IDC_VALUE, IDC_VALUE_SPIN); }

    void Show() { dlg.ShowActive(); }
    // Two pixels below the top edge falls on the up half. ClickDown measures from the spin's
    // height instead, to land on the down half.
    void ClickUp() { QTest::mouseClick(edit->GetSpin(), Qt::LeftButton, {}, QPoint(5, 2)); }
    void ClickDown()
    {
        QTest::mouseClick(edit->GetSpin(), Qt::LeftButton, {}, QPoint(5, edit->GetSpin()->height() - 2));
    }
    // The count runs on through a test and is not reset, so later expectations include the earlier
    // changes.
    int Changes() const { return dlg.Count(WM_NUMERIC_CHANGED); }
    // The edit bound to the double and its record in the dialog's row.
    void BindAndShow()
    {
        // Binding comes before the window is attached. The dialog stays unshown here, so tests
        // that type or click call Show afterwards.
        edit->Bind(&bound, &props);
        edit->Subclass(IDC_VALUE, IDC_VALUE_SPIN, &dlg);
    }
};
} // namespace

TEST_F(NumericEditFixture, EveryValueKindShowsAndTakesTypedValues)
{
    // Own and bound ints, floats and doubles; the owner binds them before the window exists.
    struct Case {
        const char* name;
        // Runs against the fixture's current edit pointer, so the loop must assign the new edit
        // before calling it.
        std::function<void()> bind;
        const char* shown;
        const char* typed;
        std::function<bool()> stored;
    };
    int boundInt = 4;
    float boundFloat = 1.5f;
    // The fractions used are sums of powers of two, such as 0.25 and 1.5, which float and double
    // hold exactly. That is why the comparisons can use == without a tolerance.
    const Case cases[] = {
        {"own int",
         [&] {
             // The cast picks the overload, and so the number kind; the null pointer means the
             // edit holds the number itself.
             edit->Bind(static_cast<int*>(nullptr), &propsInt);
             // Passing false sets the value without a change message, so the count of 1 checked
             // later comes from the typing alone.
             edit->Set(3, false);
         },
         "3", "12", [&] { return edit->Value() == 12; }},
        {"bound int", [&] { edit->Bind(&boundInt, &propsInt); }, "4", "-7", [&] { return boundInt == -7; }},
        {"own float",
         [&] {
             edit->Bind(static_cast<float*>(nullptr), &propsFloat);
             edit->Set(0.25, false);
         },
         "0.250000", "2.5", [&] { return edit->Value() == 2.5; }},
        {"bound float", [&] { edit->Bind(&boundFloat, &propsFloat); }, "1.500000", "0.75",
         [&] { return boundFloat == 0.75f; }},
        {"own double",
         [&] {
             edit->Bind(static_cast<double*>(nullptr), &props);
             edit->Set(2.0, false);
         },
         "2.000000", "9.5", [&] { return edit->Value() == 9.5; }},
        {"bound double",
         [&] {
             bound = 6.0;
             edit->Bind(&bound, &props);
         },
         "6.000000", "-0.125", [&] { return bound == -0.125; }},
    };
    // The fixture's edit was never attached to a dialog, and the loop is about to overwrite the
    // pointer to it.
    delete edit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog starts its message count at zero for the case.
        ControlTestDialog d;
        d.AddRow(IDC_VALUE, IDC_VALUE_SPIN);
        edit = new CNumericEditWithSpin;
        c.bind();
        edit->Subclass(IDC_VALUE, IDC_VALUE_SPIN, &d);
        d.ShowActive();
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
        TypeAndLeave(edit, QString::fromLatin1(c.typed));
        EXPECT_TRUE(c.stored());
        // Stops the test here if no message came, before the result of Last is dereferenced.
        ASSERT_EQ(d.Count(WM_NUMERIC_CHANGED), 1);
        EXPECT_EQ(d.Last(WM_NUMERIC_CHANGED)->wParam, WPARAM(IDC_VALUE));
        EXPECT_EQ(d.Last(WM_NUMERIC_CHANGED)->lParam, 0);
        EXPECT_TRUE(ui.messages.empty());
    }
}

TEST_F(NumericEditFixture, ShowsThroughTheFormatAndTheDisplayScale)
{
    props.m_strFormat = QStringLiteral("%.3lf");
    BindAndShow();
    // Three decimals round 0.0025 up to 0.003 in the text. With the scale of 1000 the same value
    // reads 2.500, while the bound double stays 0.0025 and no change is reported.
    edit->Set(0.0025, false);
    EXPECT_EQ(edit->text(), QStringLiteral("0.003"));
    edit->SetDisplayScale(1000.0);
    EXPECT_EQ(edit->text(), QStringLiteral("2.500"));
    EXPECT_EQ(bound, 0.0025);
    EXPECT_EQ(Changes(), 0);
}

TEST_F(NumericEditFixture, ATinyDoubleIsStoredAndShownAsZero)
{
    // Starting from 1.0 makes the drop to zero a real change. From 0.0, a step of 5e-8 would lie
    // within the 1e-7 tolerance.
    bound = 1.0;
    BindAndShow();
    edit->Set(5e-8, true);
    EXPECT_EQ(bound, 0.0);
    EXPECT_EQ(edit->text(), QStringLiteral("0.000000"));
    EXPECT_EQ(Changes(), 1);
}

TEST_F(NumericEditFixture, ScaledLimitsAcceptAndRefuseWhatIsTyped)
{
    props.m_dMin = 0;
    props.m_dMax = 1;
    BindAndShow();
    // The record's limits are in stored units and the typed text in scaled ones: 500 / 1000 = 0.5
    // fits 0 to 1, while 1500 / 1000 = 1.5 does not. The message gives the limits scaled, as 0 and
    // 1000.
    edit->SetDisplayScale(1000.0);
    Show();

    TypeAndLeave(edit, QStringLiteral("500"));
    EXPECT_EQ(bound, 0.5);
    EXPECT_EQ(edit->text(), QStringLiteral("500.000000"));
    EXPECT_EQ(Changes(), 1);

    // The answer is queued first because the box opens while the edit is being left.
    ui.AnswerMessage(IDOK);
    TypeAndLeave(edit, QStringLiteral("1500"));
    EXPECT_EQ(bound, 0.5);
    EXPECT_EQ(Changes(), 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("Please enter a number between 0 and 1000."));
    EXPECT_EQ(ui.messages[0].Icon(), UINT(MB_ICONEXCLAMATION));
    // The previous value is back, selected, in the focused edit.
    EXPECT_EQ(edit->text(), QStringLiteral("500.000000"));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), edit->text());
}

TEST_F(NumericEditFixture, OnlyARealChangeIsReported)
{
    bound = 2.0;
    BindAndShow();
    Show();
    TypeAndLeave(edit, QStringLiteral("2.00000001")); // within 1e-7 of the value
    // The text differs from the shown 2.000000 but reads as the same number, so the comparison is
    // by value and not by text.
    TypeAndLeave(edit, QStringLiteral("2"));
    EXPECT_EQ(Changes(), 0);
    TypeAndLeave(edit, QStringLiteral("3"));
    EXPECT_EQ(Changes(), 1);
    EXPECT_EQ(bound, 3.0);
}

TEST_F(NumericEditFixture, AnEditBoundToNoValueKeepsTheValueItself)
{
    // Bound with a record but no value (never given one, or re-bound to none), the edit
    // keeps what is typed or stepped itself.
    struct Case {
        const char* name;
        std::function<void()> bind;
        const char* typed;
        double held;
    };
    const Case cases[] = {
        {"int", [&] { edit->Bind(static_cast<int*>(nullptr), &propsInt); }, "35", 35},
        {"float", [&] { edit->Bind(static_cast<float*>(nullptr), &propsFloat); }, "3.5", 3.5},
        {"double", [&] { edit->Bind(static_cast<double*>(nullptr), &props); }, "3.5", 3.5},
    };
    delete edit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlTestDialog d;
        d.AddRow(IDC_VALUE, IDC_VALUE_SPIN);
        edit = new CNumericEditWithSpin;
        c.bind();
        edit->Subclass(IDC_VALUE, IDC_VALUE_SPIN, &d);
        d.ShowActive();
        TypeAndLeave(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->Value(), c.held);
        EXPECT_EQ(d.Count(WM_NUMERIC_CHANGED), 1);
        EXPECT_TRUE(ui.messages.empty());
    }
    // Re-bound to none after a binding: the bound variable is left alone.
    ControlTestDialog d;
    d.AddRow(IDC_VALUE, IDC_VALUE_SPIN);
    edit = new CNumericEditWithSpin;
    bound = 2.0;
    edit->Bind(&bound, &props);
    edit->Subclass(IDC_VALUE, IDC_VALUE_SPIN, &d);
    // Here the edit is re-bound after it was attached. The typed 7 must go to the edit's own
    // value, with the earlier pointer no longer written.
    edit->Bind(static_cast<double*>(nullptr), &props);
    d.ShowActive();
    TypeAndLeave(edit, QStringLiteral("7"));
    EXPECT_EQ(edit->Value(), 7.0);
    EXPECT_EQ(bound, 2.0);
}

TEST_F(NumericEditFixture, AnEditBoundToNothingIgnoresValues)
{
    // With no Bind call there is neither a value nor a record, so setting, typing and stepping
    // must all leave Value at 0 and stay silent.
    edit->Subclass(IDC_VALUE, IDC_VALUE_SPIN, &dlg);
    Show();
    edit->Set(4, true);
    TypeAndLeave(edit, QStringLiteral("5"));
    ClickUp();
    EXPECT_EQ(edit->Value(), 0.0);
    EXPECT_EQ(Changes(), 0);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(NumericEditFixture, PassingThroughANarrowFormatChangesNothing)
{
    props.m_strFormat = QStringLiteral("%.2lf");
    // Two decimals show 0.123 as 0.12. Reading that text back on leaving would store 0.12, so an
    // edit left without typing must keep its value.
    bound = 0.123;
    BindAndShow();
    Show();
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(bound, 0.123);
    EXPECT_EQ(Changes(), 0);
}

TEST_F(NumericEditFixture, LettersInAnIntEditRestoreTheText)
{
    propsInt.m_nMin = 1;
    propsInt.m_nMax = 10;
    edit->Bind(static_cast<int*>(nullptr), &propsInt);
    edit->Set(4, false);
    edit->Subclass(IDC_VALUE, IDC_VALUE_SPIN, &dlg);
    Show();
    ui.AnswerMessage(IDOK);
    // Text that is no number gets the same range message as a number outside the limits, and the 4
    // returns.
    TypeAndLeave(edit, QStringLiteral("abc"));
    EXPECT_EQ(edit->text(), QStringLiteral("4"));
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("Please enter an integer between 1 and 10."));
    EXPECT_EQ(edit->Value(), 4.0);
    EXPECT_EQ(Changes(), 0);
}

TEST_F(NumericEditFixture, FloatRangeMessageUsesItsOwnForm)
{
    propsFloat.m_fMin = 0;
    propsFloat.m_fMax = 2;
    edit->Bind(static_cast<float*>(nullptr), &propsFloat);
    edit->Set(1, false);
    edit->Subclass(IDC_VALUE, IDC_VALUE_SPIN, &dlg);
    Show();
    ui.AnswerMessage(IDOK);
    TypeAndLeave(edit, QStringLiteral("5"));
    // The float message writes its lower limit with six decimals and its upper one in short form,
    // unlike the double's "0 and 1000".
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("Please enter a number between 0.000000 and 2."));
    EXPECT_EQ(edit->Value(), 1.0);
}

TEST_F(NumericEditFixture, SpinStepsAndStopsAtTheLimits)
{
    props.m_dStep = 0.5;
    props.m_dMin = 0;
    props.m_dMax = 1;
    bound = 0.5;
    BindAndShow();
    Show();
    // Up takes 0.5 to 1.0, and the second click changes nothing. Down then goes to 0.5 and 0.0,
    // and the third click is idle: 1 + 2 = 3 changes. Unlike a refused entry, stopping at a limit
    // shows no message.
    ClickUp();
    EXPECT_EQ(bound, 1.0);
    EXPECT_EQ(edit->text(), QStringLiteral("1.000000"));
    EXPECT_EQ(Changes(), 1);
    ClickUp(); // at the maximum
    EXPECT_EQ(bound, 1.0);
    EXPECT_EQ(Changes(), 1);
    ClickDown();
    ClickDown();
    ClickDown(); // at the minimum
    EXPECT_EQ(bound, 0.0);
    EXPECT_EQ(Changes(), 3);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(edit->GetSpin()->hasFocus());
}

TEST_F(NumericEditFixture, HeldSpinAcceleratesAfterTheDelay)
{
    ScriptedServices services;
    // Setting this reference moves the scripted clock that decides when acceleration starts. The
    // repeats themselves still need real time in the event loop.
    qint64& now = services.now;
    BindAndShow();
    Show();
    auto waitForChange = [&] {
        // Polls for up to 200 x 10 ms and returns the difference, or 0 if nothing moved. The
        // expected 1 and 5 are single steps, so the poll must stay shorter than the spin's repeat
        // interval.
        const double before = bound;
        for (int i = 0; i < 200 && bound == before; ++i)
            QTest::qWait(10);
        return bound - before;
    };
    QTest::mousePress(edit->GetSpin(), Qt::LeftButton, {}, QPoint(5, 2));
    // The press itself steps once, before any repeat.
    EXPECT_EQ(bound, 1.0);
    now = 4999;
    EXPECT_EQ(waitForChange(), 1.0);
    now = 5000; // the record's default delay of 5 seconds
    EXPECT_EQ(waitForChange(), 5.0);
    QTest::mouseRelease(edit->GetSpin(), Qt::LeftButton, {}, QPoint(5, 2));
    const double released = bound;
    // Gives a repeat left running after the release time to fire and be noticed.
    QTest::qWait(150);
    EXPECT_EQ(bound, released);
}

TEST_F(NumericEditFixture, ABadFormatFromAFileShowsTheDefault)
{
    bound = 2.5;
    BindAndShow();
    // None of these suits a printf-style call with one double: %s and %n expect pointers, %*lf an
    // extra int, %lf%lf a second double, and %d an int.
    for (const char* format : {"%s", "%n", "%*lf", "%lf%lf", "%d"}) {
        SCOPED_TRACE(format);
        props.m_strFormat = QString::fromLatin1(format);
        edit->Refresh();
        EXPECT_EQ(edit->text(), QStringLiteral("2.500000"));
    }
}

TEST_F(NumericEditFixture, AHiddenValueStaysInUseUnseenUntilShown)
{
    BindAndShow();
    edit->ShowValue(false);
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(edit->GetSpin()->isEnabled());
    // Hiding affects the display alone: the value is still stored, and neither Set nor Refresh may
    // bring the text back. ShowValue(true) then shows the latest value, 4.
    edit->Set(4.0, true);
    EXPECT_EQ(bound, 4.0);
    EXPECT_TRUE(edit->text().isEmpty());
    edit->Refresh();
    EXPECT_TRUE(edit->text().isEmpty());
    edit->ShowValue(true);
    EXPECT_EQ(edit->text(), QStringLiteral("4.000000"));
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(edit->GetSpin()->isEnabled());
}

TEST_F(NumericEditFixture, MoveToTakesTheSpinAlong)
{
    BindAndShow();
    dlg.ShowActive();
    // The offset is measured after the dialog is shown and compared after the move, so the test
    // depends on no fixed layout.
    const QPoint gap = edit->GetSpin()->pos() - edit->pos();
    edit->MoveTo(40, 300);
    EXPECT_EQ(edit->pos(), QPoint(40, 300));
    EXPECT_EQ(edit->GetSpin()->pos() - edit->pos(), gap);
}
