#pragma once

#include "core/injection/Inject.h"
#include "core/states/State.h"
#include "core/timer/Timer.h"
#include "game/manager/GameManager.h"
#include "ui/hud/GameView.h"

namespace Game::Level {

class LoaderController;

// Base of a loader's states: each one reaches its loader, the tick source, the game manager and
// the game view (for the camera).
class LoaderState : public ::Core::State {
protected:
    // Out of line, where the loader's class is complete.
    LoaderState();

    Injection::Inject<LoaderController> _loader{this};
    Injection::Inject<::Core::Timer> _timer{this};
    Injection::Inject<GameManager> _gameManager{this};
    Injection::Inject<UI::GameView> _gameView{this};
};

} // namespace Game::Level
