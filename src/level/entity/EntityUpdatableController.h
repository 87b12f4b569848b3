#pragma once

namespace Game::Level {

// The base of every entity controller: the purchase and upgrade tests the places share.
class EntityUpdatableController {
public:
    virtual ~EntityUpdatableController() = default;

    // True when an upgrade exists and the hotel progress has reached its target.
    static bool IsUpdatable(bool isMaxed, int currentProgress, int targetUpdateProgress) {
        return !isMaxed && currentProgress >= targetUpdateProgress;
    }

    // True when the place's area is bought and the value (hotel progress or level) has reached the
    // purchase target.
    static bool IsPurchasable(bool isAreaPurchased, int currentValue, int targetValue) {
        return isAreaPurchased && currentValue >= targetValue;
    }

protected:
    EntityUpdatableController() = default;
    EntityUpdatableController(const EntityUpdatableController&) = delete;
    EntityUpdatableController& operator=(const EntityUpdatableController&) = delete;
};

} // namespace Game::Level
