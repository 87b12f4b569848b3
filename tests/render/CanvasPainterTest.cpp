/*
 * Checks what CanvasPainter draws for a scene, without a graphics device behind the painter. A
 * test loads a scene from JSON, paints it into a painter that records the calls, and compares
 * their kind, order, corners, colours and texture coordinates with values worked out by hand.
 * Layout has y up from the bottom of a 540 x 960 screen while painted points have y down from the
 * top, so expected rows are 960 minus the layout's y. The last test swaps the recorder for a
 * painter that only counts, to show that repeated frames do not allocate.
 */
#include "render/ui/CanvasPainter.h"
#include "platform/camera/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "render/AllocationCounter.h"
#include "render/IconFolder.h"
#include "render/RenderFixture.h"
#include "render/ui/IconSheet.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Platform::Color;

// Remembers what was painted. Text is 0.5 x size wide per character.
class RecordingPainter final : public Render::Painter {
public:
    // One painter call. Which fields mean something depends on kind: text and size belong to text,
    // uv to the two icon kinds.
    struct Op {
        std::string kind;
        // For quads and icons: bottom-left, top-left, top-right, bottom-right. Other kinds pack
        // their own points in here, so Size() makes sense only for quads and icons.
        Render::Corners points{};
        Color colour{};
        std::string text;
        float size = 0.0f;
        Render::Corners uv{};
    };
    std::vector<Op> ops;

    void Quad(const Render::Corners& c, const Color& colour) override {
        ops.push_back({"quad", c, colour, {}, 0});
    }
    void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const Color& colour) override {
        // The third corner is repeated to fill the fourth slot; read only the first three.
        ops.push_back({"triangle", {a, b, c, c}, colour, {}, 0});
    }
    void RoundedBox(glm::vec2 min, glm::vec2 max, float, const Color& colour) override {
        // Holds min and max and not four corners; the rounding radius is not recorded.
        ops.push_back({"box", {min, max, max, min}, colour, {}, 0});
    }
    void Circle(glm::vec2 centre, float radius, const Color& colour) override {
        // The second slot carries the radius in both components and is not a point.
        ops.push_back({"circle", {centre, glm::vec2(radius), centre, centre}, colour, {}, 0});
    }
    void Text(glm::vec2 topLeft, float size, const Color& colour, std::string_view text) override {
        // The view is copied into a string because the record is read after the call has returned.
        ops.push_back({"text", {topLeft, topLeft, topLeft, topLeft}, colour, std::string(text), size});
    }
    float TextWidth(std::string_view text, float size) const override {
        // A fixed width per character keeps line lengths easy to work out: "250" at size 20 is 30
        // wide.
        return 0.5f * size * static_cast<float>(text.size());
    }
    void Icon(const Render::Corners& c, const Render::Corners& uv, const Color& colour) override {
        ops.push_back({"icon", c, colour, {}, 0, uv});
    }
    void IconTriangle(const std::array<glm::vec2, 3>& p, const std::array<glm::vec2, 3>& uv,
                      const Color& colour) override {
        ops.push_back(
            {"iconTriangle", {p[0], p[1], p[2], p[2]}, colour, {}, 0, {uv[0], uv[1], uv[2], uv[2]}});
    }

    // The pointers lead into ops, so they hold only until the next Paint clears it.
    std::vector<const Op*> Of(const std::string& kind) const {
        std::vector<const Op*> found;
        for (const Op& op : ops) {
            if (op.kind == kind) {
                found.push_back(&op);
            }
        }
        return found;
    }
    // Finds the first piece painted with exactly this text, or null. The painter hands over words
    // separately, so search for a word and not for the whole label.
    const Op* TextOp(const std::string& text) const {
        for (const Op& op : ops) {
            if (op.kind == "text" && op.text == text) {
                return &op;
            }
        }
        return nullptr;
    }
};

