#pragma once

#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "core/states/StateManager.h"
#include "domain/CreationModel.h"
#include "level/creation/CreationState.h"
#include "level/creation/CreationView.h"
#include "level/entity/EntityController.h"
#include "level/item/BoundItemView.h"
#include "level/item/ItemController.h"
#include "level/item/ItemView.h"
#include "platform/scene/Transform.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace Game::Level {

// A decoration bought once: its model, its view, its pay-in zone and the state machine that takes
// it from hidden through for sale to bought. It works in a child of the context it is given, in
// which it is installed itself, so its states reach it by injection. Its first state is decided
// while it is built.
class CreationController final : public EntityController {
public:
    // The context must hold the game manager, the configuration, the game view and the timer.
    CreationController(CreationView& view, const Injection::Context& parent);

    Domain::CreationModel& Model() const { return *_model; }
    CreationView& View() const { return *_view; }
    ItemController& ItemBuyUpdate() const { return *_itemBuyUpdate; }
    // The configuration's number of the creation in its hotel.
    int Number() const { return _number; }
    Platform::Transform& Transform() const override { return _view->transform(); }

    // Hands the state to the machine, which injects it, ends the old state and starts this one.
    void SwitchToState(std::unique_ptr<CreationState> state);
    // The current state, or null before the first switch.
    CreationState* CurrentState() const { return _stateManager.Current(); }

    // The progress the creation can ever give: its purchase.
    int GetTotalReward() const { return _model->PurchaseProgressReward; }

    // What the player sees of the creation, for the state dump:
    //   { "label": { "active", "face", "info", "price" },
    //     "holder": { "shown", "looks": [shown look per part, -1 for none] } }
    nlohmann::ordered_json DumpView() const;

    // Ends the current state.
    void Dispose();

private:
    CreationView* _view;
    Injection::Context _context;
    Injection::Injector _injector{_context};
    ::Core::StateManager<CreationState> _stateManager;
    std::unique_ptr<Domain::CreationModel> _model;
    std::unique_ptr<ItemController> _itemBuyUpdate;
    std::optional<BoundItemView<ItemView>> _zoneView;
    int _number = 0;
};

} // namespace Game::Level
