/*
 * Paints the user interface once per frame by walking object trees and turning images, texts and
 * sliders into calls on a Painter. Paint sorts the outermost canvases into world-space and overlay
 * lists and sends each through PaintCanvas to PaintTree, which visits a parent before its
 * children. CornersOf turns a rectangle into four screen points with y pointing down, and the
 * paint methods place their parts relative to those points. The painter, camera, world-space flag
 * and label scale are members shared along this path, so they must be set before any corners are
 * computed. Text goes through Layout, which fills the item and line lists that PaintText then
 * draws.
 */
#include "render/ui/CanvasPainter.h"

#include "platform/camera/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "render/ui/FillShape.h"
#include "render/ui/IconSheet.h"

#include <algorithm>
#include <cmath>

namespace Render {

namespace {

using Platform::Color;

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A point of the widget's unit square (u right, v up) on the screen.
glm::vec2 At(const Corners& c, glm::vec2 uv) {
    // Corners run bottom left, top left, top right, bottom right, so uv (1, 0) gives c[3].
    // Blending along both edges and then between them also works for a rectangle that perspective
    // has turned into an uneven quad.
    const glm::vec2 bottom = c[0] + (c[3] - c[0]) * uv.x;
    const glm::vec2 top = c[1] + (c[2] - c[1]) * uv.x;
    return bottom + (top - bottom) * uv.y;
}

// The box is axis-aligned and y points down on the screen, so this is its top left corner even
// when the widget is rotated.
glm::vec2 BoundsMin(const Corners& c) {
    return glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
}

glm::vec2 BoundsMax(const Corners& c) {
    return glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
}

// How far along the widget's rectangle the text sits, per alignment: 0 start, 0.5 middle, 1 end.
glm::vec2 AlignmentFactors(Platform::TextAlignment alignment) {
    // The value counts row by row, three columns to a row: 7 gives column 1 and row 2, hence (0.5,
    // 1), the bottom middle. Values must lie within 0 to 8, as the row is not wrapped.
    const int index = static_cast<int>(alignment);
    const float x[3] = {0.0f, 0.5f, 1.0f};
    return {x[index % 3], x[index / 3]};
}

// Stable and in place: std::stable_sort may take a temporary buffer from the heap, and these
// lists are short.
template <class T, class Less>
void InsertionSort(std::vector<T>& list, Less less) {
    for (std::size_t i = 1; i < list.size(); ++i) {
        // An element moves forward only while it is strictly less than its neighbour, so equal
        // elements keep their order. That makes canvases with the same sorting order paint in the
        // order the event system lists them.
        for (std::size_t j = i; j > 0 && less(list[j], list[j - 1]); --j) {
            std::swap(list[j], list[j - 1]);
        }
    }
}

constexpr Color PressedTint{0.78f, 0.78f, 0.78f, 1.0f};
// The same grey as for a pressed button, but the alpha of 0.5 also makes the image half
// transparent.
constexpr Color DisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
// An inline sprite the sheet does not hold: a neutral chip in its place.
constexpr Color MissingIconGrey{0.78f, 0.80f, 0.84f, 1.0f};
// How much of a Sliced icon's cell its corners take, and their largest size on screen in the
// canvas's units.
constexpr float SliceBorder = 0.3f;
constexpr float SliceCornerUnits = 18.0f;

// The sheet coordinates of a point of the widget's unit square (v up) in the icon's cell (v down).
glm::vec2 SheetAt(const IconRect& icon, glm::vec2 uv) {
    return {icon.min.x + (icon.max.x - icon.min.x) * uv.x, icon.max.y - (icon.max.y - icon.min.y) * uv.y};
}

// The widget's corners for a part [from, to] of its unit square.
Corners Part(const Corners& c, glm::vec2 from, glm::vec2 to) {
    // The result keeps the corner order that At expects, so a part can be used wherever a whole
    // widget's corners can.
    return {At(c, from), At(c, {from.x, to.y}), At(c, to), At(c, {to.x, from.y})};
}

// The points come in the same order as in Part, which pairs each screen corner with its own place
// in the icon.
Corners SheetPart(const IconRect& icon, glm::vec2 from, glm::vec2 to) {
    return {SheetAt(icon, from), SheetAt(icon, {from.x, to.y}), SheetAt(icon, to),
            SheetAt(icon, {to.x, from.y})};
}

} // namespace

void CanvasPainter::Paint(Painter& painter, glm::vec2 screenSize, const Platform::Camera* camera) {
    const Platform::Engine* engine = Platform::Engine::TryCurrent();
    const Platform::EventSystem* events =
        engine != nullptr ? engine->FindSystem<Platform::EventSystem>() : nullptr;
    // The canvases and the pressed objects both come from the event system, so without an engine
    // or that system nothing is painted.
    if (events == nullptr) {
        return;
    }
    _painter = &painter;
    _screen = screenSize;
    _camera = camera;
    for (std::size_t id = 0; id < _pressed.size(); ++id) {
        // One slot per pointer id, from 0 to 15, read once so that the whole frame sees the same
        // presses.
        _pressed[id] = events->PressedObject(static_cast<int>(id));
    }

    _overlays.clear();
    _worldCanvases.clear();
    for (const Platform::Canvas* canvas : events->Canvases()) {
        const Platform::GameObject* parent = canvas->gameObject().Parent();
        // The search starts at the parent because the canvas's own object would find the canvas
        // itself. PaintTree does not stop at inner canvases, so painting them here as well would
        // draw them twice.
        if (parent != nullptr && parent->GetComponentInParent<Platform::Canvas>() != nullptr) {
            continue; // painted with the canvas it sits in
        }
        if (canvas->RenderMode() == Platform::CanvasRenderMode::WorldSpace) {
            if (camera != nullptr) {
                const float depth = camera->WorldToScreenPoint(canvas->transform().Position()).z;
                _worldCanvases.emplace_back(depth, canvas);
            }
        } else {
            _overlays.push_back(canvas);
        }
    }
    // Farthest first, so that nearer labels cover the ones behind them.
    InsertionSort(_worldCanvases, [](const auto& a, const auto& b) { return a.first > b.first; });
    InsertionSort(_overlays,
                  [](const auto* a, const auto* b) { return a->SortingOrder() < b->SortingOrder(); });

    // CornersOf reads this flag to choose between projecting through the camera and taking corners
    // as screen points. It is only true while the world canvases are painted, which were collected
    // only when there is a camera.
    _worldSpace = true;
    for (const auto& [depth, canvas] : _worldCanvases) {
        if (depth > 0.0f) {
            PaintCanvas(*canvas);
        }
    }
    _worldSpace = false;
    for (const Platform::Canvas* canvas : _overlays) {
        PaintCanvas(*canvas);
    }
    // The painter is borrowed for this call alone, so the pointer is not kept past it.
    _painter = nullptr;
}

void CanvasPainter::PaintCanvas(const Platform::Canvas& canvas) {
    if (!canvas.IsActiveAndEnabled()) {
        return;
    }
    // LargestText measures through CornersOf, which applies the label scale. It has to be 1 during
    // the measuring, or the result would already include an enlargement.
    _labelScale = 1.0f;
    if (_worldSpace) {
        const auto* rect = canvas.gameObject().GetComponent<Platform::RectTransform>();
        Corners corners;
        const float text = LargestText(canvas.gameObject());
        if (rect != nullptr && text > 0.0f && CornersOf(*rect, corners)) {
            _labelCentre = (corners[0] + corners[2]) * 0.5f;
            // On a screen 1000 pixels high the minimum is 22 pixels: text of 11 pixels gives a
            // scale of 2, while text of 44 would give 0.5 and is held at 1, so labels are never
            // shrunk.
            _labelScale = std::max(1.0f, MinLabelText * _screen.y / text);
        }
    }
    PaintTree(canvas.gameObject());
    _labelScale = 1.0f;
}

// Returns false when any corner cannot be shown; `out` may then be partly written and must not be
// used.
bool CanvasPainter::CornersOf(const Platform::RectTransform& rect, Corners& out) const {
    const auto world = rect.WorldCorners();
    for (std::size_t i = 0; i < 4; ++i) {
        glm::vec3 screen = world[i];
        if (_worldSpace) {
            screen = _camera->WorldToScreenPoint(world[i]);
            // Written as a negated comparison so that a depth that is not a number is rejected
            // too.
            if (!(screen.z > _camera->NearClipPlane())) {
                return false; // behind the camera or too close to it
            }
        }
        if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) {
            return false;
        }
        // Turns y from pointing up to pointing down: on a screen 1080 high, 1000 becomes 80.
        out[i] = {screen.x, _screen.y - screen.y};
        if (_worldSpace && _labelScale != 1.0f) {
            // Moves the corner away from the label's centre. All widgets of the canvas share one
            // centre and scale, so they keep their places relative to each other.
            out[i] = _labelCentre + (out[i] - _labelCentre) * _labelScale;
        }
    }
    return true;
}

