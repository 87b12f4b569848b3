/*
 * Checks the path from a Shape component to what is drawn. The mesh tests look at the unit meshes
 * and at the transform that stretches them to a size; the collector tests load a scene, gather its
 * shapes and compare the list of draws; the view tests project world points through the camera's
 * matrices. A collector is kept across several gatherings in some tests, because its list is
 * refilled by each call and its memory is meant to be reused.
 */
#include "platform/scene/Shape.h"
#include "platform/camera/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Screen.h"
#include "render/AllocationCounter.h"
#include "render/RenderFixture.h"
#include "render/scene/ShapeCollector.h"
#include "render/scene/ShapeMeshes.h"
#include "render/scene/View.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

using Platform::ShapeKind;
using Render::MeshData;

// The box starts inside out, so the first vertex sets both corners. A mesh without vertices would
// leave 1e9 in min and fail the size checks.
struct Extent {
    glm::vec3 min{1e9f};
    glm::vec3 max{-1e9f};
};

Extent ExtentOf(const MeshData& mesh, const Render::MeshTransform& transform) {
    Extent e;
    for (const auto& v : mesh.vertices) {
        // Vertices go through the same transform function the renderer offers, so the cap shift of
        // a capsule is measured along with the scale.
        const glm::vec3 p = Render::ApplyMeshTransform(transform, v);
        e.min = glm::min(e.min, p);
        e.max = glm::max(e.max, p);
    }
    return e;
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(ShapeMeshes, UnitMeshesAreClosedOverTheirVerticesWithOutwardUnitNormals) {
    for (const MeshData& mesh : {Render::UnitBox(), Render::UnitCylinder(), Render::UnitCapsule()}) {
        ASSERT_FALSE(mesh.indices.empty());
        EXPECT_EQ(mesh.indices.size() % 3, 0u);
        for (std::uint32_t index : mesh.indices) {
            // This has to stop the test: the indices are used below to read vertices, and one out
            // of range would read past the end.
            ASSERT_LT(index, mesh.vertices.size());
        }
        for (const auto& v : mesh.vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
            // Convex solids around the origin: a normal never points inward.
            EXPECT_GE(glm::dot(v.normal, v.position), -1e-6f);
        }
        // Every triangle faces the way its corners' normals do.
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const auto& a = mesh.vertices[mesh.indices[i]];
            const auto& b = mesh.vertices[mesh.indices[i + 1]];
            const auto& c = mesh.vertices[mesh.indices[i + 2]];
            const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            // The cross product is as long as twice the triangle's area. A triangle with two
            // corners in the same place has no direction to compare, so it is passed over.
            if (glm::length(face) > 1e-6f) {
                EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f);
            }
        }
    }
}

struct SizeCase {
    const char* name;
    ShapeKind kind;
    glm::vec3 size;
    glm::vec3 halfExtent;
};

class ShapeSize : public ::testing::TestWithParam<SizeCase> {};

