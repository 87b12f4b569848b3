/*
 * Adds the item kind and aim point to the view's scene fields and resolves that point to world
 * space.
 */
#include "level/item/ItemUtilityView.h"

#include "level/item/SpotPoint.h"

namespace Game::Level {

void ItemUtilityView::Fields(Platform::FieldVisitor& f) {
    ItemView::Fields(f);
    f("_inventory", _inventory);
    f("_aimTransform", _aimTransform);
}

glm::vec3 ItemUtilityView::AimPosition() const {
    return SpotPoint(_aimTransform, *this, "_aimTransform");
}

} // namespace Game::Level
