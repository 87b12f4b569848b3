#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/PointerEvents.h"

namespace Platform {
class Button;
class RectTransform;
} // namespace Platform

namespace Game::UI {

// Shrinks a button a little while it is pressed and springs it back on release. The press only
// shows on a button that can be pressed: with a button on the object its interactable flag
// decides; without one, the animation plays only when it does not depend on interactability.
class ButtonAnimation : public Platform::Component,
                        public Platform::IPointerDownHandler,
                        public Platform::IPointerUpHandler {
public:
    void OnPointerDown(const Platform::PointerEventData& eventData) override;
    void OnPointerUp(const Platform::PointerEventData& eventData) override;

    // Tweens the rectangle's scale down to the pressed size; nothing without a rectangle.
    void PlayScaleIn();
    // Tweens it back to 1 with a small overshoot; nothing without a rectangle.
    void PlayScaleOut();
    bool IsInteractable();

    void Fields(Platform::FieldVisitor& f) override {
        f("_depensOnInteactability", _depensOnInteactability);
        f("_animationDurationIn", _animationDurationIn);
        f("_animationDurationOut", _animationDurationOut);
        f("_toScaleIn", _toScaleIn);
        f("_amplitude", _amplitude);
    }

protected:
    void Awake() override;

private:
    bool _depensOnInteactability = true;
    Platform::Button* _buttonCached = nullptr;
    float _animationDurationIn = 0.05f;
    float _animationDurationOut = 0.15f;
    float _toScaleIn = 0.9f;
    float _amplitude = 1.0f;
    Platform::RectTransform* _rectTransform = nullptr;
};

} // namespace Game::UI
