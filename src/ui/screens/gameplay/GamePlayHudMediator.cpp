/*
 * Connects the gameplay overlay to the game model, the level's limits and the other screens. Show
 * hands the view its limits, binds the model and subscribes to the buttons and to two game events;
 * Hide undoes the subscriptions and the binding. In between, a level change refreshes the progress
 * limit and an elevator purchase refreshes the hotels button, while clicks open further screens or
 * act on camera, player and time. A subscription added in Show needs its counterpart in Hide.
 */
#include "ui/screens/gameplay/GamePlayHudMediator.h"

#include "core/Delegate.h"
#include "domain/EntityType.h"
#include "domain/GameModel.h"
#include "game/manager/GameManager.h"
#include "level/LevelView.h"
#include "level/player/PlayerController.h"
#include "level/player/PlayerPauseState.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "ui/camera/CameraController.h"
#include "ui/hud/GameView.h"
#include "ui/hud/HudManager.h"
#include "ui/screens/developer/DeveloperHudMediator.h"
#include "ui/screens/hotels/HotelsHudMediator.h"
#include "ui/screens/settings/SettingsHudMediator.h"
#include "ui/screens/store/StoreHudMediator.h"

#include <memory>

namespace Game::UI {

namespace {

// The elevator whose purchase shows the hotels button: number 2 of hotel 1.
constexpr int HotelsButtonHotel = 1;
constexpr int HotelsButtonElevator = 2;

// The handler is a template argument, so Listen and StopListening name the same method at compile
// time. A button the view does not have is skipped.
template <auto Method>
void Listen(Platform::Button* button, GamePlayHudMediator* mediator) {
    if (button != nullptr) {
        button->OnClick.AddListener<Method>(mediator);
    }
}

template <auto Method>
void StopListening(Platform::Button* button, GamePlayHudMediator* mediator) {
    if (button != nullptr) {
        button->OnClick.RemoveListener<Method>(mediator);
    }
}

} // namespace

void GamePlayHudMediator::Show() {
    GamePlayHudView& view = View();
    if (Platform::Button* developer = view.DeveloperButton()) {
        developer->gameObject().SetActive(false);
    }
    GameManager& gameManager = *_gameManager;
    // Both limits are in place before the model is bound, because the view's drawing compares the
    // level with MaxLevels and divides by MaxProgress.
    view.MaxLevels = _levelView->MaxLevels();
    UpdateMaxProgress(gameManager.Model.LoadLvl());
    // Called once by hand, since the purchase may have been saved before this overlay opened and
    // no event would then announce it.
    HotelsButtonVisibility();
    view.SetModel(&gameManager.Model);

    Listen<&GamePlayHudMediator::OnDeveloperButtonClick>(view.DeveloperButton(), this);
    Listen<&GamePlayHudMediator::OnHotelsButtonClick>(view.HotelsButton(), this);
    Listen<&GamePlayHudMediator::OnSettingsButtonClick>(view.SettingsButton(), this);
    Listen<&GamePlayHudMediator::OnStoreButtonClick>(view.StoresButton(), this);
    Listen<&GamePlayHudMediator::OnStoreButtonClick>(view.CashPlusButton(), this);
    Listen<&GamePlayHudMediator::OnPauseButtonClick>(view.PauseButton(), this);
    Listen<&GamePlayHudMediator::OnZoomInClick>(view.ZoomButton(), this);

    // The event passes the new level straight to UpdateMaxProgress as its argument.
    gameManager.LEVEL_CHANGED.Add(
        ::Core::Delegate<void(int)>::Bind<&GamePlayHudMediator::UpdateMaxProgress>(this));
    gameManager.ELEVATOR_PURCHASED.Add(
        ::Core::Delegate<void()>::Bind<&GamePlayHudMediator::HotelsButtonVisibility>(this));
}

void GamePlayHudMediator::Hide() {
    GamePlayHudView& view = View();
    StopListening<&GamePlayHudMediator::OnDeveloperButtonClick>(view.DeveloperButton(), this);
    StopListening<&GamePlayHudMediator::OnHotelsButtonClick>(view.HotelsButton(), this);
    StopListening<&GamePlayHudMediator::OnSettingsButtonClick>(view.SettingsButton(), this);
    StopListening<&GamePlayHudMediator::OnStoreButtonClick>(view.StoresButton(), this);
    StopListening<&GamePlayHudMediator::OnStoreButtonClick>(view.CashPlusButton(), this);
    StopListening<&GamePlayHudMediator::OnPauseButtonClick>(view.PauseButton(), this);
    StopListening<&GamePlayHudMediator::OnZoomInClick>(view.ZoomButton(), this);

    GameManager& gameManager = *_gameManager;
    // Binds the same method and object again to name the entry that Show added; a different method
    // here would leave that entry subscribed.
    gameManager.LEVEL_CHANGED.Remove(
        ::Core::Delegate<void(int)>::Bind<&GamePlayHudMediator::UpdateMaxProgress>(this));
    gameManager.ELEVATOR_PURCHASED.Remove(
        ::Core::Delegate<void()>::Bind<&GamePlayHudMediator::HotelsButtonVisibility>(this));
    // A closed overlay no longer follows the model.
    view.SetModel(nullptr);
}

void GamePlayHudMediator::UpdateMaxProgress(int lvl) {
    // The handler is reached through a game event, so it checks for a view before writing to it.
    if (HasView()) {
        View().MaxProgress = _levelView->MaxProgress(lvl);
    }
}

void GamePlayHudMediator::HotelsButtonVisibility() {
    if (!HasView()) {
        return;
    }
    Platform::Button* hotels = View().HotelsButton();
    if (hotels == nullptr) {
        return;
    }
    const std::string id = Domain::GameModel::GenerateEntityID(
        HotelsButtonHotel, Domain::EntityType::Elevator, HotelsButtonElevator);
    // ELEVATOR_PURCHASED does not say which elevator was bought, so the saved state of this one is
    // looked up each time. Buying another elevator therefore leaves the button as it was.
    hotels->gameObject().SetActive(_gameManager->Model.LoadPlaceIsPurchased(id));
}

void GamePlayHudMediator::OnDeveloperButtonClick() {
    _hudManager->ShowAdditional<DeveloperHudMediator>();
}

void GamePlayHudMediator::OnHotelsButtonClick() {
    // Goes through Open rather than ShowAdditional, as the other handlers do, because Open first
    // checks whether the hotel choice is already showing.
    HotelsHudMediator::Open(*_hudManager);
}

void GamePlayHudMediator::OnSettingsButtonClick() {
    _hudManager->ShowAdditional<SettingsHudMediator>();
}

// Both the store and the cash-plus buttons open the store.
void GamePlayHudMediator::OnStoreButtonClick() {
    _hudManager->ShowAdditional<StoreHudMediator>();
}

void GamePlayHudMediator::OnZoomInClick() {
    // The target is chosen before the zoom starts. Camera and player are checked separately, so
    // one being absent does not keep the other from its part.
    if (CameraController* camera = _gameView->CameraController) {
        camera->SetTargetForReSettedZoom();
        camera->ZoomIn(true);
    }
    if (Level::PlayerController* player = _gameManager->Player) {
        player->SwitchToState(std::make_unique<Level::PlayerPauseState>());
    }
}

void GamePlayHudMediator::OnPauseButtonClick() {
    Platform::Time::SetTimeScale(1.0f);
}

} // namespace Game::UI
