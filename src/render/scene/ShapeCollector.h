#pragma once

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Shape.h"

#include <vector>

#include <glm/glm.hpp>

namespace Platform {
class Engine;
class GameObject;
} // namespace Platform

namespace Render {

// One shape to draw this frame.
struct ShapeDraw {
    glm::mat4 model{1.0f};
    glm::vec3 size{1.0f};
    Platform::ShapeKind kind = Platform::ShapeKind::Box;
    Platform::Color colour{};
    // Drawn without light, as if it shone.
    bool unlit = false;
};

// Gathers every enabled Shape on an active object of the loaded scenes, in hierarchy order.
// The list keeps its storage from frame to frame, so a steady scene gathers without allocating.
// Shapes that cannot show (no size, fully transparent, a transform that squashes them flat or
// holds non-finite numbers) are left out. A glowing shape comes out unlit and brightened by a
// slow pulse, followed by its halo: a larger translucent copy around it.
class ShapeCollector {
public:
    // The pulse's period, in seconds, and how much larger the halo is than its shape.
    static constexpr float PulseSeconds = 1.6f;
    static constexpr float HaloGrowth = 0.28f;

    // `seconds` is the clock the glow pulses with.
    void Collect(const Platform::Engine& engine, float seconds);
    // With the time since the start of the game.
    void Collect(const Platform::Engine& engine);
    const std::vector<ShapeDraw>& Items() const { return _items; }

private:
    void Visit(const Platform::GameObject& object);

    std::vector<ShapeDraw> _items;
    float _pulse = 0.0f; // 0..1
};

} // namespace Render
