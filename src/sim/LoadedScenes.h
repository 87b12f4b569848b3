#pragma once

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <type_traits>

namespace Sim {

// Asks `find` of each root object of the loaded scenes, in load order, and returns its first
// answer that is not null (null without an engine, or when no root gives one). The simulator's
// tools use it to reach the game's objects from outside, as a player's eyes would.
template <class Find>
auto FirstInLoadedScenes(Find&& find) -> std::invoke_result_t<Find&, Platform::GameObject*> {
    const Platform::Engine* engine = Platform::Engine::TryCurrent();
    if (engine == nullptr) {
        return nullptr;
    }
    for (const auto& scene : engine->Scenes()) {
        if (!scene->IsLoaded()) {
            continue;
        }
        for (Platform::GameObject* root : scene->RootObjects()) {
            if (auto found = find(root)) {
                return found;
            }
        }
    }
    return nullptr;
}

// The first component of the type under a root of a loaded scene, in load order.
template <class T>
T* FirstComponentInLoadedScenes() {
    return FirstInLoadedScenes([](Platform::GameObject* root) { return root->GetComponentInChildren<T>(); });
}

} // namespace Sim
