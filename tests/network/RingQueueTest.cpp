// The queue of a connexion's spikes in transit and of its learning events, against a
// std::deque given the same pushes and pops.
#include "models/network/core/NetworkConnexion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <utility>

namespace {

template <class T> void ExpectHolds(RingQueue<T>& queue, const std::deque<T>& expected)
{
    ASSERT_EQ(queue.size(), expected.size());
    ASSERT_EQ(queue.empty(), expected.empty());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(queue[i], expected[i]) << "item " << i;
    if (!expected.empty()) {
        ASSERT_EQ(queue.front(), expected.front());
    }
}

// Runs of pushes and pops of random length, so that the ring wraps and grows while it
// wraps, with every item checked after each run.
TEST(RingQueue, HoldsWhatADequeHoldsThroughWrapsAndGrowth)
{
    std::mt19937 random(7);
    RingQueue<std::int64_t> queue;
    std::deque<std::int64_t> expected;
    std::int64_t next = 0;
    for (int run = 0; run < 400; ++run) {
        const int pushes = int(random() % 40);
        for (int i = 0; i < pushes; ++i) {
            queue.push_back(next);
            expected.push_back(next++);
        }
        const int pops = std::min(int(random() % 40), int(expected.size()));
        for (int i = 0; i < pops; ++i) {
            queue.pop_front();
            expected.pop_front();
        }
        SCOPED_TRACE(run);
        ExpectHolds(queue, expected);
    }
    EXPECT_GT(expected.size(), 100u); // the pushes outnumber the pops: the ring grew many times
    queue.clear();
    ExpectHolds(queue, {});
    queue.push_back(5);
    queue.push_back(6);
    ExpectHolds(queue, {5, 6});
}

TEST(RingQueue, ACopyHoldsTheSameItemsAndIsIndependent)
{
    RingQueue<double> queue;
    std::deque<double> expected;
    // Wrapped: the head and eight more fill the ring of eight; after six pops the ring
    // holds two at its end, and five more pushes wrap to its start.
    for (int i = 0; i < 9; ++i) {
        queue.push_back(i);
        expected.push_back(i);
    }
    for (int i = 0; i < 6; ++i) {
        queue.pop_front();
        expected.pop_front();
    }
    for (int i = 9; i < 14; ++i) {
        queue.push_back(i);
        expected.push_back(i);
    }

    RingQueue<double> copy(queue);
    ExpectHolds(copy, expected);
    copy.pop_front();
    copy.push_back(99);
    ExpectHolds(queue, expected);

    RingQueue<double> assigned;
    assigned.push_back(-1);
    assigned = queue;
    ExpectHolds(assigned, expected);

    RingQueue<double> moved(std::move(assigned));
    ExpectHolds(moved, expected);
    EXPECT_TRUE(assigned.empty()); // NOLINT: a moved-from queue is empty
    assigned.push_back(3);
    ExpectHolds(assigned, {3});

    const RingQueue<double> single{4.5};
    RingQueue<double> singleCopy(single);
    ExpectHolds(singleCopy, {4.5});
}

} // namespace
