/*
 * Checks how a Camera maps world points to pixels and back, which camera counts as the main one,
 * and how bad settings are handled. WorldToScreenPoint is first tested against the camera's own
 * axes and then serves as the yardstick for rays, ScreenToWorldPoint and the drawing matrices.
 * Pixels start at the bottom left, and z is the depth along the view direction. Tests that set no
 * resolution count on a screen of 540 by 960.
 */
#include "platform/camera/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Screen.h"

#include "platform/ui/FieldWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using Platform::Camera;
using Platform::Engine;
using Platform::GameObject;
using Platform::Screen;

// A failure is reported at these lines and not at the caller's, so the label is what tells the
// cases apart.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance,
                const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << label;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << label;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << label;
}

// A game-like rig: up in the air, turned about Y and looking down at the floor.
Camera& MakeCamera(const glm::vec3& position, const glm::vec3& euler, const char* name = "Camera") {
    GameObject& o = GameObject::Create(name);
    o.transform().SetPosition(position);
    o.transform().SetEulerAngles(euler);
    return o.AddComponent<Camera>();
}

TEST(CameraProjection, PointsInFrontMapToTheScreenAsSeen) {
    Engine engine;
    Camera& camera = MakeCamera({2, 10, -6}, {50, 45, 0});
    const Platform::Transform& t = camera.transform();
    const glm::vec3 ahead = t.Position() + t.Forward() * 12.0f;

    // A point straight ahead lands in the middle of the 540 by 960 screen, and its z is the 12
    // units it lies in front.
    ExpectNear(camera.WorldToScreenPoint(ahead), {270, 480, 12}, 1e-3f, "centre of view");
    // A step along one camera axis may move only the matching screen axis, which rules out
    // mirrored or swapped axes.
    const glm::vec3 right = camera.WorldToScreenPoint(ahead + t.Right() * 2.0f);
    EXPECT_GT(right.x, 270.0f + 1.0f);
    EXPECT_NEAR(right.y, 480.0f, 1e-3f);
    const glm::vec3 up = camera.WorldToScreenPoint(ahead + t.Up() * 2.0f);
    EXPECT_GT(up.y, 480.0f + 1.0f) << "screen y grows upward";
    EXPECT_NEAR(up.x, 270.0f, 1e-3f);

    // The top edge of the view is half the field of view above the centre line.
    const float halfFov = glm::radians(camera.FieldOfView() * 0.5f);
    // Cosine and sine of the half angle give a unit direction along the upper edge, so the point
    // must hit y = 960 at whatever distance. This fixes the field of view as the vertical one.
    const glm::vec3 top =
        t.Position() + (t.Forward() * std::cos(halfFov) + t.Up() * std::sin(halfFov)) * 5.0f;
    EXPECT_NEAR(camera.WorldToScreenPoint(top).y, 960.0f, 1e-2f);

    // The sign of z is how a caller tells a point behind the camera from one in front.
    EXPECT_LT(camera.WorldToScreenPoint(t.Position() - t.Forward() * 3.0f).z, 0.0f) << "behind the camera";
    // This point has depth zero, where a plain perspective divide would give infinity or NaN.
    const glm::vec3 onPlane = camera.WorldToScreenPoint(t.Position() + t.Right());
    EXPECT_TRUE(std::isfinite(onPlane.x) && std::isfinite(onPlane.y));
}

TEST(CameraProjection, ScreenPointToRayAndScreenToWorldPointInvertTheProjection) {
    Engine engine;
    // A size other than the 540 by 960 used elsewhere shows that both directions read the current
    // resolution.
    Screen::SetResolution(720, 1280);
    Camera& camera = MakeCamera({-3, 8, 4}, {35, 200, 0});
    const glm::vec2 pixels[] = {{0, 0}, {360, 640}, {700, 20}, {123.5f, 1100}};
    for (const glm::vec2& pixel : pixels) {
        const Platform::Ray ray = camera.ScreenPointToRay(pixel);
        EXPECT_NEAR(glm::length(ray.Direction), 1.0f, 1e-5f);
        // Points near and far on one ray must share its pixel. Depth is only checked to be
        // positive, because distance along a slanted ray is longer than depth along the view.
        for (float distance : {1.0f, 25.0f}) {
            const glm::vec3 back = camera.WorldToScreenPoint(ray.GetPoint(distance));
            EXPECT_NEAR(back.x, pixel.x, 1e-2f) << pixel.x << "," << pixel.y << " at " << distance;
            EXPECT_NEAR(back.y, pixel.y, 1e-2f) << pixel.x << "," << pixel.y << " at " << distance;
            EXPECT_GT(back.z, 0.0f);
        }
        // Here the third number is a depth and not a distance along the ray, so 7.5 must come back
        // unchanged as z.
        const glm::vec3 world = camera.ScreenToWorldPoint({pixel, 7.5f});
        ExpectNear(camera.WorldToScreenPoint(world), {pixel, 7.5f}, 1e-2f, "screen to world and back");
    }
    // A floor point seen through the ray lands back on the floor.
    const glm::vec3 floorPoint(1.0f, 0.0f, -2.0f);
    // Dropping z leaves only the pixel, as with a tap on the screen.
    const Platform::Ray ray = camera.ScreenPointToRay(glm::vec2(camera.WorldToScreenPoint(floorPoint)));
    // Solves Origin.y + distance * Direction.y = 0 for the floor at height 0. From height 8 with a
    // Direction.y of -0.5 that is 16. It needs a ray that is not level.
    const float distance = -ray.Origin.y / ray.Direction.y;
    ExpectNear(ray.GetPoint(distance), floorPoint, 1e-3f, "floor pick");
}

