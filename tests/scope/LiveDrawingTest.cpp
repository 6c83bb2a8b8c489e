// Live drawing through a view's backing image: samples drawn while a run steps reach
// the screen in coalesced repaints that copy the image, while other repaints draw the
// picture again.
#include "ScopeTestSupport.h"

#include "platform/BackingImage.h"
#include "scope/DatTrace.h"
#include "scope/ScopeDisplay.h"

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace scopetest;

namespace {

// A scope-like view: a frame at (10, 10) with one trace drawn in it.
class LiveView : public QWidget {
public:
    LiveView() : backing(this)
    {
        resize(220, 140);
        backing.SetRenderer([this](CDC& dc) {
            ++renders;
            lastClip = dc.GetClipBox();
            dc.FillSolidRect(CRect(0, 0, width(), height()), RGB(255, 255, 255));
            dc.SetViewportOrg(10, 10);
            trace.Draw(dc, display, 0, 100000, -1);
            dc.SetViewportOrg(0, 0);
        });
        SetScale(axis, 0.0, 100.0, 120);
        trace.m_pAxis = &axis;
        trace.m_crColour = RGB(255, 0, 0);
        show();
        Settle();
    }
    void Settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    CBackingImage backing;
    CVertAxis axis;
    CDatTrace trace;
    CScopeDisplay display;
    int renders = 0;
    int paints = 0;
    CRect lastClip;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        ++paints;
        QPainter p(this);
        backing.Paint(p, e->rect());
    }
    void resizeEvent(QResizeEvent*) override { backing.Resize(size()); }
};

class LiveDrawingTest : public ScopeTest {};

TEST_F(LiveDrawingTest, SamplesReachTheScreenInFewCopiesOfTheImage)
{
    LiveView view;
    const int rendersBefore = view.renders;
    view.display.LiveDrawDC = view.backing.BeginLive(CPoint(10, 10), CRect(10, 10, 210, 130));
    view.trace.StartSweep(50.0);
    view.paints = 0;
    for (int i = 1; i < 2000; ++i) {
        view.display.LiveDrawX = i / 10;
        view.trace.AddPointAndDraw(50.0 + 30.0 * std::sin(i / 50.0), view.display);
    }
    // However many samples, one repaint copies what they touched.
    QTest::qWait(50);
    EXPECT_EQ(view.paints, 1);
    EXPECT_EQ(view.renders, rendersBefore);
    EXPECT_EQ(At(view.backing.Image(), 10, 70), RGB(255, 0, 0)); // the first sample, frame-relative row 60
    EXPECT_EQ(view.trace.GetSweep(0).size(), 2000u);

    // While the run goes on, repaints come at most once per screen refresh.
    QElapsedTimer clock;
    clock.start();
    view.paints = 0;
    int i = 2000;
    while (clock.elapsed() < 200) {
        view.display.LiveDrawX = (i / 10) % 200;
        view.trace.AddPointAndDraw(50.0 + 30.0 * std::sin(i / 50.0), view.display);
        ++i;
        if (i % 100 == 0)
            QCoreApplication::processEvents();
    }
    view.Settle();
    EXPECT_GE(view.paints, 2);
    EXPECT_LE(view.paints, 200 / 15 + 2);
    EXPECT_EQ(view.renders, rendersBefore);

    view.backing.EndLive();
    view.display.LiveDrawDC = nullptr;
}

// A live drawing left open while nothing is drawn (a paused run) stops waking the
// program within a fraction of a second, and the next sample reaches the screen again.
TEST_F(LiveDrawingTest, ALiveDrawingThatStopsDrawingStopsWaking)
{
    LiveView view;
    view.display.LiveDrawDC = view.backing.BeginLive(CPoint(10, 10), CRect(10, 10, 210, 130));
    view.trace.StartSweep(50.0);
    view.display.LiveDrawX = 5;
    view.trace.AddPointAndDraw(50.0, view.display);
    QTest::qWait(400);
    int wakeups = 0;
    QTimer* flush = view.backing.findChild<QTimer*>();
    ASSERT_NE(flush, nullptr);
    QObject::connect(flush, &QTimer::timeout, [&wakeups] { ++wakeups; });
    QTest::qWait(300);
    EXPECT_EQ(wakeups, 0);
    EXPECT_FALSE(flush->isActive());

    view.paints = 0;
    view.display.LiveDrawX = 6;
    view.trace.AddPointAndDraw(80.0, view.display); // a line up from row 70
    QTest::qWait(100);
    EXPECT_EQ(view.paints, 1);
    int red = 0;
    for (int y = 10; y < 65; ++y)
        red += At(view.backing.Image(), 16, y) == RGB(255, 0, 0);
    EXPECT_GT(red, 0);
    view.backing.EndLive();
    view.display.LiveDrawDC = nullptr;
}

