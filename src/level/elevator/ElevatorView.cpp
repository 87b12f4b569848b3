/*
 * Moves the two sliding doors by setting their local positions at once, without animation. Awake
 * has to run before either move, because both take y and z from the positions it remembers.
 */
#include "level/elevator/ElevatorView.h"

namespace Game::Level {

void ElevatorView::Fields(Platform::FieldVisitor& f) {
    PlaceWithWallsView::Fields(f);
    f("_config", _config);
    f("_showHudItemView", _showHudItemView);
    f("_navigationElement", _navigationElement);
    f("_leftDoor", _leftDoor);
    f("_rightDoor", _rightDoor);
}

void ElevatorView::Awake() {
    PlaceWithWallsView::Awake();
    if (_leftDoor != nullptr) {
        _leftDoorClosePosition = _leftDoor->LocalPosition();
    }
    if (_rightDoor != nullptr) {
        _rightDoorClosePosition = _rightDoor->LocalPosition();
    }
}

void ElevatorView::CloseDoor() const {
    if (_leftDoor != nullptr) {
        // Shut means x 0, not the remembered x, so a door placed off the middle in the scene moves
        // there.
        _leftDoor->SetLocalPosition(glm::vec3(0.0f, _leftDoorClosePosition.y, _leftDoorClosePosition.z));
    }
    if (_rightDoor != nullptr) {
        _rightDoor->SetLocalPosition(glm::vec3(0.0f, _rightDoorClosePosition.y, _rightDoorClosePosition.z));
    }
}

void ElevatorView::OpenDoor() const {
    if (_leftDoor != nullptr) {
        // The doors mirror each other: the left one goes to x -0.85, the right one to 0.85.
        _leftDoor->SetLocalPosition(
            glm::vec3(-_doorOpenXposition, _leftDoorClosePosition.y, _leftDoorClosePosition.z));
    }
    if (_rightDoor != nullptr) {
        _rightDoor->SetLocalPosition(
            glm::vec3(_doorOpenXposition, _rightDoorClosePosition.y, _rightDoorClosePosition.z));
    }
}

} // namespace Game::Level
