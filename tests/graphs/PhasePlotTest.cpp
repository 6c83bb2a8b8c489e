// The phase plot: the forward-difference derivative, the variable lists, the time
// colours, live drawing during a run and the replay after it, the copy button, closing
// during a run, and the phase-plane graph's autoscale.
#include "graphs/PhasePlot.h"
#include "controls/ClrButton.h"
#include "controls/EditEnter.h"
#include "graphs/3dPhasePlane.h"
#include "graphs/PhasePlaneGraph.h"
#include "graphs/ViewOwnedWindow.h"
#include "platform/Ui.h"
#include "scope/ScopeViewFixture.h"
#include "tooltip/RichToolTip.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <cmath>

using namespace viewtest;

namespace {

// A scope view that offers its traces to the phase plot and feeds it while it runs, as
// the model views do.
class PhaseWaveView : public WaveResults {
public:
    PlotVariables GetPlotVariables() override { return variables; }
    bool PrepareSweep() override
    {
        if (!WaveResults::PrepareSweep())
            return false;
        Values(0);
        BeginPhasePlotSweep(values);
        return true;
    }
    bool StepRun() override
    {
        const bool more = WaveResults::StepRun();
        if (more) {
            Values(m_pScopeData->m_nSampleIndex);
            FeedPhasePlot(values);
        }
        return more;
    }
    void Values(int k)
    {
        for (int i = 0; i < kTraces; ++i)
            values[i] = Wave(i, k);
    }

    PlotVariables variables{
        {0, CPhasePlot::kDerivativeEntry}, {0, QStringLiteral("Wave 0")}, {1, QStringLiteral("Wave 1")}};
    double values[kTraces] = {};
};

class PhasePlotTest : public ScopeTest {
protected:
    PhasePlotTest() : doc(std::make_unique<CScopeData>())
    {
        CScopeData& d = Data();
        d.m_dStep = 0.5;
        d.m_dSweepDuration = 10.0;
        d.m_dWindowStart = 0.0;
        d.m_dWindowEnd = 10.0;
        d.AllocateTraces(WaveResults::kTraces);
        view.SetDocument(&doc);
        CreateTwoAxes(d, &view);
        for (int i = 0; i < WaveResults::kTraces; ++i) {
            d.Trace(i)->m_pAxis = &d.m_axes[i % 2];
            d.Trace(i)->m_strName = QStringLiteral("w%1").arg(i);
        }
        services.resultsView = &view;
        view.resize(700, 420);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        QCoreApplication::processEvents();
    }

    CScopeData& Data() { return static_cast<CScopeData&>(*doc.m_pData); }

    CPhasePlot& Open()
    {
        auto plot = std::make_unique<CPhasePlot>(&view);
        CPhasePlot& p = *plot;
        view.m_pPhasePlot = std::move(plot);
        p.resize(700, 450);
        p.show();
        return p;
    }
    static bool CopyEnabled(CPhasePlot& p) { return GetDlgItem(&p, CPhasePlot::IDC_COPY)->isEnabled(); }
    // Steps the run as the idle loop would, n samples.
    void Step(int n)
    {
        for (int i = 0; i < n && RunState == RUN_RUNNING; ++i)
            doc.Run().IdleStep();
    }

