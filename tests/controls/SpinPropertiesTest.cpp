// "Spin Control Properties", opened by right-clicking the spin of a numeric edit.
#include "ControlTestDialog.h"
#include "controls/NotifyNoShowAgain.h"
#include "controls/NumericEditWithSpin.h"
#include "controls/NumericSpinCntrlDblProps.h"
#include "controls/NumericSpinProps.h"
#include "platform/ScriptedServices.h"
#include "platform/ScriptedUi.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {
using Dlg = CNumericSpinCntrlDblProps;

// Opens the properties dialog by a right click on a spin, edits it by script and checks what
// reaches the bound properties record and the spin. A test binds the edit to a value and a record,
// attaches it to the test dialog, shows that dialog and then calls OpenWith. The script runs
// inside the click, so results can be checked as soon as OpenWith returns. The scripted services
// supply the permission to edit all settings and the clock used for acceleration.
struct SpinPropertiesFixture : ::testing::Test {
    ScriptedUi ui;
    ControlTestDialog dlg;
    CNumericEditWithSpin* edit = new CNumericEditWithSpin;
    CNumericSpinProps props;
    double bound = 0.002;
    ScriptedServices services;

    SpinPropertiesFixture()
    {
        // A ticked "do not show again" lasts for the whole run and not just for one dialog.
        // Clearing it before and after each test keeps one test from silencing the notice in
        // another.
        CNotifyNoShowAgain::ClearSuppressed();
        dlg.AddRow(IDC_VALUE, IDC_VALUE_SPIN);
    }
    ~SpinPropertiesFixture() override { CNotifyNoShowAgain::ClearSuppressed(); }

    void RightClickSpin() { QTest::mouseClick(edit->GetSpin(), Qt::RightButton, {}, QPoint(4, 4)); }

    // Runs the properties dialog with the script, which returns the end code.
    void OpenWith(std::function<int(Dlg&)> script)
    {
        // The script must be queued before the click, because the click does not return until the
        // dialog has closed. The cast to a reference throws if some other dialog opens, so a wrong
        // dialog cannot pass unnoticed.
        ui.ScriptDialog([script](CDialog& d) { return script(dynamic_cast<Dlg&>(d)); });
        RightClickSpin();
    }

    // isHidden reports whether the control itself was hidden, whatever the state of the dialog
    // around it.
    static bool Shown(Dlg& d, int id) { return !d.GetDlgItem(id)->isHidden(); }
    static void Type(Dlg& d, int id, const char* text) { d.SetDlgItemText(id, QString::fromLatin1(text)); }
};
} // namespace

TEST_F(SpinPropertiesFixture, RightClickOpensTheDialogInDisplayUnits)
{
    props.m_dStep = 0.001;
    props.m_dMin = 0;
    props.m_dMax = 0.01;
    props.m_strFormat = QStringLiteral("%.2lf");
    edit->Bind(&bound, &props);
    edit->Subclass(IDC_VALUE, IDC_VALUE_SPIN, &dlg);
    // The record stays in the units of the bound value, and only the display is multiplied: step
    // 0.001 shows as 1 and limit 0.01 as 10. On OK the typed 2 and 20 are divided by 1000 again,
    // giving 0.002 and 0.02.
    edit->SetDisplayScale(1000);
    dlg.ShowActive();
    bool ran = false;
    OpenWith([&](Dlg& d) {
        ran = true;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Spin Control Properties"));
        EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_STEP), QStringLiteral("1"));
        EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_MAX), QStringLiteral("10"));
        EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_MIN), QStringLiteral("0"));
        EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_FORMAT), QStringLiteral("%.2lf"));
        EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_ACCEL_STEP), QStringLiteral("5"));
        EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_ACCEL_DELAY), QStringLiteral("5"));
        EXPECT_EQ(d.GetToolTip().GetToolText(d.GetDlgItem(Dlg::IDC_MAX)), QStringLiteral("Maximum allowed value "));
        EXPECT_EQ(d.GetToolTip().GetToolText(d.GetDlgItem(IDOK)), QStringLiteral("Apply changes and close dialog"));
        Type(d, Dlg::IDC_STEP, "2");
        Type(d, Dlg::IDC_MAX, "20");
        d.ClickButton(IDOK);
        return IDOK;
    });
    ASSERT_TRUE(ran);
    EXPECT_EQ(ui.dialogsShown, QStringList{QStringLiteral("Spin Control Properties")});
    // Dividing by the scale may round in the last digit, so these two are compared with a small
    // tolerance, while zero must come back exactly.
    EXPECT_DOUBLE_EQ(props.m_dStep, 0.002);
    EXPECT_DOUBLE_EQ(props.m_dMax, 0.02);
    EXPECT_EQ(props.m_dMin, 0.0);
    // The edit's text waits for the next setting of the value.
    EXPECT_EQ(edit->text(), QStringLiteral("2.00"));
}

