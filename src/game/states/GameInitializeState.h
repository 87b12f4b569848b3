#pragma once

#include "config/GameConfig.h"
#include "core/injection/Context.h"
#include "core/injection/Inject.h"
#include "game/states/GameState.h"
#include "game/states/GameStateManager.h"

#include <memory>

namespace Game::States {

// Loads the configuration record, makes it available to everything installed, and goes on to
// load the saved hotel.
class GameInitializeState : public GameState {
public:
    void Initialize() override;
    void Dispose() override {}

private:
    Injection::Inject<GameStateManager> _gameStateManager{this};
    Injection::Inject<Injection::Context> _context{this};
    // The context does not own what it holds; the record stays alive with this state.
    std::shared_ptr<const Config::GameConfig> _config;
};

} // namespace Game::States