    ScriptedServices services;
    TestDocument doc;
    PhaseWaveView view;
};

TEST_F(PhasePlotTest, TheDerivativeIsTheForwardDifferenceAndTheNewestPointIsNotDrawn)
{
    CPhasePlot& p = Open();
    ASSERT_EQ(p.m_nFirstChoice, 0); // Y = dV/dt
    ASSERT_EQ(p.m_nSecondChoice, 1);
    p.StartSweep(0, 0, 0.5);
    p.AddPoint(1, 1);
    p.AddPoint(3, 3);
    // (1 - 0) / 0.5 = 2, (3 - 1) / 0.5 = 4, and the newest sample still raw.
    EXPECT_EQ(p.m_y, (std::vector<float>{2, 4, 3}));
    EXPECT_EQ(p.m_x, (std::vector<float>{0, 1, 3}));
    EXPECT_EQ(p.Graph()->LastIndex(), 2);
    p.RebuildVariables();
    EXPECT_EQ(p.Graph()->LastIndex(), 2);
    EXPECT_EQ(p.FormatPhaseText(), QStringLiteral("w0\tdV/dT\n0.000000\t2.000000\n1.000000\t4.000000\n"));

    // The derivative on X, the trace on Y.
    p.XCombo()->setCurrentIndex(0);
    p.YCombo()->setCurrentIndex(2);
    p.OnVariableChanged();
    p.StartSweep(10, 5, 0.25);
    p.AddPoint(11, 6);
    EXPECT_EQ(p.m_x, (std::vector<float>{4, 11})); // (11 - 10) / 0.25
    EXPECT_EQ(p.m_y, (std::vector<float>{5, 6}));
}

TEST_F(PhasePlotTest, TheVariablesComeFromTheViewWithTheDerivativeFirst)
{
    CPhasePlot& p = Open();
    ASSERT_EQ(p.XCombo()->count(), 3);
    EXPECT_EQ(p.YCombo()->itemText(0), QStringLiteral("dV/dt (mV/ms)"));
    EXPECT_EQ(p.XCombo()->itemText(1), QStringLiteral("Wave 0"));
    EXPECT_EQ(p.m_variableTraces, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(p.m_nDerivEntry, 0);
    EXPECT_EQ(p.XCombo()->currentIndex(), 1);
    EXPECT_EQ(p.YCombo()->currentIndex(), 0);
    // The derivative's axis is -100 ... 350, a trace's that of its own axis.
    EXPECT_EQ(p.Graph()->m_yMin, -100.0);
    EXPECT_EQ(p.Graph()->m_yMax, 350.0);
    EXPECT_EQ(p.Graph()->m_xMin, -80.0);
    EXPECT_EQ(p.Graph()->m_xMax, 40.0);
    p.YCombo()->setCurrentIndex(2);
    p.OnVariableChanged();
    EXPECT_EQ(p.Graph()->m_yMin, 0.0);
    EXPECT_EQ(p.Graph()->m_yMax, 30.0);

    // One variable is plotted on both axes, without a derivative.
    view.variables = {{1, QStringLiteral("Wave 1")}};
    p.Restart();
    EXPECT_EQ(p.XCombo()->currentIndex(), 0);
    EXPECT_EQ(p.YCombo()->currentIndex(), 0);
    EXPECT_EQ(p.m_nDerivEntry, -1);
    p.StartSweep(1, 1, 0.5);
    p.AddPoint(2, 2);
    EXPECT_EQ(p.m_y, (std::vector<float>{1, 2}));
}

TEST_F(PhasePlotTest, TimeRunsFromDarkBlueThroughMagentaToOrange)
{
    CPhasePlot& p = Open();
    view.variables = {{0, QStringLiteral("a")}, {2, QStringLiteral("b")}};
    p.Restart();
    p.StartSweep(0, 0, 1);
    for (int i = 1; i < 10; ++i)
        p.AddPoint(i, i);
    p.RebuildVariables();
    ASSERT_EQ(p.m_colours.size(), 10u);
    // Heat scale at 0.15 + 0.6 i / n, bands of 0.2: black-blue, blue-magenta,
    // magenta-red, red-yellow. i = 0: 0.15 = 3/4 of band 0; i = 5: 0.45 = 1/4 of band 2;
    // i = 9: 0.69 = 9/20 of band 3.
    struct Case {
        size_t i;
        int r, g, b;
    } cases[] = {{0, 0, 0, 191}, {5, 255, 0, 191}, {9, 255, 115, 0}};
    for (const Case& c : cases) {
        const COLORREF colour = p.m_colours[c.i];
        EXPECT_NEAR(GetRValue(colour), c.r, 2) << c.i;
        EXPECT_NEAR(GetGValue(colour), c.g, 2) << c.i;
        EXPECT_NEAR(GetBValue(colour), c.b, 2) << c.i;
    }

    // Drawn in those colours, or in black with "Colour time" off.
    p.Graph()->m_xMin = 0;
    p.Graph()->m_xMax = 10;
    p.Graph()->m_yMin = 0;
    p.Graph()->m_yMax = 10;
    auto countPixels = [&](QColor colour) {
        const QImage image = p.Graph()->grab().toImage();
        const CRect& r = p.Graph()->m_plotRect;
        int count = 0;
        for (int y = r.top + 1; y < r.bottom; ++y)
            for (int x = r.left + 1; x < r.right; ++x)
                count += image.pixelColor(x, y) == colour;
        return count;
    };
    const QColor early = ToQColor(p.m_colours[1]);
    EXPECT_GT(countPixels(early), 0);
    // Late segments are drawn in their own colours too, within what the eye can tell.
    const COLORREF late = p.m_colours[p.m_colours.size() - 2];
    const QImage drawn = p.Graph()->grab().toImage();
    int nearLate = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor c = drawn.pixelColor(x, y);
            nearLate += std::abs(c.red() - GetRValue(late)) <= 6 && std::abs(c.green() - GetGValue(late)) <= 6 &&
                        std::abs(c.blue() - GetBValue(late)) <= 6;
        }
    EXPECT_GT(nearLate, 0);
    auto* colourTime = static_cast<QAbstractButton*>(GetDlgItem(&p, CPhasePlot::IDC_COLOUR_TIME));
    colourTime->click();
    EXPECT_EQ(p.m_bColourTime, 0);
    EXPECT_EQ(countPixels(early), 0);
    EXPECT_GT(countPixels(QColor(0, 0, 0)), 0);
}

TEST_F(PhasePlotTest, ARunDrawsLiveOnlyWithoutAHighlightedSweepAndIsReplayedAfterwards)
{
    CPhasePlot& p = Open();
    view.OnStart();
    ASSERT_EQ(RunState, RUN_RUNNING);
    EXPECT_TRUE(view.m_bPhasePlotLive);
    Step(4);
    // The first sample and four more: five points, the first four drawable.
    EXPECT_EQ(p.PointCount(), 5);
    EXPECT_TRUE(p.Graph()->IsDrawing());
    EXPECT_EQ(p.Graph()->LastIndex(), 4);
    EXPECT_FLOAT_EQ(p.m_x[4], float(PhaseWaveView::Wave(0, 4)));
    EXPECT_FALSE(CopyEnabled(p));
    Step(1 << 20);
    ASSERT_EQ(RunState, RUN_STOPPED);
    EXPECT_FALSE(p.Graph()->IsDrawing());
    EXPECT_FALSE(view.m_bPhasePlotLive);
    const int samples = Data().m_nSamplesPerSweep;
    EXPECT_EQ(p.PointCount(), samples);
    EXPECT_EQ(p.Graph()->LastIndex(), samples - 1);
    EXPECT_TRUE(CopyEnabled(p));
    // dV/dt of point 2, worked from the wave itself.
    EXPECT_NEAR(p.m_y[2], (PhaseWaveView::Wave(0, 3) - PhaseWaveView::Wave(0, 2)) / 0.5, 1e-4);

    // A second run with the first sweep highlighted is not drawn live.
    view.SelectSweep(0);
    p.ClearPlot();
    view.OnStart();
    ASSERT_EQ(RunState, RUN_RUNNING);
    EXPECT_FALSE(view.m_bPhasePlotLive);
    Step(3);
    EXPECT_EQ(p.PointCount(), 0);
    Step(1 << 20);
    // Choosing a variable after the run replays the highlighted sweep.
    p.XCombo()->setCurrentIndex(2);
    p.OnVariableChanged();
    EXPECT_EQ(p.PointCount(), samples);
    EXPECT_FLOAT_EQ(p.m_x[3], Data().Trace(1)->GetSweep(0)[3]);
}

TEST_F(PhasePlotTest, CopyIsOfferedOnlyWithPointsToCopy)
{
    CPhasePlot& p = Open();
    EXPECT_FALSE(CopyEnabled(p));
    EXPECT_FALSE(GetDlgItem(&p, CPhasePlot::IDC_3D)->isEnabled());
    EXPECT_FALSE(ToolTipText(GetDlgItem(&p, CPhasePlot::IDC_3D)).isEmpty());
    p.StartSweep(1, 1, 1);
    p.RebuildVariables(); // one point, which is never drawn
    EXPECT_FALSE(CopyEnabled(p));
    p.StartSweep(1, 1, 1);
    p.AddPoint(2, 2);
    EXPECT_FALSE(CopyEnabled(p));
    p.RebuildVariables();
    EXPECT_TRUE(CopyEnabled(p));
    p.StartSweep(1, 1, 1);
    EXPECT_FALSE(CopyEnabled(p));
    p.AddPoint(2, 2);
    p.RebuildVariables();
    p.ClearPlot();
    EXPECT_FALSE(CopyEnabled(p));
    EXPECT_EQ(p.Graph()->LastIndex(), 0);
}

TEST_F(PhasePlotTest, ThreeDNeedsThreePointsForATrajectory)
{
    CPhasePlot& p = Open();
    auto* button = GetDlgItem(&p, CPhasePlot::IDC_3D);
    EXPECT_EQ(ToolTipText(button), QStringLiteral("Show Phase-Plot in 3D view (time = z)"));
    // Two points: one drawn, no time span yet. Three: a trajectory.
    p.StartSweep(1, 1, 1);
    p.AddPoint(2, 2);
    p.RebuildVariables();
    EXPECT_TRUE(CopyEnabled(p));
    EXPECT_FALSE(button->isEnabled());
    p.StartSweep(1, 1, 1);
    p.AddPoint(2, 2);
    p.AddPoint(3, 3);
    EXPECT_FALSE(button->isEnabled()); // not before the sweep ends
    p.RebuildVariables();
    EXPECT_TRUE(button->isEnabled());
    // Without OpenGL (the offscreen tests run without a display) the button says why
    // the view will be empty.
    QString why;
    ASSERT_FALSE(COpenGLWnd::OpenGLAvailable(&why));
    EXPECT_EQ(ToolTipText(button),
              QStringLiteral("Show Phase-Plot in 3D view (time = z)\nThe 3-D view cannot be drawn here: ") + why +
                  QLatin1Char('.'));
    p.ClearPlot();
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(PhasePlotTest, ThreeDShowsTheDrawnPointsAgainstTimeWithinThePlotsLimits)
{
    ScriptedUi ui;
    CPhasePlot& p = Open();
    p.StartSweep(0, 0, 0.5);
    for (int i = 1; i < 5; ++i)
        p.AddPoint(i * i, i);
    p.RebuildVariables();
    p.Graph()->m_xMin = -3;
    p.Graph()->m_xMax = 20;
    bool shown = false;
    ui.ScriptDialog([&](CDialog& d) {
        auto& plane = dynamic_cast<C3dPhasePlane&>(d);
        shown = true;
        // Five samples, four drawn; time i * 0.5 ms.
        EXPECT_EQ(plane.m_nCount, 4);
        EXPECT_EQ(plane.m_pX, p.m_x.data());
        EXPECT_EQ(plane.m_pY, p.m_y.data());
        EXPECT_EQ(plane.m_pTimeColours, p.m_colours.data());
        EXPECT_EQ(std::vector<float>(plane.m_pZ, plane.m_pZ + 4), (std::vector<float>{0, 0.5f, 1, 1.5f}));
        EXPECT_EQ(plane.m_fMinX, -3.0f);
        EXPECT_EQ(plane.m_fMaxX, 20.0f);
        EXPECT_EQ(plane.m_fMinY, -100.0f); // the derivative's limits
        EXPECT_EQ(plane.m_fMaxY, 350.0f);
        EXPECT_EQ(plane.m_fMinZ, 0.0f);
        EXPECT_EQ(plane.m_fMaxZ, 1.5f);
        EXPECT_EQ(plane.GetDlgItemText(C3dPhasePlane::IDC_X_CAPTION), QStringLiteral("X = w0"));
        EXPECT_EQ(plane.GetDlgItemText(C3dPhasePlane::IDC_Y_CAPTION), QStringLiteral("Y = dV/dT"));
        EXPECT_EQ(plane.Graph()->m_clearColour, RGB(255, 255, 255));
        EXPECT_EQ(GetDlgItemAs<CClrButton>(&plane, C3dPhasePlane::IDC_BACK_COLOUR)->GetFaceColour(),
                  RGB(255, 255, 255));
        EXPECT_EQ(plane.Graph()->m_fMaxZ, 1.5f);
        d.ClickButton(IDOK);
        return IDOK;
    });
    static_cast<QAbstractButton*>(GetDlgItem(&p, CPhasePlot::IDC_3D))->click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(ui.dialogsShown, QStringList{QStringLiteral("3-D Phase Plane")});
}

TEST_F(PhasePlotTest, ThreeDOpensAndClosesDuringARunWithoutDisturbingIt)
{
    ScriptedUi ui;
    CPhasePlot& p = Open();
    view.OnStart();
    Step(1 << 20);
    const int samples = Data().m_nSamplesPerSweep;
    ASSERT_EQ(p.PointCount(), samples);
    // A run with the first sweep highlighted is not fed live: the plot keeps its
    // trajectory, and "3 D" stays offered while the run goes on.
    view.SelectSweep(0);
    view.OnStart();
    ASSERT_EQ(RunState, RUN_RUNNING);
    Step(5);
    const std::vector<float> before = p.m_x;
    const int index = Data().m_nSampleIndex;
    ASSERT_TRUE(GetDlgItem(&p, CPhasePlot::IDC_3D)->isEnabled());
    ui.ScriptDialog([&](CDialog& d) {
        EXPECT_EQ(RunState, RUN_RUNNING);
        EXPECT_EQ(dynamic_cast<C3dPhasePlane&>(d).m_nCount, samples - 1);
        d.ClickButton(C3dPhasePlane::IDC_ROTATE_AUTO_Y);
        d.ClickButton(IDOK);
        return IDOK;
    });
    static_cast<QAbstractButton*>(GetDlgItem(&p, CPhasePlot::IDC_3D))->click();
    EXPECT_EQ(ui.dialogsShown.size(), 1);
    EXPECT_EQ(RunState, RUN_RUNNING);
    EXPECT_EQ(Data().m_nSampleIndex, index);
    Step(1 << 20);
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(Data().m_nSampleIndex, samples);
    EXPECT_EQ(p.m_x, before);
}

TEST_F(PhasePlotTest, ClosingThePlotWhileARunDrawsIntoItIsSafe)
{
    struct Way {
        const char* name;
        void (*close)(CPhasePlot&);
    } ways[] = {
        {"Close", [](CPhasePlot& p) { static_cast<QAbstractButton*>(GetDlgItem(&p, IDOK))->click(); }},
        {"Escape", [](CPhasePlot& p) { SendKey(&p, Qt::Key_Escape); }},
        {"Enter", [](CPhasePlot& p) { SendKey(&p, Qt::Key_Return); }},
        {"window", [](CPhasePlot& p) { p.close(); }},
    };
    for (const Way& way : ways) {
        RunState = RUN_NONE;
        CPhasePlot& p = Open();
        view.OnStart();
        ASSERT_EQ(RunState, RUN_RUNNING) << way.name;
        Step(5);
        way.close(p);
        Step(2); // the close is queued: the run goes on drawing into the open window
        QCoreApplication::processEvents();
        EXPECT_EQ(view.m_pPhasePlot, nullptr) << way.name;
        EXPECT_FALSE(view.m_bPhasePlotLive) << way.name;
        Step(1 << 20);
        EXPECT_EQ(RunState, RUN_STOPPED) << way.name;
        QCoreApplication::processEvents();
    }
}

TEST(PhasePlaneGraphTest, DataOfOneValueWidenTheAutoscaledRange)
{
    CPhasePlaneGraph graph;
    graph.resize(400, 300);
    const std::vector<float> x{5, 5, 5}, y{0, 0, 0};
    graph.SetData(&x, &y, nullptr, 3);
    graph.ReadXScale(true);
    graph.ReadYScale(true);
    EXPECT_LT(graph.m_xMin, 5.0);
    EXPECT_GT(graph.m_xMax, 5.0);
    EXPECT_LT(graph.m_yMin, 0.0);
    EXPECT_GT(graph.m_yMax, 0.0);
    // The point lands inside the plot.
    (void)graph.grab();
    CPoint at;
    ASSERT_TRUE(graph.ValueToPoint(5, 0, at));
    EXPECT_TRUE(graph.m_plotRect.PtInRect(at));
    EXPECT_EQ(graph.m_plotRect, CRect(70, 10, 390, 245));

    // Equal limits typed by hand are drawn over a widened range as well.
    graph.ReadXScale(false);
    graph.m_xMin = graph.m_xMax = 2.0;
    (void)graph.grab();
    ASSERT_TRUE(graph.ValueToPoint(2, 0, at));
    EXPECT_TRUE(graph.m_plotRect.PtInRect(at));
}

TEST(PhasePlaneGraphTest, AutoscaleKeepsTwoSignificantDigits)
{
    struct Case {
        std::vector<float> values;
        double low, high;
    } cases[] = {
        {{0.5f, 37.0f}, 0.5, 37.0},
        {{1.0f, 123.4f}, 1.0, 130.0},
        {{-0.0371f, 0.0f}, -0.04, 0.0},
    };
    for (const Case& c : cases) {
        CPhasePlaneGraph graph;
        graph.resize(400, 300);
        graph.SetData(&c.values, &c.values, nullptr, int(c.values.size()));
        graph.ReadYScale(true);
        EXPECT_NEAR(graph.m_yMin, c.low, 1e-9);
        EXPECT_NEAR(graph.m_yMax, c.high, 1e-9);
        EXPECT_TRUE(graph.LimitBox(CSimpleGraph::IDC_YMIN)->isReadOnly());
    }
}

// Records the rectangles it is asked to repaint.
class RecordingPlaneGraph : public CPhasePlaneGraph {
public:
    std::vector<QRect> painted;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        painted.push_back(event->rect());
        CPhasePlaneGraph::paintEvent(event);
    }
};

TEST(PhasePlaneGraphTest, LiveSegmentsAreRepaintedTogetherOnceTheEventLoopTurns)
{
    RecordingPlaneGraph graph;
    graph.resize(400, 300);
    graph.show();
    QTest::qWait(20);
    const std::vector<float> x{1, 2, 3, 4, 9}, y{1, 2, 3, 4, 9};
    graph.SetData(&x, &y, nullptr, 0);
    graph.DrawAxes();
    QTest::qWait(20);
    graph.painted.clear();
    for (int last = 1; last <= 4; ++last)
        graph.AddedPoint(last);
    EXPECT_TRUE(graph.painted.empty()); // nothing painted inside the step
    graph.repaint(QRect(10, 10, 5, 5)); // another part painted first loses nothing
    graph.painted.clear();
    QTest::qWait(20);
    ASSERT_EQ(graph.painted.size(), 1u);
    // Points 0 ... 3 are drawable: (1,1) ... (4,4) at 32 and 23.5 pixels a unit.
    const QRect segments(QPoint(70 + 32, 245 - 94), QPoint(70 + 128, 245 - 23));
    EXPECT_TRUE(graph.painted[0].contains(segments)) << graph.painted[0].x() << "," << graph.painted[0].y();
    EXPECT_LT(graph.painted[0].width(), 200); // not the whole graph
    const QImage image = graph.grab().toImage();
    EXPECT_EQ(image.pixelColor(70 + 64, 245 - 47), QColor(0, 0, 0)); // on the line at (2, 2)
}

} // namespace