TEST(CameraProjection, DrawingMatricesAgreeWithWorldToScreenPoint) {
    Engine engine;
    Camera& camera = MakeCamera({0, 12, -9}, {55, 30, 0});
    // The planes enclose all the points below, so their depth after the divide must lie strictly
    // between -1 and 1.
    camera.SetClipPlanes(0.5f, 200.0f);
    const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    for (const glm::vec3& world : {glm::vec3(0, 0, 0), glm::vec3(4, 1, 3), glm::vec3(-5, 0, 10)}) {
        const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const glm::vec3 screen = camera.WorldToScreenPoint(world);
        // Maps -1..1 to pixels: 0 gives (0 + 1) * 0.5 * 540 = 270, the middle of the width.
        EXPECT_NEAR((ndc.x + 1.0f) * 0.5f * 540.0f, screen.x, 1e-2f);
        EXPECT_NEAR((ndc.y + 1.0f) * 0.5f * 960.0f, screen.y, 1e-2f);
        EXPECT_NEAR(clip.w, screen.z, 1e-3f) << "depth is the eye distance";
        EXPECT_GT(clip.z / clip.w, -1.0f);
        EXPECT_LT(clip.z / clip.w, 1.0f);
    }
}

TEST(CameraMain, PrefersTheActiveCameraMarkedMain) {
    EXPECT_EQ(Camera::Main(), nullptr) << "no engine";
    Engine engine;
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = MakeCamera({}, {}, "First");
    Camera& marked = MakeCamera({}, {}, "Marked");
    // With no camera marked, the one created first is taken.
    EXPECT_EQ(Camera::Main(), &first);
    marked.SetMainCamera(true);
    EXPECT_EQ(Camera::Main(), &marked);
    // An inactive camera is passed over but keeps its mark: once active again it is main without
    // being marked anew.
    marked.gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    marked.gameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(), &marked);
    GameObject::Destroy(marked.gameObject());
    // The destroyed camera is looked for only after a frame has run. The first one is still
    // disabled, so none is left.
    engine.Step();
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(CameraSettings, RejectsImpossibleValuesAndStaysFiniteWithBadSceneData) {
    Engine engine;
    Camera& camera = MakeCamera({0, 5, 0}, {90, 0, 0});
    // Both ends are shut out: 0 degrees shows nothing, and the tangent of half of 180 has no
    // finite value. Equal clip planes would likewise divide by zero.
    EXPECT_THROW(camera.SetFieldOfView(0.0f), std::invalid_argument);
    EXPECT_THROW(camera.SetFieldOfView(180.0f), std::invalid_argument);
    EXPECT_THROW(camera.SetClipPlanes(1.0f, 1.0f), std::invalid_argument);
    EXPECT_THROW(camera.SetClipPlanes(0.0f, 10.0f), std::invalid_argument);
    EXPECT_THROW(Screen::SetResolution(0, 960), std::invalid_argument);
    // The rejected size must leave the old one in place.
    EXPECT_EQ(Screen::Width(), 540);
    Screen::SetResolution(960, 540);
    // The camera was not told of the change, so its aspect has to follow the screen.
    EXPECT_FLOAT_EQ(camera.Aspect(), 960.0f / 540.0f);

    // Loaded from a scene with values the maths cannot use: reported, and nothing turns into NaN.
    auto object = std::make_unique<GameObject>("BadCamera");
    Camera& bad = object->AddComponent<Camera>();
    UiTest::FieldWriter load;
    // Loading through Fields does not go through the setters, so values they would throw on get
    // into the camera.
    load.floats = {{"FieldOfView", 0.0f}, {"NearClipPlane", -1.0f}, {"FarClipPlane", -5.0f}};
    bad.Fields(load);
    // Capturing starts before the object joins the scene, because that is when the bad values are
    // reported.
    Platform::LogCapture log;
    engine.ActiveScene().AddRoot(std::move(object));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Camera BadCamera"));
    const glm::mat4 projection = bad.ProjectionMatrix();
    for (int i = 0; i < 16; ++i) {
        // glm indexes by column, then row: i = 6 is column 1, row 2.
        EXPECT_TRUE(std::isfinite(projection[i / 4][i % 4])) << i;
    }
    const glm::vec3 screen = bad.WorldToScreenPoint({0.1f, 0.0f, 3.0f});
    EXPECT_TRUE(std::isfinite(screen.x) && std::isfinite(screen.y) && std::isfinite(screen.z));
}

} // namespace
