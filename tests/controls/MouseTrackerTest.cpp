// The modal mouse loops, fed with posted input as the user would give it.
#include "controls/MouseTracker.h"
#include "tests/IdleProbe.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Runs the modal mouse loops on a real 200 by 100 window and checks the points and rectangles they
// give back. A loop does not return until its drag ends, so a test posts the whole gesture first
// and then calls the tracker, which reads the events in the order posted; where timing matters, a
// timer acts during the loop instead. Positions are in the window's own coordinates, as are the
// results.
class TrackerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(200, 100);
        window.show();
    }
    void Post(QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::NoButton)
    {
        // A release reports no button as held, because Qt leaves the released button out of that
        // set.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        // postEvent takes ownership and deletes the event after delivery, so it must come from the
        // heap.
        QCoreApplication::postEvent(
            &window, new QMouseEvent(type, QPointF(p), QPointF(window.mapToGlobal(p)), button, held, Qt::NoModifier));
    }
    void Move(QPoint p) { Post(QEvent::MouseMove, p); }
    void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { Post(QEvent::MouseButtonPress, p, b); }
    void Release(QPoint p) { Post(QEvent::MouseButtonRelease, p, Qt::LeftButton); }
    void Escape()
    {
        QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    }

    QWidget window;
};

TEST_F(TrackerTest, RubberBandModes)
{
    struct Case {
        int mode;
        CRect expected;
    };
    // The drag runs from (80, 60) up and left to (30, 20), and the result is still ordered. Mode 0
    // follows only y, with 5 either side of x = 80; mode 1 follows only x, with 5 either side of y
    // = 60; mode 2 spans both.
    const Case cases[] = {{0, CRect(75, 20, 85, 60)}, {1, CRect(30, 55, 80, 65)}, {2, CRect(30, 20, 80, 60)}};
    for (const Case& c : cases) {
        Move({10, 10}); // before the press: no band yet
        Press({80, 60});
        Move({50, 40});
        Release({30, 20});
        EXPECT_EQ(TrackRubberBand(&window, c.mode), c.expected) << c.mode;
    }
}

TEST_F(TrackerTest, RubberBandRightButtonAndClamping)
{
    Press({80, 60});
    // A right press during the drag abandons it and gives an empty rectangle.
    Press({50, 40}, Qt::RightButton);
    EXPECT_EQ(TrackRubberBand(&window, 2), CRect());

    Move({500, -30});
    Release({500, -30});
    // No press is needed, as the start is passed in. The end (500, -30) is held inside the limits,
    // at x = 149, one short of the right edge, and y = 10.
    EXPECT_EQ(TrackRubberBandFrom(&window, CPoint(20, 30), CRect(10, 10, 150, 90)), CRect(20, 10, 149, 30));
}

TEST_F(TrackerTest, PickPoint)
{
    Move({5, 5});
    Press({120, 300});
    CPoint pt;
    EXPECT_TRUE(PickPointInRect(&window, pt));
    // 300 lies below the window and becomes 99, its last row.
    EXPECT_EQ(pt, CPoint(120, 99));
    Escape();
    EXPECT_EQ(PickPointWithMouse(&window), CPoint(-1, -1));
}

TEST_F(TrackerTest, FocusRectAndLineDrags)
{
    // The drag is measured from where the cursor stands at the call: (120, 60) less (100, 50)
    // moves the rectangle by (20, 10).
    QCursor::setPos(window.mapToGlobal(QPoint(100, 50)));
    CRect rect(0, 0, 10, 10);
    Move({110, 55});
    Release({120, 60});
    EXPECT_TRUE(TrackFocusRectDrag(&window, rect));
    EXPECT_EQ(rect, CRect(20, 10, 30, 20));

    CPoint end(-5, -5);
    Move({10, 10});
    Press({10, 10}, Qt::RightButton);
    EXPECT_FALSE(TrackXorLineDrag(&window, CPoint(0, 0), end));
    EXPECT_EQ(end, CPoint(-5, -5));
    Move({10, 10});
    Release({40, 30});
    EXPECT_TRUE(TrackXorLineDrag(&window, CPoint(0, 0), end));
    EXPECT_EQ(end, CPoint(40, 30));
}

TEST_F(TrackerTest, NothingWhileAnotherWindowHoldsTheMouse)
{
    QWidget other;
    other.resize(50, 50);
    other.show();
    other.grabMouse();
    CPoint pt;
    CRect rect(0, 0, 10, 10);
    // No input is posted, so each call has to return at once instead of waiting in its loop.
    EXPECT_EQ(TrackRubberBand(&window, 2), CRect());
    EXPECT_FALSE(PickPointInRect(&window, pt));
    EXPECT_FALSE(TrackFocusRectDrag(&window, rect));
    other.releaseMouse();
}

// A drag is a nested loop: the run pauses while it lasts and goes on afterwards.
TEST_F(TrackerTest, IdleProcessingPausesDuringADrag)
{
    CRect band;
    const IdleProbe probe = ProbeIdleAround([&] {
        Press({80, 60});
        // The timer can fire only inside the tracker's loop, which leaves 100 ms in which any idle
        // work would be counted.
        QTimer::singleShot(100, &window, [&] { Release({30, 20}); });
        band = TrackRubberBand(&window, 2);
    });
    EXPECT_EQ(band, CRect(30, 20, 80, 60));
    EXPECT_GT(probe.before, 0);
    EXPECT_EQ(probe.inside, 0);
    EXPECT_GT(probe.after, 0);
    EXPECT_TRUE(probe.countsInOrder);
}

// A loop ends, empty-handed, when its window goes away during the drag.
TEST_F(TrackerTest, EndsWhenTheWindowIsDestroyed)
{
    auto* doomed = new QWidget(&window);
    doomed->resize(50, 50);
    doomed->show();
    // No mouse event is posted, so only the deletion can end the loop.
    QTimer::singleShot(10, doomed, [doomed] { delete doomed; });
    EXPECT_EQ(TrackRubberBand(doomed, 2), CRect());
}

} // namespace
