/*
 * Feeds the camera's side sign from a one-second poll that a derived state starts and stops.
 */
#include "level/player/PlayerFindEntityState.h"

#include "core/Delegate.h"
#include "game/manager/GameManager.h"
#include "level/entity/EntityController.h"
#include "level/player/PlayerController.h"
#include "ui/camera/CameraController.h"
#include "ui/hud/GameView.h"

namespace Game::Level {

void PlayerFindEntityState::StartEntityCheck() {
    _timer->ONE_SECOND_TICK.Add(
        ::Core::Delegate<void()>::Bind<&PlayerFindEntityState::HandleSecondTick>(this));
}

// Rebuilds the delegate from the same method and object, so it matches the one added.
void PlayerFindEntityState::StopEntityCheck() {
    _timer->ONE_SECOND_TICK.Remove(
        ::Core::Delegate<void()>::Bind<&PlayerFindEntityState::HandleSecondTick>(this));
}

void PlayerFindEntityState::OnSecondTick() {
    // Nothing within EntityRadius gives 0, which clears the sign of a place left behind.
    const EntityController* entity = _gameManager->FindClosestEntity(_config->EntityRadius);
    _gameView->CameraController->SetSign(entity != nullptr ? entity->CameraAngleSign : 0);
}

} // namespace Game::Level
