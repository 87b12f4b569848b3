/*
 * Flies the icon in two stages on tweens: when the intro's move ends it starts the second move,
 * whose end raises ON_MOVE_COMPLETE. The move tweens alone drive the stages; the scale tweens run
 * beside them.
 */
#include "ui/sprites/SpriteView.h"

#include "platform/scene/Transform.h"

namespace Game::UI {

Platform::Transform& SpriteView::Moved() const {
    return _rectTransform != nullptr ? _rectTransform->transform() : transform();
}

void SpriteView::DoIntroAnimation(const glm::vec3& endIntroPosition, const glm::vec3& endPosition) {
    Stop();
    // Kept because DoMoveAnimation runs later, from the intro's callback, and takes no arguments.
    _endPosition = endPosition;
    Platform::TweenManager& tweens = Platform::TweenManager::Current();
    Platform::Transform& moved = Moved();
    _move = tweens.Move(moved, endIntroPosition, _introDuration)
                .SetEase(Platform::Ease::OutSine)
                .OnComplete([this] { DoMoveAnimation(); });
    _scale =
        tweens.Scale(moved, _maxScale, _introDuration * _scaleDurationKoef).SetEase(Platform::Ease::OutBack);
}

void SpriteView::DoMoveAnimation() {
    Platform::TweenManager& tweens = Platform::TweenManager::Current();
    Platform::Transform& moved = Moved();
    // Keeps two tweens from driving the scale at once if the second stage starts before the
    // intro's growth (0.375 s) is over.
    _scale.Kill();
    _move =
        tweens.Move(moved, _endPosition, _moveDuration).SetEase(Platform::Ease::OutCubic).OnComplete([this] {
            ON_MOVE_COMPLETE.Invoke(this);
        });
    _scale = tweens.Scale(moved, 1.0f, _moveDuration * _scaleDurationKoef).SetEase(Platform::Ease::OutCirc);
}

void SpriteView::Stop() {
    _move.Kill();
    _scale.Kill();
    _move = Platform::Tween();
    _scale = Platform::Tween();
}

} // namespace Game::UI
