/*
 * Plans a path into a reused corner buffer and walks it with a distance budget per frame. Plan
 * fills the corners and their count, Advance moves `_next` through them, and the path is over once
 * `_next` reaches the count. The requested target is kept apart from the end the mesh found, so
 * planning again starts from the request. SetDestination, ResetPath and Replan end with
 * SyncMoving, because the system picks the agents to advance by a bit of its own.
 */
#include "platform/nav/NavMeshAgent.h"

#include "platform/engine/Engine.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/scene/Transform.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace Platform {

NavMeshAgent::~NavMeshAgent() {
    if (_system != nullptr) {
        _system->Unregister(*this);
    }
}

void NavMeshAgent::OnEnable() {
    _system = &Engine::Current().System<NavigationSystem>();
    _system->Register(*this);
}

void NavMeshAgent::OnDisable() {
    ClearPath();
    _hasTarget = false;
    // Unregistering also clears its bit among the agents with a path.
    if (_system != nullptr) {
        _system->Unregister(*this);
        _system = nullptr;
    }
}

void NavMeshAgent::SyncMoving() {
    if (_system != nullptr) {
        _system->SetMoving(*this, HasPath());
    }
}

void NavMeshAgent::ClearPath() {
    _cornerCount = 0;
    _next = 0;
    _truncated = false;
    _velocity = glm::vec3(0.0f);
}

void NavMeshAgent::ResetPath() {
    ClearPath();
    _hasTarget = false;
    SyncMoving();
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    // A refused request also drops the path in progress, so false leaves the agent without one.
    if (_system == nullptr || !IsActiveAndEnabled()) {
        ResetPath();
        return false;
    }
    _target = target;
    _hasTarget = true;
    const bool planned = Plan();
    SyncMoving();
    return planned;
}

bool NavMeshAgent::Plan() {
    ClearPath();
    if (_system == nullptr || !_system->HasMesh()) {
        _hasTarget = false;
        return false;
    }
    NavMesh& mesh = _system->Mesh();
    const std::size_t capacity = static_cast<std::size_t>(mesh.Settings().MaxCorners);
    // FindPath gets this buffer to fill, so its size follows the current mesh; a rebuild with
    // other settings can change it.
    if (_corners.size() != capacity) {
        _corners.resize(capacity);
    }
    const NavPath path = mesh.FindPath(transform().Position(), _target, _corners);
    if (path.Status == NavPathStatus::Invalid) {
        _hasTarget = false;
        return false;
    }
    _cornerCount = path.CornerCount;
    _truncated = path.Truncated;
    _status = path.Status;
    _destination = path.End;
    _hasDestination = true;
    return true;
}

void NavMeshAgent::Replan() {
    // An agent that has arrived keeps its target but has neither corners left nor a cut path, so a
    // mesh change doesn't set it walking again.
    if (_hasTarget && (HasPath() || _truncated)) {
        Plan();
        SyncMoving();
    }
}

void NavMeshAgent::Advance(float deltaTime) {
    if (!HasPath() || IsStopped || !(Speed > 0.0f) || !(deltaTime > 0.0f)) {
        _velocity = glm::vec3(0.0f);
        return;
    }
    Transform& t = transform();
    const glm::vec3 start = t.Position();
    glm::vec3 position = start;
    glm::vec3 heading(0.0f);
    // With Speed 3.5 and a frame of 0.1 s the budget is 0.35: a corner 0.2 away is taken and 0.15
    // is left for the next leg.
    float budget = Speed * deltaTime;
    while (_next < _cornerCount) {
        const glm::vec3 corner = _corners[static_cast<std::size_t>(_next)];
        const glm::vec3 toCorner = corner - position;
        const float distance = glm::length(toCorner);
        if (distance > 1e-6f) {
            heading = toCorner;
        }
        if (distance <= budget) {
            // Corners are taken exactly, so the last one lands on the destination.
            position = corner;
            budget -= distance;
            ++_next;
            continue;
        }
        position += toCorner * (budget / distance);
        break;
    }
    if (UpdateRotation && heading.x * heading.x + heading.z * heading.z > 1e-12f) {
        t.SetPositionAndRotation(
            position, glm::angleAxis(std::atan2(heading.x, heading.z), glm::vec3(0.0f, 1.0f, 0.0f)));
    } else {
        t.SetPosition(position);
    }
    _velocity = (position - start) / deltaTime;
    if (!HasPath() && !_truncated) {
        _velocity = glm::vec3(0.0f); // arrived
    }
    if (!HasPath() && _truncated) {
        // The path was cut short: go on from here, unless planning again gets no farther.
        const glm::vec3 velocity = _velocity;
        // Plan zeroes the velocity, hence the copy, and starts from the object's position, so that
        // had to be set first. The count test guards the index when planning failed. Where there
        // is no progress, ClearPath also drops the truncated mark, so Replan leaves the agent
        // alone.
        Plan();
        _velocity = velocity;
        if (_cornerCount < 2 ||
            glm::distance(_corners[static_cast<std::size_t>(_cornerCount - 1)], position) < 1e-4f) {
            ClearPath();
        }
    }
}

float NavMeshAgent::RemainingDistance() const {
    if (!HasPath()) {
        return 0.0f;
    }
    glm::vec3 from = transform().Position();
    float total = 0.0f;
    for (int i = _next; i < _cornerCount; ++i) {
        const glm::vec3 corner = _corners[static_cast<std::size_t>(i)];
        total += glm::distance(from, corner);
        from = corner;
    }
    // The gap between the last corner and the known end is counted as a straight line: from x = 0
    // with corners at 3 and 5 and the end at 9, the result is 9.
    if (_truncated) {
        total += glm::distance(from, _destination);
    }
    return total;
}

glm::vec3 NavMeshAgent::Destination() const {
    return _hasDestination ? _destination : transform().Position();
}

std::span<const glm::vec3> NavMeshAgent::RemainingCorners() const {
    if (!HasPath()) {
        return {};
    }
    return std::span<const glm::vec3>(_corners.data() + _next,
                                      static_cast<std::size_t>(_cornerCount - _next));
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    // Comes first, so a warp that fails has dropped the path too.
    ResetPath();
    if (_system == nullptr || !_system->HasMesh()) {
        return false;
    }
    const auto placed = _system->Mesh().Place(position);
    if (!placed) {
        return false;
    }
    transform().SetPosition(*placed);
    return true;
}

} // namespace Platform