// Counts only, so that painting itself can be checked for allocations.
class CountingPainter final : public Render::Painter {
public:
    // Grows over all frames painted into this object; nothing resets it, so a test compares
    // multiples of one frame.
    int count = 0;
    void Quad(const Render::Corners&, const Color&) override { ++count; }
    void Triangle(glm::vec2, glm::vec2, glm::vec2, const Color&) override { ++count; }
    void RoundedBox(glm::vec2, glm::vec2, float, const Color&) override { ++count; }
    void Circle(glm::vec2, float, const Color&) override { ++count; }
    void Text(glm::vec2, float, const Color&, std::string_view) override { ++count; }
    // Measuring draws nothing, so it is not counted. The formula matches the recorder's.
    float TextWidth(std::string_view text, float size) const override {
        return 0.5f * size * static_cast<float>(text.size());
    }
    void Icon(const Render::Corners&, const Render::Corners&, const Color&) override { ++count; }
    void IconTriangle(const std::array<glm::vec2, 3>&, const std::array<glm::vec2, 3>&,
                      const Color&) override {
        ++count;
    }
};

// A widget with a rectangle at the bottom-left corner of its parent, `x y w h` in screen units.
std::string Widget(const std::string& name, float x, float y, float w, float h, const std::string& components,
                   const std::string& extra = "") {
    // Extra goes in straight after the name and must start with its own comma, as in `, "active":
    // false`. The comma before components is added only when there are some, which keeps the JSON
    // valid for an empty string.
    return R"({ "name": ")" + name + R"(" )" + extra + R"(, "components": [
        { "type": "RectTransform", "fields": { "AnchorMin": [0, 0], "AnchorMax": [0, 0], "Pivot": [0, 0],
          "SizeDelta": [)" +
           std::to_string(w) + "," + std::to_string(h) + R"(], "AnchoredPosition": [)" + std::to_string(x) +
           "," + std::to_string(y) + "] } }" + (components.empty() ? "" : ", " + components) + "] }";
}

// More lands inside the fields object, after the colour, and must also bring its own leading
// comma.
std::string ImageOf(const std::string& colour, const std::string& more = "") {
    return R"({ "type": "Image", "fields": { "Color": ")" + colour + "\"" + more + " } }";
}

// A sheet of plain square icons with these names.
Render::IconSheet SquareIcons(const RenderTest::IconFolder& folder, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        // The square view box gives each icon an aspect of 1, which the test that keeps the aspect
        // relies on.
        folder.Write(name + ".svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4">
            <rect width="4" height="4" fill="#ffffff"/></svg>)");
    }
    return Render::IconSheet::Load(folder.path, "icons", 16);
}

// The tolerance is tight because these are texture coordinates and not pixels.
void ExpectNear(glm::vec2 a, glm::vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-6f);
    EXPECT_NEAR(a.y, b.y, 1e-6f);
}

// Rows grow downwards, so the height is the bottom row minus the top row: corners at rows 940 and
// 890 give 50.
glm::vec2 Size(const Render::Corners& c) {
    return {c[3].x - c[0].x, c[0].y - c[1].y};
}

class CanvasPainterTest : public RenderTest::RenderFixture {
protected:
    // Keeps the pointer given to SetIcons, so a test's sheet has to live for as long as the test
    // goes on painting.
    Render::CanvasPainter painter;
    RecordingPainter record;
    RenderTest::IconFolder folder;

    void Paint() {
        // Each Paint leaves just its own frame in the record. Fetch operations again after
        // painting, since pointers from Of or TextOp no longer hold.
        record.ops.clear();
        painter.Paint(record, {540, 960}, Platform::Camera::Main());
    }
};

