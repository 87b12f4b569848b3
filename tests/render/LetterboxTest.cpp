/*
 * Checks how the portrait game area is fitted into a window and how mouse and touch input is
 * mapped onto it. The fit tests pass window sizes straight to the calculation. The input tests set
 * a viewport on a bridge, feed it SDL events, step the engine and then read which pointers the
 * event system holds down or tracks.
 */
#include "render/input/Letterbox.h"
#include "platform/ui/EventSystem.h"
#include "render/RenderFixture.h"
#include "render/input/PointerBridge.h"

#include <gtest/gtest.h>

namespace {

using Render::Letterbox;

struct FitCase {
    const char* name;
    glm::ivec2 window;
    glm::ivec2 min;
    glm::ivec2 size;
};

class LetterboxFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFit, KeepsThePortraitShapeCentredInTheWindow) {
    const Letterbox box = Letterbox::Fit(GetParam().window);
    EXPECT_EQ(box.min, GetParam().min);
    EXPECT_EQ(box.size, GetParam().size);
}

// Where bars are needed the fitted side is rounded to whole pixels and centred: 1920 x 1080 gives
// a width of 1080 x 9 / 16 = 607.5, so 608, and a left edge of (1920 - 608) / 2 = 656. A window of
// no size still gets a box of 1 x 1.
INSTANTIATE_TEST_SUITE_P(Windows, LetterboxFit,
                         ::testing::Values(FitCase{"design", {540, 960}, {0, 0}, {540, 960}},
                                           FitCase{"twice", {1080, 1920}, {0, 0}, {1080, 1920}},
                                           FitCase{"landscape", {1920, 1080}, {656, 0}, {608, 1080}},
                                           FitCase{"square", {800, 800}, {175, 0}, {450, 800}},
                                           FitCase{"tall", {540, 1200}, {0, 120}, {540, 960}},
                                           FitCase{"thin", {100, 1000}, {0, 411}, {100, 178}},
                                           FitCase{"one_pixel", {1, 1}, {0, 0}, {1, 1}},
                                           FitCase{"minimised", {0, 0}, {0, 0}, {1, 1}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

class LetterboxInput : public RenderTest::RenderFixture {
protected:
    Render::PointerBridge bridge;

    Platform::EventSystem& Events() { return engine.System<Platform::EventSystem>(); }

    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
};

// A landscape window of 1200 x 700 units on a display with two pixels per unit: the game is
// 788 x 1400 pixels from pixel 806 on, with bars left and right.
TEST_F(LetterboxInput, PointsAreGamePixelsFromTheLetterboxsBottomLeft) {
    bridge.SetViewport({1200, 700}, {2400, 1400});
    EXPECT_EQ(bridge.Box().min, glm::ivec2(806, 0));
    EXPECT_EQ(bridge.Box().size, glm::ivec2(788, 1400));
    // The middle of a window unit is what gets mapped: (403 + 0.5) x 2 - 806 = 1 across, and 1400
    // - (0 + 0.5) x 2 = 1399 up, since SDL counts y down from the top.
    EXPECT_EQ(bridge.ToScreen(403, 0), glm::vec2(1.0f, 1399.0f));
    EXPECT_EQ(bridge.ToScreen(796, 699), glm::vec2(787.0f, 1.0f));
    EXPECT_EQ(bridge.StickCentre(), glm::vec2(394.0f, 1400.0f / 6.0f));
    EXPECT_TRUE(bridge.OnGame(403, 350));
    // By the same sum unit 402 lands at pixel 805, just left of the box, and unit 797 at 1595,
    // past its right edge at 1594.
    EXPECT_FALSE(bridge.OnGame(402, 350));
    EXPECT_FALSE(bridge.OnGame(797, 350));
}

TEST_F(LetterboxInput, APressOnABarIsNotTheGamesButADragOntoItGoesOn) {
    // With one pixel per unit the game is 394 wide and runs from x 403 to 797, so 100 and 1100 are
    // on bars and 600 is in the game.
    bridge.SetViewport({1200, 700}, {1200, 700});
    bridge.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 300));
    engine.Step();
    EXPECT_FALSE(Events().IsPointerDown(0)) << "a press on the left bar";
    bridge.Handle(Mouse(SDL_MOUSEBUTTONUP, 100, 300));

    bridge.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 600, 300));
    engine.Step();
    ASSERT_TRUE(Events().IsPointerDown(0));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 1100;
    motion.motion.y = 300;
    bridge.Handle(motion);
    engine.Step();
    EXPECT_TRUE(Events().IsPointerDown(0)) << "the drag left the game and was dropped";
    bridge.Handle(Mouse(SDL_MOUSEBUTTONUP, 1100, 300));
    engine.Step();
    EXPECT_FALSE(Events().IsPointerDown(0));
    EXPECT_FALSE(bridge.IsHeld(0));
}

TEST_F(LetterboxInput, AFingerOnABarIsNotTheGames) {
    bridge.SetViewport({1200, 700}, {1200, 700});
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 1;
    finger.tfinger.fingerId = 3;
    // SDL gives finger positions as fractions of the window: 0.05 x 1200 = 60 is on the left bar,
    // and the later 0.5 x 1200 = 600 is in the game.
    finger.tfinger.x = 0.05f;
    finger.tfinger.y = 0.5f;
    bridge.Handle(finger);
    engine.Step();
    EXPECT_EQ(Events().TrackedPointers(), 0u);
    finger.tfinger.x = 0.5f;
    bridge.Handle(finger);
    engine.Step();
    EXPECT_TRUE(Events().IsPointerDown(0));
}

} // namespace
