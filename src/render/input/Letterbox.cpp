/*
 * Compares the window's shape with the design's to pick the side that fills the window, then
 * derives the other side and centres the box.
 */
#include "render/input/Letterbox.h"

#include <cmath>

namespace Render {

Letterbox Letterbox::Fit(glm::ivec2 pixels) {
    // A zero or negative size counts as 1, so the box is never empty.
    const glm::ivec2 window = glm::max(pixels, glm::ivec2(1));
    Letterbox box;
    // Integer cross-multiplication: a window of exactly the design's shape has no bars.
    const long long wide = static_cast<long long>(window.x) * Design.y;
    const long long tall = static_cast<long long>(window.y) * Design.x;
    if (wide >= tall) {
        // 1920 x 1080 gives 607.5, rounded to 608, and min.x = 656.
        const double width = static_cast<double>(window.y) * Design.x / Design.y;
        box.size = {static_cast<int>(std::lround(width)), window.y};
    } else {
        const double height = static_cast<double>(window.x) * Design.y / Design.x;
        box.size = {window.x, static_cast<int>(std::lround(height))};
    }
    box.size = glm::clamp(box.size, glm::ivec2(1), window);
    box.min = (window - box.size) / 2;
    return box;
}

} // namespace Render