TEST_F(CanvasPainterTest, OverlaysPaintBySortingOrderThenHierarchyWithTheScreenFlipped) {
    // Front comes first in the scene but has the higher sorting order, so it must paint last. Gone
    // is inactive and Off has its image disabled; both must leave no trace.
    Load(R"({ "objects": [
      { "name": "Front", "components": [ { "type": "Canvas", "fields": { "SortingOrder": 5 } }, { "type": "RectTransform" } ],
        "children": [ )" +
         Widget("Top", 0, 0, 10, 10, ImageOf("#0000ff")) + R"( ] },
      { "name": "Back", "components": [ { "type": "Canvas" }, { "type": "RectTransform" } ],
        "children": [ )" +
         Widget("First", 10, 20, 100, 50, ImageOf("#ff0000"),
                R"(, "children": [ )" + Widget("Second", 0, 0, 5, 5, ImageOf("#00ff00")) + " ]") +
         ", " + Widget("Gone", 0, 0, 5, 5, ImageOf("#ffffff"), R"(, "active": false)") + ", " +
         Widget("Off", 0, 0, 5, 5, R"({ "type": "Image", "enabled": false })") + R"( ] }
    ] })");
    Paint();
    const auto quads = record.Of("quad");
    // First, Second and Top; a fourth quad would mean that a hidden widget was painted.
    ASSERT_EQ(quads.size(), 3u);
    // Red before green shows a parent painted beneath its child; blue last shows sorting order
    // outranking scene order.
    EXPECT_EQ(quads[0]->colour, (Color{1, 0, 0, 1}));
    EXPECT_EQ(quads[1]->colour, (Color{0, 1, 0, 1}));
    EXPECT_EQ(quads[2]->colour, (Color{0, 0, 1, 1}));
    // x 10..110 and y 20..70 from the bottom are rows 890..940 from the top.
    EXPECT_EQ(quads[0]->points[0], glm::vec2(10, 940));
    EXPECT_EQ(quads[0]->points[1], glm::vec2(10, 890));
    EXPECT_EQ(quads[0]->points[2], glm::vec2(110, 890));
    EXPECT_EQ(quads[0]->points[3], glm::vec2(110, 940));
    // The child sits at its parent's bottom-left corner.
    EXPECT_EQ(quads[1]->points[0], glm::vec2(10, 940));
}

TEST_F(CanvasPainterTest, FilledImagesShowTheirFillAmount) {
    Load(
        R"({ "objects": [ { "name": "HUD", "components": [ { "type": "Canvas" }, { "type": "RectTransform" } ],
      "children": [ )" +
        Widget("Bar", 0, 0, 200, 20,
               ImageOf("#ffffff", R"(, "Type": "Filled", "FillMethod": "Horizontal", "FillAmount": 0.25)")) +
        ", " +
        Widget("Ring", 300, 300, 100, 100,
               ImageOf("#ffffff", R"(, "Type": "Filled", "FillMethod": "Radial360", "FillAmount": 0)")) +
        R"( ] } ] })");
    Paint();
    // Filled images are drawn as triangles, so a quad here would mean that the fill was ignored.
    EXPECT_TRUE(record.Of("quad").empty());
    const auto triangles = record.Of("triangle");
    ASSERT_FALSE(triangles.empty());
    float area = 0.0f;
    float right = 0.0f;
    for (const auto* t : triangles) {
        const glm::vec2 a = t->points[0], b = t->points[1], c = t->points[2];
        // Half the cross product of two edges is a triangle's area; the absolute value makes the
        // winding irrelevant.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
        right = std::max({right, a.x, b.x, c.x});
    }
    // A quarter of 200 is 50 wide and 20 high. The ring with fill 0 must add nothing: any piece of
    // it would raise the area and push the right edge to 300 or beyond.
    EXPECT_FLOAT_EQ(area, 50.0f * 20.0f);
    EXPECT_FLOAT_EQ(right, 50.0f);
}

