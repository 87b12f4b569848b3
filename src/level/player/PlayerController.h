#pragma once

#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "core/listeners/Event.h"
#include "core/states/StateManager.h"
#include "domain/UnitModel.h"
#include "level/loader/StaffController.h"
#include "level/player/PlayerState.h"
#include "level/player/PlayerView.h"

#include <memory>

#include <glm/vec3.hpp>

namespace Game::Level {

// The character the user steers: its view and its state machine. It works in a child of the
// context it is given, in which it is installed itself, so its states reach it by injection.
//
// It answers to the carrying code like a loader does, but the staff operations do nothing for
// the player: the rolls it carries are the saved model's InventoryTypes.
class PlayerController final : public StaffController {
public:
    // Raised each time the player comes to a stop (enters its idle state).
    ::Core::Event<> ON_IDLE;
    // The walking and turning speeds, taken from the configuration once.
    Domain::UnitModel Model;

    // The context must hold the configuration. No state is entered here.
    PlayerController(PlayerView& view, const Injection::Context& context);
    PlayerController(const PlayerController&) = delete;
    PlayerController& operator=(const PlayerController&) = delete;

    PlayerView& View() const { return *_view; }

    // Leaves the current state for the given one, and records the type of the state that is
    // current afterwards on the view.
    void SwitchToState(std::unique_ptr<PlayerState> state);
    // The current state, or null before the first switch.
    PlayerState* CurrentState() const { return _stateManager.Current(); }

    // Where the carried item at `index` (0 is the lowest) sits.
    glm::vec3 GetInventoryPosition(int index) const;
    void FireIdle() const { ON_IDLE.Invoke(); }

    // Ends the current state and destroys the player's scene object.
    void Dispose() override;

    Platform::Transform* InventoryHolder() const override { return _view->InventoryHolder(); }
    Domain::InventoryType TargetInventory() const override { return Domain::InventoryType::None; }
    int Area() const override { return -1; }
    void InitializeStaff() override {}
    void WalkToItem(const glm::vec3&) override {}
    void WalkHome() override {}
    void ArrivedToUtility() override {}
    void Idle() override {}
    void ReadyToPurchase() override {}
    void WalkToUtility(const glm::vec3&) override {}
    void Hidden() override {}

private:
    // The vertical spacing of carried items.
    static constexpr float _inventoryHeight = 0.6f;

    PlayerView* _view;
    Injection::Context _context;
    Injection::Injector _injector{_context};
    ::Core::StateManager<PlayerState> _stateManager;
};

} // namespace Game::Level
