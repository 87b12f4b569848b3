#pragma once

#include "level/player/PlayerItemState.h"

namespace Game::Level {

// The player on a buy or upgrade zone. It tells the zone every frame that the player stands on
// it, and the zone takes its portion of cash; the zone ends the stay itself when it is paid.
// Without cash the player shows its defeat and says it has too little.
class PlayerOnItemState : public PlayerItemState {
public:
    using PlayerItemState::PlayerItemState;

    void Initialize() override;
    void Dispose() override;

protected:
    void PlayerOnItem() override;
    // The zone's duration is its open marker, not work: it never finishes here.
    void OnItemFinished() override {}

private:
    // The defeat, its sound and the low-cash line.
    void ShowCashLow() const;
};

} // namespace Game::Level
