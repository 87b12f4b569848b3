#pragma once

#include "platform/scene/Component.h"

namespace Game::Level {

// A room on the scene. Its designer fields come with the room's behaviour.
class RoomView : public Platform::Component {};

} // namespace Game::Level
