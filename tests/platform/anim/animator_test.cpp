#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>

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
