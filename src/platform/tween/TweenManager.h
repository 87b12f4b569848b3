#pragma once

#include "platform/engine/Engine.h"
#include "platform/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace Platform {

class Component;
class Transform;
class TweenManager;

enum class Axis { X, Y, Z };

// A handle to a tween or a sequence owned by the tween manager. Copying it copies the handle.
// Once the tween has completed or been killed the handle is stale: IsActive() is false and every
// other call does nothing. Handles must not outlive the engine.
class Tween {
public:
    Tween() = default;

    // Running, waiting for its delay, or waiting for its turn in a sequence.
    bool IsActive() const;
    // Part of a sequence: it runs on the sequence's clock and is killed with it.
    bool IsNested() const;

    // `overshoot` only matters to the back curves. Unset selects the manager's default easing.
    Tween& SetEase(Ease ease, float overshoot = DefaultOvershoot);
    // By name ("OutQuad"); an unknown name is logged and leaves the easing as it was.
    Tween& SetEase(std::string_view name, float overshoot = DefaultOvershoot);
    // Seconds to wait before the tween begins. Not for a tween already in a sequence.
    Tween& SetDelay(float seconds);
    // Called once, when the tween reaches its end (also when it is killed with completion).
    Tween& OnComplete(std::function<void()> callback);
    // What Kill(target) finds this tween by. A component target is also watched: when it is
    // deleted the tween stops quietly. Transform tweens have their transform as target already.
    Tween& SetTarget(Component& target);
    Tween& SetTarget(const void* key);

    // Stops the tween where it stands, or with `complete` jumps to the end value and fires the
    // completion. A tween inside a sequence is controlled through its sequence.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    // Seconds from start to end, delay excluded; a sequence's is the sum of its steps.
    float Duration() const;
    // Seconds this tween (or sequence) has run, delay included.
    float Elapsed() const;
    // A short text form for logs: what it animates, to what, how long, with which easing.
    std::string Describe() const;