// Through the window, as on the desktop: the press there brings a context-menu event,
// which the edit holding the spin must not take, or its menu grabs the release.
TEST(SpinProperties, ARightClickOnASpinInsideItsEditOpensTheProperties)
{
    ScriptedUi ui;
    ControlTestDialog dlg;
    dlg.AddRow(IDC_VALUE); // no place for the spin: it sits inside the edit
    auto* edit = new CNumericEditWithSpin;
    CNumericSpinProps props;
    double bound = 2;
    ScriptedServices services;
    edit->Bind(&bound, &props);
    edit->Subclass(IDC_VALUE, IDC_VALUE_SPIN, &dlg);
    ASSERT_EQ(edit->GetSpin()->parentWidget(), edit);
    dlg.ShowActive();
    ui.ScriptDialog([](CDialog&) { return IDCANCEL; });
    // The click is aimed at the window, so the point on the spin has to be given in the dialog's
    // coordinates.
    const QPoint at = edit->GetSpin()->mapTo(&dlg, QPoint(4, 4));
    // Clicking the window handle sends the press through Qt's window-level handling, which picks
    // the widget under the pointer itself and adds the context-menu event. A click sent straight
    // to the spin would pass that by.
    QTest::mouseClick(dlg.windowHandle(), Qt::RightButton, {}, at);
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.dialogsShown, QStringList{QStringLiteral("Spin Control Properties")});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // A menu left open would keep hold of the mouse and disturb the tests that follow, so it is
    // closed even though the check above has already failed.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

TEST_F(SpinPropertiesFixture, UntouchedLimitsComeBackExactly)
{
    edit->Bind(&bound, &props);
    edit->Subclass(IDC_VALUE, IDC_VALUE_SPIN, &dlg);
    dlg.ShowActive();
    services.allowEditAllSpin = true;
    OpenWith([](Dlg& d) {
        d.ClickButton(IDOK);
        return IDOK;
    });
    EXPECT_TRUE(ui.messages.empty());
    // The limits are the largest finite doubles. Shown with fewer digits they would read back as a
    // different number, so a limit that was not edited must keep its stored value and not be taken
    // from the text.
    EXPECT_EQ(props.m_dMax, 1.7976931348623157e308);
    EXPECT_EQ(props.m_dMin, -1.7976931348623157e308);
}

TEST_F(SpinPropertiesFixture, NewFormatIsPrintedAndReadBackBeforeUse)
{
    edit->Bind(&bound, &props);
    edit->Subclass(IDC_VALUE, IDC_VALUE_SPIN, &dlg);
    dlg.ShowActive();
    services.allowEditAllSpin = true;
    OpenWith([](Dlg& d) {
        // The width of 8 pads short numbers with leading blanks, so reading the printed number
        // back has to accept those blanks.
        Type(d, Dlg::IDC_FORMAT, "%8.2lf");
        d.ClickButton(IDOK);
        return IDOK;
    });
    EXPECT_EQ(props.m_strFormat, QStringLiteral("%8.2lf"));
    EXPECT_TRUE(ui.messages.empty());

    // The second round starts from the format accepted in the first, so a refusal has to keep
    // "%8.2lf" and not fall back to the original one.
    OpenWith([this](Dlg& d) {
        Type(d, Dlg::IDC_FORMAT, "%d");
        Type(d, Dlg::IDC_STEP, "0.25");
        ui.AnswerMessage(IDOK);
        d.ClickButton(IDOK);
        return IDOK;
    });
    EXPECT_EQ(props.m_strFormat, QStringLiteral("%8.2lf"));
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("Format specification not recognized for double type, ignoring."));
    EXPECT_EQ(props.m_dStep, 0.25); // applied all the same
}

