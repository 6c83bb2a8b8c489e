// The idle driver calls its handler while it asks for more and stops when it does not.
#include "platform/IdleDriver.h"
#include "platform/Ui.h"
#include "tests/IdleProbe.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Counts the timer events of the whole program while it lives.
class CountingFilter : public QObject {
public:
    explicit CountingFilter(int& count) : m_count(count) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            ++m_count;
        return false;
    }

private:
    int& m_count;
};

// Processes events until the driver stops, within a bound.
void RunUntilIdle(const CIdleDriver& driver)
{
    for (int i = 0; i < 1000 && driver.IsActive(); ++i)
        QCoreApplication::processEvents();
}

TEST(IdleDriver, CallsUntilTheHandlerWantsNoMoreAndWakesAtCountZero)
{
    for (int budget : {0, 3000}) {
        SCOPED_TRACE(budget);
        const long n = 5;
        std::vector<long> counts;
        CIdleDriver driver([&](long count) {
            counts.push_back(count);
            return counts.size() % size_t(n + 1) != 0;
        });
        driver.SetTurnBudget(budget);
        EXPECT_FALSE(driver.IsActive());
        QCoreApplication::processEvents();
        EXPECT_TRUE(counts.empty());

        driver.Wake();
        RunUntilIdle(driver);
        EXPECT_FALSE(driver.IsActive());
        EXPECT_EQ(counts, (std::vector<long>{0, 1, 2, 3, 4, 5}));

        counts.clear();
        driver.Wake();
        RunUntilIdle(driver);
        EXPECT_FALSE(driver.IsActive());
        EXPECT_EQ(counts, (std::vector<long>{0, 1, 2, 3, 4, 5}));
    }
}

TEST(IdleDriver, AWakeWhileRunningRestartsTheCount)
{
    std::vector<long> counts;
    CIdleDriver* self = nullptr;
    CIdleDriver driver([&](long count) {
        counts.push_back(count);
        if (counts.size() == 3)
            self->Wake();
        return counts.size() < 6;
    });
    self = &driver;
    driver.SetTurnBudget(0);
    driver.Wake();
    RunUntilIdle(driver);
    EXPECT_EQ(counts, (std::vector<long>{0, 1, 2, 0, 1, 2}));
}

// A run paced by the display goes on where it stopped: its frames do not bring back the
// work of count 0, which follows user input; a wake still does.
TEST(IdleDriver, ContinuingGoesOnFromTheCountWhereItStopped)
{
    std::vector<long> counts;
    CIdleDriver driver([&](long count) {
        counts.push_back(count);
        return count == 0; // the input's work, then one step, then rest
    });
    driver.SetTurnBudget(0);
    driver.Wake();
    RunUntilIdle(driver);
    EXPECT_EQ(counts, (std::vector<long>{0, 1}));
    driver.Continue();
    RunUntilIdle(driver);
    driver.Continue();
    RunUntilIdle(driver);
    EXPECT_EQ(counts, (std::vector<long>{0, 1, 2, 3}));
    driver.Wake();
    RunUntilIdle(driver);
    EXPECT_EQ(counts, (std::vector<long>{0, 1, 2, 3, 0, 1}));
}

// A wake lets its caller (a key's filter, a button's handler) finish first; a run going
// on from its frame's timer takes its step at once, with no further pass of the loop.
TEST(IdleDriver, AWakeWaitsForTheLoopWhileContinuingStepsAtOnce)
{
    std::vector<long> counts;
    CIdleDriver driver([&](long count) {
        counts.push_back(count);
        return count == 0;
    });
    driver.SetTurnBudget(0);
    driver.Wake();
    EXPECT_TRUE(counts.empty());
    RunUntilIdle(driver);
    EXPECT_EQ(counts, (std::vector<long>{0, 1}));
    driver.Continue();
    EXPECT_EQ(counts, (std::vector<long>{0, 1, 2}));
    EXPECT_FALSE(driver.IsActive());
}

TEST(IdleDriver, ASlowStepLetsEventsThroughAtOnce)
{
    int calls = 0;
    CIdleDriver driver([&](long) {
        ++calls;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5) {
        }
        return true;
    });
    driver.SetTurnBudget(3000);
    bool eventRan = false;
    QMetaObject::invokeMethod(
        &driver, [&] { eventRan = true; }, Qt::QueuedConnection);
    driver.Wake();
    for (int i = 0; i < 1000 && !eventRan; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(eventRan);
    EXPECT_LE(calls, 3); // one 5 ms step uses up the turn
}

