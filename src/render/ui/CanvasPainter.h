#pragma once

#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Text.h"
#include "render/ui/Painter.h"

#include <array>
#include <string_view>
#include <vector>

namespace Platform {
class Camera;
class Canvas;
class EventSystem;
class GameObject;
class Image;
class RectTransform;
class Slider;
} // namespace Platform

namespace Render {

// Paints the widgets of the enabled canvases of the running engine: world-space canvases
// (floating labels) first, farthest first, through the camera's WorldToScreenPoint; then the
// screen-space canvases by sorting order (enable order among equals), each one's active widgets
// in hierarchy order. Images are filled rectangles in their colour (filled images show their
// fill amount), texts are laid out in their rectangle with inline sprites, sliders show their
// value. A canvas inside another canvas is painted as part of the outer one.
//
// Buttons are tinted as they are pressed (through the event system) or not interactable.
// All working lists keep their storage between frames, so a steady screen paints without
// allocating.
class CanvasPainter {
public:
    // `screenSize` is the screen in pixels; `camera` may be null (world-space canvases are then
    // not shown).
    void Paint(Painter& painter, glm::vec2 screenSize, const Platform::Camera* camera);

private:
    struct Item {
        enum class Kind { Word, Space, Sprite, Break };
        Kind kind;
        std::string_view text;
        const Platform::TextRun* sprite;
        float width;
    };
    struct Line {
        std::size_t begin;
        std::size_t end;
        float width;
    };

    void PaintCanvas(const Platform::Canvas& canvas);
    void PaintTree(const Platform::GameObject& object);
    bool CornersOf(const Platform::RectTransform& rect, Corners& out) const;
    void PaintImage(const Platform::Image& image, const Corners& corners, const Platform::Color& tint);
    void PaintText(const Platform::Text& text, const Corners& corners, float pixelsPerUnit);
    void PaintSlider(const Platform::Slider& slider, const Corners& corners);
    void PaintSprite(const Platform::TextRun& sprite, glm::vec2 topLeft, float size,
                     const Platform::Color& colour);
    void Layout(float size, float maxWidth);
    Platform::Color ButtonTint(const Platform::GameObject& object) const;

    Painter* _painter = nullptr;
    glm::vec2 _screen{0.0f};
    const Platform::Camera* _camera = nullptr;
    bool _worldSpace = false;
    std::array<const Platform::GameObject*, 16> _pressed{};

    std::vector<const Platform::Canvas*> _overlays;
    std::vector<std::pair<float, const Platform::Canvas*>> _worldCanvases;
    std::vector<Platform::TextRun> _runs;
    std::vector<Item> _items;
    std::vector<Line> _lines;
};

// Whether a sprite tag names the cash icon (its sheet or sprite name mentions cash).
bool IsCashSprite(const Platform::TextRun& sprite);

} // namespace Render
