/*
 * Drives tweens and sequences through an engine stepped by chosen amounts of time, then compares
 * the animated values, callbacks and activity counts with figures worked out by hand. A typical
 * test makes its own engine, starts tweens through the current manager and steps; values move
 * during the steps, or at once when a tween is completed early. The lambdas capture locals of the
 * test by reference, so those locals hold the observed state. Outside the curve table, halfway
 * checks set linear easing, since the default is a curve.
 */
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Platform::Axis;
using Platform::Ease;
using Platform::Engine;
using Platform::GameObject;
using Platform::TweenManager;
using testing::ElementsAre;

// One row of the curve table: a value tweened between two ends over one second and looked at once.
// The overshoot is handed over with each ease; the out-quad row passes 2.0 and still expects the
// plain curve.
struct EaseCase {
    Ease ease;
    float overshoot;
    float from;
    float to;
    double at; // seconds into a one-second tween
    float expected;
};

// googletest finds this by argument-dependent lookup and uses it to print the parameter, so a
// failing row names its curve and time instead of raw bytes.
void PrintTo(const EaseCase& c, std::ostream* out) {
    *out << Platform::EaseName(c.ease) << " at " << c.at << " s";
}

class EaseAtKnownPoints : public testing::TestWithParam<EaseCase> {};

TEST_P(EaseAtKnownPoints, TweenReachesTheCurveValue) {
    const EaseCase c = GetParam();
    Engine engine;
    float value = c.from;
    TweenManager::Current()
        .To([&] { return value; }, [&](float v) { value = v; }, c.to, 1.0f)
        .SetEase(c.ease, c.overshoot);
    engine.Step(c.at);
    EXPECT_NEAR(value, c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, EaseAtKnownPoints,
    testing::Values(EaseCase{Ease::Linear, Platform::DefaultOvershoot, 0, 1, 0.25, 0.25f},
                    EaseCase{Ease::InOutQuad, Platform::DefaultOvershoot, 0, 1, 0.25, 0.125f},
                    EaseCase{Ease::InOutQuad, Platform::DefaultOvershoot, 0, 1, 0.75, 0.875f},
                    EaseCase{Ease::OutQuart, Platform::DefaultOvershoot, 0, 1, 0.5, 0.9375f},
                    EaseCase{Ease::OutQuart, Platform::DefaultOvershoot, 2, 4, 0.5, 3.875f},
                    EaseCase{Ease::OutBack, Platform::DefaultOvershoot, 0, 1, 0.5, 1.0876975f},
                    EaseCase{Ease::OutBack, 1.0f, 0, 1, 0.75, 1.03125f},
                    EaseCase{Ease::InBack, Platform::DefaultOvershoot, 0, 1, 0.5, -0.0876975f},
                    EaseCase{Ease::InOutBack, Platform::DefaultOvershoot, 0, 1, 0.25, -0.0996818f},
                    EaseCase{Ease::OutSine, Platform::DefaultOvershoot, 0, 1, 0.5, 0.7071068f},
                    EaseCase{Ease::OutCubic, Platform::DefaultOvershoot, 0, 1, 0.5, 0.875f},
                    EaseCase{Ease::OutCirc, Platform::DefaultOvershoot, 0, 1, 0.5, 0.8660254f},
                    // Unset is the manager's default, out-quad.
                    EaseCase{Ease::Unset, Platform::DefaultOvershoot, 0, 1, 0.5, 0.75f},
                    EaseCase{Ease::OutQuad, 2.0f, 10, 0, 0.5, 2.5f},
                    // Past the end the value is exactly the end value.
                    EaseCase{Ease::OutBack, Platform::DefaultOvershoot, 0, 1, 3.0, 1.0f}));

TEST(Easing, NamesRoundTripAndUnknownNamesAreRefused) {
    for (const auto& entry : Platform::EnumTraits<Ease>::Entries) {
        const auto ease = static_cast<Ease>(entry.value);
        EXPECT_EQ(Platform::EaseFromName(Platform::EaseName(ease)), ease);
    }
    EXPECT_FALSE(Platform::EaseFromName("OutQuadratic").has_value());

    Engine engine;
    Platform::LogCapture log;
    float value = 0.0f;
    TweenManager::Current()
        .To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetEase("Sideways");
    // Halfway, linear gives 0.5 and the default out-quad 0.75, so the value shows which easing is
    // in force.
    engine.Step(0.5);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "Sideways"));
    EXPECT_NEAR(value, 0.5f, 1e-5f) << "an unknown name keeps the easing set before";
}