TEST_F(SpinPropertiesFixture, IntLimitsAreTruncatedIntoTheIntRange)
{
    CNumericSpinPropsInt propsInt;
    // With a null pointer there is no bound variable, so the edit keeps the value itself and Set
    // supplies the starting 3.
    edit->Bind(static_cast<int*>(nullptr), &propsInt);
    edit->Set(3, false);
    edit->Subclass(IDC_VALUE, IDC_VALUE_SPIN, &dlg);
    dlg.ShowActive();
    services.allowEditAllSpin = true;
    OpenWith([this](Dlg& d) {
        Type(d, Dlg::IDC_STEP, "2.9");
        Type(d, Dlg::IDC_MAX, "1e20");
        Type(d, Dlg::IDC_MIN, "-7.9");
        Type(d, Dlg::IDC_FORMAT, "%lf");
        ui.AnswerMessage(IDOK);
        d.ClickButton(IDOK);
        return IDOK;
    });
    // Fractions are cut towards zero, so 2.9 becomes 2 and -7.9 becomes -7, not -8. 1e20 is beyond
    // an int and is held at the largest one, since converting such a double directly is undefined.
    EXPECT_EQ(propsInt.m_nStep, 2);
    EXPECT_EQ(propsInt.m_nMax, 2147483647);
    EXPECT_EQ(propsInt.m_nMin, -7);
    EXPECT_EQ(propsInt.m_strFormat, QStringLiteral("%d"));
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("Format specification not recognized for integer type, ignoring."));
}

TEST_F(SpinPropertiesFixture, TooSmallAStepKeepsTheDialogOpen)
{
    edit->Bind(&bound, &props);
    edit->Subclass(IDC_VALUE, IDC_VALUE_SPIN, &dlg);
    dlg.ShowActive();
    OpenWith([this](Dlg& d) {
        // NaN is listed because every ordering comparison with it is false, so a plain "less than
        // the minimum" check would let it through.
        for (const char* step : {"0.000001", "nan", "-1"}) {
            Type(d, Dlg::IDC_STEP, step);
            ui.AnswerMessage(IDOK);
            d.ClickButton(IDOK);
            EXPECT_FALSE(d.HasEnded()) << step;
        }
        d.ClickButton(IDCANCEL);
        return IDCANCEL;
    });
    EXPECT_EQ(ui.messages.size(), 3u);
    // Cancel after the refusals leaves the record's step as it was constructed.
    EXPECT_EQ(props.m_dStep, 1.0);
}

