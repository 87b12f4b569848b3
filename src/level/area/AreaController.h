#pragma once

#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "core/states/StateManager.h"
#include "domain/AreaModel.h"
#include "level/area/AreaState.h"
#include "level/area/AreaView.h"
#include "level/item/ItemController.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace Game {
class GameManager;
}

namespace Game::Level {

// A numbered area of the hotel floor: its model, its view, its pay-in zone and the state machine
// that takes it from waiting for its hotel level to bought. It works in a child of the context
// it is given, in which it is installed itself, so its states reach it by injection.
class AreaController {
public:
    // The context must hold the game manager and the configuration. No state is entered here:
    // the entity module starts every area once all of them exist.
    AreaController(AreaView& view, const Injection::Context& parent);
    AreaController(const AreaController&) = delete;
    AreaController& operator=(const AreaController&) = delete;

    Domain::AreaModel& Model() const { return *_model; }
    AreaView& View() const { return *_view; }
    ItemController& ItemBuyUpdate() const { return *_itemBuyUpdate; }
    // The area's number in its hotel.
    int Number() const { return _view->Config().Number; }

    // Hands the state to the machine, which injects it, ends the old state and starts this one.
    void SwitchToState(std::unique_ptr<AreaState> state);
    // The current state, or null before the first switch.
    AreaState* CurrentState() const { return _stateManager.Current(); }

    static bool IsPurchasable(int lvl, int targetLvl) { return lvl >= targetLvl; }

    // What the player sees of the area, for the state dump (AreaDumpView).
    nlohmann::ordered_json DumpView() const;

    // Ends the current state and unbinds the label and the zone's view from the area's models.
    void Dispose();

private:
    AreaView* _view;
    Injection::Context _context;
    Injection::Injector _injector{_context};
    ::Core::StateManager<AreaState> _stateManager;
    std::unique_ptr<Domain::AreaModel> _model;
    std::unique_ptr<ItemController> _itemBuyUpdate;
};

} // namespace Game::Level
