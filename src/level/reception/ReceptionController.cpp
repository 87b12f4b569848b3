/*
 * Builds the reception from its scene view and the saved game, and holds the parts that the
 * reception module and the idle state work on. The constructor goes from context to model, then to
 * the item spots, the desk list and finally the state, because the later steps use what the
 * earlier ones made. After that the class mostly hands out its parts, and DumpView turns their
 * present condition into JSON.
 */
#include "level/reception/ReceptionController.h"

#include "config/GameConfig.h"
#include "domain/GameModel.h"
#include "game/manager/GameManager.h"
#include "level/entity/PayIn.h"
#include "level/reception/ReceptionIdleState.h"
#include "level/room/RoomController.h"
#include "platform/scene/GameObject.h"
#include "ui/views/EntityHudView.h"
#include "ui/views/LabelDump.h"

#include <stdexcept>

namespace Game::Level {

ReceptionState::ReceptionState() = default;

ReceptionController::ReceptionController(ReceptionView& view, const Injection::Context& parent)
    : _view(&view), _context(&parent), _line(view.Line()) {
    // The controller is installed in its own context before the state manager is injected, so that
    // states entered through it can reach this reception.
    _context.Install(this, &_injector);
    _injector.Inject(_stateManager);

    const GameManager& gameManager = parent.Get<GameManager>();
    const Config::GameConfig& config = parent.Get<Config::GameConfig>();
    const Domain::GameModel& game = gameManager.Model;
    std::string id = Domain::GameModel::GenerateEntityID(game.Hotel, view.Type(), 0);
    const int lvl = game.LoadPlaceLvl(id);
    // The id is moved into the model here, so the saved level is loaded before this line and the
    // cash below is looked up by the model's own ID.
    _model = std::make_unique<Domain::ReceptionModel>(std::move(id), lvl, view.Type(), view.Config());
    _model->IsPurchased = true;
    _model->Cash = game.LoadPlaceCash(_model->ID);
    PayIn::ApplyPricePaid(*_model);
    if (UI::EntityHudView* label = view.HudView()) {
        label->SetModel(_model.get());
    }

    _items.reserve(view.Items().size());
    for (ItemFillBarView* desk : view.Items()) {
        // Null entries are skipped, so desk indices count the usable desks and can differ from the
        // indices in the view's list.
        if (desk != nullptr) {
            _items.push_back(std::make_unique<ItemReceptionController>(
                desk->transform(), config.ReceptionItemRadius, desk->Type(), *desk));
        }
    }
    if (ItemView* pile = view.ItemCashPileView()) {
        _itemCashPile =
            std::make_unique<ItemController>(pile->transform(), config.CashPileRadius, pile->Type());
    }
    ItemView* zone = view.ItemBuyUpdateView();
    // The cash pile is optional, but the zone is not: ItemBuyUpdate dereferences it without a
    // check.
    if (zone == nullptr) {
        throw std::logic_error("the reception view " + view.gameObject().Path() +
                               " has no _itemBuyUpdateView");
    }
    _itemBuyUpdate =
        std::make_unique<ItemController>(zone->transform(), config.BuyUpdateRadius, zone->Type());
    _zoneView.emplace(*zone, _itemBuyUpdate->Model());
    _desks.reserve(_items.size());
    for (const auto& desk : _items) {
        // The spot pointers refer to heap objects owned by _items, which is complete by now.
        _desks.push_back(Desk{.spot = desk.get()});
    }

    // Must stay last: the state's Initialize already reads the model, the label and the upgrade
    // zone.
    SwitchToState(std::make_unique<ReceptionIdleState>());
}

void ReceptionController::SwitchToState(std::unique_ptr<ReceptionState> state) {
    _stateManager.SwitchToState(std::move(state));
}

nlohmann::ordered_json ReceptionController::DumpView() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["label"] = UI::LabelDump(_view->HudView());
    nlohmann::ordered_json desks = nlohmann::ordered_json::array();
    for (const Desk& desk : _desks) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        entry["inService"] = desk.inService;
        entry["room"] = desk.room != nullptr ? nlohmann::ordered_json(desk.room->Model().ID) : nullptr;
        entry["duration"] = desk.spot->Model().Duration;
        entry["receptionist"] = desk.receptionist != nullptr;
        desks.push_back(std::move(entry));
    }
    out["desks"] = std::move(desks);
    nlohmann::ordered_json line = nlohmann::ordered_json::array();
    for (const auto& [place, unit] : _line.PlaceUnitMap()) {
        line.push_back(unit != nullptr);
    }
    out["line"] = std::move(line);
    out["notes"] = _view->CashPile() != nullptr ? _view->CashPile()->Cashes().size() : 0;
    return out;
}

void ReceptionController::Dispose() {
    _stateManager.Dispose();
}

} // namespace Game::Level
