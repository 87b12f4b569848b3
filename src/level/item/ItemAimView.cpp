/*
 * Adds the aim view's own fields to those of its bases and turns its two scene references into
 * world positions, with an error naming whichever field is unset.
 */
#include "level/item/ItemAimView.h"

#include "level/item/SpotPoint.h"

namespace Game::Level {

void ItemAimView::Fields(Platform::FieldVisitor& f) {
    ItemReusableView::Fields(f);
    f("_targetInventory", _targetInventory);
    f("_aimTransform", _aimTransform);
    f("_customerPosition", _customerPosition);
}

glm::vec3 ItemAimView::AimPosition() const {
    return SpotPoint(_aimTransform, *this, "_aimTransform");
}

glm::vec3 ItemAimView::CustomerPosition() const {
    return SpotPoint(_customerPosition, *this, "_customerPosition");
}

} // namespace Game::Level
