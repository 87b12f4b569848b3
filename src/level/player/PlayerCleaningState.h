#pragma once

#include "level/player/PlayerItemState.h"

namespace Game::Level {

// The player cleaning a spot of a used room until its cleaning time has run out.
class PlayerCleaningState : public PlayerItemState {
public:
    using PlayerItemState::PlayerItemState;

    void Initialize() override;
    void Dispose() override;
};

} // namespace Game::Level
