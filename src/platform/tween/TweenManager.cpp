/*
 * Plays tweens and sequences out of one pool of slots, each addressed by an index plus a
 * generation that changes on release. Handle calls look their slot up through Find and do nothing
 * when it is stale. Update advances the clock of each top-level entry and passes it to Goto, which
 * captures the start value once, eases, writes, and recurses into the steps of a sequence.
 * Callbacks can add or kill tweens in the middle of this, so the code works with indices and
 * copied handles and checks the root again after a callback. Entries leave the running list only
 * at the end of Update.
 */
#include "platform/tween/TweenManager.h"

#include "platform/engine/Guard.h"
#include "platform/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace Platform {

namespace {

// Frame times are floats; summing them must not miss an end by a rounding error.
constexpr double Epsilon = 1e-5;
// Only a reservation: Allocate grows the pool beyond it on demand.
constexpr std::size_t InitialSlots = 256;

// X, Y and Z become 0, 1 and 2, which index both a glm::vec3 and the axis names in Describe.
int AxisIndex(Axis axis) {
    return static_cast<int>(axis);
}

void Invoke(std::function<void()>& callback) {
    if (callback) {
        Detail::Guarded([&] { callback(); });
    }
}

} // namespace

// ---- Tween handle -------------------------------------------------------------------------

bool Tween::IsActive() const {
    return _manager != nullptr && _manager->Find(*this) != nullptr;
}

bool Tween::IsNested() const {
    const auto* slot = _manager != nullptr ? _manager->Find(*this) : nullptr;
    return slot != nullptr && slot->state == TweenManager::SlotState::Nested;
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (auto* slot = _manager != nullptr ? _manager->Find(*this) : nullptr) {
        if (slot->property == TweenManager::Property::Sequence) {
            Log::Warning("a sequence plays its steps with their own easings; SetEase ignored");
            return *this;
        }
        // Unset is resolved here, at the time of the call, so a later SetDefaultEase does not
        // change tweens that already exist.
        slot->ease = ease == Ease::Unset ? _manager->DefaultEase() : ease;
        slot->overshoot = overshoot;
    }
    return *this;
}

Tween& Tween::SetEase(std::string_view name, float overshoot) {
    // The name "Unset" is accepted as well and selects the manager's default easing.
    if (auto ease = EaseFromName(name)) {
        return SetEase(*ease, overshoot);
    }
    Log::Warning("unknown easing \"" + std::string(name) + "\"");
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* slot = _manager != nullptr ? _manager->Find(*this) : nullptr) {
        // AddStep has already counted the delay into the sequence's length and into the starts of
        // later steps, so changing it now would leave those out of date.
        if (slot->state == TweenManager::SlotState::Nested) {
            Log::Warning("the delay of a tween inside a sequence cannot change");
            return *this;
        }
        // With 0.0 as the first argument, std::max turns NaN into 0 as well as negative values.
        slot->delay = std::max(0.0, static_cast<double>(seconds));
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* slot = _manager != nullptr ? _manager->Find(*this) : nullptr) {
        slot->onComplete = std::move(callback);
    }
    return *this;
}

// Replaces the key, so Kill no longer finds a transform tween by its transform. The transform's
// own lifetime is still watched through transformLife.
Tween& Tween::SetTarget(Component& target) {
    if (auto* slot = _manager != nullptr ? _manager->Find(*this) : nullptr) {
        slot->key = &target;
        slot->life = target.LifeToken();
        slot->watched = true;
    }
    return *this;
}

// A bare key serves only for lookup. It also drops an earlier component watch, so the tween no
// longer stops when that component is deleted.
Tween& Tween::SetTarget(const void* key) {
    if (auto* slot = _manager != nullptr ? _manager->Find(*this) : nullptr) {
        slot->key = key;
        slot->watched = false;
        slot->life.reset();
    }
    return *this;
}

void Tween::Kill(bool complete) {
    auto* slot = _manager != nullptr ? _manager->Find(*this) : nullptr;
    if (slot == nullptr) {
        return;
    }
    // A sequence refers to its steps by bare index, without a generation. Releasing a step on its
    // own would let the sequence play whatever tween reuses that slot.
    if (slot->state == TweenManager::SlotState::Nested) {
        Log::Warning("a tween inside a sequence is killed with its sequence");
        return;
    }
    _manager->KillHandle({_index, _generation}, complete);
}

