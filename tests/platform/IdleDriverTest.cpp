// The idle driver calls its handler while it asks for more and stops when it does not.
#include "platform/IdleDriver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <vector>

namespace {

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
    EXPECT_LE(calls, 3);   // one 5 ms step uses up the turn
}

} // namespace
