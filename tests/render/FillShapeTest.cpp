/*
 * Checks how a fill method, origin, direction and amount become a polygon inside the unit square.
 * One parameterised test runs over a table of rows: it builds the shape, compares its area with
 * the expected share, then probes one point that should be filled and one that should not. The
 * area catches a wrong amount, and the probes catch a right amount in the wrong place. Coordinates
 * run with y up, so a fill from the bottom holds points with small y.
 */
#include "render/ui/FillShape.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using Platform::FillMethod;

// Whether a point lies inside a fan polygon (convex pieces around its first point).
bool Covers(const Render::FillPolygon& p, glm::vec2 q) {
    // Twice the signed area of a, b, c: positive when c lies to the left of the line from a to b,
    // zero when it lies on it.
    auto side = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    // Point 0 is shared by the triangles (0, i, i + 1). With fewer than three points the loop
    // never runs, so an empty fill covers nothing.
    for (int i = 1; i + 1 < p.count; ++i) {
        const glm::vec2 a = p.points[0];
        const glm::vec2 b = p.points[static_cast<std::size_t>(i)];
        const glm::vec2 c = p.points[static_cast<std::size_t>(i + 1)];
        const float s1 = side(a, b, q);
        const float s2 = side(b, c, q);
        const float s3 = side(c, a, q);
        // Either sign is accepted as long as the three agree, so clockwise and counter-clockwise
        // polygons both work. Zero counts as inside, so keep the outside probes off the polygon's
        // edges.
        if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) {
            return true;
        }
    }
    return false;
}

struct FillCase {
    const char* name;
    FillMethod method;
    // The meaning depends on the method: in the rows below, 0 is the left edge for Horizontal but
    // the bottom edge for Vertical.
    int origin;
    bool clockwise;
    float amount;
    // The square has area 1, so this equals the amount once that is held to 0..1.
    float area;
    glm::vec2 inside;  // a point the fill covers (when it covers anything)
    glm::vec2 outside; // a point it leaves empty
};

class FillShapeCase : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillShapeCase, CoversItsShareFromItsOrigin) {
    const FillCase& c = GetParam();
    const Render::FillPolygon shape = Render::FillShape(c.method, c.origin, c.clockwise, c.amount);
    EXPECT_NEAR(Render::FillArea(shape), c.area, 1e-4f);
    // A row with zero area has no filled point to probe, so its inside value is a filler that is
    // not read.
    if (c.area > 0.0f) {
        EXPECT_TRUE(Covers(shape, c.inside));
    }
    EXPECT_FALSE(Covers(shape, c.outside));
}

// Full fills put the outside point at (2, 2), beyond the square, as nothing within it stays empty.
// Radial90Half shows how a row is worked out: half of a quarter turn clockwise about the
// lower-left corner is the triangle (0, 0), (0, 1), (1, 1), with area 0.5, which holds (0.2, 0.7)
// and leaves (0.7, 0.2). The last rows fix the odd amounts: not-a-number gives an empty shape and
// 3.0 a full one.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillShapeCase,
    ::testing::Values(
        FillCase{
            "HorizontalFromLeft", FillMethod::Horizontal, 0, true, 0.3f, 0.3f, {0.1f, 0.5f}, {0.5f, 0.5f}},
        FillCase{
            "HorizontalFromRight", FillMethod::Horizontal, 1, true, 0.3f, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
        FillCase{
            "VerticalFromBottom", FillMethod::Vertical, 0, true, 0.25f, 0.25f, {0.5f, 0.1f}, {0.5f, 0.5f}},
        FillCase{"VerticalFromTop", FillMethod::Vertical, 1, true, 0.25f, 0.25f, {0.5f, 0.9f}, {0.5f, 0.5f}},
        FillCase{"Radial360Full", FillMethod::Radial360, 0, true, 1.0f, 1.0f, {0.95f, 0.95f}, {2.0f, 2.0f}},
        // From the bottom, clockwise on the screen: the first quarter is the lower-left one.
        FillCase{"Radial360QuarterClockwise",
                 FillMethod::Radial360,
                 0,
                 true,
                 0.25f,
                 0.25f,
                 {0.2f, 0.2f},
                 {0.8f, 0.2f}},
        FillCase{"Radial360QuarterCounter",
                 FillMethod::Radial360,
                 0,
                 false,
                 0.25f,
                 0.25f,
                 {0.8f, 0.2f},
                 {0.2f, 0.2f}},
        FillCase{
            "Radial360FromTopHalf", FillMethod::Radial360, 2, true, 0.5f, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},
        FillCase{"Radial360ThreeQuarters",
                 FillMethod::Radial360,
                 1,
                 false,
                 0.75f,
                 0.75f,
                 {0.2f, 0.2f},
                 {0.8f, 0.2f}},
        FillCase{"Radial180Half", FillMethod::Radial180, 0, true, 0.5f, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
        FillCase{"Radial180FromLeft", FillMethod::Radial180, 1, true, 1.0f, 1.0f, {0.9f, 0.9f}, {2.0f, 2.0f}},
        FillCase{"Radial90Half", FillMethod::Radial90, 0, true, 0.5f, 0.5f, {0.2f, 0.7f}, {0.7f, 0.2f}},
        FillCase{"Radial90TopRight", FillMethod::Radial90, 2, false, 0.5f, 0.5f, {0.3f, 0.8f}, {0.8f, 0.3f}},
        FillCase{"Empty", FillMethod::Radial360, 0, true, 0.0f, 0.0f, {2.0f, 2.0f}, {0.5f, 0.5f}},
        FillCase{"NotANumberIsEmpty",
                 FillMethod::Horizontal,
                 0,
                 true,
                 std::nanf(""),
                 0.0f,
                 {2.0f, 2.0f},
                 {0.1f, 0.5f}},
        FillCase{"OverFullIsFull", FillMethod::Vertical, 0, true, 3.0f, 1.0f, {0.5f, 0.95f}, {2.0f, 2.0f}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
