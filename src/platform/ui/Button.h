#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UIEvent.h"

namespace Platform {

// A pressable widget. A press and a release over it, while it is interactable and enabled,
// raise OnClick; Click() does the same without a pointer (headless runs, scripts).
class Button : public Component, public IPointerClickHandler {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    // Interactable, enabled and active in the hierarchy.
    bool IsInteractable() const;

    // Raises OnClick when the button can be clicked; false when it cannot.
    bool Click();

    void OnPointerClick(const PointerEventData& eventData) override;
    void Fields(FieldVisitor& f) override;

    UIEvent<> OnClick;

private:
    bool _interactable = true;
};

} // namespace Platform
