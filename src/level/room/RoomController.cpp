/*
 * Builds a room from its view and the saved game, and keeps a room list in step with the room's
 * availability. The constructor installs the controller in its own context, then makes the model,
 * the cleaning spots, the optional cash pile spot and the pay-in zone from the view and the
 * configuration. Behaviour lives in the states, which reach these parts through the controller and
 * replace one another through SwitchToState.
 */
#include "level/room/RoomController.h"

#include "config/GameConfig.h"
#include "domain/GameModel.h"
#include "game/manager/GameManager.h"
#include "level/area/ConstructionItemView.h"
#include "level/entity/PayIn.h"
#include "platform/scene/GameObject.h"
#include "ui/views/EntityHudView.h"
#include "ui/views/LabelDump.h"

#include <stdexcept>

namespace Game::Level {

// The flag is stored before the list is told, and the list is told on each assignment, even when
// the value stays the same.
RoomAvailability& RoomAvailability::operator=(bool available) {
    _available = available;
    if (_list != nullptr) {
        _list->Changed(_index, available);
    }
    return *this;
}

// A new list hears the current value at once, without waiting for the next assignment. Passing
// null detaches the room: the old list hears false, and later assignments change only the flag.
void RoomAvailability::Attach(::Game::RoomList* list, std::size_t index) {
    // A room moved to another list is no longer offered by the one it leaves.
    if (_list != nullptr && _list != list) {
        _list->Changed(_index, false);
    }
    _list = list;
    _index = index;
    if (_list != nullptr) {
        _list->Changed(_index, _available);
    }
}

RoomState::RoomState() = default;

RoomController::RoomController(RoomView& view, const Injection::Context& parent)
    : _view(&view), _context(&parent) {
    CameraAngleSign = view.CameraAngleSign();
    _context.Install(this, &_injector);
    _injector.Inject(_stateManager);

    const GameManager& gameManager = parent.Get<GameManager>();
    const Config::GameConfig& config = parent.Get<Config::GameConfig>();
    const Config::RoomConfig& roomConfig = view.Config();

    const Domain::GameModel& game = gameManager.Model;
    std::string id = Domain::GameModel::GenerateEntityID(game.Hotel, view.Type(), roomConfig.Number);
    view.gameObject().SetName(id);

    const int lvl = game.LoadPlaceLvl(id);
    const int visualIndex = game.LoadPlaceVisualIndex(id);
    // The id is moved into the model here, so later code must read it from the model. The saved
    // level and interior are looked up by it first.
    _model = std::make_unique<Domain::RoomModel>(std::move(id), lvl, view.Type(), roomConfig, visualIndex);
    PayIn::LoadSavedPlace(game, *_model, view.HudView());

    _items.reserve(view.Items().size());
    for (ItemReusableView* spot : view.Items()) {
        // Empty slots are skipped, so an index into _items can differ from the index in the view's
        // list.
        if (spot == nullptr) {
            continue;
        }
        _items.push_back(std::make_unique<ItemRoomController>(spot->transform(), config.RoomItemRadius,
                                                              spot->Type(), *spot, roomConfig.Area));
    }
    if (ItemView* pile = view.ItemCashPileView()) {
        _itemCashPile =
            std::make_unique<ItemController>(pile->transform(), config.CashPileRadius, pile->Type());
        _itemCashPile->Area = roomConfig.Area;
    }
    // Unlike the cash pile's spot, the zone is required: ItemBuyUpdate() dereferences it
    // unchecked, so a view without one fails at construction.
    ItemView* zone = view.ItemBuyUpdateView();
    if (zone == nullptr) {
        throw std::logic_error("the room view " + view.gameObject().Path() + " has no _itemBuyUpdateView");
    }
    _itemBuyUpdate =
        std::make_unique<ItemController>(zone->transform(), config.BuyUpdateRadius, zone->Type());
    _itemBuyUpdate->Area = roomConfig.Area;
    _zoneView.emplace(*zone, _itemBuyUpdate->Model());
}

void RoomController::SwitchToState(std::unique_ptr<RoomState> state) {
    _stateManager.SwitchToState(std::move(state));
}

int RoomController::GetTotalReward() const {
    // The purchase already gives the first level, so one upgrade fewer than the level count is
    // paid. With a purchase reward of 5, an upgrade reward of 3 and 4 levels, the total is 5 + 3 *
    // 3 = 14.
    return _model->PurchaseProgressReward + _model->UpdateProgressReward * (_model->GetLvlLength() - 1);
}

nlohmann::ordered_json RoomController::DumpView() const {
    const RoomView& view = *_view;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["label"] = UI::LabelDump(view.HudView());
    const auto active = [](const Platform::GameObject* object) {
        return object != nullptr && object->ActiveInHierarchy();
    };
    out["furnished"] = active(view.MeshesHolder());
    out["used"] = active(view.MeshHolderUsedState());
    out["dark"] = active(view.LightDark());
    out["interior"] = view.InsideWalls() != nullptr ? view.InsideWalls()->ShownIndex() : -1;
    nlohmann::ordered_json spots = nlohmann::ordered_json::array();
    for (const auto& item : _items) {
        const ItemReusableView& spotView = item->View();
        nlohmann::ordered_json spot = nlohmann::ordered_json::object();
        spot["dirty"] = item->Model().Duration > 0.0f;
        spot["duration"] = item->Model().Duration;
        const bool showsUsed = spotView.Used() != nullptr && spotView.Used()->ShownIndex() >= 0;
        const bool showsAvailable =
            spotView.Available() != nullptr && spotView.Available()->ShownIndex() >= 0;
        // When both looks are shown, "used" wins over "available".
        spot["look"] = showsUsed ? "used" : (showsAvailable ? "available" : "none");
        spots.push_back(std::move(spot));
    }
    out["spots"] = std::move(spots);
    out["notes"] = view.CashPile() != nullptr ? view.CashPile()->Cashes().size() : 0;
    return out;
}

void RoomController::Dispose() {
    _stateManager.Dispose();
}

} // namespace Game::Level
