/*
 * Drives a camera rig frame by frame on a virtual scene and checks how it follows a target, turns
 * in 45 degree steps, zooms, and returns by itself after a timed wait. A test sets a target, sign
 * or zoom on the rig, steps the engine, and compares position, yaw or the camera's local z with
 * values worked out from the frame time. Follow and turn are approached gradually, so tests of the
 * final place step many frames, while zoom and wait last exactly one second, or eight frames. The
 * wait ties these together: while it runs, new targets are ignored, and its end zooms out and
 * brings the earlier target back.
 */
#include "ui/camera/CameraController.h"

#include "platform/camera/Camera.h"
#include "platform/camera/CameraTurnWatch.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenManager.h"
#include "ui/UiComponents.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Game::UI::CameraController;
using Platform::GameObject;
using Platform::Transform;

// Frames of 1/8 s keep every sum exact: eight frames are one second.
constexpr double kFrame = 0.125;
// Must match the camera's local z in kScene; the zoom tests measure from it.
constexpr float kCameraZ = -8.0f;

// A rig placed away from the origin with its camera child, a player and two zones.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Rig", "transform": { "position": [3, 0, 3] },
    "components": [ { "type": "CameraController", "fields": { "_camera": "cam" } } ],
    "children": [ { "name": "Camera", "transform": { "position": [0, 10, -8], "rotation": [45, 0, 0] },
                    "components": [ { "type": "Camera", "id": "cam" } ] } ] },
  { "name": "Player", "transform": { "position": [4, 0, 2] } },
  { "name": "ZoneA", "transform": { "position": [-6, 0, 10] } },
  { "name": "ZoneB", "transform": { "position": [8, 0, -4] } }
] })";

class CameraRig : public testing::Test {
protected:
    // Registration comes first because the scene text names CameraController. The pointers stay
    // valid only while their objects live in the engine's scene.
    CameraRig() {
        Game::UI::RegisterUiComponents();
        engine.ActiveScene().AddRoots(Platform::SceneFile::Parse(kScene, "rig.json"));
        Platform::Scene& scene = engine.ActiveScene();
        rig = scene.FindRoot("Rig")->GetComponent<CameraController>();
        player = &scene.FindRoot("Player")->transform();
        zoneA = &scene.FindRoot("ZoneA")->transform();
        zoneB = &scene.FindRoot("ZoneB")->transform();
    }

    void Frames(int count) { engine.StepFrames(count); }
    glm::vec3 RigPosition() const { return rig->transform().Position(); }
    // Read back in the range 0 to 360, so a turn to -90 degrees is expected as 270.
    float Yaw() const { return rig->transform().EulerAngles().y; }
    // Local to the rig, so following a target does not disturb the zoom checks.
    float CameraZ() const { return rig->Camera()->transform().LocalPosition().z; }

