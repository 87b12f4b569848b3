/*
 * Checks that a deferred object lives until Flush and that the tick count follows a replaceable
 * clock.
 */
#include "platform/log/Log.h"
#include "platform/memory/DeferredDeletion.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(DeferredDeletion, KeepsObjectsAliveUntilFlush) {
    struct Flag {
        bool* deleted;
        ~Flag() { *deleted = true; }
    };
    bool deleted = false;
    Platform::DeferDelete(std::make_unique<Flag>(&deleted));
    EXPECT_FALSE(deleted);
    Platform::DeferredDeletion::Flush();
    EXPECT_TRUE(deleted);
}

TEST(Time, TickCountFollowsTheInstalledClock) {
    auto clock = std::make_shared<Platform::VirtualClock>(10.0);
    Platform::Time::UseClock(clock);
    EXPECT_EQ(Platform::Time::SystemTickCount(), 10000);
    clock->Advance(0.5);
    EXPECT_EQ(Platform::Time::SystemTickCount(), 10500);
    // Past 2^31 ms the counter wraps to negative values like a device counter.
    clock->Advance(2147483.648 - 10.5);
    // The clock now stands at 2147483.648 s, or 2147483648 ms, one more than a signed 32-bit
    // integer can hold.
    EXPECT_EQ(Platform::Time::SystemTickCount(), std::numeric_limits<std::int32_t>::min());
    // Takes the virtual clock out again, because the installed clock outlives this test.
    Platform::Time::UseClock(nullptr);
}

} // namespace
