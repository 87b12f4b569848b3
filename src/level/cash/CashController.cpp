/*
 * Drives one note by switching its state machine; each journey call enters a new state that
 * replaces the current one. The controller outlives its journeys, and Reuse binds it to another
 * view.
 */
#include "level/cash/CashController.h"

#include "level/cash/CashStates.h"
#include "platform/scene/Transform.h"

#include <memory>

namespace Game::Level {

CashState::CashState() = default;

CashController::CashController(CashView& view, const glm::vec3& startPosition,
                               const Injection::Context& parent)
    : _view(&view), _viewLife(view.LifeToken()), _context(&parent) {
    // The note must be in its own context before any state is entered, since states reach it by
    // injection.
    _context.Install(this, &_injector);
    _injector.Inject(_stateManager);
    // Notes come and go by the dozen; their switches are not worth a log line.
    _stateManager.SetIsSendLogs(false);
    view.transform().SetPosition(startPosition);
    view.HideTrail();
}

void CashController::Reuse(CashView& view, const glm::vec3& startPosition) {
    _view = &view;
    // The token must change with the view, or IsViewAlive would answer for the former one.
    _viewLife = view.LifeToken();
    view.transform().SetPosition(startPosition);
    view.HideTrail();
}

// Unlike the trail calls, this does not test the view, so callers need IsViewAlive to hold.
Platform::Transform& CashController::Transform() const {
    return _view->transform();
}

void CashController::ShowTrail() const {
    if (IsViewAlive()) {
        _view->ShowTrail();
    }
}

void CashController::HideTrail() const {
    if (IsViewAlive()) {
        _view->HideTrail();
    }
}

void CashController::Idle() {
    _stateManager.SwitchToState<CashIdleState>();
}

void CashController::FlyToPile(const glm::vec3& endPosition) {
    _stateManager.SwitchToState(std::make_unique<CashFlyToPileState>(endPosition));
}

void CashController::FlyToRemove(const glm::vec3& endPosition) {
    _stateManager.SwitchToState(std::make_unique<CashFlyToRemoveState>(endPosition));
}

void CashController::FlyToPlayer() {
    _stateManager.SwitchToState(std::make_unique<CashFlyToPlayerState>());
}

// Leaves the view untouched; CashModule gives it back to the pool.
void CashController::Dispose() {
    _stateManager.Dispose();
}

} // namespace Game::Level
