#include "ui/joystick/Joystick.h"

#include "platform/log/Log.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Game::UI {

void Joystick::Fields(Platform::FieldVisitor& f) {
    f("_showJoystick", _showJoystick);
    f("_background", _background);
    f("_handle", _handle);
}

void Joystick::Start() {
    if (_background == nullptr || _handle == nullptr) {
        Platform::Log::Warning("Joystick on " + gameObject().Path() +
                               " lacks its background or handle; it will not steer");
    }
    SpritesVisibility(true);
}

void Joystick::OnDisable() {
    Release();
}

void Joystick::SpritesVisibility(bool value) {
    const bool visible = _showJoystick && value;
    for (Platform::GameObject* picture : {_background, _handle}) {
        if (picture != nullptr && !picture->IsDestroyed()) {
            picture->SetActive(visible);
        }
    }
}

void Joystick::OnPointerDown(const Platform::PointerEventData& eventData) {
    HandleDrag(eventData);
}

void Joystick::OnDrag(const Platform::PointerEventData& eventData) {
    HandleDrag(eventData);
}

void Joystick::OnPointerUp(const Platform::PointerEventData&) {
    Release();
}

void Joystick::HandleDrag(const Platform::PointerEventData& eventData) {
    // Only a moving first finger steers: a bare press, or another finger, does nothing.
    if (eventData.Delta == glm::vec2(0.0f) || eventData.PointerId != 0) {
        return;
    }
    _oneTouch = ReadTouch(eventData);
    _touchPosition = _oneTouch.Position;

    if (_background == nullptr || _handle == nullptr) {
        return;
    }
    Platform::Transform& background = _background->transform();
    Platform::Transform& handle = _handle->transform();

    if (!IsTouched) {
        IsTouched = true;
        SpritesVisibility(false);
        // Overlay world coordinates are screen pixels: centre the stick under the finger.
        background.SetPosition(glm::vec3(_touchPosition, 0.0f));
        handle.SetPosition(glm::vec3(_touchPosition, 0.0f));
    }

    handle.SetPosition(glm::vec3(_touchPosition, 0.0f));
    glm::vec2 offset(handle.LocalPosition());
    if (offset.x * offset.x + offset.y * offset.y > _maxRadius * _maxRadius) {
        offset = glm::normalize(offset) * _maxRadius;
    }
    handle.SetLocalPosition(glm::vec3(offset, 0.0f));
    Horizontal = offset.x / _maxRadius;
    Vertical = offset.y / _maxRadius;
}

void Joystick::Release() {
    // The axes keep their last values; readers look at them only while the stick is touched.
    IsTouched = false;
    SpritesVisibility(false);
}

Platform::Touch Joystick::ReadTouch(const Platform::PointerEventData& eventData) const {
    // Touch number 0 is this pointer as long as it went down first. With more fingers down, or
    // a finger lifted and pressed again within one frame, the list may start with another
    // touch, so look for the pointer's own live record.
    const int count = Platform::Input::TouchCount();
    for (int i = 0; i < count; ++i) {
        const Platform::Touch touch = Platform::Input::GetTouch(i);
        if (touch.FingerId == eventData.PointerId && touch.Phase != Platform::TouchPhase::Ended) {
            return touch;
        }
    }
    return Platform::Touch{eventData.PointerId, eventData.Position, eventData.Delta,
                           Platform::TouchPhase::Moved};
}

} // namespace Game::UI