// Looks at the object's own button only, so the tint does not reach images on child objects.
Color CanvasPainter::ButtonTint(const Platform::GameObject& object) const {
    const auto* button = object.GetComponent<Platform::Button>();
    if (button == nullptr) {
        return {};
    }
    // Checked before the presses, so a button that is disabled while held down shows the disabled
    // tint.
    if (!button->IsInteractable()) {
        return DisabledTint;
    }
    for (const Platform::GameObject* pressed : _pressed) {
        if (pressed == &object) {
            return PressedTint;
        }
    }
    return {};
}

// An inactive object hides its whole subtree, so nothing below it is measured.
float CanvasPainter::LargestText(const Platform::GameObject& object) const {
    if (!object.ActiveSelf()) {
        return 0.0f;
    }
    float largest = 0.0f;
    const auto* text = object.GetComponent<Platform::Text>();
    const auto* rect = object.GetComponent<Platform::RectTransform>();
    Corners corners;
    if (text != nullptr && text->Enabled() && !text->GetText().empty() && rect != nullptr &&
        rect->LocalRect().height > 1e-6f && CornersOf(*rect, corners)) {
        // The left edge's length on screen over its local height gives pixels per unit. With font
        // size 20, a local height of 50 and an edge of 25 pixels, the text is 10 pixels high.
        // PaintTree and PaintText arrive at the size the same way, so the two have to change
        // together.
        largest = text->FontSize() * glm::length(corners[1] - corners[0]) / rect->LocalRect().height;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        largest = std::max(largest, LargestText(object.Child(i)));
    }
    return largest;
}

