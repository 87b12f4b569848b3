#pragma once

#include "platform/scene/FieldVisitor.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Platform {

class Component;

// What a call wired in a scene passes to its method: nothing, a fixed value, or the event's
// own value (Dynamic, for events that carry a number, like a slider's value).
enum class PersistentArgument { Void, Int, Float, String, Bool, Dynamic };

template <>
struct EnumTraits<PersistentArgument> {
    static constexpr std::array<EnumEntry, 6> Entries{
        {{0, "Void"}, {1, "Int"}, {2, "Float"}, {3, "String"}, {4, "Bool"}, {5, "Dynamic"}}};
};

// The argument handed to a scene-wired method.
struct SceneArgument {
    PersistentArgument Kind = PersistentArgument::Void;
    int Int = 0;
    float Float = 0.0f;
    std::string_view String;
    bool Bool = false;
};

// A component whose methods can be wired to widget events in a scene file ("OkButtonHideTutorial"
// on a button's click). It answers whether it knows the method.
class SceneCallable {
public:
    virtual ~SceneCallable() = default;
    virtual bool CallFromScene(std::string_view method, const SceneArgument& argument) = 0;
};

// One call wired in the scene: a component, a method name and the argument.
struct PersistentCall {
    Component* Target = nullptr;
    std::string Method;
    PersistentArgument Argument = PersistentArgument::Void;
    int IntArgument = 0;
    float FloatArgument = 0.0f;
    std::string StringArgument;
    bool BoolArgument = false;

    void Fields(FieldVisitor& f);
    // Calls the method with `dynamic` as the value of a Dynamic argument. A missing target or
    // an unknown method is logged (once per call) and skipped.
    void Invoke(float dynamic) const;

private:
    mutable bool _reported = false;
};

namespace Detail {
template <auto Method>
struct MethodTag {
    static constexpr char id = 0;
};
void InvokePersistent(const std::vector<PersistentCall>& calls, float dynamic);
} // namespace Detail

// A widget's event (a button's click, a slider's value change). Listeners added in code are
// keyed by their owner, so the owner can remove what it added:
//   button.OnClick.AddListener<&SettingsHudMediator::OnCloseButtonClick>(this);
//   button.OnClick.RemoveListener<&SettingsHudMediator::OnCloseButtonClick>(this);
// or, for a lambda, AddListener(this, fn) and RemoveListener(this). Adding twice calls twice;
// removing takes out every matching listener. A raise calls the scene-wired calls, then the
// listeners that were there when it began, even one removed during the raise; it allocates
// nothing. An exception from a listener reaches the caller of Invoke.
template <class... Args>
class UIEvent {
public:
    using Fn = std::function<void(Args...)>;

    template <auto Method, class T>
    void AddListener(T* owner) {
        Add(owner, &Detail::MethodTag<Method>::id, [owner](Args... args) { (owner->*Method)(args...); });
    }
    template <auto Method, class T>
    void RemoveListener(T* owner) {
        Remove(owner, &Detail::MethodTag<Method>::id);
    }
    void AddListener(const void* owner, Fn fn) { Add(owner, nullptr, std::move(fn)); }
    // Every listener of that owner, bound methods included.
    void RemoveListener(const void* owner) { Remove(owner, nullptr); }
    void RemoveAllListeners() { _listeners.reset(); }
    std::size_t ListenerCount() const { return _listeners ? _listeners->size() : 0; }

    void Invoke(Args... args) const {
        if (!PersistentCalls.empty()) {
            Detail::InvokePersistent(PersistentCalls, DynamicValue(args...));
        }
        const std::shared_ptr<const std::vector<Entry>> snapshot = _listeners;
        if (snapshot) {
            for (const Entry& e : *snapshot) {
                e.fn(args...);
            }
        }
    }

    // The calls wired in the scene, in order; a designer field of the widget.
    std::vector<PersistentCall> PersistentCalls;

private:
    struct Entry {
        const void* owner;
        const void* method;
        Fn fn;
    };

    void Add(const void* owner, const void* method, Fn fn) {
        auto next = _listeners ? std::make_shared<std::vector<Entry>>(*_listeners)
                               : std::make_shared<std::vector<Entry>>();
        next->push_back(Entry{owner, method, std::move(fn)});
        _listeners = std::move(next);
    }
    void Remove(const void* owner, const void* method) {
        if (!_listeners) {
            return;
        }
        auto next = std::make_shared<std::vector<Entry>>();
        for (const Entry& e : *_listeners) {
            if (e.owner != owner || (method != nullptr && e.method != method)) {
                next->push_back(e);
            }
        }
        if (next->size() != _listeners->size()) {
            _listeners = next->empty() ? nullptr : std::move(next);
        }
    }

    static float DynamicValue() { return 0.0f; }
    template <class A>
    static float DynamicValue(const A& a) {
        if constexpr (std::is_arithmetic_v<A>) {
            return static_cast<float>(a);
        } else {
            return 0.0f;
        }
    }
    template <class A, class B, class... Rest>
    static float DynamicValue(const A&, const B&, const Rest&...) {
        return 0.0f;
    }

    std::shared_ptr<const std::vector<Entry>> _listeners;
};

} // namespace Platform
