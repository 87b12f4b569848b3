#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

#include <array>

#include <glm/glm.hpp>

namespace Platform {

class Canvas;

// The rectangle of a UI object, beside its Transform. The rectangle's corners are fractions
// of the parent's rectangle (anchors) plus a size delta; the pivot is the point of the
// rectangle that sits at the Transform's position. Under a screen-space canvas, world
// coordinates are screen pixels with the origin at the bottom-left and y up.
//
// The Transform holds the position: code may move a UI object through its Transform (a tween,
// a stick that follows a finger) and the rectangle follows. The anchored position is the
// pivot's offset from the anchor reference point in the parent; it is kept when the parent's
// rectangle changes (a new screen size, a resized parent), so anchored widgets stay anchored.
// The designer value of AnchoredPosition places the object when its rectangle is first
// needed (at Awake at the latest); from then on the Transform is the truth.
class RectTransform : public Component {
public:
    glm::vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(glm::vec2 value);
    glm::vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(glm::vec2 value);
    glm::vec2 Pivot() const { return _pivot; }
    void SetPivot(glm::vec2 value);
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(glm::vec2 value);
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 value);
    // Sets anchors, pivot, size delta and anchored position in one step.
    void SetLayout(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 sizeDelta,
                   glm::vec2 anchoredPosition);

    // The rectangle in the object's own space, relative to its pivot.
    Rect LocalRect() const;
    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> WorldCorners() const;
    // The screen rectangle under a screen-space canvas: the bounds of the world corners.
    Rect ScreenRect() const;
    // Whether a screen point falls inside the rectangle (exact for turned and scaled objects).
    bool ContainsScreenPoint(glm::vec2 point) const;

    // Brings this rectangle and every one below it up to date with their parents (screen size,
    // parent sizes); the event system calls it when the screen changes.
    void RelayoutTree();

    void Fields(FieldVisitor& f) override;

protected:
    void Awake() override { EnsurePlaced(); }

private:
    friend class Canvas;

    // The parent's rectangle in the parent's space, relative to its pivot.
    Rect ParentRect() const;
    glm::vec2 AnchorReference() const;
    const Canvas* RootCanvasHere() const;
    void EnsurePlaced() const;
    // Placement of this object and of every ancestor, for world-space queries.
    void EnsurePlacedChain() const;
    // Changes a layout value while keeping the anchored position.
    template <class Fn>
    void ChangeLayout(Fn change);
    void RelayoutChildren();

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _sizeDelta{100.0f};
    glm::vec2 _anchoredPosition{0.0f};

    // Layout cache: the anchor reference the Transform's position was last measured from,
    // and the parent it belonged to.
    mutable bool _placed = false;
    mutable glm::vec2 _anchorRef{0.0f};
    mutable const GameObject* _refParent = nullptr;
};

} // namespace Platform
