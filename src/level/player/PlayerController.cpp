#include "level/player/PlayerController.h"

#include "config/GameConfig.h"
#include "core/TypeName.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <string>
#include <string_view>

namespace Game::Level {

namespace {

// "Game::Level::PlayerIdleState" reads as "PlayerIdleState".
std::string ShortTypeName(const PlayerState& state) {
    const std::string name = ::Core::TypeName(typeid(state));
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

} // namespace

PlayerController::PlayerController(PlayerView& view, const Injection::Context& context)
    : Model(context.Get<Config::GameConfig>().PlayerWalkSpeed,
            context.Get<Config::GameConfig>().PlayerRotationSpeed),
      _view(&view), _context(&context) {
    _context.Install(this, &_injector);
    _injector.Inject(_stateManager);
}

void PlayerController::SwitchToState(std::unique_ptr<PlayerState> state) {
    _stateManager.SwitchToState(std::move(state));
    // Entering a state may have switched on at once (idle onto a spot): name the one that stayed.
    if (const PlayerState* current = _stateManager.Current()) {
        _view->SetCurrentState(ShortTypeName(*current));
    }
}

glm::vec3 PlayerController::GetInventoryPosition(int index) const {
    const Platform::Transform* holder = _view->InventoryHolder();
    const glm::vec3 base = holder != nullptr ? holder->Position() : _view->Position();
    return base + glm::vec3(0.0f, _inventoryHeight * static_cast<float>(index), 0.0f);
}

void PlayerController::Dispose() {
    _stateManager.Dispose();
    Platform::GameObject::Destroy(_view->gameObject());
}

} // namespace Game::Level
