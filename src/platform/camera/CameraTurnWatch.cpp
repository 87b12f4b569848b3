#include "platform/camera/CameraTurnWatch.h"

#include "platform/camera/Camera.h"
#include "platform/scene/Transform.h"

#include <glm/geometric.hpp>
#include <utility>

namespace Platform {

void CameraTurnWatch::Ticket::Leave() {
    if (_watch != nullptr) {
        _watch->Remove(*this);
    }
}

CameraTurnWatch::~CameraTurnWatch() {
    for (const Entry& e : _sleepers) {
        e.ticket->_watch = nullptr;
    }
}

CameraTurnWatch& CameraTurnWatch::Current() {
    return Engine::Current().System<CameraTurnWatch>();
}

namespace {

// The world rotation from the local ones, as the transform would compute it (the same products in
// the same order), without making the rest of its world pose: the camera's moves every frame, and
// only its turn matters here.
glm::quat WorldRotation(const Transform& t) {
    const Transform* parent = t.Parent();
    return parent != nullptr ? WorldRotation(*parent) * t.LocalRotation() : t.LocalRotation();
}

} // namespace

bool CameraTurnWatch::Same(const glm::quat& a, const glm::quat& b) {
    const glm::vec4 va(a.x, a.y, a.z, a.w);
    const glm::vec4 vb(b.x, b.y, b.z, b.w);
    // q and -q are the same rotation.
    const glm::vec4 d = glm::dot(va, vb) < 0.0f ? va + vb : va - vb;
    return glm::dot(d, d) <= SameRotation * SameRotation;
}

void CameraTurnWatch::SleepUntilTurned(Ticket& ticket, Wake wake, const Camera* camera,
                                       const glm::quat& seen) {
    if ((camera != nullptr) != _camera || (camera != nullptr && !Same(seen, _rotation))) {
        _stale = true;
    }
    if (ticket._watch == this) {
        _sleepers[ticket._slot].wake = wake;
        return;
    }
    ticket.Leave();
    ticket._watch = this;
    ticket._slot = _sleepers.size();
    _sleepers.push_back(Entry{&ticket, wake});
}

void CameraTurnWatch::Remove(Ticket& ticket) {
    const std::size_t slot = ticket._slot;
    if (slot + 1 != _sleepers.size()) {
        _sleepers[slot] = _sleepers.back();
        _sleepers[slot].ticket->_slot = slot;
    }
    _sleepers.pop_back();
    ticket._watch = nullptr;
    ticket._slot = 0;
}

void CameraTurnWatch::PreUpdate() {
    if (_registry == nullptr) {
        _registry = Engine::Current().FindSystem<CameraRegistry>();
    }
    const Camera* main = _registry != nullptr ? _registry->Main() : nullptr;
    bool turned = _stale || (main != nullptr) != _camera;
    if (main != nullptr) {
        const glm::quat rotation = WorldRotation(main->transform());
        // Kept until it is left behind by more than the tolerance, so that a slow turn adds up.
        if (turned || !Same(rotation, _rotation)) {
            _rotation = rotation;
            turned = true;
        }
    }
    _camera = main != nullptr;
    _stale = false;
    if (!turned || _sleepers.empty()) {
        return;
    }
    // Everyone leaves before anyone is woken, so a wake callback may sleep again or leave.
    std::swap(_sleepers, _waking);
    for (const Entry& e : _waking) {
        e.ticket->_watch = nullptr;
        e.ticket->_slot = 0;
    }
    for (const Entry& e : _waking) {
        e.wake.call(e.wake.object);
    }
    _waking.clear();
}

} // namespace Platform
