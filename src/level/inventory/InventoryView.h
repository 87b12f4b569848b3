#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Transform.h"

#include <glm/glm.hpp>

namespace Game::Level {

// A carried item on the scene, a roll of toilet paper: a pooled object placed by its flight or
// by the stack it rests on. Its meshes may sit on a body node that a flight lifts into an arc,
// so the item's own position stays on the straight line of the flight.
class InventoryView : public Platform::Component {
public:
    glm::vec3 Position() const { return transform().Position(); }
    void SetPosition(const glm::vec3& position) { transform().SetPosition(position); }

    // Raises the body above the item's position; nothing without a body.
    void SetLift(float height) const {
        if (_body != nullptr) {
            _body->SetLocalPosition(glm::vec3(0.0f, height, 0.0f));
        }
    }

    void Fields(Platform::FieldVisitor& f) override { f("_body", _body); }

private:
    Platform::Transform* _body = nullptr;
};

} // namespace Game::Level
