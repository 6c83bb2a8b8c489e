// The network results view's commands beside the run: settling before the recording,
// the Hebbian memory commands with their menu states, the average of the sweeps, one
// scale for like axes, the timing window's view of the results, and the menu itself.
#include "modelbase/BaseTestSupport.h"
#include "views/ViewTestSupport.h"

#include "WidgetDriving.h"
#include "controls/InterruptProg.h"
#include "controls/Output.h"
#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkDisplayDlgs.h"
#include "models/network/results/NetworkResults.h"
#include "models/network/results/NetworkResultsCommands.h"
#include "platform/Commands.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "platform/Random.h"
#include "platform/ScriptedServices.h"
#include "views/ModelMenus.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cmath>

using namespace basetest;

namespace {

// Builds the small default network that both the view under test and the stand-alone reference
// runs start from, so the two begin alike.
std::unique_ptr<CNetworkData> SmallNetwork()
{
    auto data = std::make_unique<CNetworkData>();
    data->CreateDefaultNetwork();
    // With this off, OnStart carries the run to its end before it returns, which is what Start
    // relies on. The phase plot test sets it to 1 and must then drive the run with IdleStep.
    data->m_bProgressive = 0;
    return data;
}

// Holds one document with its view and drives both through command ids. RunState is a global
// outside the fixture, so a test that sets it by hand has to put it back.
class NetworkResultsToolsTest : public BaseTest {
protected:
    NetworkResultsToolsTest() : doc(SmallNetwork())
    {
        // The document is attached before WM_INITIALUPDATE is sent, so that the view has its data
        // when it first sets itself up.
        view.SetDocument(&doc);
        view.resize(900, 600);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        // Handles the events queued by showing the window, so they do not arrive in the middle of
        // a test.
        QCoreApplication::processEvents();
        // A fixed seed makes the random draws the same on each run of the test.
        RandomEngine().seed(7);
    }

    CNetworkData& Data() { return doc.DataOf<CNetworkData>(); }
    // Asks for a command's menu state without carrying it out: the view fills in the CCmdUI that
    // is passed. The view must answer for the id even when it reports it as disabled.
    CCmdUI State(UINT id)
    {
        CCmdUI cmd(id);
        EXPECT_TRUE(view.OnCmdMsg(id, &cmd)) << id;
        return cmd;
    }
    // A null CCmdUI means carry the command out, where State passes one to query it.
    void Command(UINT id) { EXPECT_TRUE(view.OnCmdMsg(id, nullptr)) << id; }
    // For runs that finish inside OnStart. A failed ASSERT here returns from this helper alone,
    // and the calling test goes on.
    void Start()
    {
        view.OnStart();
        ASSERT_EQ(RunState, RUN_STOPPED);
    }
    // Every ordered pair of n neurons joined by a spiking connexion of type a, made
    // Hebbian.
    void HebbianNetwork(int n)
    {
        // Neurons are added up to n but none are removed. The connexion list is emptied first, so
        // exactly n(n-1) remain: 2 for n = 2, 20 for n = 5.
        CNetworkData& d = Data();
        while (d.m_circuit.NeuronCount() < n)
            d.m_editing.AddNeuron(60 + 40 * d.m_circuit.NeuronCount(), 200);
        d.m_circuit.m_cxList.RemoveAll();
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                if (i != j)
                    d.m_editing.AddConnexion(i, j)->m_nType = 0;
        // The flag belongs to the type, so setting it once makes all the connexions just added
        // Hebbian, as each has type index 0.
        d.m_types.m_spikingTypes[0].m_bHebbian = 1;
        // The maximum as a multiple of the base conductance; the limits of 4 * base in the tests
        // below come from here.
        d.m_types.m_spikingTypes[0].m_dMaxAug = 4;
    }

