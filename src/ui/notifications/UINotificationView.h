#pragma once

#include "core/listeners/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <string>

namespace Game::UI {

// The kinds of floating notification; there is one.
enum class UINotificationType : std::int32_t {
    None = 0,
    AreaLocked = 1,
};

// A pooled message of the overlay that rises above a locked zone and then asks to be removed.
class UINotificationView : public Platform::Component {
public:
    // Raised with the view when its rise has ended.
    Core::Event<UINotificationView*> ON_REMOVE;

    static constexpr float _duartionMove = 2.5f;
    static constexpr float _initialScale = 0.5f;
    static constexpr float _duartionScale = 0.25f;
    static constexpr float _amplitudeScaleIn = 2.0f;

    Platform::Text* Text() const { return _text; }
    Platform::Text* LvlText() const { return _lvlText; }
    Platform::RectTransform* RectTransform() const { return _rectTransform; }

    // Shows the message at the screen point: it pops in from half size and rises 100 to 150
    // screen units in 2.5 s, then raises ON_REMOVE. A message shown again starts afresh.
    void Initialize(const glm::vec3& screenPosition, const std::string& message, int targetLvl);
    // Stops the pop-in and the rise where they are; ON_REMOVE is not raised.
    void Stop();
    // Whether the message is still rising.
    bool IsRising() const { return _move.IsActive(); }

    void FireRemove() { ON_REMOVE.Invoke(this); }

    void Fields(Platform::FieldVisitor& f) override {
        f("_text", _text);
        f("_lvlText", _lvlText);
        f("_rectTransform", _rectTransform);
    }

private:
    Platform::Transform& Moved() const;

    Platform::Tween _move;
    Platform::Tween _scale;
    Platform::Text* _text = nullptr;
    Platform::Text* _lvlText = nullptr;
    Platform::RectTransform* _rectTransform = nullptr;
};

} // namespace Game::UI

template <>
struct Platform::EnumTraits<Game::UI::UINotificationType> {
    static constexpr std::array<EnumEntry, 2> Entries = {{{0, "None"}, {1, "AreaLocked"}}};
};
