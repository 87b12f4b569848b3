#include "level/player/PlayerController.h"

#include "config/GameConfig.h"
#include "core/TypeName.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <string>
#include <string_view>

namespace Game::Level {

namespace {

// "Game::Level::PlayerIdleState" reads as "PlayerIdleState". The name is read in place, so a
// switch composes no string; only a state class with no plain name is demangled.
void ShowStateName(PlayerView& view, const PlayerState& state) {
    const std::string_view name = ::Core::ShortTypeName(typeid(state));
    if (!name.empty()) {
        view.SetCurrentState(name);
        return;
    }
    const std::string full = ::Core::TypeName(typeid(state));
    const std::size_t colon = full.rfind("::");
    view.SetCurrentState(colon == std::string::npos ? std::string_view(full)
                                                    : std::string_view(full).substr(colon + 2));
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
        ShowStateName(*_view, *current);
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
