/*
 * Carries a creation from load to bought. The initialize state hands over at once to purchased,
 * ready to purchase or hidden; hidden leads to ready, and ready to purchased when the price is
 * paid. The states share the creation's model, view and zone, and listen to events of the game
 * manager or the zone. What a state subscribes in Initialize it removes in Dispose, and its
 * handlers do nothing once _isDisposed is set.
 */
#include "level/creation/CreationStates.h"

#include "core/Delegate.h"
#include "level/area/AreaController.h"
#include "level/creation/CreationController.h"
#include "level/player/PlayerController.h"
#include "level/player/PlayerPauseState.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "ui/camera/CameraController.h"
#include "ui/views/EntityHudView.h"

#include <memory>

namespace Game::Level {

namespace {

void SetLabelActive(const CreationView& view, bool active) {
    if (UI::EntityHudView* label = view.HudView();
        label != nullptr && label->gameObject().ActiveSelf() != active) {
        label->gameObject().SetActive(active);
    }
}

// An area the manager can't find counts as not purchased, so the parts are left alone.
bool IsCreationAreaPurchased(const GameManager& gameManager, const CreationController& creation) {
    const AreaController* area = gameManager.FindArea(creation.Model().Area);
    return area != nullptr && area->Model().IsPurchased;
}

} // namespace

// ---- initialize ----

void CreationInitializeState::Initialize() {
    CreationController& creation = *_creation;
    const GameManager& gameManager = *_gameManager;
    const Domain::CreationModel& model = creation.Model();
    // The purchase flag is tested first, so a creation already bought is never offered again,
    // whatever the progress says.
    if (model.IsPurchased) {
        creation.SwitchToState(std::make_unique<CreationPurchasedState>());
    } else if (PayIn::IsPurchasable(gameManager, model, gameManager.Model.LoadProgress())) {
        creation.SwitchToState(std::make_unique<CreationReadyToPurchaseState>());
    } else {
        creation.SwitchToState(std::make_unique<CreationHiddenState>());
    }
}

// ---- hidden ----

void CreationHiddenState::Initialize() {
    CreationController& creation = *_creation;
    const CreationView& view = creation.View();
    GameManager& gameManager = *_gameManager;
    SetLabelActive(view, false);
    view.MeshHolderHide();
    // The event reports only later changes, so the present level is applied by hand. This does
    // nothing while the area is unbought; OnAreaPurchased catches up then.
    OnLevelChanged(gameManager.Model.LoadLvl());
    gameManager.LEVEL_CHANGED.Add(
        ::Core::Delegate<void(int)>::Bind<&CreationHiddenState::OnLevelChanged>(this));
    // Subscribed after the wait, so a purchase of the area that opens the zone is seen by the
    // wait first and this state is already over when its own handler runs.
    _wait.Start(gameManager, creation.Model(),
                PayIn::PurchaseWait::Ready::Bind<&CreationHiddenState::OnReady>(this));
    gameManager.AREA_PURCHASED.Add(
        ::Core::Delegate<void(AreaController*)>::Bind<&CreationHiddenState::OnAreaPurchased>(this));
}

void CreationHiddenState::Dispose() {
    // Set before anything is unsubscribed, so a handler that still gets called from here on
    // returns without touching the creation.
    _isDisposed = true;
    _wait.Stop();
    GameManager& gameManager = *_gameManager;
    gameManager.LEVEL_CHANGED.Remove(
        ::Core::Delegate<void(int)>::Bind<&CreationHiddenState::OnLevelChanged>(this));
    gameManager.AREA_PURCHASED.Remove(
        ::Core::Delegate<void(AreaController*)>::Bind<&CreationHiddenState::OnAreaPurchased>(this));
}

bool CreationHiddenState::IsAreaPurchased() const {
    return IsCreationAreaPurchased(*_gameManager, *_creation);
}

// The parts take the level's look while they wait, so they show it the moment they appear.
void CreationHiddenState::OnLevelChanged(int lvl) {
    if (!_isDisposed && IsAreaPurchased()) {
        _creation->View().UpdateObjects(lvl);
    }
}

void CreationHiddenState::OnAreaPurchased(AreaController* area) {
    // The event is raised for other areas too: a creation with Area 3 ignores the purchase of area
    // 2.
    if (_isDisposed || area == nullptr || area->Number() != _creation->Model().Area) {
        return;
    }
    // The event carries no level, so the saved one is loaded. OnLevelChanged checks the area again
    // before it changes the parts.
    OnLevelChanged(_gameManager->Model.LoadLvl());
}

// Called by the wait when the creation may go on sale. The switch ends this state, so it is the
// last thing done here.
void CreationHiddenState::OnReady() {
    if (!_isDisposed) {
        _creation->SwitchToState(std::make_unique<CreationReadyToPurchaseState>());
    }
}

// ---- ready to purchase ----

void CreationReadyToPurchaseState::Initialize() {
    CreationController& creation = *_creation;
    const CreationView& view = creation.View();
    GameManager& gameManager = *_gameManager;
    view.MeshHolderHide();
    // Clears the look the hidden state may have given the parts. The purchased state picks one
    // again before it shows the holder.
    view.HideObjects();

    ItemController& zone = creation.ItemBuyUpdate();
    // Subscribed before the zone is opened, so the handler is in place for the first report of a
    // player standing on it.
    zone.PLAYER_ON_ITEM.Add(
        ::Core::Delegate<void(ItemController*)>::Bind<&CreationReadyToPurchaseState::PlayerOnItem>(this));
    PayIn::UpdateGuideTrail(gameManager, view.HudView() != nullptr ? &view.HudView()->transform() : nullptr);
    PayIn::OpenPurchaseZone(gameManager, *_gameView, zone, view.HudView());
    Platform::Log::Info("CREATION READY TO PRUCHASE INITIALIZE");
}

void CreationReadyToPurchaseState::Dispose() {
    _isDisposed = true;
    ItemController& zone = _creation->ItemBuyUpdate();
    zone.PLAYER_ON_ITEM.Remove(
        ::Core::Delegate<void(ItemController*)>::Bind<&CreationReadyToPurchaseState::PlayerOnItem>(this));
    // Takes the zone out of the manager's items; the creation still owns it, and the purchased
    // state can still refer to it.
    _gameManager->RemoveItem(&zone);
    Platform::Log::Info("CREATION READY TO PRUCHASE DISPOSE");
}

// Runs for each report of the player on the zone. One call pays at most one portion, and only the
// call that completes the price goes on to the effects, the pause, the progress and the switch.
void CreationReadyToPurchaseState::PlayerOnItem(ItemController* item) {
    if (_isDisposed || item == nullptr) {
        return;
    }
    CreationController& creation = *_creation;
    CreationView& view = creation.View();
    GameManager& gameManager = *_gameManager;
    Domain::CreationModel& model = creation.Model();
    if (!PayIn::PayPurchasePortion(gameManager, model, *item, PayIn::LabelPosition(view.HudView(), *item))) {
        return;
    }
    view.PlayUnitParticles();
    // While part of the price is left, the call ends here with just the particles of the portion,
    // and the next report goes on paying.
    if (!PayIn::CompletePurchase(gameManager, model, *item)) {
        return;
    }
    view.PlayUnitParticles();
    view.Vibrate();
    if (UI::CameraController* camera = _gameView->CameraController) {
        camera->SetTarget(&creation.Transform());
        camera->ZoomIn(true);
    }
    // The progress starts from the player, or from the zone when there is no player.
    glm::vec3 from = item->Transform().Position();
    if (gameManager.Player != nullptr) {
        from = gameManager.Player->View().transform().Position();
        gameManager.Player->SwitchToState(std::make_unique<PlayerPauseState>());
    }
    gameManager.FireAddGameProgress(from, model.PurchaseProgressReward);
    // Comes last because it disposes this state, which drops the zone handler and removes the zone
    // from the manager.
    creation.SwitchToState(std::make_unique<CreationPurchasedState>());
}

// ---- purchased ----

void CreationPurchasedState::Initialize() {
    CreationController& creation = *_creation;
    const CreationView& view = creation.View();
    GameManager& gameManager = *_gameManager;
    // Needed here as well as in the ready state's Dispose, since a creation loaded as bought comes
    // straight from the initialize state.
    gameManager.RemoveItem(&creation.ItemBuyUpdate());
    SetLabelActive(view, false);
    // The look is chosen before the holder is turned on, so the parts appear in that of the
    // current level.
    view.UpdateObjects(gameManager.Model.LoadLvl());
    view.MeshHolderShow();
    gameManager.LEVEL_CHANGED.Add(
        ::Core::Delegate<void(int)>::Bind<&CreationPurchasedState::OnLevelChanged>(this));
}

void CreationPurchasedState::Dispose() {
    _isDisposed = true;
    _gameManager->LEVEL_CHANGED.Remove(
        ::Core::Delegate<void(int)>::Bind<&CreationPurchasedState::OnLevelChanged>(this));
}

// Unlike the hidden state, this one follows the level without asking whether the area is bought.
void CreationPurchasedState::OnLevelChanged(int lvl) {
    if (!_isDisposed) {
        _creation->View().UpdateObjects(lvl);
    }
}

} // namespace Game::Level
