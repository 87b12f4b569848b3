#pragma once

#include "platform/scene/FieldVisitor.h"

#include <array>
#include <string_view>

#include <glm/glm.hpp>

namespace Render {

// Four corners of a quadrilateral in screen pixels with the origin at the top-left (y down):
// bottom-left, top-left, top-right, bottom-right of the widget.
using Corners = std::array<glm::vec2, 4>;

// The flat 2D primitives widgets are drawn with. Coordinates are screen pixels, origin top-left.
class Painter {
public:
    virtual ~Painter() = default;
    virtual void Quad(const Corners& corners, const Platform::Color& colour) = 0;
    virtual void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const Platform::Color& colour) = 0;
    virtual void RoundedBox(glm::vec2 min, glm::vec2 max, float rounding, const Platform::Color& colour) = 0;
    virtual void Circle(glm::vec2 centre, float radius, const Platform::Color& colour) = 0;
    // One line of text with its top-left corner at `topLeft`, `pixelSize` pixels high.
    virtual void Text(glm::vec2 topLeft, float pixelSize, const Platform::Color& colour,
                      std::string_view text) = 0;
    virtual float TextWidth(std::string_view text, float pixelSize) const = 0;
    // A part of the icon sheet laid onto a quadrilateral: `uv` holds the sheet coordinates of
    // each of `corners`, in the same order. The colour multiplies the icon's own colours.
    virtual void Icon(const Corners& corners, const Corners& uv, const Platform::Color& colour) = 0;
    // The same for one triangle (filled icons, which show part of their picture).
    virtual void IconTriangle(const std::array<glm::vec2, 3>& points, const std::array<glm::vec2, 3>& uv,
                              const Platform::Color& colour) = 0;
};

} // namespace Render