// Size is the full edge lengths, or the diameter (x, z) and the full height (y).
TEST_P(ShapeSize, SpansExactlyItsSize) {
    const SizeCase& c = GetParam();
    const MeshData mesh = c.kind == ShapeKind::Box        ? Render::UnitBox()
                          : c.kind == ShapeKind::Cylinder ? Render::UnitCylinder()
                                                          : Render::UnitCapsule();
    // The meshes are centred on the origin, so one half extent describes both corners: a cylinder
    // of size 1 x 3 x 1 must reach from -1.5 to 1.5 on y.
    const Extent e = ExtentOf(mesh, Render::MeshTransformFor(c.kind, c.size));
    ExpectNear(e.max, c.halfExtent);
    ExpectNear(e.min, -c.halfExtent);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ShapeSize,
    ::testing::Values(SizeCase{"Box", ShapeKind::Box, {2, 0.2f, 3}, {1, 0.1f, 1.5f}},
                      SizeCase{"Cylinder", ShapeKind::Cylinder, {1, 3, 1}, {0.5f, 1.5f, 0.5f}},
                      SizeCase{"TallCapsule", ShapeKind::Capsule, {1, 2, 1}, {0.5f, 1, 0.5f}},
                      SizeCase{"OvalCapsule", ShapeKind::Capsule, {0.6f, 2, 1.0f}, {0.3f, 1, 0.5f}},
                      // Shorter than wide: the ends meet and it is a flattened ball of that height.
                      SizeCase{"SquatCapsule", ShapeKind::Capsule, {2, 1, 2}, {1, 0.5f, 1}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ShapeMeshes, CapsuleEndsStayRoundWhenItIsTall) {
    // A tall capsule's ends are half-spheres of its radius; only the middle stretches.
    const Render::MeshTransform t = Render::MeshTransformFor(ShapeKind::Capsule, {1, 4, 1});
    EXPECT_FLOAT_EQ(t.scale.y, 1.0f);
    // Half the height is 2 and the radius is 0.5, so each end moves out by 2 - 0.5 = 1.5 and keeps
    // its own scale of 1.
    EXPECT_FLOAT_EQ(t.capShift, 1.5f);
}

class ShapeCollectorTest : public RenderTest::RenderFixture {};

TEST_F(ShapeCollectorTest, GathersEnabledShapesOfActiveObjectsInHierarchyOrderWithWorldMatrices) {
    Load(R"({ "objects": [
      { "name": "Floor", "components": [ { "type": "Shape", "fields": { "Size": [10, 0.2, 10], "Colour": "#00ff00" } } ] },
      { "name": "Parent", "transform": { "position": [5, 0, 0], "scale": [2, 2, 2] },
        "children": [
          { "name": "Child", "transform": { "position": [1, 0, 0] },
            "components": [ { "type": "Shape", "fields": { "Kind": "Capsule", "Size": [1, 2, 1], "Colour": "#ff0000" } } ] },
          { "name": "Hidden", "active": false,
            "components": [ { "type": "Shape", "fields": { "Colour": "#0000ff" } } ],
            "children": [ { "name": "UnderHidden", "components": [ { "type": "Shape" } ] } ] },
          { "name": "Off", "components": [ { "type": "Shape", "enabled": false } ] },
          { "name": "Clear", "components": [ { "type": "Shape", "fields": { "Colour": [1, 1, 1, 0] } } ] },
          { "name": "Flat", "components": [ { "type": "Shape", "fields": { "Size": [1, 0, 1] } } ] },
          { "name": "Squashed", "transform": { "scale": [1, 0, 1] }, "components": [ { "type": "Shape" } ] } ] }
    ] })");
    Render::ShapeCollector collector;
    collector.Collect(engine);
    const auto& items = collector.Items();
    // Only Floor and Child are left. Hidden is inactive and takes UnderHidden with it, Off is
    // disabled, Clear has an alpha of 0, and Flat and Squashed have no thickness on y, one through
    // its size and the other through its scale.
    ASSERT_EQ(items.size(), 2u);
    // Floor names no kind, so this also pins the default one.
    EXPECT_EQ(items[0].kind, ShapeKind::Box);
    EXPECT_EQ(items[0].colour, (Platform::Color{0, 1, 0, 1}));
    EXPECT_EQ(items[1].kind, ShapeKind::Capsule);
    // The size stays as written in the scene; the parent's scale of 2 is carried by the model
    // matrix alone.
    EXPECT_EQ(items[1].size, glm::vec3(1, 2, 1));
    // The child sits at 5 + 2 x 1 on x, scaled by its parent.
    ExpectNear(glm::vec3(items[1].model * glm::vec4(0, 0, 0, 1)), {7, 0, 0});
    // A w of 0 leaves out the translation, so this measures scale and rotation only.
    ExpectNear(glm::vec3(items[1].model * glm::vec4(0, 1, 0, 0)), {0, 2, 0});

    Find("Parent/Hidden").SetActive(true);
    collector.Collect(engine);
    // Switching Hidden on brings back two shapes, its own and that of UnderHidden. The count would
    // be higher if the second gathering added to the first list instead of replacing it.
    EXPECT_EQ(collector.Items().size(), 4u);
}

