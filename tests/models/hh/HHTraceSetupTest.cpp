// The "Traces" dialog of the results view: what may be edited when, the refusal of a
// setup with nothing to display, "Clear now", the puzzle's notice, and the choices
// written back to the data of the present clamp mode only.
#include "HHViewFixture.h"
#include "WidgetDriving.h"

#include "controls/ClrButton.h"
#include "controls/Label.h"
#include "controls/NotifyNoShowAgain.h"
#include "models/hh/HHTraceSetup.h"

#include <QCheckBox>

namespace {

using namespace hhtest;
using Setup = CTraceSetupHH;

// The two modes also serve as the first index of the per-mode arrays for shown axes, selected
// traces and axis weights.
constexpr int kVC = CHHData::VOLTAGE_CLAMP;
constexpr int kCC = CHHData::CURRENT_CLAMP;
// Compared with the message letter for letter, so the two texts have to change together.
const QString kNoAxis = QStringLiteral("You must display at lease one axis.");
const QString kHiddenNotice =
    QStringLiteral("NOTE: Some traces have been hidden using the Puzzle facility. These will be disabled.");

// The colour buttons have consecutive ids in trace order, so the trace number is simply added. The
// trace boxes go through TraceCheckId instead.
int ColourId(int trace)
{
    return Setup::IDC_COLOUR + trace;
}

bool Enabled(CDialog& d, int id)
{
    return d.GetDlgItem(id)->isEnabled();
}

// Asks whether the control would be seen if the dialog were on screen, so the answer doesn't
// depend on the dialog itself being shown.
bool Shown(CDialog& d, int id)
{
    return d.GetDlgItem(id)->isVisibleTo(&d);
}

// A click toggles, so a box that already has the wanted state is left alone, and its command does
// not run.
void Tick(CDialog& d, int id, bool on)
{
    auto* box = static_cast<QCheckBox*>(d.GetDlgItem(id));
    if (box->isChecked() != on)
        box->click(); // as the user: the box's command runs
}

// The axes of a clamp mode, only those listed shown, put onto the scope.
void ShowOnly(CHHData& d, int mode, std::initializer_list<int> axes)
{
    // Changes the present clamp mode as a side effect and leaves the other mode's axes as they
    // were. The array holds only the stored choice, so ApplyClampAxes has to come last to carry it
    // over to the scope's axes.
    d.m_nClampMode = mode;
    std::fill(std::begin(d.m_bAxisShown[mode]), std::end(d.m_bAxisShown[mode]), 0);
    for (int a : axes)
        d.m_bAxisShown[mode][a] = 1;
    d.ApplyClampAxes();
}

// Each test hands the scripted Ui a function that plays the user inside the dialog. Expectations
// about the open dialog therefore stand inside that function, and those about what was written
// back stand after Open.
class HHTraceSetupTest : public HHTest {
protected:
    // Opens the dialog through the view's "Traces" button, as the user does.
    void Open(ScriptedUi::DialogScript script)
    {
        // The script has to be waiting before the click, because the click opens the dialog and
        // runs the script before it returns. Where the hidden-traces notice is due, a test scripts
        // it before calling Open, since it appears first.
        ui.ScriptDialog(std::move(script));
        static_cast<QAbstractButton*>(v.Item(CScopeView::IDC_TRACES))->click();
    }

