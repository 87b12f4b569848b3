#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Platform {

class Component;
class Transform;
class Scene;
class Engine;

namespace Detail {
template <class T>
constexpr std::uint8_t HookMask();
} // namespace Detail

// A node of a scene: a name, an active flag, a transform, components and owned children.
// An object made with the constructor is detached (a template or a tree being built): no
// lifecycle hook runs until it joins a live scene. Objects in a scene are live.
class GameObject {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // A new live object in the current engine's active scene, or under a parent.
    static GameObject& Create(std::string name, Transform* parent = nullptr);
    // Removes the object and its children at the end of the frame.
    static void Destroy(GameObject& object);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // Path of names from the scene root, for messages: "HUD/GamePlay/SettingsButton".
    std::string Path() const;

    bool ActiveSelf() const { return _activeSelf; }
    // Kept up to date as this object or an ancestor is switched or moved.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    bool IsLive() const { return _live; }
    bool IsDestroyed() const { return _destroyPending; }
    Scene* GetScene() const { return _scene; }

    Transform& transform() const { return *_transform; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        LearnHooks(ref, Detail::HookMask<T>());
        AddComponent(std::move(component));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }

    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                out.push_back(t);
            }
        }
    }

    // Depth-first in hierarchy order, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (const auto& child : _children) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return;
        }
        GetComponents(out);
        for (const auto& child : _children) {
            child->GetComponentsInChildren(out, includeInactive);
        }
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }

    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o != nullptr; o = o->_parent) {
            if (T* t = o->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }

    GameObject* Parent() const { return _parent; }
    std::size_t ChildCount() const { return _children.size(); }
    GameObject& Child(std::size_t index) const { return *_children.at(index); }
    // A direct child by name, or a descendant by a '/' separated path of names.
    GameObject* Find(std::string_view path) const;

    // Puts a detached tree under this object; it goes live when this object is.
    GameObject& AddChild(std::unique_ptr<GameObject> child);

private:
    friend class Transform;
    friend class Engine;
    friend class Scene;

    void SetLiveRecursive(Scene* scene, bool live);
    static void LearnHooks(Component& component, std::uint8_t hooks);
    // Recomputes the active-in-hierarchy flag after a switch or a move, down the subtree as far
    // as it changes.
    void RefreshActiveInHierarchy();
    void CollectActivation(bool parentActive, std::vector<GameObject*>& out);

    std::string _name;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _live = false;
    bool _destroyPending = false;
    GameObject* _parent = nullptr;
    Scene* _scene = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _children;
};

} // namespace Platform
