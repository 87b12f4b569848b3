/*
 * Runs an area once it is bought. Initialize switches off the marker and label, pairs each hiding
 * wall with the neighbour behind it, and shows the looks of the current hotel level. After that
 * two game events drive it: a level change updates the looks, and a neighbour's purchase removes
 * the wall toward it. Dispose takes back both subscriptions.
 */
#include "level/area/AreaPurchasedState.h"

#include "core/Delegate.h"
#include "game/manager/GameManager.h"
#include "level/area/AreaController.h"
#include "level/area/HotelWallView.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace Game::Level {

void AreaPurchasedState::Initialize() {
    AreaController& area = *_area;
    AreaView& view = area.View();
    GameManager& gameManager = *_gameManager;
    if (view.NavigationElement() != nullptr) {
        view.NavigationElement()->SetEnabled(false);
    }

    for (HotelWallView* wall : view.HidingWallsViews()) {
        // The hotel rules refuse walls toward missing areas and repeated neighbours; should one
        // slip through, the wall simply stays.
        AreaController* neighbour = gameManager.FindArea(wall->HideOnArea());
        if (neighbour == nullptr) {
            continue;
        }
        if (!_wallAreaMap.TryAdd(neighbour, wall)) {
            Platform::Log::Error("Area " + std::to_string(area.Number()) + " has two walls toward area " +
                                 std::to_string(neighbour->Number()) + "; " + wall->gameObject().Path() +
                                 " stays");
            continue;
        }
        // A neighbour bought earlier does not announce itself again, so its wall goes now. The
        // pair must already be in the map, where OnAreaPurchased looks it up. If area 1 is bought
        // before area 2, area 1 drops its wall on the event and area 2 drops its own here.
        if (neighbour->Model().IsPurchased) {
            OnAreaPurchased(neighbour);
        }
    }

    if (view.HudView() != nullptr) {
        view.HudView()->gameObject().SetActive(false);
    }
    // The event reports only later changes, so the first look is set by hand.
    UpdateLooks(gameManager.Model.LoadLvl());

    gameManager.LEVEL_CHANGED.Add(::Core::Delegate<void(int)>::Bind<&AreaPurchasedState::UpdateLooks>(this));
    gameManager.AREA_PURCHASED.Add(
        ::Core::Delegate<void(AreaController*)>::Bind<&AreaPurchasedState::OnAreaPurchased>(this));
}

void AreaPurchasedState::Dispose() {
    // Both handlers test this flag, so a call that still reached them after this point would
    // change nothing.
    _isDisposed = true;
    GameManager& gameManager = *_gameManager;
    gameManager.LEVEL_CHANGED.Remove(
        ::Core::Delegate<void(int)>::Bind<&AreaPurchasedState::UpdateLooks>(this));
    gameManager.AREA_PURCHASED.Remove(
        ::Core::Delegate<void(AreaController*)>::Bind<&AreaPurchasedState::OnAreaPurchased>(this));
}

void AreaPurchasedState::UpdateLooks(int lvl) {
    if (_isDisposed) {
        return;
    }
    const AreaView& view = _area->View();
    view.UpdateFloors(lvl);
    view.UpdateHidingWalls(lvl);
    view.UpdatePermanentWalls(lvl);
}

void AreaPurchasedState::OnAreaPurchased(AreaController* area) {
    if (_isDisposed || area == nullptr) {
        return;
    }
    // The event can carry an area that is no neighbour; it has no entry and is ignored.
    if (HotelWallView* const* wall = _wallAreaMap.TryGetValue(area)) {
        (*wall)->gameObject().SetActive(false);
    }
}

} // namespace Game::Level
