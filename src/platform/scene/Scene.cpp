/*
 * Holds a scene's root objects and brings detached trees to life in it. Both ways of adding roots
 * first settle ownership, the active flags and the live state, and only then hand the objects to
 * the engine for activation, so hooks find the tree already in the scene.
 */
#include "platform/scene/Scene.h"

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <stdexcept>

namespace Platform {

Scene::Scene(std::string name, int buildIndex, int handle)
    : _name(std::move(name)), _buildIndex(buildIndex), _handle(handle) {}

// Defined here because the header only declares GameObject, and destroying the owned roots needs
// the complete type.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(_roots.size());
    for (const auto& r : _roots) {
        roots.push_back(r.get());
    }
    return roots;
}

GameObject& Scene::AddRoot(std::unique_ptr<GameObject> root) {
    GameObject& ref = *root;
    // Tested before ownership is taken, so a refused root leaves the scene's list untouched.
    if (ref._live) {
        throw std::logic_error("Scene::AddRoot: '" + ref.Name() + "' is already in a scene; use SetParent");
    }
    ref._parent = nullptr;
    _roots.push_back(std::move(root));
    ref.RefreshActiveInHierarchy();
    ref.transform().Invalidate();
    ref.SetLiveRecursive(this, true);
    // An inactive root still joins the scene and is live, but nothing in its tree is activated
    // now.
    if (ref.ActiveSelf()) {
        std::vector<GameObject*> affected;
        ref.CollectActivation(true, affected);
        Engine::Current().Activate(affected, true);
    }
    return ref;
}

void Scene::AddRoots(std::vector<std::unique_ptr<GameObject>> roots) {
    // All roots are tested before the first is moved, so a throw cannot leave half of them added.
    for (const auto& root : roots) {
        if (root->_live) {
            throw std::logic_error("Scene::AddRoots: '" + root->Name() + "' is already in a scene");
        }
    }
    std::vector<GameObject*> affected;
    for (auto& root : roots) {
        GameObject& ref = *root;
        ref._parent = nullptr;
        _roots.push_back(std::move(root));
        ref.RefreshActiveInHierarchy();
        ref.transform().Invalidate();
        ref.SetLiveRecursive(this, true);
        if (ref.ActiveSelf()) {
            ref.CollectActivation(true, affected);
        }
    }
    Engine::Current().Activate(affected, true);
}

GameObject* Scene::FindRoot(std::string_view name) const {
    // Only roots are searched, inactive ones included. Where names repeat, the earliest added
    // wins.
    for (const auto& r : _roots) {
        if (r->Name() == name) {
            return r.get();
        }
    }
    return nullptr;
}

} // namespace Platform
