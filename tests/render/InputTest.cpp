/*
 * Checks the path from SDL events to game input: held keys become a stick direction, and mouse,
 * fingers and keys become numbered touches. A test builds an SDL event, passes it to the bridge's
 * Handle, runs a frame and then reads the result from the engine's touches and event system.
 * Mouse, fingers and steering keys share one set of pointer ids, so several tests are about who
 * holds an id and when it is free again. The last test covers pausing, which stops time and
 * disables the bridge.
 */
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "render/RenderFixture.h"
#include "render/input/KeyStick.h"
#include "render/input/PauseSwitch.h"
#include "render/input/PointerBridge.h"

#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Render::KeyStick;
using Render::PointerBridge;
using Render::StickKey;

struct StickCase {
    const char* name;
    std::vector<StickKey> held;
    glm::vec2 expected;
};

class KeyStickDirection : public ::testing::TestWithParam<StickCase> {};

TEST_P(KeyStickDirection, GivesTheDirectionOfTheHeldKeys) {
    KeyStick stick;
    for (StickKey key : GetParam().held) {
        stick.SetKey(key, true);
    }
    EXPECT_EQ(stick.Direction(), GetParam().expected);
    // AnyHeld is not the same as a non-zero direction: A and D together cancel to (0, 0) but still
    // count as held.
    EXPECT_EQ(stick.AnyHeld(), !GetParam().held.empty());
}

