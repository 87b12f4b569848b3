#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

#include <array>

namespace Platform {

class Shape;
namespace Detail {
// Tells the navigation mesh that an obstacle shape was switched on or off.
void ObstacleShapeSwitched(Shape& shape);
} // namespace Detail

enum class ShapeKind { Box, Cylinder, Capsule };

template <>
struct EnumTraits<ShapeKind> {
    static constexpr std::array<EnumEntry, 3> Entries{{{0, "Box"}, {1, "Cylinder"}, {2, "Capsule"}}};
};

// A solid for drawing and for the navigation mesh, centred on its object's position and
// turned and scaled with it. `Size` is the box's full edge lengths, or the cylinder's and capsule's
// diameter (x, z) and height (y). A walkable shape's top face is floor; an obstacle shape
// blocks walking while its object is active. A glowing shape (a pay-in zone's floor square)
// is drawn unlit, with a soft pulsing halo, so it reads as something to step on.
class Shape : public Component {
public:
    ShapeKind Kind = ShapeKind::Box;
    glm::vec3 Size{1.0f};
    Color Colour{};
    bool Walkable = false;
    bool Obstacle = false;
    bool Glow = false;

    void Fields(FieldVisitor& f) override {
        f("Kind", Kind);
        f("Size", Size);
        f("Colour", Colour);
        f("Walkable", Walkable);
        f("Obstacle", Obstacle);
        f("Glow", Glow);
    }

protected:
    void OnEnable() override {
        if (Obstacle) {
            Detail::ObstacleShapeSwitched(*this);
        }
    }
    void OnDisable() override {
        if (Obstacle) {
            Detail::ObstacleShapeSwitched(*this);
        }
    }
};

} // namespace Platform
