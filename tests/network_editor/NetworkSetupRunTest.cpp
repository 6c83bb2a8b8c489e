// A run watched by the setup view: its spikes are shown, and its samples are those of the
// same run without the view.
#include "NetworkSetupTestSupport.h"

#include "models/network/core/CxMatrix.h"
#include "models/network/core/NetworkCxText.h"
#include "models/network/editor/NetworkFileCommands.h"
#include "models/network/editor/NetworkPainters.h"
#include "models/network/editor/NetworkSetupIds.h"
#include "platform/IdleDriver.h"
#include "scope/SetupViewFixture.h"

#include <QClipboard>
#include <QGuiApplication>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPaintEvent>
#include <QTimer>
#include <vector>

namespace {

using namespace nettest;

// The potentials of every neuron over `steps` steps of the default circuit.
std::vector<double> Potentials(CNetworkData& data, int steps)
{
    std::vector<double> samples;
    EXPECT_TRUE(data.m_runControl.PrepareRun(false));
    for (int s = 0; s < steps; ++s) {
        EXPECT_TRUE(data.m_runControl.Step());
        for (int n = 0; n < data.m_circuit.NeuronCount(); ++n)
            samples.push_back(data.m_runControl.DisplayedPotential(n));
    }
    data.m_runControl.ClearSpikeQueues();
    return samples;
}

TEST_F(NetworkSetupTest, ARunShowsItsSpikesAndGivesTheSamplesOfARunWithoutTheView)
{
    CNetworkData alone;
    alone.CreateDefaultNetwork();
    const std::vector<double> without = Potentials(alone, 4000);

    RunState = RUN_RUNNING;
    doc.UpdateAllViews(HINT_RUN_STATE);
    std::vector<double> with;
    bool shown = false;
    ASSERT_TRUE(Data().m_runControl.PrepareRun(false));
    for (int s = 0; s < 4000; ++s) {
        ASSERT_TRUE(Data().m_runControl.Step());
        for (int n = 0; n < Data().m_circuit.NeuronCount(); ++n)
            with.push_back(Data().m_runControl.DisplayedPotential(n));
        if (s % 200 == 199) {
            view.Activity().Frame();
            shown = shown || !view.Activity().LitNeurons().empty();
        }
    }
    Data().m_runControl.ClearSpikeQueues();
    RunState = RUN_STOPPED;
    doc.UpdateAllViews(HINT_RUN_STATE);
    EXPECT_EQ(with, without);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(view.Activity().LitNeurons().empty());
}

// The paints of a widget: the bounding rectangle of each one's region.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* w) { w->installEventFilter(this); }
    std::vector<QRect> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            paints.push_back(static_cast<QPaintEvent*>(event)->region().boundingRect());
        return QObject::eventFilter(watched, event);
    }
};