TEST_F(CanvasPainterTest, TextIsAlignedAndWrappedInItsRectangleWithTheCashIconInline) {
    Load(
        R"({ "objects": [ { "name": "HUD", "components": [ { "type": "Canvas" }, { "type": "RectTransform" } ],
      "children": [ )" +
        Widget(
            "Price", 100, 100, 300, 100,
            R"({ "type": "Text", "fields": { "Text": "<sprite=\"CashIcon\" index=0> 250", "FontSize": 20, "Alignment": "Center" } })") +
        ", " +
        Widget(
            "Wrapped", 0, 500, 80, 200,
            R"({ "type": "Text", "fields": { "Text": "aaaa bbbb cccc", "FontSize": 20, "Alignment": "TopRight" } })") +
        ", " +
        Widget(
            "Plain", 0, 800, 100, 50,
            R"({ "type": "Text", "fields": { "Text": "<sprite=0>", "FontSize": 20, "RichText": false } })") +
        R"( ] } ] })");
    const Render::IconSheet icons = SquareIcons(folder, {"CashIcon"});
    painter.SetIcons(&icons);
    Paint();
    // Centre: the line (icon 21 + space 10 + "250" 30 = 61 wide) sits in the middle of x 100..400
    // and of rows 760..860.
    const auto* price = record.TextOp("250");
    // An assertion, because the pointer is read on the next lines.
    ASSERT_NE(price, nullptr);
    // The line starts half its width left of the centre, at 219.5; the icon and the space take 31
    // more, so the number starts at 250.5.
    EXPECT_FLOAT_EQ(price->points[0].x, 250.0f - 30.5f + 31.0f);
    // The middle row is 810, and half of the 20 high line above it is 800.
    EXPECT_FLOAT_EQ(price->points[0].y, 800.0f);
    // The cash icon stands square in the line, before the number, from the sheet's cash cell.
    const auto icons_ = record.Of("icon");
    ASSERT_EQ(icons_.size(), 1u);
    // The drawn icon is 20 square although it takes 21 of the line.
    EXPECT_NEAR(Size(icons_[0]->points).x, 20.0f, 1e-3f);
    EXPECT_NEAR(Size(icons_[0]->points).y, 20.0f, 1e-3f);
    EXPECT_LT(icons_[0]->points[2].x, price->points[0].x);
    // Texture coordinates follow the order of the points: index 1 is the top-left, the cell's min,
    // and index 3 the bottom-right, its max.
    ExpectNear(icons_[0]->uv[1], icons.Find("CashIcon")->min);
    ExpectNear(icons_[0]->uv[3], icons.Find("CashIcon")->max);
    // A box is what stands in for a sprite that was not found, so there must be none here.
    EXPECT_TRUE(record.Of("box").empty());
    EXPECT_EQ(record.TextOp("$"), nullptr);

    // 80 wide holds one 40-wide word but not two with a space between: one word per line, each
    // against the right edge, from the top of the rectangle down.
    const auto* a = record.TextOp("aaaa");
    const auto* b = record.TextOp("bbbb");
    const auto* c = record.TextOp("cccc");
    ASSERT_TRUE(a && b && c);
    // Right edge 80 minus a word 40 wide; two words would need 40 + 10 + 40 = 90.
    EXPECT_FLOAT_EQ(a->points[0].x, 40.0f);
    EXPECT_FLOAT_EQ(b->points[0].x, 40.0f);
    EXPECT_FLOAT_EQ(c->points[0].x, 40.0f);
    // The rectangle covers 500..700 from the bottom, so its top edge is at row 260, and each line
    // below adds the font size.
    EXPECT_FLOAT_EQ(a->points[0].y, 960.0f - 700.0f);
    EXPECT_FLOAT_EQ(b->points[0].y, a->points[0].y + 20.0f);
    EXPECT_FLOAT_EQ(c->points[0].y, b->points[0].y + 20.0f);

    // Without rich text a tag is just characters.
    EXPECT_NE(record.TextOp("<sprite=0>"), nullptr);
}

