#pragma once

#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "core/states/StateManager.h"
#include "domain/RoomModel.h"
#include "level/entity/EntityController.h"
#include "level/item/BoundItemView.h"
#include "level/item/ItemController.h"
#include "level/item/ItemRoomController.h"
#include "level/item/ItemView.h"
#include "level/room/RoomState.h"
#include "level/room/RoomView.h"
#include "platform/scene/Transform.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace Game {
class RoomList;
}

namespace Game::Level {

// Whether a room may be given to a customer. It reads and is set like a bool; while the room is
// on a room list (the game manager's), every change is told to the list.
class RoomAvailability {
public:
    RoomAvailability() = default;
    RoomAvailability(const RoomAvailability&) = delete;
    RoomAvailability& operator=(const RoomAvailability&) = delete;

    RoomAvailability& operator=(bool available);
    operator bool() const { return _available; }

private:
    friend class ::Game::RoomList;
    void Attach(::Game::RoomList* list, std::size_t index);

    bool _available = false;
    ::Game::RoomList* _list = nullptr;
    std::size_t _index = 0;
};

// A room that takes one guest at a time: its model, its view, its cleaning spots, its cash pile's
// spot, its pay-in zone and the state machine that takes it from hidden through bought to used
// and clean again. It works in a child of the context it is given, in which it is installed
// itself, so its states reach it by injection.
class RoomController final : public EntityController {
public:
    // False until the room is available; set false again when the reception reserves it.
    RoomAvailability IsAvailable;

    // The context must hold the game manager and the configuration. No state is entered here:
    // the entity module starts every room once all of them exist.
    RoomController(RoomView& view, const Injection::Context& parent);

    Domain::RoomModel& Model() const { return *_model; }
    RoomView& View() const { return *_view; }
    Platform::Transform& Transform() const override { return _view->transform(); }
    // The cleaning spots, in the order of the view's.
    const std::vector<std::unique_ptr<ItemRoomController>>& Items() const { return _items; }
    ItemController& ItemBuyUpdate() const { return *_itemBuyUpdate; }
    // The spot of the cash pile; null when the view has none.
    ItemController* ItemCashPile() const { return _itemCashPile.get(); }

    // Hands the state to the machine, which injects it, ends the old state and starts this one.
    void SwitchToState(std::unique_ptr<RoomState> state);
    // The current state, or null before the first switch.
    RoomState* CurrentState() const { return _stateManager.Current(); }

    // The progress the room can ever give: its purchase and every upgrade.
    int GetTotalReward() const;

    // What the player sees of the room, for the state dump:
    //   { "label": { "active", "face", "info", "price" }, "furnished", "used", "dark",
    //     "interior": shown look, "spots": [{ "dirty", "duration", "look" }], "notes" }
    // where a spot's look is "available", "used" or "none", and notes counts the cash notes on
    // (or flying onto) the room's pile.
    nlohmann::ordered_json DumpView() const;

    // Ends the current state and unbinds the label from the room's model.
    void Dispose();

private:
    RoomView* _view;
    Injection::Context _context;
    Injection::Injector _injector{_context};
    ::Core::StateManager<RoomState> _stateManager;
    std::unique_ptr<Domain::RoomModel> _model;
    std::vector<std::unique_ptr<ItemRoomController>> _items;
    std::unique_ptr<ItemController> _itemBuyUpdate;
    std::unique_ptr<ItemController> _itemCashPile;
    std::optional<BoundItemView<ItemView>> _zoneView;
};

} // namespace Game::Level