TEST_F(ShapeCollectorTest, AGlowingShapeShinesUnlitWithAPulsingHaloAroundIt) {
    Load(R"({ "objects": [
      { "name": "Zone", "transform": { "position": [2, 0, 3] },
        "components": [ { "type": "Shape", "fields": { "Size": [1.5, 0.04, 1.5], "Colour": "#ffc93c", "Glow": true } } ] },
      { "name": "Floor", "components": [ { "type": "Shape", "fields": { "Size": [10, 0.2, 10], "Colour": "#ffc93c" } } ] }
    ] })");
    const Platform::Color base{1.0f, 0xc9 / 255.0f, 0x3c / 255.0f, 1.0f};
    Render::ShapeCollector collector;
    struct Look {
        float lift;      // how much of the way to white the zone's colour went
        float haloSide;  // the halo's size across
        float haloAlpha; // its opacity
    };
    auto lookAt = [&](float seconds) {
        collector.Collect(engine, seconds);
        const auto& items = collector.Items();
        // The glowing zone gives two draws, the halo straight after the zone, and the plain floor
        // gives one. The floor has the same colour as the zone, so a change to the colour can only
        // come from the glow.
        EXPECT_EQ(items.size(), 3u);
        const Render::ShapeDraw& zone = items[0];
        const Render::ShapeDraw& halo = items[1];
        const Render::ShapeDraw& floor = items[2];
        EXPECT_TRUE(zone.unlit);
        EXPECT_TRUE(halo.unlit);
        EXPECT_FALSE(floor.unlit);
        EXPECT_EQ(floor.colour, base);
        EXPECT_EQ(zone.size, glm::vec3(1.5f, 0.04f, 1.5f));
        // Both share one matrix, so the halo is centred on the zone and differs from it by size
        // and colour only.
        EXPECT_EQ(halo.model, zone.model);
        EXPECT_FLOAT_EQ(zone.colour.a, 1.0f);
        EXPECT_FLOAT_EQ(halo.colour.r, base.r);
        // The halo spreads over the floor around the zone, flatter than it, and lets it show.
        EXPECT_GT(halo.size.x, zone.size.x);
        EXPECT_FLOAT_EQ(halo.size.x, halo.size.z);
        EXPECT_LT(halo.size.y, zone.size.y);
        EXPECT_LT(halo.colour.a, 1.0f);
        EXPECT_GT(halo.colour.a, 0.0f);
        // Lift is measured on blue because red is already 1 and can't rise. Blue starts at 60 /
        // 255 = 0.235, so a value of 0.618 would be a lift of (0.618 - 0.235) / 0.765 = 0.5.
        return Look{(zone.colour.b - base.b) / (1.0f - base.b), halo.size.x, halo.colour.a};
    };
    const float period = Render::ShapeCollector::PulseSeconds;
    const Look low = lookAt(period * 0.75f); // the pulse at its lowest
    const Look high = lookAt(period * 0.25f);
    EXPECT_GT(low.lift, 0.0f);
    EXPECT_GT(high.lift, low.lift);
    EXPECT_GT(high.haloSide, low.haloSide);
    EXPECT_GT(high.haloAlpha, low.haloAlpha);
    // One period later it looks the same.
    const Look again = lookAt(period * 0.25f + 10.0f * period);
    EXPECT_NEAR(again.lift, high.lift, 1e-4f);
    EXPECT_NEAR(again.haloSide, high.haloSide, 1e-4f);
}

