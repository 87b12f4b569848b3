/*
 * Works out a UI object's rectangle from its parent's and keeps the Transform's position in step
 * with it. Sizes are computed on request by walking up the parents, while the position lives in
 * the Transform and is corrected when needed: EnsurePlaced compares the present anchor reference
 * with the cached one and shifts the object by the difference. Layout setters measure the anchored
 * position first, change the value, write the position back and then lay out the children.
 * World-space queries place the ancestors beforehand.
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace Platform {

const Canvas* RectTransform::RootCanvasHere() const {
    const Canvas* canvas = GetComponent<Canvas>();
    return canvas != nullptr && canvas->IsRootOverlay() ? canvas : nullptr;
}

Rect RectTransform::LocalRect() const {
    glm::vec2 size;
    if (const Canvas* canvas = RootCanvasHere()) {
        size = canvas->CanvasSize();
    } else {
        // With equal anchors the size is the size delta alone. Anchors 0 and 1 in a parent 200
        // wide, with a delta of -20, give 180.
        size = ParentRect().Size() * (_anchorMax - _anchorMin) + _sizeDelta;
    }
    // The pivot is the origin of local space, so a width of 100 with pivot 0.5 spans -50 to 50.
    return Rect{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::ParentRect() const {
    const GameObject* parent = gameObject().Parent();
    if (parent == nullptr) {
        return {};
    }
    if (const auto* rect = parent->GetComponent<RectTransform>()) {
        return rect->LocalRect();
    }
    if (const auto* canvas = parent->GetComponent<Canvas>(); canvas != nullptr && canvas->IsRootOverlay()) {
        return canvas->LocalRect();
    }
    // Under a plain object: a point at the parent's origin.
    return {};
}

glm::vec2 RectTransform::AnchorReference() const {
    const Rect parent = ParentRect();
    // The pivot picks a point between the two anchors: in a parent spanning -100 to 100, anchors 0
    // and 1 with pivot 0.25 give -50.
    return parent.Min() + parent.Size() * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
}

void RectTransform::EnsurePlaced() const {
    const GameObject* parent = gameObject().Parent();
    if (const Canvas* canvas = RootCanvasHere()) {
        canvas->ApplyScreen();
        _placed = true;
        // A zero reference makes the anchored position of a root canvas equal its Transform
        // position.
        _anchorRef = glm::vec2(0.0f);
        _refParent = parent;
        return;
    }
    const glm::vec2 ref = AnchorReference();
    Transform& t = transform();
    const glm::vec3 local = t.LocalPosition();
    // The first placement takes x and y from the stored field. Later ones add only the change of
    // the reference, so moves made through the Transform survive: a reference going from 50 to 80
    // shifts the object by 30.
    if (!_placed) {
        t.SetLocalPosition(glm::vec3(ref + _anchoredPosition, local.z));
    } else if (parent == _refParent && ref != _anchorRef) {
        // The parent's rectangle changed: keep the anchored position.
        t.SetLocalPosition(local + glm::vec3(ref - _anchorRef, 0.0f));
    }
    // Moved under another parent: the Transform kept its position; measure it afresh.
    _anchorRef = ref;
    _refParent = parent;
    _placed = true;
}

void RectTransform::EnsurePlacedChain() const {
    // Going upwards works because an anchor reference depends on the parent's rectangle, not on
    // where the parent has been placed.
    for (const GameObject* o = &gameObject(); o != nullptr; o = o->Parent()) {
        if (const auto* rect = o->GetComponent<RectTransform>()) {
            rect->EnsurePlaced();
        } else if (const auto* canvas = o->GetComponent<Canvas>();
                   canvas != nullptr && canvas->IsRootOverlay()) {
            canvas->ApplyScreen();
        }
    }
}

glm::vec2 RectTransform::AnchoredPosition() const {
    EnsurePlaced();
    return glm::vec2(transform().LocalPosition()) - _anchorRef;
}

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    EnsurePlaced();
    Transform& t = transform();
    t.SetLocalPosition(glm::vec3(_anchorRef + value, t.LocalPosition().z));
}

template <class Fn>
void RectTransform::ChangeLayout(Fn change) {
    // Must be read before the change, while the offset can still be measured against the old
    // reference.
    const glm::vec2 anchored = AnchoredPosition();
    change();
    // The screen decides where a root canvas sits, so the measured offset is not written back.
    if (RootCanvasHere() != nullptr) {
        EnsurePlaced();
    } else {
        // In a parent spanning -100 to 100, moving both anchors from 0.5 to 1 takes the reference
        // from 0 to 100; an offset of 10 then puts the object at 110.
        _anchorRef = AnchorReference();
        Transform& t = transform();
        t.SetLocalPosition(glm::vec3(_anchorRef + anchored, t.LocalPosition().z));
    }
    RelayoutChildren();
}

void RectTransform::SetAnchorMin(glm::vec2 value) {
    ChangeLayout([&] { _anchorMin = value; });
}

void RectTransform::SetAnchorMax(glm::vec2 value) {
    ChangeLayout([&] { _anchorMax = value; });
}

void RectTransform::SetPivot(glm::vec2 value) {
    ChangeLayout([&] { _pivot = value; });
}

void RectTransform::SetSizeDelta(glm::vec2 value) {
    ChangeLayout([&] { _sizeDelta = value; });
}

void RectTransform::SetLayout(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 sizeDelta,
                              glm::vec2 anchoredPosition) {
    ChangeLayout([&] {
        _anchorMin = anchorMin;
        _anchorMax = anchorMax;
        _pivot = pivot;
        _sizeDelta = sizeDelta;
    });
    // Comes last because ChangeLayout restores the old offset. The children need no second pass:
    // their references depend on this rectangle's size and pivot, not on its position.
    SetAnchoredPosition(anchoredPosition);
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    EnsurePlacedChain();
    const Rect r = LocalRect();
    const glm::mat4 m = transform().LocalToWorldMatrix();
    auto world = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    const glm::vec2 lo = r.Min();
    const glm::vec2 hi = r.Max();
    return {world(lo.x, lo.y), world(lo.x, hi.y), world(hi.x, hi.y), world(hi.x, lo.y)};
}

Rect RectTransform::ScreenRect() const {
    const auto corners = WorldCorners();
    // Starting from a real corner keeps the bounds tight. A turned rectangle yields its enclosing
    // box, which is larger than the rectangle itself.
    glm::vec2 lo(corners[0]);
    glm::vec2 hi(corners[0]);
    for (const glm::vec3& c : corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return Rect::MinMax(lo, hi);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 point) const {
    EnsurePlacedChain();
    const glm::mat4 m = transform().LocalToWorldMatrix();
    const float det = glm::determinant(glm::mat3(m));
    // The negated comparison also catches a determinant that is not a number. Without this test
    // the inverse below could be meaningless.
    if (!(std::abs(det) > 1e-12f) || !std::isfinite(det)) {
        return false; // scaled to nothing
    }
    // The point borrows the object's world z and is taken into local space, where the rectangle is
    // axis-aligned whatever the rotation.
    const glm::vec4 local = glm::inverse(m) * glm::vec4(point, m[3].z, 1.0f);
    return LocalRect().Contains(glm::vec2(local));
}

void RectTransform::RelayoutChildren() {
    const GameObject& self = gameObject();
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        // A child without a RectTransform is passed over together with everything below it.
        if (auto* rect = self.Child(i).GetComponent<RectTransform>()) {
            rect->RelayoutTree();
        }
    }
}

void RectTransform::RelayoutTree() {
    // Placing only moves the object; its children are visited even when nothing moved here.
    EnsurePlaced();
    RelayoutChildren();
}

void RectTransform::Fields(FieldVisitor& f) {
    // Once placed, the field may lag behind the Transform, so it is refreshed for the visitor to
    // see the current position.
    if (_placed) {
        _anchoredPosition = AnchoredPosition();
    }
    // The snapshot shows whether the visitor wrote anything; a visitor that only reads leaves the
    // placement alone.
    const auto before = std::make_tuple(_anchorMin, _anchorMax, _pivot, _sizeDelta, _anchoredPosition);
    f("AnchorMin", _anchorMin);
    f("AnchorMax", _anchorMax);
    f("Pivot", _pivot);
    f("SizeDelta", _sizeDelta);
    f("AnchoredPosition", _anchoredPosition);
    if (_placed && before != std::make_tuple(_anchorMin, _anchorMax, _pivot, _sizeDelta, _anchoredPosition)) {
        // Makes EnsurePlaced apply the stored position instead of preserving the Transform's. An
        // object not yet placed skips this and picks up the values at its first placement.
        _placed = false;
        EnsurePlaced();
        RelayoutChildren();
    }
}

} // namespace Platform
