#pragma once

#include "core/injection/Inject.h"
#include "core/states/State.h"

namespace Game::Level {

class InventoryController;

// Base of a carried item's states: each one reaches the item it belongs to.
class InventoryState : public ::Core::State {
protected:
    // Out of line, where the item's class is complete.
    InventoryState();

    Injection::Inject<InventoryController> _inventory{this};
};

} // namespace Game::Level
