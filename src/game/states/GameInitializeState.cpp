/*
 * Installs the configuration before switching, so the next state begins with the record already in
 * the context.
 */
#include "game/states/GameInitializeState.h"

#include "game/states/GameLoadLevelState.h"

namespace Game::States {

void GameInitializeState::Initialize() {
    _config = Config::GameConfig::Load();
    _context->Install(_config.get());
    _context->ApplyInstall();
    _gameStateManager->SwitchToState(std::make_unique<GameLoadLevelState>());
}

} // namespace Game::States
