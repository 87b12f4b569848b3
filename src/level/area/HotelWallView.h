#pragma once

#include "level/area/ConstructionItemView.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

namespace Game::Level {

// A wall that separates an area from a neighbouring one. It stands, in the look of the hotel
// level, until both areas are bought; then the whole wall goes.
class HotelWallView : public Platform::Component {
public:
    // The number of the area on the other side.
    int HideOnArea() const { return _hideOnArea; }
    ConstructionItemView* Walls() const { return _walls; }

    void Fields(Platform::FieldVisitor& f) override {
        f("_hideOnArea", _hideOnArea);
        f("_walls", _walls);
    }

private:
    int _hideOnArea = 0;
    ConstructionItemView* _walls = nullptr;
};

} // namespace Game::Level
