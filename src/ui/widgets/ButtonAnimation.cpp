/*
 * Turns pointer presses into scale tweens. Press and release each ask IsInteractable first, then
 * start a tween on the rectangle that Awake looked up. Both tweens drive the same transform, so
 * each one kills what is running there before it starts.
 */
#include "ui/widgets/ButtonAnimation.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace Game::UI {

void ButtonAnimation::Awake() {
    _rectTransform = GetComponent<Platform::RectTransform>();
}

void ButtonAnimation::OnPointerDown(const Platform::PointerEventData&) {
    if (IsInteractable()) {
        PlayScaleIn();
    }
}

void ButtonAnimation::OnPointerUp(const Platform::PointerEventData&) {
    if (IsInteractable()) {
        PlayScaleOut();
    }
}

bool ButtonAnimation::IsInteractable() {
    if (_buttonCached == nullptr) {
        _buttonCached = GetComponent<Platform::Button>();
    }
    // Still null means the lookup found no button; as null is also the "not cached" mark, the next
    // call searches again.
    if (_buttonCached == nullptr) {
        return !_depensOnInteactability;
    }
    return _buttonCached->Interactable();
}

void ButtonAnimation::PlayScaleIn() {
    if (_rectTransform == nullptr) {
        return;
    }
    Platform::Transform& target = _rectTransform->transform();
    Platform::TweenManager& tweens = Platform::TweenManager::Current();
    tweens.Kill(target);
    tweens.Scale(target, _toScaleIn, _animationDurationIn).SetEase(Platform::Ease::InOutQuad);
}

void ButtonAnimation::PlayScaleOut() {
    if (_rectTransform == nullptr) {
        return;
    }
    Platform::Transform& target = _rectTransform->transform();
    Platform::TweenManager& tweens = Platform::TweenManager::Current();
    // A quick tap releases before the shrink has ended; without the kill both tweens would write
    // the same scale.
    tweens.Kill(target);
    tweens.Scale(target, 1.0f, _animationDurationOut).SetEase(Platform::Ease::OutBack, _amplitude);
}

} // namespace Game::UI
