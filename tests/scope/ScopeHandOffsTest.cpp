// What the scope view hands on: a sweep to the phase plot, the threshold lines and the
// re-analysis of the timing analysis; and the drags a left press starts on the frame
// (coupled cursors, a threshold line, the time window with Ctrl, a trace).
#include "ScopeViewFixture.h"

#include "scope/AnalysisWindows.h"
#include "scope/DatumLine.h"

using namespace scopetest;
using namespace viewtest;

namespace {

class FakePhasePlot : public CPhasePlotWindow {
public:
    // The second variable comes before the first in the arguments, and both records keep that
    // order. Clearing the points means they belong to the latest sweep only, while starts collects
    // every sweep handed over.
    void StartSweep(double second, double first, double step) override
    {
        starts.push_back({second, first, step});
        points.clear();
    }
    void AddPoint(double second, double first) override { points.push_back({second, first}); }
    void RebuildVariables() override { ++rebuilds; }
    void ClearPlot() override {}
    void Restart() override {}
    std::vector<std::vector<double>> starts;
    std::vector<std::pair<double, double>> points;
    int rebuilds = 0;
};

class FakeTiming : public CTimingAnalysisWindow {
public:
    // The flag is set by the destructor, so a test can see that the view destroyed the window
    // without touching the dead object. The flag must outlive the fake.
    explicit FakeTiming(bool* gone) : m_gone(gone) {}
    ~FakeTiming() override { *m_gone = true; }
    void Analyse() override { ++analyses; }
    void SyncThresholdCursor() override { ++syncs; }
    void OnThresholdLineMoved(int line, int y) override { moves.push_back({line, y}); }
    void UpdateTimeUnits() override {}
    bool ValidateNeuronSelection(bool) override { return true; }
    int analyses = 0;
    int syncs = 0;
    std::vector<std::pair<int, int>> moves;

private:
    bool* m_gone;
};

// Completes a drag begun with Press: one move with the left button held, then the release at the
// same point. As Qt reports it, the move names no button but lists the left one as down, and the
// release does the reverse.
void SendRelease(QWidget* view, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(view->mapToGlobal(p)), Qt::NoButton, Qt::LeftButton, mods);
    QCoreApplication::sendEvent(view, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), QPointF(view->mapToGlobal(p)), Qt::LeftButton,
                        Qt::NoButton, mods);
    QCoreApplication::sendEvent(view, &release);
}

class ScopeHandOffsTest : public ScopeViewTest {
protected:
    // Two traces, two sweeps of 4 samples: trace 0 = 10 s + k, trace 1 = -(10 s + k).
    void Record()
    {
        CScopeData& d = Data();
        d.m_nTraceCount = 2;
        for (int s = 0; s < 2; ++s) {
            CDatTrace::Sweep a, b;
            for (int k = 0; k < 4; ++k) {
                a.push_back(float(10 * s + k));
                b.push_back(-float(10 * s + k));
            }
            d.Trace(0)->m_sweeps.push_back(a);
            d.Trace(1)->m_sweeps.push_back(b);
        }
        // No simulation has run, so the sweep count and the stopped state are set by hand. The
        // controls are updated last because they are to reflect both.
        view.m_nCompletedSweeps = 2;
        RunState = RUN_STOPPED;
        view.UpdateSweepControls();
    }
};

