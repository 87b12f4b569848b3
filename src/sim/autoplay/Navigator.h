#pragma once

#include <array>
#include <optional>

#include <glm/glm.hpp>

namespace Sim::Autoplay {

// Steers the player along the navigation mesh's shortest path to a goal, as a stick: it plans
// the path's corners, heads for the next one and gives the stick's axes for the camera's turn.
class Navigator {
public:
    enum class Plan {
        Ready,       // a path to the goal is planned
        Unreachable, // the mesh has no way to the goal (walled off, or off the floor)
        NoMesh,
    };

    // Plans a path from `from` to `goal`; a goal farther than `reach` from the path's end is
    // unreachable.
    Plan PlanTo(const glm::vec3& from, const glm::vec3& goal, float reach);
    // The stick's axes that walk from `position` along the planned path, for a camera turned by
    // `cameraYaw` degrees; nothing once within `arrive` of the goal.
    std::optional<glm::vec2> Steer(const glm::vec3& position, float cameraYaw, float arrive);
    // The length of the planned path, from its first corner.
    float PathLength() const;
    const glm::vec3& Goal() const { return _goal; }
    bool HasPath() const { return _count > 0; }
    void Clear() {
        _count = 0;
        _next = 0;
    }

    // The walking length of a path between two points, or nothing when there is none.
    static std::optional<float> Distance(const glm::vec3& from, const glm::vec3& to, float reach);

private:
    static constexpr int MaxCorners = 64;
    std::array<glm::vec3, MaxCorners> _corners{};
    int _count = 0;
    int _next = 0;
    glm::vec3 _goal{0.0f};
};

} // namespace Sim::Autoplay
