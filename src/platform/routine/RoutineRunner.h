#pragma once

#include "platform/engine/Engine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Platform {

class Component;
class RoutineRunner;

// What a routine does, in order: wait some seconds of frame time, call something, wait again ...
//   RoutineSteps().Call(launch).Wait(0.1f).Call(next).Wait(0.1f)
class RoutineSteps {
public:
    // Waits this many seconds of scaled frame time; 0 waits for the next frame.
    RoutineSteps& Wait(float seconds);
    RoutineSteps& Call(std::function<void()> callback);

    std::size_t Count() const { return _inlineCount + _more.size(); }
    bool Empty() const { return Count() == 0; }

private:
    friend class RoutineRunner;
    struct Step {
        float wait = 0.0f;
        std::function<void()> call; // empty: a wait
    };
    void Push(Step step);
    // The first steps are held in place, so composing a short routine allocates nothing.
    static constexpr std::size_t InlineSteps = 4;
    std::array<Step, InlineSteps> _inline;
    std::size_t _inlineCount = 0;
    std::vector<Step> _more;
};

// A handle to a running routine; stale once it has finished or was stopped. Handles must not
// outlive the engine.
class Routine {
public:
    Routine() = default;
    bool IsRunning() const;
    void Stop();
    friend bool operator==(const Routine&, const Routine&) = default;

private:
    friend class RoutineRunner;
    Routine(RoutineRunner* runner, std::uint32_t index, std::uint32_t generation)
        : _runner(runner), _index(index), _generation(generation) {}

    RoutineRunner* _runner = nullptr;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

// Runs the routines of the engine after the components' Update, before the tweens. A routine
// belongs to a component: it stops for good when that component is found disabled, inactive or
// deleted. A wait started during a frame counts the frames after it: a routine that waits 2 s
// continues in the first frame by whose end 2 s of scaled frame time have passed.
class RoutineRunner final : public EngineSystem {
public:
    RoutineRunner();
    ~RoutineRunner() override;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // The runner of the running engine.
    static RoutineRunner& Current();

    int Priority() const override { return 100; }
    void Update() override;

    // Runs the steps up to the first wait at once, the rest in later frames. An owner that is
    // not active and enabled cannot start a routine (logged); the handle is then stale.
    Routine Start(Component& owner, RoutineSteps steps);
    // Waits `seconds`, then calls `then`.
    Routine Start(Component& owner, float seconds, std::function<void()> then);

    void Stop(const Routine& routine);
    // Stops every routine of the owner; returns how many.
    int StopAll(const Component& owner);
    bool IsRunning(const Routine& routine) const;
    std::size_t RunningCount() const;

private:
    struct Handle {
        std::uint32_t index;
        std::uint32_t generation;
    };
    struct Slot {
        std::uint32_t generation = 1;
        bool used = false;
        Component* owner = nullptr;
        std::weak_ptr<const void> life;
        std::vector<RoutineSteps::Step> steps;
        std::size_t next = 0;
        double waitFor = 0.0;
        double waited = 0.0;
        int waitFrame = 0;
    };

    bool Alive(Handle handle) const;
    bool OwnerAlive(const Slot& slot) const;
    // Runs steps until the next wait or the end.
    void Run(Handle handle);
    void Release(std::uint32_t index);

    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
    std::vector<Handle> _running; // start order; stale entries dropped each frame
};

} // namespace Platform
