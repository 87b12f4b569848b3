#pragma once

#include "level/player/PlayerItemState.h"
#include "ui/hud/HudManager.h"

namespace Game::Level {

// The player on the elevator's spot: the hotel choice opens, and the player stays until the
// stick is touched. Nothing follows when the spot runs out.
class PlayerElevatorState : public PlayerItemState {
public:
    using PlayerItemState::PlayerItemState;

    void Initialize() override;

protected:
    void OnItemFinished() override {}

private:
    Injection::Inject<UI::Hud::HudManager> _hudManager{this};
};

} // namespace Game::Level
