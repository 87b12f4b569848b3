/*
 * Builds a cleaner from its scene view and saved data, then hands it to its state machine. The
 * constructor links the view, the injection context, the model and the pay-in zone in that order,
 * and starts the first state when all of them exist. From then on behaviour lives in the states,
 * which reach this object through its own context.
 */
#include "level/cleaner/CleanerController.h"

#include "config/GameConfig.h"
#include "domain/GameModel.h"
#include "game/manager/GameManager.h"
#include "level/cleaner/CleanerStates.h"
#include "level/entity/PayIn.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "ui/views/EntityHudView.h"
#include "ui/views/LabelDump.h"

#include <stdexcept>

namespace Game::Level {

namespace {

// Runs while the members are being initialised, so a view without a character stops the
// construction with an error naming the scene object.
CleanerUnitView& UnitViewOf(const CleanerView& view) {
    if (view.UnitView() == nullptr) {
        throw std::logic_error("the cleaner view " + view.gameObject().Path() + " has no _unitView");
    }
    return *view.UnitView();
}

} // namespace

CleanerState::CleanerState() = default;

CleanerController::CleanerController(CleanerView& view, const Injection::Context& parent)
    : _view(&view), _viewLife(view.LifeToken()), _unitView(&UnitViewOf(view)), _context(&parent) {
    // Read before any state can move the character, because this point is where the cleaner later
    // walks home to.
    _initialPosition = _unitView->Position();
    // The controller must be in the context before the first switch, as the states have it
    // injected.
    _context.Install(this, &_injector);
    _injector.Inject(_stateManager);
    _stateManager.SetIsSendLogs(false);

    const GameManager& gameManager = parent.Get<GameManager>();
    const Config::GameConfig& config = parent.Get<Config::GameConfig>();
    const Config::CleanerConfig& cleanerConfig = view.Config();

    const Domain::GameModel& game = gameManager.Model;
    std::string id = Domain::GameModel::GenerateEntityID(game.Hotel, view.Type(), cleanerConfig.Number);
    view.gameObject().SetName(id);

    // The id is the key for the saved level and must be read before it is moved into the model on
    // the next line.
    const int lvl = game.LoadPlaceLvl(id);
    _model = std::make_unique<Domain::CleanerModel>(std::move(id), lvl, view.Type(), cleanerConfig);
    // The first state reads the model's purchased flag, so the saved data is loaded before the
    // switch at the end.
    PayIn::LoadSavedPlace(game, *_model, view.HudView());

    ItemView* zone = view.ItemBuyUpdateView();
    if (zone == nullptr) {
        throw std::logic_error("the cleaner view " + view.gameObject().Path() + " has no _itemBuyUpdateView");
    }
    _itemBuyUpdate =
        std::make_unique<ItemController>(zone->transform(), config.BuyUpdateRadius, zone->Type());
    _itemBuyUpdate->Area = cleanerConfig.Area;
    _zoneView.emplace(*zone, _itemBuyUpdate->Model());

    // Must stay last: the first state switches on at once to another, which already uses the
    // model, the zone and the label.
    SwitchToState(std::make_unique<CleanerInitializeState>());
}

void CleanerController::SwitchToState(std::unique_ptr<CleanerState> state) {
    _stateManager.SwitchToState(std::move(state));
}

nlohmann::ordered_json CleanerController::DumpView() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["label"] = UI::LabelDump(_view->HudView());
    out["unit"] = _unitView->gameObject().ActiveInHierarchy();
    const Platform::ParticleSystem* effect = _view->CleaningParticle();
    // A view without an effect is reported as not cleaning.
    out["cleaning"] = effect != nullptr && effect->gameObject().ActiveInHierarchy();
    return out;
}

// The ending state unsubscribes from the zone, the game manager and, where it uses it, the timer,
// so those must still exist when this is called.
void CleanerController::Dispose() {
    // The label may outlive the model it shows (the hotel scene unloads after the hotel's
    // controllers are gone); it lets go of a model that ends by itself.
    _stateManager.Dispose();
}

} // namespace Game::Level
