#pragma once

#include "platform/tween/TweenManager.h"

namespace Platform {
class Transform;
}

namespace Game::UI {

// The squash a place plays when it is bought or upgraded: its height springs up and down,
// `vibrationCount` times to 1.2 and 0.4, as many times to 1.1 and 0.8, then settles at 1. Every
// step lasts maxDuration / (2 * vibrationCount) seconds with in-out-quadratic easing, so the
// whole lasts (4 * vibrationCount + 1) steps. The object's resting height scale is 1. Playing it
// again does not stop a squash that is still running.
class SquashAnimation {
public:
    static int StepCount(int vibrationCount);
    static float StepDuration(float maxDuration, int vibrationCount);
    // The local y scale that step `index` (from 0) ends at.
    static float StepTarget(int index, int vibrationCount);

    // Builds and starts the sequence on the transform; the handle lets callers log or wait for it.
    static Platform::Sequence Play(Platform::Transform& transform, float maxDuration, int vibrationCount);

    SquashAnimation() = delete;
};

} // namespace Game::UI
