#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>

namespace {

using Platform::Animator;
using Platform::Engine;
using Platform::GameObject;

// A character's animator: base states on layer 0, the carry pose on layer 1.
Animator& MakeCharacterAnimator() {
    auto& animator = GameObject::Create("unit").AddComponent<Animator>();
    animator.Layers = {{"Base Layer", {"Walk", "Idle", "Sleep"}, 1.0f}, {"Carry", {"Carry"}, 0.0f}};
    return animator;
}

TEST(Animator, PlaysOnTwoLayersWithWeightsAndUpdateZeroAppliesAtOnce) {
    Engine engine;
    Animator& animator = MakeCharacterAnimator();
    EXPECT_EQ(animator.GetLayerIndex("Carry"), 1);
    EXPECT_EQ(animator.GetLayerWeight(1), 0.0f);

    animator.SetLayerWeight(1, 1.0f);
    animator.PlayInFixedTime("Walk", 0, 0.25f);
    animator.Play("Carry", animator.GetLayerIndex("Carry"), 0.0f);
    EXPECT_TRUE(animator.LayerState(0).State.empty()) << "a play waits for the animator's update";

    animator.Update(0.0f);
    const auto base = animator.LayerState(0);
    EXPECT_EQ(base.State, "Walk");
    EXPECT_EQ(base.Time, 0.25f);
    EXPECT_EQ(base.Weight, 1.0f);
    const auto carry = animator.LayerState(1);
    EXPECT_EQ(carry.State, "Carry");
    EXPECT_EQ(carry.Weight, 1.0f);

    // The frame advances what the layers play.
    engine.Step(0.5);
    EXPECT_NEAR(animator.LayerState(0).Time, 0.75f, 1e-6f);

    // Replaying the current state from its stored time only changes the carry weight.
    animator.SetLayerWeight(1, 0.0f);
    animator.PlayInFixedTime("Walk", 0, 0.25f);
    animator.Update(0.0f);
    EXPECT_EQ(animator.LayerState(0).Time, 0.25f);
    EXPECT_EQ(animator.LayerState(0).Plays, 2);
    EXPECT_EQ(animator.LayerState(1).Weight, 0.0f);
}

TEST(Animator, KeepTimeContinuesTheCurrentStateAndAnyLayerFindsTheState) {
    Engine engine;
    Animator& animator = MakeCharacterAnimator();
    animator.Play("Idle");
    animator.Update(0.4f);
    animator.Play("Idle");
    animator.Update(0.0f);
    EXPECT_NEAR(animator.LayerState(0).Time, 0.4f, 1e-6f);
    animator.Play("Sleep");
    animator.Update(0.0f);
    EXPECT_EQ(animator.LayerState(0).Time, 0.0f);
    EXPECT_TRUE(animator.IsInState(0, "Sleep"));
}

TEST(Animator, UnknownStatesAndLayersAreLoggedAndIgnored) {
    Engine engine;
    Animator& animator = MakeCharacterAnimator();
    animator.Play("Idle", 0, 0.0f);
    animator.Update(0.0f);
    Platform::LogCapture log;
    animator.Play("Skate", 0, 0.0f);
    animator.Play("Carry", 0, 0.0f); // exists, but on another layer
    animator.Play("Dance");
    animator.SetLayerWeight(5, 1.0f);
    animator.Update(0.0f);
    EXPECT_EQ(animator.LayerState(0).State, "Idle");
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 4u);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "\"Skate\" not found on layer 0"));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "unit"));
}

} // namespace

