#pragma once

#include "domain/InventoryType.h"
#include "level/item/ItemView.h"

namespace Game::Level {

// A utility's spot where carried items are handed out (GetInventory) or taken back
// (DropInventory), for one kind of item. It is never bound to a model.
class ItemUtilityView : public ItemView {
public:
    Domain::InventoryType Inventory() const { return _inventory; }
    // Where new items appear and where returned items fly to. A missing aim point throws
    // std::logic_error naming the view.
    glm::vec3 AimPosition() const;

    void Fields(Platform::FieldVisitor& f) override;

private:
    Domain::InventoryType _inventory = Domain::InventoryType::None;
    Platform::Transform* _aimTransform = nullptr;
};

} // namespace Game::Level
