#include "level/player/PlayerIdleState.h"

#include "core/Delegate.h"
#include "game/manager/GameManager.h"
#include "level/item/ItemController.h"
#include "level/player/PlayerCleaningState.h"
#include "level/player/PlayerController.h"
#include "level/player/PlayerElevatorState.h"
#include "level/player/PlayerOnItemState.h"
#include "level/player/PlayerReceptionState.h"
#include "level/player/PlayerWalkState.h"
#include "ui/hud/GameView.h"

#include <memory>

namespace Game::Level {

namespace {

// The state that works the spot, or null for a spot that gives the player nothing to do.
std::unique_ptr<PlayerState> StateForItem(ItemController& item) {
    switch (item.Type()) {
    case ItemType::Clean:
        return std::make_unique<PlayerCleaningState>(item);
    case ItemType::BuyUpdate:
        return std::make_unique<PlayerOnItemState>(item);
    case ItemType::ReceptionDesk:
        return std::make_unique<PlayerReceptionState>(item);
    case ItemType::ShowHud:
        return std::make_unique<PlayerElevatorState>(item);
    case ItemType::None:
    case ItemType::CashPile:
    case ItemType::DropInventory:
    case ItemType::GetInventory:
        break;
    }
    return nullptr;
}

} // namespace

void PlayerIdleState::Initialize() {
    StartEntityCheck();
    PlayerController& player = *_player;
    PlayerView& view = player.View();
    view.SetAgentEnabled(false);
    view.Idle(CarriedCount(*_gameManager));
    // The toilet and utility logic hand rolls over here; they may move the player on.
    player.FireIdle();
    if (_isDisposed) {
        return;
    }
    view.StopDust();
    _gameManager->ITEM_ADDED.Add(
        ::Core::Delegate<void(ItemController*)>::Bind<&PlayerIdleState::OnItemAdded>(this));
    _timer->TICK.Add(::Core::Delegate<void()>::Bind<&PlayerIdleState::OnTick>(this));
    FindItem();
}

void PlayerIdleState::Dispose() {
    _isDisposed = true;
    StopEntityCheck();
    _gameManager->ITEM_ADDED.Remove(
        ::Core::Delegate<void(ItemController*)>::Bind<&PlayerIdleState::OnItemAdded>(this));
    _timer->TICK.Remove(::Core::Delegate<void()>::Bind<&PlayerIdleState::OnTick>(this));
}

void PlayerIdleState::OnTick() {
    if (IsJoystickTouched(*_gameView)) {
        _player->SwitchToState(std::make_unique<PlayerWalkState>());
    }
}

void PlayerIdleState::OnItemAdded(ItemController* /*item*/) {
    // The whole registry is searched again, not only the new spot: the first spot in reach wins.
    if (!_isDisposed) {
        FindItem();
    }
}

void PlayerIdleState::FindItem() {
    ItemController* item = _gameManager->FindClosestUsedItem();
    if (item == nullptr) {
        return;
    }
    if (std::unique_ptr<PlayerState> state = StateForItem(*item)) {
        _player->SwitchToState(std::move(state));
    }
}

} // namespace Game::Level
