/*
 * Builds a creation from its scene view: the constructor takes the number, type and area from the
 * view and its configuration, fills the model from the saved game, ties the label and pay-in zone
 * to it, and only then enters the first state. From there the states drive the creation through
 * SwitchToState, and DumpView reports what the view shows without changing it.
 */
#include "level/creation/CreationController.h"

#include "config/GameConfig.h"
#include "domain/GameModel.h"
#include "game/manager/GameManager.h"
#include "level/area/ConstructionItemView.h"
#include "level/creation/CreationStates.h"
#include "level/entity/PayIn.h"
#include "platform/scene/GameObject.h"
#include "ui/views/EntityHudView.h"
#include "ui/views/LabelDump.h"

#include <stdexcept>

namespace Game::Level {

CreationState::CreationState() = default;

CreationController::CreationController(CreationView& view, const Injection::Context& parent)
    : _view(&view), _context(&parent) {
    // The machine is injected from the child context after this creation is installed there,
    // because the states it starts resolve the creation through it.
    _context.Install(this, &_injector);
    _injector.Inject(_stateManager);

    const GameManager& gameManager = parent.Get<GameManager>();
    const Config::GameConfig& config = parent.Get<Config::GameConfig>();
    const Config::CreationConfig& creationConfig = view.Config();

    _number = creationConfig.Number;
    const Domain::GameModel& game = gameManager.Model;
    // The id names the scene object and is also the key under which the saved level and the
    // purchase flag are read below.
    std::string id = Domain::GameModel::GenerateEntityID(game.Hotel, view.Type(), _number);
    view.gameObject().SetName(id);

    const int lvl = game.LoadPlaceLvl(id);
    // The id is moved into the model here, so later reads must use _model->ID.
    _model = std::make_unique<Domain::CreationModel>(std::move(id), lvl, view.Type(), creationConfig);
    _model->IsPurchased = game.LoadPlaceIsPurchased(_model->ID);
    PayIn::ApplyPricePaid(*_model);
    if (UI::EntityHudView* label = view.HudView()) {
        label->SetModel(_model.get());
    }

    ItemView* zone = view.ItemBuyUpdateView();
    if (zone == nullptr) {
        throw std::logic_error("the creation view " + view.gameObject().Path() +
                               " has no _itemBuyUpdateView");
    }
    _itemBuyUpdate =
        std::make_unique<ItemController>(zone->transform(), config.BuyUpdateRadius, zone->Type());
    _itemBuyUpdate->Area = creationConfig.Area;
    _zoneView.emplace(*zone, _itemBuyUpdate->Model());

    // Stays last: the initialize state reads the model at once and may move straight on to a state
    // that uses the zone.
    SwitchToState(std::make_unique<CreationInitializeState>());
}

void CreationController::SwitchToState(std::unique_ptr<CreationState> state) {
    _stateManager.SwitchToState(std::move(state));
}

nlohmann::ordered_json CreationController::DumpView() const {
    const CreationView& view = *_view;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["label"] = UI::LabelDump(view.HudView());
    nlohmann::ordered_json holder = nlohmann::ordered_json::object();
    holder["shown"] = view.ObjectHolder() != nullptr && view.ObjectHolder()->ActiveInHierarchy();
    nlohmann::ordered_json looks = nlohmann::ordered_json::array();
    for (const ConstructionItemView* part : view.ObjectViews()) {
        looks.push_back(part->ShownIndex());
    }
    holder["looks"] = std::move(looks);
    out["holder"] = std::move(holder);
    return out;
}

void CreationController::Dispose() {
    // The label may outlive the model it shows (the hotel scene unloads after the hotel's
    // controllers are gone); it lets go of a model that ends by itself.
    _stateManager.Dispose();
}

} // namespace Game::Level
