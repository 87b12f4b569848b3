/*
 * Holds an area shut until the hotel level reaches its target, then hands over to
 * AreaReadyToPurchaseState. Initialize hides the area, tests the level at once and subscribes only
 * if that test left this state in place. Later level changes, and the purchase of the area before
 * it, lead back to CheckLevel, while steps on the zone go to PayIn. Dispose sets _isDisposed,
 * which each handler tests first.
 */
#include "level/area/AreaWaitForLevelState.h"

#include "core/Delegate.h"
#include "game/manager/GameManager.h"
#include "level/area/AreaController.h"
#include "level/area/AreaReadyToPurchaseState.h"
#include "level/entity/PayIn.h"

#include <memory>

namespace Game::Level {

namespace {
// From this area number on, an area also waits for the area before it.
constexpr int FirstAreaWithPrevious = 3;
} // namespace

void AreaWaitForLevelState::Initialize() {
    AreaController& area = *_area;
    AreaView& view = area.View();
    GameManager& gameManager = *_gameManager;

    if (view.NavigationElement() != nullptr) {
        view.NavigationElement()->SetEnabled(false);
    }
    const int number = area.Number();
    if (number >= FirstAreaWithPrevious) {
        // Area 5 looks up area 4; areas 1 and 2 leave _prevArea null, and OnAreaPurchased then
        // ignores every purchase.
        _prevArea = gameManager.FindArea(number - 1);
    }

    view.HideFloors();
    view.HideHidingWalls();
    view.HidePermanentWalls();

    // Tests the stored level before subscribing: an area whose level was reached earlier would
    // otherwise wait for the next change.
    CheckLevel(gameManager.Model.LoadLvl());
    if (_isDisposed) {
        return; // the level was reached already, and the zone is for sale
    }

    ItemController& zone = area.ItemBuyUpdate();
    PayIn::OpenLockedZone(gameManager, area.Model(), zone, view.HudView());
    zone.PLAYER_ON_ITEM.Add(
        ::Core::Delegate<void(ItemController*)>::Bind<&AreaWaitForLevelState::PlayerOnItem>(this));
    gameManager.LEVEL_CHANGED.Add(
        ::Core::Delegate<void(int)>::Bind<&AreaWaitForLevelState::CheckLevel>(this));
    gameManager.AREA_PURCHASED.Add(
        ::Core::Delegate<void(AreaController*)>::Bind<&AreaWaitForLevelState::OnAreaPurchased>(this));
}

// Can run from inside Initialize, when its own CheckLevel switches the state; the removals below
// then meet handlers that were not added yet.
void AreaWaitForLevelState::Dispose() {
    _isDisposed = true;
    AreaController& area = *_area;
    GameManager& gameManager = *_gameManager;
    ItemController& zone = area.ItemBuyUpdate();
    gameManager.RemoveItem(&zone);
    zone.PLAYER_ON_ITEM.Remove(
        ::Core::Delegate<void(ItemController*)>::Bind<&AreaWaitForLevelState::PlayerOnItem>(this));
    gameManager.LEVEL_CHANGED.Remove(
        ::Core::Delegate<void(int)>::Bind<&AreaWaitForLevelState::CheckLevel>(this));
    gameManager.AREA_PURCHASED.Remove(
        ::Core::Delegate<void(AreaController*)>::Bind<&AreaWaitForLevelState::OnAreaPurchased>(this));
}

void AreaWaitForLevelState::CheckLevel(int lvl) {
    // A raise under way still calls a state that was left during it.
    if (_isDisposed) {
        return;
    }
    AreaController& area = *_area;
    if (AreaController::IsPurchasable(lvl, area.Model().TargetPurchaseValue)) {
        area.SwitchToState(std::make_unique<AreaReadyToPurchaseState>());
    }
}

void AreaWaitForLevelState::OnAreaPurchased(AreaController* area) {
    if (_isDisposed || _prevArea == nullptr || area == nullptr || area->Number() != _prevArea->Number()) {
        return;
    }
    // The event carries an area and no level, so the level is loaded afresh.
    CheckLevel(_gameManager->Model.LoadLvl());
}

void AreaWaitForLevelState::PlayerOnItem(ItemController* item) {
    if (_isDisposed || item == nullptr) {
        return;
    }
    PayIn::LockedStep(*_gameManager, _area->Model(), *item);
}

} // namespace Game::Level
