#include "level/inventory/InventoryStates.h"

#include "core/Delegate.h"
#include "level/inventory/InventoryController.h"
#include "platform/time/Time.h"

#include <algorithm>

#include <glm/glm.hpp>

namespace Game::Level {

namespace {

// The arc's top over the middle of a flight, for each unit of floor distance, and at most.
constexpr float ArcPerUnit = 0.25f;
constexpr float ArcMax = 1.2f;

} // namespace

void InventoryFlyState::Initialize() {
    InventoryView& view = _inventory->View();
    _startPosition = view.Position();
    const glm::vec3 way = _endPosition - _startPosition;
    _arcHeight = std::min(ArcMax, ArcPerUnit * glm::length(glm::vec2(way.x, way.z)));
    _timer->TICK.Add(::Core::Delegate<void()>::Bind<&InventoryFlyState::OnTick>(this));
}

void InventoryFlyState::Dispose() {
    _isDisposed = true;
    _timer->TICK.Remove(::Core::Delegate<void()>::Bind<&InventoryFlyState::OnTick>(this));
    InventoryController& inventory = *_inventory;
    if (inventory.IsViewAlive()) {
        inventory.View().SetLift(0.0f);
    }
}

void InventoryFlyState::OnTick() {
    if (_isDisposed) {
        return;
    }
    InventoryController& inventory = *_inventory;
    if (!inventory.IsViewAlive()) {
        return;
    }
    InventoryView& view = inventory.View();
    const float t = _flyTime > 0.0f ? std::clamp(_timeElapsed / _flyTime, 0.0f, 1.0f) : 1.0f;
    view.SetPosition(_startPosition + (_endPosition - _startPosition) * t);
    view.SetLift(_arcHeight * 4.0f * t * (1.0f - t));
    _timeElapsed += Platform::Time::DeltaTime();
    if (glm::distance(view.Position(), _endPosition) <= ArrivalDistance) {
        view.SetPosition(_endPosition);
        view.SetLift(0.0f);
        // A listener may end this state or remove the item: nothing is touched after this.
        inventory.FireFlyEnd();
    }
}

} // namespace Game::Level
