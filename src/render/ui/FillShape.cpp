/*
 * Turns an image fill setting into the polygon of the unit square that stays visible. FillShape
 * normalises its input and picks a method: straight fills become a Box, radial fills go through
 * Sweep, which joins a centre, two border points found by Exit and the corners between them.
 * Nothing is shared between calls, and FillArea relies on the points being in outline order.
 */
#include "render/ui/FillShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Render {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

float Degrees(float radians) {
    return radians * 180.0f / Pi;
}

// Where a ray from a point inside the unit square leaves it.
glm::vec2 Exit(glm::vec2 from, float degrees) {
    const float a = degrees * Pi / 180.0f;
    const glm::vec2 d(std::cos(a), std::sin(a));
    float t = 1e9f;
    // In float the cosine of 90 degrees comes out near -4e-8, not zero. Without this threshold a
    // ray from (0, 0) straight up would get t = 0 from the x border and collapse onto its start.
    if (std::abs(d.x) > 1e-7f) {
        t = std::min(t, ((d.x > 0.0f ? 1.0f : 0.0f) - from.x) / d.x);
    }
    if (std::abs(d.y) > 1e-7f) {
        t = std::min(t, ((d.y > 0.0f ? 1.0f : 0.0f) - from.y) / d.y);
    }
    return glm::clamp(from + d * std::max(t, 0.0f), glm::vec2(0.0f), glm::vec2(1.0f));
}

FillPolygon Box(float u0, float v0, float u1, float v1) {
    FillPolygon p;
    p.points[0] = {u0, v0};
    p.points[1] = {u1, v0};
    p.points[2] = {u1, v1};
    p.points[3] = {u0, v1};
    p.count = 4;
    return p;
}

// A sweep of `sweep` degrees from `start` around `centre`, clipped to the square.
FillPolygon Sweep(glm::vec2 centre, float start, float sweep, bool clockwise) {
    // Angles grow anticlockwise because v points up, so a clockwise sweep counts them negatively.
    // The result has at most seven points: the centre, two border points and four corners.
    const float sign = clockwise ? -1.0f : 1.0f;
    FillPolygon p;
    p.points[p.count++] = centre;
    p.points[p.count++] = Exit(centre, start);
    // The square's corners the sweep passes, in sweep order.
    std::array<std::pair<float, glm::vec2>, 4> corners{};
    int found = 0;
    for (const glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}) {
        const glm::vec2 d = corner - centre;
        // A corner that is itself the centre, as in Radial90, has no direction and is already the
        // first point.
        if (glm::dot(d, d) < 1e-10f) {
            continue;
        }
        const float angle = Degrees(std::atan2(d.y, d.x));
        // Degrees travelled from the start, brought into 0 to 360; the inner fmod can be negative.
        // Clockwise from -90 around the middle, corner (0, 0) lies at -135 and gives 45.
        const float along = std::fmod(std::fmod(sign * (angle - start), 360.0f) + 360.0f, 360.0f);
        // Corners at either end are left out because Exit already supplies those points.
        if (along > 1e-4f && along < sweep - 1e-4f) {
            corners[static_cast<std::size_t>(found++)] = {along, corner};
        }
    }
    for (int i = 1; i < found; ++i) {
        for (int j = i; j > 0 && corners[static_cast<std::size_t>(j)].first <
                                     corners[static_cast<std::size_t>(j - 1)].first;
             --j) {
            std::swap(corners[static_cast<std::size_t>(j)], corners[static_cast<std::size_t>(j - 1)]);
        }
    }
    for (int i = 0; i < found; ++i) {
        p.points[static_cast<std::size_t>(p.count++)] = corners[static_cast<std::size_t>(i)].second;
    }
    p.points[static_cast<std::size_t>(p.count++)] = Exit(centre, start + sign * sweep);
    return p;
}

} // namespace

FillPolygon FullShape() {
    return Box(0.0f, 0.0f, 1.0f, 1.0f);
}

FillPolygon FillShape(Platform::FillMethod method, int origin, bool clockwise, float amount) {
    // The negated test also catches NaN, which gives the empty polygon just like zero.
    if (!(amount > 0.0f)) {
        return {};
    }
    amount = std::min(amount, 1.0f);
    // Wraps any origin into the tables' range: -1 becomes 3 and 5 becomes 1.
    const int o = ((origin % 4) + 4) % 4;
    using Platform::FillMethod;
    switch (method) {
    case FillMethod::Horizontal:
        return o % 2 == 1 ? Box(1.0f - amount, 0.0f, 1.0f, 1.0f) : Box(0.0f, 0.0f, amount, 1.0f);
    case FillMethod::Vertical:
        return o % 2 == 1 ? Box(0.0f, 1.0f - amount, 1.0f, 1.0f) : Box(0.0f, 0.0f, 1.0f, amount);
    case FillMethod::Radial90: {
        const glm::vec2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const float inward[4] = {45.0f, -45.0f, -135.0f, 135.0f};
        // Origin 0, clockwise, amount 0.5 starts at 90 and sweeps 45, giving (0, 0), (0, 1), (1,
        // 1): half the square.
        const float start = clockwise ? inward[o] + 45.0f : inward[o] - 45.0f;
        return Sweep(centres[o], start, 90.0f * amount, clockwise);
    }
    case FillMethod::Radial180: {
        const glm::vec2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        const float inward[4] = {90.0f, 0.0f, -90.0f, 180.0f};
        const float start = clockwise ? inward[o] + 90.0f : inward[o] - 90.0f;
        return Sweep(centres[o], start, 180.0f * amount, clockwise);
    }
    case FillMethod::Radial360: {
        const float toward[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
        return Sweep({0.5f, 0.5f}, toward[o], 360.0f * amount, clockwise);
    }
    }
    return FullShape();
}

float FillArea(const FillPolygon& polygon) {
    float twice = 0.0f;
    for (int i = 0; i < polygon.count; ++i) {
        const glm::vec2 a = polygon.points[static_cast<std::size_t>(i)];
        const glm::vec2 b = polygon.points[static_cast<std::size_t>((i + 1) % polygon.count)];
        twice += a.x * b.y - b.x * a.y;
    }
    // Clockwise outlines sum to a negative value, hence the absolute value.
    return std::abs(twice) * 0.5f;
}

} // namespace Render
