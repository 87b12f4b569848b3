/*
 * Works one spot: entry withdraws it from offer, and each tick takes the frame time off its
 * duration until that runs out or the stick is touched.
 */
#include "level/player/PlayerItemState.h"

#include "core/Delegate.h"
#include "game/manager/GameManager.h"
#include "level/item/ItemController.h"
#include "level/player/PlayerController.h"
#include "level/player/PlayerIdleState.h"
#include "level/player/PlayerWalkState.h"
#include "platform/time/Time.h"
#include "ui/hud/GameView.h"

#include <memory>

namespace Game::Level {

void PlayerItemState::Initialize() {
    _gameManager->RemoveItem(_item);
    _timer->TICK.Add(::Core::Delegate<void()>::Bind<&PlayerItemState::OnTick>(this));
}

void PlayerItemState::Dispose() {
    _hasLeft = true;
    _timer->TICK.Remove(::Core::Delegate<void()>::Bind<&PlayerItemState::OnTick>(this));
    if (!_isSettingOff) {
        PutBackIfUnfinished();
    }
}

void PlayerItemState::OnTick() {
    if (!IsJoystickTouched(*_gameView)) {
        PlayerOnItem();
        return;
    }
    // Set before the switch, because the switch runs Dispose, which would otherwise offer the spot
    // before this frame's work.
    _isSettingOff = true;
    _player->SwitchToState(std::make_unique<PlayerWalkState>());
    // The frame's work is done even though the player has just set off.
    PlayerOnItem();
    PutBackIfUnfinished();
}

void PlayerItemState::PutBackIfUnfinished() const {
    if (_item->Model().Duration > 0.0f) {
        _gameManager->AddItem(_item);
    }
}

void PlayerItemState::PlayerOnItem() {
    Domain::ItemModel& model = _item->Model();
    // May end below zero: 0.01 left less a frame of 0.016 gives -0.006, which counts as finished.
    model.Duration -= Platform::Time::DeltaTime();
    model.SetChanged();
    if (model.Duration <= 0.0f) {
        OnItemFinished();
    }
}

void PlayerItemState::OnItemFinished() {
    // Listeners hear of the finish before the idle state's entry searches for the next spot.
    _item->FireItemFinished();
    _player->SwitchToState(std::make_unique<PlayerIdleState>());
}

} // namespace Game::Level
