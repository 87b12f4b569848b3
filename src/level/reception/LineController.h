#pragma once

#include "level/reception/RouteView.h"

#include <utility>
#include <vector>

namespace Platform {
class Transform;
}

namespace Game::Level {

class UnitController;

// A line of places, front first, each with the customer standing on it or walking to it. The
// places are the route's points, in route order, and never change.
class LineController {
public:
    using Entry = std::pair<Platform::Transform*, UnitController*>;

    explicit LineController(const RouteView* route);

    // The first empty place; null when every place is taken.
    Platform::Transform* GetAvailablePlace() const;
    // The customer of the front place; null when it is empty or there are no places.
    UnitController* GetFirstCustomer() const;
    // Every customer moves up one place and walks to it; the last place ends empty. The customer
    // of the front place is dropped: the caller has sent it on.
    void RearrangeCustomersLine();

    std::vector<Entry>& PlaceUnitMap() { return _placeUnitMap; }
    const std::vector<Entry>& PlaceUnitMap() const { return _placeUnitMap; }
    // Writes the customer into the place; nothing when the place is not one of the line's.
    void SetCustomer(const Platform::Transform* place, UnitController* unit);

private:
    std::vector<Entry> _placeUnitMap;
};

} // namespace Game::Level
