#pragma once

#include "platform/scene/Component.h"

namespace Game::Level {

// The player's character on the scene. Its animator, agent, audio and effects come with the
// player's behaviour; for now it gives the player's position through its transform.
class PlayerView : public Platform::Component {};

} // namespace Game::Level
