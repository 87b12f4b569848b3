#pragma once

#include "core/listeners/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RectTransform.h"

#include <glm/glm.hpp>

namespace Game::UI {

// One progress icon of the overlay: it pops out from where progress was earned, scatters, and
// flies into the progress bar, where it counts one point.
class SpriteView : public Platform::Component {
public:
    static constexpr float _introDuration = 0.75f;
    static constexpr float _moveDuration = 1.0f;
    static constexpr float _scaleDurationKoef = 0.5f;
    static constexpr float _maxScale = 2.5f;

    // Raised with the icon when it has reached the progress bar.
    Core::Event<SpriteView*> ON_MOVE_COMPLETE;

    Platform::RectTransform* RectTransform() const { return _rectTransform; }
    glm::vec3 EndPosition() const { return _endPosition; }

    // Pops out toward the scatter point in 0.75 s (out-sine) while growing to 2.5 times its size
    // in half that time (out-back), then flies on to `endPosition` (DoMoveAnimation).
    void DoIntroAnimation(const glm::vec3& endIntroPosition, const glm::vec3& endPosition);
    // Flies to the end position in 1 s (out-cubic) while shrinking back to its size in 0.5 s
    // (out-circ); raises ON_MOVE_COMPLETE when it arrives.
    void DoMoveAnimation();
    // Stops the flight where it is; ON_MOVE_COMPLETE is not raised.
    void Stop();
    // Whether the icon is on its way.
    bool IsFlying() const { return _move.IsActive(); }

    void Fields(Platform::FieldVisitor& f) override { f("_rectTransform", _rectTransform); }

private:
    // What the flight moves: the icon's rectangle, or its own object without one.
    Platform::Transform& Moved() const;

    Platform::RectTransform* _rectTransform = nullptr;
    glm::vec3 _endPosition{0.0f};
    Platform::Tween _move;
    Platform::Tween _scale;
};

} // namespace Game::UI