TEST_F(CanvasPainterTest, ImagesShowTheirSpritesIconTintedAndNeverTheSpritesName) {
    Load(
        R"({ "objects": [ { "name": "HUD", "components": [ { "type": "Canvas" }, { "type": "RectTransform" } ],
      "children": [ )" +
        Widget("Star", 0, 0, 80, 40, ImageOf("#ffd23f", R"(, "Sprite": "StarIcon")")) + ", " +
        Widget("Kept", 100, 0, 80, 40,
               ImageOf("#ffffff", R"(, "Sprite": "StarIcon", "PreserveAspect": true)")) +
        ", " + Widget("Unknown", 200, 0, 80, 40, ImageOf("#00ff00", R"(, "Sprite": "NoSuchIcon")")) + ", " +
        Widget("Panel", 0, 100, 200, 100, ImageOf("#102030", R"(, "Sprite": "Panel", "Type": "Sliced")")) +
        ", " +
        Widget(
            "Ring", 300, 300, 100, 100,
            ImageOf(
                "#ffffff",
                R"(, "Sprite": "StarIcon", "Type": "Filled", "FillMethod": "Vertical", "FillAmount": 0.5)")) +
        R"( ] } ] })");
    // The sheet has no NoSuchIcon on purpose, to exercise the fallback to a plain rectangle.
    const Render::IconSheet icons = SquareIcons(folder, {"StarIcon", "Panel"});
    const Render::IconRect star = *icons.Find("StarIcon");
    const Render::IconRect panel = *icons.Find("Panel");

    // Without a sheet nothing names a sprite: images are their colour.
    Paint();
    // The scene is painted first without a sheet and then with one, so both ways of drawing a
    // named sprite are checked on the same widgets.
    EXPECT_TRUE(record.Of("text").empty());
    EXPECT_TRUE(record.Of("icon").empty());

    painter.SetIcons(&icons);
    Paint();
    EXPECT_TRUE(record.Of("text").empty());
    const auto quads = record.Of("quad");
    ASSERT_EQ(quads.size(), 1u); // the sprite the sheet lacks: a rectangle in its colour
    EXPECT_EQ(quads[0]->colour, (Color{0, 1, 0, 1}));

    const auto drawn = record.Of("icon");
    // Two whole stars, then nine parts for the sliced panel. The filled star is not among them
    // because it is drawn as triangles.
    ASSERT_EQ(drawn.size(), 2u + 9u);
    // Stretched over the widget, tinted by its colour, the whole cell.
    EXPECT_EQ(drawn[0]->colour, (Color{1.0f, 0xd2 / 255.0f, 0x3f / 255.0f, 1.0f}));
    EXPECT_EQ(Size(drawn[0]->points), glm::vec2(80, 40));
    // Index 0 is the bottom-left of the cell, so it pairs the smallest x with the largest y.
    ExpectNear(drawn[0]->uv[0], glm::vec2(star.min.x, star.max.y));
    ExpectNear(drawn[0]->uv[2], glm::vec2(star.max.x, star.min.y));
    // Keeping its aspect: a 40 x 40 square in the middle of 100..180.
    EXPECT_EQ(Size(drawn[1]->points), glm::vec2(40, 40));
    // The spare width, 80 - 40, is split evenly: 100 + 20 = 120.
    EXPECT_FLOAT_EQ(drawn[1]->points[0].x, 120.0f);

    // Sliced: nine parts; the corners keep their size (18 units) and the icon's corner cells.
    glm::vec2 area(0.0f);
    // Skips the two stars; the other nine are the panel's parts.
    for (std::size_t i = 2; i < drawn.size(); ++i) {
        const glm::vec2 size = Size(drawn[i]->points);
        area += glm::vec2(size.x * size.y, 0.0f);
    }
    // Widths 18 + 164 + 18 and heights 18 + 64 + 18 add up to the full panel, so a gap or an
    // overlap would show in the sum.
    EXPECT_FLOAT_EQ(area.x, 200.0f * 100.0f);
    EXPECT_EQ(Size(drawn[2]->points), glm::vec2(18, 18));
    // The parts begin at the bottom-left; the panel's lower edge, 100 from the bottom, is row 860.
    EXPECT_EQ(drawn[2]->points[0], glm::vec2(0, 860));
    ExpectNear(drawn[2]->uv[0], glm::vec2(panel.min.x, panel.max.y));
    // The fifth of the nine parts, and the one that takes up the stretching.
    EXPECT_EQ(Size(drawn[6]->points), glm::vec2(200 - 36, 100 - 36)); // the middle
    // The last part is the top-right corner, whose outer corner must meet the cell's own.
    ExpectNear(drawn[10]->uv[2], glm::vec2(panel.max.x, panel.min.y));

    // Filled: the lower half of the picture, with the lower half of its cell.
    const auto triangles = record.Of("iconTriangle");
    ASSERT_FALSE(triangles.empty());
    for (const auto* t : triangles) {
        for (std::size_t i = 0; i < 3; ++i) {
            // The widget covers rows 560..660 with its middle at 610. Rows grow downwards, so the
            // filled lower half has the larger values, on the screen and in the cell alike.
            EXPECT_GE(t->points[i].y, 610.0f);
            EXPECT_GE(t->uv[i].y, (star.min.y + star.max.y) * 0.5f - 1e-6f);
        }
    }
}

