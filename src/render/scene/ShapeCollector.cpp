#include "render/scene/ShapeCollector.h"

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

#include <cmath>

namespace Render {

namespace {
bool Drawable(const glm::mat4& model, glm::vec3 size) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (!std::isfinite(model[c][r])) {
                return false;
            }
        }
    }
    const float det = glm::determinant(glm::mat3(model));
    return std::abs(det) > 1e-12f && std::abs(size.x * size.y * size.z) > 0.0f && std::isfinite(size.x) &&
           std::isfinite(size.y) && std::isfinite(size.z);
}
} // namespace

void ShapeCollector::Collect(const Platform::Engine& engine) {
    _items.clear();
    for (const auto& scene : engine.Scenes()) {
        if (!scene->IsLoaded()) {
            continue;
        }
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            Visit(scene->Root(i));
        }
    }
}

void ShapeCollector::Visit(const Platform::GameObject& object) {
    if (!object.ActiveSelf() || object.IsDestroyed()) {
        return;
    }
    for (const auto& component : object.Components()) {
        const auto* shape = dynamic_cast<const Platform::Shape*>(component.get());
        if (shape == nullptr || !shape->Enabled() || !(shape->Colour.a > 0.0f)) {
            continue;
        }
        const glm::mat4 model = object.transform().LocalToWorldMatrix();
        if (!Drawable(model, shape->Size)) {
            continue;
        }
        _items.push_back(ShapeDraw{model, shape->Size, shape->Kind, shape->Colour});
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Visit(object.Child(i));
    }
}

} // namespace Render
