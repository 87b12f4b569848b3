#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <memory>
#include <type_traits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Platform {

class Transform;

// Copies of object trees, made through the components' designer fields: names, active flags,
// local transforms, enabled flags and every field are copied into fresh components of the same
// registered types. A reference that points inside the copied tree points at the copy; one that
// points outside (another object of the scene, a prefab template, an asset) is kept. The
// original may be live or a detached template; it is never changed. Copies keep the original's
// names. Every component type in the tree must be registered (ComponentRegistry).

// A live copy under `parent`, keeping the original's local transform, or a root of the active
// scene when `parent` is null. Awake runs for the whole copy before any OnEnable.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
// The same, placed at a world position and rotation.
GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
// A detached copy: no hooks run until it joins a live scene.
std::unique_ptr<GameObject> InstantiateDetached(const GameObject& original);

namespace Detail {
// Copies the object of `component` under `parent` and returns the copy of `component`.
Component& InstantiateComponent(const Component& component, Transform* parent);
} // namespace Detail

// A copy of the component's object; returns the copy of the component.
template <class T>
T& Instantiate(const T& component, Transform* parent = nullptr) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T&>(Detail::InstantiateComponent(component, parent));
}

} // namespace Platform