// A run of the default circuit stepped from the idle loop for 400 ms: thousands of steps
// between two screen refreshes, the connexion reached again and again. The view paints
// at most once per refresh, and only around its lights: the circuit is never drawn whole.
TEST_F(NetworkSetupTest, ARunPaintsOnlyItsLightsAndAtMostOncePerRefresh)
{
    QCoreApplication::processEvents(); // the paints the view asked for before the run
    PaintRecorder recorder(&view);
    RunState = RUN_RUNNING;
    doc.UpdateAllViews(HINT_RUN_STATE);
    ASSERT_TRUE(Data().m_runControl.PrepareRun(false));
    long steps = 0;
    bool lit = false;
    CIdleDriver driver([&](long) {
        EXPECT_TRUE(Data().m_runControl.Step());
        ++steps;
        lit = lit || !view.Activity().LitNeurons().empty();
        return true;
    });
    QEventLoop loop;
    QElapsedTimer clock;
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    clock.start();
    driver.Wake();
    loop.exec();
    const double elapsedMs = double(clock.elapsed());
    const std::vector<QRect> paints = recorder.paints;
    RunState = RUN_STOPPED;
    doc.UpdateAllViews(HINT_RUN_STATE);
    Data().m_runControl.ClearSpikeQueues();

    const double refreshMs = 1000.0 / 60;
    EXPECT_TRUE(lit);
    ASSERT_FALSE(paints.empty());
    EXPECT_LE(double(paints.size()), elapsedMs / refreshMs + 2);
    EXPECT_GT(steps, 10 * long(paints.size()));
    const int viewArea = view.width() * view.height();
    for (const QRect& r : paints)
        EXPECT_LT(r.width() * r.height(), viewArea / 4)
            << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

// Steps the prepared run, a frame every 200 steps, until a frame lights a connexion;
// false when none does within 4,000 steps.
bool StepUntilAConnexionIsLit(CNetworkData& data, CNetworkActivity& activity)
{
    for (int s = 1; s <= 4000; ++s) {
        if (!data.m_runControl.Step())
            return false;
        if (s % 200 == 0) {
            activity.Frame();
            if (!activity.LitConnexions().empty())
                return true;
        }
    }
    return false;
}

// Whether every lit connexion is one of the circuit's, inside the area the view shows.
bool LitConnexionsAreShownOnes(CNetworkSetup& view, const CNetworkData& data)
{
    const CRect shown = view.GetVisibleLayoutRect();
    for (const CNetworkConnexion* cx : view.Activity().LitConnexions()) {
        CRect in;
        if (data.m_circuit.m_cxList.IndexOf(cx) < 0 || !in.IntersectRect(cx->GetRect(), shown))
            return false;
    }
    return true;
}

// A run started again without a stop between (the view made smaller meanwhile, so that
// the lit connexion is no longer watched): the lights shown before do not index the new
// table of watched connexions.
TEST_F(NetworkSetupTest, ARunStartedAgainWithoutAStopLightsOnlyTheConnexionsItNowWatches)
{
    RunState = RUN_RUNNING;
    doc.UpdateAllViews(HINT_RUN_STATE);
    ASSERT_TRUE(Data().m_runControl.PrepareRun(false));
    ASSERT_TRUE(StepUntilAConnexionIsLit(Data(), view.Activity()));
    const CNetworkConnexion* lit = view.Activity().LitConnexions().front();

    view.resize(20, 20);
    CRect in;
    ASSERT_FALSE(in.IntersectRect(lit->GetRect(), view.GetVisibleLayoutRect()));
    doc.UpdateAllViews(HINT_RUN_STATE);
    for (int s = 0; s < 2000; ++s) {
        ASSERT_TRUE(Data().m_runControl.Step());
        if (s % 200 == 199) {
            view.Activity().Frame();
            EXPECT_TRUE(view.Activity().LitConnexions().empty());
        }
    }
    Data().m_runControl.ClearSpikeQueues();
    RunState = RUN_STOPPED;
    doc.UpdateAllViews(HINT_RUN_STATE);
    EXPECT_TRUE(view.Activity().LitConnexions().empty());
}

// The connexions change under a run with no update of the views (the lit one deleted,
// another made, the view drawn): the frames read no connexion that is gone, and light the
// new one.
TEST_F(NetworkSetupTest, TheLightsFollowConnexionsChangedDuringARun)
{
    N(0).m_dTonicCurrent = 2; // spikes all along
    RunState = RUN_RUNNING;
    doc.UpdateAllViews(HINT_RUN_STATE);
    ASSERT_TRUE(Data().m_runControl.PrepareRun(false));
    ASSERT_TRUE(StepUntilAConnexionIsLit(Data(), view.Activity()));
    const int source = view.Activity().LitConnexions().front()->m_nSource;
    const int target = view.Activity().LitConnexions().front()->m_nTarget;

    Data().m_circuit.m_cxList.RemoveAll();
    view.Activity().Frame();
    EXPECT_TRUE(view.Activity().LitConnexions().empty());
    Data().m_editing.AddConnexion(source, target);
    Data().m_runControl.Edited({NetworkEdit::kConnexions});
    Paint(); // the new connexion laid out
    EXPECT_TRUE(StepUntilAConnexionIsLit(Data(), view.Activity()));
    EXPECT_TRUE(LitConnexionsAreShownOnes(view, Data()));

    Data().m_circuit.m_cxList.RemoveAll();
    Data().m_runControl.ClearSpikeQueues();
    RunState = RUN_STOPPED;
    doc.UpdateAllViews(HINT_RUN_STATE);
    EXPECT_TRUE(view.Activity().LitConnexions().empty());
}

// A setup view whose picture is read as it stands, without drawing it again.
class PictureSetup : public CNetworkSetup {
public:
    const QImage& Picture() { return m_backing.Image(); }
};

// After a run whose lights came and went, the picture as it stands (never drawn whole in
// the run) is the one the view draws afresh: every light was put out from the picture
// kept without lights.
TEST_F(NetworkSetupTest, AfterARunItsLightsLeaveNoTraceOnThePicture)
{
    view.SetDocument(nullptr);
    PictureSetup shown;
    shown.SetDocument(&doc);
    shown.resize(800, 600);
    shown.show();
    SendMessage(&shown, WM_INITIALUPDATE);
    shown.grab();
    N(0).m_dTonicCurrent = 2; // spikes all along, lights on and off from frame to frame
    RunState = RUN_RUNNING;
    doc.UpdateAllViews(HINT_RUN_STATE);
    ASSERT_TRUE(Data().m_runControl.PrepareRun(false));
    ASSERT_TRUE(StepUntilAConnexionIsLit(Data(), shown.Activity()));
    for (int s = 0; s < 20; ++s) {
        for (int k = 0; k < 7; ++k)
            ASSERT_TRUE(Data().m_runControl.Step());
        shown.Activity().Frame();
    }
    Data().m_runControl.ClearSpikeQueues();
    RunState = RUN_STOPPED;
    doc.UpdateAllViews(HINT_RUN_STATE);
    const QImage asItStands = shown.Picture().copy();
    EXPECT_EQ(asItStands, shown.grab().toImage().convertToFormat(asItStands.format()));
}

// While the layout shows the Hebbian memory, a connexion's symbol is shaded by what it has
// learned so far: each frame of a run takes the strength learned up to its step, and the
// run's end the strength it ended with, steps after the last frame included.
TEST_F(NetworkSetupTest, AHebbianSymbolIsShadedByWhatItHasLearnedSoFar)
{
    Data().m_layout.m_bColourByType = 0;
    Data().m_layout.m_dHebbDisplayLow = 0.01;
    Data().m_layout.m_dHebbDisplayHigh = 0.05;
    CNetworkSpikingSynapse& e = Data().m_types.m_spikingTypes[4];
    e.m_bAllowForget = 0; // the strength shown is the strength learned
    Cx(0).m_nType = 4;
    N(0).m_dTonicCurrent = 2;
    N(1).m_dTonicCurrent = 2;
    RunState = RUN_RUNNING;
    doc.UpdateAllViews(HINT_RUN_STATE);
    ASSERT_TRUE(Data().m_runControl.PrepareRun(false));
    const double area = N(1).m_dArea;
    EXPECT_NEAR(Cx(0).m_dHebbDisplay, e.m_dMaxG, 1e-12);
    const COLORREF unlearned = ConnexionSymbolFill(Cx(0), Data());
    double learned = 0;
    for (int frame = 0; frame < 10; ++frame) {
        for (int s = 0; s < 300; ++s)
            ASSERT_TRUE(Data().m_runControl.Step());
        view.Activity().Frame();
        const double shown = Cx(0).m_dHebbDisplay;
        Data().m_runControl.Current();
        learned = Cx(0).m_dLearnedCond / area;
        EXPECT_NEAR(shown, learned, 1e-12 * learned) << "frame " << frame;
    }
    EXPECT_GT(learned, 2 * e.m_dMaxG);
    EXPECT_NE(ConnexionSymbolFill(Cx(0), Data()), unlearned);
    for (int s = 0; s < 500; ++s)
        ASSERT_TRUE(Data().m_runControl.Step());
    Data().m_runControl.ClearSpikeQueues();
    RunState = RUN_STOPPED;
    doc.UpdateAllViews(HINT_RUN_STATE);
    EXPECT_NEAR(Cx(0).m_dHebbDisplay, Cx(0).m_dLearnedCond / area, 1e-12 * learned);
}

// Connexions pasted over the old ones in a pause are those the run goes on with: the run
// after the paste is the one whose connexions were replaced through the network's own entry.
TEST_F(NetworkSetupTest, ConnexionsPastedInAPauseAreTheOnesTheRunGoesOnWith)
{
    const QString question = QStringLiteral("Delete existing connexions before pasting?");
    CNetworkData alone;
    alone.CreateDefaultNetwork();
    for (CNetworkData* net : {&alone, &Data()}) {
        net->m_circuit.m_cxList.At(0)->m_nType = 4; // Hebbian
        net->m_editing.AddConnexion(1, 0, CX_ELECTRICAL, 0, 0);
    }
    const QString text = GetConnexionText(Data());
    for (CNetworkData* net : {&alone, &Data()}) {
        net->m_circuit.Neuron(0)->m_dTonicCurrent = 2; // spikes all along
        ASSERT_TRUE(net->m_runControl.PrepareRun(false));
        for (int s = 0; s < 1500; ++s)
            ASSERT_TRUE(net->m_runControl.Step());
    }
    ui.ExpectMessage(question, IDYES);
    ASSERT_TRUE(netfiles::PasteConnexionText(alone, text).changed);
    alone.m_runControl.Edited({NetworkEdit::kConnexions});

    RunState = RUN_PAUSED;
    doc.UpdateAllViews(HINT_RUN_STATE);
    QGuiApplication::clipboard()->setText(text);
    ui.ExpectMessage(question, IDYES);
    ASSERT_TRUE(view.OnCmdMsg(ID_NET_PASTE_CX, nullptr));
    ASSERT_EQ(Data().m_circuit.m_cxList.GetSize(), 2);

    int differing = 0;
    for (int s = 0; s < 3000; ++s) {
        ASSERT_TRUE(alone.m_runControl.Step());
        ASSERT_TRUE(Data().m_runControl.Step());
        for (int n = 0; n < 2; ++n)
            differing += alone.m_runControl.DisplayedPotential(n) != Data().m_runControl.DisplayedPotential(n);
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(Data().m_runControl.ConnexionsFromRecords(), 2u);
    alone.m_runControl.ClearSpikeQueues();
    Data().m_runControl.ClearSpikeQueues();
}

// With "Run on change", a command that changes the connexions asks the results view for a
// run when no run is going on or paused, and leaves a paused one as it is.
TEST_F(NetworkSetupTest, CommandsThatChangeTheConnexionsRunAgainOnlyWhenNoRunIsPaused)
{
    setuptest::CountingResults results;
    results.SetDocument(&doc);
    SendMessage(&results, WM_INITIALUPDATE);
    CCxMatrix matrix;
    matrix.m_nProbability = 100;
    matrix.m_pre = {0};
    matrix.m_post = {1};
    Data().m_circuit.m_matrices.push_back(matrix);
    const QString text = GetConnexionText(Data());
    ASSERT_TRUE(Data().m_runControl.PrepareRun(false));
    Data().m_bAutoRun = 1;
    const struct {
        std::int32_t state;
        int runs;
    } states[] = {{RUN_NONE, 1}, {RUN_PAUSED, 0}, {RUN_STOPPED, 1}};
    for (const UINT command : {ID_NET_PASTE_CX, ID_NET_RERANDOMIZE_MATRICES, ID_NET_DELETE_ALL_MATRICES}) {
        for (const auto& c : states) {
            SCOPED_TRACE(testing::Message() << command << " in state " << c.state);
            RunState = c.state;
            results.runs = 0;
            Data().m_circuit.m_matrices = {matrix};
            if (command == ID_NET_PASTE_CX) {
                QGuiApplication::clipboard()->setText(text);
                ui.ExpectMessage(QStringLiteral("Delete existing connexions before pasting?"), IDYES);
            }
            ASSERT_TRUE(view.OnCmdMsg(command, nullptr));
            EXPECT_EQ(results.runs, c.runs);
            EXPECT_EQ(RunState, c.state);
        }
    }
    Data().m_runControl.ClearSpikeQueues();
}

// The matrix commands a pause offers change the connexions the run goes on with, as the
// network's own entry for changed connexions does.
class MatrixInAPauseTest : public NetworkSetupTest {
protected:
    void Check(UINT command, void (*edit)(CNetworkData&))
    {
        CNetworkData alone;
        alone.CreateDefaultNetwork();
        for (CNetworkData* net : {&alone, &Data()}) {
            CCxMatrix matrix; // 1 -> 2 as the default circuit has it, made again
            matrix.m_nProbability = 100;
            matrix.m_pre = {0};
            matrix.m_post = {1};
            net->m_circuit.m_matrices.push_back(matrix);
            net->m_circuit.Neuron(0)->m_dTonicCurrent = 2; // spikes all along
            ASSERT_TRUE(net->m_runControl.PrepareRun(false));
            for (int s = 0; s < 1500; ++s)
                ASSERT_TRUE(net->m_runControl.Step());
        }
        edit(alone);
        alone.m_runControl.Edited({NetworkEdit::kConnexions});
        RunState = RUN_PAUSED;
        doc.UpdateAllViews(HINT_RUN_STATE);
        ASSERT_TRUE(view.OnCmdMsg(command, nullptr));
        ASSERT_EQ(Data().m_circuit.m_cxList.GetSize(), alone.m_circuit.m_cxList.GetSize());

        int differing = 0;
        for (int s = 0; s < 3000; ++s) {
            ASSERT_TRUE(alone.m_runControl.Step());
            ASSERT_TRUE(Data().m_runControl.Step());
            differing += alone.m_runControl.DisplayedPotential(1) != Data().m_runControl.DisplayedPotential(1);
        }
        EXPECT_EQ(differing, 0);
        alone.m_runControl.ClearSpikeQueues();
        Data().m_runControl.ClearSpikeQueues();
    }
};

TEST_F(MatrixInAPauseTest, MatricesAppliedAgain)
{
    Check(ID_NET_RERANDOMIZE_MATRICES, [](CNetworkData& d) { d.ReapplyMatrices(); });
}

TEST_F(MatrixInAPauseTest, MatricesDeleted)
{
    Check(ID_NET_DELETE_ALL_MATRICES, [](CNetworkData& d) { d.DeleteAllMatrices(); });
}

} // namespace
