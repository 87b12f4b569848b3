#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <stdexcept>
#include <string>

#include <glm/vec3.hpp>

namespace Game::Level {

// The world position of a point a spot view refers to; a point the scene did not give is a
// content fault, reported with the view's path and the field.
inline glm::vec3 SpotPoint(const Platform::Transform* point, const Platform::Component& view,
                           const char* field) {
    if (point == nullptr) {
        throw std::logic_error("the spot " + view.gameObject().Path() + " has no " + field);
    }
    return point->Position();
}

} // namespace Game::Level