    ResultsView v;
};

TEST_F(HHTraceSetupTest, AxesAndTracesFollowTheEnablingRules)
{
    const struct {
        int mode;
        bool stimAxisEditable;
    } cases[] = {{kCC, true}, {kVC, false}};
    for (const auto& c : cases) {
        CHHData& d = v.Data();
        ShowOnly(d, c.mode, {0, 1, 2, 4});
        d.m_bPuzzleTrace[HH_H] = 0; // hidden: stays disabled though its axis shows
        // The first round ticks "no show again", so without this reset the notice scripted for the
        // second round would not appear.
        CNotifyNoShowAgain::ClearSuppressed();
        ui.ScriptDialog([](CDialog& notice) {
            notice.ClickButton(CNotifyNoShowAgain::IDC_NOSHOWAGAIN);
            notice.ClickButton(IDOK);
            return IDOK;
        });
        Open([&](CDialog& dlg) {
            EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Trace and Axis Setup"));
            EXPECT_FALSE(Shown(dlg, Setup::IDC_WARNING)) << "nothing recorded: editable";
            EXPECT_FALSE(Shown(dlg, Setup::IDC_CLEAR_NOW));
            for (int a = 0; a < Setup::kAxes; ++a) {
                // Axis 1 is the stimulus axis. In voltage clamp its boxes are locked, while the
                // other axes can be edited in both modes.
                const bool editable = a != 1 || c.stimAxisEditable;
                EXPECT_EQ(Enabled(dlg, Setup::IDC_AXIS_SHOWN + a), editable) << c.mode << " axis " << a;
                EXPECT_EQ(Enabled(dlg, Setup::IDC_AXIS_SIZE + a), editable) << c.mode << " axis " << a;
            }
            // The first four traces lie on shown axes. HH_H does too but is hidden by the puzzle,
            // and the last four lie on axes that are not shown. HH_STIM stays free in voltage
            // clamp as well, although the boxes of axis 1 are locked there.
            const struct {
                int trace;
                bool enabled;
            } traces[] = {{HH_VOLT, true},     {HH_STIM, true},       {HH_I_CAP, true},
                          {HH_M, true},        {HH_H, false},         {HH_G_NA, false},
                          {HH_NA_OPEN, false}, {HH_K_PATCH_I, false}, {HH_BETA_N, false}};
            for (const auto& t : traces)
                EXPECT_EQ(Enabled(dlg, Setup::TraceCheckId(t.trace)), t.enabled) << c.mode << " trace " << t.trace;
            // The same trace carries a different label in each mode.
            EXPECT_EQ(static_cast<QCheckBox*>(dlg.GetDlgItem(Setup::TraceCheckId(HH_I_CAP)))->text(),
                      c.mode == kVC ? QStringLiteral("Total") : QStringLiteral("Capacitive"));

            // Unticking an axis locks its traces at once, ticking one frees them.
            Tick(dlg, Setup::IDC_AXIS_SHOWN + 0, false);
            // These three traces share the voltage axis, so unticking that one box locks them all,
            // before OK is pressed.
            for (int t : {HH_VOLT, HH_NA_EQUIL, HH_K_EQUIL})
                EXPECT_FALSE(Enabled(dlg, Setup::TraceCheckId(t))) << t;
            Tick(dlg, Setup::IDC_AXIS_SHOWN + 9, true);
            EXPECT_TRUE(Enabled(dlg, Setup::TraceCheckId(HH_BETA_N)));
            Tick(dlg, Setup::IDC_AXIS_SHOWN + 4, true);
            EXPECT_FALSE(Enabled(dlg, Setup::TraceCheckId(HH_H))) << "the puzzle still hides it";
            dlg.ClickButton(IDCANCEL);
            return IDCANCEL;
        });
        d.m_bPuzzleTrace[HH_H] = 1;
    }
}

TEST_F(HHTraceSetupTest, ResultsLockAxesAndTracesUntilClearNow)
{
    CHHData& d = v.Data();
    ShowOnly(d, kCC, {0, 2});
    // Without progressive display the run is complete when OnStart returns, which the assertion on
    // RUN_STOPPED relies on.
    d.m_bProgressive = 0;
    v.view.OnStart();
    ASSERT_EQ(RunState, RUN_STOPPED);
    ASSERT_EQ(d.Trace(HH_VOLT)->GetSweepCount(), 1);
    // The window is moved off its default so that the reset by "Clear now" can be seen.
    d.m_dWindowStart = 5;
    d.m_dWindowEnd = 20;
    Open([&](CDialog& dlg) {
        EXPECT_TRUE(Shown(dlg, Setup::IDC_WARNING));
        EXPECT_TRUE(Shown(dlg, Setup::IDC_CLEAR_NOW));
        EXPECT_EQ(static_cast<CLabel*>(dlg.GetDlgItem(Setup::IDC_WARNING))->GetText(),
                  QStringLiteral("CLEAR SCREEN TO ENABLE EDIT"));
        // With a sweep stored, axes and traces are locked whether they are shown or not, while
        // colours and zero lines remain open to change.
        for (int a = 0; a < Setup::kAxes; ++a) {
            EXPECT_FALSE(Enabled(dlg, Setup::IDC_AXIS_SHOWN + a)) << a;
            EXPECT_FALSE(Enabled(dlg, Setup::IDC_AXIS_SIZE + a)) << a;
        }
        for (int t = 0; t < Setup::kTraces; ++t) {
            EXPECT_FALSE(Enabled(dlg, Setup::TraceCheckId(t))) << t;
            EXPECT_TRUE(Enabled(dlg, Setup::IDC_COLOUR + t)) << "colours stay free " << t;
        }
        for (int id : Setup::kZeroLineId)
            EXPECT_TRUE(Enabled(dlg, id)) << "zero lines stay free " << id;

        // Works at once, while the dialog is still open: the run state, the sweeps and the window
        // are reset and the locked boxes follow without reopening.
        dlg.ClickButton(Setup::IDC_CLEAR_NOW);
        EXPECT_EQ(RunState, RUN_NONE);
        EXPECT_EQ(d.Trace(HH_VOLT)->GetSweepCount(), 0);
        EXPECT_EQ(d.m_dWindowStart, 0.0);
        EXPECT_EQ(d.m_dWindowEnd, d.m_dSweepDuration);
        EXPECT_FALSE(Shown(dlg, Setup::IDC_WARNING));
        EXPECT_FALSE(Shown(dlg, Setup::IDC_CLEAR_NOW));
        // Axis 3 is not shown, yet its own boxes are free again. The traces still follow their
        // axis: HH_I_NA on the shown axis 2 is freed, HH_G_NA is not.
        EXPECT_TRUE(Enabled(dlg, Setup::IDC_AXIS_SHOWN + 3));
        EXPECT_TRUE(Enabled(dlg, Setup::IDC_AXIS_SIZE + 3));
        EXPECT_TRUE(Enabled(dlg, Setup::TraceCheckId(HH_I_NA)));
        EXPECT_FALSE(Enabled(dlg, Setup::TraceCheckId(HH_G_NA))) << "its axis is hidden";
        dlg.ClickButton(IDCANCEL);
        return IDCANCEL;
    });
    EXPECT_EQ(v.view.m_nCompletedSweeps, 0) << "the clear stays done after Cancel";
}

TEST_F(HHTraceSetupTest, TabGoesInReadingOrderAndEnterGivesOkWhileResultsLockIt)
{
    // The groups' "Axis" boxes as they are read: three rows, the rates last in the second,
    // then the Na patch and K patch rows.
    const int readingOrder[] = {0, 1, 2, 3, 4, 9, 5, 7, 6, 8};
    Open([&](CDialog& dlg) {
        // Qt reports a focus widget only for an active window, so the dialog is really shown here.
        ShowActive(&dlg);
        EXPECT_EQ(QApplication::focusWidget(), dlg.GetDlgItem(Setup::IDC_AXIS_SHOWN + 0));
        std::vector<int> visited;
        // The focus chain is a ring that leads back to the dialog, which ends the loop. It holds
        // every child widget, so the range check below picks out the axis boxes and skips the
        // rest.
        for (QWidget* w = dlg.nextInFocusChain(); w != &dlg; w = w->nextInFocusChain()) {
            const int id = GetDlgCtrlID(w) - Setup::IDC_AXIS_SHOWN;
            if (id >= 0 && id < Setup::kAxes)
                visited.push_back(id);
        }
        EXPECT_EQ(visited, std::vector<int>(std::begin(readingOrder), std::end(readingOrder)));
        return IDCANCEL;
    });

    CHHData& d = v.Data();
    d.m_bProgressive = 0;
    // A stored sweep locks the axis boxes, so the focus has to settle on some other control when
    // the dialog opens again.
    v.view.OnStart();
    ASSERT_EQ(d.Trace(HH_VOLT)->GetSweepCount(), 1);
    Open([&](CDialog& dlg) {
        ShowActive(&dlg);
        // The key goes to whichever control holds the focus. The colour buttons stay enabled while
        // results are stored, and Enter must end the dialog without pressing one of them.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(dlg.HasEnded());
        return IDCANCEL;
    });
    EXPECT_TRUE(ui.colourRequests.empty()) << "Enter opened the colour dialog";
}

TEST_F(HHTraceSetupTest, ASetupWithNoDisplayableAxisIsRefused)
{
    CHHData& d = v.Data();
    // Current clamp, every axis unticked.
    ShowOnly(d, kCC, {0});
    Open([this](CDialog& dlg) {
        Tick(dlg, Setup::IDC_AXIS_SHOWN + 0, false);
        // The message is expected before OK is clicked, since the refusal is shown during the
        // click.
        ui.ExpectMessage(kNoAxis);
        dlg.ClickButton(IDOK);
        EXPECT_FALSE(dlg.HasEnded());
        EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONERROR));
        EXPECT_FALSE(static_cast<QCheckBox*>(dlg.GetDlgItem(Setup::IDC_AXIS_SHOWN))->isChecked())
            << "the user's choices stay";
        // The stimulus axis alone is a display in current clamp.
        Tick(dlg, Setup::IDC_AXIS_SHOWN + 1, true);
        dlg.ClickButton(IDOK);
        EXPECT_TRUE(dlg.HasEnded());
        return IDOK;
    });
    // The accepted choice replaced the stored one: axis 1 is on and axis 0, shown at the start, is
    // off.
    EXPECT_EQ(d.m_bAxisShown[kCC][1], 1);
    EXPECT_EQ(d.m_bAxisShown[kCC][0], 0);

    // Voltage clamp cannot draw the stimulus axis: alone it is refused, with another it passes.
    ShowOnly(d, kVC, {1});
    Open([this](CDialog& dlg) {
        // The box of axis 1 is ticked from the stored setup, but in voltage clamp it doesn't count
        // as something to display. Adding axis 4 is enough to pass.
        ui.ExpectMessage(kNoAxis);
        dlg.ClickButton(IDOK);
        EXPECT_FALSE(dlg.HasEnded());
        Tick(dlg, Setup::IDC_AXIS_SHOWN + 4, true);
        dlg.ClickButton(IDOK);
        EXPECT_TRUE(dlg.HasEnded());
        return IDOK;
    });
    EXPECT_EQ(d.m_bAxisShown[kVC][4], 1);
    // The stored choice for the stimulus axis survives OK, even though this mode doesn't draw it.
    EXPECT_EQ(d.m_bAxisShown[kVC][1], 1);
}

