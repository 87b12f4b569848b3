/*
 * Keeps a queue as pairs of a route point and the unit assigned to it, front first. A null route
 * gives a line without places, and null points are skipped. The units are plain pointers that the
 * line does not own.
 */
#include "level/reception/LineController.h"

#include "level/unit/UnitController.h"
#include "level/unit/UnitStates.h"
#include "platform/scene/Transform.h"

#include <memory>

namespace Game::Level {

LineController::LineController(const RouteView* route) {
    if (route == nullptr) {
        return;
    }
    _placeUnitMap.reserve(route->Points().size());
    for (Platform::Transform* point : route->Points()) {
        if (point != nullptr) {
            _placeUnitMap.emplace_back(point, nullptr);
        }
    }
}

Platform::Transform* LineController::GetAvailablePlace() const {
    for (const auto& [place, unit] : _placeUnitMap) {
        if (unit == nullptr) {
            return place;
        }
    }
    return nullptr;
}

UnitController* LineController::GetFirstCustomer() const {
    return _placeUnitMap.empty() ? nullptr : _placeUnitMap.front().second;
}

void LineController::RearrangeCustomersLine() {
    const std::size_t count = _placeUnitMap.size();
    for (std::size_t i = 1; i <= count; ++i) {
        // Going front to back, a unit is read before its own entry is overwritten. A, B, C becomes
        // B, C, null; an empty place moves up too, so A, null, C becomes null, C, null.
        UnitController* next = i < count ? _placeUnitMap[i].second : nullptr;
        _placeUnitMap[i - 1].second = next;
        if (next != nullptr) {
            next->SwitchToState(std::make_unique<UnitWalkState>(_placeUnitMap[i - 1].first->Position()));
        }
    }
}

void LineController::SetCustomer(const Platform::Transform* place, UnitController* unit) {
    for (auto& entry : _placeUnitMap) {
        if (entry.first == place) {
            entry.second = unit;
            return;
        }
    }
}

} // namespace Game::Level
