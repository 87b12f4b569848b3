#pragma once

#include "core/injection/Inject.h"
#include "core/states/State.h"
#include "core/timer/Timer.h"

namespace Game::Level {

class AreaController;

// Base of an area's states: each one reaches the area it belongs to and the tick source.
class AreaState : public ::Core::State {
protected:
    // Out of line, where the area's class is complete.
    AreaState();

    Injection::Inject<AreaController> _area{this};
    Injection::Inject<::Core::Timer> _timer{this};
};

} // namespace Game::Level
