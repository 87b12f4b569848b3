/*
 * Builds and changes the tree of objects, where each object owns its children and components.
 * Active flags are cached per object and pushed down from parent to child. Once an object is live,
 * its components are registered with the engine, and changes of activity are handed over as a list
 * with parents ahead of their children. Objects that are not live only have their flags and links
 * updated, and no hooks run.
 */
#include "platform/scene/GameObject.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

#include <deque>
#include <stdexcept>

namespace Platform {

GameObject::GameObject(std::string name) : _name(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->_gameObject = this;
    // This Transform is not made through the registry's factory, so its hook mask is set here;
    // otherwise it would keep AllHooks.
    t->_hooks = Detail::HookMask<Transform>();
    _transform = t.get();
    _components.push_back(std::move(t));
}

GameObject::~GameObject() {
    _children.clear();
    Engine* engine = Engine::TryCurrent();
    // Every component is unregistered before the first is deleted, so the engine is not left
    // holding some while others go.
    for (auto it = _components.rbegin(); it != _components.rend(); ++it) {
        if (engine != nullptr) {
            engine->Unregister(**it);
        }
    }
    // Deletes from the back. The Transform was added first, so it goes last and is still there
    // while other components are destroyed.
    while (!_components.empty()) {
        _components.pop_back();
    }
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(std::move(name));
    if (parent != nullptr) {
        return parent->gameObject().AddChild(std::move(object));
    }
    return Engine::Current().ActiveScene().AddRoot(std::move(object));
}

void GameObject::Destroy(GameObject& object) {
    if (Engine* engine = Engine::TryCurrent(); engine != nullptr && object._live) {
        engine->QueueDestroy(object);
    }
}

std::string GameObject::Path() const {
    if (_parent == nullptr) {
        return _name;
    }
    return _parent->Path() + "/" + _name;
}

void GameObject::LearnHooks(Component& component, std::uint8_t hooks) {
    component._hooks = hooks;
}

void GameObject::RefreshActiveInHierarchy() {
    // Reads only the parent's cached flag, so a parent must be updated before its children. An
    // unchanged result ends the walk, since nothing below depends on anything higher up.
    const bool active = _activeSelf && (_parent == nullptr || _parent->_activeInHierarchy);
    if (active == _activeInHierarchy) {
        return;
    }
    _activeInHierarchy = active;
    for (const auto& child : _children) {
        child->RefreshActiveInHierarchy();
    }
}

void GameObject::CollectActivation(bool parentActive, std::vector<GameObject*>& out) {
    if (!parentActive) {
        return;
    }
    out.push_back(this);
    for (const auto& child : _children) {
        // Tests the child's own switch rather than its cached state, so the same walk works when
        // activating and deactivating. A child switched off itself is left out with its whole
        // subtree.
        child->CollectActivation(child->_activeSelf, out);
    }
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    const bool before = ActiveInHierarchy();
    _activeSelf = active;
    RefreshActiveInHierarchy();
    // Switching on a child under an inactive parent gives false before and after, so only
    // _activeSelf changes.
    if (!_live || before == ActiveInHierarchy()) {
        return;
    }
    // An OnEnable or OnDisable may switch other objects: each depth of nesting has its own list.
    static std::deque<std::vector<GameObject*>> lists;
    static std::size_t depth = 0;
    if (lists.size() <= depth) {
        // Growing a deque at the end keeps references to its elements valid, so an outer call's
        // list survives a nested SetActive.
        lists.emplace_back();
    }
    std::vector<GameObject*>& affected = lists[depth];
    affected.clear();
    CollectActivation(true, affected);
    struct Nesting {
        explicit Nesting(std::size_t& d) : _d(d) { ++_d; }
        ~Nesting() { --_d; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
        std::size_t& _d;
    } nesting(depth);
    Engine::Current().Activate(affected, active);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref._gameObject = this;
    _components.push_back(std::move(component));
    if (_live) {
        // Registration comes first, so the engine already knows the component when its Awake and
        // OnEnable run.
        Engine::Current().Register(ref);
        if (ActiveInHierarchy()) {
            ref.RunAwake();
            ref.RunEnable();
        }
    }
    return ref;
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty() && current != nullptr) {
        const std::size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        // For "Body/Arm" the first pass looks for "Body" and leaves "Arm"; the second leaves an
        // empty path and ends the loop. Among children with equal names the first one wins.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (const auto& child : current->_children) {
            if (child->_name == head) {
                next = child.get();
                break;
            }
        }
        current = next;
    }
    // Each step moves to a child or to null, so current is still this object only for an empty
    // path, which gives null.
    return const_cast<GameObject*>(current == this ? nullptr : current);
}

GameObject& GameObject::AddChild(std::unique_ptr<GameObject> child) {
    GameObject& ref = *child;
    if (ref._live) {
        throw std::logic_error("GameObject::AddChild: '" + ref._name +
                               "' is already in a scene; use SetParent");
    }
    ref._parent = this;
    _children.push_back(std::move(child));
    ref.RefreshActiveInHierarchy();
    ref._transform->Invalidate();
    if (_live) {
        // The whole subtree becomes live and registered before any activation, so hooks never meet
        // a half-added tree.
        ref.SetLiveRecursive(_scene, true);
        if (ref.ActiveInHierarchy()) {
            std::vector<GameObject*> affected;
            ref.CollectActivation(true, affected);
            Engine::Current().Activate(affected, true);
        }
    } else {
        ref._scene = _scene;
    }
    return ref;
}

void GameObject::SetLiveRecursive(Scene* scene, bool live) {
    _scene = scene;
    // An object that is already live is not registered a second time.
    if (live && !_live) {
        _live = true;
        for (const auto& c : _components) {
            Engine::Current().Register(*c);
        }
    }
    for (const auto& child : _children) {
        child->SetLiveRecursive(scene, live);
    }
}

} // namespace Platform