float Tween::Duration() const {
    const auto* slot = _manager != nullptr ? _manager->Find(*this) : nullptr;
    return slot != nullptr ? static_cast<float>(slot->duration) : 0.0f;
}

float Tween::Elapsed() const {
    const auto* slot = _manager != nullptr ? _manager->Find(*this) : nullptr;
    return slot != nullptr ? static_cast<float>(slot->elapsed) : 0.0f;
}

std::string Tween::Describe() const {
    const auto* slot = _manager != nullptr ? _manager->Find(*this) : nullptr;
    return slot != nullptr ? _manager->Describe(*slot) : std::string("Tween (finished)");
}

// ---- Sequence handle ----------------------------------------------------------------------

Sequence& Sequence::Append(Tween tween) {
    if (_manager != nullptr) {
        _manager->AddStep(*this, tween, false);
    }
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (_manager != nullptr) {
        _manager->AddStep(*this, tween, true);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (_manager != nullptr) {
        _manager->AddPause(*this, seconds, nullptr);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (_manager != nullptr) {
        // The non-null pointer is what makes AddPause record a callback instead of an interval,
        // even when the function itself is empty.
        _manager->AddPause(*this, 0.0f, &callback);
    }
    return *this;
}

std::size_t Sequence::StepCount() const {
    const auto* seq = _manager != nullptr ? _manager->Find(*this) : nullptr;
    return seq != nullptr ? seq->items.size() : 0;
}

// ---- Manager ------------------------------------------------------------------------------

TweenManager::TweenManager() {
    _slots.reserve(InitialSlots);
    _free.reserve(InitialSlots);
    _running.reserve(InitialSlots);
}

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Current() {
    return Engine::Current().System<TweenManager>();
}

void TweenManager::SetDefaultEase(Ease ease) {
    _defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease;
}

// Takes the most recently freed slot, or grows the pool, and puts the new entry on the running
// list. A reused slot still holds old values, so the fields are reset one by one; get, set and
// onComplete are missing here because Release has already cleared them. Growing the pool
// invalidates references and pointers to slots.
TweenManager::Handle TweenManager::Allocate() {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[index];
    slot.state = SlotState::Running;
    slot.property = Property::Custom;
    slot.axis = Axis::X;
    slot.components = 3;
    slot.transform = nullptr;
    slot.transformLife.reset();
    slot.key = nullptr;
    slot.life.reset();
    slot.watched = false;
    slot.from = glm::vec3(0.0f);
    slot.to = glm::vec3(0.0f);
    slot.duration = 0.0;
    slot.delay = 0.0;
    slot.elapsed = 0.0;
    slot.ease = _defaultEase;
    slot.overshoot = DefaultOvershoot;
    slot.started = false;
    slot.completed = false;
    slot.createdFrame = Time::FrameCount();
    slot.items.clear();
    slot.lastStart = 0.0;
    _running.push_back({index, slot.generation});
    return {index, slot.generation};
}

// Frees a slot and, through its child items, everything nested below it, without firing a
// completion. Raising the generation makes every outstanding handle to the slot stale at once.
void TweenManager::Release(std::uint32_t index) {
    Slot& slot = _slots[index];
    // A second release of the same index must stop here, or the index would be listed twice in
    // _free and handed to two tweens.
    if (slot.state == SlotState::Free) {
        return;
    }
    slot.state = SlotState::Free;
    ++slot.generation;
    for (const Item& item : slot.items) {
        if (item.kind == ItemKind::Child) {
            Release(item.child);
        }
    }
    // Functions and items of a slot go when it is released: they may hold on to resources.
    Slot& again = _slots[index];
    // clear() keeps the vector's capacity, so a later sequence in this slot can reuse it.
    again.items.clear();
    again.get = nullptr;
    again.set = nullptr;
    again.onComplete = nullptr;
    again.life.reset();
    again.transformLife.reset();
    again.transform = nullptr;
    _free.push_back(index);
}

// Finds running and nested slots alike. The pointer is good only until the pool grows, so do not
// keep it across Allocate or a user callback.
TweenManager::Slot* TweenManager::Find(const Tween& handle) {
    if (handle._manager != this || handle._index >= _slots.size()) {
        return nullptr;
    }
    Slot& slot = _slots[handle._index];
    return slot.state != SlotState::Free && slot.generation == handle._generation ? &slot : nullptr;
}

const TweenManager::Slot* TweenManager::Find(const Tween& handle) const {
    return const_cast<TweenManager*>(this)->Find(handle);
}

bool TweenManager::Alive(Handle handle) const {
    return handle.index < _slots.size() && _slots[handle.index].generation == handle.generation &&
           _slots[handle.index].state != SlotState::Free;
}

Tween TweenManager::AddTransform(Transform& transform, Property property, Axis axis, const glm::vec3& to,
                                 float duration) {
    const Handle h = Allocate();
    Slot& slot = _slots[h.index];
    slot.property = property;
    slot.axis = axis;
    // Single-axis tweens keep their one number in x whichever axis they drive; Read and Write
    // translate between x and the real axis.
    slot.components = (property == Property::PositionAxis || property == Property::LocalPositionAxis ||
                       property == Property::LocalScaleAxis)
                          ? 1
                          : 3;
    slot.transform = &transform;
    slot.transformLife = transform.LifeToken();
    // The transform is only the lookup key here. Its lifetime is tracked by transformLife, so
    // `watched` stays false and free for SetTarget.
    slot.key = &transform;
    slot.to = to;
    slot.duration = std::max(0.0, static_cast<double>(duration));
    return Tween(this, h.index, h.generation);
}

Tween TweenManager::AddCustom(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
                              const glm::vec3& to, int components, float duration) {
    const Handle h = Allocate();
    Slot& slot = _slots[h.index];
    slot.property = Property::Custom;
    slot.components = components;
    slot.get = std::move(get);
    slot.set = std::move(set);
    slot.to = to;
    slot.duration = std::max(0.0, static_cast<double>(duration));
    return Tween(this, h.index, h.generation);
}

Tween TweenManager::Move(Transform& transform, const glm::vec3& to, float duration) {
    return AddTransform(transform, Property::Position, Axis::X, to, duration);
}

Tween TweenManager::MoveAxis(Transform& transform, Axis axis, float to, float duration) {
    return AddTransform(transform, Property::PositionAxis, axis, glm::vec3(to, 0.0f, 0.0f), duration);
}

Tween TweenManager::LocalMove(Transform& transform, const glm::vec3& to, float duration) {
    return AddTransform(transform, Property::LocalPosition, Axis::X, to, duration);
}

Tween TweenManager::LocalMoveAxis(Transform& transform, Axis axis, float to, float duration) {
    return AddTransform(transform, Property::LocalPositionAxis, axis, glm::vec3(to, 0.0f, 0.0f), duration);
}

Tween TweenManager::Scale(Transform& transform, const glm::vec3& to, float duration) {
    return AddTransform(transform, Property::LocalScale, Axis::X, to, duration);
}

Tween TweenManager::ScaleAxis(Transform& transform, Axis axis, float to, float duration) {
    return AddTransform(transform, Property::LocalScaleAxis, axis, glm::vec3(to, 0.0f, 0.0f), duration);
}

// A sequence is an ordinary slot with no value of its own. Its duration starts at 0 and grows as
// steps are added, so an empty one completes on its first update.
Sequence TweenManager::CreateSequence() {
    const Handle h = Allocate();
    Slot& slot = _slots[h.index];
    slot.property = Property::Sequence;
    slot.components = 0;
    return Sequence(this, h.index, h.generation);
}

glm::vec3 TweenManager::Read(const Slot& slot) const {
    const int a = AxisIndex(slot.axis);
    switch (slot.property) {
    case Property::Position:
        return slot.transform->Position();
    case Property::PositionAxis:
        return glm::vec3(slot.transform->Position()[a], 0.0f, 0.0f);
    case Property::LocalPosition:
        return slot.transform->LocalPosition();
    case Property::LocalPositionAxis:
        return glm::vec3(slot.transform->LocalPosition()[a], 0.0f, 0.0f);
    case Property::LocalScale:
        return slot.transform->LocalScale();
    case Property::LocalScaleAxis:
        return glm::vec3(slot.transform->LocalScale()[a], 0.0f, 0.0f);
    case Property::Custom:
        return slot.get ? slot.get() : glm::vec3(0.0f);
    case Property::Sequence:
        break;
    }
    return glm::vec3(0.0f);
}

void TweenManager::Write(const Slot& slot, const glm::vec3& value) {
    const int a = AxisIndex(slot.axis);
    switch (slot.property) {
    case Property::Position:
        slot.transform->SetPosition(value);
        break;
    // The other two axes are read afresh on each write, so tweens on X and Y of the same transform
    // can run side by side without undoing each other.
    case Property::PositionAxis: {
        glm::vec3 p = slot.transform->Position();
        p[a] = value.x;
        slot.transform->SetPosition(p);
        break;
    }
    case Property::LocalPosition:
        slot.transform->SetLocalPosition(value);
        break;
    case Property::LocalPositionAxis: {
        glm::vec3 p = slot.transform->LocalPosition();
        p[a] = value.x;
        slot.transform->SetLocalPosition(p);
        break;
    }
    case Property::LocalScale:
        slot.transform->SetLocalScale(value);
        break;
    case Property::LocalScaleAxis: {
        glm::vec3 s = slot.transform->LocalScale();
        s[a] = value.x;
        slot.transform->SetLocalScale(s);
        break;
    }
    case Property::Custom:
        if (slot.set) {
            slot.set(value);
        }
        break;
    case Property::Sequence:
        break;
    }
}

// A transform tween needs its transform, and a tween with a component target needs that too. A
// custom tween with neither counts as alive until it ends or is killed.
bool TweenManager::NodeAlive(const Slot& slot) {
    return (slot.transform == nullptr || !slot.transformLife.expired()) &&
           (!slot.watched || !slot.life.expired());
}

// Checks the whole tree below the slot, so one lost target among the steps ends the entire
// sequence.
bool TweenManager::TargetsAlive(std::uint32_t index) const {
    const Slot& slot = _slots[index];
    if (!NodeAlive(slot)) {
        return false;
    }
    for (const Item& item : slot.items) {
        if (item.kind == ItemKind::Child && !TargetsAlive(item.child)) {
            return false;
        }
    }
    return true;
}

// Plays one node and, for a sequence, its steps. `t` is on the parent's clock, counted from the
// node's start, so the node's own delay comes off first. Infinity is a valid `t`: it stays
// infinite through every subtraction and so drives each node below to its end, which is how
// KillHandle completes a tween.
bool TweenManager::Goto(std::uint32_t index, double t, Handle root) {
    if (_slots[index].completed) {
        return true;
    }
    const double local = t - _slots[index].delay;
    if (local + Epsilon < 0.0) {
        return true; // still waiting for its delay
    }
    if (_slots[index].property == Property::Sequence) {
        _slots[index].started = true;
        // Starts never decrease along the list, so steps begin in the order they were added. Even
        // when one long frame covers several, an earlier step writes its end value before the next
        // one reads its start. The slot is indexed anew each round because a callback may have
        // grown the pool.
        for (std::size_t i = 0; i < _slots[index].items.size(); ++i) {
            Item& item = _slots[index].items[i];
            if (local + Epsilon < item.start) {
                continue;
            }
            if (item.kind == ItemKind::Callback && !item.fired) {
                // Marked and moved out before the call: the callback may kill the sequence, which
                // destroys its items, or complete it, which walks this list again.
                item.fired = true;
                std::function<void()> callback = std::move(item.callback);
                Invoke(callback);
                if (!Alive(root)) {
                    return false;
                }
            } else if (item.kind == ItemKind::Child) {
                // The step receives the time already past its start, so nothing is lost between
                // steps: at 1.25 s, a step starting at 1 s is played at 0.25 s.
                if (!Goto(item.child, local - item.start, root)) {
                    return false;
                }
            }
        }
    } else {
        Slot& slot = _slots[index];
        // Update and KillHandle check targets beforehand, so this catches one that disappears
        // during the same pass, for example through an earlier step's callback.
        if (!NodeAlive(slot)) {
            return true; // the target is gone; never touch it
        }
        // The start value is captured after the delay, not at creation, so changes made to the
        // target while waiting are taken into account.
        if (!slot.started) {
            slot.started = true;
            slot.from = Read(slot);
        }
        // With the tolerance, 0.999995 s already ends a 1 s tween. A zero duration is also done at
        // once, which keeps the division below from dividing by zero.
        const bool done = local + Epsilon >= slot.duration;
        const float p = done ? 1.0f : static_cast<float>(local / slot.duration);
        glm::vec3 value = Read(slot);
        for (int c = 0; c < slot.components; ++c) {
            value[c] = EaseValue(slot.ease, p, slot.from[c], slot.to[c], slot.overshoot);
        }
        Write(slot, value);
    }
    // Looked up again, since a setter or a step's callback may have added tweens and moved the
    // slots.
    Slot& node = _slots[index];
    if (local + Epsilon >= node.duration) {
        // Set before the callback runs, so a Kill with completion from inside it returns early
        // from Goto and does not fire the completion twice.
        node.completed = true;
        std::function<void()> callback = std::move(node.onComplete);
        Invoke(callback);
        return Alive(root);
    }
    return true;
}

void TweenManager::Update() {
    const int frame = Time::FrameCount();
    const double dt = Time::DeltaTime();
    // The count is fixed up front and each handle is copied, because callbacks may append to
    // _running during the loop and move its storage.
    const std::size_t count = _running.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Handle h = _running[i];
        // Covers entries killed earlier in this pass and tweens that have since become steps of a
        // sequence.
        if (!Alive(h) || _slots[h.index].state != SlotState::Running) {
            continue;
        }
        if (_slots[h.index].createdFrame >= frame) {
            continue; // made during this frame: it starts counting with the next one
        }
        if (!TargetsAlive(h.index)) {
            Release(h.index); // its object is gone: stop quietly
            continue;
        }
        _slots[h.index].elapsed += dt;
        // `completed` is read only when Goto returns true. After false the root has been released,
        // and its slot may already belong to a new tween.
        if (Goto(h.index, _slots[h.index].elapsed, h) && _slots[h.index].completed) {
            Release(h.index);
        }
    }
    // Drop finished, killed and nested entries; keep creation order.
    auto stale = [this](const Handle& h) { return !Alive(h) || _slots[h.index].state != SlotState::Running; };
    // Dropping nested entries is final: a step is driven by its sequence from then on and does not
    // return to running.
    _running.erase(std::remove_if(_running.begin(), _running.end(), stale), _running.end());
}

// Completion is skipped when a target is gone; the slot is then just released, with no write and
// no callback.
void TweenManager::KillHandle(Handle handle, bool complete) {
    if (!Alive(handle)) {
        return;
    }
    if (complete && TargetsAlive(handle.index)) {
        // False means a callback has already released the root, so nothing is left to free.
        if (!Goto(handle.index, std::numeric_limits<double>::infinity(), handle)) {
            return;
        }
    }
    if (Alive(handle)) {
        Release(handle.index);
    }
}

// Leaves _running in place and only releases slots, so it can be called from a callback while
// Update is walking the list. Tweens that completions create for the same target lie beyond
// `count` and survive. A null target matches nothing, although untargeted tweens have a null key.
int TweenManager::Kill(const void* target, bool complete) {
    int killed = 0;
    const std::size_t count = _running.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Handle h = _running[i];
        if (Alive(h) && _slots[h.index].state == SlotState::Running && _slots[h.index].key == target &&
            target != nullptr) {
            ++killed;
            KillHandle(h, complete);
        }
    }
    return killed;
}

