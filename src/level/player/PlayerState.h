#pragma once

#include "core/injection/Inject.h"
#include "core/states/State.h"

namespace Game::UI {
class GameView;
}

namespace Game {
class GameManager;
}

namespace Game::Level {

class PlayerController;

// Base of the player's states: each one reaches the player it belongs to.
class PlayerState : public ::Core::State {
protected:
    // Out of line, where the player's class is complete.
    PlayerState();

    // Whether the on-screen stick is held this frame.
    static bool IsJoystickTouched(const UI::GameView& gameView);
    // How many items the player carries: the saved list of carried kinds.
    static int CarriedCount(const GameManager& gameManager);

    Injection::Inject<PlayerController> _player{this};
};

} // namespace Game::Level
