#pragma once

#include "config/GameConfig.h"
#include "core/collections/Dictionary.h"
#include "core/injection/Context.h"
#include "core/injection/Inject.h"
#include "core/timer/Timer.h"
#include "domain/InventoryType.h"
#include "game/manager/GameManager.h"
#include "level/inventory/InventoryController.h"
#include "level/loader/StaffController.h"
#include "level/utility/UtilityModuleView.h"
#include "modules/Module.h"

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

namespace Game::Level {

class ItemController;
class ItemToiletController;
class ItemUtilityView;
class LoaderView;
class PlayerController;
class UtilityController;

// The supply room and every roll of toilet paper in the hotel. It hands a roll to the player who
// stops on the pick-up spot and takes the top one back on the drop-off spot, throws the player's
// bottom roll of a kind to a cabin out of it, keeps carried rolls on their carrier's stack, and
// dispatches the paper carriers (loaders): one that holds a roll goes to a cabin that needs it,
// else a free one fetches a roll from the supply room. The module owns the rolls, the loaders and
// the supply room.
class UtilityModule final : public Module<UtilityModuleView> {
public:
    // Every roll flight takes this long.
    static constexpr float _inventoryFlyTime = 0.3f;
    // The share of the remaining way a carried roll moves toward its place in each tick.
    static constexpr float _inventoryLerpSpeed = 0.95f;

    // Makes the carrier of a loader view; the default makes its LoaderController.
    using LoaderFactory =
        std::function<std::unique_ptr<StaffController>(LoaderView& view, const Injection::Context& context)>;

    explicit UtilityModule(UtilityModuleView& view, LoaderFactory loaderFactory = {});
    ~UtilityModule() override;

    void Initialize() override;
    void Dispose() override;

    // The utility spot nearest the player on the floor within UtilityItemRadius, the first listed
    // winning a tie; null with none in reach.
    ItemUtilityView* FindNearestItem() const;
    // A new roll of the kind at the aim point of the kind's supply spot, in no state; null when
    // the kind has no pool, no supply spot or the pool gives no roll.
    InventoryController* GetInventory(Domain::InventoryType type);
    // Takes the roll out of the game: its view goes back to its pool.
    void RemoveInventory(InventoryController* inventory);

    UtilityController* Utility() const { return _utility.get(); }
    // The rolls alive in the hotel, in the order they were made.
    const std::vector<std::unique_ptr<InventoryController>>& Inventories() const { return _inventories; }
    // The rolls on the player's stack, bottom first.
    const std::vector<InventoryController*>& PlayerInventories() const { return _playerInventories; }
    const std::vector<std::unique_ptr<StaffController>>& Staff() const { return _staff; }
    const std::vector<StaffController*>& StaffAvailable() const { return _staffAvailable; }
    const ::Core::Dictionary<StaffController*, InventoryController*>& StaffAvailableWithInventory() const {
        return _staffAvailableWithInventory;
    }
    const ::Core::Dictionary<StaffController*, InventoryController*>& StaffWalkWithInventory() const {
        return _staffWalkWithInventory;
    }
    const ::Core::Dictionary<InventoryController*, ItemToiletController*>& InventoryItemMap() const {
        return _inventoryItemMap;
    }
    const ::Core::Dictionary<InventoryController*, StaffController*>& InventoryFlyingMap() const {
        return _inventoryFlyingMap;
    }

private:
    void RestorePlayerInventories();
    void SetLoaders();
    void CheckAllItems();
    bool HasSupply(Domain::InventoryType type) const;
    // The first registered cabin out of paper of the area (-1: any area).
    ItemToiletController* FindCabin(int area) const;
    // The cabin is out of paper and no roll is on its way into it.
    bool NeedsPaper(const ItemToiletController& cabin) const;
    glm::vec3 HolderPosition(const StaffController& staff) const;
    // Throws the roll to the cabin; it refills the cabin when it lands.
    void ThrowToCabin(InventoryController& roll, ItemToiletController& cabin);

    void OnPlayerIdle();
    void OnPlayerTryDropInventory(ItemToiletController* cabin);
    void OnPlayerRollLanded(InventoryController* roll);
    void OnReturnedRollLanded(InventoryController* roll);
    void OnCabinRollLanded(InventoryController* roll);
    // The app quits: every roll on its way into a cabin lands now, so the cabin is refilled
    // with the roll its carrier gave away.
    void LandCabinRolls();
    void OnItemAdded(ItemController* item);
    void OnStaffPurchased(StaffController* staff);
    void OnArrivedToUtility(StaffController* staff);
    void OnStaffRollLanded(InventoryController* roll);
    void OnArrivedToItem(StaffController* staff);
    void OnArrivedHome(StaffController* staff);
    void OnTick();
    void UnlistenRoll(InventoryController& roll);

    Injection::Inject<GameManager> _gameManager{this};
    Injection::Inject<Injection::Context> _context{this};
    Injection::Inject<::Core::Timer> _timer{this};
    Injection::Inject<Config::GameConfig> _config{this};

    LoaderFactory _loaderFactory;
    std::unique_ptr<UtilityController> _utility;
    std::vector<std::unique_ptr<StaffController>> _staff;
    std::vector<std::unique_ptr<InventoryController>> _inventories;
    // Rolls that were removed, with the frame they were removed in. One is taken again for a new
    // roll from the next frame on (its flight may still be running the tick that removed it).
    struct SpareRoll {
        std::unique_ptr<InventoryController> roll;
        int removedInFrame = 0;
    };
    std::vector<SpareRoll> _spareRolls;
    std::vector<InventoryController*> _playerInventories;
    std::vector<StaffController*> _staffAvailable;
    ::Core::Dictionary<StaffController*, InventoryController*> _staffAvailableWithInventory;
    ::Core::Dictionary<StaffController*, InventoryController*> _staffWalkWithInventory;
    ::Core::Dictionary<InventoryController*, StaffController*> _inventoryFlyingMap;
    ::Core::Dictionary<StaffController*, ItemToiletController*> _staffItemMap;
    ::Core::Dictionary<InventoryController*, ItemToiletController*> _inventoryItemMap;
    // The registry walk of the dispatch runs over this copy, since a dispatch removes spots.
    std::vector<ItemController*> _itemsSnapshot;
    // The player whose stops the module hears, kept to unsubscribe from the same one.
    PlayerController* _player = nullptr;
    // The module view and its pools are on the hotel scene, which may end before the module when
    // the game closes.
    std::weak_ptr<const void> _viewLife;
    bool _isDisposed = false;
};

} // namespace Game::Level
