#include "core/collections/RingQueue.h"

#include "support/AllocationCount.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

std::vector<int> Contents(const Core::RingQueue<int>& queue) {
    return {queue.begin(), queue.end()};
}

// Against a deque, through wrap-arounds and growth from a wrapped state: the same order, front
// and back at every step.
TEST(RingQueueTest, KeepsFirstInFirstOutThroughWrapsAndGrowth) {
    Core::RingQueue<int> queue;
    std::deque<int> expected;
    int next = 0;
    // Rounds of adding more than taking, then taking more than adding, so the head wraps
    // around the buffer and the buffer grows while wrapped.
    for (int round = 0; round < 12; ++round) {
        const int add = round % 3 == 2 ? 2 : 7;
        const int take = round % 3 == 2 ? 6 : 4;
        for (int i = 0; i < add; ++i) {
            queue.push_back(next);
            expected.push_back(next++);
        }
        for (int i = 0; i < take && !expected.empty(); ++i) {
            ASSERT_EQ(queue.front(), expected.front());
            queue.pop_front();
            expected.pop_front();
        }
        ASSERT_EQ(queue.size(), expected.size());
        ASSERT_EQ(Contents(queue), std::vector<int>(expected.begin(), expected.end())) << "round " << round;
        if (!expected.empty()) {
            EXPECT_EQ(queue.back(), expected.back());
        }
    }
    queue.clear();
    EXPECT_TRUE(queue.empty());
    EXPECT_TRUE(Contents(queue).empty());
    queue.push_back(5);
    EXPECT_EQ(Contents(queue), std::vector<int>{5});
}

// A queue that cycles through no more than it has held takes no memory, however long it runs:
// the pools hand out and take back their objects on every frame.
TEST(RingQueueTest, CyclingWithinItsSizeAllocatesNothing) {
    Core::RingQueue<int> queue;
    for (int i = 0; i < 20; ++i) {
        queue.push_back(i);
    }
    const std::size_t capacity = queue.capacity();
    const long allocations = TestAllocations::During([&] {
        for (int i = 0; i < 10'000; ++i) {
            const int taken = queue.front();
            queue.pop_front();
            queue.push_back(taken);
        }
    });
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(queue.capacity(), capacity);
    EXPECT_EQ(queue.size(), 20u);
}

} // namespace
