/*
 * Checks in which frame a routine's waits end and what stops a routine early. Each test builds an
 * Engine first, starts routines for an owner component, then steps the engine itself, so time
 * moves only by whole frames of a known length. The callbacks leave a frame number, flag, counter
 * or list in the test for the expectations to read. An expected frame is the wait divided by the
 * frame time, rounded up.
 */
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/routine/RoutineRunner.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Platform::Engine;
using Platform::GameObject;
using Platform::RoutineRunner;
using Platform::RoutineSteps;
using Platform::Time;
using testing::ElementsAre;

class Owner : public Platform::Component {};

// Starts its routine from Start, that is, in the middle of the first frame.
class StartsInStart : public Platform::Component {
public:
    int continuedAt = 0;

protected:
    void Start() override {
        RoutineRunner::Current().Start(*this, 2.0f, [this] { continuedAt = Time::FrameCount(); });
    }
};

struct WaitCase {
    double frameTime;
    int expectedFrame; // the frame in which the 2 s wait ends
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// WaitCase; without it a failing case would be printed as raw bytes.
void PrintTo(const WaitCase& c, std::ostream* out) {
    *out << "frames of " << c.frameTime << " s";
}

class TwoSecondWait : public testing::TestWithParam<WaitCase> {};

TEST_P(TwoSecondWait, ContinuesInTheFirstFrameByWhichTwoSecondsHavePassed) {
    const WaitCase c = GetParam();
    Engine engine(Platform::EngineOptions{.frameTime = c.frameTime});
    auto& owner = GameObject::Create("view").AddComponent<Owner>();
    int continuedAt = 0;
    RoutineRunner::Current().Start(owner, 2.0f, [&] { continuedAt = Time::FrameCount(); });
    engine.StepUntil([&] { return continuedAt != 0; }, 1000);
    EXPECT_EQ(continuedAt, c.expectedFrame);
}

// Six frames of 0.3 s make 1.8 s and the seventh 2.1 s, hence frame 7. Four of 0.5 s make exactly
// 2 s, and the frame that reaches the limit counts. 1/60 and 1/30 have no exact binary value, yet
// rounding must not push the end one frame later.
INSTANTIATE_TEST_SUITE_P(FrameTimes, TwoSecondWait,
                         testing::Values(WaitCase{1.0 / 60.0, 120}, WaitCase{0.5, 4}, WaitCase{0.3, 7},
                                         WaitCase{1.0 / 30.0, 60}));

TEST(Routines, AWaitStartedDuringAFrameCountsTheFramesAfterIt) {
    Engine engine;
    auto& view = GameObject::Create("view").AddComponent<StartsInStart>();
    engine.StepUntil([&] { return view.continuedAt != 0; }, 1000);
    EXPECT_EQ(view.continuedAt, 121) << "started in frame 1, so frames 2..121 make the 2 s";
}

TEST(Routines, WaitsFollowTheScaledFrameTime) {
    Engine engine(Platform::EngineOptions{.frameTime = 0.5});
    auto& owner = GameObject::Create("view").AddComponent<Owner>();
    bool continued = false;
    RoutineRunner::Current().Start(owner, 2.0f, [&] { continued = true; });
    // The scale changes after the start and still applies: each 0.5 s frame now adds 0.25 s, so
    // seven frames give 1.75 s and the eighth reaches 2 s.
    Time::SetTimeScale(0.5f);
    engine.StepFrames(7);
    EXPECT_FALSE(continued);
    engine.Step();
    EXPECT_TRUE(continued);
}

TEST(Routines, StoppingBeforeTheEndPreventsTheContinuation) {
    Engine engine;
    auto& owner = GameObject::Create("view").AddComponent<Owner>();
    auto& runner = RoutineRunner::Current();
    int calls = 0;
    Platform::Routine routine = runner.Start(owner, 2.0f, [&] { ++calls; });
    // One frame short of the 120 that end the wait, so the stop comes at the last moment.
    engine.StepFrames(119);
    EXPECT_TRUE(routine.IsRunning());
    routine.Stop();
    EXPECT_FALSE(routine.IsRunning());
    engine.StepFrames(200);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(runner.RunningCount(), 0u);
}

TEST(Routines, DisablingDeactivatingOrDestroyingTheOwnerStopsItsRoutinesForGood) {
    Engine engine;
    auto& runner = RoutineRunner::Current();
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    GameObject& c = GameObject::Create("c");
    auto& disabled = a.AddComponent<Owner>();
    auto& deactivated = b.AddComponent<Owner>();
    auto& destroyed = c.AddComponent<Owner>();
    std::vector<std::string> calls;
    runner.Start(disabled, 0.5f, [&] { calls.push_back("disabled"); });
    runner.Start(deactivated, 0.5f, [&] { calls.push_back("deactivated"); });
    runner.Start(destroyed, 0.5f, [&] { calls.push_back("destroyed"); });
    engine.Step();

    disabled.SetEnabled(false);
    b.SetActive(false);
    GameObject::Destroy(c);
    // The destroyed object goes at the end of this frame, so `destroyed` must not be used from
    // here on.
    engine.Step();
    disabled.SetEnabled(true);
    b.SetActive(true);
    // 60 frames are 1 s, twice the wait, so a routine that had merely paused would show up here.
    engine.StepFrames(60);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(runner.RunningCount(), 0u);
}

TEST(Routines, StepListsRunTheirLeadingCallsAtOnceAndTheRestAfterEachWait) {
    Engine engine; // 1/60 s frames
    auto& owner = GameObject::Create("sprites").AddComponent<Owner>();
    std::vector<std::string> journal;
    // The frame number is read when the call runs, not when it is made; `what` is copied into the
    // closure because the parameter is gone by then.
    auto note = [&](std::string what) {
        return [&journal, what] { journal.push_back(what + "@" + std::to_string(Time::FrameCount())); };
    };
    // Three icons, 0.1 s apart, after the launch sound.
    RoutineSteps steps;
    steps.Call(note("launch"));
    for (int i = 0; i < 3; ++i) {
        steps.Call(note("icon" + std::to_string(i))).Wait(0.1f);
    }
    Platform::Routine routine = RoutineRunner::Current().Start(owner, std::move(steps));
    EXPECT_THAT(journal, ElementsAre("launch@0", "icon0@0"));
    // 0.1 s is six frames, so the three waits end in frames 6, 12 and 18; after 17 the last is
    // still open.
    engine.StepFrames(17);
    EXPECT_THAT(journal, ElementsAre("launch@0", "icon0@0", "icon1@6", "icon2@12"));
    EXPECT_TRUE(routine.IsRunning()) << "it ends 0.1 s after the last icon";
    engine.Step();
    EXPECT_FALSE(routine.IsRunning());
}

TEST(Routines, StopAllStopsOnlyThatOwnerEvenFromInsideOneOfItsCalls) {
    Engine engine;
    auto& runner = RoutineRunner::Current();
    auto& first = GameObject::Create("first").AddComponent<Owner>();
    auto& second = GameObject::Create("second").AddComponent<Owner>();
    std::vector<std::string> calls;
    RoutineSteps selfStopping;
    selfStopping.Wait(0.1f)
        .Call([&] {
            calls.push_back("stop");
            // The count takes in the routine making this call as well as the 1 s one below; the
            // first then skips its own next call.
            EXPECT_EQ(runner.StopAll(first), 2);
        })
        .Call([&] { calls.push_back("after stop"); });
    runner.Start(first, std::move(selfStopping));
    runner.Start(first, 1.0f, [&] { calls.push_back("first later"); });
    runner.Start(second, 1.0f, [&] { calls.push_back("second"); });
    engine.StepFrames(120);
    EXPECT_THAT(calls, ElementsAre("stop", "second"));
}

TEST(Routines, AnInactiveOwnerCannotStartOne) {
    Engine engine;
    Platform::LogCapture log;
    GameObject& hidden = GameObject::Create("hidden");
    auto& owner = hidden.AddComponent<Owner>();
    hidden.SetActive(false);
    bool called = false;
    // Even a zero wait does not get through, and the returned Routine can still be asked whether
    // it runs.
    Platform::Routine routine = RoutineRunner::Current().Start(owner, 0.0f, [&] { called = true; });
    engine.StepFrames(3);
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "hidden"));
}

} // namespace
