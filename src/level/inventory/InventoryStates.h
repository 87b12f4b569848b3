#pragma once

#include "core/injection/Inject.h"
#include "core/timer/Timer.h"
#include "level/inventory/InventoryState.h"

#include <glm/vec3.hpp>

namespace Game::Level {

// The item rests where others put it (on a carrier's stack).
class InventoryIdleState final : public InventoryState {
public:
    void Initialize() override {}
    void Dispose() override {}
};

// The item flies in a straight line from where it is to the end point in the fly time, and
// reports its arrival on every tick from then on, until a listener moves it on. The view's body
// rises in an arc over the line on the way.
class InventoryFlyState final : public InventoryState {
public:
    // Within this distance of the end point the item has arrived.
    static constexpr float ArrivalDistance = 0.05f;

    InventoryFlyState(const glm::vec3& endPosition, float flyTime)
        : _endPosition(endPosition), _flyTime(flyTime) {}

    void Initialize() override;
    void Dispose() override;

    const glm::vec3& EndPosition() const { return _endPosition; }

private:
    void OnTick();

    Injection::Inject<::Core::Timer> _timer{this};
    glm::vec3 _endPosition;
    glm::vec3 _startPosition{0.0f};
    float _flyTime;
    float _timeElapsed = 0.0f;
    float _arcHeight = 0.0f;
    bool _isDisposed = false;
};

} // namespace Game::Level
