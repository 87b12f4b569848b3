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

class IconSheet;
struct IconRect;

// Paints the widgets of the enabled canvases of the running engine: world-space canvases
// (floating labels) first, farthest first, through the camera's WorldToScreenPoint; then the
// screen-space canvases by sorting order (enable order among equals), each one's active widgets
// in hierarchy order. Images show their sprite's icon tinted by their colour (a Sliced image
// keeps its icon's corners and stretches the middle; a Filled one shows its fill amount), or a
// rectangle in their colour when they name no sprite or one the sheet lacks. Texts are laid
// out in their rectangle with their inline sprites as icons, sliders show their value. A canvas
// inside another canvas is painted as part of the outer one.
//
// A world-space canvas whose largest text would come out smaller on screen than MinLabelText of
// the screen's height is painted larger about its centre, so floating labels stay readable at
// every zoom; canvases without text (fill bars) keep their size.
//
// Buttons are tinted as they are pressed (through the event system) or not interactable.
// All working lists keep their storage between frames, so a steady screen paints without
// allocating.
class CanvasPainter {
public:
    // The smallest height of a floating label's largest text, as a part of the screen's height.
    static constexpr float MinLabelText = 0.022f;

    // The icons sprites are drawn with; null (the default) draws none. The sheet must outlive
    // the painter's use of it.
    void SetIcons(const IconSheet* icons) { _icons = icons; }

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
    // The pixel size of the largest shown text at or below `object`; 0 when there is none.
    float LargestText(const Platform::GameObject& object) const;
    bool CornersOf(const Platform::RectTransform& rect, Corners& out) const;
    void PaintImage(const Platform::Image& image, const Corners& corners, const Platform::Color& tint);
    void PaintText(const Platform::Text& text, const Corners& corners, float pixelsPerUnit);
    void PaintSlider(const Platform::Slider& slider, const Corners& corners);
    void PaintSprite(const Platform::TextRun& sprite, glm::vec2 topLeft, float size,
                     const Platform::Color& colour);
    void PaintIcon(const Platform::Image& image, const IconRect& icon, const Corners& corners,
                   const Platform::Color& colour);
    const IconRect* FindIcon(std::string_view name) const;
    void Layout(float size, float maxWidth);
    Platform::Color ButtonTint(const Platform::GameObject& object) const;

    Painter* _painter = nullptr;
    glm::vec2 _screen{0.0f};
    const Platform::Camera* _camera = nullptr;
    bool _worldSpace = false;
    // How a world-space canvas is enlarged on screen: about `_labelCentre` by `_labelScale`.
    glm::vec2 _labelCentre{0.0f};
    float _labelScale = 1.0f;
    const IconSheet* _icons = nullptr;
    std::array<const Platform::GameObject*, 16> _pressed{};

    std::vector<const Platform::Canvas*> _overlays;
    std::vector<std::pair<float, const Platform::Canvas*>> _worldCanvases;
    std::vector<Platform::TextRun> _runs;
    std::vector<Item> _items;
    std::vector<Line> _lines;
};

} // namespace Render