TEST_F(SpinPropertiesFixture, AdvancedFollowsThePermissionAndWarnsOncePerRun)
{
    edit->Bind(&bound, &props);
    edit->Subclass(IDC_VALUE, IDC_VALUE_SPIN, &dlg);
    dlg.ShowActive();
    const int advanced[] = {Dlg::IDC_MAX,
                            Dlg::IDC_MIN,
                            Dlg::IDC_FORMAT,
                            Dlg::IDC_ACCEL_STEP,
                            Dlg::IDC_ACCEL_DELAY,
                            Dlg::IDC_MAX_LABEL,
                            Dlg::IDC_MIN_LABEL,
                            Dlg::IDC_FORMAT_LABEL,
                            Dlg::IDC_ACCEL_LABEL,
                            Dlg::IDC_ACCEL_STEP_LABEL,
                            Dlg::IDC_ACCEL_DELAY_LABEL};

    services.allowEditAllSpin = true;
    OpenWith([&](Dlg& d) {
        for (int id : advanced)
            EXPECT_TRUE(Shown(d, id)) << id;
        return IDCANCEL;
    });

    // Without the permission the dialog starts with the advanced controls hidden, and only the
    // step and its label remain.
    services.allowEditAllSpin = false;
    int notices = 0;
    OpenWith([&](Dlg& d) {
        for (int id : advanced)
            EXPECT_FALSE(Shown(d, id)) << id;
        EXPECT_TRUE(Shown(d, Dlg::IDC_STEP));
        EXPECT_TRUE(Shown(d, Dlg::IDC_STEP_LABEL));
        // The warning, ticked so that it does not come again this run.
        ui.ScriptDialog([&](CDialog& notice) {
            ++notices;
            EXPECT_EQ(notice.windowTitle(), QStringLiteral("Warning"));
            EXPECT_TRUE(notice.GetDlgItemText(CNotifyNoShowAgain::IDC_TEXT)
                            .startsWith(QStringLiteral("Warning: changing the format specification")));
            EXPECT_TRUE(notice.GetDlgItem(IDCANCEL)->isHidden());
            // The tick has to be set before OK, which closes the notice.
            notice.ClickButton(CNotifyNoShowAgain::IDC_NOSHOWAGAIN);
            notice.ClickButton(IDOK);
            return IDOK;
        });
        // The notice opens inside this click, so its script was queued first and has finished when
        // the controls are checked below.
        d.ClickButton(Dlg::IDC_ADVANCED);
        for (int id : advanced)
            EXPECT_TRUE(Shown(d, id)) << id;
        d.ClickButton(Dlg::IDC_ADVANCED);
        EXPECT_FALSE(Shown(d, Dlg::IDC_MAX));
        // Showing the controls a second time would bring the notice again if the tick had been
        // forgotten; the count of one at the end rules that out.
        d.ClickButton(Dlg::IDC_ADVANCED);
        EXPECT_TRUE(Shown(d, Dlg::IDC_MAX));
        d.ClickButton(IDOK);
        return IDOK;
    });
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(services.allowEditAllSpin); // the dialog never changes the permission
}

TEST_F(SpinPropertiesFixture, NewAccelerationAppliesToTheHeldSpin)
{
    // A reference to the scripted clock, so setting it moves the time that the spin sees without a
    // real wait of two seconds.
    qint64& now = services.now;
    bound = 0;
    edit->Bind(&bound, &props);
    edit->Subclass(IDC_VALUE, IDC_VALUE_SPIN, &dlg);
    dlg.ShowActive();
    services.allowEditAllSpin = true;
    OpenWith([](Dlg& d) {
        Type(d, Dlg::IDC_ACCEL_STEP, "10");
        Type(d, Dlg::IDC_ACCEL_DELAY, "2");
        d.ClickButton(IDOK);
        return IDOK;
    });
    // The record keeps its own values; the spin takes the new ones.
    EXPECT_EQ(props.m_nAccelStep, 5);
    EXPECT_EQ(props.m_nAccelDelay, 5);
    // The press takes the first ordinary step at once, from 0 to 1, and then holds the button.
    QTest::mousePress(edit->GetSpin(), Qt::LeftButton, {}, QPoint(5, 2));
    now = 2000;
    // Waits for the first repeat after the clock has moved and gives up after about two seconds,
    // so a spin that does not repeat fails the check instead of hanging.
    for (int i = 0; i < 200 && bound <= 1.0; ++i)
        QTest::qWait(10);
    QTest::mouseRelease(edit->GetSpin(), Qt::LeftButton, {}, QPoint(5, 2));
    // One ordinary step of 1 and one accelerated step of 10 make 11. The record's delay of 5 would
    // not yet have passed at 2000, so this also shows that the new delay of 2 is in use.
    EXPECT_EQ(bound, 11.0);
}
