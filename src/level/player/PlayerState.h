#pragma once

#include "core/injection/Inject.h"
#include "core/states/State.h"

namespace Game::Level {

class PlayerController;

// Base of the player's states: each one reaches the player it belongs to.
class PlayerState : public Core::State {
protected:
    Injection::Inject<PlayerController> _player{this};
};

} // namespace Game::Level
