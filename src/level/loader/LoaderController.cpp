/*
 * Builds a loader from its scene view and saved progress, then moves it between states on request.
 * The constructor prepares the injection context, the model and the pay-in spot, but enters no
 * state. After InitializeStaff has entered the first one, the other commands each create a state
 * and pass it through SwitchToState, the one way into the state machine. Dispose closes that way
 * for good and takes the loader out of the game manager's lists.
 */
#include "level/loader/LoaderController.h"

#include "config/GameConfig.h"
#include "domain/GameModel.h"
#include "game/manager/GameManager.h"
#include "level/entity/PayIn.h"
#include "level/loader/LoaderStates.h"
#include "platform/scene/GameObject.h"
#include "ui/hud/GameView.h"
#include "ui/views/EntityHudView.h"
#include "ui/views/LabelDump.h"

#include <algorithm>
#include <stdexcept>

namespace Game::Level {

LoaderState::LoaderState() = default;

namespace {

// Runs inside the constructor's initializer list, so a view without a character throws before
// anything is installed, named or loaded.
LoaderUnitView& UnitOf(const LoaderView& view) {
    if (view.UnitView() == nullptr) {
        throw std::logic_error("the loader view " + view.gameObject().Path() + " has no _unitView");
    }
    return *view.UnitView();
}

} // namespace

LoaderController::LoaderController(LoaderView& view, const Injection::Context& context)
    : _view(&view), _unitView(&UnitOf(view)), _gameManager(&context.Get<GameManager>()), _context(&context) {
    _initialPosition = _unitView->Position();
    // The loader is put into its own context, under both types, before the state machine is
    // injected, so that the states can resolve it.
    _context.Install(this, &_injector);
    _context.InstallByType<StaffController>(this);
    _injector.Inject(_stateManager);

    const Config::GameConfig& config = context.Get<Config::GameConfig>();
    const Config::LoaderConfig& loaderConfig = view.Config();
    const Domain::GameModel& game = _gameManager->Model;
    std::string id = Domain::GameModel::GenerateEntityID(game.Hotel, view.Type(), loaderConfig.Number);
    view.gameObject().SetName(id);

    // The level is read while id still holds its text, because the next statement moves the string
    // into the model.
    const int lvl = game.LoadPlaceLvl(id);
    _model = std::make_unique<Domain::LoaderModel>(std::move(id), lvl, view.Type(), loaderConfig);
    PayIn::LoadSavedPlace(game, *_model, view.HudView());

    ItemView* zone = view.ItemBuyUpdateView();
    if (zone == nullptr) {
        throw std::logic_error("the loader view " + view.gameObject().Path() + " has no _itemBuyUpdateView");
    }
    _itemBuyUpdate =
        std::make_unique<ItemController>(zone->transform(), config.BuyUpdateRadius, zone->Type());
    _itemBuyUpdate->Area = loaderConfig.Area;
    // The binding uses the spot's model, so the spot must exist first. Declared after
    // _itemBuyUpdate, _zoneView is also destroyed before it.
    _zoneView.emplace(*zone, _itemBuyUpdate->Model());
}

void LoaderController::SwitchToState(std::unique_ptr<LoaderState> state) {
    // A listener of a disposed loader (a late arrival, say) sends it nowhere.
    if (!_isDisposed) {
        _stateManager.SwitchToState(std::move(state));
    }
}

nlohmann::ordered_json LoaderController::DumpView() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["label"] = UI::LabelDump(_view->HudView());
    out["shown"] = _unitView->gameObject().ActiveInHierarchy();
    return out;
}

void LoaderController::InitializeStaff() {
    SwitchToState(std::make_unique<LoaderInitializeState>());
}

void LoaderController::Dispose() {
    if (_isDisposed) {
        return;
    }
    // Set before the state machine is disposed, so a switch requested while the last state is
    // ending is dropped by SwitchToState.
    _isDisposed = true;
    _stateManager.Dispose();
    // The zone goes with the loader: the registry keeps no spot of a loader that is gone.
    _gameManager->RemoveItem(_itemBuyUpdate.get());
    std::vector<LoaderController*>& loaders = _gameManager->Loaders;
    // The remaining loaders keep their order, and a loader that was not in the list leaves it
    // unchanged.
    loaders.erase(std::remove(loaders.begin(), loaders.end(), this), loaders.end());
}

void LoaderController::WalkToItem(const glm::vec3& position) {
    SwitchToState(std::make_unique<LoaderWalkToItemState>(position));
}

void LoaderController::WalkHome() {
    SwitchToState(std::make_unique<LoaderWalkHomeState>(_initialPosition));
}

void LoaderController::ArrivedToUtility() {
    SwitchToState(std::make_unique<LoaderArrivedToUtilityState>());
}

void LoaderController::Idle() {
    SwitchToState(std::make_unique<LoaderIdleState>());
}

void LoaderController::ReadyToPurchase() {
    SwitchToState(std::make_unique<LoaderReadyToPurchaseState>());
}

void LoaderController::WalkToUtility(const glm::vec3& position) {
    SwitchToState(std::make_unique<LoaderWalkToUtilityState>(position));
}

void LoaderController::Hidden() {
    SwitchToState(std::make_unique<LoaderHiddenState>());
}

} // namespace Game::Level
