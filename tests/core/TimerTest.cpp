/*
 * Steps a timer with a virtual clock and checks its time values and the lists it raises. Each test
 * advances the clock first and then calls Update(), which turns the time since the last update
 * into units of half a second. The cases cover scaling, unit boundaries, the wrap of the
 * millisecond count and long uptimes.
 */
#include "core/timer/Timer.h"

#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Core::Timer;

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::Time::UseClock(clock); }
    void TearDown() override { Platform::Time::UseClock(nullptr); }

    // The four handlers write to one shared list, so the order across different tick lists can be
    // checked too.
    struct Recorder {
        std::vector<std::string>* events;
        void Tick() { events->push_back("tick"); }
        void PostTick() { events->push_back("post"); }
        void Fixed() { events->push_back("fixed"); }
        void Second() { events->push_back("second"); }
    };

    void Listen(Timer& timer) {
        timer.TICK.Add(Core::Delegate<void()>::Bind<&Recorder::Tick>(&recorder));
        timer.POST_TICK.Add(Core::Delegate<void()>::Bind<&Recorder::PostTick>(&recorder));
        timer.FIXED_TICK.Add(Core::Delegate<void()>::Bind<&Recorder::Fixed>(&recorder));
        timer.ONE_SECOND_TICK.Add(Core::Delegate<void()>::Bind<&Recorder::Second>(&recorder));
    }
    int Seconds() const { return static_cast<int>(std::count(events.begin(), events.end(), "second")); }

    // Starts on a unit boundary, so the boundaries in the tests fall at 100.5 s, 101.0 s and so
    // on.
    std::shared_ptr<Platform::VirtualClock> clock = std::make_shared<Platform::VirtualClock>(100.0);
    std::vector<std::string> events;
    Recorder recorder{&events};
};

TEST_F(TimerTest, TimeValuesAreInHalfSecondUnits) {
    Timer timer;
    EXPECT_EQ(timer.Time(), 0.0f);
    EXPECT_EQ(timer.TimeScale(), 1.0f);
    clock->Advance(0.25);
    timer.Update();
    EXPECT_FLOAT_EQ(timer.DeltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(timer.Time(), 0.5f);
    EXPECT_FLOAT_EQ(timer.UnscaladeTime(), 0.5f);
    timer.SetTimeScale(0.5f);
    clock->Advance(0.5);
    timer.Update();
    // 0.5 s is one unit, halved by the scale to 0.5. Scaled time goes from 0.5 to 1.0, while
    // unscaled time takes the full unit and goes from 0.5 to 1.5.
    EXPECT_FLOAT_EQ(timer.DeltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(timer.Time(), 1.0f);
    EXPECT_FLOAT_EQ(timer.UnscaladeTime(), 1.5f);
}

TEST_F(TimerTest, DrivingOperationsRaiseTheirLists) {
    Timer timer;
    Listen(timer);
    clock->Advance(0.625); // 100.0 s -> 100.625 s crosses the unit at 100.5 s
    timer.Update();
    timer.LateUpdate();
    timer.FixedUpdate();
    EXPECT_EQ(events, (std::vector<std::string>{"tick", "second", "post", "fixed"}));
}

TEST_F(TimerTest, NegativeTimeScaleStopsScaledTimeOnly) {
    Timer timer;
    Listen(timer);
    // NaN compares false with everything, so a check for values below zero alone would let it
    // through.
    const float scales[] = {-2.0f, -0.0f, std::numeric_limits<float>::quiet_NaN()};
    for (float scale : scales) {
        timer.SetTimeScale(scale);
        EXPECT_EQ(timer.TimeScale(), 0.0f);
    }
    timer.SetTimeScale(-2.0f);
    // The frames end at 100.375, 100.75, 101.125 and 101.5 s, so the first crosses no boundary and
    // the other three cross one each. Together they last 1.5 s, which is 3 units.
    for (int frame = 0; frame < 4; ++frame) {
        clock->Advance(0.375);
        timer.Update();
    }
    EXPECT_EQ(timer.DeltaTime(), 0.0f);
    EXPECT_EQ(timer.Time(), 0.0f);
    EXPECT_FLOAT_EQ(timer.UnscaladeTime(), 3.0f);
    EXPECT_EQ(Seconds(), 3) << "100.0 s -> 101.5 s crosses 100.5, 101.0 and 101.5";
}

TEST_F(TimerTest, OneSecondTickFollowsTheAbsoluteTickCount) {
    clock->Advance(0.25); // 100.25 s: half way through a unit
    Timer timer;
    Listen(timer);
    clock->Advance(0.125);
    timer.Update();
    EXPECT_EQ(Seconds(), 0);
    // Only 0.375 s have passed since the timer was built, less than one unit, yet the tick is due
    // because the clock has crossed 100.5 s.
    clock->Advance(0.25); // 100.625 s
    timer.Update();
    EXPECT_EQ(Seconds(), 1);

    // A frame of 1.2 s crosses two units but raises the tick once.
    events.clear();
    // From 100.625 s to 101.825 s, past 101.0 and 101.5.
    clock->Advance(1.2);
    timer.Update();
    EXPECT_EQ(Seconds(), 1);
    EXPECT_NEAR(timer.DeltaTime(), 2.4f, 0.01f);
}

TEST_F(TimerTest, TheWrapOfTheTickCountIsOneOrdinaryFrame) {
    clock->Advance(2147483.25 - 100.0); // 2147483250 ms, just below the 32-bit wrap
    Timer timer;
    Listen(timer);
    // 2147483250 + 500 = 2147483750 ms is above the largest 32-bit value, 2147483647, and reads as
    // -2147483546. The difference must still come out as 500 ms, one unit.
    clock->Advance(0.5);
    ASSERT_LT(Platform::Time::SystemTickCount(), 0) << "the count has wrapped";
    timer.Update();
    EXPECT_FLOAT_EQ(timer.DeltaTime(), 1.0f);
    EXPECT_FLOAT_EQ(timer.UnscaladeTime(), 1.0f);
    EXPECT_EQ(Seconds(), 1);
}

TEST_F(TimerTest, DeltaTimeStaysExactAfterLongUptime) {
    clock->Advance(20.0 * 86400.0); // twenty days: beyond what a float counts in milliseconds
    Timer timer;
    // At about 1.7 billion milliseconds neighbouring floats are 128 apart, so 125 ms could not
    // come from subtracting two float counts.
    clock->Advance(0.125);
    timer.Update();
    EXPECT_FLOAT_EQ(timer.DeltaTime(), 0.25f);
}

} // namespace
