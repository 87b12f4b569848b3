/*
 * Moves paper rolls between the supply room, the player, the loaders and the cabins. Pooled rolls
 * come from GetInventory and go back through RemoveInventory; in between, flight-end callbacks
 * decide who holds them next. The player trades at a spot on going idle and throws to a cabin on
 * request, while loaders pass between lists and maps that record who is free, holding a roll or
 * delivering one. OnTick pulls held rolls after their carriers. Initialize builds the room before
 * it restores rolls and assigns loaders; Dispose takes the handlers off and defers the deletions.
 */
#include "level/utility/UtilityModule.h"

#include "core/Delegate.h"
#include "domain/GameModel.h"
#include "level/item/ItemController.h"
#include "level/item/ItemToiletController.h"
#include "level/item/ItemUtilityView.h"
#include "level/loader/LoaderController.h"
#include "level/player/PlayerController.h"
#include "level/player/PlayerView.h"
#include "level/utility/UtilityController.h"
#include "platform/log/Log.h"
#include "platform/memory/DeferredDeletion.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "ui/hud/GameView.h"

#include <algorithm>
#include <string>

#include <glm/glm.hpp>

namespace Game::Level {

namespace {

using RollHandler = ::Core::Delegate<void(InventoryController*)>;
using StaffHandler = ::Core::Delegate<void(StaffController*)>;

// Room for the rolls alive at once before the lists grow.
constexpr std::size_t RollsAlive = 32;

// Falls back to the number as text when no entry matches, so a log line can still tell an unlisted
// kind apart: an unlisted 7 reads "7".
std::string KindName(Domain::InventoryType type) {
    const int value = static_cast<int>(type);
    for (const Platform::EnumEntry& entry : Platform::EnumTraits<Domain::InventoryType>::Entries) {
        if (entry.value == value) {
            return std::string(entry.name);
        }
    }
    return std::to_string(value);
}

// Removes one match and leaves the others: erasing A from {A, A, B} leaves {A, B}. The saved list
// has an entry per carried roll, so one hand-over must take out one entry.
template <class T>
void EraseFirst(std::vector<T>& list, const T& value) {
    const auto found = std::find(list.begin(), list.end(), value);
    if (found != list.end()) {
        list.erase(found);
    }
}

// Closes a fixed share of the remaining gap per call, so the step shrinks as the roll nears its
// target. With a factor of 0.25, a gap of 4 becomes 3, then 2.25.
glm::vec3 Pull(const glm::vec3& position, const glm::vec3& target) {
    return position + (target - position) * UtilityModule::_inventoryLerpSpeed;
}

} // namespace

UtilityModule::UtilityModule(UtilityModuleView& view, LoaderFactory loaderFactory)
    : Module<UtilityModuleView>(view), _loaderFactory(std::move(loaderFactory)) {
    // An empty factory means real loaders; a caller can pass its own to supply another
    // StaffController.
    if (!_loaderFactory) {
        _loaderFactory = [](LoaderView& loaderView, const Injection::Context& context) {
            return std::make_unique<LoaderController>(loaderView, context);
        };
    }
}

UtilityModule::~UtilityModule() = default;

void UtilityModule::Initialize() {
    // GetInventory, RemoveInventory, OnTick and Dispose test this token before they reach for the
    // view, which can be gone before the module is.
    _viewLife = _view->LifeToken();
    _inventories.reserve(RollsAlive);
    _spareRolls.reserve(RollsAlive);
    _playerInventories.reserve(RollsAlive);
    _staffAvailable.reserve(_view->LoaderViews.size());
    GameManager& gameManager = *_gameManager;
    // A hotel without a supply room hands out no paper.
    if (UtilityView* utilityView = _view->UtilityView) {
        _utility = std::make_unique<UtilityController>(*utilityView, *_context);
        gameManager.Utility = _utility.get();
        gameManager.Entities.push_back(_utility.get());
    }

    // The order matters: restoring needs the supply room for HasSupply and for the rolls' starting
    // position, and CheckAllItems can give cabins only to loaders that SetLoaders has set up.
    RestorePlayerInventories();
    SetLoaders();
    CheckAllItems();

    gameManager.ITEM_ADDED.Add(
        ::Core::Delegate<void(ItemController*)>::Bind<&UtilityModule::OnItemAdded>(this));
    _player = gameManager.Player;
    if (_player != nullptr) {
        _player->ON_IDLE.Add(::Core::Delegate<void()>::Bind<&UtilityModule::OnPlayerIdle>(this));
    }
    gameManager.ON_PLAYER_TRY_DROP_INVENTORY.Add(
        ::Core::Delegate<void(ItemToiletController*)>::Bind<&UtilityModule::OnPlayerTryDropInventory>(this));
    _timer->TICK.Add(::Core::Delegate<void()>::Bind<&UtilityModule::OnTick>(this));
    _view->ON_APP_QUIT.Add(::Core::Delegate<void()>::Bind<&UtilityModule::LandCabinRolls>(this));
}

// A kind can be dealt only with both a pool to draw the view from and a spot to start at.
// GetInventory and OnItemAdded rely on this test before they look the kind up with At.
bool UtilityModule::HasSupply(Domain::InventoryType type) const {
    UI::ComponentPoolFactory* const* pool = _view->InventoryMap.TryGetValue(type);
    return _utility && pool != nullptr && *pool != nullptr && _utility->ItemsMap().ContainsKey(type);
}

// A saved kind that the hotel has no pool or no supply spot for cannot be carried here: it is
// dropped from the model, with one warning for each such kind, so the hotel still loads.
void UtilityModule::RestorePlayerInventories() {
    // A hotel without a supply room shows no rolls and leaves the saved ones as they are.
    if (!_utility) {
        return;
    }
    Domain::GameModel& model = _gameManager->Model;
    std::vector<Domain::InventoryType> dropped;
    for (const Domain::InventoryType type : model.InventoryTypes) {
        if (!HasSupply(type) && std::find(dropped.begin(), dropped.end(), type) == dropped.end()) {
            dropped.push_back(type);
        }
    }
    if (!dropped.empty()) {
        // Counted before the erase below, which takes out the very entries being counted. Three
        // saved rolls of one missing kind give a single warning with a count of 3.
        for (const Domain::InventoryType type : dropped) {
            const auto count = std::count(model.InventoryTypes.begin(), model.InventoryTypes.end(), type);
            Platform::Log::Warning("The saved carried items hold " + std::to_string(count) + " of kind " +
                                   KindName(type) + ", which this hotel has no pool or supply spot for; " +
                                   (count == 1 ? "it is" : "they are") + " dropped");
        }
        std::erase_if(model.InventoryTypes, [this](Domain::InventoryType type) { return !HasSupply(type); });
        model.Save();
    }
    // The model already lists these kinds, so the rolls join the stack directly, without the push
    // and save that OnPlayerRollLanded does.
    for (const Domain::InventoryType type : model.InventoryTypes) {
        if (InventoryController* roll = GetInventory(type)) {
            _playerInventories.push_back(roll);
        }
    }
}

// Returns a roll that _inventories owns, placed at the supply spot of its kind and listened to for
// its removal. The result is null when the kind cannot be supplied or the pool gives no view.
// Callers keep plain pointers, which they must drop once the roll is removed, since the same
// controller may be reused.
InventoryController* UtilityModule::GetInventory(Domain::InventoryType type) {
    if (_viewLife.expired() || !HasSupply(type)) {
        return nullptr;
    }
    UI::ComponentPoolFactory* pool = _view->InventoryMap.At(type);
    InventoryView* view = pool->Get<InventoryView>();
    if (view == nullptr) {
        Platform::Log::Error(UI::GameView::SceneFileOf(pool->gameObject()) + ": " +
                             pool->gameObject().Path() +
                             ": ComponentPoolFactory._template: gives no InventoryView; no roll of " +
                             KindName(type) + " is made");
        return nullptr;
    }
    const int frame = Platform::Time::FrameCount();
    // A spare removed in frame 100 can be taken from frame 101 on. Testing the front is enough: it
    // has the oldest frame, so if it is too fresh, the later ones are too.
    if (!_spareRolls.empty() && _spareRolls.front().removedInFrame < frame) {
        // The first removed: the list is in the order they were removed.
        std::unique_ptr<InventoryController> roll = std::move(_spareRolls.front().roll);
        _spareRolls.erase(_spareRolls.begin());
        roll->Reuse(*view, type);
        _inventories.push_back(std::move(roll));
    } else {
        _inventories.push_back(std::make_unique<InventoryController>(*view, type, *_context));
    }
    InventoryController& created = *_inventories.back();
    // Needed for a reused roll as well, because RemoveInventory took its handlers off.
    created.ON_REMOVE.Add(RollHandler::Bind<&UtilityModule::RemoveInventory>(this));
    view->SetPosition(_utility->ItemsMap().At(type)->AimPosition());
    return &created;
}

// A roll can end at different points of its trip, so the landing handlers are taken off together.
// One left behind would answer the landing of the roll's next use.
void UtilityModule::UnlistenRoll(InventoryController& roll) {
    roll.ON_REMOVE.Remove(RollHandler::Bind<&UtilityModule::RemoveInventory>(this));
    roll.ON_FLY_END.Remove(RollHandler::Bind<&UtilityModule::OnPlayerRollLanded>(this));
    roll.ON_FLY_END.Remove(RollHandler::Bind<&UtilityModule::OnReturnedRollLanded>(this));
    roll.ON_FLY_END.Remove(RollHandler::Bind<&UtilityModule::OnCabinRollLanded>(this));
    roll.ON_FLY_END.Remove(RollHandler::Bind<&UtilityModule::OnStaffRollLanded>(this));
}

// Takes a roll out of play: handlers off, view back to its pool, controller to the spare list. A
// roll not found in _inventories is left alone, so a repeated call does not release the view
// twice. The carriers' lists are not touched here; the landing handlers rely on the roll having
// left them already.
void UtilityModule::RemoveInventory(InventoryController* inventory) {
    if (_isDisposed || inventory == nullptr) {
        return;
    }
    UnlistenRoll(*inventory);
    const auto owned = std::find_if(_inventories.begin(), _inventories.end(),
                                    [inventory](const auto& roll) { return roll.get() == inventory; });
    if (owned == _inventories.end()) {
        return;
    }
    if (!_viewLife.expired() && inventory->IsViewAlive()) {
        if (UI::ComponentPoolFactory* const* pool = _view->InventoryMap.TryGetValue(inventory->Type());
            pool != nullptr && *pool != nullptr) {
            (*pool)->Release(inventory->View());
        }
    }
    inventory->Dispose();
    // The roll's own flight is still running the tick that removed it: it is kept, and taken
    // again from the next frame on.
    std::unique_ptr<InventoryController> roll = std::move(*owned);
    // The roll has been moved out, so erasing its slot does not destroy it.
    _inventories.erase(owned);
    _spareRolls.push_back({std::move(roll), Platform::Time::FrameCount()});
}

// Measures on the ground plane: from a player at (0, 0, 0), a spot at (3, 2, 4) is 5 away whatever
// its height. A spot exactly at the radius counts, and on a tie the one met first stays, because
// the comparison is strict.
ItemUtilityView* UtilityModule::FindNearestItem() const {
    const PlayerController* player = _gameManager->Player;
    if (player == nullptr || !_utility) {
        return nullptr;
    }
    const glm::vec3 position = player->View().transform().Position();
    const float radius = _config->UtilityItemRadius;
    ItemUtilityView* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (const auto& [type, spot] : _utility->ItemsMap()) {
        const glm::vec3 at = spot->Position();
        const float distance = glm::length(glm::vec2(at.x - position.x, at.z - position.z));
        if (distance <= radius && (nearest == nullptr || distance < nearestDistance)) {
            nearest = spot;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// ---- the player's hand-over ----

void UtilityModule::OnPlayerIdle() {
    // The supply room deals only once it is there.
    if (_isDisposed || _player == nullptr || !_utility || !_utility->IsPurchased()) {
        return;
    }
    ItemUtilityView* spot = FindNearestItem();
    if (spot == nullptr) {
        return;
    }
    Domain::GameModel& model = _gameManager->Model;
    PlayerView& view = _player->View();
    if (spot->Type() == ItemType::DropInventory) {
        if (_playerInventories.empty()) {
            return;
        }
        // The last roll goes back first. It leaves the stack before it flies, so OnTick does not
        // pull it back towards the player.
        InventoryController* roll = _playerInventories.back();
        EraseFirst(model.InventoryTypes, roll->Type());
        model.Save();
        _playerInventories.pop_back();
        view.UpdateCurrentAnimation(static_cast<int>(_playerInventories.size()));
        roll->Fly(spot->AimPosition(), _inventoryFlyTime);
        roll->ON_FLY_END.Add(RollHandler::Bind<&UtilityModule::OnReturnedRollLanded>(this));
    } else if (spot->Type() == ItemType::GetInventory) {
        // The next free place has the index count: with 2 rolls held, the third flies to place 2
        // while the animation is told 3. GetInventory comes before the animation, so a failed draw
        // changes nothing on the player.
        const int count = static_cast<int>(_playerInventories.size());
        if (count >= _config->PlayerInventoriesMax) {
            return;
        }
        InventoryController* roll = GetInventory(spot->Inventory());
        if (roll == nullptr) {
            return;
        }
        view.UpdateCurrentAnimation(count + 1);
        roll->Fly(_player->GetInventoryPosition(count), _inventoryFlyTime);
        roll->ON_FLY_END.Add(RollHandler::Bind<&UtilityModule::OnPlayerRollLanded>(this));
    }
}

// Only now does the roll join the stack and the saved list. Until it lands OnTick leaves it alone,
// and a save made during the flight does not count it.
void UtilityModule::OnPlayerRollLanded(InventoryController* roll) {
    if (_isDisposed || roll == nullptr) {
        return;
    }
    roll->ON_FLY_END.Remove(RollHandler::Bind<&UtilityModule::OnPlayerRollLanded>(this));
    roll->Idle();
    Domain::GameModel& model = _gameManager->Model;
    model.InventoryTypes.push_back(roll->Type());
    model.Save();
    _playerInventories.push_back(roll);
}

// FireRemove leads to RemoveInventory, which puts the roll among the spares, so nothing may use it
// afterwards.
void UtilityModule::OnReturnedRollLanded(InventoryController* roll) {
    if (_isDisposed || roll == nullptr) {
        return;
    }
    roll->ON_FLY_END.Remove(RollHandler::Bind<&UtilityModule::OnReturnedRollLanded>(this));
    roll->FireRemove();
}

// Serves the cabin with the first roll of the kind it takes, which may lie in the middle of the
// stack. The player keeps the rolls when the cabin is available, already has one on its way, or
// takes a kind not carried.
void UtilityModule::OnPlayerTryDropInventory(ItemToiletController* cabin) {
    if (_isDisposed || cabin == nullptr || _player == nullptr || !NeedsPaper(*cabin)) {
        return;
    }
    const Domain::InventoryType needed = cabin->View().TargetInventory();
    const auto found =
        std::find_if(_playerInventories.begin(), _playerInventories.end(),
                     [needed](const InventoryController* roll) { return roll->Type() == needed; });
    if (found == _playerInventories.end()) {
        return;
    }
    InventoryController* roll = *found;
    Domain::GameModel& model = _gameManager->Model;
    EraseFirst(model.InventoryTypes, roll->Type());
    model.Save();
    _playerInventories.erase(found);
    // Taken off the offer as a loader's errand does, so no loader is sent to it as well.
    _gameManager->RemoveItem(cabin);
    _player->View().UpdateCurrentAnimation(static_cast<int>(_playerInventories.size()));
    ThrowToCabin(*roll, *cabin);
}

// Shared by the player and the loaders. The map entry lets NeedsPaper see a roll on its way and
// lets LandCabinRolls finish the flight early, so it is set before the flight starts.
void UtilityModule::ThrowToCabin(InventoryController& roll, ItemToiletController& cabin) {
    _inventoryItemMap.Set(&roll, &cabin);
    roll.Fly(cabin.View().AimPosition(), _inventoryFlyTime);
    roll.ON_FLY_END.Add(RollHandler::Bind<&UtilityModule::OnCabinRollLanded>(this));
}

// The cabin is copied out before Remove, since the pointer looked up refers to the map's own
// entry. That entry is gone before FireItemFinished, so whoever reacts to the finish finds this
// roll no longer on its way. A roll without a target is still removed.
void UtilityModule::OnCabinRollLanded(InventoryController* roll) {
    if (_isDisposed || roll == nullptr) {
        return;
    }
    roll->ON_FLY_END.Remove(RollHandler::Bind<&UtilityModule::OnCabinRollLanded>(this));
    ItemToiletController* const* target = _inventoryItemMap.TryGetValue(roll);
    ItemToiletController* cabin = target != nullptr ? *target : nullptr;
    _inventoryItemMap.Remove(roll);
    roll->FireRemove();
    if (cabin == nullptr) {
        return;
    }
    cabin->Model().Duration = 0.0f;
    cabin->Model().SetChanged();
    cabin->FireItemFinished();
}

void UtilityModule::LandCabinRolls() {
    if (_isDisposed || _inventoryItemMap.Count() == 0) {
        return;
    }
    // The player's thrown roll has left the saved stack already; its cabin is saved as refilled
    // only when it lands.
    std::vector<InventoryController*> flying;
    // The rolls are copied out first, because OnCabinRollLanded removes entries from the map being
    // read.
    for (const auto& [roll, cabin] : _inventoryItemMap) {
        flying.push_back(roll);
    }
    for (InventoryController* roll : flying) {
        OnCabinRollLanded(roll);
    }
}

// The map is keyed by roll, so the targets are searched one by one. This keeps a second roll from
// being thrown at a cabin whose first has not landed yet.
bool UtilityModule::NeedsPaper(const ItemToiletController& cabin) const {
    if (cabin.IsAvailable()) {
        return false;
    }
    for (const auto& [roll, target] : _inventoryItemMap) {
        if (target == &cabin) {
            return false;
        }
    }
    return true;
}

// ---- the loaders ----

void UtilityModule::SetLoaders() {
    _staff.reserve(_view->LoaderViews.size());
    for (LoaderView* view : _view->LoaderViews) {
        if (view == nullptr) {
            continue;
        }
        std::unique_ptr<StaffController> loader = _loaderFactory(*view, *_context);
        StaffController& created = *loader;
        _staff.push_back(std::move(loader));
        // The game manager lists the hotel's loaders for whoever reads them (the state dump); a
        // loader takes itself off the list when it is disposed.
        if (auto* real = dynamic_cast<LoaderController*>(&created)) {
            _gameManager->Loaders.push_back(real);
        }
        // Added before InitializeStaff, so a loader that reports its purchase during that call is
        // heard.
        created.ON_PURCHASED.Add(StaffHandler::Bind<&UtilityModule::OnStaffPurchased>(this));
        created.InitializeStaff();
    }
}

void UtilityModule::CheckAllItems() {
    // Walked as a copy: OnItemAdded can take a cabin off the game manager's offer while this loop
    // runs.
    _itemsSnapshot = _gameManager->Items();
    for (ItemController* item : _itemsSnapshot) {
        OnItemAdded(item);
    }
}

// The first match in the order of the offer wins, and null means that no cabin for the area is
// waiting. The cabin stays on offer; a caller that commits a loader to it removes it.
ItemToiletController* UtilityModule::FindCabin(int area) const {
    for (ItemController* item : _gameManager->Items()) {
        if (item != nullptr && item->Type() == ItemType::DropInventory &&
            GameManager::AreaMatch(area, item->Area)) {
            // Only cabins are offered as drop-off spots; anything else is passed over.
            if (auto* cabin = dynamic_cast<ItemToiletController*>(item)) {
                return cabin;
            }
        }
    }
    return nullptr;
}

// Without a holder the supply room's own position is used, then the origin, so a flight has an end
// point in either case.
glm::vec3 UtilityModule::HolderPosition(const StaffController& staff) const {
    if (const Platform::Transform* holder = staff.InventoryHolder()) {
        return holder->Position();
    }
    return _utility ? _utility->Transform().Position() : glm::vec3(0.0f);
}

// Makes a bought loader free for work, then looks for a cabin already on offer in its area, which
// would not be announced again for its sake. OnItemAdded does the assigning, so another suitable
// loader may get the errand.
void UtilityModule::OnStaffPurchased(StaffController* staff) {
    if (_isDisposed || staff == nullptr) {
        return;
    }
    staff->ON_PURCHASED.Remove(StaffHandler::Bind<&UtilityModule::OnStaffPurchased>(this));
    if (std::find(_staffAvailable.begin(), _staffAvailable.end(), staff) != _staffAvailable.end()) {
        Platform::Log::Warning("Trying to add existing Staff");
        return;
    }
    _staffAvailable.push_back(staff);
    if (ItemToiletController* cabin = FindCabin(staff->Area())) {
        OnItemAdded(cabin);
    }
}

// Finds a loader for a cabin on offer. One already holding the right kind of roll goes straight
// there; failing that, an empty-handed one for that kind is sent to the supply spot. With no match
// the cabin simply stays on offer for a later FindCabin.
void UtilityModule::OnItemAdded(ItemController* item) {
    if (_isDisposed || item == nullptr || item->Type() != ItemType::DropInventory) {
        return;
    }
    auto* cabin = dynamic_cast<ItemToiletController*>(item);
    if (cabin == nullptr) {
        return;
    }
    const Domain::InventoryType needed = cabin->View().TargetInventory();
    for (const auto& [staff, roll] : _staffAvailableWithInventory) {
        if (roll->Type() != needed) {
            continue;
        }
        // Copied out of the map entry, because removing it below ends the references the loop has
        // bound. The return at the end of this block is needed too, as the map has changed under
        // the loop.
        StaffController* loader = staff;
        InventoryController* held = roll;
        _gameManager->RemoveItem(cabin);
        _staffAvailableWithInventory.Remove(loader);
        _staffWalkWithInventory.Set(loader, held);
        loader->WalkToItem(cabin->Transform().Position());
        loader->ON_ARRIVED_TO_ITEM.Add(StaffHandler::Bind<&UtilityModule::OnArrivedToItem>(this));
        _staffItemMap.Set(loader, cabin);
        return;
    }
    for (auto it = _staffAvailable.begin(); it != _staffAvailable.end(); ++it) {
        StaffController* loader = *it;
        if (loader->TargetInventory() != needed || !HasSupply(needed)) {
            continue;
        }
        // The cabin stays on offer in this case: the loader chooses one in OnStaffRollLanded, and
        // by then may find another or none. The erase invalidates the iterator, hence the copied
        // pointer and the return.
        _staffAvailable.erase(it);
        loader->WalkToUtility(_utility->ItemsMap().At(needed)->Position());
        loader->ON_ARRIVED_TO_UTILITY.Add(StaffHandler::Bind<&UtilityModule::OnArrivedToUtility>(this));
        return;
    }
}

void UtilityModule::OnArrivedToUtility(StaffController* staff) {
    if (_isDisposed || staff == nullptr) {
        return;
    }
    staff->ON_ARRIVED_TO_UTILITY.Remove(StaffHandler::Bind<&UtilityModule::OnArrivedToUtility>(this));
    InventoryController* roll = GetInventory(staff->TargetInventory());
    if (roll == nullptr) {
        // Nothing to hand over: the loader is free again.
        _staffAvailable.push_back(staff);
        staff->WalkHome();
        staff->ON_ARRIVED_HOME.Add(StaffHandler::Bind<&UtilityModule::OnArrivedHome>(this));
        return;
    }
    // While the roll flies, this entry is the module's one link between it and the loader;
    // OnStaffRollLanded uses it to find who receives the roll.
    _inventoryFlyingMap.Set(roll, staff);
    roll->Fly(HolderPosition(*staff), _inventoryFlyTime);
    roll->ON_FLY_END.Add(RollHandler::Bind<&UtilityModule::OnStaffRollLanded>(this));
}

// Turns a fetched roll into an errand or a reserve. If a cabin waits in the loader's area, it is
// taken off the offer and the loader walks there. If not, the loader is listed as holding the roll
// and goes home, so OnItemAdded can later send it out without a trip to the supply room.
void UtilityModule::OnStaffRollLanded(InventoryController* roll) {
    if (_isDisposed || roll == nullptr) {
        return;
    }
    roll->ON_FLY_END.Remove(RollHandler::Bind<&UtilityModule::OnStaffRollLanded>(this));
    StaffController* const* carrier = _inventoryFlyingMap.TryGetValue(roll);
    if (carrier == nullptr) {
        return;
    }
    StaffController* staff = *carrier;
    _inventoryFlyingMap.Remove(roll);
    roll->Idle();
    // Matched by the decrement in OnArrivedToItem when the roll is thrown.
    staff->Inventories += 1;
    if (ItemToiletController* cabin = FindCabin(staff->Area())) {
        _gameManager->RemoveItem(cabin);
        staff->WalkToItem(cabin->Transform().Position());
        staff->ON_ARRIVED_TO_ITEM.Add(StaffHandler::Bind<&UtilityModule::OnArrivedToItem>(this));
        _staffWalkWithInventory.Set(staff, roll);
        _staffItemMap.Set(staff, cabin);
        return;
    }
    _staffAvailableWithInventory.Set(staff, roll);
    staff->WalkHome();
    staff->ON_ARRIVED_HOME.Add(StaffHandler::Bind<&UtilityModule::OnArrivedHome>(this));
}

void UtilityModule::OnArrivedToItem(StaffController* staff) {
    if (_isDisposed || staff == nullptr) {
        return;
    }
    staff->ON_ARRIVED_TO_ITEM.Remove(StaffHandler::Bind<&UtilityModule::OnArrivedToItem>(this));
    ItemToiletController* const* target = _staffItemMap.TryGetValue(staff);
    InventoryController* const* held = _staffWalkWithInventory.TryGetValue(staff);
    if (target == nullptr || held == nullptr) {
        return;
    }
    // Both values are copied before the entries they were found in are removed. The roll must also
    // leave the walking map before it is thrown, or OnTick would keep pulling it to the loader.
    ItemToiletController* cabin = *target;
    InventoryController* roll = *held;
    _staffItemMap.Remove(staff);
    _staffWalkWithInventory.Remove(staff);
    if (!NeedsPaper(*cabin)) {
        // Refilled meanwhile (or a roll is already on its way into it): the loader keeps its roll.
        _staffAvailableWithInventory.Set(staff, roll);
    } else {
        ThrowToCabin(*roll, *cabin);
        staff->Inventories -= 1;
        _staffAvailable.push_back(staff);
    }
    // The loader is back among the available ones by now, with or without a roll, so OnItemAdded
    // can choose it again at once.
    if (ItemToiletController* next = FindCabin(staff->Area())) {
        OnItemAdded(next);
        return;
    }
    staff->WalkHome();
    staff->ON_ARRIVED_HOME.Add(StaffHandler::Bind<&UtilityModule::OnArrivedHome>(this));
}

// Changes no list: the loader was listed as available before it set off for home, so work can
// reach it during the walk as well.
void UtilityModule::OnArrivedHome(StaffController* staff) {
    if (_isDisposed || staff == nullptr) {
        return;
    }
    staff->ON_ARRIVED_HOME.Remove(StaffHandler::Bind<&UtilityModule::OnArrivedHome>(this));
    staff->Idle();
}

// ---- carrying ----

void UtilityModule::OnTick() {
    if (_isDisposed || _viewLife.expired()) {
        return;
    }
    // Rolls in flight are in neither of these maps, so the pull does not work against Fly.
    for (const auto* carriers : {&_staffAvailableWithInventory, &_staffWalkWithInventory}) {
        for (const auto& [staff, roll] : *carriers) {
            if (roll->IsViewAlive() && staff->InventoryHolder() != nullptr) {
                InventoryView& view = roll->View();
                view.SetPosition(Pull(view.Position(), staff->InventoryHolder()->Position()));
            }
        }
    }
    if (_player == nullptr) {
        return;
    }
    // The index is the place in the stack, so when a roll leaves the middle, those after it glide
    // to the place before theirs.
    for (std::size_t i = 0; i < _playerInventories.size(); ++i) {
        InventoryController* roll = _playerInventories[i];
        if (roll->IsViewAlive()) {
            InventoryView& view = roll->View();
            view.SetPosition(Pull(view.Position(), _player->GetInventoryPosition(static_cast<int>(i))));
        }
    }
}

void UtilityModule::Dispose() {
    if (_isDisposed) {
        return;
    }
    // Set before the teardown starts: the handlers test it and return, so an event raised by the
    // calls below starts no new work.
    _isDisposed = true;
    if (GameManager* gameManager = _gameManager.Get()) {
        gameManager->ITEM_ADDED.Remove(
            ::Core::Delegate<void(ItemController*)>::Bind<&UtilityModule::OnItemAdded>(this));
        gameManager->ON_PLAYER_TRY_DROP_INVENTORY.Remove(
            ::Core::Delegate<void(ItemToiletController*)>::Bind<&UtilityModule::OnPlayerTryDropInventory>(
                this));
    }
    if (_player != nullptr) {
        _player->ON_IDLE.Remove(::Core::Delegate<void()>::Bind<&UtilityModule::OnPlayerIdle>(this));
        _player = nullptr;
    }
    if (::Core::Timer* timer = _timer.Get()) {
        timer->TICK.Remove(::Core::Delegate<void()>::Bind<&UtilityModule::OnTick>(this));
    }
    if (!_viewLife.expired()) {
        _view->ON_APP_QUIT.Remove(::Core::Delegate<void()>::Bind<&UtilityModule::LandCabinRolls>(this));
    }
    for (auto& staff : _staff) {
        staff->ON_PURCHASED.Remove(StaffHandler::Bind<&UtilityModule::OnStaffPurchased>(this));
        staff->ON_ARRIVED_HOME.Remove(StaffHandler::Bind<&UtilityModule::OnArrivedHome>(this));
        staff->ON_ARRIVED_TO_ITEM.Remove(StaffHandler::Bind<&UtilityModule::OnArrivedToItem>(this));
        staff->ON_ARRIVED_TO_UTILITY.Remove(StaffHandler::Bind<&UtilityModule::OnArrivedToUtility>(this));
        staff->Dispose();
        // A loader may still be on the call stack of the callback that ended the hotel.
        Platform::DeferDelete(std::move(staff));
    }
    _staff.clear();
    // Every roll, resting or flying anywhere, ends here; the pools take their views back.
    const bool poolsAlive = !_viewLife.expired();
    // Done here rather than through RemoveInventory, which returns at once after disposal and
    // would also erase from the list being walked.
    for (auto& roll : _inventories) {
        UnlistenRoll(*roll);
        if (poolsAlive && roll->IsViewAlive()) {
            if (UI::ComponentPoolFactory* const* pool = _view->InventoryMap.TryGetValue(roll->Type());
                pool != nullptr && *pool != nullptr) {
                (*pool)->Release(roll->View());
            }
        }
        roll->Dispose();
        Platform::DeferDelete(std::move(roll));
    }
    _inventories.clear();
    // Spares gave up their views and were disposed when they were removed, so just their deletion
    // is left.
    for (SpareRoll& spare : _spareRolls) {
        Platform::DeferDelete(std::move(spare.roll));
    }
    _spareRolls.clear();
    // These hold plain pointers, among them some to rolls and loaders now handed over for
    // deletion, so they are emptied along with the owners.
    _playerInventories.clear();
    _staffAvailable.clear();
    _staffAvailableWithInventory.Clear();
    _staffWalkWithInventory.Clear();
    _inventoryFlyingMap.Clear();
    _staffItemMap.Clear();
    _inventoryItemMap.Clear();
    _itemsSnapshot.clear();
    if (_utility) {
        _utility->Dispose();
        if (GameManager* gameManager = _gameManager.Get()) {
            // Cleared only while it still points to this room, so a different one set there since
            // is kept.
            if (gameManager->Utility == _utility.get()) {
                gameManager->Utility = nullptr;
            }
            std::erase(gameManager->Entities, static_cast<EntityController*>(_utility.get()));
        }
        // Comes after the room has left the game manager's list, so it cannot be found there while
        // it waits for deletion.
        Platform::DeferDelete(std::move(_utility));
    }
}

} // namespace Game::Level
