#pragma once

#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "core/states/StateManager.h"
#include "level/player/PlayerState.h"
#include "level/player/PlayerView.h"

#include <memory>

namespace Game::Level {

// The character the user steers: its view and its state machine. It works in a child of the
// context it is given, in which it is installed itself, so its states reach it by injection.
class PlayerController {
public:
    PlayerController(PlayerView& view, const Injection::Context& context);
    virtual ~PlayerController() = default;
    PlayerController(const PlayerController&) = delete;
    PlayerController& operator=(const PlayerController&) = delete;

    PlayerView& View() const { return *_view; }

    // Leaves the current state for the given one.
    void SwitchToState(std::unique_ptr<PlayerState> state);
    // The current state, or null before the first switch.
    PlayerState* CurrentState() const { return _stateManager.Current(); }

    // Ends the current state and destroys the player's scene object.
    void Dispose();

private:
    PlayerView* _view;
    Injection::Context _context;
    Injection::Injector _injector{_context};
    Core::StateManager<PlayerState> _stateManager;
};

} // namespace Game::Level
