#pragma once

#include "platform/scene/Component.h"
#include "ui/hud/IHud.h"

namespace Game::UI::Hud {

// Base of every screen view and screen widget: a component whose own object is shown and hidden.
// The engine's OnEnable and OnDisable run when the view becomes active and inactive; views use
// them to attach and detach their own handlers.
class BaseHud : public Platform::Component, public IHud {
public:
    // Whether the view's own object is active.
    bool IsActive() const;
    // Activates or deactivates the view's own object.
    void SetIsActive(bool value) override;
    // The view's own object.
    Platform::GameObject& gameObject() const override { return Platform::Component::gameObject(); }
};

} // namespace Game::UI::Hud
