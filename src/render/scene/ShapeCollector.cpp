/*
 * Rebuilds a flat draw list on each call. Collect first sets the pulse, which Visit reads for
 * glowing shapes, then walks each loaded scene's roots depth first, an object's own shapes before
 * those of its children. The list holds copies, and the next Collect replaces them.
 */
#include "render/scene/ShapeCollector.h"

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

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
    // A uniform scale s has determinant s cubed, so scales below about 0.0001 are dropped; abs
    // lets mirrored transforms through.
    const float det = glm::determinant(glm::mat3(model));
    return std::abs(det) > 1e-12f && std::abs(size.x * size.y * size.z) > 0.0f && std::isfinite(size.x) &&
           std::isfinite(size.y) && std::isfinite(size.z);
}
} // namespace

void ShapeCollector::Collect(const Platform::Engine& engine) {
    Collect(engine, Platform::Time::SinceStart());
}

void ShapeCollector::Collect(const Platform::Engine& engine, float seconds) {
    constexpr float Tau = 6.2831853f;
    // The remainder keeps the sine's argument within one turn: 0.4 s and 2.0 s both give a pulse
    // of 1, and 1.2 s gives 0.
    _pulse = 0.5f + 0.5f * std::sin(std::fmod(seconds, PulseSeconds) / PulseSeconds * Tau);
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
    // Returning here leaves out the children too, whereas a disabled shape below skips only
    // itself.
    if (!object.ActiveSelf() || object.IsDestroyed()) {
        return;
    }
    for (const auto& component : object.Components()) {
        const auto* shape = dynamic_cast<const Platform::Shape*>(component.get());
        // Written as a negated comparison so that a NaN alpha is also skipped.
        if (shape == nullptr || !shape->Enabled() || !(shape->Colour.a > 0.0f)) {
            continue;
        }
        const glm::mat4 model = object.transform().LocalToWorldMatrix();
        if (!Drawable(model, shape->Size)) {
            continue;
        }
        if (!shape->Glow) {
            _items.push_back(ShapeDraw{model, shape->Size, shape->Kind, shape->Colour});
            continue;
        }
        // Moves each channel 8 to 22 percent of the way to 1: at full pulse 0.5 becomes 0.61, and
        // no channel up to 1 passes 1.
        const float lift = 0.08f + 0.14f * _pulse;
        const Platform::Color c = shape->Colour;
        _items.push_back(
            ShapeDraw{model,
                      shape->Size,
                      shape->Kind,
                      {c.r + (1.0f - c.r) * lift, c.g + (1.0f - c.g) * lift, c.b + (1.0f - c.b) * lift, c.a},
                      true});
        // The halo spreads over the floor around the shape and stays flat.
        const float grow = 1.0f + HaloGrowth * (0.75f + 0.25f * _pulse);
        const glm::vec3 haloSize(shape->Size.x * grow, shape->Size.y * 0.5f, shape->Size.z * grow);
        _items.push_back(
            ShapeDraw{model, haloSize, shape->Kind, {c.r, c.g, c.b, c.a * (0.22f + 0.2f * _pulse)}, true});
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Visit(object.Child(i));
    }
}

} // namespace Render
