#pragma once

#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "core/states/StateManager.h"
#include "domain/ElevatorModel.h"
#include "level/elevator/ElevatorState.h"
#include "level/elevator/ElevatorView.h"
#include "level/item/ItemController.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace Game::Level {

class AreaController;

// The elevator to the next hotel: for sale once the hotel reaches its last level, and once
// bought the spot inside opens the hotel choice. It works in a child of the context it is
// given, in which it is installed itself, so its states reach it by injection.
class ElevatorController {
public:
    // The context must hold the game manager, the configuration and the level view. Enters its
    // initialize state, which picks the real one.
    ElevatorController(ElevatorView& view, const Injection::Context& parent);
    ElevatorController(const ElevatorController&) = delete;
    ElevatorController& operator=(const ElevatorController&) = delete;

    ElevatorView& View() const { return *_view; }
    Domain::ElevatorModel& Model() const { return *_model; }
    // The spot inside that opens the hotel choice; null when the view has none.
    ItemController* ShowHudItem() const { return _showHudItem.get(); }
    ItemController& BuyUpdateItem() const { return *_buyUpdateItem; }

    // Not set by the game; kept for callers that attach the elevator to an area.
    AreaController* Area = nullptr;

    void SwitchToState(std::unique_ptr<ElevatorState> state);
    ElevatorState* CurrentState() const { return _stateManager.Current(); }

    static bool IsPurchasable(int lvl, int targetLvl) { return lvl >= targetLvl; }

    // The doors and what the player sees, for the state dump.
    nlohmann::ordered_json DumpView() const;

    void Dispose();

private:
    ElevatorView* _view;
    Injection::Context _context;
    Injection::Injector _injector{_context};
    ::Core::StateManager<ElevatorState> _stateManager;
    std::unique_ptr<Domain::ElevatorModel> _model;
    std::unique_ptr<ItemController> _showHudItem;
    std::unique_ptr<ItemController> _buyUpdateItem;
};

} // namespace Game::Level
