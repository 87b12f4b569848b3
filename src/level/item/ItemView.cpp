/*
 * Gives a spot's world position, read afresh from its transform.
 */
#include "level/item/ItemView.h"

#include "platform/scene/Transform.h"

namespace Game::Level {

glm::vec3 ItemView::Position() const {
    return transform().Position();
}

} // namespace Game::Level