TEST(TransformTweens, MoveIsWorldSpaceAndAxisTweensLeaveOtherAxes) {
    Engine engine;
    auto& tweens = TweenManager::Current();
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({10.0f, 0.0f, 0.0f});
    GameObject& child = GameObject::Create("child", &parent.transform());
    child.transform().SetLocalScale({2.0f, 1.0f, 3.0f});
    GameObject& other = GameObject::Create("other");
    other.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});

    // The parent stands at x = 10, so the world target leaves the child's local x at 0. Read as a
    // local target, it would carry the child to world x = 15 at halfway.
    tweens.Move(child.transform(), {10.0f, 0.0f, 5.0f}, 1.0f).SetEase(Ease::Linear);
    tweens.ScaleY(child.transform(), 0.0f, 1.0f).SetEase(Ease::Linear);
    tweens.LocalMoveZ(other.transform(), 7.0f, 1.0f).SetEase(Ease::Linear);
    engine.Step(0.5);

    EXPECT_NEAR(child.transform().LocalPosition().z, 2.5f, 1e-4f);
    EXPECT_NEAR(child.transform().Position().x, 10.0f, 1e-4f);
    EXPECT_EQ(child.transform().LocalScale(), glm::vec3(2.0f, 0.5f, 3.0f));
    EXPECT_EQ(other.transform().LocalPosition(), glm::vec3(1.0f, 2.0f, 5.0f));
}

TEST(KillTweens, WithoutCompletingStopsWhereItStoodAndTheNextTweenStartsThere) {
    Engine engine;
    auto& tweens = TweenManager::Current();
    GameObject& camera = GameObject::Create("camera");
    bool completed = false;
    tweens.LocalMoveZ(camera.transform(), 5.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
        completed = true;
    });
    engine.Step(0.4);
    ASSERT_NEAR(camera.transform().LocalPosition().z, 2.0f, 1e-4f);

    EXPECT_EQ(tweens.Kill(camera.transform()), 1);
    engine.Step(1.0);
    EXPECT_NEAR(camera.transform().LocalPosition().z, 2.0f, 1e-4f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tweens.IsTweening(camera.transform()));

    // Zooming back out starts from where the killed tween left the camera.
    tweens.LocalMoveZ(camera.transform(), 0.0f, 1.0f).SetEase(Ease::Linear);
    // From 2 to 0, halfway is 1; a start at the old goal of 5 would give 2.5.
    engine.Step(0.5);
    EXPECT_NEAR(camera.transform().LocalPosition().z, 1.0f, 1e-4f);
}

TEST(KillTweens, CompletingJumpsToTheEndAndFiresCompletionOnce) {
    Engine engine;
    auto& tweens = TweenManager::Current();
    GameObject& button = GameObject::Create("button");
    GameObject& bystander = GameObject::Create("bystander");
    int completions = 0;
    tweens.Scale(button.transform(), 0.9f, 0.05f).OnComplete([&] { ++completions; });
    tweens.Scale(bystander.transform(), 3.0f, 1.0f);
    engine.Step(0.01);

    EXPECT_EQ(tweens.Kill(button.transform(), true), 1);
    EXPECT_EQ(button.transform().LocalScale(), glm::vec3(0.9f));
    EXPECT_EQ(completions, 1);
    // Ten frames of 1/60 s outlast the killed tween's 0.05 s, so a second completion would show
    // here, while the bystander's 1 s is not over yet.
    engine.StepFrames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tweens.IsTweening(bystander.transform())) << "other targets keep running";
}

TEST(KillTweens, AHandleKillsItsOwnTweenAndGoesStale) {
    Engine engine;
    auto& tweens = TweenManager::Current();
    float value = 0.0f;
    int completions = 0;
    Platform::Tween tween =
        tweens.To([&] { return value; }, [&](float v) { value = v; }, 8.0f, 1.0f).OnComplete([&] {
            ++completions;
        });
    engine.Step(0.25);
    tween.Complete();
    EXPECT_EQ(value, 8.0f);
    EXPECT_FALSE(tween.IsActive());
    tween.Complete(); // stale: nothing happens
    // Calls on a stale handle can still be chained but change nothing: had this callback been
    // taken and run, the count would be 11.
    tween.SetEase(Ease::InBack).OnComplete([&] { completions += 10; });
    engine.StepFrames(3);
    EXPECT_EQ(completions, 1);
}

