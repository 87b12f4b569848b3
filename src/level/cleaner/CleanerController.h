#pragma once

#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "core/states/StateManager.h"
#include "domain/CleanerModel.h"
#include "level/cleaner/CleanerState.h"
#include "level/cleaner/CleanerUnitView.h"
#include "level/cleaner/CleanerView.h"
#include "level/entity/EntityController.h"
#include "level/item/BoundItemView.h"
#include "level/item/ItemController.h"
#include "level/item/ItemView.h"
#include "platform/scene/Transform.h"

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace Game::Level {

// A hired cleaner: its model, its view and character, its pay-in zone, its home (where its
// character stood when it was built) and the state machine that takes it from hidden through for
// hire to its rounds of the dirty spots of its area. It works in a child of the context it is
// given, in which it is installed itself, so its states reach it by injection. Its first state
// is decided while it is built.
class CleanerController final : public EntityController {
public:
    // The context must hold the game manager, the configuration, the game view and the timer.
    CleanerController(CleanerView& view, const Injection::Context& parent);

    Domain::CleanerModel& Model() const { return *_model; }
    CleanerView& View() const { return *_view; }
    CleanerUnitView& UnitView() const { return *_unitView; }
    ItemController& ItemBuyUpdate() const { return *_itemBuyUpdate; }
    // The home the cleaner walks back to.
    const glm::vec3& InitialPosition() const { return _initialPosition; }
    Platform::Transform& Transform() const override { return _view->transform(); }
    // False once the view has gone with its scene: when the app quits, the hotel scene is freed
    // before the hotel's controllers end.
    bool IsViewAlive() const { return !_viewLife.expired(); }

    // Hands the state to the machine, which injects it, ends the old state and starts this one.
    void SwitchToState(std::unique_ptr<CleanerState> state);
    // The current state, or null before the first switch.
    CleanerState* CurrentState() const { return _stateManager.Current(); }

    // What the player sees of the cleaner, for the state dump:
    //   { "label": { "active", "face", "info", "price" }, "unit": whether the character shows,
    //     "cleaning": whether the cleaning effect shows }
    nlohmann::ordered_json DumpView() const;

    // Ends the current state.
    void Dispose();

private:
    CleanerView* _view;
    std::weak_ptr<const void> _viewLife;
    CleanerUnitView* _unitView;
    Injection::Context _context;
    Injection::Injector _injector{_context};
    ::Core::StateManager<CleanerState> _stateManager;
    std::unique_ptr<Domain::CleanerModel> _model;
    std::unique_ptr<ItemController> _itemBuyUpdate;
    std::optional<BoundItemView<ItemView>> _zoneView;
    glm::vec3 _initialPosition{0.0f};
};

} // namespace Game::Level
