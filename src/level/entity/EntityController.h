#pragma once

#include "level/entity/EntityUpdatableController.h"

namespace Platform {
class Transform;
}

namespace Game::Level {

// A place with a scene object: the rooms, toilet blocks, the reception, cleaners, creations and
// the utility.
class EntityController : public EntityUpdatableController {
public:
    // The side the camera turns to while the player is near this place; copied from the view.
    int CameraAngleSign = 0;

    // The transform of the place's scene object.
    virtual Platform::Transform& Transform() const = 0;
};

} // namespace Game::Level