TEST_F(HHTraceSetupTest, AxisSizesOutsideOneToNineAreRefused)
{
    Open([this](CDialog& dlg) {
        // Tries the first and the last axis, each with a text that is no number and with the
        // values just outside the range at either end.
        for (int axis : {0, 9})
            for (const char* bad : {"x", "0", "10"}) {
                dlg.SetDlgItemText(Setup::IDC_AXIS_SIZE + axis, QString::fromLatin1(bad));
                // Accepts the message whatever its text; the wording is checked once, after the
                // loop.
                ui.AnswerMessage(IDOK);
                dlg.ClickButton(IDOK);
                EXPECT_FALSE(dlg.HasEnded()) << axis << " " << bad;
                // Puts a valid size back so that the next refusal can only come from the next bad
                // entry.
                dlg.SetDlgItemText(Setup::IDC_AXIS_SIZE + axis, QStringLiteral("1"));
            }
        EXPECT_EQ(ui.LastMessage(), QStringLiteral("Please enter an integer between 1 and 9."));
        dlg.ClickButton(IDCANCEL);
        return IDCANCEL;
    });
}

TEST_F(HHTraceSetupTest, TheHiddenTracesNoticeComesAtEveryOpeningUntilTicked)
{
    int notices = 0;
    // Each call prepares one notice for the next opening. The tick is captured by value because
    // the script runs later, when this call has already returned.
    const auto notice = [&](bool tick) {
        ui.ScriptDialog([&notices, tick](CDialog& n) {
            ++notices;
            EXPECT_EQ(n.windowTitle(), QStringLiteral("Information"));
            EXPECT_EQ(static_cast<CNotifyNoShowAgain&>(n).m_strText, kHiddenNotice);
            if (tick)
                n.ClickButton(CNotifyNoShowAgain::IDC_NOSHOWAGAIN);
            n.ClickButton(IDOK);
            return IDOK;
        });
    };
    const auto cancel = [](CDialog& dlg) {
        dlg.ClickButton(IDCANCEL);
        return IDCANCEL;
    };
    Open(cancel); // no trace hidden: no notice (the strict Ui fails an unscripted one)
    EXPECT_EQ(notices, 0);
    v.Data().m_bPuzzleTrace[HH_BETA_N] = 0;
    notice(false);
    Open(cancel);
    notice(true);
    Open(cancel);
    // The second opening left the box unticked, so the notice came back at the third, where it was
    // ticked.
    EXPECT_EQ(notices, 2) << "shown at each opening until ticked";
    // No notice is scripted for the last two openings, so one that still appeared would fail the
    // test. With the first three they make the five dialogs counted below.
    Open(cancel);
    Open(cancel);
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(ui.dialogsShown.count(QStringLiteral("Trace and Axis Setup")), 5);
}

