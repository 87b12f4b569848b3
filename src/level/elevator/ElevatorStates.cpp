/*
 * Takes the elevator of a hotel from its first look at the save to the bought state. The first
 * state reads the bought flag, the elevator's area and the hotel level and hands over at once; the
 * hidden state then moves on when its area is bought, the waiting state when the level is enough,
 * and the sale state when the price is paid. Each of these later states subscribes in Initialize,
 * removes the same delegates in Dispose and sets a disposed flag that its handlers test first,
 * because a raise under way can still reach a handler removed during it. The pay-in zone and the
 * money are handled by the PayIn functions.
 */
#include "level/elevator/ElevatorStates.h"

#include "core/Delegate.h"
#include "game/manager/GameManager.h"
#include "level/area/AreaController.h"
#include "level/elevator/ElevatorController.h"
#include "level/entity/PayIn.h"
#include "level/player/PlayerController.h"
#include "level/player/PlayerPauseState.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "ui/hud/GameView.h"
#include "ui/views/EntityHudView.h"

#include <glm/geometric.hpp>

#include <memory>

namespace Game::Level {

namespace {

// The parts of the view are optional. This helper and the ones below skip a part that is null, so
// the states can call them without a test of their own.
void SetMarker(const ElevatorView& view, bool enabled) {
    if (view.NavigationElement() != nullptr) {
        view.NavigationElement()->SetEnabled(enabled);
    }
}

void SetLabelActive(const ElevatorView& view, bool active) {
    if (view.HudView() != nullptr) {
        view.HudView()->gameObject().SetActive(active);
    }
}

void SetMeshesActive(const ElevatorView& view, bool active) {
    if (view.MeshesHolder() != nullptr) {
        view.MeshesHolder()->SetActive(active);
    }
}

void ShowOutsideWalls(const ElevatorView& view, int lvl) {
    if (view.OutsideWalls() != nullptr) {
        // The walls may have been switched off by the hidden state, so they are switched on again
        // before the level's look is chosen.
        view.OutsideWalls()->gameObject().SetActive(true);
        view.OutsideWalls()->MeshesVisibilityLvl(lvl);
    }
}

void HideOutsideWalls(const ElevatorView& view) {
    if (view.OutsideWalls() != nullptr) {
        view.OutsideWalls()->gameObject().SetActive(false);
    }
}

// The bought look, the same whether it was bought now or loaded bought: outside walls and the
// bought wall set for the level, no building-site walls.
void ShowBuiltWalls(const ElevatorView& view, int lvl) {
    ShowOutsideWalls(view, lvl);
    view.HideWallsHiddenState();
    view.UpdateWallsPurchasedState(lvl);
}

void PausePlayer(const GameManager& gameManager) {
    if (gameManager.Player != nullptr) {
        gameManager.Player->SwitchToState(std::make_unique<PlayerPauseState>());
    }
}

// Waiting or for sale, after its area is bought, by the saved hotel level.
std::unique_ptr<ElevatorState> StateForLevel(const ElevatorController& elevator, int lvl) {
    // Both the first state and the hidden state choose through this function, so an elevator
    // loaded in a bought area and one whose area is bought during play follow the same rule.
    if (ElevatorController::IsPurchasable(lvl, elevator.Model().TargetPurchaseValue)) {
        return std::make_unique<ElevatorReadyToPurchaseState>();
    }
    return std::make_unique<ElevatorWaitForLevelState>();
}

} // namespace

void ElevatorInitializeState::Initialize() {
    ElevatorController& elevator = *_elevator;
    const GameManager& gameManager = *_gameManager;
    // The marker starts off for every outcome; of the states here, only the one for sale turns it
    // on.
    SetMarker(elevator.View(), false);
    _area = gameManager.FindArea(elevator.Model().Area);
    // The bought flag is tested before the area, so a bought elevator shows as bought whatever its
    // area or the level says.
    if (elevator.Model().IsPurchased) {
        elevator.SwitchToState(std::make_unique<ElevatorPurchasedState>());
    } else if (_area != nullptr && _area->Model().IsPurchased) {
        elevator.SwitchToState(StateForLevel(elevator, gameManager.Model.LoadLvl()));
    } else {
        // An area that was not found counts as not bought, so the elevator hides.
        elevator.SwitchToState(std::make_unique<ElevatorHiddenState>());
    }
}

void ElevatorHiddenState::Initialize() {
    ElevatorController& elevator = *_elevator;
    const ElevatorView& view = elevator.View();
    GameManager& gameManager = *_gameManager;
    SetMarker(view, false);
    _area = gameManager.FindArea(elevator.Model().Area);
    SetLabelActive(view, false);
    SetMeshesActive(view, false);
    // Both wall sets go: the bought one and the building site.
    view.HideWallsPurchasedState();
    view.HideWallsHiddenState();
    // Nothing of the elevator stands in an unbought area, its outside walls neither.
    HideOutsideWalls(view);
    gameManager.AREA_PURCHASED.Add(
        ::Core::Delegate<void(AreaController*)>::Bind<&ElevatorHiddenState::OnAreaPurchased>(this));
}

void ElevatorHiddenState::Dispose() {
    // Set before the delegate is removed, so a call from a raise already under way returns at the
    // first test of the handler.
    _isDisposed = true;
    _gameManager->AREA_PURCHASED.Remove(
        ::Core::Delegate<void(AreaController*)>::Bind<&ElevatorHiddenState::OnAreaPurchased>(this));
}

void ElevatorHiddenState::OnAreaPurchased(AreaController* area) {
    if (_isDisposed || area == nullptr) {
        return;
    }
    Platform::Log::Info("ElevatorHiddenState. OnAreaPurchased.");
    ElevatorController& elevator = *_elevator;
    // The event comes for any area of the hotel, and only the elevator's own area ends the hiding.
    if (area->Number() != elevator.Model().Area) {
        return;
    }
    Platform::Log::Info("ElevatorHiddenState. OnAreaPurchased. Area.");
    // The level may already be high enough when the area is bought; the elevator then goes
    // straight on sale and skips the wait.
    elevator.SwitchToState(StateForLevel(elevator, _gameManager->Model.LoadLvl()));
}

void ElevatorWaitForLevelState::Initialize() {
    ElevatorController& elevator = *_elevator;
    const ElevatorView& view = elevator.View();
    GameManager& gameManager = *_gameManager;
    SetMarker(view, false);
    SetLabelActive(view, true);
    SetMeshesActive(view, true);
    view.CloseDoor();
    ShowOutsideWalls(view, gameManager.Model.LoadLvl());
    ItemController& zone = elevator.BuyUpdateItem();
    // Marks the model as locked, turns the label to its locked face and offers the zone, so that a
    // step on it can tell the player which level is needed.
    PayIn::OpenLockedZone(gameManager, elevator.Model(), zone, view.HudView());
    zone.PLAYER_ON_ITEM.Add(
        ::Core::Delegate<void(ItemController*)>::Bind<&ElevatorWaitForLevelState::PlayerOnItem>(this));
    gameManager.LEVEL_CHANGED.Add(
        ::Core::Delegate<void(int)>::Bind<&ElevatorWaitForLevelState::OnLevelChanged>(this));
}

void ElevatorWaitForLevelState::Dispose() {
    _isDisposed = true;
    GameManager& gameManager = *_gameManager;
    ItemController& zone = _elevator->BuyUpdateItem();
    // The sale state offers this same zone, so this withdrawal has to run before that state opens
    // it, or it would take the new offer back.
    gameManager.RemoveItem(&zone);
    zone.PLAYER_ON_ITEM.Remove(
        ::Core::Delegate<void(ItemController*)>::Bind<&ElevatorWaitForLevelState::PlayerOnItem>(this));
    gameManager.LEVEL_CHANGED.Remove(
        ::Core::Delegate<void(int)>::Bind<&ElevatorWaitForLevelState::OnLevelChanged>(this));
}

void ElevatorWaitForLevelState::OnLevelChanged(int lvl) {
    if (_isDisposed) {
        return;
    }
    ElevatorController& elevator = *_elevator;
    // The walls follow the new level even when it is still too low for the sale.
    ShowOutsideWalls(elevator.View(), lvl);
    if (ElevatorController::IsPurchasable(lvl, elevator.Model().TargetPurchaseValue)) {
        elevator.SwitchToState(std::make_unique<ElevatorReadyToPurchaseState>());
    }
}

void ElevatorWaitForLevelState::PlayerOnItem(ItemController* item) {
    if (_isDisposed || item == nullptr) {
        return;
    }
    // No cash is taken here: the step shows the needed level, pauses the player and offers the
    // zone again.
    PayIn::LockedStep(*_gameManager, _elevator->Model(), *item);
}

void ElevatorReadyToPurchaseState::Initialize() {
    ElevatorController& elevator = *_elevator;
    const ElevatorView& view = elevator.View();
    GameManager& gameManager = *_gameManager;
    SetMarker(view, true);
    Domain::ElevatorModel& model = elevator.Model();
    // Undoes the lock the waiting state set; SetChanged then announces it to whatever follows the
    // model.
    model.IsLocked = false;
    model.SetChanged();
    SetLabelActive(view, true);
    SetMeshesActive(view, true);
    view.HideWallsPurchasedState();
    view.HideWallsHiddenState();
    view.CloseDoor();
    ShowOutsideWalls(view, gameManager.Model.LoadLvl());
    ItemController& zone = elevator.BuyUpdateItem();
    // The handlers are in place before the zone is offered at the end, so the first step on it is
    // not missed.
    zone.PLAYER_ON_ITEM.Add(
        ::Core::Delegate<void(ItemController*)>::Bind<&ElevatorReadyToPurchaseState::PlayerOnItem>(this));
    gameManager.LEVEL_CHANGED.Add(
        ::Core::Delegate<void(int)>::Bind<&ElevatorReadyToPurchaseState::OnLevelChanged>(this));
    // Duration 1, purchase face, zone offered, camera on the label, player held still.
    PayIn::OpenPurchaseZone(gameManager, *_gameView, zone, view.HudView());
}

void ElevatorReadyToPurchaseState::Dispose() {
    _isDisposed = true;
    GameManager& gameManager = *_gameManager;
    ItemController& zone = _elevator->BuyUpdateItem();
    gameManager.LEVEL_CHANGED.Remove(
        ::Core::Delegate<void(int)>::Bind<&ElevatorReadyToPurchaseState::OnLevelChanged>(this));
    zone.PLAYER_ON_ITEM.Remove(
        ::Core::Delegate<void(ItemController*)>::Bind<&ElevatorReadyToPurchaseState::PlayerOnItem>(this));
    gameManager.RemoveItem(&zone);
}

void ElevatorReadyToPurchaseState::OnLevelChanged(int lvl) {
    if (!_isDisposed) {
        // Only the outside walls depend on the level here; the sale itself goes on unchanged.
        ShowOutsideWalls(_elevator->View(), lvl);
    }
}

void ElevatorReadyToPurchaseState::PlayerOnItem(ItemController* item) {
    if (_isDisposed || item == nullptr) {
        return;
    }
    ElevatorController& elevator = *_elevator;
    GameManager& gameManager = *_gameManager;
    Domain::ElevatorModel& model = elevator.Model();
    // Each call pays at most one portion. With 30 still owed, a portion of 10 leaves 20 and the
    // next test returns; the portion that brings the price to 0 or below goes on to the purchase.
    // False here means that no cash moved.
    if (!PayIn::PayPurchasePortion(gameManager, model, *item,
                                   PayIn::LabelPosition(elevator.View().HudView(), *item))) {
        return;
    }
    if (!PayIn::CompletePurchase(gameManager, model, *item)) {
        return;
    }
    // Raised when the model already says bought but this state is still the current one.
    gameManager.FireElevatorPurchased();
    elevator.SwitchToState(std::make_unique<ElevatorPurchasedState>());
    // Uses the local reference, not a member, because this state has already been replaced.
    PausePlayer(gameManager);
}

void ElevatorPurchasedState::Initialize() {
    ElevatorController& elevator = *_elevator;
    const ElevatorView& view = elevator.View();
    GameManager& gameManager = *_gameManager;
    SetMarker(view, false);
    SetLabelActive(view, false);
    SetMeshesActive(view, true);
    // The level is read from the save here; later changes arrive through OnLevelChanged with the
    // new level as argument.
    ShowBuiltWalls(view, gameManager.Model.LoadLvl());
    // Offered once per load: the spot's Duration stays 0, so the registry drops it once the
    // player has walked off it.
    if (elevator.ShowHudItem() != nullptr) {
        gameManager.AddItem(elevator.ShowHudItem());
    }
    gameManager.LEVEL_CHANGED.Add(
        ::Core::Delegate<void(int)>::Bind<&ElevatorPurchasedState::OnLevelChanged>(this));
    // Nothing in Initialize moves the doors, so they keep their place until the first tick.
    _timer->ONE_SECOND_TICK.Add(
        ::Core::Delegate<void()>::Bind<&ElevatorPurchasedState::OnOneSecondTick>(this));
}

void ElevatorPurchasedState::Dispose() {
    _isDisposed = true;
    _gameManager->LEVEL_CHANGED.Remove(
        ::Core::Delegate<void(int)>::Bind<&ElevatorPurchasedState::OnLevelChanged>(this));
    _timer->ONE_SECOND_TICK.Remove(
        ::Core::Delegate<void()>::Bind<&ElevatorPurchasedState::OnOneSecondTick>(this));
}

void ElevatorPurchasedState::OnLevelChanged(int lvl) {
    if (!_isDisposed) {
        ShowBuiltWalls(_elevator->View(), lvl);
    }
}

void ElevatorPurchasedState::OnOneSecondTick() {
    const GameManager& gameManager = *_gameManager;
    // Without a player there is no distance to measure, and the doors stay as they are.
    if (_isDisposed || gameManager.Player == nullptr) {
        return;
    }
    const ElevatorView& view = _elevator->View();
    // The distance is measured in three dimensions, so a difference in height counts too.
    const float distance =
        glm::distance(gameManager.Player->View().transform().Position(), view.transform().Position());
    // The limit itself is outside: at 4.9 the doors open, at exactly 5.0 they shut. The call
    // repeats on every tick, which does no harm because it sets fixed positions.
    if (distance < _openDoorDistance) {
        view.OpenDoor();
    } else {
        view.CloseDoor();
    }
}

} // namespace Game::Level
