// The Traces button's two dialogs: locked while results are on screen until "Clear now",
// axis sizes held to 1 to 9, one shared axis or one per electrode, and the colours.
#include "CableResultsFixture.h"

#include "controls/ClrButton.h"
#include "controls/Label.h"
#include "models/cable/CableTraceSetup.h"

#include <QRadioButton>

using namespace cabletest;

namespace {

using Setup = CCableTraceSetup;

// Drives the traces dialogs through the view. Each test queues a script with ui.ScriptDialog and
// then calls view.OnTraces(), which opens the dialog and runs the script on it. The script must be
// queued first, as must any colour answer or message it will need. Checks inside a script see the
// dialog still open; checks after OnTraces see what it left in the model behind Data(), which the
// fixture, the view and the scripts share.
bool Enabled(CDialog& d, int id)
{
    return d.GetDlgItem(id)->isEnabled();
}

// isVisibleTo asks whether the control would show if the dialog did, so the answer holds even
// while the dialog itself is not on screen, where isVisible would be false.
bool Shown(CDialog& d, int id)
{
    return d.GetDlgItem(id)->isVisibleTo(&d);
}

TEST_F(CableResultsTest, TraceSetupIsLockedUntilClearNow)
{
    // With this at 0 the run has ended by the time OnStart returns, so results are on screen when
    // the dialog opens.
    Data().m_bProgressive = 0;
    view.OnStart();
    ASSERT_EQ(RunState, RUN_STOPPED);
    ui.ScriptDialog([this](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Trace and Axis Setup"));
        EXPECT_TRUE(Shown(d, Setup::IDC_WARNING));
        EXPECT_EQ(static_cast<CLabel*>(d.GetDlgItem(Setup::IDC_WARNING))->GetText(),
                  QStringLiteral("CLEAR SCREEN TO ENABLE EDIT"));
        // The casts give the braced list a single element type, since IDC_COLOUR_E1 + 4, the last
        // electrode's button, is already an int.
        for (int id : {int(Setup::IDC_COLOUR_E1), Setup::IDC_COLOUR_E1 + 4, int(Setup::IDC_STIM_COLOUR),
                       int(Setup::IDC_ELECTRODE_SIZE), int(Setup::IDC_STIM_SIZE), int(Setup::IDC_SHOW_STIM_AXIS),
                       int(Setup::IDC_SINGLE_AXIS), int(Setup::IDC_SEPARATE_AXES)})
            EXPECT_FALSE(Enabled(d, id)) << id;
        // The clear acts at once, with the dialog still open: the run state, the sweeps and the
        // locks are checked before it closes.
        d.ClickButton(Setup::IDC_CLEAR_NOW);
        EXPECT_EQ(RunState, RUN_NONE);
        EXPECT_EQ(Data().Trace(0)->GetSweepCount(), 0);
        EXPECT_FALSE(Shown(d, Setup::IDC_WARNING));
        EXPECT_FALSE(Shown(d, Setup::IDC_CLEAR_NOW));
        EXPECT_TRUE(Enabled(d, Setup::IDC_COLOUR_E1));
        EXPECT_TRUE(Enabled(d, Setup::IDC_ELECTRODE_SIZE));
        d.ClickButton(IDCANCEL);
        return IDCANCEL;
    });
    view.OnTraces();
    EXPECT_EQ(view.m_nCompletedSweeps, 0) << "the clear stays done after Cancel";
}

TEST_F(CableResultsTest, AxisSizesOutsideOneToNineAreRefused)
{
    ui.ScriptDialog([this](CDialog& d) {
        EXPECT_FALSE(Shown(d, Setup::IDC_WARNING)) << "nothing recorded: editable";
        for (int id : {int(Setup::IDC_ELECTRODE_SIZE), int(Setup::IDC_STIM_SIZE)})
            for (const char* bad : {"0", "10"}) {
                d.SetDlgItemText(id, QString::fromLatin1(bad));
                // Queued before the click, because the click on OK is what raises the message.
                ui.ExpectMessage(QStringLiteral("Please enter an integer between 1 and 9."));
                d.ClickButton(IDOK);
                EXPECT_FALSE(d.HasEnded()) << id << " " << bad;
                // A valid size goes back in, so that the refusals of the next field cannot come
                // from this one.
                d.SetDlgItemText(id, QStringLiteral("1"));
            }
        d.SetDlgItemText(Setup::IDC_ELECTRODE_SIZE, QStringLiteral("9"));
        d.SetDlgItemText(Setup::IDC_STIM_SIZE, QStringLiteral("3"));
        d.ClickButton(IDOK);
        EXPECT_TRUE(d.HasEnded());
        return IDOK;
    });
    // Drops earlier hints, so that the list compared below holds just those of this OnTraces.
    doc.hints.clear();
    view.OnTraces();
    for (int i = 0; i < CCableData::kElectrodes; ++i)
        EXPECT_EQ(Data().m_axes[i].m_nAxisFlag, 9) << i;
    EXPECT_EQ(Data().m_axes[CCableData::kStimAxis].m_nAxisFlag, 3);
    EXPECT_EQ(doc.hints, std::vector<int>{CCableResults::HINT_TRACE_SETUP});
    // Axis 0 and the stimulus axis share the height 9 : 3.
    EXPECT_NEAR(double(Data().m_axes[0].GetWindow()->height()) / Data().m_axes[5].GetWindow()->height(), 3.0, 0.01);
}

TEST_F(CableResultsTest, SeparateAxesPutEachElectrodeOnItsOwnAxisAndSingleOnAxisZero)
{
    const auto choose = [this](int radio) {
        ui.ScriptDialog([radio](CDialog& d) {
            static_cast<QRadioButton*>(d.GetDlgItem(radio))->click();
            d.ClickButton(IDOK);
            return IDOK;
        });
        view.OnTraces();
    };
    // Electrode index 3 is off: its trace still gets its own axis below, but that axis stays
    // hidden.
    Data().m_electrodeOn[3] = 0;
    choose(Setup::IDC_SEPARATE_AXES);
    EXPECT_EQ(Data().m_separateAxes, 1);
    for (int i = 0; i < CCableData::kElectrodes; ++i) {
        EXPECT_EQ(Data().Trace(i)->m_pAxis, &Data().m_axes[i]) << i;
        EXPECT_EQ(Data().m_axes[i].m_bVisible, i == 3 ? 0 : 1) << i;
    }
    EXPECT_EQ(Data().m_axes[0].m_strCaption, QStringLiteral("E1 (mV)"));
    choose(Setup::IDC_SINGLE_AXIS);
    EXPECT_EQ(Data().m_separateAxes, 0);
    for (int i = 0; i < CCableData::kElectrodes; ++i)
        EXPECT_EQ(Data().Trace(i)->m_pAxis, &Data().m_axes[0]) << i;
    EXPECT_EQ(Data().m_axes[0].m_strCaption, QStringLiteral("E1-5 (mV)"));
    EXPECT_TRUE(Data().m_axes[0].m_bVisible);
}

TEST_F(CableResultsTest, ColoursChangeOnOkOnly)
{
    const COLORREF before = Data().Trace(1)->m_crColour;
    // Cancel goes first, while the trace still has its old colour; after an OK the comparison with
    // "before" would fail.
    for (int answer : {IDCANCEL, IDOK}) {
        ui.AnswerColour(RGB(10, 20, 30));
        ui.ScriptDialog([answer](CDialog& d) {
            d.ClickButton(Setup::IDC_COLOUR_E1 + 1);
            // The button shows the picked colour even in the pass that is cancelled; the trace
            // takes it on OK.
            EXPECT_EQ(static_cast<CClrButton*>(d.GetDlgItem(Setup::IDC_COLOUR_E1 + 1))->GetFaceColour(),
                      RGB(10, 20, 30));
            d.ClickButton(answer);
            return answer;
        });
        view.OnTraces();
        EXPECT_EQ(Data().Trace(1)->m_crColour, answer == IDOK ? RGB(10, 20, 30) : before);
    }
    EXPECT_EQ(Data().m_traceColours[1], RGB(10, 20, 30));
}

TEST_F(CableResultsTest, TheDistanceDisplaySetsTheDistanceTraceColour)
{
    // The mode decides which dialog OnTraces opens, so it is set first.
    SetMode(CCableData::kDistanceMode);
    ui.AnswerColour(RGB(0, 128, 0));
    ui.ScriptDialog([](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Voltage versus Distance Trace"));
        // A COLORREF keeps blue in its high byte, so 0xFF0000 is RGB(0, 0, 255), pure blue.
        EXPECT_EQ(static_cast<CClrButton*>(d.GetDlgItem(CCableVoltVsDistTrace::IDC_COLOUR))->GetFaceColour(),
                  COLORREF(0xFF0000));
        d.ClickButton(CCableVoltVsDistTrace::IDC_COLOUR);
        d.ClickButton(IDOK);
        return IDOK;
    });
    view.OnTraces();
    EXPECT_EQ(Data().m_auxTrace.m_crColour, RGB(0, 128, 0));
}

} // namespace
