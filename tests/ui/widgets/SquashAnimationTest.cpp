/*
 * Checks the squash effect in two ways: first the step table as plain arithmetic, then the running
 * sequence on a transform driven frame by frame. The first test pins the count, length and target
 * of the steps, and the second relies on those numbers to know when the height reaches its
 * extremes and when the sequence must be over.
 */
#include "ui/widgets/SquashAnimation.h"

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Game::UI::SquashAnimation;

struct SquashCase {
    float maxDuration;
    int vibrationCount;
    float stepDuration;
    std::vector<float> targets;
};

TEST(SquashAnimation, StepsSpringUpAndDownThenSettle) {
    const SquashCase cases[] = {
        {0.6f, 1, 0.3f, {1.2f, 0.4f, 1.1f, 0.8f, 1.0f}},
        {0.6f, 2, 0.15f, {1.2f, 0.4f, 1.2f, 0.4f, 1.1f, 0.8f, 1.1f, 0.8f, 1.0f}},
        // A count below one settles at once over the whole time instead of dividing by zero.
        {0.6f, 0, 0.6f, {1.0f}},
    };
    // The expected values follow two formulas for a count n above zero: 4n + 1 steps, each lasting
    // maxDuration / 2n. For n = 2 that gives 9 steps of 0.6 / 4 = 0.15 s.
    for (const SquashCase& c : cases) {
        SCOPED_TRACE(c.vibrationCount);
        ASSERT_EQ(SquashAnimation::StepCount(c.vibrationCount), static_cast<int>(c.targets.size()));
        EXPECT_FLOAT_EQ(SquashAnimation::StepDuration(c.maxDuration, c.vibrationCount), c.stepDuration);
        for (int i = 0; i < static_cast<int>(c.targets.size()); ++i) {
            EXPECT_FLOAT_EQ(SquashAnimation::StepTarget(i, c.vibrationCount),
                            c.targets[static_cast<std::size_t>(i)])
                << "step " << i;
        }
    }
}

TEST(SquashAnimation, PlaysOnTheHeightOnlyAndComesToRest) {
    Platform::Engine engine({.frameTime = 0.05});
    Platform::Transform& place = Platform::GameObject::Create("Room").transform();

    Platform::Sequence squash = SquashAnimation::Play(place, 0.6f, 1);
    // Five steps of 0.3 s make 1.5 s, so the whole run is longer than the 0.6 s passed in.
    EXPECT_EQ(squash.StepCount(), 5u);
    EXPECT_FLOAT_EQ(squash.Duration(), 1.5f);

    // Frames of 0.05 s land on every step's end (steps of 0.3 s), so the extremes are reached.
    float highest = 1.0f;
    float lowest = 1.0f;
    bool replayed = false;
    // Sixty frames cover 3 s, twice the sequence's length, which leaves time to settle even after
    // the second Play at 0.2 s.
    for (int frame = 0; frame < 60; ++frame) {
        engine.Step();
        highest = std::max(highest, place.LocalScale().y);
        lowest = std::min(lowest, place.LocalScale().y);
        EXPECT_FLOAT_EQ(place.LocalScale().x, 1.0f);
        EXPECT_FLOAT_EQ(place.LocalScale().z, 1.0f);
        if (frame == 3) {
            // A second squash while the first runs leaves the first running.
            SquashAnimation::Play(place, 0.6f, 1);
            replayed = true;
            EXPECT_TRUE(squash.IsActive());
        }
    }
    EXPECT_TRUE(replayed);
    EXPECT_NEAR(highest, 1.2f, 1e-3f);
    EXPECT_NEAR(lowest, 0.4f, 1e-3f);
    EXPECT_FALSE(squash.IsActive());
    EXPECT_NEAR(place.LocalScale().y, 1.0f, 1e-4f);
}

} // namespace
