#pragma once

#include "core/injection/Inject.h"
#include "core/states/State.h"
#include "core/timer/Timer.h"

namespace Game::Level {

class UnitController;

// Base of a customer's states: each one reaches its customer and the tick source.
class UnitState : public ::Core::State {
public:
    void Dispose() override {}

protected:
    // Out of line, where the customer's class is complete.
    UnitState();

    Injection::Inject<UnitController> _unit{this};
    Injection::Inject<::Core::Timer> _timer{this};
};

} // namespace Game::Level