// An object's own widgets come before its children, so children appear on top. When the corners
// cannot be computed only this object is left out; its children are still visited.
void CanvasPainter::PaintTree(const Platform::GameObject& object) {
    if (!object.ActiveSelf()) {
        return;
    }
    if (const auto* rect = object.GetComponent<Platform::RectTransform>()) {
        Corners corners;
        if (CornersOf(*rect, corners)) {
            const Platform::Rect local = rect->LocalRect();
            float pixelsPerUnit = 1.0f;
            if (local.height > 1e-6f) {
                // The height check avoids dividing by zero for a flat rectangle; the width then
                // serves instead, and a rectangle with neither keeps a factor of 1.
                pixelsPerUnit = glm::length(corners[1] - corners[0]) / local.height;
            } else if (local.width > 1e-6f) {
                pixelsPerUnit = glm::length(corners[3] - corners[0]) / local.width;
            }
            const Color tint = ButtonTint(object);
            // Components are painted in the order they sit on the object, so a later one covers an
            // earlier one.
            for (const auto& component : object.Components()) {
                if (!component->Enabled()) {
                    continue;
                }
                if (const auto* image = dynamic_cast<const Platform::Image*>(component.get())) {
                    PaintImage(*image, corners, tint);
                } else if (const auto* text = dynamic_cast<const Platform::Text*>(component.get())) {
                    PaintText(*text, corners, pixelsPerUnit);
                } else if (const auto* slider = dynamic_cast<const Platform::Slider*>(component.get())) {
                    PaintSlider(*slider, corners);
                }
            }
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        PaintTree(object.Child(i));
    }
}

// Returns null for a missing sheet, an empty name or a name the sheet does not find, so callers
// need just one check before they use their fallback.
const IconRect* CanvasPainter::FindIcon(std::string_view name) const {
    return _icons != nullptr && !name.empty() ? _icons->Find(name) : nullptr;
}

void CanvasPainter::PaintImage(const Platform::Image& image, const Corners& corners, const Color& tint) {
    const Color colour = Multiply(image.GetColor(), tint);
    // The negated comparison also drops an alpha that is not a number.
    if (!(colour.a > 0.0f)) {
        return;
    }
    if (const IconRect* icon = FindIcon(image.Sprite())) {
        PaintIcon(image, *icon, corners, colour);
        return;
    }
    if (image.Type() != Platform::ImageType::Filled) {
        _painter->Quad(corners, colour);
        return;
    }
    const FillPolygon shape =
        FillShape(image.GetFillMethod(), image.FillOrigin(), image.FillClockwise(), image.FillAmount());
    // The polygon is drawn as a fan around its first point: 5 points give the triangles (0, 1, 2),
    // (0, 2, 3) and (0, 3, 4). With fewer than 3 points nothing is drawn.
    const glm::vec2 centre = At(corners, shape.points[0]);
    for (int i = 1; i + 1 < shape.count; ++i) {
        _painter->Triangle(centre, At(corners, shape.points[static_cast<std::size_t>(i)]),
                           At(corners, shape.points[static_cast<std::size_t>(i + 1)]), colour);
    }
}

void CanvasPainter::PaintIcon(const Platform::Image& image, const IconRect& icon, const Corners& corners,
                              const Color& colour) {
    // Lengths are taken along the bottom and left edges rather than from a bounding box, so they
    // hold for rotated widgets.
    const float width = glm::length(corners[3] - corners[0]);
    const float height = glm::length(corners[1] - corners[0]);
    if (image.Type() == Platform::ImageType::Filled) {
        const FillPolygon shape =
            FillShape(image.GetFillMethod(), image.FillOrigin(), image.FillClockwise(), image.FillAmount());
        // The same polygon points address both the widget and the icon's cell, so a partial fill
        // uncovers part of the icon instead of squeezing all of it into the filled area.
        const glm::vec2 centre = shape.points[0];
        for (int i = 1; i + 1 < shape.count; ++i) {
            const glm::vec2 b = shape.points[static_cast<std::size_t>(i)];
            const glm::vec2 c = shape.points[static_cast<std::size_t>(i + 1)];
            _painter->IconTriangle({At(corners, centre), At(corners, b), At(corners, c)},
                                   {SheetAt(icon, centre), SheetAt(icon, b), SheetAt(icon, c)}, colour);
        }
        return;
    }
    if (image.Type() == Platform::ImageType::Sliced && width > 0.0f && height > 0.0f) {
        // Nine parts: the corners keep their shape, the edges stretch one way, the middle both.
        const Platform::Rect local = image.gameObject().GetComponent<Platform::RectTransform>()->LocalRect();
        // The image's object is known to have a RectTransform here, because PaintTree paints
        // components only after finding one on the same object.
        const float unitsPerPixel = local.height > 1e-6f ? local.height / height : 1.0f;
        // Converts the corner size to pixels: a local height of 50 shown 100 pixels high gives 0.5
        // units per pixel, so 18 units become 36 pixels. Capping at half of each side keeps
        // opposite corners from overlapping in a small widget.
        const float corner = std::min({SliceCornerUnits / unitsPerPixel, width * 0.5f, height * 0.5f});
        const std::array<float, 4> xs{0.0f, corner / width, 1.0f - corner / width, 1.0f};
        const std::array<float, 4> ys{0.0f, corner / height, 1.0f - corner / height, 1.0f};
        // One list serves columns and rows, since the border takes the same share of the cell both
        // ways.
        const std::array<float, 4> us{0.0f, SliceBorder, 1.0f - SliceBorder, 1.0f};
        for (std::size_t row = 0; row < 3; ++row) {
            for (std::size_t column = 0; column < 3; ++column) {
                const glm::vec2 from(xs[column], ys[row]);
                const glm::vec2 to(xs[column + 1], ys[row + 1]);
                // When the corners take half the width, both inner x values are 0.5 and the middle
                // column is empty; such parts are skipped. The same goes for rows.
                if (!(to.x > from.x) || !(to.y > from.y)) {
                    continue;
                }
                _painter->Icon(Part(corners, from, to),
                               SheetPart(icon, {us[column], us[row]}, {us[column + 1], us[row + 1]}), colour);
            }
        }
        return;
    }
    glm::vec2 from(0.0f);
    glm::vec2 to(1.0f);
    if (image.PreserveAspect() && width > 0.0f && height > 0.0f) {
        // Icons are square: the largest square in the middle of the widget.
        const float side = std::min(width, height);
        // For a widget 200 by 100 the side is 100, so the icon covers x from 0.25 to 0.75 and the
        // full height.
        from = {0.5f - side / width * 0.5f, 0.5f - side / height * 0.5f};
        to = glm::vec2(1.0f) - from;
    }
    _painter->Icon(Part(corners, from, to), SheetPart(icon, {0.0f, 0.0f}, {1.0f, 1.0f}), colour);
}

// Paints the track first, then the filled part, then the handle, so that each lies over the one
// before. A slider that is not interactable has the alpha of all three halved.
void CanvasPainter::PaintSlider(const Platform::Slider& slider, const Corners& corners) {
    const float dim = slider.Interactable() ? 1.0f : 0.5f;
    _painter->Quad(corners, Color{0.1f, 0.1f, 0.12f, 0.55f * dim});
    const float n = std::clamp(slider.NormalizedValue(), 0.0f, 1.0f);
    glm::vec2 from(0.0f);
    glm::vec2 to(1.0f);
    glm::vec2 handle(0.5f);
    // The fill starts at the side the direction begins from, and the handle sits at its moving
    // end. RightToLeft at 0.25 fills x from 0.75 to 1 and puts the handle at 0.75.
    switch (slider.Direction()) {
    case Platform::SliderDirection::LeftToRight:
        to.x = n;
        handle = {n, 0.5f};
        break;
    case Platform::SliderDirection::RightToLeft:
        from.x = 1.0f - n;
        handle = {1.0f - n, 0.5f};
        break;
    case Platform::SliderDirection::BottomToTop:
        to.y = n;
        handle = {0.5f, n};
        break;
    case Platform::SliderDirection::TopToBottom:
        from.y = 1.0f - n;
        handle = {0.5f, 1.0f - n};
        break;
    }
    if (n > 0.0f) {
        const Corners fill{At(corners, from), At(corners, {from.x, to.y}), At(corners, to),
                           At(corners, {to.x, from.y})};
        _painter->Quad(fill, Color{0.35f, 0.75f, 0.95f, 0.95f * dim});
    }
    // The handle follows the shorter side, so it suits both horizontal and vertical sliders, and
    // the minimum of 3 keeps it visible on very thin ones.
    const float thickness =
        std::min(glm::length(corners[1] - corners[0]), glm::length(corners[3] - corners[0]));
    _painter->Circle(At(corners, handle), std::max(thickness * 0.6f, 3.0f), Color{0.95f, 0.95f, 0.95f, dim});
}

// Works in two passes: the runs are split into measured items, then the items are gathered into
// lines. Items keep views of the runs' text and pointers into `_runs`, so that list must stay
// unchanged until the lines are drawn.
void CanvasPainter::Layout(float size, float maxWidth) {
    _items.clear();
    _lines.clear();
    for (const Platform::TextRun& run : _runs) {
        if (run.kind == Platform::TextRun::Kind::Sprite) {
            // The width leaves a little room around the square that PaintSprite draws: at size 100
            // the icon covers 2 to 102 of the 105 pixels.
            _items.push_back({Item::Kind::Sprite, run.text, &run, size * 1.05f});
            continue;
        }
        std::string_view rest = run.text;
        while (!rest.empty()) {
            if (rest.front() == '\n') {
                _items.push_back({Item::Kind::Break, rest.substr(0, 1), nullptr, 0.0f});
                rest.remove_prefix(1);
            } else if (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\r') {
                // A tab or carriage return takes the width of a single space.
                _items.push_back(
                    {Item::Kind::Space, rest.substr(0, 1), nullptr, _painter->TextWidth(" ", size)});
                rest.remove_prefix(1);
            } else {
                // find_first_of gives npos when no blank follows, and the minimum turns that into
                // the rest of the text. The first character is not a blank here, so the word is
                // never empty and the loop moves on.
                const std::size_t end = std::min(rest.find_first_of(" \t\r\n"), rest.size());
                const std::string_view word = rest.substr(0, end);
                _items.push_back({Item::Kind::Word, word, nullptr, _painter->TextWidth(word, size)});
                rest.remove_prefix(end);
            }
        }
    }
    // Greedy lines: a word that does not fit goes to the next line unless it starts the line.
    Line line{0, 0, 0.0f};
    // Spaces are held back until another word or sprite follows on the same line, so those at the
    // end of a line do not add to its width and do not upset centred or right-aligned text.
    float pendingSpace = 0.0f;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        const Item& item = _items[i];
        if (item.kind == Item::Kind::Break) {
            line.end = i;
            _lines.push_back(line);
            // The next line starts after the break itself, so two breaks in a row produce an empty
            // line that still takes up height.
            line = {i + 1, i + 1, 0.0f};
            pendingSpace = 0.0f;
            continue;
        }
        if (item.kind == Item::Kind::Space) {
            pendingSpace += item.width;
            continue;
        }
        const bool lineHasContent = line.width > 0.0f;
        // With 60 used, a space of 5 and a word of 40, the sum of 105 exceeds a limit of 100 and
        // the word wraps. The extra 0.5 absorbs rounding when text fits its box exactly. A word
        // wider than the box stays whole and overflows.
        if (lineHasContent && line.width + pendingSpace + item.width > maxWidth + 0.5f) {
            line.end = i;
            _lines.push_back(line);
            line = {i, i, 0.0f};
        } else if (lineHasContent) {
            line.width += pendingSpace;
        } else {
            line.begin = i; // leading spaces of a line do not show
        }
        line.width += item.width;
        pendingSpace = 0.0f;
    }
    line.end = _items.size();
    // The last line is added even when it is empty, so there is at least one line after Layout.
    _lines.push_back(line);
}

