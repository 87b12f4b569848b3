#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

#include <glm/glm.hpp>

namespace Game::Level {

// A carried item on the scene, a roll of toilet paper: a pooled object placed by its flight or
// by the stack it rests on.
class InventoryView : public Platform::Component {
public:
    glm::vec3 Position() const { return transform().Position(); }
    void SetPosition(const glm::vec3& position) { transform().SetPosition(position); }
};

} // namespace Game::Level