TEST_F(ScopeHandOffsTest, ThePhasePlotGetsTheHighlightedSweepElseTheLast)
{
    Record();
    auto plot = std::make_unique<FakePhasePlot>();
    // The view takes over ownership, so the test keeps a plain pointer. It must not be used once
    // ClosePhasePlot has been called.
    FakePhasePlot* p = plot.get();
    p->m_variableTraces = {0, 1};
    p->m_nFirstChoice = 0;  // trace 0
    p->m_nSecondChoice = 1; // trace 1, given first
    view.m_pPhasePlot = std::move(plot);
    view.UpdatePhasePlot();
    ASSERT_EQ(p->starts.size(), 1u);
    // No sweep is highlighted yet, so the last one is sent, with samples 10 to 13. Its first
    // sample gives the start: -10 for the second variable, 10 for the first, then the step.
    EXPECT_EQ(p->starts[0], (std::vector<double>{-10.0, 10.0, 0.01}));
    // The first sample only starts the sweep: the others follow once each.
    EXPECT_EQ(p->points, (std::vector<std::pair<double, double>>{{-11, 11}, {-12, 12}, {-13, 13}}));
    EXPECT_EQ(p->rebuilds, 1);

    view.SelectSweep(0); // the selector hands the new sweep on itself
    // The first sample of trace 1 is stored as -0.0, which compares equal to 0.0.
    EXPECT_EQ(p->starts.back(), (std::vector<double>{0.0, 0.0, 0.01}));
    EXPECT_EQ(p->points.back(), std::make_pair(-3.0, 3.0));

    // A choice without a trace plots zeros rather than reading past the list.
    p->m_nSecondChoice = 5;
    view.UpdatePhasePlot();
    EXPECT_EQ(p->points.back(), std::make_pair(0.0, 3.0));

    view.ClosePhasePlot();
    EXPECT_EQ(view.m_pPhasePlot, nullptr);
    EXPECT_EQ(view.GetPlotVariables(), (PlotVariables{{0, QString()}}));
}

TEST_F(ScopeHandOffsTest, AnEmptyRecordingOnlyRebuildsThePlot)
{
    auto plot = std::make_unique<FakePhasePlot>();
    FakePhasePlot* p = plot.get();
    p->m_variableTraces = {0};
    view.m_pPhasePlot = std::move(plot);
    view.UpdatePhasePlot();
    // There is no first sample to start a sweep with, so StartSweep is not called, but the
    // variable list is still rebuilt.
    EXPECT_TRUE(p->starts.empty());
    EXPECT_EQ(p->rebuilds, 1);
}

TEST_F(ScopeHandOffsTest, ADraggedThresholdLineTellsTheTimingAnalysisWhereItLies)
{
    Record();
    bool gone = false;
    auto timing = std::make_unique<FakeTiming>(&gone);
    FakeTiming* t = timing.get();
    view.m_pTimingAnalysis = std::move(timing);
    auto line = std::make_unique<CThreshCursor>();
    const int y = view.m_rcFrame.top + 40;
    // The line's stored y is 3 pixels less than the row it marks, hence the -3 here and the +3 in
    // the check below. Pressing on row y therefore takes hold of it.
    line->SetPos(view.m_rcFrame.left, y - 3);
    view.m_thresholdLines.Add(std::move(line));

    const QPoint press(view.m_rcFrame.left + 30, y);
    Press(&view, press);
    SendRelease(&view, press + QPoint(0, 20));
    EXPECT_EQ(view.m_thresholdLines.GetAt(0)->y + 3, y + 20);
    // The timing analysis is given the line's index and the row it marks, not the stored y. The
    // move and the release together produce a single report.
    EXPECT_EQ(t->moves, (std::vector<std::pair<int, int>>{{0, y + 20}}));

    // The view places the lines before it draws them.
    const int syncs = t->syncs;
    view.repaint();
    EXPECT_GT(t->syncs, syncs);

    // Closing destroys the window and removes its threshold lines as well, so t is no longer valid
    // after this call.
    view.CloseInstantFreq();
    EXPECT_TRUE(gone);
    EXPECT_TRUE(view.m_thresholdLines.IsEmpty());
    EXPECT_EQ(view.m_pTimingAnalysis, nullptr);
}

