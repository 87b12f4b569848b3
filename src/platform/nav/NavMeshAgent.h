#pragma once

#include "platform/nav/NavMesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace Platform {

class NavigationSystem;

// Walks its object along the shortest path on the navigation mesh at `Speed`, corner to
// corner, with no avoidance of other agents. A destination that lies on the mesh is reached
// exactly; one off the mesh is replaced by the nearest mesh point. The agent works while the
// component is enabled and its object active; disabling it drops the path. Only agents with a
// path are visited by the navigation system's update; the others cost nothing per frame.
class NavMeshAgent : public Component {
public:
    float Speed = 3.5f;
    // Turn the object (about +Y only) to face the direction of travel.
    bool UpdateRotation = true;
    // Holds the agent where it is without dropping its path.
    bool IsStopped = false;

    NavMeshAgent() = default;
    ~NavMeshAgent() override;

    // Plans a path from the object's position. False, with no path, when the agent is not
    // active and enabled, there is no mesh, or no mesh point is near the start.
    bool SetDestination(const glm::vec3& target);
    // Moves the object to `position` (or the nearest mesh point) and drops the path. False,
    // without moving, when no mesh point is near.
    bool Warp(const glm::vec3& position);
    void ResetPath();

    // A path is being followed (false once arrived).
    bool HasPath() const { return _next < _cornerCount; }
    NavPathStatus PathStatus() const { return HasPath() ? _status : NavPathStatus::Invalid; }
    // Distance left along the path; 0 without one.
    float RemainingDistance() const;
    glm::vec3 Velocity() const { return _velocity; }
    // Where the current or last path ends; the object's position before any.
    glm::vec3 Destination() const;
    std::span<const glm::vec3> RemainingCorners() const;

    void Fields(FieldVisitor& f) override {
        f("Speed", Speed);
        f("UpdateRotation", UpdateRotation);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;

    bool Plan();
    void Replan();
    void Advance(float deltaTime);
    void ClearPath();
    // Tells the system whether the agent has a path to walk, after a change made outside its
    // update.
    void SyncMoving();

    NavigationSystem* _system = nullptr;
    // Order of registration with the system; agents with a path advance in this order.
    std::uint64_t _registration = 0;
    // Its bit is set among the system's agents with a path.
    bool _moving = false;
    std::vector<glm::vec3> _corners; // sized once, reused by every plan
    int _cornerCount = 0;
    int _next = 0;
    bool _truncated = false;
    bool _hasTarget = false;
    bool _hasDestination = false;
    NavPathStatus _status = NavPathStatus::Invalid;
    glm::vec3 _target{0.0f};      // what was asked for
    glm::vec3 _destination{0.0f}; // where the path ends
    glm::vec3 _velocity{0.0f};
};

} // namespace Platform