    Platform::Engine engine{Platform::EngineOptions{.frameTime = kFrame}};
    CameraController* rig = nullptr;
    Transform* player = nullptr;
    Transform* zoneA = nullptr;
    Transform* zoneB = nullptr;
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_F(CameraRig, StartsAtTheOriginEachTimeItIsEnabledAndGlidesToItsTarget) {
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(rig->Camera(), nullptr);
    ExpectNear(RigPosition(), glm::vec3(0.0f), "enabled at the origin");

    rig->SetTarget(player);
    Frames(1); // f = 0.125 * 5
    // From the origin, 0.625 of the way to (4, 0, 2) is (2.5, 0, 1.25).
    ExpectNear(RigPosition(), glm::vec3(4, 0, 2) * 0.625f, "one frame of following");
    // Each frame leaves 0.375 of the distance, so after 30 more the rest is far below the
    // tolerance of 1e-4.
    Frames(30);
    ExpectNear(RigPosition(), glm::vec3(4, 0, 2), "arrived");

    rig->SetEnabled(false);
    rig->transform().SetPosition(glm::vec3(7, 0, 7));
    Frames(1);
    ExpectNear(RigPosition(), glm::vec3(7, 0, 7), "a disabled rig does not follow");
    rig->SetEnabled(true);
    // Checked without a frame in between: enabling itself puts the rig back, not the next update.
    ExpectNear(RigPosition(), glm::vec3(0.0f), "enabled again at the origin");
}

TEST_F(CameraRig, LongFramesMoveTheRigOntoItsTargetAndNoFurther) {
    rig->SetTarget(player);
    // Unlimited, a factor of 2.5 would carry the rig to (10, 0, 5), well past the player.
    engine.Step(0.5); // f = 2.5, limited to 1
    ExpectNear(RigPosition(), glm::vec3(4, 0, 2), "no overshoot");
}

TEST_F(CameraRig, TurnsBySignInStepsOf45DegreesTheShortWayRound) {
    rig->SetSign(1);
    Frames(1);
    // Wide bounds: they show that the turn has begun and is not a jump to 45, without fixing the
    // easing.
    EXPECT_GT(Yaw(), 10.0f);
    EXPECT_LT(Yaw(), 40.0f);
    Frames(40);
    EXPECT_NEAR(Yaw(), 45.0f, 1e-2f);
    EXPECT_NEAR(rig->transform().EulerAngles().x, 0.0f, 1e-3f) << "the rig has no pitch of its own";

    // -2 steps of 45 are -90 degrees, which reads back as 270.
    rig->SetSign(-2);
    Frames(60);
    EXPECT_NEAR(Yaw(), 270.0f, 1e-2f);

    // From 135 to -135 degrees the short way passes 180, not 0.
    rig->SetSign(3);
    // Lets the yaw settle at 135, because the direction of the next turn is judged from there.
    Frames(60);
    rig->SetSign(-3);
    Frames(1);
    // By way of 180 the yaw rises from 135 towards 225 (-135); by way of 0 it would drop below 135
    // in the first frame.
    EXPECT_GT(Yaw(), 135.0f);
    EXPECT_LT(Yaw(), 225.0f);
    Frames(60);
    EXPECT_NEAR(Yaw(), 225.0f, 1e-2f);
}

// Something kept turned like the camera (a fill bar): it sleeps on the camera watch and, woken,
// catches up at once and sleeps again.
struct CameraFacer {
    Platform::CameraTurnWatch::Ticket ticket;
    int wakes = 0;
    // Registers the rotation the camera has now as the one to compare with, so a later wake means
    // that it has turned since this call.
    void Sleep() {
        const Platform::Camera* camera = Platform::Camera::Main();
        Platform::CameraTurnWatch::Current().Sleep<&CameraFacer::OnWake>(ticket, this, camera,
                                                                         camera->transform().Rotation());
    }
    // Sleeping again from inside the callback is what keeps the wakes coming while the camera goes
    // on turning.
    void OnWake() {
        ++wakes;
        Sleep();
    }
};

TEST_F(CameraRig, ATurnOfTheRigSettlesSoWhatFacesTheCameraSleepsAgain) {
    rig->SetTarget(player);
    Frames(1);
    CameraFacer facer;
    facer.Sleep();
    rig->SetSign(1);
    // Ten seconds, enough for the turn to end. A rig that crept towards its angle for ever would
    // keep waking the facer and fail the checks below.
    Frames(80);
    EXPECT_GT(facer.wakes, 10) << "woken while the rig turns";

    // Turned, the rig follows the player about: that wakes nobody.
    const int wakes = facer.wakes;
    // The target moves every frame, so the rig's position keeps changing while its rotation must
    // stay exactly the same for the count to hold.
    for (int frame = 0; frame < 40; ++frame) {
        player->SetPosition({4.0f + frame * 0.5f, 0.0f, 2.0f - frame * 0.25f});
        Frames(1);
    }
    EXPECT_EQ(facer.wakes, wakes);
    EXPECT_TRUE(facer.ticket.Asleep());
}

TEST_F(CameraRig, AGoneOrMissingTargetLeavesTheRigInPlaceButStillTurning) {
    rig->SetTarget(player);
    Frames(2);
    // After two frames the rig has covered 1 - 0.375 * 0.375 = 0.859375 of the way, so it is still
    // short of the player.
    const glm::vec3 reached = RigPosition();
    GameObject::Destroy(player->gameObject());
    Frames(1); // the player's object is freed at the end of this frame
    rig->SetSign(2);
    Frames(40);
    // The rig reports no target once the object is freed, instead of keeping a pointer to it.
    EXPECT_EQ(rig->Target(), nullptr);
    // Destruction waits for the end of the frame, so the rig makes one more step of 0.625 of what
    // was left and then stays there for the 40 frames of turning.
    ExpectNear(RigPosition(), reached + (glm::vec3(4, 0, 2) - reached) * 0.625f,
               "stopped once the player went");
    EXPECT_NEAR(Yaw(), 90.0f, 1e-2f);

    // The zoom button before any place was shown: no target at all.
    rig->SetTargetForReSettedZoom();
    const glm::vec3 before = RigPosition();
    Frames(3);
    ExpectNear(RigPosition(), before, "no target");
}

TEST_F(CameraRig, ZoomMovesTheCameraFiveForwardInOneSecondAndBack) {
    EXPECT_FALSE(rig->IsZoomedIn());
    rig->ZoomIn(false);
    // Four frames are half a second, half of the zoom. A linear move would stand at exactly -5.5
    // here, so the check below needs an easing that starts fast.
    Frames(4);
    EXPECT_TRUE(rig->IsZoomedIn());
    EXPECT_GT(CameraZ(), kCameraZ + 2.5f) << "eased: more than half way at half time";
    Frames(4);
    EXPECT_FLOAT_EQ(CameraZ(), kCameraZ + 5.0f);
    // Two more seconds, longer than the one second wait, which would have ended by now had it been
    // started.
    Frames(16);
    EXPECT_FLOAT_EQ(CameraZ(), kCameraZ + 5.0f) << "without automatic zoom-out it stays in";

    rig->ZoomOut();
    Frames(8);
    EXPECT_FLOAT_EQ(CameraZ(), kCameraZ);
    EXPECT_FALSE(rig->IsZoomedIn());
}

TEST_F(CameraRig, ANewZoomStopsTheRunningOneWhereItStands) {
    rig->ZoomIn(false);
    Frames(4);
    const float halfWay = CameraZ();
    rig->ZoomOut();
    // Compared before any frame runs: finishing the old zoom first would have put the camera at -3
    // already.
    EXPECT_FLOAT_EQ(CameraZ(), halfWay) << "not completed first";
    // The old tween is gone, not running beside the new one and pulling the camera the other way.
    EXPECT_EQ(Platform::TweenManager::Current().ActiveCount(), 1u);
    Frames(1);
    EXPECT_LT(CameraZ(), halfWay);
    EXPECT_GT(CameraZ(), kCameraZ);
    // With the frame above this makes eight: zooming out takes the full second even from half way.
    Frames(7);
    EXPECT_FLOAT_EQ(CameraZ(), kCameraZ);
}

TEST_F(CameraRig, AutomaticZoomOutReturnsToTheTargetBeforeAfterOneSecond) {
    rig->SetTarget(player);
    Frames(30);
    // Shows zoneA and remembers the player as the target to return to.
    rig->SetTargetForReSet(zoneA);
    rig->ZoomIn(true);
    EXPECT_EQ(rig->Target(), zoneA);
    EXPECT_TRUE(rig->IsAutoZoomOut());

    // Seven frames are 0.875 s, so the wait is still on; the eighth makes exactly 1 s and ends it.
    Frames(7);
    EXPECT_GT(CameraZ(), kCameraZ + 4.9f) << "nearly all the way in";
    EXPECT_TRUE(rig->IsAutoZoomOut());
    Frames(1);
    EXPECT_FALSE(rig->IsAutoZoomOut());
    // The target changes back in the same frame that ends the wait, while the zoom out needs
    // another eight.
    EXPECT_EQ(rig->Target(), player);
    Frames(8);
    EXPECT_FLOAT_EQ(CameraZ(), kCameraZ);
    Frames(30);
    ExpectNear(RigPosition(), player->Position(), "back on the player");
}

// Several zones opening in one frame, as at the start of a hotel: the first is shown, the last
// is what the zoom button shows later.
TEST_F(CameraRig, WhileWaitingTargetsAreIgnoredButTheLastPlaceShownIsRecorded) {
    rig->SetTarget(player);
    rig->SetTargetForReSet(zoneA);
    rig->ZoomIn(true);
    // The wait for zoneA is running, so the rig stays on zoneA, but zoneB is noted as the last
    // place shown.
    rig->SetTargetForReSet(zoneB);
    rig->ZoomIn(true);
    rig->SetTarget(zoneB);
    // Also ignored during the wait; the same call is made again below, after the wait, and then it
    // takes effect.
    rig->SetTargetForReSettedZoom();
    EXPECT_EQ(rig->Target(), zoneA);

    Frames(8);
    EXPECT_EQ(rig->Target(), player);

    rig->SetTargetForReSettedZoom();
    EXPECT_EQ(rig->Target(), zoneB);
    rig->ZoomIn(true);
    Frames(8);
    // The return target is the player again, since that was the target when the button's call
    // replaced it.
    EXPECT_EQ(rig->Target(), player) << "the zoom button returns to where it was";
}

TEST_F(CameraRig, ZoomInWithoutAutomaticReturnCancelsAPendingWait) {
    rig->SetTarget(player);
    rig->SetTargetForReSet(zoneA);
    rig->ZoomIn(true);
    Frames(2);
    // The room upgrade screen opens: its target is ignored, its zoom cancels the wait.
    rig->SetTarget(zoneB);
    // Clears the wait without the return that its normal end would bring, so the rig stays on
    // zoneA and not on the player.
    rig->ZoomIn(false);
    EXPECT_FALSE(rig->IsAutoZoomOut());
    // Three seconds, long enough for a wait that was still counting to show itself.
    Frames(24);
    EXPECT_EQ(rig->Target(), zoneA);
    EXPECT_FLOAT_EQ(CameraZ(), kCameraZ + 5.0f) << "stays zoomed in";

    // The screen closes.
    rig->SetTarget(player);
    // With the wait cancelled, targets are accepted again at once.
    rig->ZoomOut();
    Frames(8);
    EXPECT_EQ(rig->Target(), player);
    EXPECT_FLOAT_EQ(CameraZ(), kCameraZ);
}

// The wait's timer: only the end of a wait resets it.
struct TimerCase {
    const char* name;
    std::map<int, bool> zoomInAtFrame; // frame count before the call -> isAutoZoomOut
    // Counts of frames run when a wait was seen to end, in order; empty when none may end.
    std::vector<int> waitEndsAtFrames;
};

void PrintTo(const TimerCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraWaitTimer : public CameraRig, public testing::WithParamInterface<TimerCase> {};

TEST_P(CameraWaitTimer, EndsOneSecondOfWaitingAfterItBegan) {
    const TimerCase& c = GetParam();
    std::vector<int> ends;
    for (int frame = 0; frame < 40; ++frame) {
        if (auto it = c.zoomInAtFrame.find(frame); it != c.zoomInAtFrame.end()) {
            // Called before the frame is stepped, so a zoom at 0 is already counted in the first
            // frame.
            rig->ZoomIn(it->second);
        }
        // Sampled between the call and the step, so a wait cut short by ZoomIn(false) is not taken
        // for one that ended. A wait from 0 ends in the step at frame 7 and is recorded as 8.
        const bool waiting = rig->IsAutoZoomOut();
        Frames(1);
        if (waiting && !rig->IsAutoZoomOut()) {
            ends.push_back(frame + 1);
        }
    }
    EXPECT_EQ(ends, c.waitEndsAtFrames);
}

// In the cut short case four frames count before the cut at 4, and the wait begun at 20 needs just
// four more: 24, not 28. After a finished wait the count is zero again, so 10 gives 18.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraWaitTimer,
    testing::Values(TimerCase{"OneZoomIn", {{0, true}}, {8}},
                    TimerCase{"ASecondZoomInDoesNotRestartIt", {{0, true}, {4, true}}, {8}},
                    TimerCase{"ACutShortWaitKeepsItsCount", {{0, true}, {4, false}, {20, true}}, {24}},
                    TimerCase{"AFinishedWaitStartsAgainFromZero", {{0, true}, {10, true}}, {8, 18}},
                    TimerCase{"NoWaitWithoutAutomaticZoomOut", {{0, false}}, {}}),
    [](const testing::TestParamInfo<TimerCase>& c) { return std::string(c.param.name); });

TEST(CameraRigWithoutCamera, WarnsOnceAndStillFollows) {
    Platform::Engine engine{Platform::EngineOptions{.frameTime = kFrame}};
    Game::UI::RegisterUiComponents();
    Platform::LogCapture log;
    // The rig has no "_camera" field here, which is what the single warning is about.
    engine.ActiveScene().AddRoots(Platform::SceneFile::Parse(
        R"({ "objects": [ { "name": "Rig", "components": [ { "type": "CameraController" } ] },
                          { "name": "Player", "transform": { "position": [2, 0, 0] } } ] })",
        "bare.json"));
    auto* rig = engine.ActiveScene().FindRoot("Rig")->GetComponent<CameraController>();
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1u);
    rig->SetTarget(&engine.ActiveScene().FindRoot("Player")->transform());
    engine.StepFrames(20);
    rig->ZoomIn(true);
    engine.StepFrames(8);
    // The wait runs out after its eight frames although there is no camera to zoom, so the rig
    // does not get stuck ignoring targets.
    EXPECT_FALSE(rig->IsAutoZoomOut());
    EXPECT_NEAR(rig->transform().Position().x, 2.0f, 1e-4f);
}

} // namespace
