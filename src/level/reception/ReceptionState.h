#pragma once

#include "core/injection/Inject.h"
#include "core/states/State.h"

namespace Game::Level {

class ReceptionController;

// Base of the reception's states: each one reaches the reception.
class ReceptionState : public ::Core::State {
protected:
    // Out of line, where the reception's class is complete.
    ReceptionState();

    Injection::Inject<ReceptionController> _reception{this};
};

} // namespace Game::Level