TEST_F(CanvasPainterTest, InlineSpritesTheSheetLacksAreAPlainChipNotTheirName) {
    Load(
        R"({ "objects": [ { "name": "HUD", "components": [ { "type": "Canvas" }, { "type": "RectTransform" } ],
      "children": [ )" +
        Widget("Price", 0, 0, 300, 100,
               R"({ "type": "Text", "fields": { "Text": "<sprite=\"Gem\" index=0> 5", "FontSize": 20 } })") +
        R"( ] } ] })");
    Paint();
    EXPECT_EQ(record.Of("box").size(), 1u);
    // Only the "5" is text; a second piece would mean that the tag or the sprite's name had been
    // written out.
    EXPECT_EQ(record.Of("text").size(), 1u);
    EXPECT_NE(record.TextOp("5"), nullptr);
}

TEST_F(CanvasPainterTest, ButtonsDarkenWhilePressedAndFadeWhenNotInteractable) {
    Load(
        R"({ "objects": [ { "name": "HUD", "components": [ { "type": "Canvas" }, { "type": "RectTransform" } ],
      "children": [ )" +
        Widget("Play", 0, 0, 100, 100, ImageOf("#ffffff") + R"(, { "type": "Button" })") + R"( ] } ] })");
    Paint();
    ASSERT_EQ(record.Of("quad").size(), 1u);
    EXPECT_EQ(record.Of("quad")[0]->colour, (Color{1, 1, 1, 1}));

    // The middle of the button, measured from the bottom-left as layout is. The press reaches the
    // button during the step, so painting before it would still show the normal colour.
    engine.System<Platform::EventSystem>().InjectPointerDown(0, {50, 50});
    engine.Step();
    Paint();
    EXPECT_FLOAT_EQ(record.Of("quad")[0]->colour.r, 0.78f);
    // Pressing darkens the colour channels and leaves the alpha alone, whereas the fade below
    // shows in the alpha.
    EXPECT_FLOAT_EQ(record.Of("quad")[0]->colour.a, 1.0f);

    // Released before the button is switched off, so that the fade is not mixed with the pressed
    // look.
    engine.System<Platform::EventSystem>().InjectPointerUp(0, {50, 50});
    engine.Step();
    Find("HUD/Play").GetComponent<Platform::Button>()->SetInteractable(false);
    Paint();
    EXPECT_FLOAT_EQ(record.Of("quad")[0]->colour.a, 0.5f);
}

TEST_F(CanvasPainterTest, WorldSpaceCanvasesFollowTheCameraBeneathTheOverlays) {
    // HUD has a sorting order of -10, below the default of the world canvases, and must still
    // paint over them. Behind sits at z -10, in back of the camera. At a scale of 0.01 a label of
    // 100 units is 1 wide in the world.
    Load(R"({ "objects": [
      { "name": "Cam", "components": [ { "type": "Camera" } ] },
      { "name": "HUD", "components": [ { "type": "Canvas", "fields": { "SortingOrder": -10 } }, { "type": "RectTransform" } ],
        "children": [ )" +
         Widget("Overlay", 0, 0, 10, 10, ImageOf("#0000ff")) + R"( ] },
      { "name": "Label", "transform": { "position": [1, 0, 10], "scale": [0.01, 0.01, 0.01] },
        "components": [ { "type": "Canvas", "fields": { "RenderMode": "WorldSpace" } },
                        { "type": "RectTransform", "fields": { "SizeDelta": [100, 100], "AnchoredPosition": [1, 0] } },
                        { "type": "Image", "fields": { "Color": "#ff0000" } } ] },
      { "name": "Behind", "transform": { "position": [0, 0, -10], "scale": [0.01, 0.01, 0.01] },
        "components": [ { "type": "Canvas", "fields": { "RenderMode": "WorldSpace" } },
                        { "type": "RectTransform", "fields": { "SizeDelta": [100, 100] } },
                        { "type": "Image", "fields": { "Color": "#00ff00" } } ] }
    ] })");
    Paint();
    const auto quads = record.Of("quad");
    // The label and the overlay; a third quad would be the canvas behind the camera.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0]->colour, (Color{1, 0, 0, 1}));
    EXPECT_EQ(quads[1]->colour, (Color{0, 0, 1, 1}));
    const glm::vec3 centre = Platform::Camera::Main()->WorldToScreenPoint({1, 0, 10});
    // Corners 0 and 2 lie opposite each other, so their average is the middle of the quad.
    const glm::vec2 painted = (quads[0]->points[0] + quads[0]->points[2]) * 0.5f;
    EXPECT_NEAR(painted.x, centre.x, 0.01f);
    // WorldToScreenPoint has y up and the painter y down, hence the flip.
    EXPECT_NEAR(painted.y, 960.0f - centre.y, 0.01f);
    // The label stands to the right of the camera's axis, so it belongs right of the middle
    // column, 270; a mirrored projection would fail here.
    EXPECT_GT(painted.x, 270.0f);
}

