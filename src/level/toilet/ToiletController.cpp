/*
 * Builds one toilet block from its scene view, the configuration and the saved game, and gives its
 * states the objects they work on. The constructor names the block, loads its model and makes a
 * controller for each cabin and for the pay zone, but starts no state; that waits for the first
 * SwitchToState. The cabin map is the shared record of which cabins are free: the purchased state
 * updates it, GetAvailableCabine searches it and DumpView reports it.
 */
#include "level/toilet/ToiletController.h"

#include "config/GameConfig.h"
#include "domain/GameModel.h"
#include "game/manager/GameManager.h"
#include "level/area/ConstructionItemView.h"
#include "level/cash/CashPileView.h"
#include "level/entity/PayIn.h"
#include "platform/scene/GameObject.h"
#include "ui/views/EntityHudView.h"
#include "ui/views/LabelDump.h"

#include <cmath>
#include <stdexcept>

namespace Game::Level {

namespace {

// A door turned by more than this (in degrees, either way) from its closed pose shows open.
constexpr float DoorOpenAngle = 1.0f;

const char* DoorDump(const ItemToiletCabineView& view) {
    const Platform::Transform* door = view.Door();
    if (door == nullptr) {
        return "none";
    }
    // The yaw as the nearest turn to the closed pose, so that 359 degrees counts as closed.
    const float yaw = std::remainder(door->LocalEulerAngles().y, 360.0f);
    // The remainder lies between -180 and 180: a yaw of 110 stays 110 and reads open, while 359
    // becomes -1, which is not beyond the limit, and reads closed.
    return std::abs(yaw) > DoorOpenAngle ? "open" : "closed";
}

// The used look is tested first, so it wins if both looks are showing; index 0 already counts as
// shown.
const char* LookDump(const ItemReusableView& view) {
    if (view.Used() != nullptr && view.Used()->ShownIndex() >= 0) {
        return "used";
    }
    if (view.Available() != nullptr && view.Available()->ShownIndex() >= 0) {
        return "available";
    }
    return "none";
}

bool IsActive(const Platform::GameObject* object) {
    return object != nullptr && object->ActiveInHierarchy();
}

} // namespace

ToiletState::ToiletState() = default;

ToiletController::ToiletController(ToiletView& view, const Injection::Context& parent)
    : _view(&view), _context(&parent), _line(view.Line()) {
    CameraAngleSign = view.CameraAngleSign();
    _context.Install(this, &_injector);
    _injector.Inject(_stateManager);

    const GameManager& gameManager = parent.Get<GameManager>();
    const Config::GameConfig& config = parent.Get<Config::GameConfig>();
    const Config::ToiletConfig& toiletConfig = view.Config();

    const Domain::GameModel& game = gameManager.Model;
    // The same id names the scene object and keys the block's saved level, look and visits, so a
    // change to how it is built would lose touch with existing saves.
    std::string id = Domain::GameModel::GenerateEntityID(game.Hotel, view.Type(), toiletConfig.Number);
    view.gameObject().SetName(id);

    const int lvl = game.LoadPlaceLvl(id);
    const int visualIndex = game.LoadPlaceVisualIndex(id);
    // The id is moved into the model here, so both loads that need it come before, and later code
    // reads it from the model.
    _model =
        std::make_unique<Domain::ToiletModel>(std::move(id), lvl, view.Type(), toiletConfig, visualIndex);
    PayIn::LoadSavedPlace(game, *_model, view.HudView());

    _cabines.reserve(view.Items().size());
    // A cabin's id holds its place in the view's list, so each keeps its saved visits whatever
    // the others are.
    for (std::size_t index = 0; index < view.Items().size(); ++index) {
        ItemToiletCabineView* cabinView = view.Items()[index];
        if (cabinView == nullptr) {
            continue;
        }
        // The index counts empty entries too: with a list of cabin, null, cabin, the two
        // controllers get ids made with 0 and 2.
        auto cabin = std::make_unique<ItemToiletController>(
            cabinView->transform(), config.ToiletItemRadius, cabinView->Type(), *cabinView,
            ItemToiletController::CabineID(_model->ID, cabinView->Type(), static_cast<int>(index)),
            toiletConfig.Area);
        cabin->StayDuration = _model->StayDuration;
        cabin->VisitsCountMax = config.ToiletVisitsCountMax;
        cabin->VisitsCount = game.LoadVisitsCount(cabin->ID);
        // Availability is asked only after the visit count and its maximum are set. The map keeps
        // a plain pointer, which stays valid when the owning pointer moves into the list below.
        _cabinesMap.Add(cabin.get(), cabin->IsAvailable());
        _cabines.push_back(std::move(cabin));
    }

    if (ItemView* pile = view.ItemCashPileView()) {
        _itemCashPile =
            std::make_unique<ItemController>(pile->transform(), config.CashPileRadius, pile->Type());
        _itemCashPile->Area = toiletConfig.Area;
    }
    ItemView* zone = view.ItemBuyUpdateView();
    // Unlike the cash pile, the zone is required, because the purchase state uses it without a
    // check.
    if (zone == nullptr) {
        throw std::logic_error("the toilet view " + view.gameObject().Path() + " has no _itemBuyUpdateView");
    }
    _itemBuyUpdate =
        std::make_unique<ItemController>(zone->transform(), config.BuyUpdateRadius, zone->Type());
    _itemBuyUpdate->Area = toiletConfig.Area;
    _zoneView.emplace(*zone, _itemBuyUpdate->Model());
}

// Returns the first free cabin in map order, or null when none is free; it does not reserve the
// cabin.
ItemToiletController* ToiletController::GetAvailableCabine() const {
    for (const auto& [cabin, free] : _cabinesMap) {
        if (free) {
            return cabin;
        }
    }
    return nullptr;
}

void ToiletController::SwitchToState(std::unique_ptr<ToiletState> state) {
    _stateManager.SwitchToState(std::move(state));
}

nlohmann::ordered_json ToiletController::DumpView() const {
    const ToiletView& view = *_view;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["label"] = UI::LabelDump(view.HudView());
    out["furnished"] = IsActive(view.MeshesHolder());
    bool site = false;
    for (const ConstructionItemView* walls : view.WallsHiddenState()) {
        site = site || (walls != nullptr && walls->ShownIndex() >= 0);
    }
    out["site"] = site;
    out["notes"] = view.CashPile() != nullptr ? view.CashPile()->Cashes().size() : 0;
    nlohmann::ordered_json cabins = nlohmann::ordered_json::array();
    for (const auto& [cabin, free] : _cabinesMap) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        entry["free"] = free;
        entry["visits"] = cabin->VisitsCount;
        entry["duration"] = cabin->Model().Duration;
        entry["door"] = DoorDump(cabin->View());
        entry["look"] = LookDump(cabin->View());
        cabins.push_back(std::move(entry));
    }
    out["cabins"] = std::move(cabins);
    nlohmann::ordered_json line = nlohmann::ordered_json::array();
    for (const auto& [place, unit] : _line.PlaceUnitMap()) {
        line.push_back(unit != nullptr);
    }
    out["line"] = std::move(line);
    return out;
}

// Only the state is ended here; the cabins and the model stay alive, since the ending state still
// has to unsubscribe from them.
void ToiletController::Dispose() {
    _stateManager.Dispose();
}

} // namespace Game::Level
