#pragma once

#include <glm/glm.hpp>

namespace Render {

// Where the portrait game sits in the window: the largest rectangle of the design's shape that
// fits the window's pixels, centred, with bars on the two sides (or above and below) that are
// left over. Pixel coordinates have their origin at the window's top-left corner.
struct Letterbox {
    static constexpr glm::ivec2 Design{540, 960};

    glm::ivec2 min{0};
    glm::ivec2 size{Design};

    static Letterbox Fit(glm::ivec2 pixels);
    bool Contains(glm::vec2 pixel) const {
        return pixel.x >= static_cast<float>(min.x) && pixel.y >= static_cast<float>(min.y) &&
               pixel.x < static_cast<float>(min.x + size.x) && pixel.y < static_cast<float>(min.y + size.y);
    }
    bool operator==(const Letterbox&) const = default;
};

} // namespace Render
