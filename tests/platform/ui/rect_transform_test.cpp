/*
 * Checks where RectTransform puts a widget on the screen, with y running up from the bottom-left
 * corner. Each test hangs widgets under the fixture's canvas, reads back a screen rectangle or a
 * transform position, and compares it with numbers worked out by hand, mostly for a 540 x 960
 * screen. Tests then change one input, such as the resolution, a parent's size, the transform or
 * the loaded fields, and read again. So the rectangle must follow the transform as well as the
 * transform the rectangle.
 */
#include "UiFixture.h"

#include "FieldWriter.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

namespace {

using Platform::Rect;
using Platform::RectTransform;
using Platform::Screen;
using UiTest::Layout;
using UiTest::UiFixture;

void ExpectRect(const Rect& actual, const Rect& expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << label;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << label;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << label;
}

void ExpectPoint(glm::vec2 actual, glm::vec2 expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << label;
}

struct RectCase {
    const char* name;
    // Braces give anchor min, anchor max, pivot, size delta and anchored position, in that order.
    Layout layout;
    // Size is the anchor span times the parent plus the size delta; the pivot lies at the anchor
    // plus the anchored position. For the top-right corner the pivot is at (530, 950), and taking
    // off 80 x 80 gives (450, 870).
    Rect onDefaultScreen; // 540 x 960
    Rect onLargeScreen;   // 1080 x 1280
};

// Screen rectangles with the origin at the bottom-left and y up, as the joystick maths expects.
const RectCase kRectCases[] = {
    {"stretch", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {0, 0, 540, 960}, {0, 0, 1080, 1280}},
    {"stretch inset 20",
     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}},
     {20, 20, 500, 920},
     {20, 20, 1040, 1240}},
    {"bottom-left corner",
     {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}},
     {10, 20, 100, 50},
     {10, 20, 100, 50}},
    {"top-right corner",
     {{1, 1}, {1, 1}, {1, 1}, {80, 80}, {-10, -10}},
     {450, 870, 80, 80},
     {990, 1190, 80, 80}},
    {"centre",
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}},
     {170, 430, 200, 100},
     {440, 590, 200, 100}},
    {"centre, offset, pivot bottom",
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {200, 100}, {30, -40}},
     {200, 440, 200, 100},
     {470, 600, 200, 100}},
    {"top bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, 0}}, {0, 840, 540, 120}, {0, 1160, 1080, 120}},
};

TEST(RectTransformLayout, ScreenRectanglesFollowAnchorsAndTheScreen) {
    UiFixture ui;
    // The same rectangles are measured before and after the resize, so the second pass tests an
    // update and not a fresh layout.
    std::vector<RectTransform*> rects;
    for (const RectCase& c : kRectCases) {
        rects.push_back(ui.Widget(c.name, c.layout).GetComponent<RectTransform>());
    }
    for (std::size_t i = 0; i < rects.size(); ++i) {
        ExpectRect(rects[i]->ScreenRect(), kRectCases[i].onDefaultScreen, kRectCases[i].name);
    }
    Screen::SetResolution(1080, 1280);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const std::string label = std::string(kRectCases[i].name) + " after resize";
        ExpectRect(rects[i]->ScreenRect(), kRectCases[i].onLargeScreen, label);
        // The anchored position is an offset from the anchor, so a resize must leave it alone
        // while the rectangle moves.
        EXPECT_NEAR(rects[i]->AnchoredPosition().x, kRectCases[i].layout.position.x, 1e-3f) << label;
        // The transform moved with the layout, so code that reads positions sees the new place.
        const glm::vec2 pivotPoint = kRectCases[i].onLargeScreen.Min() +
                                     kRectCases[i].onLargeScreen.Size() * kRectCases[i].layout.pivot;
        // The transform sits at the pivot and not at the rectangle's corner: for the top-right
        // case on the large screen that is (1070, 1270).
        EXPECT_NEAR(rects[i]->transform().Position().x, pivotPoint.x, 1e-3f) << label;
        EXPECT_NEAR(rects[i]->transform().Position().y, pivotPoint.y, 1e-3f) << label;
    }
}