void CanvasPainter::PaintText(const Platform::Text& text, const Corners& corners, float pixelsPerUnit) {
    const Color colour = text.GetColor();
    const float size = text.FontSize() * pixelsPerUnit;
    // Text under one pixel is skipped, and the negated comparisons also drop sizes and alphas that
    // are not numbers.
    if (!(colour.a > 0.0f) || !(size >= 1.0f) || text.GetText().empty()) {
        return;
    }
    if (text.RichText()) {
        Platform::ParseRichText(text.GetText(), _runs);
    } else {
        _runs.clear();
        Platform::TextRun all;
        all.text = text.GetText();
        _runs.push_back(all);
    }
    // Text is laid out in the upright box around the corners, so it stays horizontal even when its
    // rectangle is rotated.
    const glm::vec2 lo = BoundsMin(corners);
    const glm::vec2 hi = BoundsMax(corners);
    Layout(size, hi.x - lo.x);

    const glm::vec2 align = AlignmentFactors(text.Alignment());
    const float height = size * static_cast<float>(_lines.size());
    // Two lines of size 20 in a box 100 high leave 60 free, so middle alignment starts 30 below
    // the top. When the lines are taller than the box the difference turns negative, and
    // middle-aligned text spills out equally above and below.
    float y = lo.y + (hi.y - lo.y - height) * align.y;
    for (const Line& line : _lines) {
        // Each line is aligned by its own width, so centred lines of different lengths share a
        // middle.
        float x = lo.x + (hi.x - lo.x - line.width) * align.x;
        bool started = false;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Item& item = _items[i];
            if (item.kind == Item::Kind::Space) {
                // Spaces between words show; spaces that end the line do not count.
                if (started) {
                    x += item.width;
                }
                continue;
            }
            if (item.kind == Item::Kind::Word) {
                _painter->Text({x, y}, size, colour, item.text);
            } else if (item.kind == Item::Kind::Sprite) {
                PaintSprite(*item.sprite, {x, y}, size, colour);
            }
            started = true;
            x += item.width;
        }
        y += size;
    }
}

