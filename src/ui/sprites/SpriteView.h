#pragma once

#include "core/listeners/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"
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

    void Fields(Platform::FieldVisitor& f) override { f("_rectTransform", _rectTransform); }

private:
    Platform::RectTransform* _rectTransform = nullptr;
    glm::vec3 _endPosition{0.0f};
};

} // namespace Game::UI