// The squash animation of a bought place: five steps of 0.3 s on the local y scale.
TEST(Sequences, FiveStepsOfThreeTenthsEndInTheFrameWhereOneAndAHalfSecondsHavePassed) {
    Engine engine; // 1/60 s frames
    auto& tweens = TweenManager::Current();
    GameObject& place = GameObject::Create("place");
    int completions = 0;
    Platform::Sequence squash = tweens.CreateSequence();
    for (float y : {1.2f, 0.4f, 1.1f, 0.8f, 1.0f}) {
        squash.Append(tweens.ScaleY(place.transform(), y, 0.3f).SetEase(Ease::InOutQuad));
    }
    squash.OnComplete([&] { ++completions; });
    EXPECT_EQ(squash.StepCount(), 5u);
    EXPECT_NEAR(squash.Duration(), 1.5f, 1e-6f);
    EXPECT_EQ(tweens.ActiveCount(), 1u) << "the steps run inside the sequence only";

    std::vector<float> atStepEnds;
    // A step of 0.3 s takes 18 frames, so steps end at frames 18, 36, 54 and 72. The fifth ends at
    // frame 90, which is left for the single step after the loop.
    for (int frame = 1; frame <= 89; ++frame) {
        engine.Step();
        if (frame % 18 == 0) {
            atStepEnds.push_back(place.transform().LocalScale().y);
        }
    }
    EXPECT_THAT(atStepEnds, ElementsAre(1.2f, 0.4f, 1.1f, 0.8f));
    EXPECT_EQ(completions, 0) << "89 frames are less than 1.5 s";
    engine.Step();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(place.transform().LocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(squash.IsActive());
}

TEST(Sequences, JoinIntervalAndCallbacksKeepTheirTimes) {
    Engine engine;
    auto& tweens = TweenManager::Current();
    std::vector<std::string> events;
    float a = 0.0f;
    float b = 0.0f;
    Platform::Sequence seq = tweens.CreateSequence();
    // Times on the sequence clock: begin stands at 0, a runs from 0 to 1, b is joined to a's start
    // and ends at 0.5, the pause lasts from 1 to 1.5, and the second callback stands at 1.5.
    seq.AppendCallback([&] { events.push_back("begin"); })
        .Append(tweens.To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f)
                    .SetEase(Ease::Linear)
                    .OnComplete([&] { events.push_back("a"); }))
        .Join(tweens.To([&] { return b; }, [&](float v) { b = v; }, 2.0f, 0.5f)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { events.push_back("b"); }))
        .AppendInterval(0.5f)
        .AppendCallback([&] { events.push_back("after pause"); })
        .OnComplete([&] { events.push_back("sequence"); });

    engine.Step(0.5);
    EXPECT_NEAR(a, 0.5f, 1e-5f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_THAT(events, ElementsAre("begin", "b"));
    engine.Step(0.5);
    // The clock is now at 1.25 s, inside the pause, so a's completion is the last event so far.
    engine.Step(0.25);
    EXPECT_THAT(events, ElementsAre("begin", "b", "a"));
    engine.Step(0.25);
    EXPECT_THAT(events, ElementsAre("begin", "b", "a", "after pause", "sequence"));
}

// Three misuses are tried: adding a tween to a second sequence, killing a tween that is a step,
// and extending a sequence that has begun to play. Each must leave things as they were, and at
// least three warnings are expected.
TEST(Sequences, StepsCannotBeAddedOnceItPlaysNorCanOneTweenJoinTwice) {
    Engine engine;
    auto& tweens = TweenManager::Current();
    Platform::LogCapture log;
    float value = 0.0f;
    auto tween = tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    Platform::Sequence first = tweens.CreateSequence();
    Platform::Sequence second = tweens.CreateSequence();
    first.Append(tween);
    second.Append(tween);
    EXPECT_EQ(second.StepCount(), 0u);
    tween.Kill();
    EXPECT_TRUE(tween.IsActive()) << "a step is killed with its sequence only";
    engine.Step(0.1);
    first.AppendInterval(1.0f);
    EXPECT_EQ(first.StepCount(), 1u);
    EXPECT_GE(log.Count(Platform::LogLevel::Warning), 3u);
    first.Kill();
    EXPECT_FALSE(tween.IsActive());
}

