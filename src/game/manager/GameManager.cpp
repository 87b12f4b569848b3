/*
 * Keeps the lists of one hotel's controllers and answers the searches made over them. Interaction
 * spots enter and leave through AddItem and RemoveItem, and the searches walk the lists on each
 * call, so a change shows in the next answer. Rooms differ: each reports its availability to
 * RoomList, which keeps it as bits in step with the room order. The lists hold plain pointers, so
 * a controller must be taken out before it is destroyed.
 */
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
#include <bit>
#include <string>

namespace Game {

namespace {

// Room for the spots a hotel offers at once, so that taking spots out and putting them back
// during play does not allocate.
constexpr std::size_t ItemsCapacity = 64;

} // namespace

GameManager::GameManager(const Config::GameConfig& config) : Model(Domain::GameModel::Load(config)) {
    // This is capacity, not a limit: a 65th spot still goes in, at the cost of a reallocation.
    _items.reserve(ItemsCapacity);
}

void GameManager::AddItem(Level::ItemController* item) {
    if (item == nullptr || std::find(_items.begin(), _items.end(), item) != _items.end()) {
        return;
    }
    _items.push_back(item);
    // Raised after the append, so a listener that searches the spots already finds this one.
    ITEM_ADDED.Invoke(item);
}

void GameManager::RemoveItem(Level::ItemController* item) {
    const auto found = std::find(_items.begin(), _items.end(), item);
    if (found != _items.end()) {
        _items.erase(found);
    }
}

void RoomList::Add(Level::RoomController* room) {
    const std::size_t index = _rooms.size();
    _rooms.push_back(room);
    // Rounds up to whole words: 64 rooms need one, 65 need two. New words start at zero, so a room
    // counts as taken until it reports otherwise.
    _free.resize((_rooms.size() + 63) / 64, 0);
    // A room listed a second time keeps its first index, and the bit of the later entry stays
    // clear.
    if (room != nullptr && room->IsAvailable._list != this) {
        room->IsAvailable.Attach(this, index);
    }
}

void RoomList::Clear() {
    for (Level::RoomController* room : _rooms) {
        // A room that has since been attached to another list keeps that link.
        if (room != nullptr && room->IsAvailable._list == this) {
            room->IsAvailable.Attach(nullptr, 0);
        }
    }
    _rooms.clear();
    _free.clear();
}

void RoomList::Changed(std::size_t index, bool available) {
    std::uint64_t& word = _free[index / 64];
    // Index 70 is bit 6 of word 1. The one must be 64 bits wide, as a shift of a plain int could
    // not reach the upper bits.
    const std::uint64_t bit = std::uint64_t{1} << (index % 64);
    word = available ? (word | bit) : (word & ~bit);
}

Level::RoomController* RoomList::FirstAvailable() const {
    for (std::size_t w = 0; w < _free.size(); ++w) {
        if (_free[w] != 0) {
            // The lowest set bit is the earliest room: bit 6 of word 1 gives 1 * 64 + 6 = 70. The
            // zero test above matters, since an empty word would count 64 and point past its own
            // rooms.
            return _rooms[w * 64 + static_cast<std::size_t>(std::countr_zero(_free[w]))];
        }
    }
    return nullptr;
}

Level::RoomController* GameManager::FindAvailableRoom() const {
    return Rooms.FirstAvailable();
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
    // The map is keyed by target level, not by area number, so the number has to be searched for.
    for (const auto& [targetLvl, area] : AreasMap) {
        if (area != nullptr && area->View().Config().Number == number) {
            return area;
        }
    }
    Platform::Log::Error("Error. Area " + std::to_string(number) + " not found");
    return nullptr;
}

} // namespace Game
