/*
 * Drives one message through two tweens that start together, a short growth in scale and a longer
 * rise. Only the end of the rise raises ON_REMOVE, which lets the owner take the view back.
 */
#include "ui/notifications/UINotificationView.h"

#include "platform/random/Random.h"
#include "platform/scene/Transform.h"

namespace Game::UI {

namespace {
// The rise, in screen units, is picked in this range for each message.
constexpr float MinRise = 100.0f;
constexpr float MaxRise = 150.0f;
} // namespace

Platform::Transform& UINotificationView::Moved() const {
    return _rectTransform != nullptr ? _rectTransform->transform() : transform();
}

void UINotificationView::Initialize(const glm::vec3& screenPosition, const std::string& message,
                                    int targetLvl) {
    // A pooled view may still have tweens from its last showing; they must not move it or raise
    // ON_REMOVE during this one.
    Stop();
    if (_text != nullptr) {
        _text->SetText(message);
    }
    if (_lvlText != nullptr) {
        _lvlText->SetText(std::to_string(targetLvl));
    }
    Platform::Transform& moved = Moved();
    moved.SetLocalScale(glm::vec3(_initialScale));
    moved.SetPosition(glm::vec3(screenPosition.x, screenPosition.y, 0.0f));

    Platform::TweenManager& tweens = Platform::TweenManager::Current();
    const float rise = Platform::Random::Range(MinRise, MaxRise);
    // The target is absolute: starting at y 400 with a rise of 120, the message ends at 520.
    _move = tweens.MoveY(moved, screenPosition.y + rise, _duartionMove)
                .SetEase(Platform::Ease::OutQuart)
                .OnComplete([this] { FireRemove(); });
    _scale = tweens.Scale(moved, 1.0f, _duartionScale).SetEase(Platform::Ease::OutQuad, _amplitudeScaleIn);
}

void UINotificationView::Stop() {
    _move.Kill();
    _scale.Kill();
    // Empty handles replace the killed ones, so nothing here refers to an old tween.
    _move = Platform::Tween();
    _scale = Platform::Tween();
}

} // namespace Game::UI
