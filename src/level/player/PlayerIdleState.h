#pragma once

#include "level/player/PlayerState.h"

namespace Game::Level {

// The player standing still. Its spot search, idle announcement and joystick check come with the
// player's behaviour.
class PlayerIdleState : public PlayerState {
public:
    void Initialize() override {}
    void Dispose() override {}
};

} // namespace Game::Level
