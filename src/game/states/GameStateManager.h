#pragma once

#include "core/states/StateManager.h"
#include "game/states/GameState.h"

#include <exception>
#include <memory>
#include <string>
#include <typeinfo>

namespace Game::States {

// The top-level state machine: initialize, load a hotel, play it.
//
// A state that cannot start (its injection or its Initialize throws) stops the game with a
// content problem instead of leaving it halfway: the problem is logged and reported on the
// content channel, naming where the machine runs and the state, what the state had built is
// taken down again (Dispose), and the switch returns. A state may be disposed twice this way.
class GameStateManager final : public ::Core::StateManager<GameState> {
    using Base = ::Core::StateManager<GameState>;

public:
    // Where the machine runs, as messages name it: "scenes/Start.json: Game".
    void SetSource(std::string source) { _source = std::move(source); }

    template <class S>
    void SwitchToState() {
        GameState* before = Current();
        try {
            Base::SwitchToState<S>();
        } catch (...) {
            Failed(typeid(S), before, std::current_exception());
        }
    }

    void SwitchToState(std::unique_ptr<GameState> state);

private:
    void Failed(const std::type_info& state, const GameState* before, const std::exception_ptr& error);

    std::string _source;
};

} // namespace Game::States
