#pragma once

#include "core/listeners/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <array>
#include <cstdint>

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

    void FireRemove() { ON_REMOVE.Invoke(this); }

    void Fields(Platform::FieldVisitor& f) override {
        f("_text", _text);
        f("_lvlText", _lvlText);
        f("_rectTransform", _rectTransform);
    }

private:
    Platform::Text* _text = nullptr;
    Platform::Text* _lvlText = nullptr;
    Platform::RectTransform* _rectTransform = nullptr;
};

} // namespace Game::UI

template <>
struct Platform::EnumTraits<Game::UI::UINotificationType> {
    static constexpr std::array<EnumEntry, 2> Entries = {{{0, "None"}, {1, "AreaLocked"}}};
};