    friend bool operator==(const Tween&, const Tween&) = default;

protected:
    friend class TweenManager;
    Tween(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
        : _manager(manager), _index(index), _generation(generation) {}

    TweenManager* _manager = nullptr;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

// A timeline of tweens, pauses and callbacks that plays as one tween. Steps are added before
// the sequence's first frame; a tween added to a sequence stops running on its own.
class Sequence : public Tween {
public:
    Sequence() = default;

    // After everything added so far.
    Sequence& Append(Tween tween);
    // At the same time as the step added last.
    Sequence& Join(Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);

    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& OnComplete(std::function<void()> callback) {
        Tween::OnComplete(std::move(callback));
        return *this;
    }
    Sequence& SetTarget(Component& target) {
        Tween::SetTarget(target);
        return *this;
    }
    Sequence& SetTarget(const void* key) {
        Tween::SetTarget(key);
        return *this;
    }
    // Tweens, pauses and callbacks added.
    std::size_t StepCount() const;

private:
    friend class TweenManager;
    Sequence(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
        : Tween(manager, index, generation) {}
};

// Runs every tween of the engine once per frame, after the routines, with the frame's scaled
// time. A tween made during a frame starts counting with the next frame. Tweens and sequences
// live in pooled slots: once the pool is warm, running them allocates nothing.
class TweenManager final : public EngineSystem {
public:
    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of the running engine.
    static TweenManager& Current();

    int Priority() const override { return 200; }
    void Update() override;

    // The easing of tweens that set none (OutQuad unless changed).
    Ease DefaultEase() const { return _defaultEase; }
    void SetDefaultEase(Ease ease);

    // Transform tweens; their target is the transform. Start values are read when the tween
    // begins (its first frame, or its turn in a sequence).
    Tween Move(Transform& transform, const glm::vec3& to, float duration);
    Tween MoveAxis(Transform& transform, Axis axis, float to, float duration);
    Tween MoveX(Transform& t, float to, float duration) { return MoveAxis(t, Axis::X, to, duration); }
    Tween MoveY(Transform& t, float to, float duration) { return MoveAxis(t, Axis::Y, to, duration); }
    Tween MoveZ(Transform& t, float to, float duration) { return MoveAxis(t, Axis::Z, to, duration); }
    Tween LocalMove(Transform& transform, const glm::vec3& to, float duration);
    Tween LocalMoveAxis(Transform& transform, Axis axis, float to, float duration);
    Tween LocalMoveX(Transform& t, float to, float duration) {
        return LocalMoveAxis(t, Axis::X, to, duration);
    }
    Tween LocalMoveY(Transform& t, float to, float duration) {
        return LocalMoveAxis(t, Axis::Y, to, duration);
    }
    Tween LocalMoveZ(Transform& t, float to, float duration) {
        return LocalMoveAxis(t, Axis::Z, to, duration);
    }
    Tween Scale(Transform& transform, const glm::vec3& to, float duration);
    Tween Scale(Transform& transform, float to, float duration) {
        return Scale(transform, glm::vec3(to), duration);
    }
    Tween ScaleAxis(Transform& transform, Axis axis, float to, float duration);
    Tween ScaleX(Transform& t, float to, float duration) { return ScaleAxis(t, Axis::X, to, duration); }
    Tween ScaleY(Transform& t, float to, float duration) { return ScaleAxis(t, Axis::Y, to, duration); }
    Tween ScaleZ(Transform& t, float to, float duration) { return ScaleAxis(t, Axis::Z, to, duration); }

    // A value reached through a getter and a setter (a widget's position, a colour channel ...).
    // Give it a target with SetTarget so that Kill finds it and a deleted owner stops it.
    template <class Get, class Set>
    Tween To(Get getter, Set setter, float to, float duration) {
        return AddCustom([getter]() mutable { return glm::vec3(static_cast<float>(getter()), 0.0f, 0.0f); },
                         [setter](const glm::vec3& v) mutable { setter(v.x); }, glm::vec3(to, 0.0f, 0.0f), 1,
                         duration);
    }
    template <class Get, class Set>
    Tween To(Get getter, Set setter, const glm::vec2& to, float duration) {
        return AddCustom([getter]() mutable { return glm::vec3(glm::vec2(getter()), 0.0f); },
                         [setter](const glm::vec3& v) mutable { setter(glm::vec2(v)); }, glm::vec3(to, 0.0f),
                         2, duration);
    }
    template <class Get, class Set>
    Tween To(Get getter, Set setter, const glm::vec3& to, float duration) {
        return AddCustom([getter]() mutable { return glm::vec3(getter()); },
                         [setter](const glm::vec3& v) mutable { setter(v); }, to, 3, duration);
    }
    // A float from one value to another, handed to the setter every frame.
    template <class Set>
    Tween Value(float from, float to, float duration, Set setter) {
        return To([from] { return from; }, std::move(setter), to, duration);
    }

    Sequence CreateSequence();

    // Kills every running tween and sequence whose target is `target` (not steps inside a
    // sequence). With `complete`, each jumps to its end and fires its completion. Returns how
    // many were killed.
    int Kill(const void* target, bool complete = false);
    int Kill(const Component& target, bool complete = false) {
        return Kill(static_cast<const void*>(&target), complete);
    }
    void KillAll(bool complete = false);
    bool IsTweening(const void* target) const;
    bool IsTweening(const Component& target) const { return IsTweening(static_cast<const void*>(&target)); }
    // Running tweens and sequences (steps inside sequences not counted).
    std::size_t ActiveCount() const;

private:
    friend class Tween;
    friend class Sequence;

    enum class Property : std::uint8_t {
        Position,
        PositionAxis,
        LocalPosition,
        LocalPositionAxis,
        LocalScale,
        LocalScaleAxis,
        Custom,
        Sequence
    };
    enum class SlotState : std::uint8_t { Free, Running, Nested };
    enum class ItemKind : std::uint8_t { Child, Interval, Callback };

    struct Handle {
        std::uint32_t index;
        std::uint32_t generation;
    };
    struct Item {
        ItemKind kind = ItemKind::Interval;
        std::uint32_t child = 0;
        double start = 0.0;
        std::function<void()> callback;
        bool fired = false;
    };
    struct Slot {
        std::uint32_t generation = 1;
        SlotState state = SlotState::Free;
        Property property = Property::Custom;
        Axis axis = Axis::X;
        int components = 3;
        Transform* transform = nullptr;
        std::function<glm::vec3()> get;
        std::function<void(const glm::vec3&)> set;
        std::weak_ptr<const void> transformLife; // the transform a transform tween writes
        const void* key = nullptr;
        std::weak_ptr<const void> life; // the target given with SetTarget(Component&)
        bool watched = false;
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};
        double duration = 0.0;
        double delay = 0.0;
        double elapsed = 0.0;
        Ease ease = Ease::OutQuad;
        float overshoot = DefaultOvershoot;
        bool started = false;
        bool completed = false;
        int createdFrame = 0;
        std::function<void()> onComplete;
        std::vector<Item> items;
        double lastStart = 0.0;
    };

    Tween AddTransform(Transform& transform, Property property, Axis axis, const glm::vec3& to,
                       float duration);
    Tween AddCustom(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
                    const glm::vec3& to, int components, float duration);
    Handle Allocate();
    void Release(std::uint32_t index);
    Slot* Find(const Tween& handle);
    const Slot* Find(const Tween& handle) const;
    bool Alive(Handle handle) const;
    static bool NodeAlive(const Slot& slot);
    bool TargetsAlive(std::uint32_t index) const;
    // Moves a node to `t` seconds after it began (delay included). False when a callback killed
    // the root, so the caller must stop touching it.
    bool Goto(std::uint32_t index, double t, Handle root);
    glm::vec3 Read(const Slot& slot) const;
    void Write(const Slot& slot, const glm::vec3& value);
    void KillHandle(Handle handle, bool complete);
    Slot* OpenSequence(const Sequence& sequence);
    void AddStep(const Sequence& sequence, const Tween& tween, bool join);
    void AddPause(const Sequence& sequence, float seconds, std::function<void()>* callback);
    double TotalLength(const Slot& slot) const { return slot.delay + slot.duration; }
    std::string Describe(const Slot& slot) const;

    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
    // Top-level tweens and sequences in creation order; stale entries are dropped each frame.
    std::vector<Handle> _running;
    Ease _defaultEase = Ease::OutQuad;
};

} // namespace Platform
