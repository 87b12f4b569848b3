#pragma once

#include "platform/engine/Engine.h"

#include <cstddef>
#include <vector>

#include <glm/gtc/quaternion.hpp>

namespace Platform {

class Camera;
class CameraRegistry;

// Components that depend only on how the main camera is turned (bars kept parallel to the view)
// sleep here while it holds still. Once a frame, before the components' Update, the watch looks
// at the main camera: when its world rotation differs from the one seen before (it turned, a
// camera turned otherwise became main, or there is a main camera where there was none),
// every sleeper is woken at once and the list is emptied. A camera that only moves wakes nobody.
class CameraTurnWatch final : public EngineSystem {
public:
    // A sleeper's place in the watch. The sleeper holds it; it leaves the watch when it goes, in
    // constant time, and the watch lets go of it when the watch goes first.
    class Ticket {
    public:
        Ticket() = default;
        ~Ticket() { Leave(); }
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;

        bool Asleep() const { return _watch != nullptr; }
        // Leaves the watch without being woken.
        void Leave();

    private:
        friend class CameraTurnWatch;
        CameraTurnWatch* _watch = nullptr;
        std::size_t _slot = 0;
    };

    // Rotations closer than this (as quaternions, either sign) count as the same: the rig's
    // blend toward a settled angle may wobble in the last bits, and that is no turn.
    static constexpr float SameRotation = 1e-5f;

    CameraTurnWatch() = default;
    ~CameraTurnWatch() override;
    CameraTurnWatch(const CameraTurnWatch&) = delete;
    CameraTurnWatch& operator=(const CameraTurnWatch&) = delete;

    // The watch of the running engine, made on first use.
    static CameraTurnWatch& Current();

    // Sleeps until the main camera turns; `wake` is called then, once. `camera` and `seen` are
    // the main camera and its world rotation that the sleeper settled for (null: there was no
    // camera). A sleeper that settled for something else than the watch saw last is woken at the
    // next look. A ticket that sleeps already keeps its place and takes the new callback.
    // `Method` is a method of `object` without arguments; the object must outlive its ticket.
    template <auto Method, class T>
    void Sleep(Ticket& ticket, T* object, const Camera* camera, const glm::quat& seen) {
        SleepUntilTurned(ticket, Wake{object, [](void* o) { (static_cast<T*>(o)->*Method)(); }}, camera,
                         seen);
    }

    std::size_t Sleepers() const { return _sleepers.size(); }

    int Priority() const override { return 50; }
    void PreUpdate() override;

    static bool Same(const glm::quat& a, const glm::quat& b);

private:
    struct Wake {
        void* object;
        void (*call)(void*);
    };
    struct Entry {
        Ticket* ticket;
        Wake wake;
    };

    void SleepUntilTurned(Ticket& ticket, Wake wake, const Camera* camera, const glm::quat& seen);
    void Remove(Ticket& ticket);

    std::vector<Entry> _sleepers;
    // The sleepers being woken; kept with its capacity so that waking allocates nothing.
    std::vector<Entry> _waking;
    // Found on the first look that has one; it lives as long as the engine.
    const CameraRegistry* _registry = nullptr;
    // What the last look saw: whether there was a main camera, and its world rotation.
    bool _camera = false;
    glm::quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // A sleeper settled for another camera or rotation than the last look saw.
    bool _stale = false;
};

} // namespace Platform
