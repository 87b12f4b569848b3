#pragma once

#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "core/listeners/OneListener.h"
#include "core/states/StateManager.h"
#include "domain/UnitModel.h"
#include "level/unit/UnitState.h"
#include "level/unit/UnitView.h"

#include <memory>

namespace Game::Level {

// A customer walking through the hotel, driven by its own state machine; receptionists are the
// same controller held in one pose. It works in a child of the context it is given, in which it
// is installed itself, so its states reach it by injection. It has no state until the caller
// switches one in.
class UnitController {
public:
    // Raised when the customer has reached the remove point.
    ::Core::OneListener<UnitController*> ON_REMOVE;
    // Raised when the customer leaves the reception line for its room.
    ::Core::OneListener<UnitController*> ON_REMOVE_FROM_LINE;

    // The number of the area whose toilet the customer will use: the room's area once one is
    // given, -1 once it walks out.
    int Area = 0;

    // `index` is the pool the view came from; the context must hold the configuration.
    UnitController(UnitView& view, int index, const Injection::Context& parent);
    // A customer made ahead, at the load, without a view yet: it is first used through Reuse.
    explicit UnitController(const Injection::Context& parent);
    UnitController(const UnitController&) = delete;
    UnitController& operator=(const UnitController&) = delete;

    // Takes a customer whose walk ended (disposed, its listeners removed) for a new one with
    // another view: as a fresh controller would start, with the context, the injector and the
    // state machine kept. No state is entered.
    void Reuse(UnitView& view, int index);

    UnitView& View() const { return *_view; }
    // False once the view has gone with its scene (the game closing with the hotel loaded).
    bool IsViewAlive() const { return !_viewLife.expired(); }
    Domain::UnitModel& Model() const { return *_model; }

    void SwitchToState(std::unique_ptr<UnitState> state);
    UnitState* CurrentState() const { return _stateManager.Current(); }

    void FireUnitRemove() { ON_REMOVE.Invoke(this); }
    void FireUnitRemoveFromLine() { ON_REMOVE_FROM_LINE.Invoke(this); }

    // Ends the current state.
    void Dispose();

private:
    UnitView* _view;
    std::weak_ptr<const void> _viewLife;
    Injection::Context _context;
    Injection::Injector _injector{_context};
    ::Core::StateManager<UnitState> _stateManager;
    std::unique_ptr<Domain::UnitModel> _model;
};

} // namespace Game::Level
