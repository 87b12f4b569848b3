#pragma once

#include "core/injection/Inject.h"
#include "core/states/State.h"

namespace Game::Level {

class CashController;

// Base of a cash note's states: each one reaches the note it moves.
class CashState : public ::Core::State {
protected:
    // Out of line, where the note's class is complete.
    CashState();

    Injection::Inject<CashController> _cash{this};
};

} // namespace Game::Level
