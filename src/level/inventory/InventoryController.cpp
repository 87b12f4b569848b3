/*
 * Drives one carried item by switching its state machine between resting and flying, with a fresh
 * state built for each switch.
 */
#include "level/inventory/InventoryController.h"

#include "level/inventory/InventoryStates.h"

namespace Game::Level {

InventoryState::InventoryState() = default;

InventoryController::InventoryController(InventoryView& view, Domain::InventoryType type,
                                         const Injection::Context& parent)
    : _type(type), _view(&view), _viewLife(view.LifeToken()), _context(&parent) {
    // States find their item through this context, so it is installed before any state can be
    // entered.
    _context.Install(this, &_injector);
    _injector.Inject(_stateManager);
    // Rolls come and go all the time; their switches are not worth a log line.
    _stateManager.SetIsSendLogs(false);
}

void InventoryController::Reuse(InventoryView& view, Domain::InventoryType type) {
    _type = type;
    _view = &view;
    // Renewed together with the view, or IsViewAlive would still answer for the previous one.
    _viewLife = view.LifeToken();
}

void InventoryController::Idle() {
    _stateManager.SwitchToState(std::make_unique<InventoryIdleState>());
}

void InventoryController::Fly(const glm::vec3& endPosition, float flyTime) {
    // A flyTime of 0 or less puts the item at endPosition on the first tick.
    _stateManager.SwitchToState(std::make_unique<InventoryFlyState>(endPosition, flyTime));
}

void InventoryController::Dispose() {
    _stateManager.Dispose();
}

} // namespace Game::Level