// Three rules show in the rows: opposite keys cancel, two keys for the same way count once, and
// diagonals are not shortened, so W with D gives (1, 1). LeftAndD_cancel_W mixes the letter and
// arrow keys: the sideways pair cancels and W still gives (0, 1).
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyStickDirection,
    ::testing::Values(StickCase{"none", {}, {0, 0}}, StickCase{"W", {StickKey::W}, {0, 1}},
                      StickCase{"S", {StickKey::S}, {0, -1}}, StickCase{"A", {StickKey::A}, {-1, 0}},
                      StickCase{"D", {StickKey::D}, {1, 0}}, StickCase{"Up", {StickKey::Up}, {0, 1}},
                      StickCase{"Down", {StickKey::Down}, {0, -1}},
                      StickCase{"Left", {StickKey::Left}, {-1, 0}},
                      StickCase{"Right", {StickKey::Right}, {1, 0}},
                      StickCase{"WD", {StickKey::W, StickKey::D}, {1, 1}},
                      StickCase{"SA", {StickKey::S, StickKey::A}, {-1, -1}},
                      StickCase{"AD_cancel", {StickKey::A, StickKey::D}, {0, 0}},
                      StickCase{"WandUp_once", {StickKey::W, StickKey::Up}, {0, 1}},
                      StickCase{"UpAndS_cancel", {StickKey::Up, StickKey::S}, {0, 0}},
                      StickCase{"LeftAndD_cancel_W", {StickKey::Left, StickKey::D, StickKey::W}, {0, 1}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Keys must be remembered one by one. If W and Up shared a single flag, releasing W would stop the
// movement although Up is still down.
TEST(KeyStick, ReleasingOneOfTwoKeysForTheSameWayKeepsThatWay) {
    KeyStick stick;
    stick.SetKey(StickKey::W, true);
    stick.SetKey(StickKey::Up, true);
    stick.SetKey(StickKey::W, false);
    EXPECT_EQ(stick.Direction(), glm::vec2(0, 1));
    stick.SetKey(StickKey::Up, false);
    EXPECT_FALSE(stick.AnyHeld());
}

TEST(KeyStick, MapsOnlyTheSteeringKeys) {
    EXPECT_EQ(Render::StickKeyFor(SDL_SCANCODE_W), StickKey::W);
    EXPECT_EQ(Render::StickKeyFor(SDL_SCANCODE_A), StickKey::A);
    EXPECT_EQ(Render::StickKeyFor(SDL_SCANCODE_S), StickKey::S);
    EXPECT_EQ(Render::StickKeyFor(SDL_SCANCODE_D), StickKey::D);
    EXPECT_EQ(Render::StickKeyFor(SDL_SCANCODE_UP), StickKey::Up);
    EXPECT_EQ(Render::StickKeyFor(SDL_SCANCODE_LEFT), StickKey::Left);
    EXPECT_EQ(Render::StickKeyFor(SDL_SCANCODE_DOWN), StickKey::Down);
    EXPECT_EQ(Render::StickKeyFor(SDL_SCANCODE_RIGHT), StickKey::Right);
    // Keys that do not steer give an empty result, which tests as false.
    EXPECT_FALSE(Render::StickKeyFor(SDL_SCANCODE_ESCAPE));
    EXPECT_FALSE(Render::StickKeyFor(SDL_SCANCODE_Q));
}

// Positions are in window units from the top-left corner. The last argument is the mouse's id, by
// which SDL marks mouse events it makes up from touches.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    // Zeroes the fields that are not set below, so the event holds no stray values.
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Unlike the mouse, SDL gives finger positions as fractions of the window, 0..1 from the top-left
// corner.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    // The scancode is the key's physical place on the keyboard, not the letter printed on it.
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

class PointerBridgeTest : public RenderTest::RenderFixture {
protected:
    PointerBridge bridge;

    // Window and framebuffer have the same size here, so one window unit is one pixel unless a
    // test sets another viewport.
    void SetUp() override { bridge.SetViewport({540, 960}, {540, 960}); }

    // Runs a frame: the keys act, then the engine hands the queued events to the widgets.
    void Frame() {
        // Must come before the step, so that a key handled before this frame already shows as a
        // touch in it.
        bridge.Update();
        engine.Step();
    }

    Platform::EventSystem& Events() { return engine.System<Platform::EventSystem>(); }

    const Platform::Touch* TouchOf(int id) const {
        for (const Platform::Touch& t : engine.FindSystem<Platform::Input>()->Touches()) {
            // An ended touch can share its id with a new one in the same frame, as when a finger
            // lifts and the mouse takes its place; skipping it finds the live touch.
            if (t.FingerId == id && t.Phase != Platform::TouchPhase::Ended) {
                return &t;
            }
        }
        return nullptr;
    }
};

TEST_F(PointerBridgeTest, ConvertsWindowPointsToBottomLeftPixels) {
    // A mouse position stands for the centre of its pixel, hence the added 0.5, and y is flipped:
    // 960 - 0.5 = 959.5.
    EXPECT_EQ(bridge.ToScreen(0, 0), glm::vec2(0.5f, 959.5f));
    EXPECT_EQ(bridge.ToScreen(539, 959), glm::vec2(539.5f, 0.5f));
    // A window with twice as many pixels as window units (a high-density display).
    bridge.SetViewport({270, 480}, {540, 960});
    // The half is added before scaling: (10 + 0.5) * 2 = 21 and 960 - (20 + 0.5) * 2 = 919.
    EXPECT_EQ(bridge.ToScreen(10, 20), glm::vec2(21.0f, 919.0f));
}

// Follows one press through down, move and up. Row 200 becomes y = 960 - 200.5 = 759.5, and after
// the release the bridge itself must no longer hold the id.
TEST_F(PointerBridgeTest, MouseLeftButtonIsPointerZero) {
    bridge.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
    Frame();
    ASSERT_TRUE(Events().IsPointerDown(0));
    ASSERT_NE(TouchOf(0), nullptr);
    EXPECT_EQ(TouchOf(0)->Position, glm::vec2(100.5f, 759.5f));

    bridge.Handle(MouseMotion(150, 100));
    Frame();
    EXPECT_EQ(TouchOf(0)->Position, glm::vec2(150.5f, 859.5f));

    bridge.Handle(MouseButton(SDL_MOUSEBUTTONUP, 150, 100));
    Frame();
    EXPECT_FALSE(Events().IsPointerDown(0));
    EXPECT_FALSE(bridge.IsHeld(0));
}

TEST_F(PointerBridgeTest, IgnoresOtherButtonsAndTheMouseThatTouchScreensImitate) {
    bridge.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    // SDL can report a touch a second time as a mouse event with this id. Accepting it would press
    // twice for one finger.
    bridge.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    // Moving with no accepted press must not start a pointer either, which the count of zero below
    // confirms.
    bridge.Handle(MouseMotion(20, 20));
    Frame();
    EXPECT_FALSE(Events().IsPointerDown(0));
    EXPECT_EQ(Events().TrackedPointers(), 0u);
}

TEST_F(PointerBridgeTest, FingersTakeTheLowestFreePointerIds) {
    // SDL's finger ids are arbitrary numbers; the bridge maps them to small pointer ids in order
    // of arrival.
    bridge.Handle(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    bridge.Handle(Finger(SDL_FINGERDOWN, 78, 0.125f, 0.875f));
    Frame();
    ASSERT_NE(TouchOf(0), nullptr);
    ASSERT_NE(TouchOf(1), nullptr);
    // Fractions scale straight to pixels with no half added: 0.5 * 540 = 270 and (1 - 0.25) * 960
    // = 720.
    EXPECT_EQ(TouchOf(0)->Position, glm::vec2(270.0f, 720.0f));
    EXPECT_EQ(TouchOf(1)->Position, glm::vec2(67.5f, 120.0f));

    // The first finger lifts; the mouse then gets its id, and a new finger the next one.
    bridge.Handle(Finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
    bridge.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5));
    bridge.Handle(Finger(SDL_FINGERDOWN, 79, 0.875f, 0.5f));
    bridge.Handle(Finger(SDL_FINGERMOTION, 78, 0.25f, 0.75f));
    Frame();
    EXPECT_EQ(TouchOf(0)->Position, glm::vec2(5.5f, 954.5f));
    // Finger 78 keeps id 1 although a lower id was freed meanwhile, and its move gives 0.25 * 540
    // = 135 and 0.25 * 960 = 240.
    EXPECT_EQ(TouchOf(1)->Position, glm::vec2(135.0f, 240.0f));
    EXPECT_EQ(TouchOf(2)->Position, glm::vec2(472.5f, 480.0f));
}

TEST_F(PointerBridgeTest, SteeringKeysPressAtTheLowerThirdAndMoveByTheStickReach) {
    // Half the width and a sixth of the height, 960 / 6 = 160, which is the middle of the lower
    // third.
    const glm::vec2 centre(270.0f, 160.0f);
    EXPECT_EQ(bridge.StickCentre(), centre);

    bridge.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_D));
    Frame();
    ASSERT_TRUE(Events().IsPointerDown(0));
    const Platform::Touch* touch = TouchOf(0);
    ASSERT_NE(touch, nullptr);
    // The first frame already shows the touch 85 pixels to the right of the centre, so one frame
    // is enough for a key to steer.
    EXPECT_EQ(touch->Position, centre + glm::vec2(85.0f, 0.0f));

    bridge.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_UP));
    Frame();
    // Both axes move by the full 85, as the direction is not shortened on diagonals.
    EXPECT_EQ(TouchOf(0)->Position, centre + glm::vec2(85.0f, 85.0f));

    // Letting go of one of two keys moves the touch but must not lift it; the pointer ends with
    // the last held key.
    bridge.Handle(Key(SDL_KEYUP, SDL_SCANCODE_D));
    Frame();
    EXPECT_EQ(TouchOf(0)->Position, centre + glm::vec2(0.0f, 85.0f));
    EXPECT_TRUE(Events().IsPointerDown(0));

    bridge.Handle(Key(SDL_KEYUP, SDL_SCANCODE_UP));
    Frame();
    EXPECT_FALSE(Events().IsPointerDown(0));
    EXPECT_FALSE(bridge.IsHeld(0));
}

