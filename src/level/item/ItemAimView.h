#pragma once

#include "domain/InventoryType.h"
#include "level/item/ItemReusableView.h"

namespace Game::Level {

// A reusable spot that needs something delivered: what it needs, where a delivered item flies to
// and where a customer stands while using it. The toilet cabins are built on it.
class ItemAimView : public ItemReusableView {
public:
    Domain::InventoryType TargetInventory() const { return _targetInventory; }
    // World positions of the aim point and of the customer point. The scene must give both;
    // a missing one throws std::logic_error naming the view.
    glm::vec3 AimPosition() const;
    glm::vec3 CustomerPosition() const;

    void Fields(Platform::FieldVisitor& f) override;

private:
    Domain::InventoryType _targetInventory = Domain::InventoryType::None;
    Platform::Transform* _aimTransform = nullptr;
    Platform::Transform* _customerPosition = nullptr;
};

} // namespace Game::Level
