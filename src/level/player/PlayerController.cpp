#include "level/player/PlayerController.h"

#include "platform/scene/GameObject.h"

namespace Game::Level {

PlayerController::PlayerController(PlayerView& view, const Injection::Context& context)
    : _view(&view), _context(&context) {
    _context.Install(this, &_injector);
    _injector.Inject(_stateManager);
}

void PlayerController::SwitchToState(std::unique_ptr<PlayerState> state) {
    _stateManager.SwitchToState(std::move(state));
}

void PlayerController::Dispose() {
    _stateManager.Dispose();
    Platform::GameObject::Destroy(_view->gameObject());
}

} // namespace Game::Level
