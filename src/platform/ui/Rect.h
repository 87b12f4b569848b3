#pragma once

#include <glm/glm.hpp>

namespace Platform {

// An axis-aligned rectangle: its lower-left corner and its size (y up).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included; an empty or inverted rectangle contains nothing.
    bool Contains(glm::vec2 p) const {
        return width > 0.0f && height > 0.0f && p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    static Rect MinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace Platform