    ScriptedServices services;
    // Declared before the view, so it is destroyed after the view that was given its address.
    viewtest::TestDocument doc;
    CNetworkResults view;
};

// ---- Settling ----

// The settle runs round(T / dt) steps: a literal "subtract dt while time is left" would
// run 11 steps for 1 ms at dt 0.1 and 81 for 2 ms at 0.025.
TEST_F(NetworkResultsToolsTest, SettlingRunsTheStepsOfItsTimeAndRecordsFromTheSettledState)
{
    const struct {
        double settle, dt;
        long steps;
    } cases[] = {{1.0, 0.1, 10}, {2.0, 0.025, 80}, {0.5, 0.5, 1}, {3.0, 0.5, 6}};
    // The cases share one document and view, so sweeps can pile up from case to case; the checks
    // below therefore read the last one with back().
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settle);
        Data().m_dStep = c.dt;
        Data().m_dSweepDuration = 2.0;
        Data().m_params.m_dSettling = c.settle;
        Start();
        EXPECT_EQ(view.Run()->SettledSteps(), c.steps);
        // The same network prepared and settled on its own.
        auto ref = SmallNetwork();
        ref->m_dStep = c.dt;
        // The reference is prepared and stepped with no view. A failed step ends the test here
        // instead of comparing against a half-settled state.
        ASSERT_TRUE(ref->m_runControl.PrepareRun(true));
        for (long k = 0; k < c.steps; ++k)
            ASSERT_TRUE(ref->m_runControl.Step(true));
        // The first recorded sample must be the state the settle ended in, before any step of the
        // sweep. Samples are compared as float, and exactly, because both sides go through the
        // same steps from the same start.
        EXPECT_EQ(Data().Trace(0)->m_sweeps.back().front(), float(ref->m_runControl.DisplayedPotential(0)));
        EXPECT_EQ(Data().Trace(1)->m_sweeps.back().front(), float(ref->m_runControl.DisplayedPotential(1)));
        // The reference stops after its settling steps without a full run, so its spike queues are
        // emptied by hand.
        ref->m_runControl.ClearSpikeQueues();
    }
}

TEST_F(NetworkResultsToolsTest, NoSettlingTimeSkipsSettling)
{
    Data().m_params.m_dSettling = 0;
    Start();
    EXPECT_EQ(view.Run()->SettledSteps(), 0);
    // The reference is prepared but not stepped, so the first sample must be the prepared state
    // itself.
    auto ref = SmallNetwork();
    ASSERT_TRUE(ref->m_runControl.PrepareRun(true));
    EXPECT_EQ(Data().Trace(0)->m_sweeps.back().front(), float(ref->m_runControl.DisplayedPotential(0)));
    ref->m_runControl.ClearSpikeQueues();
}

