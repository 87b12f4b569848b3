#pragma once

#include "platform/scene/FieldVisitor.h"

#include <glm/glm.hpp>

namespace Platform {
class Camera;
}

namespace Render {

// What the world is seen through this frame.
struct View {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    Platform::Color background{};
};

// The main camera's view, or a default view from above when the scene has no camera.
View ViewFor(const Platform::Camera* camera, glm::vec2 screenSize);

} // namespace Render