// The keys and the mouse both want pointer 0. The one that has it keeps it, and the keys stay
// remembered until it is free.
TEST_F(PointerBridgeTest, SteeringKeysWaitWhileTheMouseHoldsPointerZero) {
    bridge.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    bridge.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_A));
    Frame();
    EXPECT_EQ(TouchOf(0)->Position, glm::vec2(10.5f, 949.5f));

    bridge.Handle(MouseButton(SDL_MOUSEBUTTONUP, 10, 10));
    Frame(); // the mouse lets go; the keys take pointer 0 on this frame's update
    Frame();
    ASSERT_NE(TouchOf(0), nullptr);
    // A was pressed two frames earlier and never released, so the touch appears 85 pixels to the
    // left of the centre without a new key event.
    EXPECT_EQ(TouchOf(0)->Position, glm::vec2(270.0f - 85.0f, 160.0f));
}

TEST_F(PointerBridgeTest, DisablingLiftsEverythingAndIgnoresInputUntilEnabled) {
    bridge.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
    Frame();
    // The key already holds pointer 0, so this finger becomes pointer 1 and both kinds of input
    // are down when the bridge is disabled.
    bridge.Handle(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    Frame();
    ASSERT_TRUE(Events().IsPointerDown(0));
    ASSERT_TRUE(Events().IsPointerDown(1));

    bridge.SetEnabled(false);
    // Input that arrives while disabled is dropped, not queued: after the next frame neither
    // pointer is down.
    bridge.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    bridge.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_S));
    Frame();
    EXPECT_FALSE(Events().IsPointerDown(0));
    EXPECT_FALSE(Events().IsPointerDown(1));

    // The finger lifted during the pause is no longer followed; a fresh press works again.
    bridge.SetEnabled(true);
    bridge.Handle(Finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
    bridge.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    Frame();
    EXPECT_TRUE(Events().IsPointerDown(0));
    // The late release of finger 5 matches no followed finger and must neither revive pointer 1
    // nor disturb the new mouse press.
    EXPECT_FALSE(Events().IsPointerDown(1));
}

