#include "render/scene/View.h"

#include "platform/camera/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Render {

View ViewFor(const Platform::Camera* camera, glm::vec2 screenSize) {
    if (camera != nullptr) {
        return {camera->ViewMatrix(), camera->ProjectionMatrix(), camera->BackgroundColor()};
    }
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    // From high above and behind the origin, looking down at it toward +Z. The platform's camera
    // space has +X on the right while looking along +Z, which mirrors glm's right-handed lookAt.
    const glm::mat4 lookAt =
        glm::lookAt(glm::vec3(0.0f, 20.0f, -8.0f), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    return {glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f)) * lookAt,
            glm::perspective(glm::radians(60.0f), aspect, 0.3f, 1000.0f),
            Platform::Color{0.19f, 0.30f, 0.47f, 1.0f}};
}

} // namespace Render
