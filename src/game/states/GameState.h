#pragma once

#include "core/states/State.h"

namespace Game::States {

// Base of the top-level states of the game.
class GameState : public ::Core::State {};

} // namespace Game::States
