/*
 * Decides at load whether the supply room is there, and carries it from hidden to purchased. The
 * initialize state switches on at once; the hidden state stays until its purchase wait calls back.
 * Both lasting states draw the walls for the loaded level first and then follow LEVEL_CHANGED,
 * which their Dispose must leave again.
 */
#include "level/utility/UtilityStates.h"

#include "core/Delegate.h"
#include "game/manager/GameManager.h"
#include "level/area/ConstructionItemView.h"
#include "level/player/PlayerController.h"
#include "level/player/PlayerPauseState.h"
#include "level/utility/UtilityController.h"
#include "platform/scene/GameObject.h"
#include "ui/camera/CameraController.h"

#include <memory>

namespace Game::Level {

// ---- initialize ----

void UtilityInitializeState::Initialize() {
    UtilityController& utility = *_utility;
    const GameManager& gameManager = *_gameManager;
    if (PayIn::IsPurchasable(gameManager, utility.Model(), gameManager.Model.LoadProgress())) {
        utility.SwitchToState(std::make_unique<UtilityPurchasedState>());
    } else {
        utility.SwitchToState(std::make_unique<UtilityHiddenState>());
    }
}

// ---- hidden ----

void UtilityHiddenState::Initialize() {
    UtilityController& utility = *_utility;
    GameManager& gameManager = *_gameManager;
    if (Platform::GameObject* meshes = utility.View().MeshesHolder()) {
        meshes->SetActive(false);
    }
    OnLevelChanged(gameManager.Model.LoadLvl());
    gameManager.LEVEL_CHANGED.Add(
        ::Core::Delegate<void(int)>::Bind<&UtilityHiddenState::OnLevelChanged>(this));
    // Started last, so that the level subscription is already in place for Dispose to remove if
    // the wait's answer switches the state.
    _wait.Start(gameManager, utility.Model(),
                PayIn::PurchaseWait::Ready::Bind<&UtilityHiddenState::OnReady>(this));
}

void UtilityHiddenState::Dispose() {
    // Raised before anything is stopped, so a level change or ready call that still arrives finds
    // the flag and leaves the room alone.
    _isDisposed = true;
    _wait.Stop();
    _gameManager->LEVEL_CHANGED.Remove(
        ::Core::Delegate<void(int)>::Bind<&UtilityHiddenState::OnLevelChanged>(this));
}

void UtilityHiddenState::OnLevelChanged(int lvl) {
    if (!_isDisposed) {
        _utility->View().UpdateWallsHiddenState(lvl);
    }
}

void UtilityHiddenState::OnReady() {
    if (!_isDisposed) {
        _utility->SwitchToState(std::make_unique<UtilityPurchasedState>());
    }
}

// ---- purchased ----

void UtilityPurchasedState::Initialize() {
    UtilityController& utility = *_utility;
    const UtilityView& view = utility.View();
    GameManager& gameManager = *_gameManager;
    utility.Model().IsPurchased = true;
    if (Platform::GameObject* meshes = view.MeshesHolder()) {
        meshes->SetActive(true);
    }
    // The hidden state leaves its building-site walls as they were last drawn, so they are cleared
    // here before the outside walls take over.
    view.HideWallsHiddenState();
    OnLevelChanged(gameManager.Model.LoadLvl());
    gameManager.LEVEL_CHANGED.Add(
        ::Core::Delegate<void(int)>::Bind<&UtilityPurchasedState::OnLevelChanged>(this));
    // The initialize state can switch straight to this one, so the camera move and the player's
    // pause also happen when a load finds the room already purchasable.
    if (UI::CameraController* camera = _gameView->CameraController) {
        camera->SetTarget(&utility.Transform());
        camera->ZoomIn(true);
    }
    if (gameManager.Player != nullptr) {
        gameManager.Player->SwitchToState(std::make_unique<PlayerPauseState>());
    }
}

void UtilityPurchasedState::Dispose() {
    _isDisposed = true;
    _gameManager->LEVEL_CHANGED.Remove(
        ::Core::Delegate<void(int)>::Bind<&UtilityPurchasedState::OnLevelChanged>(this));
}

void UtilityPurchasedState::OnLevelChanged(int lvl) {
    if (!_isDisposed) {
        if (const ConstructionItemView* walls = _utility->View().OutsideWalls()) {
            walls->MeshesVisibilityLvl(lvl);
        }
    }
}

} // namespace Game::Level