TEST(TweenLifetime, ATweenOfADestroyedObjectStopsQuietly) {
    Engine engine;
    auto& tweens = TweenManager::Current();
    GameObject& icon = GameObject::Create("icon");
    GameObject& label = GameObject::Create("label");
    bool completed = false;
    tweens.Move(icon.transform(), {3.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { completed = true; });
    Platform::Sequence seq = tweens.CreateSequence();
    seq.Append(tweens.ScaleY(label.transform(), 2.0f, 1.0f)).OnComplete([&] { completed = true; });
    float value = 0.0f;
    // Neither accessor touches the icon; the target alone ties this tween to the icon's life.
    tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetTarget(icon.transform());
    // Found by its view, but it still writes the label's transform: the label's end stops it too.
    GameObject& view = GameObject::Create("view");
    tweens.LocalMoveY(label.transform(), 5.0f, 1.0f).SetTarget(view.transform());
    engine.Step(0.1);

    // The address is taken while the icon exists and serves afterwards as a plain key to look up;
    // the object behind it is gone by then.
    const void* iconKey = &icon.transform();
    GameObject::Destroy(icon);
    GameObject::Destroy(label);
    engine.Step(0.1); // destroyed at the end of this frame
    // Read after the frame that removes the objects, so progress made before the tween ended does
    // not count against it.
    const float before = value;
    tweens.Kill(iconKey, true); // the dead tween is gone: nothing to complete
    // 120 frames are 2 s, longer than the 1 s tweens, so a survivor would have completed by now.
    engine.StepFrames(120);
    EXPECT_FALSE(completed);
    EXPECT_EQ(value, before);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(TweenCallbacks, CompletionMayStartKillAndCreateTweens) {
    Engine engine;
    auto& tweens = TweenManager::Current();
    GameObject& icon = GameObject::Create("icon");
    bool landed = false;
    // An icon's intro hands over to its flight when it ends; the flight ends in a landing.
    tweens.Move(icon.transform(), {0.0f, 1.0f, 0.0f}, 0.5f).OnComplete([&] {
        tweens.Kill(icon.transform()); // nothing else runs on it: a no-op
        // These tweens are made while the manager is in the middle of a callback: a reference it
        // kept into a pool that moves would dangle.
        for (int i = 0; i < 300; ++i) {
            tweens.Value(0.0f, 1.0f, 0.1f, [](float) {}); // grows the pool during the callback
        }
        tweens.Move(icon.transform(), {0.0f, 1.0f, 4.0f}, 1.0f).SetEase(Ease::OutCubic).OnComplete([&] {
            landed = true;
        });
    });
    // The intro ends here at 0.5 s and its callback starts the 1 s flight, which is half done at
    // 1.0 s and lands at 1.5 s.
    engine.Step(0.5);
    // The flight begun in the callback has not moved within this step: z is still 0 although it
    // aims at 4.
    EXPECT_EQ(icon.transform().Position(), glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(tweens.IsTweening(icon.transform()));
    engine.Step(0.5);
    EXPECT_FALSE(landed);
    engine.Step(0.5);
    EXPECT_TRUE(landed);
    EXPECT_EQ(icon.transform().Position(), glm::vec3(0.0f, 1.0f, 4.0f));
    engine.Step(0.1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(ValueTweens, VectorsReachTheirPointsThroughGetterAndSetter) {
    Engine engine;
    auto& tweens = TweenManager::Current();
    glm::vec2 anchored{0.0f, 100.0f};
    glm::vec3 colour{1.0f, 1.0f, 1.0f};
    tweens.To([&] { return anchored; }, [&](glm::vec2 v) { anchored = v; }, glm::vec2(10.0f, 250.0f), 2.0f)
        .SetEase(Ease::Linear);
    tweens.To([&] { return colour; }, [&](const glm::vec3& v) { colour = v; }, glm::vec3(0.0f), 1.0f)
        .SetEase(Ease::Linear);
    // After 1 of 2 s the position is halfway, (0 + 10) / 2 = 5 and (100 + 250) / 2 = 175, while
    // the 1 s colour tween has reached its end.
    engine.Step(1.0);
    EXPECT_EQ(anchored, glm::vec2(5.0f, 175.0f));
    EXPECT_EQ(colour, glm::vec3(0.0f));
}

TEST(TweenTiming, ScaledFrameTimeAndDelaysDriveTheClock) {
    Engine engine;
    auto& tweens = TweenManager::Current();
    float paused = 0.0f;
    float delayed = 0.0f;
    tweens.Value(0.0f, 1.0f, 1.0f, [&](float v) { paused = v; }).SetEase(Ease::Linear);
    tweens.Value(0.0f, 1.0f, 1.0f, [&](float v) { delayed = v; }).SetEase(Ease::Linear).SetDelay(0.5f);
    Platform::Time::SetTimeScale(0.5f);
    // One second at half scale is 0.5 s of tween time: half of the first tween, and exactly the
    // delay of the second, which has therefore not moved.
    engine.Step(1.0);
    EXPECT_NEAR(paused, 0.5f, 1e-5f);
    EXPECT_EQ(delayed, 0.0f);
    Platform::Time::SetTimeScale(1.0f);
    engine.Step(0.5);
    EXPECT_NEAR(delayed, 0.5f, 1e-5f);
}

} // namespace