// Steps are not killed one by one; they go when their sequence is released.
void TweenManager::KillAll(bool complete) {
    const std::size_t count = _running.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Handle h = _running[i];
        if (Alive(h) && _slots[h.index].state == SlotState::Running) {
            KillHandle(h, complete);
        }
    }
}

// The state has to be tested as well as the key, since killed and nested entries stay listed until
// the next Update removes them.
bool TweenManager::IsTweening(const void* target) const {
    return target != nullptr && std::any_of(_running.begin(), _running.end(), [&](const Handle& h) {
               return Alive(h) && _slots[h.index].state == SlotState::Running &&
                      _slots[h.index].key == target;
           });
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(_running.begin(), _running.end(), [&](const Handle& h) {
        return Alive(h) && _slots[h.index].state == SlotState::Running;
    }));
}

TweenManager::Slot* TweenManager::OpenSequence(const Sequence& sequence) {
    Slot* seq = Find(sequence);
    if (seq == nullptr) {
        return nullptr;
    }
    // `started` is set once the delay is over, so a sequence still waiting for its delay accepts
    // steps.
    if (seq->started) {
        Log::Warning("steps cannot be added to a sequence that is already playing");
        return nullptr;
    }
    return seq;
}

void TweenManager::AddStep(const Sequence& sequence, const Tween& tween, bool join) {
    Slot* seq = OpenSequence(sequence);
    if (seq == nullptr) {
        return;
    }
    Slot* child = Find(tween);
    // A started tween has already captured its start value, a nested one already has a parent, and
    // a sequence inside itself would recurse without end. No slot is allocated in this method, so
    // both pointers stay valid.
    if (child == nullptr || child == seq || child->state != SlotState::Running || child->started) {
        Log::Warning("only a tween that has not begun and is in no sequence can join a sequence");
        return;
    }
    // The entry stays in _running for now, but Update skips it by this state.
    child->state = SlotState::Nested;
    Item item;
    item.kind = ItemKind::Child;
    item.child = tween._index;
    // Append starts at the current end, Join at the start of the last step. After appending a 1 s
    // tween, joining a 2 s tween with a 0.5 s delay starts it at 0 and makes the length max(1,
    // 2.5) = 2.5, where the next appended step begins.
    item.start = join ? seq->lastStart : seq->duration;
    seq->lastStart = item.start;
    seq->duration = std::max(seq->duration, item.start + TotalLength(*child));
    seq->items.push_back(std::move(item));
}

