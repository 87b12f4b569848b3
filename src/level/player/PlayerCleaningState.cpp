/*
 * Adds the cleaning pose, sound and particles to the base spot work; leaving stops the particles
 * and the sound.
 */
#include "level/player/PlayerCleaningState.h"

#include "game/manager/GameManager.h"
#include "level/player/PlayerController.h"
#include "ui/hud/GameView.h"

namespace Game::Level {

void PlayerCleaningState::Initialize() {
    PlayerView& view = _player->View();
    view.Clean();
    view.PlayCleanSound();
    view.SetUnitParticleVisible(true);
    // Starts the countdown that ends the cleaning.
    PlayerItemState::Initialize();
}

void PlayerCleaningState::Dispose() {
    const PlayerView& view = _player->View();
    view.SetUnitParticleVisible(false);
    view.StopCleanSound();
    PlayerItemState::Dispose();
}

} // namespace Game::Level
