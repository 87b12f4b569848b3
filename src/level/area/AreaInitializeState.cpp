/*
 * Chooses the state an area starts in from its model and the hotel level, then hands over to it at
 * once.
 */
#include "level/area/AreaInitializeState.h"

#include "game/manager/GameManager.h"
#include "level/area/AreaController.h"
#include "level/area/AreaPurchasedState.h"
#include "level/area/AreaReadyToPurchaseState.h"
#include "level/area/AreaWaitForLevelState.h"

#include <memory>

namespace Game::Level {

void AreaInitializeState::Initialize() {
    AreaController& area = *_area;
    const Domain::AreaModel& model = area.Model();
    // The bought flag is tested first, so a bought area stays bought at any level. Otherwise a
    // target of 3 waits at level 2 and is for sale from level 3 on.
    if (model.IsPurchased) {
        area.SwitchToState(std::make_unique<AreaPurchasedState>());
    } else if (AreaController::IsPurchasable(_gameManager->Model.LoadLvl(), model.TargetPurchaseValue)) {
        area.SwitchToState(std::make_unique<AreaReadyToPurchaseState>());
    } else {
        area.SwitchToState(std::make_unique<AreaWaitForLevelState>());
    }
}

} // namespace Game::Level
