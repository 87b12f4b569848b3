/*
 * Turns a goal on the navigation mesh into axes for the stick. PlanTo fills the corner array and
 * has to return Ready before Steer can follow the path; Steer then moves the corner index forward,
 * never back to a corner already passed. Distances are measured on the floor plane, so a
 * difference in height counts for nothing.
 */
#include "sim/autoplay/Navigator.h"

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavigationSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace Sim::Autoplay {

namespace {

constexpr float DegreesPerRadian = 57.29578f;
// A corner closer than this is passed: head for the next.
constexpr float CornerReach = 0.2f;
// Slow down within this distance of the goal, so the player stops on it.
constexpr float SlowDown = 0.6f;
// A floor under the slowing push, so that it does not fade towards zero just short of the goal.
constexpr float MinPush = 0.3f;

float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

} // namespace

Navigator::Plan Navigator::PlanTo(const glm::vec3& from, const glm::vec3& goal, float reach) {
    Clear();
    _goal = goal;
    Platform::NavigationSystem& navigation = Platform::Navigation::System();
    if (!navigation.HasMesh()) {
        return Plan::NoMesh;
    }
    const Platform::NavPath path = navigation.Mesh().FindPath(from, goal, _corners);
    if (path.Status == Platform::NavPathStatus::Invalid || path.CornerCount == 0) {
        return Plan::Unreachable;
    }
    if (path.Status == Platform::NavPathStatus::Partial || Flat(path.End, goal) > reach) {
        return Plan::Unreachable;
    }
    // Set only once the path is accepted: after a refused plan the count stays zero and HasPath is
    // false, whatever the search left in the corners.
    _count = path.CornerCount;
    // A truncated path ends short of the goal: the last corner is planned again on arrival.
    _next = _count > 1 ? 1 : 0;
    return Plan::Ready;
}

std::optional<glm::vec2> Navigator::Steer(const glm::vec3& position, float cameraYaw, float arrive) {
    if (Flat(position, _goal) <= arrive) {
        return std::nullopt;
    }
    while (_next < _count - 1 && Flat(position, _corners[_next]) < CornerReach) {
        ++_next;
    }
    const glm::vec3 toward = _count > 0 && _next < _count ? _corners[_next] : _goal;
    glm::vec2 heading(toward.x - position.x, toward.z - position.z);
    // Standing on the corner gives no direction to take an angle from, so the goal itself gives
    // it.
    if (glm::length(heading) < 1e-4f) {
        heading = glm::vec2(_goal.x - position.x, _goal.z - position.z);
    }
    // Yaw 0 points along +z and 90 along +x. A heading along +x under a camera turned by 90 leaves
    // 0, which becomes the stick (0, 1).
    const float yaw = std::atan2(heading.x, heading.y) * DegreesPerRadian - cameraYaw;
    const float radians = yaw / DegreesPerRadian;
    const float left = Flat(position, _goal);
    // On the last leg, 0.3 left gives 0.3 / 0.6 = 0.5, while 0.1 left gives 0.17 and is raised to
    // 0.3.
    const float push = _next >= _count - 1 ? std::clamp(left / SlowDown, MinPush, 1.0f) : 1.0f;
    return glm::vec2(std::sin(radians), std::cos(radians)) * push;
}

float Navigator::PathLength() const {
    float length = 0.0f;
    for (int i = 1; i < _count; ++i) {
        length += Flat(_corners[i - 1], _corners[i]);
    }
    return length;
}

std::optional<float> Navigator::Distance(const glm::vec3& from, const glm::vec3& to, float reach) {
    Navigator navigator;
    if (navigator.PlanTo(from, to, reach) != Plan::Ready) {
        return std::nullopt;
    }
    // Ready guarantees at least one corner, so the index is valid; the gap between that corner and
    // the point is added as a straight line.
    return navigator.PathLength() + Flat(navigator._corners[navigator._count - 1], to);
}

} // namespace Sim::Autoplay
