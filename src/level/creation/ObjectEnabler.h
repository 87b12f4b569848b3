#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

#include <vector>

namespace Platform {
class GameObject;
}

namespace Game::Level {

// An extra flourish of a creation: when played, each of its objects springs with the squash of
// a bought place, the later ones a little after the earlier ones.
class ObjectEnabler : public Platform::Component {
public:
    static constexpr float _stagger = 0.08f;

    const std::vector<Platform::GameObject*>& Objects() const { return _objects; }

    void Play();

    void Fields(Platform::FieldVisitor& f) override {
        f("_objects", _objects);
        f("_duration", _duration);
    }

private:
    std::vector<Platform::GameObject*> _objects;
    float _duration = 0.6f;
};

} // namespace Game::Level
