/*
 * Drives the reception's upgrade through its zone. Entering the state checks whether an upgrade is
 * due, and a progress change checks again. While the player is on the zone, its event pays in
 * portions; the payment that completes the upgrade also moves the camera, pauses the player and
 * notifies the model's observers.
 */
#include "level/reception/ReceptionIdleState.h"

#include "core/Delegate.h"
#include "level/entity/PayIn.h"
#include "level/player/PlayerController.h"
#include "level/player/PlayerPauseState.h"
#include "level/reception/ReceptionController.h"
#include "ui/camera/CameraController.h"

#include <memory>

namespace Game::Level {

void ReceptionIdleState::Initialize() {
    ReceptionController& reception = *_reception;
    GameManager& gameManager = *_gameManager;
    ItemController& zone = reception.ItemBuyUpdate();
    PayIn::CheckIsUpdatable(gameManager, reception.Model(), zone, reception.View().HudView(),
                            gameManager.Model.LoadProgress());
    if (reception.View().HudView() != nullptr) {
        reception.View().HudView()->ReadyToUpdate();
    }
    zone.PLAYER_ON_ITEM.Add(
        ::Core::Delegate<void(ItemController*)>::Bind<&ReceptionIdleState::PlayerOnItem>(this));
    gameManager.PROGRESS_CHANGED.Add(
        ::Core::Delegate<void(int)>::Bind<&ReceptionIdleState::OnProgressChanged>(this));
}

void ReceptionIdleState::Dispose() {
    // Set before unsubscribing; both handlers test it, so an event that still reaches this state
    // does nothing.
    _isDisposed = true;
    GameManager& gameManager = *_gameManager;
    ItemController& zone = _reception->ItemBuyUpdate();
    zone.PLAYER_ON_ITEM.Remove(
        ::Core::Delegate<void(ItemController*)>::Bind<&ReceptionIdleState::PlayerOnItem>(this));
    gameManager.PROGRESS_CHANGED.Remove(
        ::Core::Delegate<void(int)>::Bind<&ReceptionIdleState::OnProgressChanged>(this));
    // Takes the zone out of the game manager's items, so it does not stay registered there after
    // the state has ended.
    gameManager.RemoveItem(&zone);
}

void ReceptionIdleState::OnProgressChanged(int progress) {
    if (_isDisposed) {
        return;
    }
    ReceptionController& reception = *_reception;
    // Works with the progress the event carries, where Initialize has to load it.
    PayIn::CheckIsUpdatable(*_gameManager, reception.Model(), reception.ItemBuyUpdate(),
                            reception.View().HudView(), progress);
}

void ReceptionIdleState::PlayerOnItem(ItemController* item) {
    if (_isDisposed || item == nullptr) {
        return;
    }
    ReceptionController& reception = *_reception;
    GameManager& gameManager = *_gameManager;
    Domain::ReceptionModel& model = reception.Model();
    UI::EntityHudView* label = reception.View().HudView();
    // A false result here or from CompleteUpgrade ends the handler, so the camera move, the pause
    // and the final notification happen only when both return true.
    if (!PayIn::PayUpgradePortion(gameManager, model, *item, PayIn::LabelPosition(label, *item))) {
        return;
    }
    if (!PayIn::CompleteUpgrade(gameManager, model, *item, label)) {
        return;
    }
    // The camera controller and the player below are both optional; the upgrade is already
    // complete at this point and does not depend on them.
    if (const UI::GameView& gameView = *_gameView; gameView.CameraController != nullptr) {
        gameView.CameraController->SetTargetForReSet(&reception.Transform());
        gameView.CameraController->ZoomIn(true);
    }
    if (gameManager.Player != nullptr) {
        gameManager.Player->SwitchToState(std::make_unique<PlayerPauseState>());
    }
    // The new level reaches the reception module here, which then hires its receptionists.
    model.SetChanged();
}

} // namespace Game::Level
