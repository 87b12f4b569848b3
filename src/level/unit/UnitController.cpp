/*
 * Ties a customer's view, speeds and state machine together in a child context of its own. The
 * controller installs itself there before the state manager is injected, and later states are
 * switched in through that manager. A customer made without a view must go through Reuse before
 * its view is used.
 */
#include "level/unit/UnitController.h"

#include "config/GameConfig.h"
#include "platform/nav/NavMeshAgent.h"

namespace Game::Level {

UnitState::UnitState() = default;

UnitController::UnitController(UnitView& view, int index, const Injection::Context& parent)
    : _view(&view), _viewLife(view.LifeToken()), _context(&parent) {
    view.Index = index;
    _context.Install(this, &_injector);
    _injector.Inject(_stateManager);
    const Config::GameConfig& config = parent.Get<Config::GameConfig>();
    _model = std::make_unique<Domain::UnitModel>(config.CustomerWalkSpeed, config.PlayerRotationSpeed);
    if (Platform::NavMeshAgent* agent = view.NavMeshAgent()) {
        agent->Speed = _model->WalkSpeed;
    }
}

// Until Reuse, the view is null and its life token empty, so IsViewAlive returns false.
UnitController::UnitController(const Injection::Context& parent) : _view(nullptr), _context(&parent) {
    _context.Install(this, &_injector);
    _injector.Inject(_stateManager);
    const Config::GameConfig& config = parent.Get<Config::GameConfig>();
    _model = std::make_unique<Domain::UnitModel>(config.CustomerWalkSpeed, config.PlayerRotationSpeed);
    // The reception listens to each of these once a customer walks.
    ON_REMOVE.Reserve(2);
    ON_REMOVE_FROM_LINE.Reserve(2);
}

void UnitController::Reuse(UnitView& view, int index) {
    _view = &view;
    _viewLife = view.LifeToken();
    view.Index = index;
    // The walk out left this at -1, so it goes back to the starting value.
    Area = 0;
    const Config::GameConfig& config = _context.Get<Config::GameConfig>();
    // The model is kept, so its speeds are written again from the configuration.
    _model->WalkSpeed = config.CustomerWalkSpeed;
    _model->RotateSpeed = config.PlayerRotationSpeed;
    if (Platform::NavMeshAgent* agent = view.NavMeshAgent()) {
        agent->Speed = _model->WalkSpeed;
    }
}

void UnitController::SwitchToState(std::unique_ptr<UnitState> state) {
    _stateManager.SwitchToState(std::move(state));
}

void UnitController::Dispose() {
    _stateManager.Dispose();
}

} // namespace Game::Level