TEST(RectTransformLayout, NestedRectanglesAreMeasuredInTheirParent) {
    UiFixture ui;
    auto& panel = ui.Widget("Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}}); // 20..520, 20..940
    // Its pivot is 5 in from the panel's top-right corner (520, 940), at (515, 935), so its corner
    // is at (465, 905).
    auto& badge = ui.Widget("Badge", {{1, 1}, {1, 1}, {1, 1}, {50, 30}, {-5, -5}}, &panel);
    // A quarter of the panel's 500 width gives 125; the full height of 920 less 10 gives 910,
    // centred on 480.
    auto& fill = ui.Widget("Fill", {{0, 0}, {0.25f, 1}, {0, 0.5f}, {0, -10}, {0, 0}}, &panel);
    ExpectRect(badge.GetComponent<RectTransform>()->ScreenRect(), {465, 905, 50, 30}, "badge");
    ExpectRect(fill.GetComponent<RectTransform>()->ScreenRect(), {20, 25, 125, 910}, "fill");

    // A resized parent carries its anchored children along.
    panel.GetComponent<RectTransform>()->SetSizeDelta({-140, -40}); // 70..470
    ExpectRect(badge.GetComponent<RectTransform>()->ScreenRect(), {415, 905, 50, 30}, "badge after resize");
    EXPECT_NEAR(badge.transform().Position().x, 465.0f, 1e-3f);
    ExpectRect(fill.GetComponent<RectTransform>()->ScreenRect(), {70, 25, 100, 910}, "fill after resize");
}

TEST(RectTransformLayout, MovingTheTransformMovesTheRectangle) {
    // The stick puts its pictures at the finger through their transforms, in screen pixels.
    UiFixture ui;
    auto& stick = ui.Widget("Stick", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {170, 170}, {100, 100}});
    auto& handle = ui.Widget("Handle", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {60, 60}, {0, 0}}, &stick);
    // The parent moves first: moving the stick carries the handle along, so the reverse order
    // would undo the handle's placement.
    stick.transform().SetPosition({300, 400, 0});
    handle.transform().SetPosition({340, 370, 0});
    ExpectPoint(glm::vec2(handle.transform().LocalPosition()), {40, -30}, "handle, local");
    ExpectRect(stick.GetComponent<RectTransform>()->ScreenRect(), {215, 315, 170, 170}, "stick");
    ExpectRect(handle.GetComponent<RectTransform>()->ScreenRect(), {310, 340, 60, 60}, "handle");
    // With both anchors at the screen's origin, the anchored position equals the pivot's screen
    // position.
    ExpectPoint(stick.GetComponent<RectTransform>()->AnchoredPosition(), {300, 400}, "stick, anchored");
    // The handle covers x 310..370, so 365 is inside and 371 is one past the edge.
    EXPECT_TRUE(handle.GetComponent<RectTransform>()->ContainsScreenPoint({365, 395}));
    EXPECT_FALSE(handle.GetComponent<RectTransform>()->ContainsScreenPoint({371, 395}));
    handle.transform().SetLocalScale(glm::vec3(0.0f));
    EXPECT_FALSE(handle.GetComponent<RectTransform>()->ContainsScreenPoint({340, 370}))
        << "scaled to nothing";
}

TEST(RectTransformLayout, ReferenceResolutionScalesTheLayoutWithTheScreen) {
    UiFixture ui;
    ui.canvas.GetComponent<Platform::Canvas>()->SetReferenceResolution({540, 960}, 0.0f);
    auto& button = ui.Widget("Button", {{1, 0}, {1, 0}, {1, 0}, {100, 50}, {-10, 10}});
    Screen::SetResolution(1080, 1920);
    // Both axes double, 1080 / 540 and 1920 / 960, so the factor is 2.
    EXPECT_FLOAT_EQ(ui.canvas.GetComponent<Platform::Canvas>()->ScaleFactor(), 2.0f);
    // Offsets scale along with sizes: 1080 - 10 x 2 - 100 x 2 = 860.
    ExpectRect(button.GetComponent<RectTransform>()->ScreenRect(), {860, 20, 200, 100}, "scaled button");
}

TEST(RectTransformLayout, DesignerValuesPlaceTheObjectWhenItGoesLiveAndWhenRewritten) {
    UiFixture ui;
    auto tree = std::make_unique<Platform::GameObject>("Label");
    // The reference stays good after the move below, which hands over the pointer and leaves the
    // object where it is.
    auto& rect = tree->AddComponent<RectTransform>();
    UiTest::FieldWriter load;
    load.vec2s = {{"AnchorMin", {1, 1}},
                  {"AnchorMax", {1, 1}},
                  {"Pivot", {1, 1}},
                  {"SizeDelta", {80, 40}},
                  {"AnchoredPosition", {-20, -30}}};
    // The fields arrive while the object has no parent, so the place can only be worked out once
    // AddChild gives it one.
    rect.Fields(load);
    ui.canvas.AddChild(std::move(tree));
    ExpectPoint(glm::vec2(rect.transform().Position()), {520, 930}, "loaded pivot");
    ExpectRect(rect.ScreenRect(), {440, 890, 80, 40}, "loaded");

    UiTest::FieldWriter move;
    // Only one field is written; the result, 540 - 100 = 440, holds only if the anchors keep their
    // loaded values.
    move.vec2s = {{"AnchoredPosition", {-100, -30}}};
    rect.Fields(move);
    ExpectPoint(glm::vec2(rect.transform().Position()), {440, 930}, "rewritten pivot");
}

} // namespace
