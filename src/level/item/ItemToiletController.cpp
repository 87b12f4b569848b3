/*
 * Builds a toilet cabin's spot on top of its view and composes the id that its visits are saved
 * under.
 */
#include "level/item/ItemToiletController.h"

#include "platform/scene/FieldVisitor.h"

#include <utility>

namespace Game::Level {

ItemToiletController::ItemToiletController(Platform::Transform& transform, float radius, ItemType type,
                                           ItemToiletCabineView& view, std::string id, int area)
    : ItemController(transform, radius, type), ID(std::move(id)), _view(view, Model()),
      _viewLife(view.LifeToken()) {
    Area = area;
}

// Joins block id, kind name and index without separators: "Hotel1WC1", DropInventory and 0 give
// "Hotel1WC1DropInventory0".
std::string ItemToiletController::CabineID(std::string_view toiletId, ItemType type, int index) {
    std::string id(toiletId);
    const int value = static_cast<int>(type);
    bool named = false;
    for (const Platform::EnumEntry& entry : Platform::EnumTraits<ItemType>::Entries) {
        if (entry.value == value) {
            id.append(entry.name);
            named = true;
            break;
        }
    }
    // A kind outside the table is written as its number, so value 9 at index 0 appends "90".
    if (!named) {
        id += std::to_string(value);
    }
    id += std::to_string(index);
    return id;
}

} // namespace Game::Level
