#pragma once

#include "core/collections/Dictionary.h"
#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "core/states/StateManager.h"
#include "domain/InventoryType.h"
#include "domain/UtilityModel.h"
#include "level/entity/EntityController.h"
#include "level/item/ItemUtilityView.h"
#include "level/utility/UtilityState.h"
#include "level/utility/UtilityView.h"
#include "platform/scene/Transform.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace Game::Level {

// The supply room of toilet paper: its model, its view, its spots by the kind of item they deal
// in, and the state machine that takes it from hidden to there. Nothing of it is saved: whether
// it is there is worked out on every load. It works in a child of the context it is given, in
// which it is installed itself; its first state is entered while it is built.
class UtilityController final : public EntityController {
public:
    // The context must hold the game manager, the configuration, the game view and the timer.
    UtilityController(UtilityView& view, const Injection::Context& parent);

    Domain::UtilityModel& Model() const { return *_model; }
    UtilityView& View() const { return *_view; }
    // The spots by their kind of item, in the order of the view's list. A second spot of a kind
    // already listed is left out (the content check reports it).
    const ::Core::Dictionary<Domain::InventoryType, ItemUtilityView*>& ItemsMap() const { return _itemsMap; }
    Platform::Transform& Transform() const override { return _view->transform(); }

    // Whether the supply room is there (its model is marked bought while the hotel is played; the
    // mark is not saved).
    bool IsPurchased() const { return _model->IsPurchased; }

    void SwitchToState(std::unique_ptr<UtilityState> state);
    // The current state, or null before the first switch.
    UtilityState* CurrentState() const { return _stateManager.Current(); }

    // What the player sees of the supply room, for the state dump:
    //   { "shown": whether the room shows, "outsideWalls": the shown look (-1 for none),
    //     "siteWalls": [the shown look of each building-site wall] }
    nlohmann::ordered_json DumpView() const;

    // Ends the current state.
    void Dispose();

private:
    UtilityView* _view;
    Injection::Context _context;
    Injection::Injector _injector{_context};
    ::Core::StateManager<UtilityState> _stateManager;
    std::unique_ptr<Domain::UtilityModel> _model;
    ::Core::Dictionary<Domain::InventoryType, ItemUtilityView*> _itemsMap;
};

} // namespace Game::Level