TEST_F(PointerBridgeTest, AMouseClickInTheWindowClicksTheButtonUnderIt) {
    // A 100 x 100 button at the top-left corner of a 540 x 960 screen.
    Load(
        R"({ "objects": [ { "name": "HUD", "components": [ { "type": "Canvas" }, { "type": "RectTransform" } ],
      "children": [ { "name": "Play", "components": [
        { "type": "RectTransform", "fields": { "AnchorMin": [0, 1], "AnchorMax": [0, 1], "Pivot": [0, 1],
                                               "SizeDelta": [100, 100] } },
        { "type": "Image" }, { "type": "Button" } ] } ] } ] })");
    auto* button = Find("HUD/Play").GetComponent<Platform::Button>();
    ASSERT_NE(button, nullptr);
    int clicks = 0;
    // The fixture's address is the key under which the listener is removed again at the end.
    button->OnClick.AddListener(this, [&clicks] { ++clicks; });

    // Window rows count from the top: row 50 is inside the button, row 900 far below it.
    bridge.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 50, 50));
    // Press and release arrive within one frame and must still make a click, so the release may
    // not overwrite the press.
    bridge.Handle(MouseButton(SDL_MOUSEBUTTONUP, 50, 50));
    Frame();
    EXPECT_EQ(clicks, 1);
    // Row 900 is y = 59.5, while the button covers y from 860 to 960, so the count stays at 1.
    bridge.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 50, 900));
    bridge.Handle(MouseButton(SDL_MOUSEBUTTONUP, 50, 900));
    Frame();
    EXPECT_EQ(clicks, 1);
    // The listener refers to a local variable, so it must be gone before the test returns.
    button->OnClick.RemoveListener(this);
}

TEST_F(PointerBridgeTest, PauseStopsTimeAndBringsBackTheEarlierScale) {
    Render::PauseSwitch pause(bridge);
    // A scale other than the usual 1 shows that resuming restores the earlier value rather than a
    // fixed one.
    Platform::Time::SetTimeScale(0.5f);
    // A pointer is down when the pause begins, so the test also shows that pausing lifts it.
    bridge.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    Frame();

    pause.Toggle();
    Frame();
    EXPECT_TRUE(pause.Paused());
    EXPECT_EQ(Platform::Time::TimeScale(), 0.0f);
    // The delta is read after a frame has run, which shows that the zero scale reached the clock.
    EXPECT_EQ(Platform::Time::DeltaTime(), 0.0f);
    EXPECT_FALSE(Events().IsPointerDown(0));
    EXPECT_FALSE(bridge.Enabled());

    pause.Toggle();
    Frame();
    EXPECT_FALSE(pause.Paused());
    EXPECT_EQ(Platform::Time::TimeScale(), 0.5f);
    // The second toggle must undo both effects: with the scale restored but the bridge still
    // disabled, the game would run without taking input.
    EXPECT_TRUE(bridge.Enabled());
}

} // namespace