TEST_F(HHTraceSetupTest, OkWritesTheChoicesToThePresentClampModeOnly)
{
    CHHData& d = v.Data();
    ShowOnly(d, kCC, {0, 2});
    // Starts from a known selection, so that the loop over all traces at the end can tell exactly
    // which ones the dialog changed.
    std::fill(std::begin(d.m_bTraceSelected[kCC]), std::end(d.m_bTraceSelected[kCC]), 0);
    d.m_bTraceSelected[kCC][HH_VOLT] = 1;
    std::fill(std::begin(d.m_nDisplayFlags), std::end(d.m_nDisplayFlags), 0);
    d.m_bZeroLine7 = d.m_bZeroLine8 = 0;
    // Copies of the voltage clamp setup, compared at the end to show that OK in current clamp left
    // it alone.
    const auto otherShown = std::to_array(d.m_bAxisShown[kVC]);
    const auto otherTraces = std::to_array(d.m_bTraceSelected[kVC]);
    const COLORREF oldNa = d.Trace(HH_I_NA)->m_crColour;
    const COLORREF oldVolt = d.Trace(HH_VOLT)->m_crColour;

    // The same edits are made twice, first cancelled and then accepted. The second pass makes
    // sense only if Cancel really left everything as it was.
    for (int answer : {IDCANCEL, IDOK}) {
        // The answers are used in the order of the colour clicks below, HH_I_NA first and HH_VOLT
        // second.
        ui.AnswerColour(RGB(10, 20, 30));
        ui.AnswerColour(oldVolt); // the same colour again changes nothing
        Open([answer](CDialog& dlg) {
            Tick(dlg, Setup::IDC_AXIS_SHOWN + 2, false);
            Tick(dlg, Setup::IDC_AXIS_SHOWN + 9, true);
            dlg.SetDlgItemText(Setup::IDC_AXIS_SIZE + 0, QStringLiteral("3"));
            dlg.SetDlgItemText(Setup::IDC_AXIS_SIZE + 9, QStringLiteral("9"));
            Tick(dlg, Setup::TraceCheckId(HH_VOLT), false);
            Tick(dlg, Setup::TraceCheckId(HH_NA_EQUIL), true);
            // This trace lies on axis 9, so its box is free only because that axis was ticked
            // above. A click on a disabled box would do nothing.
            Tick(dlg, Setup::TraceCheckId(HH_ALPHA_H), true);
            dlg.ClickButton(ColourId(HH_I_NA));
            // The button shows the new colour straight away, while the trace itself takes it only
            // with OK.
            EXPECT_EQ(static_cast<CClrButton*>(dlg.GetDlgItem(ColourId(HH_I_NA)))->GetFaceColour(), RGB(10, 20, 30));
            dlg.ClickButton(ColourId(HH_VOLT));
            // Zero lines of the voltage (1150) and K patch current (1158) axes.
            Tick(dlg, 1150, true);
            Tick(dlg, 1158, true);
            dlg.ClickButton(answer);
            return answer;
        });
        if (answer == IDCANCEL) {
            EXPECT_EQ(d.m_bAxisShown[kCC][2], 1) << "Cancel changes nothing";
            EXPECT_EQ(d.m_axes[2].m_bVisible, 1);
            EXPECT_EQ(d.m_bTraceSelected[kCC][HH_VOLT], 1);
            EXPECT_EQ(d.Trace(HH_I_NA)->m_crColour, oldNa);
            EXPECT_EQ(d.m_nDisplayFlags[1], 0);
        }
    }
    // The third request starts from the old colour again, so the colour picked in the cancelled
    // pass was not kept.
    EXPECT_EQ(ui.colourRequests, (std::vector<COLORREF>{oldNa, oldVolt, oldNa, oldVolt}));

    for (int a = 0; a < CHHData::kHHAxes; ++a) {
        // Axis 0 was shown and stays, axis 2 was unticked and axis 9 was added. The axes whose
        // size was not edited are expected to have size 1.
        const int shown = a == 0 || a == 9;
        const int size = a == 0 ? 3 : a == 9 ? 9 : 1;
        EXPECT_EQ(d.m_bAxisShown[kCC][a], shown) << a;
        EXPECT_EQ(d.m_axes[a].m_bVisible, shown) << a;
        // The choice is checked in both places it has to reach: the array stored for the mode and
        // the axis the scope uses.
        EXPECT_EQ(d.m_nAxisWeight[kCC][a], size) << a;
        EXPECT_EQ(d.m_axes[a].m_nAxisFlag, size) << a;
    }
    for (int t = 0; t < CHHData::kTraces; ++t)
        EXPECT_EQ(d.m_bTraceSelected[kCC][t], t == HH_NA_EQUIL || t == HH_ALPHA_H ? 1 : 0) << t;
    EXPECT_EQ(d.Trace(HH_I_NA)->m_crColour, RGB(10, 20, 30));
    EXPECT_EQ(d.Trace(HH_VOLT)->m_crColour, oldVolt);
    // The scope's flags belong to the current, voltage and stimulus axes in that order.
    EXPECT_EQ(std::to_array(d.m_nDisplayFlags), (std::array<std::int32_t, 3>{0, 1, 0}));
    // Of the two zero lines kept outside the display flags, only the one for the K patch current
    // was ticked.
    EXPECT_EQ(d.m_bZeroLine7, 0);
    EXPECT_EQ(d.m_bZeroLine8, 1);
    EXPECT_EQ(std::to_array(d.m_bAxisShown[kVC]), otherShown) << "voltage clamp keeps its own setup";
    EXPECT_EQ(std::to_array(d.m_bTraceSelected[kVC]), otherTraces);
    // Being visible takes both a selected trace and a shown axis; this trace got both from the
    // dialog.
    EXPECT_TRUE(d.IsTraceVisible(HH_ALPHA_H));
    EXPECT_FALSE(d.IsTraceVisible(HH_I_NA)) << "its axis is hidden now";

    // The axis windows took the new heights: the voltage axis is 3 : 9 of the rates axis.
    EXPECT_NEAR(double(d.m_axes[0].GetWindow()->height()) / d.m_axes[9].GetWindow()->height(), 3.0 / 9.0, 0.02);
    EXPECT_TRUE(d.m_axes[9].GetWindow()->isVisibleTo(&v.view));
}

} // namespace

