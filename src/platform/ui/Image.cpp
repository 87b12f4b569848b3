/*
 * Keeps the fill amount within 0 to 1, both through its setter and when fields are visited.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void Image::SetFillAmount(float amount) {
    _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::Fields(FieldVisitor& f) {
    Graphic::Fields(f);
    f("Sprite", _sprite);
    f("Type", _type);
    f("FillMethod", _fillMethod);
    f("FillOrigin", _fillOrigin);
    f("FillClockwise", _fillClockwise);
    f("FillAmount", _fillAmount);
    f("PreserveAspect", _preserveAspect);
    // Clamps again because the visitor works on the member itself.
    SetFillAmount(_fillAmount);
}

} // namespace Platform
