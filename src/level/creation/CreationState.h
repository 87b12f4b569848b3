#pragma once

#include "core/injection/Inject.h"
#include "core/states/State.h"
#include "core/timer/Timer.h"

namespace Game::Level {

class CreationController;

// Base of a creation's states: each one reaches the creation it belongs to and the tick source.
class CreationState : public ::Core::State {
protected:
    // Out of line, where the creation's class is complete.
    CreationState();

    Injection::Inject<CreationController> _creation{this};
    Injection::Inject<::Core::Timer> _timer{this};
};

} // namespace Game::Level