// Adds an interval, or a callback when the pointer is set. A callback takes no time, so after 2 s
// of steps it fires at 2 s, ahead of a step appended next, which shares that start but comes later
// in the list.
void TweenManager::AddPause(const Sequence& sequence, float seconds, std::function<void()>* callback) {
    Slot* seq = OpenSequence(sequence);
    if (seq == nullptr) {
        return;
    }
    Item item;
    item.kind = callback != nullptr ? ItemKind::Callback : ItemKind::Interval;
    item.start = seq->duration;
    if (callback != nullptr) {
        item.callback = std::move(*callback);
    }
    // A tween joined after a pause therefore runs alongside the pause, not after it.
    seq->lastStart = item.start;
    seq->duration += std::max(0.0, static_cast<double>(seconds));
    seq->items.push_back(std::move(item));
}

// Builds the text in a fixed buffer, where snprintf cuts off anything too long. Moving Y to 3 in
// half a second reads "Tween Position.y to 3 over 0.5 s, OutQuad".
std::string TweenManager::Describe(const Slot& slot) const {
    char text[160];
    if (slot.property == Property::Sequence) {
        std::snprintf(text, sizeof text, "Sequence of %zu steps over %.3g s", slot.items.size(),
                      slot.duration);
        return text;
    }
    // Indexed by Property, so the order must follow that enum. Sequence, the last enumerator,
    // needs no name because it has returned above.
    static constexpr const char* Names[] = {"Position",   "Position",   "LocalPosition", "LocalPosition",
                                            "LocalScale", "LocalScale", "Value"};
    static constexpr const char* Axes[] = {".x", ".y", ".z"};
    const bool single = slot.components == 1;
    const char* axis = single && slot.property != Property::Custom ? Axes[AxisIndex(slot.axis)] : "";
    const std::string_view ease = EaseName(slot.ease);
    if (single) {
        // The easing name is a string_view, which need not end in a null character, so its length
        // is passed along with `%.*s`.
        std::snprintf(text, sizeof text, "Tween %s%s to %g over %.3g s, %.*s",
                      Names[static_cast<int>(slot.property)], axis, static_cast<double>(slot.to.x),
                      slot.duration, static_cast<int>(ease.size()), ease.data());
    } else {
        std::snprintf(text, sizeof text, "Tween %s to (%g, %g, %g) over %.3g s, %.*s",
                      Names[static_cast<int>(slot.property)], static_cast<double>(slot.to.x),
                      static_cast<double>(slot.to.y), static_cast<double>(slot.to.z), slot.duration,
                      static_cast<int>(ease.size()), ease.data());
    }
    return text;
}

} // namespace Platform
