#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Rect.h"

#include <array>

#include <glm/glm.hpp>

namespace Platform {

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

template <>
struct EnumTraits<CanvasRenderMode> {
    static constexpr std::array<EnumEntry, 2> Entries{{{0, "ScreenSpaceOverlay"}, {1, "WorldSpace"}}};
};

// The root of a set of widgets. A screen-space overlay canvas that is not inside another canvas
// covers the whole screen: it puts its object at the screen's pivot point with scale
// `ScaleFactor`, so world coordinates below it are screen pixels. Overlay canvases are drawn
// and hit in SortingOrder (higher on top), then in the order they were enabled; widgets within
// a canvas in hierarchy order (later on top). A world-space canvas is an ordinary rectangle in
// the world (floating labels); it takes no pointer events.
//
// With a ReferenceResolution, the scale follows the screen: the layout authored for that
// resolution grows with the screen, matching its width (MatchWidthOrHeight 0), its height (1)
// or a blend in between.
class Canvas : public Component {
public:
    Canvas() = default;
    ~Canvas() override;

    CanvasRenderMode RenderMode() const { return _renderMode; }
    void SetRenderMode(CanvasRenderMode mode);
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    float ScaleFactor() const;
    void SetScaleFactor(float factor);
    glm::vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(glm::vec2 resolution, float matchWidthOrHeight);

    // An overlay canvas with no canvas above it: it covers the screen.
    bool IsRootOverlay() const;
    // Size of the canvas in its own units (the screen divided by the scale).
    glm::vec2 CanvasSize() const;
    // The canvas rectangle relative to its pivot.
    Rect LocalRect() const;

    // Places the canvas on the screen and updates every rectangle below it.
    void Relayout();

    void Fields(FieldVisitor& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RectTransform;
    glm::vec2 PivotOfObject() const;
    // Puts a root overlay canvas's object where the screen is.
    void ApplyScreen() const;

    CanvasRenderMode _renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    float _scaleFactor = 1.0f;
    glm::vec2 _referenceResolution{0.0f};
    float _matchWidthOrHeight = 0.0f;
    bool _registered = false;
};

} // namespace Platform
