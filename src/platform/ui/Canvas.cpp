/*
 * Sizes and places a canvas against the screen and keeps it registered for pointer hits while
 * enabled. Setters that change the mode, scale or reference store the value and call Relayout,
 * which places the object before it lays out the rectangles below. The canvas size and the
 * object's scale both derive from ScaleFactor, so they stay in step.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace Platform {

// Covers destruction without a preceding OnDisable, which would leave the event system a dangling
// pointer. The engine may already be gone, hence TryCurrent.
Canvas::~Canvas() {
    if (_registered) {
        if (Engine* engine = Engine::TryCurrent()) {
            if (EventSystem* events = engine->FindSystem<EventSystem>()) {
                events->RemoveCanvas(*this);
            }
        }
    }
}

void Canvas::SetRenderMode(CanvasRenderMode mode) {
    _renderMode = mode;
    Relayout();
}

float Canvas::ScaleFactor() const {
    if (_referenceResolution.x > 0.0f && _referenceResolution.y > 0.0f) {
        const glm::vec2 screen = Screen::Size();
        const float match = std::clamp(_matchWidthOrHeight, 0.0f, 1.0f);
        // Blending logarithms lets doubling and halving cancel out: twice the reference width and
        // half its height at match 0.5 gives exp2(0) = 1, where a plain average would give 1.25.
        const float logWidth = std::log2(screen.x / _referenceResolution.x);
        const float logHeight = std::log2(screen.y / _referenceResolution.y);
        return std::exp2(logWidth + (logHeight - logWidth) * match);
    }
    // Zero, negative or non-finite factors count as 1, so CanvasSize can divide by the result.
    return _scaleFactor > 0.0f && std::isfinite(_scaleFactor) ? _scaleFactor : 1.0f;
}

void Canvas::SetScaleFactor(float factor) {
    _scaleFactor = factor;
    Relayout();
}

void Canvas::SetReferenceResolution(glm::vec2 resolution, float matchWidthOrHeight) {
    _referenceResolution = resolution;
    _matchWidthOrHeight = matchWidthOrHeight;
    Relayout();
}

bool Canvas::IsRootOverlay() const {
    if (_renderMode != CanvasRenderMode::ScreenSpaceOverlay) {
        return false;
    }
    for (const GameObject* o = gameObject().Parent(); o != nullptr; o = o->Parent()) {
        if (o->GetComponent<Canvas>() != nullptr) {
            return false;
        }
    }
    return true;
}

glm::vec2 Canvas::CanvasSize() const {
    return Screen::Size() / ScaleFactor();
}

glm::vec2 Canvas::PivotOfObject() const {
    const auto* rect = GetComponent<RectTransform>();
    return rect != nullptr ? rect->Pivot() : glm::vec2(0.5f);
}

Rect Canvas::LocalRect() const {
    const glm::vec2 size = CanvasSize();
    const glm::vec2 pivot = PivotOfObject();
    // An 800 by 600 canvas with pivot 0.5 starts at (-400, -300), which puts the pivot at the
    // origin.
    return Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void Canvas::ApplyScreen() const {
    if (!IsRootOverlay()) {
        return;
    }
    Transform& t = transform();
    const float scale = ScaleFactor();
    t.SetPosition(glm::vec3(Screen::Size() * PivotOfObject(), 0.0f));
    t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    glm::vec3 parentScale(1.0f);
    if (const Transform* parent = t.Parent()) {
        parentScale = parent->LossyScale();
    }
    // Divides out the parent's scale: a factor of 3 under a parent scaled by 2 is stored as 1.5. A
    // parent scale of zero is left out to avoid dividing by it.
    auto part = [&](float p) { return p != 0.0f ? scale / p : scale; };
    t.SetLocalScale(glm::vec3(part(parentScale.x), part(parentScale.y), part(parentScale.z)));
}

void Canvas::Relayout() {
    ApplyScreen();
    if (auto* own = GetComponent<RectTransform>()) {
        own->RelayoutTree();
        return;
    }
    const GameObject& self = gameObject();
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        if (auto* rect = self.Child(i).GetComponent<RectTransform>()) {
            rect->RelayoutTree();
        }
    }
}

void Canvas::OnEnable() {
    Engine::Current().System<EventSystem>().AddCanvas(*this);
    _registered = true;
    Relayout();
}

void Canvas::OnDisable() {
    if (EventSystem* events = Engine::Current().FindSystem<EventSystem>()) {
        events->RemoveCanvas(*this);
    }
    _registered = false;
}

void Canvas::Fields(FieldVisitor& f) {
    f("RenderMode", _renderMode);
    f("SortingOrder", _sortingOrder);
    f("ScaleFactor", _scaleFactor);
    f("ReferenceResolution", _referenceResolution);
    f("MatchWidthOrHeight", _matchWidthOrHeight);
}

} // namespace Platform