TEST_F(ShapeCollectorTest, ASteadySceneIsGatheredWithoutAllocating) {
    std::string objects;
    for (int i = 0; i < 50; ++i) {
        // Each of the 50 roots has one child, and both carry a shape, which makes the 100 items
        // expected at the end.
        objects +=
            std::string(i > 0 ? "," : "") + R"({ "name": "S)" + std::to_string(i) +
            R"(", "components": [ { "type": "Shape" } ], "children": [ { "components": [ { "type": "Shape" } ] } ] })";
    }
    Load(R"({ "objects": [ )" + objects + " ] }");
    Render::ShapeCollector collector;
    // Read after the scene and the collector are built, so that only the gathering itself is
    // counted.
    const std::size_t fresh = RenderTest::AllocationCount();
    collector.Collect(engine);
    const std::size_t before = RenderTest::AllocationCount();
    ASSERT_GT(before, fresh) << "the first gathering grows the list; the counter must see it";
    for (int frame = 0; frame < 10; ++frame) {
        collector.Collect(engine);
    }
    EXPECT_EQ(RenderTest::AllocationCount(), before);
    EXPECT_EQ(collector.Items().size(), 100u);
}

class ViewTest : public RenderTest::RenderFixture {};

// Projects a point by hand: the division by w gives -1 to 1 across the screen, which is then moved
// to 0 to its size, so 0 on a width of 540 is pixel 270. Y grows upwards. The third value is clip
// w, which for a perspective projection is the depth in front of the camera.
glm::vec3 ThroughMatrices(const Render::View& view, glm::vec3 world, glm::vec2 screen) {
    const glm::vec4 clip = view.projection * view.view * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc + 1.0f) * 0.5f * screen, clip.w};
}

// Floating labels are placed with the camera's WorldToScreenPoint and the shapes drawn with its
// matrices: both must put a world point on the same pixel.
TEST_F(ViewTest, CameraMatricesAgreeWithWorldToScreenPoint) {
    Load(R"({ "objects": [ { "name": "Cam", "transform": { "position": [1, 12, -7], "rotation": [55, 20, 0] },
      "components": [ { "type": "Camera", "fields": { "FieldOfView": 50, "BackgroundColor": [0.1, 0.2, 0.3, 1] } } ] } ] })");
    // WorldToScreenPoint isn't given a screen size, so the platform's resolution has to be the
    // same as the size handed to ViewFor, or the two would disagree on pixels.
    Platform::Screen::SetResolution(540, 960);
    const Platform::Camera* camera = Platform::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Render::View view = Render::ViewFor(camera, {540, 960});
    EXPECT_EQ(view.background, (Platform::Color{0.1f, 0.2f, 0.3f, 1.0f}));
    for (const glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(3, 1, 2), glm::vec3(-4, 0, 6)}) {
        const glm::vec3 expected = camera->WorldToScreenPoint(world);
        const glm::vec3 drawn = ThroughMatrices(view, world, {540, 960});
        EXPECT_NEAR(drawn.x, expected.x, 0.01f);
        EXPECT_NEAR(drawn.y, expected.y, 0.01f);
        EXPECT_NEAR(drawn.z, expected.z, 0.001f);
    }
}

TEST(View, WithoutACameraLooksDownAtTheOriginWithXToTheRightAndZUp) {
    const glm::vec2 screen(540, 960);
    const Render::View view = Render::ViewFor(nullptr, screen);
    const glm::vec3 origin = ThroughMatrices(view, {0, 0, 0}, screen);
    const glm::vec3 right = ThroughMatrices(view, {1, 0, 0}, screen);
    const glm::vec3 ahead = ThroughMatrices(view, {0, 0, 1}, screen);
    // The origin must fall on the middle of the screen, 540 / 2 and 960 / 2. The positive depth
    // below shows that it is in front of the view, since a point behind it could project to the
    // same pixel.
    EXPECT_NEAR(origin.x, 270.0f, 0.5f);
    EXPECT_NEAR(origin.y, 480.0f, 0.5f);
    EXPECT_GT(origin.z, 0.0f);
    // One unit along an axis has to move the point by more than five pixels, so a view that is
    // nearly edge-on to the ground fails as well as a mirrored one.
    EXPECT_GT(right.x, origin.x + 5.0f);
    EXPECT_GT(ahead.y, origin.y + 5.0f);
}

} // namespace
