/*
 * Builds the elevator to the next hotel from its view: a model restored from the saved game, an
 * optional spot inside and a required pay-in zone. Once these exist, the constructor enters the
 * initialize state, and the state machine runs the elevator from then on. DumpView reads the doors
 * and meshes straight from the view.
 */
#include "level/elevator/ElevatorController.h"

#include "config/GameConfig.h"
#include "domain/GameModel.h"
#include "game/manager/GameManager.h"
#include "level/LevelView.h"
#include "level/elevator/ElevatorStates.h"
#include "level/entity/PayIn.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "ui/views/EntityHudView.h"

#include <stdexcept>

namespace Game::Level {

ElevatorState::ElevatorState() = default;

ElevatorController::ElevatorController(ElevatorView& view, const Injection::Context& parent)
    : _view(&view), _context(&parent) {
    _context.Install(this, &_injector);
    // Follows the installation of this elevator in the child context, through which the states
    // find it.
    _injector.Inject(_stateManager);

    const GameManager& gameManager = parent.Get<GameManager>();
    const Config::GameConfig& config = parent.Get<Config::GameConfig>();
    const LevelView& levelView = parent.Get<LevelView>();
    const Config::ElevatorConfig& elevatorConfig = view.Config();

    const Domain::GameModel& game = gameManager.Model;
    // The elevator is numbered by the hotel it leads to: in hotel 2 both its id and its model
    // carry 3.
    const int nextHotel = game.Hotel + 1;
    std::string id = Domain::GameModel::GenerateEntityID(game.Hotel, Domain::EntityType::Elevator, nextHotel);
    view.gameObject().SetName(id);

    const int lvl = game.LoadPlaceLvl(id);
    _model = std::make_unique<Domain::ElevatorModel>(std::move(id), lvl, view.Type(), elevatorConfig,
                                                     nextHotel, levelView.MaxLevels());
    // Puts the saved state of the place into the model before a state reads it, and takes the
    // label along, which may be null.
    PayIn::LoadSavedPlace(game, *_model, view.HudView());

    // Without a spot inside, the bought elevator opens nothing; the hotels button still does.
    if (ItemView* spot = view.ShowHudItemView()) {
        _showHudItem =
            std::make_unique<ItemController>(spot->transform(), config.ElevatorItemRadius, spot->Type());
        spot->SetModel(&_showHudItem->Model());
    }

    ItemView* zone = view.ItemBuyUpdateView();
    // Unlike the spot inside, the zone is required: BuyUpdateItem dereferences it unchecked, so
    // building stops here without one.
    if (zone == nullptr) {
        throw std::logic_error("the elevator view " + view.gameObject().Path() +
                               " has no _itemBuyUpdateView");
    }
    _buyUpdateItem =
        std::make_unique<ItemController>(zone->transform(), config.BuyUpdateRadius, zone->Type());
    zone->SetModel(&_buyUpdateItem->Model());

    // Must stay last, as the states expect the model and both items to be in place.
    SwitchToState(std::make_unique<ElevatorInitializeState>());
}

void ElevatorController::SwitchToState(std::unique_ptr<ElevatorState> state) {
    _stateManager.SwitchToState(std::move(state));
}

nlohmann::ordered_json ElevatorController::DumpView() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // Any negative offset counts as open, so a door at -0.1, still on its way, already reads as
    // open. A view without a left door reads as closed.
    const Platform::Transform* left = _view->LeftDoor();
    // The left door slides to -0.85 when open and stands at 0 when shut.
    out["doors"] = (left != nullptr && left->LocalPosition().x < 0.0f) ? "open" : "closed";
    const Platform::GameObject* meshes = _view->MeshesHolder();
    // Looks only at the holder's own flag, so a hidden parent doesn't change the answer.
    out["shown"] = meshes != nullptr && meshes->ActiveSelf();
    return out;
}

// Ends the current state; the model and the items live on until the controller itself is
// destroyed.
void ElevatorController::Dispose() {
    _stateManager.Dispose();
}

} // namespace Game::Level