TEST_F(ScopeHandOffsTest, CoupledCursorsAreDraggedTogether)
{
    view.AddVertCursor(view.m_rcFrame.left + 50);
    view.AddVertCursor(view.m_rcFrame.left + 150);
    const QPoint press(view.m_rcFrame.left + 50, view.m_rcFrame.top + 60);
    Press(&view, press);
    SendRelease(&view, press + QPoint(10, 0));
    // As with the threshold line, x + 3 is the column a cursor marks. Without coupling only the
    // first one moves, from 50 to 60.
    EXPECT_EQ(Data().m_vertDatumLines.GetAt(0)->x + 3, view.m_rcFrame.left + 60);
    EXPECT_EQ(Data().m_vertDatumLines.GetAt(1)->x + 3, view.m_rcFrame.left + 150);
    view.m_bVertCoupled = 1;
    // The press has to follow the cursor to its new column, 60. Releasing at 80 is a move of 20
    // pixels, which coupling also applies to the other cursor: 150 + 20 = 170.
    Press(&view, press + QPoint(10, 0));
    SendRelease(&view, press + QPoint(30, 0));
    EXPECT_EQ(Data().m_vertDatumLines.GetAt(0)->x + 3, view.m_rcFrame.left + 80);
    EXPECT_EQ(Data().m_vertDatumLines.GetAt(1)->x + 3, view.m_rcFrame.left + 170);
}

TEST_F(ScopeHandOffsTest, CtrlDragMovesTheTimeWindowButNotBeforeZero)
{
    Record();
    Data().m_dWindowStart = 5.0;
    Data().m_dWindowEnd = 15.0;
    // The window is 10 ms long in both halves of the test, so one scale serves for both. Dragging
    // to the left moves the window to later times.
    const double msPerPixel = 10.0 / view.m_rcFrame.Width();
    const QPoint press(view.m_rcFrame.left + 200, view.m_rcFrame.top + 30);
    Press(&view, press, Qt::ControlModifier);
    SendRelease(&view, press - QPoint(100, 0), Qt::ControlModifier);
    EXPECT_NEAR(Data().m_dWindowStart, 5.0 + 100 * msPerPixel, 1e-9);
    EXPECT_NEAR(Data().m_dWindowEnd, 15.0 + 100 * msPerPixel, 1e-9);

    // Dragged past the start: the start stays at 0 and the end gives up the overshoot.
    Data().m_dWindowStart = 1.0;
    Data().m_dWindowEnd = 11.0;
    Press(&view, press, Qt::ControlModifier);
    SendRelease(&view, press + QPoint(100, 0), Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(Data().m_dWindowStart, 0.0);
    // In a frame 500 pixels wide, 100 pixels are 2 ms: the start would be 1 - 2 = -1 and is held
    // at 0, and the end becomes 11 - 2 - 1 = 8, so the window gets shorter. The numbers need a
    // frame narrower than 1000 pixels, or the drag would not reach zero.
    EXPECT_NEAR(Data().m_dWindowEnd, 11.0 - 100 * msPerPixel - (100 * msPerPixel - 1.0), 1e-9);
}

TEST_F(ScopeHandOffsTest, DraggingATraceShiftsItsAxis)
{
    CScopeData& d = Data();
    d.m_nTraceCount = 1;
    // With a constant value the trace lies on one row throughout, so the press only needs the
    // right row and not a particular column.
    d.Trace(0)->m_sweeps.assign(1, CDatTrace::Sweep(2001, 5.0f));
    d.Trace(0)->m_bActive = 1;
    view.m_nCompletedSweeps = 1;
    RunState = RUN_STOPPED;
    CVertAxis& axis = d.m_axes[0];
    // Taken before the drag and required to be positive, since the expected shift is divided by
    // it. At 4 pixels per unit, 12 pixels would turn the range of 0 to 30 into -3 to 27.
    const double ppu = axis.m_dPixelsPerUnit;
    ASSERT_GT(ppu, 0.0);
    const QPoint press(view.m_rcFrame.left + 40, view.m_rcFrame.top + axis.ValueToPixel(5.0f));
    Press(&view, press);
    SendRelease(&view, press - QPoint(0, 12));
    // The trace follows the mouse up: the axis range moves down by 12 pixels' worth.
    EXPECT_NEAR(axis.m_dBottom, -12 / ppu, 1e-4);
    EXPECT_NEAR(axis.m_dTop, 30 - 12 / ppu, 1e-4);
}

} // namespace