namespace {

using Platform::Component;

// Lets a test see whether the animator's LateUpdate sleeps.
class WatchedAnimator : public Animator {
public:
    using Component::LateUpdateAsleep;
};

WatchedAnimator& MakeWatchedAnimator(const char* name = "unit") {
    auto& animator = GameObject::Create(name).AddComponent<WatchedAnimator>();
    animator.Layers = {{"Base Layer", {"Walk", "Idle", "Sleep"}, 1.0f}, {"Carry", {"Carry"}, 0.0f}};
    return animator;
}

// Runs a test's action in its Update or LateUpdate, once each time it is set.
class Hook : public Component {
public:
    std::function<void()> onUpdate;
    std::function<void()> onLate;

protected:
    void Update() override { Run(onUpdate); }
    void LateUpdate() override { Run(onLate); }

private:
    static void Run(std::function<void()>& action) {
        if (action) {
            auto once = std::move(action);
            action = nullptr;
            once();
        }
    }
};

// Reads the base layer's time in every Update, in the middle of the frame.
class MidFrameReader : public Component {
public:
    const Animator* animator = nullptr;
    float seen = -1.0f;

protected:
    void Update() override { seen = animator->LayerState(0).Time; }
};

TEST(AnimatorTime, ReadMidFrameAndAfterTheFrameItFollowsTheFramesOneByOne) {
    Engine engine;
    auto& reader = GameObject::Create("reader").AddComponent<MidFrameReader>();
    Animator& animator = MakeCharacterAnimator();
    reader.animator = &animator;
    // The eager rule, counted frame by frame in double: a pending play is applied at the end
    // of the frame, then the frame's DeltaTime × Speed is added.
    double expected = 0.0;
    std::uint32_t roll = 12345u;
    const auto next = [&roll] {
        roll = roll * 1664525u + 1013904223u;
        return static_cast<double>(roll >> 8) / static_cast<double>(1u << 24);
    };
    const auto near = [](float got, double want) {
        return std::abs(static_cast<double>(got) - want) <= 1e-5 * std::max(1.0, want);
    };
    for (int frame = 0; frame < 900; ++frame) {
        if (frame == 300) {
            Platform::Time::SetTimeScale(2.5f);
        } else if (frame == 450) {
            Platform::Time::SetTimeScale(0.0f);
        } else if (frame == 500) {
            Platform::Time::SetTimeScale(1.0f);
        }
        // Replays of the state it plays keep the time; another state starts where it is told.
        std::optional<double> start;
        if (frame == 0) {
            animator.PlayInFixedTime("Walk", 0, 0.1f);
            start = 0.1;
        } else if (frame == 200) {
            animator.Play("Walk");
        } else if (frame == 600) {
            animator.PlayInFixedTime("Idle", 0, 0.3f);
            start = 0.3;
        } else if (frame == 700) {
            animator.Play("Sleep", 0, 0.0f);
            animator.Update(0.125f);
            expected = 0.125;
        }
        engine.Step(0.001 + 0.099 * next());
        ASSERT_TRUE(near(reader.seen, expected))
            << "frame " << frame << ": " << reader.seen << " against " << expected;
        expected = start.value_or(expected) + Platform::Time::DeltaTime();
        ASSERT_TRUE(near(animator.LayerState(0).Time, expected))
            << "frame " << frame << ": " << animator.LayerState(0).Time << " against " << expected;
    }
    EXPECT_EQ(animator.LayerState(0).Plays, 4);
    EXPECT_EQ(animator.LayerState(0).State, "Sleep");
}

TEST(AnimatorTime, ASpeedChangedMidPlayRunsFromTheChangeOnAndKeepsTheTimeRunSoFar) {
    Engine engine;
    Animator& animator = MakeCharacterAnimator();
    EXPECT_EQ(animator.Speed(), 1.0f);
    animator.PlayInFixedTime("Walk", 0, 0.0f);
    animator.Play("Carry", 1, 0.5f);
    engine.Step(0.5);
    animator.SetSpeed(2.0f);
    EXPECT_NEAR(animator.LayerState(0).Time, 0.5f, 1e-6f) << "the change alone moves nothing";
    engine.Step(0.25);
    EXPECT_NEAR(animator.LayerState(0).Time, 1.0f, 1e-6f);
    EXPECT_NEAR(animator.LayerState(1).Time, 1.5f, 1e-6f) << "every layer runs at the speed";
    animator.Update(0.125f);
    EXPECT_NEAR(animator.LayerState(0).Time, 1.25f, 1e-6f) << "a direct update runs at the speed too";

    // Changed during a frame's Update: that frame's advance runs at the new speed, as the
    // frame counted at its end did.
    auto& hook = GameObject::Create("hook").AddComponent<Hook>();
    hook.onUpdate = [&] { animator.SetSpeed(-1.0f); };
    engine.Step(0.5);
    EXPECT_NEAR(animator.LayerState(0).Time, 1.25f, 1e-6f) << "a negative speed holds the time";
    hook.onUpdate = [&] { animator.SetSpeed(0.5f); };
    engine.Step(0.5);
    EXPECT_NEAR(animator.LayerState(0).Time, 1.5f, 1e-6f);
}

TEST(AnimatorTime, TimeStandsStillWhileTheAnimatorIsDisabledOrInactiveAndRunsOnOnceBack) {
    Engine engine;
    WatchedAnimator& animator = MakeWatchedAnimator();
    auto& hook = GameObject::Create("hook").AddComponent<Hook>();
    animator.PlayInFixedTime("Idle", 0, 0.0f);
    engine.Step(0.25);
    EXPECT_NEAR(animator.LayerState(0).Time, 0.25f, 1e-6f);

    animator.SetEnabled(false);
    engine.Step(1.0);
    EXPECT_NEAR(animator.LayerState(0).Time, 0.25f, 1e-6f);
    animator.SetEnabled(true);
    engine.Step(0.25);
    EXPECT_NEAR(animator.LayerState(0).Time, 0.5f, 1e-6f);

    animator.gameObject().SetActive(false);
    engine.Step(1.0);
    EXPECT_NEAR(animator.LayerState(0).Time, 0.5f, 1e-6f);
    // A play made while inactive waits, and is applied at the end of the frame it is back in.
    animator.PlayInFixedTime("Walk", 0, 0.0f);
    engine.Step(1.0);
    EXPECT_EQ(animator.LayerState(0).State, "Idle");
    animator.gameObject().SetActive(true);
    engine.Step(0.25);
    EXPECT_EQ(animator.LayerState(0).State, "Walk");
    EXPECT_NEAR(animator.LayerState(0).Time, 0.25f, 1e-6f);
    EXPECT_TRUE(animator.LateUpdateAsleep());

    // Switched off during a frame's Update, that frame does not advance it; switched back on
    // during one, that frame does.
    hook.onUpdate = [&] { animator.SetEnabled(false); };
    engine.Step(0.5);
    EXPECT_NEAR(animator.LayerState(0).Time, 0.25f, 1e-6f);
    hook.onUpdate = [&] { animator.SetEnabled(true); };
    engine.Step(0.5);
    EXPECT_NEAR(animator.LayerState(0).Time, 0.75f, 1e-6f);

    // Made during a frame, it runs from the next frame on, when it starts.
    Animator* late = nullptr;
    hook.onUpdate = [&] {
        late = &MakeCharacterAnimator();
        late->PlayInFixedTime("Walk", 0, 0.0f);
        late->Update(0.0f);
    };
    engine.Step(0.5);
    EXPECT_EQ(late->LayerState(0).Time, 0.0f);
    engine.Step(0.5);
    EXPECT_NEAR(late->LayerState(0).Time, 0.5f, 1e-6f);
}

TEST(AnimatorSleep, TheLateUpdateSleepsOnceThePlaysAreAppliedAndAPlayOrAWeightWakesIt) {
    Engine engine;
    WatchedAnimator& animator = MakeWatchedAnimator();
    EXPECT_TRUE(animator.LateUpdateAsleep()) << "nothing to apply yet";
    animator.PlayInFixedTime("Walk", 0, 0.25f);
    EXPECT_FALSE(animator.LateUpdateAsleep());
    engine.Step(0.5);
    EXPECT_TRUE(animator.LateUpdateAsleep());
    const auto walk = animator.LayerState(0);
    EXPECT_EQ(walk.State, "Walk");
    EXPECT_NEAR(walk.Time, 0.75f, 1e-6f) << "applied with the frame's advance";
    EXPECT_EQ(walk.Plays, 1);

    // Applied at once, the play leaves nothing for the frame.
    animator.Play("Idle", 0, 0.0f);
    animator.Update(0.0f);
    EXPECT_TRUE(animator.LateUpdateAsleep());
    animator.SetLayerWeight(1, 2.0f);
    EXPECT_FALSE(animator.LateUpdateAsleep());
    EXPECT_EQ(animator.GetLayerWeight(1), 1.0f);
    engine.Step(0.5);
    EXPECT_TRUE(animator.LateUpdateAsleep());
    EXPECT_NEAR(animator.LayerState(0).Time, 0.5f, 1e-6f);

    // A play that is ignored wakes nothing.
    {
        Platform::LogCapture log;
        animator.Play("Skate", 0, 0.0f);
        animator.SetLayerWeight(7, 1.0f);
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 2u);
    }
    EXPECT_TRUE(animator.LateUpdateAsleep());

