/*
 * Feeds pointer events to a Joystick in a scene parsed from JSON and checks its axes, its pictures
 * and the place where it centres. Events are injected first and take effect in the engine step
 * that follows, so the number of steps decides which events share a frame. A press alone does
 * nothing; the first movement of finger 0 engages the stick at the finger's new place, and later
 * movements are measured from there. The axes are the handle's offset divided by a radius of 85,
 * with longer offsets cut back to the rim.
 */
#include "ui/joystick/Joystick.h"

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/Transform.h"
#include "platform/ui/EventSystem.h"
#include "ui/UiComponents.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using Game::UI::Joystick;
using Platform::GameObject;

// A full-screen touch panel on the 540 x 960 overlay, with the stick's background and handle.
std::string PanelScene(bool showJoystick) {
    // The text is split in two so that the flag can be put between the halves. The "bg" and
    // "handle" values refer to the ids of the child objects. Both pictures have RaycastTarget off,
    // which leaves the panel's own image to receive the touches.
    return std::string(R"({ "objects": [
  { "name": "HUD", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
    "children": [
      { "name": "Panel",
        "components": [
          { "type": "RectTransform", "fields": { "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0] } },
          { "type": "Image" },
          { "type": "Joystick", "fields": { "_showJoystick": )") +
           (showJoystick ? "true" : "false") + R"(, "_background": "bg", "_handle": "handle" } } ],
        "children": [
          { "name": "Background", "id": "bg",
            "components": [ { "type": "RectTransform", "fields": { "SizeDelta": [200, 200] } },
                            { "type": "Image", "fields": { "RaycastTarget": false } } ],
            "children": [
              { "name": "Handle", "id": "handle",
                "components": [ { "type": "RectTransform", "fields": { "SizeDelta": [80, 80] } },
                                { "type": "Image", "fields": { "RaycastTarget": false } } ] } ] } ] } ] }
] })";
}

class JoystickPanel : public testing::Test {
protected:
    // The component types are registered before the parse, which has to find "Joystick" by its
    // name.
    explicit JoystickPanel(bool showJoystick = true) {
        Game::UI::RegisterUiComponents();
        engine.ActiveScene().AddRoots(Platform::SceneFile::Parse(PanelScene(showJoystick), "panel.json"));
        GameObject* hud = engine.ActiveScene().FindRoot("HUD");
        stick = hud->Find("Panel")->GetComponent<Joystick>();
        background = hud->Find("Panel/Background");
        handle = hud->Find("Panel/Background/Handle");
        engine.Step(); // Start
    }

    Platform::EventSystem& Events() { return engine.System<Platform::EventSystem>(); }
    // Pointer 0 goes down at `press` and moves to `engage`, where the stick centres.
    void Engage(glm::vec2 press, glm::vec2 engage) {
        // Press and movement go into the same step, so the stick engages within one frame.
        Events().InjectPointerDown(0, press);
        Events().InjectPointerMove(0, engage);
        engine.Step();
    }
    void Move(int pointer, glm::vec2 to) {
        Events().InjectPointerMove(pointer, to);
        engine.Step();
    }
    // Drops z, since the pointer positions it is compared with are two-dimensional.
    glm::vec2 BackgroundAt() const { return glm::vec2(background->transform().Position()); }

    Platform::Engine engine;
    // These three point into the scene held by the engine; the fixture does not own them.
    Joystick* stick = nullptr;
    GameObject* background = nullptr;
    GameObject* handle = nullptr;
};

TEST_F(JoystickPanel, ShowsItsPicturesUntilTheFirstMovementOfAFinger) {
    ASSERT_NE(stick, nullptr);
    EXPECT_TRUE(background->ActiveSelf());
    EXPECT_TRUE(handle->ActiveSelf());

    Events().InjectPointerDown(0, {100, 200});
    engine.Step();
    EXPECT_FALSE(stick->IsTouched) << "a press without movement does nothing";
    EXPECT_TRUE(background->ActiveSelf());

    // The centre is the place moved to, not the place pressed: x is 110 and not 100. The finger is
    // then exactly on the centre, so both axes are 0.
    Move(0, {110, 200});
    EXPECT_TRUE(stick->IsTouched);
    EXPECT_FALSE(background->ActiveSelf());
    EXPECT_FALSE(handle->ActiveSelf());
    EXPECT_EQ(BackgroundAt(), glm::vec2(110, 200)) << "centred under the finger";
    EXPECT_EQ(stick->Horizontal, 0.0f);
    EXPECT_EQ(stick->Vertical, 0.0f);

    Events().InjectPointerUp(0);
    engine.Step();
    EXPECT_FALSE(stick->IsTouched);
    EXPECT_FALSE(background->ActiveSelf()) << "hidden for good once used";

    // The pictures can still be brought back by an explicit call after they were hidden by use.
    stick->SpritesVisibility(true);
    EXPECT_TRUE(background->ActiveSelf());
    EXPECT_TRUE(handle->ActiveSelf());
}

class HiddenJoystickPanel : public JoystickPanel {
protected:
    HiddenJoystickPanel() : JoystickPanel(false) {}
};

TEST_F(HiddenJoystickPanel, NeverShowsItsPicturesButStillSteers) {
    EXPECT_FALSE(background->ActiveSelf());
    // With _showJoystick false even an explicit request to show the pictures has no effect.
    stick->SpritesVisibility(true);
    EXPECT_FALSE(handle->ActiveSelf());

    Engage({270, 480}, {270, 490});
    // The stick engaged at y 490, so the offset is 42.5 up, and 42.5 / 85 = 0.5.
    Move(0, {270, 490 + 42.5f});
    EXPECT_TRUE(stick->IsTouched);
    EXPECT_FLOAT_EQ(stick->Vertical, 0.5f);
}

struct DragCase {
    const char* name;
    glm::vec2 offset; // from where the finger first moved
    // The expected axes, from -1 to 1; times 85 they also give the expected place of the handle.
    float horizontal;
    float vertical;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class JoystickDrag : public JoystickPanel, public testing::WithParamInterface<DragCase> {};

TEST_P(JoystickDrag, ReportsTheHandleOffsetWithinRadius85) {
    const DragCase& c = GetParam();
    const glm::vec2 engaged(280, 480);
    // The press lies 10 units left of the engaging point, so a centre wrongly taken from the press
    // would show up as an error in the horizontal axis.
    Engage({270, 480}, engaged);
    Move(0, engaged + c.offset);

    EXPECT_TRUE(stick->IsTouched);
    EXPECT_NEAR(stick->Horizontal, c.horizontal, 1e-5f);
    EXPECT_NEAR(stick->Vertical, c.vertical, 1e-5f);
    EXPECT_EQ(BackgroundAt(), engaged) << "the background stays where the stick engaged";
    // The handle is a child of the background, so its local position is its offset from the
    // stick's centre.
    const glm::vec3 local = handle->transform().LocalPosition();
    EXPECT_NEAR(local.x, c.horizontal * 85.0f, 1e-3f);
    EXPECT_NEAR(local.y, c.vertical * 85.0f, 1e-3f);
    EXPECT_EQ(local.z, 0.0f);
}

// The diagonal (60, -80) has length 100 and is scaled by 85 / 100 to (51, -68), giving 0.6 and
// -0.8: the direction is kept, and the axes are not clamped one by one. (-34, 51) is about 61
// long, inside the rim, and is only divided: -34 / 85 = -0.4 and 51 / 85 = 0.6.
INSTANTIATE_TEST_SUITE_P(Cases, JoystickDrag,
                         testing::Values(DragCase{"FarRight", {200, 0}, 1.0f, 0.0f},
                                         DragCase{"HalfUp", {0, 42.5f}, 0.0f, 0.5f},
                                         DragCase{"FarDiagonalIsScaledOntoTheRim", {60, -80}, 0.6f, -0.8f},
                                         DragCase{"InsideTheRim", {-34, 51}, -0.4f, 0.6f},
                                         DragCase{"OnTheRim", {0, -85}, 0.0f, -1.0f}),
                         [](const testing::TestParamInfo<DragCase>& c) { return std::string(c.param.name); });

TEST_F(JoystickPanel, AnotherFingerDoesNotSteerButItsLiftReleases) {
    Engage({270, 480}, {280, 480});
    Move(0, {280 + 200, 480});
    ASSERT_FLOAT_EQ(stick->Horizontal, 1.0f);

    // The second finger goes down and moves in one step, which would be enough to engage the stick
    // if it were finger 0.
    Events().InjectPointerDown(1, {100, 800});
    Events().InjectPointerMove(1, {100, 700});
    engine.Step();
    EXPECT_TRUE(stick->IsTouched);
    EXPECT_FLOAT_EQ(stick->Horizontal, 1.0f);
    EXPECT_FLOAT_EQ(stick->Vertical, 0.0f);
    EXPECT_EQ(BackgroundAt(), glm::vec2(280, 480));

    // Finger 0 is still down here; the lift of finger 1 alone releases the stick.
    Events().InjectPointerUp(1);
    engine.Step();
    EXPECT_FALSE(stick->IsTouched);
    EXPECT_FLOAT_EQ(stick->Horizontal, 1.0f) << "the axes keep their last values";

    // Finger 0 moving on engages again, centred where it is now.
    Move(0, {300, 300});
    EXPECT_TRUE(stick->IsTouched);
    EXPECT_EQ(BackgroundAt(), glm::vec2(300, 300));
    EXPECT_EQ(stick->Horizontal, 0.0f);
}

TEST_F(JoystickPanel, FollowsFingerZeroWhenAnotherFingerWentDownFirst) {
    // Finger 1 gets a frame of its own, so it is already down when finger 0 arrives. The stick
    // must go by the pointer's number, not by the order of the presses.
    Events().InjectPointerDown(1, {100, 100});
    engine.Step();
    Engage({300, 500}, {310, 500});
    EXPECT_EQ(BackgroundAt(), glm::vec2(310, 500));
    Move(0, {310, 500 - 200});
    EXPECT_FLOAT_EQ(stick->Vertical, -1.0f);
    EXPECT_EQ(stick->Horizontal, 0.0f);
}

TEST_F(JoystickPanel, FollowsFingerZeroPressedAgainWithinOneFrame) {
    Engage({100, 100}, {110, 100});
    // Lift, new press and movement all reach the stick in one step. It must centre anew at (400,
    // 610) and not go on steering from the old centre at (110, 100).
    Events().InjectPointerUp(0);
    Events().InjectPointerDown(0, {400, 600});
    Events().InjectPointerMove(0, {400, 610});
    engine.Step();
    EXPECT_TRUE(stick->IsTouched);
    EXPECT_EQ(BackgroundAt(), glm::vec2(400, 610));
}

TEST_F(JoystickPanel, DisablingReleasesAndADisabledStickHearsNothing) {
    Engage({270, 480}, {280, 480});
    Move(0, {280, 480 + 42.5f});
    ASSERT_TRUE(stick->IsTouched);

    // The release happens inside the call: no engine step lies between it and the checks. The
    // vertical axis keeps its last value of 0.5.
    stick->SetEnabled(false);
    EXPECT_FALSE(stick->IsTouched);
    EXPECT_FLOAT_EQ(stick->Vertical, 0.5f);
    EXPECT_FALSE(background->ActiveSelf());

    // Ignored while disabled. Had the stick still listened, this move of 180 down from its centre
    // would have changed the vertical axis.
    Move(0, {280, 300});
    EXPECT_FALSE(stick->IsTouched);
    EXPECT_FLOAT_EQ(stick->Vertical, 0.5f);

    // Enabled again with the finger still down: its next movement engages the stick there.
    stick->SetEnabled(true);
    Move(0, {290, 300});
    EXPECT_TRUE(stick->IsTouched);
    EXPECT_EQ(BackgroundAt(), glm::vec2(290, 300));
    // Measured from the new centre at x 290, not from the 280 used before disabling.
    Move(0, {290 + 42.5f, 300});
    EXPECT_FLOAT_EQ(stick->Horizontal, 0.5f);
}

} // namespace
