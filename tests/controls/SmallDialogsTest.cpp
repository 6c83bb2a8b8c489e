// The one-value dialogs, the progress window, the output window and the annotation
// dialog, driven as a user would.
#include "controls/GetAnnotation.h"
#include "controls/InterruptProg.h"
#include "controls/OneValueDlgs.h"
#include "controls/Output.h"

#include "ControlTestDialog.h"
#include "controls/NumericEditWithSpin.h"

#include "platform/Controls.h"
#include "platform/ScriptedUi.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTextBlock>
#include <QThread>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

// Runs each small dialog and progress window through a scripted user interface and checks what is
// refused, what is stored and what is shown. A script is queued before DoModal and runs inside it;
// a dialog that the script has ended keeps its own end code, and otherwise the script's return
// value becomes the result. Answers to message boxes are likewise queued before the click that
// raises them. The progress tests instead poll their object as a working loop would and press
// Cancel in its window between two polls.
TEST(SettlingTime, ViewportModeTextsAndLimits)
{
    ScriptedUi ui;
    CSettlingTime dlg;
    dlg.m_dValue = 5;
    dlg.m_bViewportMode = 1;
    dlg.m_bSeconds = 1;
    ui.ScriptDialog([&ui](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Viewport duration"));
        EXPECT_EQ(d.GetDlgItemText(CSettlingTime::IDC_LABEL), QStringLiteral("Viewport duration (s)"));
        EXPECT_EQ(d.GetDlgItemText(CSettlingTime::IDC_VALUE), QStringLiteral("5"));
        ShowActive(&d);
        auto* edit = static_cast<QLineEdit*>(d.GetDlgItem(CSettlingTime::IDC_VALUE));
        edit->setFocus(Qt::MouseFocusReason);
        // Selecting everything first makes the typed characters replace the 5 instead of joining
        // it.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("-1"));
        QTest::keyClick(edit, Qt::Key_Return); // moves on; the dialog stays open
        EXPECT_FALSE(d.HasEnded());
        EXPECT_FALSE(edit->hasFocus());
        // Queued just before the click because OK is what raises the message. The count of one at
        // the end shows that neither the Return key nor the later valid entry raised another.
        ui.AnswerMessage(IDOK);
        d.ClickButton(IDOK);
        EXPECT_FALSE(d.HasEnded());
        TypeAndLeave(edit, QStringLiteral("12.5"));
        d.ClickButton(IDOK);
        // Has no effect once OK has ended the dialog, which is why DoModal is expected to give
        // IDOK. Had the second OK been refused, this value would come through and fail the test.
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_dValue, 12.5);
    EXPECT_EQ(ui.messages.size(), 1u);
}

// A settling time beyond 1000 s of model time is not taken; the viewport has no such limit.
TEST(SettlingTime, TheSettlingTimeIsBoundedTheViewportIsNot)
{
    ScriptedUi ui;
    for (int viewport : {0, 1}) {
        SCOPED_TRACE(viewport);
        CSettlingTime dlg;
        dlg.m_bViewportMode = viewport;
        // The script object is shared by both rounds, so the message of the settling round must
        // not be counted in the viewport round.
        ui.messages.clear();
        ui.ScriptDialog([&ui, viewport](CDialog& d) {
            if (!viewport)
                ui.AnswerMessage(IDOK);
            d.SetDlgItemText(CSettlingTime::IDC_VALUE, QStringLiteral("1e20"));
            d.ClickButton(IDOK);
            // Viewport mode accepts 1e20 at once, so the script must stop here and not type into a
            // dialog that has already ended.
            if (d.HasEnded())
                return IDOK;
            // The upper limit itself is accepted: 1e6 passes where 1e20 was refused.
            d.SetDlgItemText(CSettlingTime::IDC_VALUE, QStringLiteral("1e6"));
            d.ClickButton(IDOK);
            return IDOK;
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        if (viewport) {
            EXPECT_EQ(dlg.m_dValue, 1e20);
            EXPECT_TRUE(ui.messages.empty());
        } else {
            EXPECT_EQ(dlg.m_dValue, 1e6);
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text, QStringLiteral("Please enter a number between 0 and 1e+06."));
        }
    }
}

// As many steps as taking dt off the time while some is left, counted without the
// rounding of repeated subtraction, and never a count that cannot be held.
TEST(SettlingTime, StepsAreCountedAsWholeNumbers)
{
    // Part of a step counts as a whole one, so 2.5 / 1 gives 3, and even 1e-12 / 1 gives 1. Taking
    // 0.1 from 1 ten times in doubles leaves about 1.4e-16, which would add an eleventh step; the
    // expected count is 10. A step of zero, a negative time and NaN all give 0. 1e20 / 0.01 = 1e22
    // does not fit 64 bits and 1e300 / 1e-300 overflows to infinity, so both stop at 9e18.
    const struct {
        double settling, dt;
        std::int64_t steps;
    } cases[] = {
        {2.5, 1, 3},
        {3, 1, 3},
        {1, 0.1, 10},
        {0.3, 0.1, 3},
        {1e-12, 1, 1},
        {0, 0.01, 0},
        {-5, 0.01, 0},
        {5, 0, 0},
        {std::nan(""), 1, 0},
        {1e6, 0.01, 100000000},
        {1e20, 0.01, std::int64_t(9e18)},
        {1e300, 1e-300, std::int64_t(9e18)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSettlingTime::Steps(c.settling, c.dt), c.steps) << c.settling << " / " << c.dt;
}

TEST(IntegStep, ReadOnlyUnlessEditable)
{
    ScriptedUi ui;
    CIntegStep dlg;
    dlg.m_bEditable = 0;
    ui.ScriptDialog([](CDialog& d) {
        EXPECT_TRUE(static_cast<QLineEdit*>(d.GetDlgItem(CIntegStep::IDC_STEP))->isReadOnly());
        return IDCANCEL;
    });
    dlg.DoModal();
    // m_bEditable is left as constructed, so this also checks that a new dialog can be edited.
    CIntegStep editable;
    ui.ScriptDialog([&ui](CDialog& d) {
        EXPECT_FALSE(static_cast<QLineEdit*>(d.GetDlgItem(CIntegStep::IDC_STEP))->isReadOnly());
        d.SetDlgItemText(CIntegStep::IDC_STEP, QStringLiteral("0")); // below 1e-9
        ui.AnswerMessage(IDOK);
        d.ClickButton(IDOK);
        EXPECT_FALSE(d.HasEnded());
        d.SetDlgItemText(CIntegStep::IDC_STEP, QStringLiteral("0.005"));
        d.ClickButton(IDOK);
        return IDCANCEL;
    });
    EXPECT_EQ(editable.DoModal(), IDOK);
    EXPECT_EQ(editable.m_dStep, 0.005);
}

TEST(SlowDownOnly, TypedAndSpunLevelsWithinTheRecord)
{
    struct Case {
        const char* name;
        bool bound;
    };
    for (const Case c : {Case{"bound", true}, Case{"own", false}}) {
        SCOPED_TRACE(c.name);
        ScriptedUi ui;
        int level = 7;
        // With a pointer the dialog works on the caller's variable; with null it keeps the level
        // in m_nLevel. Both start at 7, so the two rounds share one script.
        CSlowDownOnly dlg(c.bound ? &level : nullptr);
        dlg.m_nLevel = 7;
        ui.ScriptDialog([&](CDialog& d) {
            auto& slow = static_cast<CSlowDownOnly&>(d);
            auto* edit = static_cast<CNumericEditWithSpin*>(d.GetDlgItem(CSlowDownOnly::IDC_LEVEL));
            // The cast above is unchecked, so this confirms that the control under the id really
            // is the dialog's own numeric edit.
            EXPECT_EQ(edit, slow.m_pEdit);
            ShowActive(&d);
            EXPECT_EQ(edit->text(), QStringLiteral("7"));
            ui.AnswerMessage(IDOK);
            TypeAndLeave(edit, QStringLiteral("2000"));
            EXPECT_EQ(ui.LastMessage(), QStringLiteral("Please enter an integer between 0 and 1000."));
            // A refused entry puts the last good value back, so the next entry starts from 7 and
            // not from 2000.
            EXPECT_EQ(edit->text(), QStringLiteral("7"));
            TypeAndLeave(edit, QStringLiteral("999"));
            // The click lands near the top edge of the spin, in its upper half. The first takes
            // 999 to 1000, and the second is held at the limit without a message, as the count of
            // one below confirms.
            QTest::mouseClick(edit->GetSpin(), Qt::LeftButton, {}, QPoint(5, 2)); // up one step
            QTest::mouseClick(edit->GetSpin(), Qt::LeftButton, {}, QPoint(5, 2)); // stays at 1000
            EXPECT_EQ(edit->text(), QStringLiteral("1000"));
            EXPECT_EQ(level, c.bound ? 1000 : 7); // a bound level follows at once
            d.ClickButton(IDOK);
            return IDCANCEL;
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(ui.messages.size(), 1u);
        // The result is read where each mode leaves it: the caller's variable when bound, the
        // dialog's field when not.
        EXPECT_EQ(c.bound ? level : dlg.m_nLevel, 1000);
    }
}

TEST(SampleRate, Limits)
{
    ScriptedUi ui;
    CSampleRate dlg;
    ui.ScriptDialog([&ui](CDialog& d) {
        // 0.5 lies below the lowest rate the dialog takes, so OK is refused and the same dialog is
        // used again for the valid 20.
        d.SetDlgItemText(CSampleRate::IDC_RATE, QStringLiteral("0.5"));
        ui.AnswerMessage(IDOK);
        d.ClickButton(IDOK);
        EXPECT_FALSE(d.HasEnded());
        d.SetDlgItemText(CSampleRate::IDC_RATE, QStringLiteral("20"));
        d.ClickButton(IDOK);
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_dRate, 20.0);
}

TEST(SingleEdit, CaptionAndText)
{
    ScriptedUi ui;
    CSingleEdit dlg;
    dlg.m_strCaption = QStringLiteral("Column header");
    dlg.m_strText = QStringLiteral("old");
    ui.ScriptDialog([](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Column header"));
        // The size box belongs to the resizable base dialog, so finding it shows that this dialog
        // can be enlarged, while the minimum size keeps it from shrinking.
        EXPECT_NE(d.GetDlgItem(CFixMinSizeDlg::IDC_SIZEBOX), nullptr);
        EXPECT_EQ(d.minimumSize(), d.size()); // no smaller than it opened
        EXPECT_EQ(d.GetDlgItemText(CSingleEdit::IDC_TEXT), QStringLiteral("old"));
        d.SetDlgItemText(CSingleEdit::IDC_TEXT, QStringLiteral("new"));
        d.ClickButton(IDOK);
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strText, QStringLiteral("new"));
}

// A long text shows whole, and the label above says what it is; without one, none shows.
TEST(SingleEdit, TheEditHoldsTheWholeTextUnderItsLabel)
{
    ScriptedUi ui;
    const QString address = QStringLiteral("https://axonetta.org/tutorials/a-long-path/tutorial-base.html");
    for (const QString& label : {QStringLiteral("What the address is for:"), QString()}) {
        CSingleEdit dlg;
        dlg.m_strText = address;
        dlg.m_strLabel = label;
        ui.ScriptDialog([&](CDialog& d) {
            auto* edit = static_cast<QLineEdit*>(d.GetDlgItem(CSingleEdit::IDC_TEXT));
            // The inside of the edit must be wider than the text as drawn in its own font,
            // otherwise the end of the address would be scrolled out of sight.
            EXPECT_GT(edit->contentsRect().width(), edit->fontMetrics().horizontalAdvance(address));
            QWidget* shown = d.GetDlgItem(CSingleEdit::IDC_LABEL);
            // isVisibleTo asks whether the label would show if the dialog did, so the answer does
            // not depend on the dialog being on screen.
            EXPECT_EQ(shown->isVisibleTo(&d), !label.isEmpty());
            EXPECT_EQ(d.GetDlgItemText(CSingleEdit::IDC_LABEL), label);
            if (!label.isEmpty()) {
                EXPECT_LE(shown->geometry().bottom(), edit->geometry().top());
            }
            return IDCANCEL;
        });
        // The script ends nothing, so its own return value is what DoModal reports.
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

TEST(InterruptProg, CancelOnlySetsTheFlagAndDestroyingReenables)
{
    QWidget main;
    {
        // The inner block ends the progress window's life before the main window's, so the check
        // after it sees what the destructor did.
        CInterruptProg prog(&main);
        prog.Start();
        EXPECT_FALSE(main.isEnabled());
        EXPECT_EQ(prog.GetDlgItemText(CInterruptProg::IDC_TEXT), QStringLiteral("Click Cancel to abandon process"));
        prog.ClickButton(IDCANCEL);
        // Cancel is only a request: the window stays up and the main window stays disabled until
        // the code doing the work reads the flag and destroys the progress window.
        EXPECT_EQ(prog.m_bCancelled, 1);
        EXPECT_TRUE(prog.isVisible());
    }
    EXPECT_TRUE(main.isEnabled());
}

// A short loop shows nothing; a long one shows the window, and Cancel in it ends the loop
// at its next look.
TEST(LoopProgress, ShowsOnlyForLongLoopsAndCancels)
{
    {
        // Work equal to the threshold does not yet count as long. Stepping far beyond the
        // announced 100 must still return true, since nothing here can cancel it.
        CLoopProgress quiet(100, 100);
        EXPECT_FALSE(quiet.Shown());
        for (int i = 0; i < 5000; ++i)
            ASSERT_TRUE(quiet.Stepped());
    }
    CLoopProgress progress(1000000, 100);
    ASSERT_TRUE(progress.Shown());
    std::int64_t steps = 0;
    while (progress.Stepped()) {
        if (++steps == 2500) {
            CInterruptProg* window = nullptr;
            // The progress object does not hand out its window, so it is looked up among the
            // top-level widgets. Testing for visibility passes over one that exists but is hidden.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<CInterruptProg*>(w); p && p->isVisible())
                    window = p;
            ASSERT_NE(window, nullptr);
            window->ClickButton(IDCANCEL);
        }
        // Ends the test if the cancel is not noticed, instead of running on without limit.
        ASSERT_LT(steps, 10000);
    }
    // The look after the cancel, at the next thousand.
    EXPECT_EQ(steps, 2999);
}

// Small work shows nothing; large work shows the window at once, says how far it has got
// at its next breath, and a Cancel ends it there and for good.
TEST(WorkProgress, ShowsOnlyForLargeWorkAndCancelsAtItsNextBreath)
{
    {
        CWorkProgress quiet(100, 100);
        EXPECT_FALSE(quiet.Shown());
        EXPECT_TRUE(quiet.Reached(50));
    }
    CWorkProgress progress(1000, 100);
    ASSERT_TRUE(progress.Shown());
    CInterruptProg* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<CInterruptProg*>(w); p && p->isVisible())
            window = p;
    ASSERT_NE(window, nullptr);
    // Reached updates the window only when kBreatheMs has passed since the last time. The extra 10
    // ms makes sure that the next call does so.
    QThread::msleep(CWorkProgress::kBreatheMs + 10);
    EXPECT_TRUE(progress.Reached(250));
    // The bar shows percent: 250 of 1000 is 25.
    EXPECT_EQ(GetDlgItemAs<QProgressBar>(window, CInterruptProg::IDC_PROGRESS)->value(), 25);
    window->ClickButton(IDCANCEL);
    QThread::msleep(CWorkProgress::kBreatheMs + 10);
    EXPECT_FALSE(progress.Reached(500));
    EXPECT_TRUE(progress.Cancelled());
    // This call follows at once, with no pause for another breath, so the false must come from the
    // remembered cancel.
    EXPECT_FALSE(progress.Reached(510));
}

// Work of unknown size shows nothing at first, then the window with a busy bar.
TEST(WorkProgress, UnknownWorkShowsABusyBarAfterAWhile)
{
    // A size of -1 stands for unknown. There is no total to compare with a threshold, so elapsed
    // time decides when the window appears.
    CWorkProgress progress(-1, 0);
    EXPECT_TRUE(progress.Reached(1000));
    EXPECT_FALSE(progress.Shown());
    QThread::msleep(CWorkProgress::kShowAfterMs + 10);
    EXPECT_TRUE(progress.Reached(2000));
    ASSERT_TRUE(progress.Shown());
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* p = qobject_cast<CInterruptProg*>(w); p && p->isVisible()) {
            // A Qt progress bar whose minimum and maximum are both 0 shows a moving busy mark
            // instead of a percentage.
            EXPECT_EQ(GetDlgItemAs<QProgressBar>(p, CInterruptProg::IDC_PROGRESS)->maximum(), 0);
        }
    }
}

TEST(Output, TabStopsStepBy16NotBelow16)
{
    COutput out;
    out.m_strText = QStringLiteral("a\tb");
    out.InitDialog();
    EXPECT_EQ(out.m_nTabStop, 32);
    // The tab stop is kept in dialog units and turned into pixels for the edit, so the field and
    // the edit are checked separately after each change.
    EXPECT_EQ(out.m_edit->tabStopDistance(), DluToPixelsX(32));
    out.ClickButton(COutput::IDC_WIDER);
    EXPECT_EQ(out.m_nTabStop, 48);
    EXPECT_EQ(out.m_edit->tabStopDistance(), DluToPixelsX(48));
    // Two clicks bring 48 down through 32 to 16, and the other two must leave it there.
    for (int i = 0; i < 4; ++i)
        out.ClickButton(COutput::IDC_NARROWER);
    EXPECT_EQ(out.m_nTabStop, 16);
    EXPECT_EQ(out.m_edit->tabStopDistance(), DluToPixelsX(16));
}

TEST(Output, CopiesSelectionThenAll)
{
    COutput out;
    out.m_strCaption = QStringLiteral("Spike times");
    out.m_strText = QStringLiteral("one\ttwo\nthree");
    out.InitDialog();
    EXPECT_EQ(out.windowTitle(), QStringLiteral("Spike times"));
    QTextCursor c = out.m_edit->textCursor();
    c.setPosition(4);
    // Positions count characters, with the tab at 3 and the line break at 7, so 4 to 11 covers
    // seven characters. Qt's own selectedText marks a line break with a paragraph separator, while
    // the clipboard must hold a plain newline.
    c.setPosition(11, QTextCursor::KeepAnchor); // "two\nthr"
    out.m_edit->setTextCursor(c);
    out.ClickButton(COutput::IDC_COPY);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("two\nthr"));
    // Copying drops the selection, and that is what makes the second click on the same button take
    // the whole text.
    EXPECT_FALSE(out.m_edit->textCursor().hasSelection());
    out.ClickButton(COutput::IDC_COPY);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("one\ttwo\nthree"));
}

TEST(GetAnnotation, FontColourAlignmentAndText)
{
    ScriptedUi ui;
    CGetAnnotation dlg;
    dlg.m_strText = QStringLiteral("Spike");
    dlg.m_nAlign = 1;
    QFont chosen(QStringLiteral("DejaVu Serif"), 18);
    // Queued before the dialog opens and used up by the click on the font button, which asks for
    // font and colour together.
    ui.AnswerFont(chosen, RGB(200, 0, 0));
    ui.ScriptDialog([](CDialog& d) {
        auto& a = static_cast<CGetAnnotation&>(d);
        EXPECT_TRUE(static_cast<QRadioButton*>(d.GetDlgItem(CGetAnnotation::IDC_CENTRE))->isChecked());
        d.ClickButton(CGetAnnotation::IDC_FONT);
        EXPECT_EQ(a.m_edit->font().pointSize(), 18);
        EXPECT_EQ(a.m_edit->palette().color(QPalette::Text), QColor(200, 0, 0));
        // Only the text colour may follow the choice; the background has to stay white.
        EXPECT_EQ(a.m_edit->palette().color(QPalette::Base), QColor(Qt::white));
        static_cast<QRadioButton*>(d.GetDlgItem(CGetAnnotation::IDC_RIGHT))->click();
        d.SetDlgItemText(CGetAnnotation::IDC_TEXT, QStringLiteral("Spike\nthreshold"));
        d.ClickButton(IDOK);
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_bFontChanged, 1);
    EXPECT_EQ(dlg.m_crText, RGB(200, 0, 0));
    EXPECT_EQ(dlg.m_font.family(), QStringLiteral("DejaVu Serif"));
    // Alignment is stored as a number, with 1 for centre and 2 for right, so the click on the
    // right-hand button moves it from 1 to 2.
    EXPECT_EQ(dlg.m_nAlign, 2);
    EXPECT_EQ(dlg.m_strText, QStringLiteral("Spike\nthreshold"));
}

TEST(GetAnnotation, CancelledFontChangesNothing)
{
    ScriptedUi ui;
    CGetAnnotation dlg;
    dlg.InitDialog();
    // No font answer was queued, so the request comes back as cancelled. The request count shows
    // that the button did ask.
    dlg.ClickButton(CGetAnnotation::IDC_FONT);
    EXPECT_EQ(ui.fontRequests, 1);
    EXPECT_EQ(dlg.m_bFontChanged, 0);
}

// Each dialog's tools must survive the opening, which makes the tooltip window afresh.
TEST(SmallDialogs, TooltipsRegisteredWhenOpen)
{
    ScriptedUi ui;
    // Looks the tip up by the control's widget, so a tip registered on a tooltip window that has
    // since been replaced would not be found.
    const auto tip = [](CExTooltipDialog& d, int id) { return d.GetToolTip().GetToolText(d.GetDlgItem(id)); };
    CSettlingTime settling;
    settling.InitDialog();
    EXPECT_EQ(tip(settling, CSettlingTime::IDC_VALUE),
              QStringLiteral("Run simulation for set time to allow it to stabilize before starting the recording "
                             "clock"));
    CIntegStep step;
    step.InitDialog();
    EXPECT_EQ(tip(step, CIntegStep::IDC_STEP),
              QStringLiteral("Sets the integration time step. Smaller means more accurate but slower."));
    CSlowDownOnly slow(nullptr);
    slow.InitDialog();
    EXPECT_EQ(tip(slow, CSlowDownOnly::IDC_LEVEL),
              QStringLiteral("Enter a number > 0 to slow down the calculation so that changes in the gate positions "
                             "can more easily be observed."));
    CSampleRate rate;
    rate.InitDialog();
    EXPECT_EQ(tip(rate, CSampleRate::IDC_RATE),
              QStringLiteral("Set the simulated experimental sample rate.\r\nOnly affects state display speed and "
                             "export to Vantrell."));
    COutput out;
    out.InitDialog();
    EXPECT_EQ(tip(out, COutput::IDC_NARROWER), QStringLiteral("Decrease tab stops"));
    CGetAnnotation annotation;
    annotation.InitDialog();
    EXPECT_EQ(tip(annotation, CGetAnnotation::IDC_FONT),
              QStringLiteral("Select the font, size, and colour for the annotation text."));
}

} // namespace
