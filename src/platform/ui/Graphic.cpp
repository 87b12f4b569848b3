/*
 * Looks up the rectangle on each call instead of caching it, so no stale pointer is kept.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/RectTransform.h"

namespace Platform {

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

void Graphic::Fields(FieldVisitor& f) {
    f("Color", _color);
    f("RaycastTarget", _raycastTarget);
}

} // namespace Platform
