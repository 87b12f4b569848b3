#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

class GameObject;
class Transform;
class FieldVisitor;
class Engine;

// Base of everything attached to a GameObject. The engine calls the lifecycle hooks:
//   Awake      once, when the object first becomes active in the hierarchy (after the whole
//              scene or instantiated tree exists and its references are resolved);
//   OnEnable   whenever the component becomes enabled and active in the hierarchy;
//   Start      once, before the component's first Update;
//   Update / LateUpdate / FixedUpdate  every frame / after the frame / every fixed step;
//   OnDisable  when it stops being enabled and active;
//   OnDestroy  when its object is destroyed (at the end of the frame of the Destroy call).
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
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Engine;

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
    std::size_t _slot = static_cast<std::size_t>(-1); // index in the engine's update list
    std::shared_ptr<const void> _lifeToken;           // made on the first LifeToken() call
};

} // namespace Platform

#include "platform/scene/GameObject.h"

namespace Platform {
template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
} // namespace Platform
