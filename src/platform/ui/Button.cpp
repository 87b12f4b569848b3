/*
 * Pointer clicks and direct calls share the same check in Click, so a disabled, inactive or
 * non-interactable button never raises OnClick.
 */
#include "platform/ui/Button.h"

namespace Platform {

bool Button::IsInteractable() const {
    return _interactable && IsActiveAndEnabled();
}

bool Button::Click() {
    if (!IsInteractable()) {
        return false;
    }
    OnClick.Invoke();
    return true;
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

void Button::Fields(FieldVisitor& f) {
    f("Interactable", _interactable);
    f("OnClick", OnClick.PersistentCalls);
}

} // namespace Platform
