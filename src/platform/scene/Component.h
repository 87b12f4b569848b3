#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace Platform {

class GameObject;
class Transform;
class FieldVisitor;
class Engine;
class Component;
class ComponentRegistry;

// The per-frame hooks a component class overrides; the engine calls each hook only on the
// components whose class has it.
enum HookBits : std::uint8_t {
    HookStart = 1,
    HookUpdate = 2,
    HookLateUpdate = 4,
    HookFixedUpdate = 8,
    AllHooks = HookStart | HookUpdate | HookLateUpdate | HookFixedUpdate,
};

namespace Detail {
template <class T, bool Final = std::is_final_v<T>>
struct HookProbe;
// The hooks of a component class, known when it is compiled.
template <class T>
constexpr std::uint8_t HookMask();
} // namespace Detail

// Base of everything attached to a GameObject. The engine calls the lifecycle hooks:
//   Awake      once, when the object first becomes active in the hierarchy (after the whole
//              scene or instantiated tree exists and its references are resolved);
//   OnEnable   whenever the component becomes enabled and active in the hierarchy;
//   Start      once, before the component's first Update;
//   Update / LateUpdate / FixedUpdate  every frame / after the frame / every fixed step;
//   OnDisable  when it stops being enabled and active;
//   OnDestroy  when its object is destroyed (at the end of the frame of the Destroy call);
//   OnApplicationQuit  once when the app quits, while it is enabled and active (Engine::Quit),
//              before any scene goes down.
// Start and the per-frame hooks run only for classes that override them. The class is known when
// a component is made through AddComponent<T> or the component registry; one handed over as a
// bare Component gets every hook called.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // The designer fields of this component, by their exact names, for the scene loader.
    virtual void Fields(FieldVisitor&) {}

    // Expires when the component is deleted. Services that refer to a component without owning
    // it (tweens, routines) keep this to notice that it is gone before touching it.
    std::weak_ptr<const void> LifeToken() {
        if (!_lifeToken) {
            _lifeToken = std::make_shared<char>('\0');
        }
        return _lifeToken;
    }

protected:
    // A component with nothing to do each frame for now (an effect that is not playing) can
    // let its Update sleep: the engine does not call it until it is woken. Sleeping does not
    // touch the other hooks or the enabled flag, and it lasts through disabling and enabling.
    // Woken during the pass of its hook, it is called in that pass when its place comes after
    // the component being called, else from the next frame on.
    void SetUpdateAsleep(bool asleep);
    bool UpdateAsleep() const { return _updateAsleep; }
    // The same for LateUpdate.
    void SetLateUpdateAsleep(bool asleep);
    bool LateUpdateAsleep() const { return _lateUpdateAsleep; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Engine;
    friend class ComponentRegistry;
    template <class, bool>
    friend struct Detail::HookProbe;

    // Hook runners used by the engine; each catches and logs what escapes the hook.
    void RunAwake();
    void RunEnable();
    void RunDisable();
    void RunStart();
    void RunDestroy();

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awake = false;
    bool _enableCalled = false; // OnEnable ran without a matching OnDisable
    bool _started = false;
    bool _destroyed = false;
    bool _updateAsleep = false;
    bool _lateUpdateAsleep = false;
    // Which hooks the class has; a component whose class is not known calls them all.
    std::uint8_t _hooks = AllHooks;
    // Place in creation order (when it joined a live scene); 0 until then.
    std::uint64_t _order = 0;
    std::shared_ptr<const void> _lifeToken; // made on the first LifeToken() call
};

} // namespace Platform

#include "platform/scene/GameObject.h"

namespace Platform {
template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

inline bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject != nullptr && _gameObject->ActiveInHierarchy();
}

namespace Detail {

template <class MemberPointer>
inline constexpr bool IsComponentsOwnHook = std::is_same_v<MemberPointer, void (Component::*)()>;

// A hook counts as overridden unless the name, looked up from the class, finds Component's own
// declaration. A derived probe sees protected overrides; a private override cannot be seen and
// counts as a hook, which is always safe. Final classes are looked at directly (the probe is a
// friend of Component, so Component's own protected hooks are visible through them).
template <class T>
struct HookProbe<T, false> : T {
    static constexpr std::uint8_t Mask() {
        std::uint8_t mask = 0;
        if constexpr (!requires { requires IsComponentsOwnHook<decltype(&HookProbe::Start)>; }) {
            mask |= HookStart;
        }
        if constexpr (!requires { requires IsComponentsOwnHook<decltype(&HookProbe::Update)>; }) {
            mask |= HookUpdate;
        }
        if constexpr (!requires { requires IsComponentsOwnHook<decltype(&HookProbe::LateUpdate)>; }) {
            mask |= HookLateUpdate;
        }
        if constexpr (!requires { requires IsComponentsOwnHook<decltype(&HookProbe::FixedUpdate)>; }) {
            mask |= HookFixedUpdate;
        }
        return mask;
    }
};

template <class T>
struct HookProbe<T, true> {
    static constexpr std::uint8_t Mask() {
        std::uint8_t mask = 0;
        if constexpr (!requires { requires IsComponentsOwnHook<decltype(&T::Start)>; }) {
            mask |= HookStart;
        }
        if constexpr (!requires { requires IsComponentsOwnHook<decltype(&T::Update)>; }) {
            mask |= HookUpdate;
        }
        if constexpr (!requires { requires IsComponentsOwnHook<decltype(&T::LateUpdate)>; }) {
            mask |= HookLateUpdate;
        }
        if constexpr (!requires { requires IsComponentsOwnHook<decltype(&T::FixedUpdate)>; }) {
            mask |= HookFixedUpdate;
        }
        return mask;
    }
};

template <class T>
constexpr std::uint8_t HookMask() {
    static_assert(std::is_base_of_v<Component, T>);
    return HookProbe<T>::Mask();
}

} // namespace Detail
} // namespace Platform
