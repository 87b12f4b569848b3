/*
 * Turns the cabin's door about its vertical axis to one fixed open angle or back to zero, at once
 * or after a delay.
 */
#include "level/toilet/ItemToiletCabineView.h"

namespace Game::Level {

void ItemToiletCabineView::Fields(Platform::FieldVisitor& f) {
    ItemAimView::Fields(f);
    f("_unitAngle", _unitAngle);
    f("_unitAnimationType", _unitAnimationType);
    f("_toiletParticle", _toiletParticle);
    f("_door", _door);
}

void ItemToiletCabineView::OpenDoor() const {
    if (_door != nullptr) {
        _door->SetLocalEulerAngles(glm::vec3(0.0f, _opneAngle, 0.0f));
    }
}

void ItemToiletCabineView::CloseDoor() const {
    if (_door != nullptr) {
        _door->SetLocalEulerAngles(glm::vec3(0.0f));
    }
}

void ItemToiletCabineView::CloseDoorWithDelay() {
    if (_door == nullptr) {
        return;
    }
    // The wait runs in the routine runner, so this call returns at once and the door keeps its
    // pose until then.
    Platform::RoutineRunner::Current().Start(
        *this, Platform::RoutineSteps().Wait(_closeDoorDelay).Call([this] { CloseDoor(); }));
}

} // namespace Game::Level
