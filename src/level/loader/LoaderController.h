#pragma once

#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "core/states/StateManager.h"
#include "domain/LoaderModel.h"
#include "level/item/BoundItemView.h"
#include "level/item/ItemController.h"
#include "level/item/ItemView.h"
#include "level/loader/LoaderState.h"
#include "level/loader/LoaderUnitView.h"
#include "level/loader/LoaderView.h"
#include "level/loader/StaffController.h"

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace Game {
class GameManager;
}

namespace Game::Level {

// A hired paper carrier: its model, its view and character, its pay-in zone and the state machine
// that takes it from hidden through for sale to bought, where the utility module sends it about
// (to the supply room, to a cabin, home) and hears of its arrivals. Its home is where its
// character stands when the controller is built. It works in a child of the context it is given,
// in which it is installed itself (as a loader and as staff), so its states reach it by injection.
//
// Whoever creates loaders (the utility module) appends each one to GameManager::Loaders, where
// the state dump finds them; Dispose takes the loader out of that list again.
class LoaderController final : public StaffController {
public:
    // The context must hold the game manager, the configuration, the game view and the timer.
    // No state is entered here: InitializeStaff() enters the first one, once the creator listens
    // to ON_PURCHASED. Throws std::logic_error when the view has no character or no pay-in zone.
    LoaderController(LoaderView& view, const Injection::Context& context);

    LoaderView& View() const { return *_view; }
    LoaderUnitView& UnitView() const { return *_unitView; }
    Domain::LoaderModel& Model() const { return *_model; }
    ItemController& ItemBuyUpdate() const { return *_itemBuyUpdate; }
    // Home: where the character stood when the loader was built.
    const glm::vec3& InitialPosition() const { return _initialPosition; }

    // Hands the state to the machine, which injects it, ends the old state and starts this one.
    // Nothing once the loader is disposed.
    void SwitchToState(std::unique_ptr<LoaderState> state);
    // The current state, or null before the first switch and after disposal.
    LoaderState* CurrentState() const { return _stateManager.Current(); }

    // What the player sees of the loader, for the state dump:
    //   { "label": { "active", "face", "info", "price" }, "shown": whether the character shows }
    nlohmann::ordered_json DumpView() const;

    Platform::Transform* InventoryHolder() const override { return _unitView->InventoryHolder(); }
    Domain::InventoryType TargetInventory() const override { return _view->TargetInventory(); }
    // Loaders serve the cabins of every area.
    int Area() const override { return -1; }
    void InitializeStaff() override;
    // Ends the current state, withdraws the pay-in zone and leaves GameManager::Loaders. Every
    // operation after it does nothing.
    void Dispose() override;
    void WalkToItem(const glm::vec3& position) override;
    void WalkHome() override;
    void ArrivedToUtility() override;
    void Idle() override;
    void ReadyToPurchase() override;
    void WalkToUtility(const glm::vec3& position) override;
    void Hidden() override;

private:
    std::unique_ptr<Domain::LoaderModel> _model;
    LoaderView* _view;
    LoaderUnitView* _unitView;
    GameManager* _gameManager;
    Injection::Context _context;
    Injection::Injector _injector{_context};
    ::Core::StateManager<LoaderState> _stateManager;
    std::unique_ptr<ItemController> _itemBuyUpdate;
    std::optional<BoundItemView<ItemView>> _zoneView;
    glm::vec3 _initialPosition{0.0f};
    bool _isDisposed = false;
};

} // namespace Game::Level
