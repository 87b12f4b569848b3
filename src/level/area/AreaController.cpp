/*
 * Sets up one area from its view, the configuration and the saved game, then leaves its behaviour
 * to the states. The constructor derives the id, loads level and bought flag with it, fills the
 * model, and only then binds the label and builds the pay-in zone. SwitchToState and Dispose pass
 * straight to the state machine, which holds the current state.
 */
#include "level/area/AreaController.h"

#include "config/GameConfig.h"
#include "domain/GameModel.h"
#include "game/manager/GameManager.h"
#include "level/area/AreaDump.h"
#include "level/entity/PayIn.h"
#include "platform/scene/GameObject.h"
#include "ui/views/EntityHudView.h"

#include <stdexcept>

namespace Game::Level {

AreaState::AreaState() = default;

AreaController::AreaController(AreaView& view, const Injection::Context& parent)
    : _view(&view), _context(&parent) {
    // The controller enters its own child context first, because each state gets its area by
    // injection from there.
    _context.Install(this, &_injector);
    _injector.Inject(_stateManager);

    const GameManager& gameManager = parent.Get<GameManager>();
    const Config::GameConfig& config = parent.Get<Config::GameConfig>();
    const Config::AreaConfig& areaConfig = view.Config();

    const Domain::GameModel& game = gameManager.Model;
    std::string id = Domain::GameModel::GenerateEntityID(game.Hotel, view.Type(), areaConfig.Number);
    view.gameObject().SetName(id);

    const int lvl = game.LoadPlaceLvl(id);
    // The id is moved into the model here, so the lines below must read it from the model and not
    // from the local variable.
    _model = std::make_unique<Domain::AreaModel>(std::move(id), lvl, view.Type(), areaConfig);
    _model->IsPurchased = game.LoadPlaceIsPurchased(_model->ID);
    PayIn::ApplyPricePaid(*_model);
    // The label is optional, unlike the zone below. It gets the model after the saved values are
    // in, so it has no unfilled model to show.
    if (UI::EntityHudView* label = view.HudView()) {
        label->SetModel(_model.get());
    }

    ItemView* zone = view.ItemBuyUpdateView();
    if (zone == nullptr) {
        throw std::logic_error("the area view " + view.gameObject().Path() + " has no _itemBuyUpdateView");
    }
    // The radius comes from the game configuration and is the same for each area; position and
    // type come from the zone's view.
    _itemBuyUpdate =
        std::make_unique<ItemController>(zone->transform(), config.BuyUpdateRadius, zone->Type());
    zone->SetModel(&_itemBuyUpdate->Model());
}

nlohmann::ordered_json AreaController::DumpView() const {
    return AreaDumpView(*this);
}

void AreaController::SwitchToState(std::unique_ptr<AreaState> state) {
    _stateManager.SwitchToState(std::move(state));
}

void AreaController::Dispose() {
    // The label and the zone's view may outlive the models they show (the hotel scene unloads
    // after the hotel's controllers are gone); they let go of a model that ends by themselves.
    _stateManager.Dispose();
}

} // namespace Game::Level