// A trace the puzzle hides is not drawn, so its box is neither ticked nor free; what the
// teacher chose for it stays for when the puzzle shows it again.
TEST_F(HHTraceSetupTest, AHiddenTraceIsNotShownAsChosen)
{
    CHHData& d = v.Data();
    ShowOnly(d, kCC, {0, 3});
    // Both traces are selected and lie on the shown axis 3, so the puzzle setting is the only
    // difference between them.
    d.m_bTraceSelected[kCC][HH_G_NA] = 1;
    d.m_bTraceSelected[kCC][HH_G_K] = 1;
    d.m_bPuzzleTrace[HH_G_NA] = 0;
    // An earlier test may have suppressed the notice, and the script below needs it to appear.
    CNotifyNoShowAgain::ClearSuppressed();
    ui.ScriptDialog([](CDialog& notice) {
        notice.ClickButton(IDOK);
        return IDOK;
    });
    Open([](CDialog& dlg) {
        const auto* na = static_cast<QCheckBox*>(dlg.GetDlgItem(Setup::TraceCheckId(HH_G_NA)));
        const auto* k = static_cast<QCheckBox*>(dlg.GetDlgItem(Setup::TraceCheckId(HH_G_K)));
        // The box is clear although the stored selection is 1, so it shows what is drawn and not
        // what is stored.
        EXPECT_FALSE(na->isChecked());
        EXPECT_FALSE(na->isEnabled());
        EXPECT_TRUE(k->isChecked());
        EXPECT_TRUE(k->isEnabled());
        // OK has to skip the hidden trace when it writes back. Copying its empty box would wipe
        // the stored choice that is checked below.
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    EXPECT_EQ(d.m_bTraceSelected[kCC][HH_G_NA], 1);
    EXPECT_EQ(d.m_bTraceSelected[kCC][HH_G_K], 1);
    EXPECT_FALSE(d.IsTraceVisible(HH_G_NA));
    EXPECT_TRUE(d.IsTraceVisible(HH_G_K));
}
