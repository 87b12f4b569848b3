#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

namespace Platform {
class Transform;
}

namespace Game::Level {

// One flying or resting cash note: a pooled object with a trail while it flies and a node that
// spins it.
class CashView : public Platform::Component {
public:
    static constexpr float _flyTimeToPlayer = 0.6f;

    Platform::Transform* RotationNode() const { return _rotationNode; }

    void ShowTrail() const {
        if (_goTrail != nullptr) {
            _goTrail->SetActive(true);
        }
    }
    void HideTrail() const {
        if (_goTrail != nullptr) {
            _goTrail->SetActive(false);
        }
    }

    void Fields(Platform::FieldVisitor& f) override {
        f("_goTrail", _goTrail);
        f("_rotationNode", _rotationNode);
    }

private:
    Platform::GameObject* _goTrail = nullptr;
    Platform::Transform* _rotationNode = nullptr;
};

} // namespace Game::Level
