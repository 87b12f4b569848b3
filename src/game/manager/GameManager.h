#pragma once

#include "config/GameConfig.h"
#include "core/IDisposable.h"
#include "core/collections/Dictionary.h"
#include "core/listeners/Event.h"
#include "domain/GameModel.h"
#include "level/item/ItemType.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Game::Level {
class AreaController;
class CreationController;
class ElevatorController;
class EntityController;
class ItemController;
class ItemToiletController;
class LoaderController;
class PlayerController;
class ReceptionController;
class RoomController;
class ToiletController;
class UnitController;
class UtilityController;
} // namespace Game::Level

namespace Game {

// The rooms of a hotel in registration order, and which of them may be given to a customer: a
// listed room tells its list whenever that changes (RoomController::IsAvailable), so the first
// free room is found without looking at the rooms that are not. It reads like a vector.
class RoomList {
public:
    using const_iterator = std::vector<Level::RoomController*>::const_iterator;

    RoomList() = default;
    RoomList(const RoomList&) = delete;
    RoomList& operator=(const RoomList&) = delete;

    // Appends the room; from now on it tells this list of its availability (a room listed twice
    // is looked at where it was listed first). A null room is listed and never free.
    void Add(Level::RoomController* room);
    // Empties the list; its rooms tell it nothing more. Call it while the rooms still exist.
    void Clear();
    // The first room, in list order, that may be given to a customer; null when none may.
    Level::RoomController* FirstAvailable() const;
    // Told by a listed room.
    void Changed(std::size_t index, bool available);

    const_iterator begin() const { return _rooms.begin(); }
    const_iterator end() const { return _rooms.end(); }
    std::size_t size() const { return _rooms.size(); }
    bool empty() const { return _rooms.empty(); }
    Level::RoomController* front() const { return _rooms.front(); }
    Level::RoomController* operator[](std::size_t index) const { return _rooms[index]; }

private:
    std::vector<Level::RoomController*> _rooms;
    // One bit a listed room, set while it may be given to a customer.
    std::vector<std::uint64_t> _free;
};

// The hub of one played hotel: the live saved model, the registries of the hotel's controllers
// and of the interaction spots on offer, the level-wide events, and the registry and spatial
// queries the states ask. One is made each time a hotel is entered and dropped when it is left.
//
// The manager owns none of the controllers it lists. Queries scan in registration order and answer
// the first match, not the nearest one; null entries are skipped.
class GameManager final : public Core::IDisposable {
public:
    // Each raise calls the callbacks subscribed when it began, in subscription order.
    Core::Event<glm::vec3, int> ADD_GAME_PROGRESS; // position, progress delta
    Core::Event<int> PROGRESS_CHANGED;             // progress
    Core::Event<int> LEVEL_CHANGED;                // hotel level
    Core::Event<Level::AreaController*> AREA_PURCHASED;
    Core::Event<glm::vec3> FLY_TO_REMOVE_CASH; // end position
    Core::Event<Level::ItemController*> ITEM_ADDED;
    Core::Event<glm::vec3, int> ON_NOTIFICATION_NEED_LVL; // spot position, level needed
    Core::Event<> ELEVATOR_PURCHASED;
    Core::Event<Level::ItemToiletController*> ON_PLAYER_TRY_DROP_INVENTORY;

    // The live saved model.
    Domain::GameModel Model;
    Level::PlayerController* Player = nullptr;
    Level::ReceptionController* Reception = nullptr;
    RoomList Rooms;
    std::vector<Level::ToiletController*> Toilets;
    // Areas by their configuration's TargetLvl, in registration order.
    Core::Dictionary<int, Level::AreaController*> AreasMap;
    Level::ElevatorController* Elevator = nullptr;
    // The places the player's nearby-entity check considers.
    std::vector<Level::EntityController*> Entities;
    std::vector<Level::CreationController*> Creations;
    Level::UtilityController* Utility = nullptr;
    // The hired loaders, in creation order: whoever creates them (the utility module) appends
    // each one; a loader takes itself out when it is disposed.
    std::vector<Level::LoaderController*> Loaders;
    // The room assigned to each customer.
    Core::Dictionary<Level::UnitController*, Level::RoomController*> CustomerRoomMap;

    // Loads the saved model.
    explicit GameManager(const Config::GameConfig& config);
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    void Dispose() override {}

    void FireAddGameProgress(glm::vec3 position, int progress) const {
        ADD_GAME_PROGRESS.Invoke(position, progress);
    }
    void FireProgressChanged(int progress) const { PROGRESS_CHANGED.Invoke(progress); }
    void FireLevelChanged(int lvl) const { LEVEL_CHANGED.Invoke(lvl); }
    void FireAreaPurchased(Level::AreaController* area) const { AREA_PURCHASED.Invoke(area); }
    void FireFlyToRemoveCash(glm::vec3 endPosition) const { FLY_TO_REMOVE_CASH.Invoke(endPosition); }
    void FireNotificationNeedLvl(glm::vec3 position, int lvl) const {
        ON_NOTIFICATION_NEED_LVL.Invoke(position, lvl);
    }
    void FireElevatorPurchased() const { ELEVATOR_PURCHASED.Invoke(); }
    void FirePlayerTryDropInventory(Level::ItemToiletController* item) const {
        ON_PLAYER_TRY_DROP_INVENTORY.Invoke(item);
    }

    // Offers the spot: appends it and raises ITEM_ADDED, unless it is already registered.
    void AddItem(Level::ItemController* item);
    // Withdraws the spot if it is registered; the others keep their order. Raises nothing.
    void RemoveItem(Level::ItemController* item);
    // The spots on offer, in registration order.
    const std::vector<Level::ItemController*>& Items() const { return _items; }

    // The first room that may be given to a customer.
    Level::RoomController* FindAvailableRoom() const;
    // The first spot of the kind in the area; a targetArea of -1 matches every area.
    Level::ItemController* FindUsedItem(int targetArea, Level::ItemType targetItem) const;
    static bool AreaMatch(int targetArea, int itemArea) { return targetArea == -1 || targetArea == itemArea; }
    // The first spot whose own radius reaches the player (strictly closer than the radius).
    // Nothing while no player is set.
    Level::ItemController* FindClosestUsedItem() const;
    // The first place strictly closer to the player than radius. Nothing while no player is set.
    Level::EntityController* FindClosestEntity(float radius) const;
    // The first bought toilet block of the area.
    Level::ToiletController* FindToilet(int area) const;
    // The first area whose configuration has this number; logs an error when there is none.
    Level::AreaController* FindArea(int number) const;

private:
    // The spots on offer.
    std::vector<Level::ItemController*> _items;
};

} // namespace Game
