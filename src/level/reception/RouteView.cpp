/*
 * Waking fills an empty point list from the child transforms; a list already filled is kept, so
 * waking again adds no duplicates.
 */
#include "level/reception/RouteView.h"

#include "platform/scene/Transform.h"

namespace Game::Level {

void RouteView::Awake() {
    if (!_points.empty()) {
        return;
    }
    const Platform::Transform& own = transform();
    for (std::size_t i = 0; i < own.ChildCount(); ++i) {
        _points.push_back(&own.GetChild(i));
    }
}

} // namespace Game::Level
