#pragma once

#include "platform/scene/GameObject.h"

#include <vector>

namespace Game::Level {

// The components T on a holder object and below it, in hierarchy order, leaving out objects that
// are inactive; none without a holder. Place views fill their wall and floor lists with it when
// they are created.
template <class T>
std::vector<T*> CollectActive(const Platform::GameObject* holder) {
    std::vector<T*> found;
    if (holder != nullptr) {
        holder->GetComponentsInChildren(found, false);
    }
    return found;
}

} // namespace Game::Level
