#pragma once

#include "core/injection/Inject.h"
#include "core/states/State.h"
#include "core/timer/Timer.h"

namespace Game::Level {

class RoomController;

// Base of a room's states: each one reaches the room it belongs to and the tick source.
class RoomState : public ::Core::State {
protected:
    // Out of line, where the room's class is complete.
    RoomState();

    Injection::Inject<RoomController> _room{this};
    Injection::Inject<::Core::Timer> _timer{this};
};

} // namespace Game::Level