TEST_F(PhasePlotTest, TheWindowStaysAboveItsOwnerAsAToolWindow)
{
    CPhasePlot& p = Open();
    EXPECT_EQ(p.windowType(), Qt::Tool);
    EXPECT_EQ(p.parentWidget(), &view);
}

// A window opens to the left of its anchor when it fits there, else to its right, and
// never beyond the screen.
TEST(PlaceBesideTest, LeftWhenThereIsRoomElseRightElseWithinTheScreen)
{
    QWidget anchor;
    const QRect room = anchor.screen()->availableGeometry();
    ASSERT_GE(room.width(), 800);
    ASSERT_GE(room.height(), 400);
    anchor.resize(200, 100);
    QWidget window;
    window.resize(250, 150);
    const struct {
        int anchorX, anchorY, x, y;
    } cases[] = {
        {300, 20, 50, 20},                                   // room on the left
        {100, 20, 300, 20},                                  // none on the left: on the right
        {100, room.height() - 50, 300, room.height() - 150}, // kept above the screen's bottom
    };
    for (const auto& c : cases) {
        anchor.move(room.topLeft() + QPoint(c.anchorX, c.anchorY));
        PlaceBeside(&window, &anchor);
        EXPECT_EQ(window.pos(), room.topLeft() + QPoint(c.x, c.y)) << c.anchorX << "," << c.anchorY;
    }
    anchor.resize(room.width() - 100, 100);
    anchor.move(room.topLeft() + QPoint(50, 0));
    PlaceBeside(&window, &anchor);
    EXPECT_EQ(window.x(), room.left() + room.width() - 250) << "no room either side";
}