void CanvasPainter::PaintSprite(const Platform::TextRun& sprite, glm::vec2 topLeft, float size,
                                const Color& colour) {
    // Inline icons keep their own colours; only the text's transparency carries over.
    const IconRect* icon = FindIcon(sprite.spriteAsset);
    // The asset name is tried first, and the sprite's own name is the fallback when the sheet has
    // no icon for it.
    if (icon == nullptr) {
        icon = FindIcon(sprite.spriteName);
    }
    const glm::vec2 lo = topLeft + glm::vec2(size * 0.02f, size * 0.02f);
    const glm::vec2 hi = lo + glm::vec2(size);
    if (icon != nullptr) {
        // The y axis points down here, so the bottom corners take hi.y; the order matches what
        // SheetPart returns.
        const Corners corners{glm::vec2(lo.x, hi.y), lo, glm::vec2(hi.x, lo.y), hi};
        _painter->Icon(corners, SheetPart(*icon, {0.0f, 0.0f}, {1.0f, 1.0f}),
                       Color{1.0f, 1.0f, 1.0f, colour.a});
        return;
    }
    Color fill = MissingIconGrey;
    fill.a *= colour.a;
    // The chip is inset by a tenth of the size on each side, so at size 20 it is 16 pixels wide
    // and does not touch its neighbours. It fades with the text just as a real icon does.
    _painter->RoundedBox(lo + glm::vec2(size * 0.1f), hi - glm::vec2(size * 0.1f), size * 0.15f, fill);
}

} // namespace Render
