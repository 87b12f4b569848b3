/*
 * Runs lists of steps, waits and calls, on behalf of components. Start copies nothing out of the
 * step list but moves it into a reusable slot and runs it up to the first wait; Update then counts
 * time and resumes the routines whose wait is over. A slot's number and generation form the
 * handle, so a handle to a finished routine does not match the slot's next user. Release frees a
 * slot at once, while its entry in _running stays until Update sweeps it.
 */
#include "platform/routine/RoutineRunner.h"

#include "platform/engine/Guard.h"
#include "platform/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace Platform {

namespace {
// Frame times are floats; a sum of them must not miss a wait's end by a rounding error.
constexpr double Epsilon = 1e-5;
constexpr std::size_t InitialSlots = 64;
} // namespace

// The inline array fills before _more is used, so reading the array and then _more gives the steps
// in the order they were added.
void RoutineSteps::Push(Step step) {
    if (_inlineCount < InlineSteps) {
        _inline[_inlineCount++] = std::move(step);
    } else {
        _more.push_back(std::move(step));
    }
}

RoutineSteps& RoutineSteps::Wait(float seconds) {
    Push({std::max(0.0f, seconds), nullptr});
    return *this;
}

RoutineSteps& RoutineSteps::Call(std::function<void()> callback) {
    // An empty callback must not become a step: Run takes a step without a call for a wait.
    if (callback) {
        Push({0.0f, std::move(callback)});
    }
    return *this;
}

bool Routine::IsRunning() const {
    return _runner != nullptr && _runner->IsRunning(*this);
}

void Routine::Stop() {
    if (_runner != nullptr) {
        _runner->Stop(*this);
    }
}

RoutineRunner::RoutineRunner() {
    _slots.reserve(InitialSlots);
    _free.reserve(InitialSlots);
    _running.reserve(InitialSlots);
}

RoutineRunner::~RoutineRunner() = default;

RoutineRunner& RoutineRunner::Current() {
    return Engine::Current().System<RoutineRunner>();
}

// If slot 3 is released at generation 0, it moves to generation 1, and the old handle {3, 0} stays
// dead even when the slot is used again.
bool RoutineRunner::Alive(Handle handle) const {
    return handle.index < _slots.size() && _slots[handle.index].used &&
           _slots[handle.index].generation == handle.generation;
}

bool RoutineRunner::OwnerAlive(const Slot& slot) const {
    // The life token is tested first because owner is a plain pointer that dangles once the
    // component is gone.
    return !slot.life.expired() && slot.owner->IsActiveAndEnabled();
}

// Calls placed before the first wait run before this returns, so a list without waits is already
// finished when the caller gets its Routine. A refused start gives a Routine that is not running.
Routine RoutineRunner::Start(Component& owner, RoutineSteps steps) {
    if (!owner.gameObject().IsLive() || !owner.IsActiveAndEnabled()) {
        Log::Warning("a routine cannot start on " + owner.gameObject().Path() +
                     ": the component is not active and enabled");
        return {};
    }
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[index];
    slot.used = true;
    slot.owner = &owner;
    slot.life = owner.LifeToken();
    // Moved into the slot's own list, which keeps its capacity from routine to routine.
    slot.steps.clear();
    slot.steps.reserve(steps.Count());
    for (std::size_t i = 0; i < steps._inlineCount; ++i) {
        slot.steps.push_back(std::move(steps._inline[i]));
    }
    for (RoutineSteps::Step& step : steps._more) {
        slot.steps.push_back(std::move(step));
    }
    slot.next = 0;
    slot.waitFor = 0.0;
    slot.waited = 0.0;
    slot.waitFrame = Time::FrameCount();
    const Handle handle{index, slot.generation};
    _running.push_back(handle);
    Run(handle);
    return Routine(this, handle.index, handle.generation);
}

Routine RoutineRunner::Start(Component& owner, float seconds, std::function<void()> then) {
    RoutineSteps steps;
    steps.Wait(seconds).Call(std::move(then));
    return Start(owner, std::move(steps));
}

void RoutineRunner::Run(Handle handle) {
    while (Alive(handle)) {
        // Fetched anew on each turn: a call can start routines, and a growing _slots may move its
        // elements.
        Slot& slot = _slots[handle.index];
        if (slot.next >= slot.steps.size()) {
            Release(handle.index);
            return;
        }
        // next moves on before the step is handled, so after a wait the routine resumes at the
        // step behind it.
        RoutineSteps::Step& step = slot.steps[slot.next++];
        if (!step.call) {
            slot.waitFor = step.wait;
            slot.waited = 0.0;
            slot.waitFrame = Time::FrameCount();
            return;
        }
        // Taken out first: the call may stop this routine or start others.
        std::function<void()> call = std::move(step.call);
        Detail::Guarded([&] { call(); });
    }
}

void RoutineRunner::Release(std::uint32_t index) {
    Slot& slot = _slots[index];
    if (!slot.used) {
        return;
    }
    slot.used = false;
    // Makes all handles to the ended routine stale before the slot can be given out again.
    ++slot.generation;
    slot.owner = nullptr;
    slot.life.reset();
    slot.steps.clear();
    _free.push_back(index);
}

void RoutineRunner::Update() {
    const int frame = Time::FrameCount();
    const double dt = Time::DeltaTime();
    // Fixed before the loop, so routines started by a call are left for the next update. Indexing
    // also holds up when such a start makes _running grow.
    const std::size_t count = _running.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Handle h = _running[i];
        if (!Alive(h)) {
            continue;
        }
        Slot& slot = _slots[h.index];
        // A disabled owner ends its routine for good; enabling it again does not resume it.
        if (!OwnerAlive(slot)) {
            Release(h.index);
            continue;
        }
        if (slot.waitFrame >= frame) {
            continue; // the wait began during this frame
        }
        // A wait of 0.5 begun in frame 10 with steps of 0.3 reaches 0.3 in frame 11 and 0.6 in
        // frame 12, where it ends. The extra 0.1 is dropped, as the next wait counts from zero. A
        // wait of 0 also lasts until a later frame.
        slot.waited += dt;
        if (slot.waited + Epsilon >= slot.waitFor) {
            Run(h);
        }
    }
    // Swept only after the loop, because erasing earlier would shift the entries still to be
    // visited.
    _running.erase(
        std::remove_if(_running.begin(), _running.end(), [this](const Handle& h) { return !Alive(h); }),
        _running.end());
}

void RoutineRunner::Stop(const Routine& routine) {
    // A stale handle or one from another runner does nothing. A routine may stop itself from its
    // own call: Run then finds the handle dead and leaves.
    if (routine._runner == this && Alive({routine._index, routine._generation})) {
        Release(routine._index);
    }
}

int RoutineRunner::StopAll(const Component& owner) {
    int stopped = 0;
    for (const Handle& h : _running) {
        // The token check matters because a new component can have the address of a destroyed one,
        // whose routines may still be waiting for the sweep.
        if (Alive(h) && _slots[h.index].owner == &owner && !_slots[h.index].life.expired()) {
            Release(h.index);
            ++stopped;
        }
    }
    return stopped;
}

bool RoutineRunner::IsRunning(const Routine& routine) const {
    return routine._runner == this && Alive({routine._index, routine._generation});
}

std::size_t RoutineRunner::RunningCount() const {
    // Ended routines can still be listed until the next update, so the size of _running would
    // count too many.
    return static_cast<std::size_t>(
        std::count_if(_running.begin(), _running.end(), [this](const Handle& h) { return Alive(h); }));
}

} // namespace Platform
