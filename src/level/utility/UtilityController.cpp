/*
 * Builds the supply room around its view: a child context, a model, a map of spots by kind, and a
 * state machine whose first state is entered as the constructor's last step. The controller
 * installs itself in the child context before the state manager is injected from it. Afterwards
 * SwitchToState changes the state, DumpView reports what is shown, and Dispose ends the state
 * machine.
 */
#include "level/utility/UtilityController.h"

#include "level/item/ItemUtilityView.h"

#include "domain/GameModel.h"
#include "game/manager/GameManager.h"
#include "level/area/ConstructionItemView.h"
#include "level/utility/UtilityStates.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace Game::Level {

UtilityState::UtilityState() = default;

UtilityController::UtilityController(UtilityView& view, const Injection::Context& parent)
    : _view(&view), _context(&parent) {
    CameraAngleSign = view.Sign();
    _context.Install(this, &_injector);
    _injector.Inject(_stateManager);

    const GameManager& gameManager = parent.Get<GameManager>();
    // The id is also the object's name, so SetName has to read it before it is moved into the
    // model.
    std::string id = Domain::GameModel::GenerateEntityID(gameManager.Model.Hotel, view.Type(), 0);
    view.gameObject().SetName(id);
    _model = std::make_unique<Domain::UtilityModel>(std::move(id), 0, view.Type(), view.Config());

    for (ItemUtilityView* spot : view.Items()) {
        // TryAdd refuses a kind already present, so of two spots for one kind the first in the
        // view's list stays.
        if (spot != nullptr && !_itemsMap.TryAdd(spot->Inventory(), spot)) {
            Platform::Log::Error("The supply room " + view.gameObject().Path() +
                                 " has a second spot for one " + "kind of item, " +
                                 spot->gameObject().Path() + "; it is left out");
        }
    }
    // Kept last, so that the first state is entered with the model made and the spot map filled.
    SwitchToState(std::make_unique<UtilityInitializeState>());
}

void UtilityController::SwitchToState(std::unique_ptr<UtilityState> state) {
    _stateManager.SwitchToState(std::move(state));
}

nlohmann::ordered_json UtilityController::DumpView() const {
    const UtilityView& view = *_view;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["shown"] = view.MeshesHolder() != nullptr && view.MeshesHolder()->ActiveInHierarchy();
    out["outsideWalls"] = view.OutsideWalls() != nullptr ? view.OutsideWalls()->ShownIndex() : -1;
    nlohmann::ordered_json site = nlohmann::ordered_json::array();
    for (const ConstructionItemView* walls : view.WallsHiddenState()) {
        site.push_back(walls->ShownIndex());
    }
    out["siteWalls"] = std::move(site);
    // Where the supply room hands rolls out, once it is there.
    nlohmann::ordered_json supply = nlohmann::ordered_json::array();
    // The spots are in the map from construction on; until the room is bought the list is written
    // out empty.
    if (IsPurchased()) {
        for (const auto& [type, spot] : ItemsMap()) {
            if (spot != nullptr && spot->Type() == ItemType::GetInventory) {
                const glm::vec3 at = spot->Position();
                supply.push_back(nlohmann::ordered_json::array({at.x, at.y, at.z}));
            }
        }
    }
    out["supply"] = std::move(supply);
    return out;
}

void UtilityController::Dispose() {
    _stateManager.Dispose();
}

} // namespace Game::Level
