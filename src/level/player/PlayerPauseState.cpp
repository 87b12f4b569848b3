/*
 * Holds the player in the idle pose and polls the stick each tick until a touch starts the walk.
 */
#include "level/player/PlayerPauseState.h"

#include "core/Delegate.h"
#include "game/manager/GameManager.h"
#include "level/player/PlayerController.h"
#include "level/player/PlayerWalkState.h"
#include "ui/hud/GameView.h"

#include <memory>

namespace Game::Level {

void PlayerPauseState::Initialize() {
    // Posing the view directly avoids the idle state's entry, which raises ON_IDLE and searches
    // for a spot.
    _player->View().Idle(CarriedCount(*_gameManager));
    _timer->TICK.Add(::Core::Delegate<void()>::Bind<&PlayerPauseState::OnTick>(this));
}

void PlayerPauseState::Dispose() {
    _timer->TICK.Remove(::Core::Delegate<void()>::Bind<&PlayerPauseState::OnTick>(this));
}

void PlayerPauseState::OnTick() {
    if (IsJoystickTouched(*_gameView)) {
        _player->SwitchToState(std::make_unique<PlayerWalkState>());
    }
}

} // namespace Game::Level
