#pragma once

#include "platform/scene/Component.h"

namespace Game::UI::Hud {

// Base of every screen view and screen widget: a component whose own object is shown and hidden.
// The engine's OnEnable and OnDisable run when the view becomes active and inactive.
class BaseHud : public Platform::Component {
public:
    // Whether the view's own object is active.
    bool IsActive() const;
    // Activates or deactivates the view's own object.
    virtual void SetIsActive(bool value);
};

} // namespace Game::UI::Hud
