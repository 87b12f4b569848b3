#pragma once

#include "platform/ui/Image.h"

#include <array>

#include <glm/glm.hpp>

namespace Render {

// The visible part of an image as a polygon in its unit square (u right, v up), given as a fan
// around its first point: at most eight points.
struct FillPolygon {
    std::array<glm::vec2, 8> points{};
    int count = 0;
};

// Horizontal and vertical fills keep the part from the fill origin (0 left / bottom, 1 right /
// top). Radial fills sweep around a centre: Radial90 around corner `origin` (0 bottom-left,
// 1 top-left, 2 top-right, 3 bottom-right), Radial180 around the middle of edge `origin`
// (0 bottom, 1 left, 2 top, 3 right), Radial360 around the middle, starting toward edge
// `origin` (0 bottom, 1 right, 2 top, 3 left); clockwise as seen on the screen.
FillPolygon FillShape(Platform::FillMethod method, int origin, bool clockwise, float amount);

// The whole unit square as a fill polygon.
FillPolygon FullShape();

// Area of a fill polygon in the unit square (1 is the whole image).
float FillArea(const FillPolygon& polygon);

} // namespace Render
