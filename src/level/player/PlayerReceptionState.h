#pragma once

#include "level/player/PlayerItemState.h"

namespace Game::Level {

// The player serving the customer at a reception desk until the desk's service time has run out.
class PlayerReceptionState : public PlayerItemState {
public:
    using PlayerItemState::PlayerItemState;

    void Initialize() override;
    void Dispose() override;
};

} // namespace Game::Level
