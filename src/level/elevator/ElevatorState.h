#pragma once

#include "core/injection/Inject.h"
#include "core/states/State.h"
#include "core/timer/Timer.h"

namespace Game::Level {

class ElevatorController;

// Base of the elevator's states: each one reaches its elevator and the tick source.
class ElevatorState : public ::Core::State {
protected:
    // Out of line, where the elevator's class is complete.
    ElevatorState();

    Injection::Inject<ElevatorController> _elevator{this};
    Injection::Inject<::Core::Timer> _timer{this};
};

} // namespace Game::Level
