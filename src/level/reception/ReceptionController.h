#pragma once

#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "core/states/StateManager.h"
#include "domain/ReceptionModel.h"
#include "level/entity/EntityController.h"
#include "level/item/BoundItemView.h"
#include "level/item/ItemController.h"
#include "level/item/ItemReceptionController.h"
#include "level/reception/LineController.h"
#include "level/reception/ReceptionState.h"
#include "level/reception/ReceptionView.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace Game::Level {

class RoomController;
class UnitController;

// The reception of the hotel: its model, its view, its desk spots, its cash pile's spot, its
// upgrade zone and its line. It is bought from the start and has one state. It works in a child
// of the context it is given, in which it is installed itself.
class ReceptionController final : public EntityController {
public:
    // What each desk spot is doing, in desk order; written by the reception module.
    struct Desk {
        ItemReceptionController* spot = nullptr;
        // In service: a customer can be served there.
        bool inService = false;
        // The room reserved for the desk's next customer.
        RoomController* room = nullptr;
        UnitController* receptionist = nullptr;
    };

    // The context must hold the game manager and the configuration. Enters its state.
    ReceptionController(ReceptionView& view, const Injection::Context& parent);

    Domain::ReceptionModel& Model() const { return *_model; }
    ReceptionView& View() const { return *_view; }
    Platform::Transform& Transform() const override { return _view->transform(); }
    // The desk spots, in desk order.
    const std::vector<std::unique_ptr<ItemReceptionController>>& Items() const { return _items; }
    ItemController& ItemBuyUpdate() const { return *_itemBuyUpdate; }
    ItemController* ItemCashPile() const { return _itemCashPile.get(); }
    std::vector<Desk>& Desks() { return _desks; }
    const std::vector<Desk>& Desks() const { return _desks; }
    LineController& Line() { return _line; }
    const LineController& Line() const { return _line; }

    void SwitchToState(std::unique_ptr<ReceptionState> state);
    // What the player sees of the reception, for the state dump:
    //   { "label": { "active", "face", "info", "price" },
    //     "desks": [{ "inService", "room", "duration", "receptionist" }], "line": [occupied per place],
    //     "notes" }
    // where a desk's room is the reserved room's id (null for none), and notes counts the cash
    // notes on (or flying onto) the reception's pile.
    nlohmann::ordered_json DumpView() const;
    ReceptionState* CurrentState() const { return _stateManager.Current(); }

    // Ends the state and unbinds the label from the model.
    void Dispose();

private:
    ReceptionView* _view;
    Injection::Context _context;
    Injection::Injector _injector{_context};
    ::Core::StateManager<ReceptionState> _stateManager;
    std::unique_ptr<Domain::ReceptionModel> _model;
    std::vector<std::unique_ptr<ItemReceptionController>> _items;
    std::unique_ptr<ItemController> _itemBuyUpdate;
    std::unique_ptr<ItemController> _itemCashPile;
    std::optional<BoundItemView<ItemView>> _zoneView;
    LineController _line;
    std::vector<Desk> _desks;
};

} // namespace Game::Level
