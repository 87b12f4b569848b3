#pragma once

#include "core/states/StateManager.h"
#include "game/states/GameState.h"

namespace Game::States {

// The top-level state machine: initialize, load a hotel, play it.
class GameStateManager final : public ::Core::StateManager<GameState> {};

} // namespace Game::States
