/*
 * Checks when an effect plays and when it stops, by stepping an engine frame by frame and asking
 * IsPlaying in between. MakeEffect puts the effect into the active scene of the current engine, so
 * a test has to make its Engine first.
 */
#include "platform/engine/Engine.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

namespace {

using Platform::Engine;
using Platform::GameObject;
using Platform::ParticleSystem;

// An effect as a scene file gives it: settings first, then the object joins the scene.
ParticleSystem& MakeEffect(bool loop, bool playOnAwake, bool active) {
    auto object = std::make_unique<GameObject>("Effect");
    auto& effect = object->AddComponent<ParticleSystem>();
    effect.Duration = 0.5f;
    effect.Loop = loop;
    effect.PlayOnAwake = playOnAwake;
    object->SetActive(active);
    // Moving the unique_ptr hands over ownership but leaves the object where it is, so the
    // reference returned below stays good.
    Engine::Current().ActiveScene().AddRoot(std::move(object));
    return effect;
}

TEST(ParticleSystem, AOneShotEffectEndsAfterItsDurationAndALoopGoesOn) {
    Engine engine(Platform::EngineOptions{.frameTime = 0.1});
    ParticleSystem& once = MakeEffect(false, false, true);
    ParticleSystem& loop = MakeEffect(true, false, true);
    EXPECT_FALSE(once.IsPlaying());
    once.Play();
    loop.Play();
    engine.StepFrames(4);
    EXPECT_TRUE(once.IsPlaying());
    engine.Step();
    EXPECT_FALSE(once.IsPlaying()) << "five frames of 0.1 s make the 0.5 s";
    // Fifteen frames in all are 1.5 s, three times the duration, so a loop that ended would show.
    engine.StepFrames(10);
    EXPECT_TRUE(loop.IsPlaying());
    loop.Stop();
    EXPECT_FALSE(loop.IsPlaying());
}

TEST(ParticleSystem, PlayOnAwakeStartsWithEveryActivationAndDeactivationStops) {
    Engine engine;
    ParticleSystem& sleep = MakeEffect(true, true, false);
    EXPECT_FALSE(sleep.IsPlaying());
    sleep.Play();
    EXPECT_FALSE(sleep.IsPlaying()) << "an inactive effect does not play";

    sleep.gameObject().SetActive(true);
    EXPECT_TRUE(sleep.IsPlaying());
    sleep.gameObject().SetActive(false);
    EXPECT_FALSE(sleep.IsPlaying());
    sleep.gameObject().SetActive(true);
    EXPECT_TRUE(sleep.IsPlaying());
    // The two activations count; the Play refused while inactive does not.
    EXPECT_EQ(sleep.PlayCount(), 2);
}

} // namespace