TEST_F(LiveDrawingTest, AnInvalidatedPartIsDrawnAgainFromTheData)
{
    LiveView view;
    view.trace.StartSweep(50.0);
    view.trace.m_sweeps[0].assign(200, 50.0f);
    const int before = view.renders;
    view.update(QRect(40, 20, 30, 60));
    view.Settle();
    EXPECT_EQ(view.renders, before + 1);
    EXPECT_EQ(view.lastClip, CRect(40, 20, 70, 80));
    EXPECT_EQ(At(view.backing.Image(), 50, 70), RGB(255, 0, 0));
    EXPECT_EQ(At(view.backing.Image(), 20, 70), RGB(255, 255, 255)); // outside the part: not yet
}

// A changed picture and a repaint as is (feedback moved over the same place) asked for in
// one turn: the paint must draw the change, not copy the old picture over it.
TEST_F(LiveDrawingTest, AChangeAskedForBeforeARepaintAsIsIsDrawn)
{
    LiveView view;
    view.trace.StartSweep(50.0);
    view.trace.m_sweeps[0].assign(200, 50.0f);
    const int before = view.renders;
    view.backing.ForgetAsIs();
    view.update();
    view.backing.RepaintAsIs(CRect(0, 0, view.width(), view.height()));
    view.Settle();
    EXPECT_EQ(view.renders, before + 1);
    EXPECT_EQ(At(view.backing.Image(), 50, 70), RGB(255, 0, 0));
    // With nothing changed since, a repaint as is copies again.
    view.backing.RepaintAsIs(CRect(0, 0, view.width(), view.height()));
    view.Settle();
    EXPECT_EQ(view.renders, before + 1);
}

TEST_F(LiveDrawingTest, AResizeDuringARunKeepsTheLiveDrawing)
{
    LiveView view;
    view.display.LiveDrawDC = view.backing.BeginLive(CPoint(10, 10), CRect(10, 10, 210, 130));
    view.trace.StartSweep(50.0);
    view.display.LiveDrawX = 5;
    view.trace.AddPointAndDraw(50.0, view.display);
    view.resize(120, 80); // smaller than the clip: drawing stays inside the image
    view.Settle();
    for (int x = 6; x < 200; ++x) {
        view.display.LiveDrawX = x;
        view.trace.AddPointAndDraw(60.0 + x % 7, view.display); // frame rows 50 .. 44, image rows 60 .. 54
    }
    view.Settle();
    const QImage& image = view.backing.Image();
    EXPECT_EQ(image.size(), QSize(120, 80));
    int red = 0;
    for (int x = 16; x < 120; ++x)
        for (int y = 54; y <= 60; ++y)
            red += At(image, x, y) == RGB(255, 0, 0);
    EXPECT_GT(red, 100);
    view.backing.EndLive();
    view.display.LiveDrawDC = nullptr;
}

// A size larger than any screen (a damaged stored window size), which would take
// gigabytes or fail, keeps the image it had: live drawing and painting go on in it.
TEST_F(LiveDrawingTest, ASizeWithoutMemoryKeepsTheImage)
{
    LiveView view;
    view.display.LiveDrawDC = view.backing.BeginLive(CPoint(10, 10), CRect(10, 10, 210, 130));
    view.trace.StartSweep(50.0);
    view.backing.Resize(QSize(60000, 60000)); // 14 GB
    EXPECT_EQ(view.backing.Image().size(), QSize(220, 140));
    for (int x = 0; x < 100; ++x) {
        view.display.LiveDrawX = x;
        view.trace.AddPointAndDraw(50.0, view.display);
    }
    view.backing.EndLive();
    view.display.LiveDrawDC = nullptr;
    view.update();
    view.Settle();
    EXPECT_EQ(At(view.backing.Image(), 50, 70), RGB(255, 0, 0)); // value 50 on frame row 60

    // Nor does a view whose first size fails start without an image.
    QWidget huge;
    huge.resize(60000, 60000);
    CBackingImage first(&huge);
    EXPECT_FALSE(first.Image().isNull());
    QImage target(10, 10, QImage::Format_RGB32);
    QPainter painter(&target);
    first.Paint(painter, QRect(0, 0, 10, 10));
}

} // namespace
