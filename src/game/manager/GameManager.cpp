#include "game/manager/GameManager.h"

#include "level/area/AreaController.h"
#include "level/entity/EntityController.h"
#include "level/item/ItemController.h"
#include "level/player/PlayerController.h"
#include "level/room/RoomController.h"
#include "level/toilet/ToiletController.h"
#include "platform/log/Log.h"
#include "platform/scene/Transform.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <string>

namespace Game {

namespace {

// Room for the spots a hotel offers at once, so that taking spots out and putting them back
// during play does not allocate.
constexpr std::size_t ItemsCapacity = 64;

} // namespace

GameManager::GameManager(const Config::GameConfig& config) : Model(Domain::GameModel::Load(config)) {
    _items.reserve(ItemsCapacity);
}

void GameManager::AddItem(Level::ItemController* item) {
    if (item == nullptr || std::find(_items.begin(), _items.end(), item) != _items.end()) {
        return;
    }
    _items.push_back(item);
    ITEM_ADDED.Invoke(item);
}

void GameManager::RemoveItem(Level::ItemController* item) {
    const auto found = std::find(_items.begin(), _items.end(), item);
    if (found != _items.end()) {
        _items.erase(found);
    }
}

Level::RoomController* GameManager::FindAvailableRoom() const {
    for (Level::RoomController* room : Rooms) {
        if (room != nullptr && room->IsAvailable) {
            return room;
        }
    }
    return nullptr;
}

Level::ItemController* GameManager::FindUsedItem(int targetArea, Level::ItemType targetItem) const {
    for (Level::ItemController* item : _items) {
        if (item != nullptr && item->Type() == targetItem && AreaMatch(targetArea, item->Area)) {
            return item;
        }
    }
    return nullptr;
}

Level::ItemController* GameManager::FindClosestUsedItem() const {
    if (Player == nullptr) {
        return nullptr;
    }
    const glm::vec3 playerPosition = Player->View().transform().Position();
    for (Level::ItemController* item : _items) {
        if (item != nullptr && item->IsInRange(playerPosition)) {
            return item;
        }
    }
    return nullptr;
}

Level::EntityController* GameManager::FindClosestEntity(float radius) const {
    if (Player == nullptr) {
        return nullptr;
    }
    const glm::vec3 playerPosition = Player->View().transform().Position();
    for (Level::EntityController* entity : Entities) {
        if (entity != nullptr && glm::distance(entity->Transform().Position(), playerPosition) < radius) {
            return entity;
        }
    }
    return nullptr;
}

Level::ToiletController* GameManager::FindToilet(int area) const {
    for (Level::ToiletController* toilet : Toilets) {
        if (toilet != nullptr && toilet->Model().IsPurchased && toilet->Model().Area == area) {
            return toilet;
        }
    }
    return nullptr;
}

Level::AreaController* GameManager::FindArea(int number) const {
    for (const auto& [targetLvl, area] : AreasMap) {
        if (area != nullptr && area->View().Config().Number == number) {
            return area;
        }
    }
    Platform::Log::Error("Error. Area " + std::to_string(number) + " not found");
    return nullptr;
}

} // namespace Game
