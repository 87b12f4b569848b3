/*
 * Opens the hotel choice on entry and stands the player in the idle pose; the base state then
 * polls the stick for leaving.
 */
#include "level/player/PlayerElevatorState.h"

#include "game/manager/GameManager.h"
#include "level/player/PlayerController.h"
#include "ui/hud/GameView.h"
#include "ui/hud/HudManager.h"
#include "ui/screens/hotels/HotelsHudMediator.h"

namespace Game::Level {

void PlayerElevatorState::Initialize() {
    UI::HotelsHudMediator::Open(*_hudManager);
    _player->View().Idle(CarriedCount(*_gameManager));
    PlayerItemState::Initialize();
}

} // namespace Game::Level
