#pragma once

#include "platform/input/Input.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"

#include <glm/glm.hpp>

namespace Platform {
class FieldVisitor;
class GameObject;
} // namespace Platform

namespace Game::UI {

// The on-screen stick on a touch panel of the overlay. It engages at the first movement of
// pointer 0, centred where the finger is, and reports the handle's offset as Horizontal and
// Vertical (together within the unit circle). Any pointer-up, or disabling it, releases it.
class Joystick : public Platform::Component,
                 public Platform::IPointerDownHandler,
                 public Platform::IDragHandler,
                 public Platform::IPointerUpHandler {
public:
    bool IsTouched = false;
    float Horizontal = 0.0f;
    float Vertical = 0.0f;

    // Shows or hides both pictures; they are shown only when the scene allows it as well.
    void SpritesVisibility(bool value);

    void OnPointerDown(const Platform::PointerEventData& eventData) override;
    void OnDrag(const Platform::PointerEventData& eventData) override;
    void OnPointerUp(const Platform::PointerEventData& eventData) override;

    void Fields(Platform::FieldVisitor& f) override;

protected:
    void Start() override;
    void OnDisable() override;

private:
    void HandleDrag(const Platform::PointerEventData& eventData);
    void Release();
    // The device's record of the event's pointer; the event itself when the device has none.
    Platform::Touch ReadTouch(const Platform::PointerEventData& eventData) const;

    static constexpr float _maxRadius = 85.0f;

    bool _showJoystick = true;
    Platform::GameObject* _background = nullptr;
    Platform::GameObject* _handle = nullptr; // a child of the background
    glm::vec2 _touchPosition{0.0f};
    Platform::Touch _oneTouch;
};

} // namespace Game::UI
