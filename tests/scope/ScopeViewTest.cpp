// The scope view: run buttons by run state, the layout and its deferral during a run,
// clearing, the sweep selector, and a run through the real idle loop whose live drawing
// leaves the same picture as a whole repaint.
#include "ScopeViewFixture.h"

#include "controls/EditID.h"
#include "platform/Controls.h"
#include "platform/IdleDriver.h"
#include "scope/ScopeView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>

using namespace scopetest;
using namespace viewtest;

namespace {

TEST_F(ScopeViewTest, RunButtonsFollowTheRunState)
{
    struct Case {
        int state;
        const char* start;
        bool end, clear, traces, axes, endEdit, startEdit;
    };
    const Case cases[] = {
        {RUN_NONE, "&Start", false, false, true, true, true, false},
        {RUN_RUNNING, "&Pause", true, false, false, false, false, false},
        {RUN_PAUSED, "&Continue", true, false, false, true, false, false},
        {RUN_STOPPED, "&Start", false, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        RunState = c.state;
        view.ResetRunButtons();
        EXPECT_EQ(static_cast<QAbstractButton*>(Item(CScopeView::IDC_START))->text(), QString::fromLatin1(c.start));
        EXPECT_EQ(Enabled(CScopeView::IDC_END), c.end) << c.state;
        EXPECT_EQ(Enabled(CScopeView::IDC_CLEAR), c.clear) << c.state;
        EXPECT_EQ(Enabled(CScopeView::IDC_TRACES), c.traces) << c.state;
        EXPECT_EQ(Data().m_axes[0].GetWindow()->isEnabled(), c.axes) << c.state;
        EXPECT_EQ(Enabled(CScopeView::IDC_WINDOW_END), c.endEdit) << c.state;
        EXPECT_EQ(Enabled(CScopeView::IDC_WINDOW_START), c.startEdit) << c.state;
    }
}

// The Start button's caption changes at every Start, Pause and end of a run: the button
// keeps one size that holds each caption, even in a larger font, and the bar is not laid
// out again for it.
TEST_F(ScopeViewTest, TheStartButtonHoldsEveryCaptionWithoutANewLayoutOfTheBar)
{
    auto* start = static_cast<QAbstractButton*>(Item(CScopeView::IDC_START));
    QWidget* bar = start->parentWidget();
    QApplication::processEvents();
    struct LayoutRequests : QObject {
        int count = 0;
        bool eventFilter(QObject* /*watched*/, QEvent* event) override
        {
            count += event->type() == QEvent::LayoutRequest;
            return false;
        }
    } requests;
    bar->installEventFilter(&requests);
    const QSize size = start->size();
    for (int state : {RUN_RUNNING, RUN_PAUSED, RUN_RUNNING, RUN_STOPPED}) {
        RunState = state;
        view.ResetRunButtons();
        QApplication::processEvents();
        EXPECT_EQ(start->size(), size) << state;
        // The caption fits: its own size hint is no larger than the button.
        QPushButton probe(start->text());
        probe.setFont(start->font());
        EXPECT_LE(probe.sizeHint().width(), size.width()) << state;
    }
    EXPECT_EQ(requests.count, 0);
    bar->removeEventFilter(&requests);

    // A larger font widens the button to its widest caption again.
    QFont large = start->font();
    large.setPointSizeF(large.pointSizeF() * 3);
    start->setFont(large);
    QPushButton widest(QStringLiteral("&Continue"));
    widest.setFont(large);
    EXPECT_GE(start->width(), widest.sizeHint().width());
    EXPECT_EQ(start->text(), QStringLiteral("&Start"));
    RunState = RUN_NONE;
    view.ResetRunButtons();
}

// An axis hidden while the run state changes takes the state's enabling when the layout
// shows it again.
TEST_F(ScopeViewTest, AnAxisShownAgainFollowsTheRunState)
{
    CVertAxis& axis = Data().m_axes[1];
    ASSERT_TRUE(axis.HasWindow());
    for (int state : {RUN_RUNNING, RUN_STOPPED, RUN_RUNNING}) {
        axis.m_bVisible = 0;
        view.RelayoutAxes();
        RunState = state;
        view.ResetRunButtons();
        axis.m_bVisible = 1;
        view.RelayoutAxes();
        EXPECT_EQ(axis.GetWindow()->isEnabled(), state != RUN_RUNNING) << state;
        EXPECT_EQ(Data().m_axes[0].GetWindow()->isEnabled(), state != RUN_RUNNING) << state;
    }
    RunState = RUN_NONE;
}

TEST_F(ScopeViewTest, TheLayoutForAFixedClientSizeAndMeasuredMetrics)
{
    view.m_nTextHeight = 16;
    view.m_nCharWidth = 7;
    view.m_nAxisStripWidth = 70;
    view.m_rcScopeArea = CRect(4, 40, 100, 100);
    view.RecalcLayout(); // client 700 x 420, two axes, position bar shown in sweep mode
    // unit = (412 - 40 - 32 - 12) / 2 = 164; area bottom = 328 + 40 + 32 + 12 = 412.
    EXPECT_EQ(view.m_nUnitHeight, 164);
    EXPECT_EQ(view.m_rcScopeArea, CRect(4, 40, 680, 412));
    EXPECT_EQ(view.m_rcFrame, CRect(84, 40, 670, 368));
    EXPECT_EQ(view.m_display.ScopeFrame, view.m_rcFrame);
    EXPECT_EQ(Data().m_axes[0].GetWindow()->geometry(), QRect(4, 40, 70, 164));
    EXPECT_EQ(Data().m_axes[1].GetWindow()->geometry(), QRect(4, 204, 70, 164));
    // Labels: row 369, controls at 379, height round(19.2) = 19; the mid label holds its
    // text, centred at 377.
    EXPECT_EQ(Item(CScopeView::IDC_WINDOW_START)->geometry(), QRect(84, 379, 35, 19));
    const QWidget* mid = Item(CScopeView::IDC_WINDOW_MID);
    EXPECT_GE(mid->width(),
              std::max(49, mid->fontMetrics().horizontalAdvance(static_cast<const QLabel*>(mid)->text())));
    EXPECT_EQ(mid->y(), 379);
    EXPECT_NEAR(mid->x() + mid->width() / 2.0, 377, 1);
    // The end edit ends at the frame's right, at least five characters wide, wider when
    // its text needs it.
    const QRect end = Item(CScopeView::IDC_WINDOW_END)->geometry();
    EXPECT_EQ(end.x() + end.width(), 670);
    EXPECT_GE(end.width(), 35);
    EXPECT_EQ(end.y(), 379);
    EXPECT_EQ(end.height(), 19);
    EXPECT_EQ(view.m_rcPositionBar, CRect(84, 400, 670, 410));

    // With no visible axis the weight is 1.
    Data().m_axes[0].m_bVisible = Data().m_axes[1].m_bVisible = 0;
    view.RelayoutAxes();
    EXPECT_EQ(view.m_nUnitHeight, 328);
}

TEST_F(ScopeViewTest, AResizeDuringARunWaitsUntilThePause)
{
    view.OnStart();
    ASSERT_EQ(RunState, RUN_RUNNING);
    const CRect frame = view.m_rcFrame;
    view.resize(500, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.m_rcFrame, frame);
    EXPECT_EQ(view.m_bRelayoutPending, 1);
    for (int i = 0; i < 50; ++i)
        doc.Run().IdleStep(); // drawing goes on into the resized picture
    view.OnStart();           // pause
    EXPECT_EQ(RunState, RUN_PAUSED);
    EXPECT_EQ(view.m_rcFrame.right, 500 - 20 - 10);
    EXPECT_EQ(view.m_bRelayoutPending, 0);
    view.OnStart(); // continue: the live drawing follows the frame
    CDC* live = view.m_display.LiveDrawDC;
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->GetViewportOrg(), view.m_rcFrame.TopLeft());
    EXPECT_EQ(live->GetClipBox().right, view.m_rcFrame.Width());
}

TEST_F(ScopeViewTest, ClosingTheViewDuringARunReleasesTheLiveDrawing)
{
    auto other = std::make_unique<WaveResults>();
    other->SetDocument(&doc);
    other->resize(400, 300);
    other->show();
    SendMessage(other.get(), WM_INITIALUPDATE);
    other->OnStart();
    ASSERT_NE(other->m_display.LiveDrawDC, nullptr);
    ASSERT_EQ(doc.Run().Runnable(), other.get());
    other.reset(); // the model switched away mid-run
    EXPECT_EQ(doc.Run().Runnable(), nullptr);
    EXPECT_FALSE(doc.Run().IdleStep());                     // nothing left to step
    Data().Trace(0)->AddPointAndDraw(12.0, view.m_display); // recorded, drawn nowhere
}

TEST_F(ScopeViewTest, SweepSelectorFollowsTheCompletedSweepsAndClearingBlanksIt)
{
    auto* sweep = dynamic_cast<CEditID*>(Item(CScopeView::IDC_SWEEP));
    ASSERT_NE(sweep, nullptr);
    EXPECT_FALSE(sweep->isEnabled());
    EXPECT_TRUE(sweep->text().isEmpty());
    Data().m_dSweepDuration = Data().m_dWindowEnd = 1.0;
    for (int s = 0; s < 4; ++s)
        RunSweep();
    EXPECT_EQ(view.m_nCompletedSweeps, 4);
    EXPECT_EQ(sweep->m_nMaxID, 3);
    EXPECT_TRUE(sweep->isEnabled());
    EXPECT_TRUE(Item(CScopeView::IDC_SWEEP_LABEL)->isEnabled());
    EXPECT_EQ(static_cast<QLineEdit*>(Item(CScopeView::IDC_SWEEP_COUNT))->text(), QStringLiteral("4"));

    view.SelectSweep(3);
    EXPECT_TRUE(Enabled(CScopeView::IDC_DELETE_SWEEP));
    EXPECT_EQ(sweep->text(), QStringLiteral("4")); // shown 1-based

    view.ClearResults();
    EXPECT_TRUE(sweep->text().isEmpty());
    EXPECT_FALSE(sweep->isEnabled());
    EXPECT_FALSE(Enabled(CScopeView::IDC_DELETE_SWEEP));
    EXPECT_EQ(view.SelectedSweep(), -1);
    EXPECT_EQ(RunState, RUN_NONE);
    EXPECT_FALSE(Data().Trace(0)->HasSamples());
    EXPECT_EQ(Data().m_dWindowEnd, 1.0);
}

TEST_F(ScopeViewTest, HilightLatestFollowsEachNewSweepUntilAnotherIsChosen)
{
    Data().m_dSweepDuration = Data().m_dWindowEnd = 1.0;
    auto* latest = static_cast<QCheckBox*>(Item(CScopeView::IDC_HILIGHT_LATEST));
    latest->click();
    EXPECT_EQ(Data().m_bHighlightLatest, 1);
    RunSweep();
    RunSweep();
    EXPECT_EQ(view.SelectedSweep(), 1);
    RunSweep();
    EXPECT_EQ(view.SelectedSweep(), 2);
    // Choosing an earlier sweep switches it off.
    view.SelectSweep(0);
    EXPECT_FALSE(latest->isChecked());
    EXPECT_EQ(Data().m_bHighlightLatest, 0);
    RunSweep();
    EXPECT_EQ(view.SelectedSweep(), 0);
}

TEST_F(ScopeViewTest, LiveDrawingThroughTheIdleLoopEqualsAWholeRepaint)
{
    RunSweep(); // 2001 samples over about 586 pixels: several samples per column
    RunSweep(); // a second sweep over the first
    ASSERT_EQ(RunState, RUN_STOPPED);
    ASSERT_EQ(Data().Trace(5)->GetSweepCount(), 2);
    ASSERT_EQ(int(Data().Trace(5)->GetSweep(1).size()), 2001);
    const QImage live = view.liveImage;
    ASSERT_FALSE(live.isNull());
    // Something was drawn in every trace's colour.
    const Pixels ink = Ink(live);
    EXPECT_GT(ink.size(), 3000u);

    view.repaint(); // not asked for by the live drawing: drawn again from the data
    const QImage whole = view.Picture();
    ASSERT_EQ(whole.size(), live.size());
    int differing = 0;
    for (int y = view.m_rcFrame.top - 1; y <= view.m_rcFrame.bottom; ++y)
        for (int x = view.m_rcFrame.left - 1; x <= view.m_rcFrame.right; ++x)
            differing += At(whole, x, y) != At(live, x, y);
    EXPECT_EQ(differing, 0);
}

// Records the area of every paint event of a widget while it is on.
class PaintedArea : public QObject {
public:
    explicit PaintedArea(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintedArea() override { m_widget->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (recording && watched == m_widget && event->type() == QEvent::Paint) {
            qint64 area = 0;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                area += qint64(r.width()) * r.height();
            largest = std::max(largest, area);
            total += area;
            ++paints;
        }
        return false;
    }
    bool recording = false;
    qint64 largest = 0, total = 0;
    int paints = 0;

private:
    QWidget* m_widget;
};

// A sweep that runs over many screen refreshes repaints only the columns its new
// samples reached since the last refresh, never the whole picture.
TEST_F(ScopeViewTest, ALiveSweepRepaintsOnlyTheNewColumns)
{
    PaintedArea painted(&view);
    view.OnStart();
    QCoreApplication::processEvents(); // the run buttons change at once
    painted.recording = true;
    int steps = 0, refreshes = 0;
    while (doc.Run().IdleStep())
        if (++steps % 100 == 0) {
            QTest::qWait(25); // longer than a screen refresh: the drawing so far reaches the screen
            ++refreshes;
        }
    painted.recording = false;
    ASSERT_EQ(RunState, RUN_STOPPED);
    ASSERT_EQ(refreshes, 20);
    const qint64 frameArea = qint64(view.m_rcFrame.Width()) * view.m_rcFrame.Height();
    ASSERT_GT(frameArea, 100000);
    EXPECT_GE(painted.paints, refreshes / 2);
    // 100 of the 2001 samples span about a twentieth of the frame's width.
    EXPECT_LT(painted.largest, frameArea / 8);
    EXPECT_LT(painted.total, frameArea * 3 / 2);
}

TEST_F(ScopeViewTest, AWindowBeyondEveryIntSampleShowsNothingOfTheSweep)
{
    auto traceInk = [&] {
        const QImage image = view.Picture();
        int n = 0;
        for (int y = view.m_rcFrame.top; y < view.m_rcFrame.bottom; ++y)
            for (int x = view.m_rcFrame.left; x < view.m_rcFrame.right; ++x)
                for (int i = 0; i < WaveResults::kTraces; ++i)
                    n += At(image, x, y) == Data().Trace(i)->m_crColour;
        return n;
    };
    RunSweep();
    ASSERT_EQ(RunState, RUN_STOPPED);
    view.repaint();
    ASSERT_GT(traceInk(), 1000);
    // At 0.01 ms the window starts past sample 2^31: the pixel conversions saturate
    // rather than wrap to a window at the sweep's start.
    for (double start : {3e7, 1e300}) {
        SCOPED_TRACE(start);
        Data().m_dWindowStart = start;
        Data().m_dWindowEnd = start * 1.5;
        view.repaint();
        EXPECT_EQ(traceInk(), 0);
    }
}

} // namespace
