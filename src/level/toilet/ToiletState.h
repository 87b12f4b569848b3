#pragma once

#include "core/injection/Inject.h"
#include "core/states/State.h"
#include "core/timer/Timer.h"

namespace Game {
class GameManager;
}

namespace Game::Level {

class ToiletController;

// Base of a toilet block's states: each one reaches the block it belongs to, the tick source and
// the game manager.
class ToiletState : public ::Core::State {
protected:
    // Out of line, where the block's class is complete.
    ToiletState();

    Injection::Inject<ToiletController> _toilet{this};
    Injection::Inject<::Core::Timer> _timer{this};
    Injection::Inject<GameManager> _gameManager{this};
};

} // namespace Game::Level
