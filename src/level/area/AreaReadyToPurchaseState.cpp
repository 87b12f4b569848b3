/*
 * Sells an area through its pay-in zone. Initialize unlocks the model, hides the area's floors and
 * walls and opens the zone; each zone event then pays a portion until the purchase completes. The
 * area is then announced and switched to its bought state, while Dispose unhooks the handler and
 * takes the zone out of the game manager.
 */
#include "level/area/AreaReadyToPurchaseState.h"

#include "core/Delegate.h"
#include "game/manager/GameManager.h"
#include "level/area/AreaController.h"
#include "level/area/AreaPurchasedState.h"
#include "level/entity/PayIn.h"
#include "ui/hud/GameView.h"

#include <memory>

namespace Game::Level {

void AreaReadyToPurchaseState::Initialize() {
    AreaController& area = *_area;
    AreaView& view = area.View();
    if (view.NavigationElement() != nullptr) {
        view.NavigationElement()->SetEnabled(true);
    }
    Domain::AreaModel& model = area.Model();
    model.IsLocked = false;
    model.SetChanged();
    view.HideFloors();
    view.HideHidingWalls();
    view.HidePermanentWalls();

    ItemController& zone = area.ItemBuyUpdate();
    // The handler is in place before the zone opens, so no payment event can come too early for
    // it.
    zone.PLAYER_ON_ITEM.Add(
        ::Core::Delegate<void(ItemController*)>::Bind<&AreaReadyToPurchaseState::PlayerOnItem>(this));
    PayIn::OpenPurchaseZone(*_gameManager, *_gameView, zone, view.HudView());
}

void AreaReadyToPurchaseState::Dispose() {
    _isDisposed = true;
    ItemController& zone = _area->ItemBuyUpdate();
    zone.PLAYER_ON_ITEM.Remove(
        ::Core::Delegate<void(ItemController*)>::Bind<&AreaReadyToPurchaseState::PlayerOnItem>(this));
    _gameManager->RemoveItem(&zone);
}

void AreaReadyToPurchaseState::PlayerOnItem(ItemController* item) {
    if (_isDisposed || item == nullptr) {
        return;
    }
    AreaController& area = *_area;
    GameManager& gameManager = *_gameManager;
    Domain::AreaModel& model = area.Model();
    // Either step can end the call early, leaving the area for sale until a later zone event.
    if (!PayIn::PayPurchasePortion(gameManager, model, *item,
                                   PayIn::LabelPosition(area.View().HudView(), *item))) {
        return;
    }
    if (!PayIn::CompletePurchase(gameManager, model, *item)) {
        return;
    }
    // Neighbours already bought drop their walls on this event. The switch comes last because it
    // ends this state.
    gameManager.FireAreaPurchased(&area);
    area.SwitchToState(std::make_unique<AreaPurchasedState>());
}

} // namespace Game::Level
