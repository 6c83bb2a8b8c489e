// Keyed notices: a ticked box suppresses the key for the rest of the run.
#include "controls/NotifyNoShowAgain.h"

#include "platform/ScriptedUi.h"

#include <QAbstractButton>
#include <gtest/gtest.h>

namespace {

// Checks when a keyed notice opens, which answer it gives and how its controls look. The
// suppressed keys are static state that outlives a notice and a test, so they are cleared both
// before and after each test. Answer scripts the user's part for a coming dialog and has to be
// called before the Show or Ask it is meant for; these build a new notice each time, so only the
// key links one call to the next. ui.dialogsShown then tells whether a box really opened.
class NotifyNoShowAgainTest : public ::testing::Test {
protected:
    NotifyNoShowAgainTest() { CNotifyNoShowAgain::ClearSuppressed(); }
    ~NotifyNoShowAgainTest() override { CNotifyNoShowAgain::ClearSuppressed(); }

    // The user ticks the box or not, then presses a button.
    void Answer(bool tick, int button)
    {
        // Captured by value, because the script runs after Answer has returned.
        ui.ScriptDialog([tick, button](CDialog& d) {
            // The tick comes first, since the button ends the dialog.
            if (tick)
                d.ClickButton(CNotifyNoShowAgain::IDC_NOSHOWAGAIN);
            d.ClickButton(button);
            return button;
        });
    }

    // The default of 5 cannot be mistaken for a button's answer, which is 1 or 0.
    static int Ask(const QString& key, int defaultAnswer = 5)
    {
        CNotifyNoShowAgain notice(QStringLiteral("Go on?"), 0, QStringLiteral("Question"), 1);
        return notice.AskUnlessSuppressed(key, defaultAnswer);
    }

    static void Show(const QString& key)
    {
        CNotifyNoShowAgain notice(QStringLiteral("Note this."), 1, QStringLiteral("Warning"), 0);
        notice.ShowUnlessSuppressed(key);
    }

    ScriptedUi ui;
};

TEST_F(NotifyNoShowAgainTest, ATickedNoticeIsNotShownAgain)
{
    // The unticked first box leaves K free to show again; the ticked second one silences the third
    // call, so three calls open two boxes.
    Answer(false, IDOK);
    Show(QStringLiteral("K"));
    Answer(true, IDOK);
    Show(QStringLiteral("K"));
    Show(QStringLiteral("K"));
    EXPECT_EQ(ui.dialogsShown.size(), 2);
}

TEST_F(NotifyNoShowAgainTest, AskAnswersByButtonAndASuppressedKeyGivesTheDefault)
{
    const struct {
        bool tick;
        int button;
        int answer;
        bool suppressed;
    } cases[] = {
        {false, IDOK, 1, false},
        {false, IDCANCEL, 0, false},
        {true, IDOK, 1, true},
        {true, IDCANCEL, 0, true}, // the tick holds whichever button ends it
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        // Suppression lasts through the whole test, so each case needs a key of its own or a
        // ticked case would silence the next.
        const QString key = QStringLiteral("key%1").arg(n++);
        ui.dialogsShown.clear();
        Answer(c.tick, c.button);
        EXPECT_EQ(Ask(key), c.answer);
        EXPECT_EQ(ui.dialogsShown.size(), 1);
        EXPECT_EQ(CNotifyNoShowAgain::IsSuppressed(key), c.suppressed);
        if (c.suppressed) {
            // The caller's default comes back as given, whatever was answered before, and no
            // second box opens.
            EXPECT_EQ(Ask(key, 7), 7);
            EXPECT_EQ(Ask(key, -1), -1);
            EXPECT_EQ(ui.dialogsShown.size(), 1);
        }
    }
}

TEST_F(NotifyNoShowAgainTest, KeysDifferingInCaseAreDistinct)
{
    Answer(true, IDOK);
    Show(QStringLiteral("HHScorpToxIntegStepWarn"));
    // The lower-case key still opens its box, while the first spelling stays silent in the third
    // call: two boxes in all.
    Answer(false, IDOK);
    Show(QStringLiteral("hhscorptoxintegstepwarn"));
    Show(QStringLiteral("HHScorpToxIntegStepWarn"));
    EXPECT_EQ(ui.dialogsShown.size(), 2);
    EXPECT_FALSE(CNotifyNoShowAgain::IsSuppressed(QStringLiteral("hhscorptoxintegstepwarn")));
}

TEST_F(NotifyNoShowAgainTest, ButtonsTextsAndCaption)
{
    // A yesNo of 7 gives Yes and No just as 1 does. A hidden second button still carries its text.
    const struct {
        int hide;
        int yesNo;
        bool secondHidden;
        const char* first;
        const char* second;
    } cases[] = {
        {0, 0, false, "OK", "Cancel"},
        {1, 0, true, "OK", "Cancel"},
        {0, 1, false, "Yes", "No"},
        {1, 7, true, "Yes", "No"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hide) + std::to_string(c.yesNo));
        CNotifyNoShowAgain notice(QStringLiteral("Line one\nline two"), c.hide, QStringLiteral("Warning"), c.yesNo);
        QString caption, text, check, first, second;
        bool hidden = false;
        // Starts as the opposite of what is expected, so the check below fails if the script never
        // runs.
        bool ticked = true;
        // Capturing by reference works here because the script runs inside ShowUnlessSuppressed
        // below, while these locals are alive. The controls are read before the click that ends
        // the dialog.
        ui.ScriptDialog([&](CDialog& d) {
            caption = d.windowTitle();
            text = d.GetDlgItemText(CNotifyNoShowAgain::IDC_TEXT);
            check = d.GetDlgItemText(CNotifyNoShowAgain::IDC_NOSHOWAGAIN);
            ticked = static_cast<QAbstractButton*>(d.GetDlgItem(CNotifyNoShowAgain::IDC_NOSHOWAGAIN))->isChecked();
            first = d.GetDlgItemText(IDOK);
            second = d.GetDlgItemText(IDCANCEL);
            // isHidden reports the button's own state, even if the dialog itself is not on screen.
            hidden = d.GetDlgItem(IDCANCEL)->isHidden();
            d.ClickButton(IDOK);
            return IDOK;
        });
        // One key serves all the cases because the box is never ticked.
        notice.ShowUnlessSuppressed(QStringLiteral("look"));
        EXPECT_EQ(caption, QStringLiteral("Warning"));
        EXPECT_EQ(text, QStringLiteral("Line one\nline two"));
        EXPECT_EQ(check, QStringLiteral("Do not show again this session"));
        EXPECT_FALSE(ticked);
        EXPECT_EQ(first, QString::fromLatin1(c.first));
        EXPECT_EQ(second, QString::fromLatin1(c.second));
        EXPECT_EQ(hidden, c.secondHidden);
    }
}

} // namespace
