#pragma once

#include "platform/scene/Component.h"

namespace Game::UI {

// The on-screen stick on a touch panel of the overlay.
class Joystick : public Platform::Component {
public:
    bool IsTouched = false;
    float Horizontal = 0.0f;
    float Vertical = 0.0f;

    void SpritesVisibility(bool value);
};

} // namespace Game::UI