// Up to 1000 ms the settle pumps no messages (a timer due at once waits until it ends)
// and shows no progress; above, the window shows its texts, the view is disabled, and
// Cancel ends the settle early, the run then going on from where it got to.
TEST_F(NetworkResultsToolsTest, LongSettlesShowProgressAndCanBeCancelled)
{
    Data().m_dSweepDuration = 2.0;
    Data().m_params.m_dSettling = 1000.0;
    bool fired = false;
    // A zero timer fires as soon as events are dispatched. If it is still unfired after Start,
    // neither the settle nor the short sweep pumped messages.
    QTimer::singleShot(0, &view, [&fired] { fired = true; });
    Start();
    EXPECT_FALSE(fired) << "no message was dispatched during a settle of 1000 ms";
    // 1000 ms at the default step of 0.5 ms gives 2000 steps.
    EXPECT_EQ(view.Run()->SettledSteps(), 2000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(fired);

    Data().m_params.m_dSettling = 100000.0; // 200000 steps at 0.5 ms
    QStringList texts;
    // Starts as true, so the later check fails if the callback finds no progress window.
    bool viewEnabled = true;
    // This runs from inside Start, when the settle dispatches messages. Capturing the locals by
    // reference is sound because Start has not returned by then.
    QTimer::singleShot(0, &view, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<CInterruptProg*>(w); progress && progress->isVisible()) {
                for (QLabel* label : progress->findChildren<QLabel*>())
                    texts << label->text();
                viewEnabled = view.isEnabled();
                // The texts and the enabled state are read first, since the click ends the settle
                // and the window with it.
                progress->ClickButton(IDCANCEL);
            }
    });
    Start();
    EXPECT_TRUE(texts.contains(QStringLiteral("Settling progress"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Cancel/Esc to finish settle")));
    EXPECT_FALSE(viewEnabled);
    EXPECT_TRUE(view.isEnabled()) << "enabled again after the settle";
    // The settle looks at its window by time: the first look comes well before the end.
    EXPECT_GT(view.Run()->SettledSteps(), 0);
    EXPECT_LT(view.Run()->SettledSteps(), 200000) << "cancelled at the first look";
    // One sweep from each of the two starts: cancelling the settle does not cancel the recording
    // after it.
    EXPECT_EQ(Data().Trace(0)->GetSweepCount(), 2) << "the run went on";
}

// ---- Hebbian memory ----

TEST_F(NetworkResultsToolsTest, WithoutAHebbianConnexionEveryMemoryCommandIsDisabled)
{
    CNetworkData& d = Data();
    ASSERT_GT(d.m_circuit.m_cxList.GetSize(), 0);
    for (auto& type : d.m_types.m_spikingTypes)
        type.m_bHebbian = 0;
    // Both options are switched on, so the disabled items and the missing check mark can only come
    // from the lack of a Hebbian connexion.
    d.m_params.m_bCriticalPeriod = 1;
    d.m_params.m_bRetainHebb = 1;
    for (UINT id : {CNetworkResults::ID_NET_RANDOMIZE_HEBB, CNetworkResults::ID_NET_RESET_HEBB,
                    CNetworkResults::ID_NET_RETAIN_HEBB, CNetworkResults::ID_NET_SET_CRITICAL_PERIOD,
                    CNetworkResults::ID_NET_USE_CRITICAL_PERIOD, CNetworkResults::ID_NET_LIST_HEBB,
                    CNetworkResults::ID_NET_FREEZE_MEMORY})
        EXPECT_FALSE(State(id).m_bEnabled) << id;
    EXPECT_EQ(State(CNetworkResults::ID_NET_USE_CRITICAL_PERIOD).m_nCheck, 0);

    HebbianNetwork(3);
    EXPECT_TRUE(State(CNetworkResults::ID_NET_RANDOMIZE_HEBB).m_bEnabled);
    // The option has been 1 all along; its check mark appears once a Hebbian connexion exists.
    EXPECT_EQ(State(CNetworkResults::ID_NET_USE_CRITICAL_PERIOD).m_nCheck, 1);
    EXPECT_TRUE(State(CNetworkResults::ID_NET_LIST_HEBB).m_bEnabled);
    d.m_params.m_bRetainHebb = 0;
    EXPECT_FALSE(State(CNetworkResults::ID_NET_LIST_HEBB).m_bEnabled) << "only a retained memory is listed";
    // Set directly, with no run under way. While paused, randomising is refused but resetting is
    // still offered.
    RunState = RUN_PAUSED;
    EXPECT_FALSE(State(CNetworkResults::ID_NET_RANDOMIZE_HEBB).m_bEnabled);
    EXPECT_TRUE(State(CNetworkResults::ID_NET_RESET_HEBB).m_bEnabled);
    // Puts the global back so the paused state does not reach later code.
    RunState = RUN_NONE;
}

// 5 neurons, 20 Hebbian connexions. Each draw is uniform in [base, 4 base]: two draws of
// the same connexion are equal with probability 0.
TEST_F(NetworkResultsToolsTest, RandomisingDrawsWithinBaseAndMaximumAndDiffersEachTime)
{
    HebbianNetwork(5);
    CNetworkData& d = Data();
    // Copies the learned conductances in list order, so index i means the same connexion in each
    // snapshot.
    const auto learned = [&d] {
        std::vector<double> g;
        for (int i = 0; i < d.m_circuit.m_cxList.GetSize(); ++i)
            g.push_back(d.m_circuit.m_cxList.At(i)->m_dLearnedCond);
        return g;
    };
    Command(CNetworkResults::ID_NET_RANDOMIZE_HEBB);
    const std::vector<double> first = learned();
    Command(CNetworkResults::ID_NET_RANDOMIZE_HEBB);
    const std::vector<double> second = learned();
    ASSERT_EQ(first.size(), 20u);
    for (size_t i = 0; i < first.size(); ++i) {
        const CNetworkConnexion& cx = *d.m_circuit.m_cxList.At(int(i));
        // Base by hand: the area of a sphere of the neuron's diameter in cm², times the
        // type's mS/cm², in µS.
        const double base =
            d.m_circuit.Neuron(cx.m_nTarget)->CalcSurfaceArea() * 1e-8 * d.m_types.m_spikingTypes[0].m_dMaxG * 1000;
        EXPECT_DOUBLE_EQ(d.HebbMemory().BaseConductance(cx), base);
        for (double g : {first[i], second[i]}) {
            EXPECT_GE(g, base);
            // The 4 is the m_dMaxAug that HebbianNetwork sets.
            EXPECT_LE(g, 4 * base);
        }
        EXPECT_NE(first[i], second[i]) << i;
    }
    EXPECT_TRUE(d.m_circuit.m_bHebbRandomised);
    // The next run starts from the randomised memory.
    d.m_dSweepDuration = 1.0;
    Start();
    // Read after the run, so equality means that neither starting the run nor its 1 ms sweep
    // altered the drawn values.
    EXPECT_EQ(learned(), second);
}

TEST_F(NetworkResultsToolsTest, RetainOffResetsAtOnceRetainOnChangesNothing)
{
    HebbianNetwork(3);
    CNetworkData& d = Data();
    d.m_params.m_bRetainHebb = 0;
    // Draws values away from the base first, so that keeping them and resetting them can be told
    // apart.
    Command(CNetworkResults::ID_NET_RANDOMIZE_HEBB);
    std::vector<double> drawn;
    for (int i = 0; i < d.m_circuit.m_cxList.GetSize(); ++i)
        drawn.push_back(d.m_circuit.m_cxList.At(i)->m_dLearnedCond);
    // The command toggles: this first call turns retaining on and must leave the drawn values
    // alone.
    Command(CNetworkResults::ID_NET_RETAIN_HEBB);
    EXPECT_EQ(d.m_params.m_bRetainHebb, 1);
    EXPECT_EQ(State(CNetworkResults::ID_NET_RETAIN_HEBB).m_nCheck, 1);
    for (int i = 0; i < d.m_circuit.m_cxList.GetSize(); ++i)
        EXPECT_EQ(d.m_circuit.m_cxList.At(i)->m_dLearnedCond, drawn[size_t(i)]) << i;
    // The second call turns retaining off, which puts both the learned and the facilitated
    // conductance back to the base without waiting for a run.
    Command(CNetworkResults::ID_NET_RETAIN_HEBB);
    EXPECT_EQ(d.m_params.m_bRetainHebb, 0);
    for (int i = 0; i < d.m_circuit.m_cxList.GetSize(); ++i) {
        const CNetworkConnexion& cx = *d.m_circuit.m_cxList.At(i);
        EXPECT_EQ(cx.m_dLearnedCond, d.HebbMemory().BaseConductance(cx)) << i;
        EXPECT_EQ(cx.m_dFacilitated, d.HebbMemory().BaseConductance(cx)) << i;
    }
}

TEST_F(NetworkResultsToolsTest, CriticalPeriodIsTypedInSecondsAndStoredInMilliseconds)
{
    HebbianNetwork(2);
    // The script is set up before the command, because the dialog opens and is answered while the
    // command runs.
    ui.ScriptDialog([](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Critical Period"));
        EXPECT_EQ(d.GetDlgItemText(CNetworkCriticalPeriod::IDC_START), QStringLiteral("0.00"));
        EXPECT_EQ(d.GetDlgItemText(CNetworkCriticalPeriod::IDC_END), QStringLiteral("1.00"));
        TypeAndLeave(static_cast<QLineEdit*>(d.GetDlgItem(CNetworkCriticalPeriod::IDC_START)), QStringLiteral("0.5"));
        TypeAndLeave(static_cast<QLineEdit*>(d.GetDlgItem(CNetworkCriticalPeriod::IDC_END)), QStringLiteral("2"));
        d.ClickButton(IDOK);
        return IDOK;
    });
    Command(CNetworkResults::ID_NET_SET_CRITICAL_PERIOD);
    // 0.5 s and 2 s typed become 500 ms and 2000 ms stored.
    EXPECT_EQ(Data().m_params.m_dCriticalStart, 500.0);
    EXPECT_EQ(Data().m_params.m_dCriticalEnd, 2000.0);
}

TEST_F(NetworkResultsToolsTest, MemoryListHasItsHeaderAndOneRowPerHebbianConnexion)
{
    HebbianNetwork(2);
    CNetworkData& d = Data();
    d.m_params.m_bRetainHebb = 1;
    // After a reset the learned value equals the base, so the expected row can show the base as
    // its current conductance too.
    Command(CNetworkResults::ID_NET_RESET_HEBB);
    d.m_circuit.m_bMemoryStale = 0;
    const CNetworkConnexion& cx = *d.m_circuit.m_cxList.At(0);
    const double base = d.HebbMemory().BaseConductance(cx);
    const QString expected =
        QStringLiteral("Neuron\tSource\tBase cond\tCurrent cond\tMax cond\r\n") +
        QString::asprintf("%6d\t%6d\t%lf\t%lf\t%lf\r\n", cx.m_nTarget + 1, cx.m_nSource + 1, base, base, 4 * base);
    EXPECT_TRUE(d.HebbMemory().Text().startsWith(expected)) << d.HebbMemory().Text().toStdString();
    // One header and two rows, since two neurons have two ordered pairs.
    EXPECT_EQ(d.HebbMemory().Text().count(QStringLiteral("\r\n")), 3);
    ui.ScriptDialog([&d](CDialog& dlg) {
        EXPECT_EQ(static_cast<COutput&>(dlg).m_strText, d.HebbMemory().Text());
        return IDOK;
    });
    Command(CNetworkResults::ID_NET_LIST_HEBB);
    EXPECT_EQ(ui.dialogsShown.size(), 1);
}

// ---- Average ----

TEST_F(NetworkResultsToolsTest, AverageTakesEachIndexOverTheSweepsThatReachIt)
{
    // 2 ms at 0.5 ms is 4 steps, and the starting state makes the fifth sample.
    Data().m_dSweepDuration = 2.0; // 5 samples
    Start();
    Start();
    Start();
    EXPECT_TRUE(State(CNetworkResults::ID_NET_AVERAGE).m_bEnabled);
    CNetworkData& d = Data();
    // Hand-made sweeps: trace 0 of lengths 5, 3, 4; trace 1 of lengths 2, 2, 1.
    d.Trace(0)->m_sweeps = {{1, 2, 3, 4, 5}, {3, 4, 5}, {5, 6, 7, 8}};
    // Here index 0 is (1+2+6)/3 = 3 and index 1 is (3+4)/2 = 3.5. The result has two samples, not
    // the five of trace 0.
    d.Trace(1)->m_sweeps = {{1, 3}, {2, 4}, {6}};
    Command(CNetworkResults::ID_NET_AVERAGE);
    ASSERT_TRUE(view.Commands().Averages().Shown());
    EXPECT_EQ(view.Commands().Averages().Average(0)->m_sweeps, (std::vector<CDatTrace::Sweep>{{3, 4, 5, 6, 5}}));
    EXPECT_EQ(view.Commands().Averages().Average(1)->m_sweeps, (std::vector<CDatTrace::Sweep>{{3, 3.5f}}))
        << "its own longest sweep";
    EXPECT_EQ(view.Commands().Averages().Average(0)->m_strName, d.Trace(0)->m_strName);
    EXPECT_EQ(view.Commands().Averages().Average(0)->m_pAxis, d.Trace(0)->m_pAxis);
    EXPECT_EQ(State(CNetworkResults::ID_NET_AVERAGE).m_nCheck, 1);
    // The sweep control is disabled while the means are shown, and enabled again once they are
    // hidden.
    EXPECT_FALSE(GetDlgItem(&view, CScopeView::IDC_SWEEP)->isEnabled());
    // repaint draws at once, where update would only queue it, so the painting happens while the
    // means are still shown.
    view.repaint(); // draws the means
    Command(CNetworkResults::ID_NET_AVERAGE);
    EXPECT_FALSE(view.Commands().Averages().Shown());
    EXPECT_TRUE(GetDlgItem(&view, CScopeView::IDC_SWEEP)->isEnabled());
    EXPECT_EQ(d.Trace(0)->GetSweepCount(), 3) << "the sweeps are shown again";
}

TEST_F(NetworkResultsToolsTest, AverageNeedsTwoSweepsOfNeuronVsTime)
{
    Data().m_dSweepDuration = 2.0;
    Start();
    EXPECT_FALSE(State(CNetworkResults::ID_NET_AVERAGE).m_bEnabled);
    Start();
    EXPECT_TRUE(State(CNetworkResults::ID_NET_AVERAGE).m_bEnabled);
    Command(CNetworkResults::ID_NET_AVERAGE);
    // Clearing has to drop the means along with the sweeps they were made from.
    view.ClearResults();
    EXPECT_FALSE(view.Commands().Averages().Shown()) << "Clear deletes the means";
}

// ---- Same scale, timing, phase plot, menu ----

TEST_F(NetworkResultsToolsTest, SameScaleGivesLikeAxesTheReferenceRange)
{
    CNetworkData& d = Data();
    ASSERT_TRUE(d.m_axes[0].m_bVisible && d.m_axes[1].m_bVisible && d.m_axes[2].m_bVisible);
    ASSERT_TRUE(d.m_traceChoice.m_traceKinds[2].lead) << "the default third axis shows the stimulus";
    const double stimTop = d.m_axes[2].m_dTop;
    // SetRange takes the top first, then the bottom. With no axis selected, the first axis gives
    // the reference range, so axis 1 must take 30 to -90.
    d.m_axes[0].SetRange(30, -90);
    d.m_axes[1].SetRange(10, -20);
    Command(CNetworkResults::ID_NET_SAME_SCALE);
    EXPECT_EQ(d.m_axes[1].m_dTop, 30);
    EXPECT_EQ(d.m_axes[1].m_dBottom, -90);
    EXPECT_EQ(d.m_axes[2].m_dTop, stimTop) << "a stimulus axis keeps its own";

    // Only a selected axis outside the first 18: the message, nothing changes.
    d.m_axes[1].SetRange(10, -20);
    d.m_axes[20].m_bVisible = 1;
    // This makes the selection consist of one axis that the command does not serve.
    d.m_axes[20].m_bHighlighted = 1;
    ui.ExpectMessage(
        QStringLiteral("The 'Same scales' command only works with axes showing a membrane potential or stimulus."));
    Command(CNetworkResults::ID_NET_SAME_SCALE);
    EXPECT_EQ(ui.messages.size(), 1u);
    // Still 10 although axis 0 stands at 30, so the refused command did not fall back to the first
    // axis.
    EXPECT_EQ(d.m_axes[1].m_dTop, 10);

    d.m_nDisplayMode = CNetworkResults::kSpikeVsTime;
    EXPECT_FALSE(State(CNetworkResults::ID_NET_SAME_SCALE).m_bEnabled);
}

TEST_F(NetworkResultsToolsTest, TimingWindowFindsThePotentialTracesAndSpikes)
{
    EXPECT_FALSE(State(CNetworkResults::ID_NET_TIMING).m_bEnabled) << "nothing run yet";
    // Traces are found from the display setup, before any run. The default network shows neurons 0
    // and 1; an index without a trace, or a negative one, gives -1.
    EXPECT_EQ(view.Commands().FindNeuronTrace(0), 0);
    EXPECT_EQ(view.Commands().FindNeuronTrace(1), 1);
    EXPECT_EQ(view.Commands().FindNeuronTrace(2), -1);
    EXPECT_EQ(view.Commands().FindNeuronTrace(-1), -1);
    EXPECT_TRUE(view.Commands().StoredSpikes(0, 0).empty());
    Start();
    EXPECT_TRUE(State(CNetworkResults::ID_NET_TIMING).m_bEnabled);
    Command(CNetworkResults::ID_NET_TIMING);
    EXPECT_EQ(State(CNetworkResults::ID_NET_TIMING).m_nCheck, 1);
    // The same command closes the window again and clears the check mark.
    Command(CNetworkResults::ID_NET_TIMING);
    EXPECT_EQ(State(CNetworkResults::ID_NET_TIMING).m_nCheck, 0);
}

TEST_F(NetworkResultsToolsTest, PhasePlotOpensOnlyWhenItCanFollowTheRun)
{
    EXPECT_TRUE(State(CScopeView::ID_PHASE_PLOT).m_bEnabled);
    Command(CScopeView::ID_PHASE_PLOT);
    EXPECT_EQ(State(CScopeView::ID_PHASE_PLOT).m_nCheck, 1);
    Data().m_bProgressive = 1;
    // Calls OnStart directly because Start would insist on a finished run. In progressive mode it
    // returns with the run still going.
    view.OnStart();
    ASSERT_EQ(RunState, RUN_RUNNING);
    EXPECT_FALSE(State(CScopeView::ID_PHASE_PLOT).m_bEnabled) << "not while running";
    // Does the work of the idle loop by hand. It also ends when IdleStep returns false, so the
    // state is checked again afterwards.
    while (RunState == RUN_RUNNING && doc.Run().IdleStep()) {
    }
    EXPECT_EQ(RunState, RUN_STOPPED);
    Data().m_nScrollMode = CNetworkResults::kTriggered;
    EXPECT_FALSE(State(CScopeView::ID_PHASE_PLOT).m_bEnabled);
    // The view still answers the command in triggered mode, as Command expects, but no plot may be
    // left open.
    Command(CScopeView::ID_PHASE_PLOT);
    EXPECT_EQ(State(CScopeView::ID_PHASE_PLOT).m_nCheck, 0);
}

TEST(NetworkResultsMenu, TheResultsCommandsAreInTheNetworkMenus)
{
    QStringList texts;
    // Gathers the item texts of all the popups, so the check does not depend on which popup holds
    // a command.
    for (const MenuItem& popup : ModelPopups(3))
        for (const MenuItem& item : popup.items)
            texts << item.text;
    // Each text must match a whole item, including the & that marks its shortcut letter.
    for (const char* text : {"Phase plot", "Timing", "Average", "Settling time", "Same scale", "Integration",
                             "Randomize Hebbian", "Reset &Hebb memory", "&Retain Hebb memory", "&List Hebb memory",
                             "Freeze memory", "Set critical period", "Use critical period"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
}

} // namespace

namespace {

TEST_F(NetworkResultsToolsTest, TheShownNeuronRangeStaysOrdered)
{
    CNetworkData& d = Data();
    // Six neurons make both typed numbers, 5 and 3, valid, so only the ordering rule can change
    // the other end.
    while (d.m_circuit.NeuronCount() < 6)
        d.m_editing.AddNeuron(60 + 40 * d.m_circuit.NeuronCount(), 200);
    d.m_traceChoice.m_indexRange[0] = 2;
    d.m_traceChoice.m_indexRange[1] = 4;
    // Brings the edit boxes in line with the range 2 to 4 before either is edited.
    view.WriteForm();
    const auto type = [this](int id, const char* text) {
        auto* edit = GetDlgItemAs<QLineEdit>(&view, id);
        edit->setText(QString::fromLatin1(text));
        // setText clears the modified flag, so it is set again to make the change look typed by a
        // user.
        edit->setModified(true);
        view.ReadForm();
    };
    // From 2 to 4, a first of 5 lies beyond the last, so the range becomes 5 to 5: the end that
    // was edited wins.
    type(CNetworkResults::IDC_FIRST_N, "5");
    EXPECT_EQ(d.m_traceChoice.m_indexRange[0], 5);
    EXPECT_EQ(d.m_traceChoice.m_indexRange[1], 5) << "the last moves up to the first";
    EXPECT_EQ(GetDlgItemText(&view, CNetworkResults::IDC_LAST_N), QStringLiteral("5"));
    // From 5 to 5, a last of 3 pulls the first down and gives 3 to 3.
    type(CNetworkResults::IDC_LAST_N, "3");
    EXPECT_EQ(d.m_traceChoice.m_indexRange[0], 3) << "the first moves down to the last";
    EXPECT_EQ(d.m_traceChoice.m_indexRange[1], 3);
}

TEST_F(NetworkResultsToolsTest, ThePhasePlotChoosesAmongTheTraces)
{
    // One entry is offered for each trace. The number in a pair counts from 0 while the label
    // counts neurons from 1, so entry 1 reads N2.
    const PlotVariables variables = view.GetPlotVariables();
    ASSERT_EQ(variables.size(), Data().m_traces.size());
    EXPECT_EQ(variables[1], (std::pair<int, QString>{1, QStringLiteral("N2 (mV)")}));
}

} // namespace