    // Asleep across disabling and enabling; a play while disabled waits for the enabled frame.
    animator.SetEnabled(false);
    animator.SetEnabled(true);
    EXPECT_TRUE(animator.LateUpdateAsleep());
    animator.SetEnabled(false);
    animator.Play("Sleep", 0, 0.0f);
    engine.Step(0.5);
    EXPECT_EQ(animator.LayerState(0).State, "Idle");
    animator.SetEnabled(true);
    engine.Step(0.5);
    EXPECT_EQ(animator.LayerState(0).State, "Sleep");
    EXPECT_NEAR(animator.LayerState(0).Time, 0.5f, 1e-6f);
    EXPECT_TRUE(animator.LateUpdateAsleep());
}

TEST(AnimatorSleep, APlayMadeDuringTheLateUpdatePassIsAppliedWhenTheAnimatorsTurnComes) {
    Engine engine;
    auto& before = GameObject::Create("before").AddComponent<Hook>();
    WatchedAnimator& animator = MakeWatchedAnimator();
    auto& after = GameObject::Create("after").AddComponent<Hook>();
    animator.PlayInFixedTime("Idle", 0, 0.0f);
    engine.Step(0.5);

    // From a LateUpdate before the animator's: in this frame, with its advance.
    before.onLate = [&] { animator.PlayInFixedTime("Walk", 0, 0.0f); };
    engine.Step(0.25);
    EXPECT_EQ(animator.LayerState(0).State, "Walk");
    EXPECT_NEAR(animator.LayerState(0).Time, 0.25f, 1e-6f);
    EXPECT_TRUE(animator.LateUpdateAsleep());

    // From one after it: its turn has passed, so at the end of the next frame.
    after.onLate = [&] { animator.PlayInFixedTime("Sleep", 0, 0.0f); };
    engine.Step(0.25);
    EXPECT_EQ(animator.LayerState(0).State, "Walk");
    EXPECT_NEAR(animator.LayerState(0).Time, 0.5f, 1e-6f);
    engine.Step(0.125);
    EXPECT_EQ(animator.LayerState(0).State, "Sleep");
    EXPECT_NEAR(animator.LayerState(0).Time, 0.125f, 1e-6f);
    EXPECT_EQ(animator.LayerState(0).Plays, 3);
}

} // namespace
