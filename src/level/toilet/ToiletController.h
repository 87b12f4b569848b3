#pragma once

#include "core/collections/Dictionary.h"
#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "core/states/StateManager.h"
#include "domain/ToiletModel.h"
#include "level/entity/EntityController.h"
#include "level/item/BoundItemView.h"
#include "level/item/ItemController.h"
#include "level/item/ItemToiletController.h"
#include "level/item/ItemView.h"
#include "level/reception/LineController.h"
#include "level/toilet/ToiletState.h"
#include "level/toilet/ToiletView.h"
#include "platform/scene/Transform.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace Game::Level {

// A toilet block of an area: its model, its view, its cabins with their free flags, the line of
// customers waiting for a cabin, its cash pile's spot, its pay-in zone and the state machine that
// takes it from hidden to bought. It works in a child of the context it is given, in which it is
// installed itself, so its states reach it by injection.
class ToiletController final : public EntityController {
public:
    // Each cabin and whether it can take a customer now, in cabin order.
    using Cabines = ::Core::Dictionary<ItemToiletController*, bool>;

    // The context must hold the game manager and the configuration. No state is entered here:
    // the toilet module starts every block once all of them exist.
    ToiletController(ToiletView& view, const Injection::Context& parent);

    Domain::ToiletModel& Model() const { return *_model; }
    ToiletView& View() const { return *_view; }
    Platform::Transform& Transform() const override { return _view->transform(); }
    Cabines& CabinesMap() { return _cabinesMap; }
    const Cabines& CabinesMap() const { return _cabinesMap; }
    // The cabins, in the order of the view's.
    const std::vector<std::unique_ptr<ItemToiletController>>& Cabins() const { return _cabines; }
    ItemController& ItemBuyUpdate() const { return *_itemBuyUpdate; }
    // The spot of the cash pile; null when the view has none.
    ItemController* ItemCashPile() const { return _itemCashPile.get(); }
    LineController& Line() { return _line; }
    const LineController& Line() const { return _line; }

    // The first cabin, in cabin order, that can take a customer; null when none can.
    ItemToiletController* GetAvailableCabine() const;
    // The progress the block can ever give: its purchase.
    int GetTotalReward() const { return _model->PurchaseProgressReward; }

    // Hands the state to the machine, which injects it, ends the old state and starts this one.
    void SwitchToState(std::unique_ptr<ToiletState> state);
    // The current state, or null before the first switch.
    ToiletState* CurrentState() const { return _stateManager.Current(); }

    // What the player sees of the block, for the state dump:
    //   { "label": { "active", "face", "info", "price" }, "furnished", "site": whether the building
    //     site shows, "notes": the cash notes on its pile, "cabins": [{ "free", "visits",
    //     "duration", "door", "look" }], "line": [occupied, ...] }
    // where a cabin's door is "open", "closed" or "none" and its look "available", "used" or
    // "none".
    nlohmann::ordered_json DumpView() const;

    // Ends the current state.
    void Dispose();

private:
    ToiletView* _view;
    Injection::Context _context;
    Injection::Injector _injector{_context};
    ::Core::StateManager<ToiletState> _stateManager;
    std::unique_ptr<Domain::ToiletModel> _model;
    std::vector<std::unique_ptr<ItemToiletController>> _cabines;
    Cabines _cabinesMap;
    std::unique_ptr<ItemController> _itemBuyUpdate;
    std::unique_ptr<ItemController> _itemCashPile;
    std::optional<BoundItemView<ItemView>> _zoneView;
    LineController _line;
};

} // namespace Game::Level
