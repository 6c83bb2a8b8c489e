#include "platform/IdleDriver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {
void ProcessUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000)
        QCoreApplication::processEvents();
}
}  // namespace

TEST(IdleDriver, CallsUntilTheHandlerWantsNoMoreAndStops)
{
    std::vector<long> counts;
    CIdleDriver driver([&](long count) {
        counts.push_back(count);
        return counts.size() < 5;
    });
    driver.Wake();
    ProcessUntil([&] { return !driver.IsActive(); });
    EXPECT_EQ(counts, (std::vector<long>{0, 1, 2, 3, 4}));

    // Woken again, it starts over at count 0.
    driver.Wake();
    ProcessUntil([&] { return !driver.IsActive(); });
    EXPECT_EQ(counts.size(), 6u);
    EXPECT_EQ(counts.back(), 0);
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
    ProcessUntil([&] { return eventRan; });
    EXPECT_TRUE(eventRan);
    EXPECT_LE(calls, 3);   // one 5 ms step uses up the turn
}
