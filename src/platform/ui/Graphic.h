#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

namespace Platform {

class RectTransform;

// Something a widget draws (an image, a text): its colour and whether it catches the pointer.
// Only graphics take pointer hits; a widget that should be pressed needs one on its object or
// below it (a transparent image will do).
class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }
    // The rectangle of the graphic's object, or null when it has none.
    RectTransform* GetRectTransform() const;

    void Fields(FieldVisitor& f) override;

private:
    Color _color{};
    bool _raycastTarget = true;
};

} // namespace Platform