TEST_F(CanvasPainterTest, FloatingLabelsFarAwayKeepTheirTextReadableAboutTheirCentre) {
    // The same label near the camera and far from it, and a bar without text far away: near, the
    // label is large enough as it is; far away it grows until its largest text reaches the
    // smallest label text, centred where it would be; the bar keeps its size.
    const std::string label =
        R"("components": [ { "type": "Canvas", "fields": { "RenderMode": "WorldSpace" } },
                        { "type": "RectTransform", "fields": { "SizeDelta": [200, 100], "AnchoredPosition": [1, 0] } },
                        { "type": "Image", "fields": { "Color": "#00ff00" } } ],
        "children": [ { "name": "Price", "components": [
            { "type": "RectTransform", "fields": { "AnchorMin": [0, 0], "AnchorMax": [1, 0.5], "SizeDelta": [0, 0] } },
            { "type": "Text", "fields": { "Text": "250", "FontSize": 40, "Alignment": "Center" } } ] },
          { "name": "Title", "components": [
            { "type": "RectTransform", "fields": { "AnchorMin": [0, 0.5], "AnchorMax": [1, 1], "SizeDelta": [0, 0] } },
            { "type": "Text", "fields": { "Text": "Room", "FontSize": 20, "Alignment": "Center" } } ] } ] })";
    Load(R"({ "objects": [
      { "name": "Cam", "components": [ { "type": "Camera" } ] },
      { "name": "Near", "transform": { "position": [1, 0, 5], "scale": [0.01, 0.01, 0.01] }, )" +
         label + R"(,
      { "name": "Far", "transform": { "position": [1, 0, 200], "scale": [0.01, 0.01, 0.01] }, )" +
         label + R"(,
      { "name": "Bar", "transform": { "position": [-1, 0, 200], "scale": [0.01, 0.01, 0.01] },
        "components": [ { "type": "Canvas", "fields": { "RenderMode": "WorldSpace" } },
                        { "type": "RectTransform", "fields": { "SizeDelta": [100, 20], "AnchoredPosition": [-1, 0] } },
                        { "type": "Image", "fields": { "Color": "#0000ff" } } ] }
    ] })");
    const Platform::Camera& camera = *Platform::Camera::Main();
    // Height in pixels of an upright segment at depth z, centred on the camera's axis, found by
    // projecting its two ends. It gives the size a label would have without any enlarging.
    auto projectedHeight = [&](float z, float metres) {
        return camera.WorldToScreenPoint({0, metres * 0.5f, z}).y -
               camera.WorldToScreenPoint({0, -metres * 0.5f, z}).y;
    };
    // MinLabelText is a fraction of the screen's height, so it is multiplied by 960 to get pixels.
    const float smallest = Render::CanvasPainter::MinLabelText * 960.0f;
    // The near label only tests the unscaled case if its text, 40 units x 0.01 = 0.4, is already
    // above the limit. Should the limit be raised past that, this stops the test before it
    // misleads.
    ASSERT_GT(projectedHeight(5, 0.4f), smallest);
    Paint();
    const auto quads = record.Of("quad");
    ASSERT_EQ(quads.size(), 3u);
    // World canvases paint from the farthest to the nearest, whatever their order in the scene; at
    // equal depth the load order decides.
    const auto* far = quads[0]; // as far as the bar, and loaded before it
    const auto* bar = quads[1];
    const auto* near = quads[2];
    EXPECT_EQ(bar->colour, (Color{0, 0, 1, 1}));
    // 20 units x 0.01 = 0.2: with no text to keep readable, the bar is not enlarged.
    EXPECT_NEAR(Size(bar->points).y, projectedHeight(200, 0.2f), 0.01f);
    EXPECT_NEAR(Size(near->points).y, projectedHeight(5, 1.0f), 0.01f);
    // The price, 40 of the label's 100 units, is the largest text: it sets the scale.
    EXPECT_NEAR(Size(far->points).y, smallest * 100.0f / 40.0f, 0.01f);
    // Both axes grow alike, so the 200 x 100 label stays twice as wide as high.
    EXPECT_NEAR(Size(far->points).x, Size(far->points).y * 2.0f, 0.01f);
    const glm::vec3 centre = camera.WorldToScreenPoint({1, 0, 200});
    const glm::vec2 painted = (far->points[0] + far->points[2]) * 0.5f;
    // The enlarged label is still centred where its unscaled middle projects, so it stays over the
    // thing it labels.
    EXPECT_NEAR(painted.x, centre.x, 0.01f);
    EXPECT_NEAR(painted.y, 960.0f - centre.y, 0.01f);
    float farPrice = 0.0f;
    for (const auto* text : record.Of("text")) {
        if (text->text == "250") {
            // Both labels paint a "250", and the smaller one is the far one. Zero means none seen
            // yet, and it also fails the check below if the text is never painted.
            farPrice = farPrice == 0.0f ? text->size : std::min(farPrice, text->size);
        }
    }
    EXPECT_NEAR(farPrice, smallest, 0.01f);
}

