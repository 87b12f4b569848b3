#pragma once

#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "core/listeners/OneListener.h"
#include "core/states/StateManager.h"
#include "domain/InventoryType.h"
#include "level/inventory/InventoryState.h"
#include "level/inventory/InventoryView.h"

#include <glm/vec3.hpp>

#include <memory>

namespace Game::Level {

// One carried item, a roll of toilet paper: resting on a carrier or flying to a point, after
// which it announces its arrival. It works in a child of the context it is given, in which it is
// installed itself, so its states reach it by injection. The view comes from the utility
// module's pool and goes back there when the item is removed; a new item is in no state and
// stays where it is put.
class InventoryController {
public:
    // Raised with the item on every tick of a flight that has arrived.
    ::Core::OneListener<InventoryController*> ON_FLY_END;
    // Raised with the item when it is to be taken out of the game.
    ::Core::OneListener<InventoryController*> ON_REMOVE;

    InventoryController(InventoryView& view, Domain::InventoryType type, const Injection::Context& parent);
    InventoryController(const InventoryController&) = delete;
    InventoryController& operator=(const InventoryController&) = delete;

    // Takes a roll that was removed (disposed, its listeners removed) for a new one with another
    // view; the context, the injector and the state machine are kept. No state is entered.
    void Reuse(InventoryView& view, Domain::InventoryType type);

    Domain::InventoryType Type() const { return _type; }
    InventoryView& View() const { return *_view; }
    // False once the view has gone with its scene (the game closing during play).
    bool IsViewAlive() const { return !_viewLife.expired(); }

    void Idle();
    // Flies from where the item is now; replaces any earlier state, a flight under way too.
    void Fly(const glm::vec3& endPosition, float flyTime);
    void FireFlyEnd() { ON_FLY_END.Invoke(this); }
    void FireRemove() { ON_REMOVE.Invoke(this); }

    // The current state, or null before the first Idle or Fly.
    InventoryState* CurrentState() const { return _stateManager.Current(); }

    // Ends the current state, and with it a flight.
    void Dispose();

private:
    Domain::InventoryType _type;
    InventoryView* _view;
    std::weak_ptr<const void> _viewLife;
    Injection::Context _context;
    Injection::Injector _injector{_context};
    ::Core::StateManager<InventoryState> _stateManager;
};

} // namespace Game::Level
