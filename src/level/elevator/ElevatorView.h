#pragma once

#include "config/EntityConfigs.h"
#include "level/area/NavigationElement.h"
#include "level/entity/PlaceWithWallsView.h"
#include "level/item/ItemView.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <stdexcept>

#include <glm/glm.hpp>

namespace Game::Level {

// The elevator to the next hotel: its configuration, the spot inside that opens the hotel
// choice, the marker that points at it while it is for sale, and its two sliding doors.
class ElevatorView : public PlaceWithWallsView {
public:
    static constexpr float _doorOpenXposition = 0.85f;

    ItemView* ShowHudItemView() const { return _showHudItemView; }
    Level::NavigationElement* NavigationElement() const { return _navigationElement; }
    Platform::Transform* LeftDoor() const { return _leftDoor; }
    Platform::Transform* RightDoor() const { return _rightDoor; }

    // Throws std::logic_error when the view was given no configuration.
    const Game::Config::ElevatorConfig& Config() const {
        if (!_config) {
            throw std::logic_error("the elevator view " + gameObject().Name() + " has no configuration");
        }
        return *_config;
    }

    // Both doors slide at once: shut to the middle, or open 0.85 to each side.
    void CloseDoor() const;
    void OpenDoor() const;

    void Fields(Platform::FieldVisitor& f) override;

protected:
    // Remembers where the doors stand shut.
    void Awake() override;

private:
    Platform::AssetRef<Game::Config::ElevatorConfig> _config;
    ItemView* _showHudItemView = nullptr;
    Level::NavigationElement* _navigationElement = nullptr;
    Platform::Transform* _leftDoor = nullptr;
    Platform::Transform* _rightDoor = nullptr;
    glm::vec3 _leftDoorClosePosition{0.0f};
    glm::vec3 _rightDoorClosePosition{0.0f};
};

} // namespace Game::Level
