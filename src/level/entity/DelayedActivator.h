#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

namespace Platform {
class GameObject;
}

namespace Game::Level {

// Activates an object of the scene once `_delay` seconds of game time have passed, at the
// earliest in this component's first frame, that is after the scene's load has been handled. A
// hotel scene uses it to start its customer flow once the level has been set up.
class DelayedActivator : public Platform::Component {
public:
    void Fields(Platform::FieldVisitor& f) override {
        f("_target", _target);
        f("_delay", _delay);
    }

protected:
    void Start() override { _remaining = _delay; }
    void Update() override;

private:
    Platform::GameObject* _target = nullptr;
    float _delay = 0.0f;
    float _remaining = 0.0f;
};

} // namespace Game::Level