TEST_F(CanvasPainterTest, ASteadyScreenPaintsWithoutAllocating) {
    std::string widgets;
    // Each widget brings work that could allocate: a radial fill, a button, a slider, and text
    // with an inline sprite, wrapping and a line break.
    for (int i = 0; i < 20; ++i) {
        widgets +=
            (i > 0 ? ", " : "") +
            Widget(
                "W" + std::to_string(i), 10.0f * i, 10, 100, 40,
                ImageOf(
                    "#ffffff",
                    R"(, "Sprite": "Back", "Type": "Filled", "FillMethod": "Radial360", "FillAmount": 0.6)") +
                    R"(, { "type": "Button" }, { "type": "Slider" })",
                R"(, "children": [ )" +
                    Widget(
                        "T", 0, 0, 100, 40,
                        R"({ "type": "Text", "fields": { "Text": "Room <sprite=\"CashIcon\" index=0> 1250 a long label\nnext" } })") +
                    " ]");
    }
    Load(
        R"({ "objects": [ { "name": "HUD", "components": [ { "type": "Canvas" }, { "type": "RectTransform" } ],
      "children": [ )" +
        widgets + R"( ] } ] })");
    const Render::IconSheet icons = SquareIcons(folder, {"Back", "CashIcon"});
    painter.SetIcons(&icons);
    // The recorder would not do here: it stores strings and grows a vector, so its own allocations
    // would be counted.
    CountingPainter counting;
    // The first frame may allocate, for instance to build up buffers for reuse, so it runs before
    // the count is taken. No camera is needed because the scene has only an overlay canvas.
    painter.Paint(counting, {540, 960}, nullptr);
    const int perFrame = counting.count;
    // Guards against an empty pass: a scene that painted next to nothing would also allocate
    // nothing.
    ASSERT_GT(perFrame, 100);
    // The counter covers the whole program, so nothing else that allocates may go between this
    // reading and the one after the loop.
    const std::size_t before = RenderTest::AllocationCount();
    for (int frame = 0; frame < 10; ++frame) {
        painter.Paint(counting, {540, 960}, nullptr);
    }
    EXPECT_EQ(RenderTest::AllocationCount(), before);
    // The first frame and the ten after it; a frame that skipped work to avoid allocating would
    // lower the total.
    EXPECT_EQ(counting.count, perFrame * 11);
}

} // namespace
