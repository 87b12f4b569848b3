/*
 * Plays the reception sound around the base spot work, which runs the desk's duration down and
 * then stands the player idle.
 */
#include "level/player/PlayerReceptionState.h"

#include "game/manager/GameManager.h"
#include "level/player/PlayerController.h"
#include "ui/hud/GameView.h"

namespace Game::Level {

void PlayerReceptionState::Initialize() {
    _player->View().PlayReceptionSound();
    PlayerItemState::Initialize();
}

void PlayerReceptionState::Dispose() {
    _player->View().StopReceptionSound();
    PlayerItemState::Dispose();
}

} // namespace Game::Level
