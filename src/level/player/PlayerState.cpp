/*
 * Tells the player states whether the stick is touched and how many rolls are carried.
 */
#include "level/player/PlayerState.h"

#include "game/manager/GameManager.h"
#include "level/player/PlayerController.h"
#include "ui/hud/GameView.h"
#include "ui/joystick/Joystick.h"

namespace Game::Level {

PlayerState::PlayerState() = default;

// Without a joystick the answer is false, so a waiting state stays put.
bool PlayerState::IsJoystickTouched(const UI::GameView& gameView) {
    return gameView.Joystick != nullptr && gameView.Joystick->IsTouched;
}

int PlayerState::CarriedCount(const GameManager& gameManager) {
    return static_cast<int>(gameManager.Model.InventoryTypes.size());
}

} // namespace Game::Level
