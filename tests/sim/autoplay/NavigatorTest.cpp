// The bot's stick steering on a small floor: it walks a body round a wall to its goal whatever
// way the camera is turned, and a fenced goal is unreachable.

#include "sim/autoplay/Navigator.h"
#include "platform/engine/Engine.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Shape.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using Platform::GameObject;
using Sim::Autoplay::Navigator;

void Box(glm::vec3 center, glm::vec3 size, bool walkable) {
    GameObject& object = GameObject::Create(walkable ? "Floor" : "Wall");
    object.transform().SetPosition(center);
    Platform::Shape& shape = object.AddComponent<Platform::Shape>();
    shape.Size = size;
    shape.Walkable = walkable;
    shape.Obstacle = !walkable;
}

// A 20 x 20 floor with a wall 12 long across the middle (x in [-6, 6] at z = 0).
class NavigatorTest : public ::testing::TestWithParam<float> {
protected:
    void SetUp() override {
        Box({0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, true);
        Box({0.0f, 1.0f, 0.0f}, {12.0f, 2.0f, 0.4f}, false);
        ASSERT_TRUE(Platform::Navigation::Rebuild());
    }

    Platform::Engine engine;
};

// The stick as the player's walk reads it: the heading is the camera's turn plus atan2(h, v).
glm::vec3 Step(glm::vec3 from, glm::vec2 axes, float cameraYaw, float distance) {
    const float yaw = (cameraYaw + std::atan2(axes.x, axes.y) * 57.29578f) / 57.29578f;
    const float push = std::min(1.0f, std::sqrt(axes.x * axes.x + axes.y * axes.y));
    return Platform::Navigation::Move(from, glm::vec3(std::sin(yaw), 0.0f, std::cos(yaw)) * distance * push);
}

TEST_P(NavigatorTest, SteersRoundTheWallToTheGoalForAnyCameraTurn) {
    const float cameraYaw = GetParam();
    const glm::vec3 goal(0.5f, 0.0f, 5.0f);
    glm::vec3 body(0.0f, 0.0f, -5.0f);
    Navigator navigator;
    ASSERT_EQ(navigator.PlanTo(body, goal, 0.3f), Navigator::Plan::Ready);
    EXPECT_GT(navigator.PathLength(), 10.0f + 5.0f) << "the path goes round the wall";
    int steps = 0;
    for (; steps < 2000; ++steps) {
        const std::optional<glm::vec2> axes = navigator.Steer(body, cameraYaw, 0.2f);
        if (!axes) {
            break;
        }
        ASSERT_LE(glm::length(*axes), 1.0001f);
        body = Step(body, *axes, cameraYaw, 0.05f);
        ASSERT_FALSE(std::abs(body.x) < 6.0f && std::abs(body.z) < 0.2f)
            << "through the wall at step " << steps;
    }
    EXPECT_LT(steps, 2000) << "never arrived";
    EXPECT_LE(glm::distance(glm::vec2(body.x, body.z), glm::vec2(goal.x, goal.z)), 0.2f);
}

INSTANTIATE_TEST_SUITE_P(CameraTurns, NavigatorTest, ::testing::Values(0.0f, 90.0f, -135.0f, 180.0f));

TEST_F(NavigatorTest, AFencedGoalIsUnreachable) {
    // A closed square round (5, 0, 5).
    Box({5.0f, 1.0f, 6.5f}, {3.4f, 2.0f, 0.3f}, false);
    Box({5.0f, 1.0f, 3.5f}, {3.4f, 2.0f, 0.3f}, false);
    Box({6.5f, 1.0f, 5.0f}, {0.3f, 2.0f, 3.4f}, false);
    Box({3.5f, 1.0f, 5.0f}, {0.3f, 2.0f, 3.4f}, false);
    ASSERT_TRUE(Platform::Navigation::Rebuild());
    Navigator navigator;
    EXPECT_EQ(navigator.PlanTo({0.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, 0.5f), Navigator::Plan::Unreachable);
    EXPECT_EQ(Navigator::Distance({0.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, 0.5f), std::nullopt);
    EXPECT_TRUE(Navigator::Distance({0.0f, 0.0f, -5.0f}, {-5.0f, 0.0f, 5.0f}, 0.5f).has_value());
}

} // namespace
