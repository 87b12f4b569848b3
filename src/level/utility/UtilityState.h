#pragma once

#include "core/injection/Inject.h"
#include "core/states/State.h"

namespace Game {
class GameManager;
}

namespace Game::Level {

class UtilityController;

// Base of the supply room's states: each one reaches the supply room and the game manager.
class UtilityState : public ::Core::State {
protected:
    // Out of line, where the supply room's class is complete.
    UtilityState();

    Injection::Inject<UtilityController> _utility{this};
    Injection::Inject<GameManager> _gameManager{this};
};

} // namespace Game::Level