// Each kind of nested loop pauses the run for as long as it lasts; the run then goes on.
TEST(IdleDriver, PausesInsideEveryKindOfNestedLoop)
{
    struct Case {
        const char* kind;
        std::function<void()> nest;
    };
    const Case cases[] = {
        {"modal dialog",
         [] {
             QDialog dlg;
             QTimer::singleShot(100, &dlg, &QDialog::accept);
             dlg.exec();
         }},
        {"message box",
         [] {
             QTimer::singleShot(100, [] {
                 if (QWidget* box = QApplication::activeModalWidget())
                     box->close();
             });
             DesktopUi().MessageBox(QStringLiteral("Wait"), MB_OK, QStringLiteral("Test"));
         }},
        {"plain event loop",
         [] {
             QEventLoop loop;
             QTimer::singleShot(100, &loop, &QEventLoop::quit);
             loop.exec();
         }},
        {"event pump",
         [] {
             CEventPump pump;
             QElapsedTimer t;
             t.start();
             while (t.elapsed() < 100)
                 pump.Pump();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const IdleProbe probe = ProbeIdleAround(c.nest);
        EXPECT_GT(probe.before, 0);
        EXPECT_EQ(probe.inside, 0);
        EXPECT_GT(probe.after, 0);
        EXPECT_TRUE(probe.countsInOrder);
    }
}

// A handler whose step pumps events does not get called again from inside that pump.
TEST(IdleDriver, AHandlerThatPumpsIsNotReentered)
{
    int depth = 0;
    int deepest = 0;
    long calls = 0;
    CIdleDriver driver([&](long count) {
        ++calls;
        ++depth;
        deepest = std::max(deepest, depth);
        if (count == 3) {
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 50)
                QCoreApplication::processEvents();
        }
        --depth;
        return calls < 10;
    });
    driver.Wake();
    RunUntilIdle(driver);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(calls, 10);
}

// Paused turns do not spin: a 100 ms dialog sees a handful of the driver's timer events.
TEST(IdleDriver, APausedDriverOnlyLooksInNowAndThen)
{
    int timerEvents = 0;
    const IdleProbe probe = ProbeIdleAround([&] {
        QDialog dlg;
        QTimer::singleShot(100, &dlg, &QDialog::accept);
        CountingFilter counter(timerEvents);
        dlg.exec();
    });
    EXPECT_EQ(probe.inside, 0);
    EXPECT_LT(timerEvents, 50);
}

} // namespace

namespace {

// Counts the timer events of the program's QTimer objects (the driver's among them; a
// single-shot timer is another class).
class QTimerEventCounter : public QObject {
public:
    QTimerEventCounter() { qApp->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer && qobject_cast<QTimer*>(watched))
            ++count;
        return false;
    }
};

// A dialog left open over a run costs no wake-ups: the paused driver keeps no timer and
// goes on when the main loop next waits.
TEST(IdleDriver, APausedDriverKeepsNoTimer)
{
    int timerEvents = -1;
    const IdleProbe probe = ProbeIdleAround([&] {
        QDialog dlg;
        std::unique_ptr<QTimerEventCounter> counter;
        QTimer::singleShot(300, &dlg, &QDialog::accept);
        QTimer::singleShot(100, &dlg, [&] { counter = std::make_unique<QTimerEventCounter>(); });
        dlg.exec();
        timerEvents = counter ? counter->count : -1;
    });
    EXPECT_EQ(timerEvents, 0); // in the dialog's last 200 ms
    EXPECT_EQ(probe.inside, 0);
    EXPECT_GT(probe.after, 0);
    EXPECT_TRUE(probe.countsInOrder);
}

// A run's first turn comes before the repaints asked for by the handler that started it:
// the controls changed as a run starts are not painted on their own before its first
// steps, and a run that ends within the turn has them painted once, as it left them.
TEST(IdleDriver, AWakesFirstTurnComesBeforeTheRepaintsItsCallerAskedFor)
{
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    QWidget control;
    control.resize(80, 30);
    control.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(); // its first paint
    control.installEventFilter(&counter);
    std::vector<int> paintsAtCall;
    CIdleDriver driver([&](long count) {
        paintsAtCall.push_back(counter.paints);
        return count < 1;
    });
    driver.SetTurnBudget(0);
    control.update(); // what a button's handler changed, then its wake
    driver.Wake();
    RunUntilIdle(driver);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(paintsAtCall.size(), 2u);
    EXPECT_EQ(paintsAtCall[0], 0);
    EXPECT_EQ(counter.paints, 1);
}

// A handler that ends the run from inside a pump of its own leaves the driver asleep.
TEST(IdleDriver, AHandlerThatPumpsAndStopsLeavesTheDriverAsleep)
{
    long calls = 0;
    CIdleDriver driver([&](long) {
        ++calls;
        QCoreApplication::processEvents();
        return false;
    });
    driver.Wake();
    RunUntilIdle(driver);
    EXPECT_FALSE(driver.IsActive());
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    driver.Wake();
    RunUntilIdle(driver);
    EXPECT_EQ(calls, 2);
}

} // namespace
